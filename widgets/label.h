#pragma once

#include "widgets/clickable.h"

#include <QImage>
#include <QLabel>

namespace widgets {

// QLabel keeps its size and lets clicks through to its parent; this caption fits its text.
class Label : public Clickable<QLabel> {
public:
    // Opaque in its parent's colour.
    explicit Label(QWidget* parent = nullptr);

    // The label keeps its left and top edges and takes the size of the text. One that does not
    // show with its window (on a hidden panel) is sized when first shown: measuring its text
    // resolves its font, which the start would pay for a screen it never drew.
    void setText(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A label in a font of more than 64 pixels keeps what it painted until its text, font,
    // colours or size change: Qt draws such glyphs as outlines at every paint, and the board's
    // level and attempt count are 96 pixels high, repainted with every result screen that closes.
    void paintEvent(QPaintEvent* event) override;

private:
    void fitToText();

    bool fitPending_ = true;
    QImage painted_;
};

} // namespace widgets
