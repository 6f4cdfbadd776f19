/*
 * Paints a centred caption over an auto-filled background and runs a deferred maker just before
 * the panel shows.
 */
#include "widgets/panel.h"

#include <QPainter>
#include <utility>

namespace widgets {

Panel::Panel(QWidget* parent) : Clickable<QWidget>(parent)
{
    setAutoFillBackground(true);
}

void Panel::setText(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    update();
}

void Panel::setVisible(bool visible)
{
    // The exchange empties the member before the call, so showing the panel again, even from
    // inside the maker, cannot rerun it.
    if (visible && makeContents_)
        std::exchange(makeContents_, {})();
    Clickable<QWidget>::setVisible(visible);
}

void Panel::paintEvent(QPaintEvent*)
{
    if (caption_.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, caption_);
}

} // namespace widgets
