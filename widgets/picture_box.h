#pragma once

#include "widgets/clickable.h"

#include <QImage>
#include <QWidget>
#include <memory>

class QPainter;

namespace widgets {

// What a picture box shows. A picture may make its pixels only when first painted.
class Picture {
public:
    virtual ~Picture() = default;
    // Paints the picture with its top-left corner at the box's, unscaled; the painter is
    // clipped to the box. Whatever is left unpainted shows what lies beneath the box.
    virtual void paint(QPainter& painter, QSize box) = 0;
};

class StillPicture : public Picture {
public:
    explicit StillPicture(QImage image) : image_(std::move(image)) {}
    void paint(QPainter& painter, QSize box) override;

private:
    QImage image_;
};

// Shows its picture at its own size from the top-left corner and is transparent elsewhere,
// so that a smaller picture lets the widget beneath show through.
class PictureBox : public Clickable<QWidget> {
public:
    explicit PictureBox(QWidget* parent = nullptr);

    const std::shared_ptr<Picture>& picture() const { return picture_; }
    void setPicture(std::shared_ptr<Picture> picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<Picture> picture_;
};

} // namespace widgets
