#include "widgets/text_area.h"

#include "widgets/shown.h"

#include <QEvent>

namespace widgets {

namespace {

// QPlainTextEdit keeps each paragraph as a block of its own, and inserting a block costs some
// microseconds: 100,000 one-line paragraphs take half a second to fill. So the lines are
// filled in groups, each group one paragraph whose lines are joined by line separators, which
// the view shows as line breaks and text() reads back as "\n". A group ends after
// linesPerBlock lines or once it holds charactersPerBlock characters, so that an edit lays
// out again no more than one short group, or one long line (measured by bench_lists: 100,000
// lines fill in about 10 ms this way, and typing into a group costs under a millisecond).
constexpr int linesPerBlock = 64;
constexpr qsizetype charactersPerBlock = 2048;

QString groupedInBlocks(const QString& text)
{
    QString grouped = text;
    int linesInBlock = 0;
    qsizetype blockStart = 0;
    for (qsizetype at = 0; at < grouped.size(); ++at) {
        if (grouped[at] != u'\n')
            continue;
        ++linesInBlock;
        if (linesInBlock < linesPerBlock && at + 1 - blockStart < charactersPerBlock &&
            at + 1 < grouped.size()) {
            grouped[at] = QChar::LineSeparator;
        } else {
            linesInBlock = 0;
            blockStart = at + 1;
        }
    }
    return grouped;
}

} // namespace

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    setPalette(colours);
}

QString TextArea::text() const
{
    // toPlainText() would turn a non-breaking space in a typed name into a plain one.
    QString raw = document()->toRawText();
    QChar* const end = raw.data() + raw.size();
    for (QChar* character = raw.data(); character != end; ++character)
        if (*character == QChar::ParagraphSeparator || *character == QChar::LineSeparator)
            *character = u'\n';
    return raw;
}

void TextArea::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange && !showsWithItsWindow(*this)) {
        fontChangePending_ = true;
        return;
    }
    if (event->type() == QEvent::FontChange)
        fontChangePending_ = false;
    QPlainTextEdit::changeEvent(event);
}

void TextArea::showEvent(QShowEvent* event)
{
    if (fontChangePending_) {
        QEvent fontChange(QEvent::FontChange);
        changeEvent(&fontChange);
    }
    QPlainTextEdit::showEvent(event);
}

void TextArea::setText(const QString& text)
{
    setPlainText(groupedInBlocks(text));
}

} // namespace widgets
