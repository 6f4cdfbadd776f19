#include "widgets/text_field.h"

#include "widgets/classic_edges.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>
#include <limits>
#include <qdrawutil.h>

namespace widgets {

namespace {
constexpr int edgeWidth = 2;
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
    resize(width(), QFontMetrics(font()).height() + 8);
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
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        resize(width(), QFontMetrics(font()).height() + 8);
}

} // namespace widgets
