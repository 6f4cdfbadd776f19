#include "widgets/label.h"

#include <QEvent>
#include <QFontMetrics>

namespace widgets {

Label::Label(QWidget* parent) : Clickable<QLabel>(parent)
{
    setAutoFillBackground(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
    fitToText();
}

void Label::setText(const QString& text)
{
    QLabel::setText(text);
    fitToText();
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

void Label::fitToText()
{
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(text()), metrics.height());
}

} // namespace widgets
