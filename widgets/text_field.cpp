#include "widgets/text_field.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <limits>

namespace widgets {

TextField::TextField(QWidget* parent) : QLineEdit(parent)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    setPalette(colours);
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

void TextField::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        resize(width(), QFontMetrics(font()).height() + 8);
}

} // namespace widgets
