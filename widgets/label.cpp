#include "widgets/label.h"

#include "widgets/shown.h"

#include <QEvent>
#include <QFontMetrics>

namespace widgets {

Label::Label(QWidget* parent) : Clickable<QLabel>(parent)
{
    setAutoFillBackground(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
}

void Label::setText(const QString& text)
{
    if (text == this->text())
        return;
    QLabel::setText(text);
    fitToText();
}

void Label::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToText();
}

void Label::showEvent(QShowEvent* event)
{
    if (fitPending_)
        fitToText();
    QLabel::showEvent(event);
}

void Label::fitToText()
{
    fitPending_ = !showsWithItsWindow(*this);
    if (fitPending_)
        return;
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(text()), metrics.height());
}

} // namespace widgets
