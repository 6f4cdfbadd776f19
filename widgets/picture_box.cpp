/*
 * Keeps a shared picture and lets it draw itself, clipped, whenever the box repaints.
 */
#include "widgets/picture_box.h"

#include <QPainter>

namespace widgets {

void StillPicture::paint(QPainter& painter, QSize)
{
    painter.drawImage(0, 0, image_);
}

PictureBox::PictureBox(QWidget* parent) : Clickable<QWidget>(parent) {}

void PictureBox::setPicture(std::shared_ptr<Picture> picture)
{
    // Null is accepted and paints nothing; setting the same picture again still schedules a
    // repaint.
    picture_ = std::move(picture);
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (!picture_)
        return;
    QPainter painter(this);
    painter.setClipRect(rect());
    picture_->paint(painter, size());
}

} // namespace widgets
