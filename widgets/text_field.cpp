#include "widgets/text_field.h"

#include "widgets/classic_edges.h"
#include "widgets/shown.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QValidator>
#include <limits>
#include <qdrawutil.h>

namespace widgets {

namespace {

constexpr int edgeWidth = 2;

// QLineEdit runs its validator on every change, typed, pasted, dropped or set, and takes the
// text the validator hands back: the one place that sees them all. CR LF is one break and so
// one space; the paragraph and line separators, and U+FDD0 and U+FDD1 (frame marks to a text
// document), end a line in a text area as well.
class OneLine : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override
    {
        for (qsizetype at = 0; at < input.size(); ++at) {
            const QChar c = input[at];
            if (c == u'\r' && at + 1 < input.size() && input[at + 1] == u'\n') {
                input.remove(at + 1, 1);
                if (position > at + 1)
                    --position;
            }
            if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator ||
                c == QChar::ParagraphSeparator || c == u'\uFDD0' || c == u'\uFDD1')
                input[at] = u' ';
        }
        return Acceptable;
    }
};

} // namespace

TextField::TextField(QWidget* parent) : QLineEdit(parent)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    setPalette(colours);
    // The style's own frame gives way to the sunken edge painted over the field's border.
    setFrame(false);
    setTextMargins(edgeWidth, edgeWidth, edgeWidth, edgeWidth);
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new OneLine(this));
    QEvent fontChange(QEvent::FontChange);
    changeEvent(&fontChange);
}

void TextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason)
        selectAll();
}

void TextField::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    qDrawWinPanel(&painter, rect(), classicEdges(), true);
}

void TextField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange && !showsWithItsWindow(*this)) {
        fontChangePending_ = true;
        return;
    }
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fontChangePending_ = false;
        resize(width(), QFontMetrics(font()).height() + 8);
    }
}

void TextField::showEvent(QShowEvent* event)
{
    if (fontChangePending_) {
        QEvent fontChange(QEvent::FontChange);
        changeEvent(&fontChange);
    }
    QLineEdit::showEvent(event);
}

} // namespace widgets
