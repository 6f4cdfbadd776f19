#pragma once

#include "widgets/clickable.h"

#include <QLabel>

namespace widgets {

// A one-line caption that keeps its left and top edges and sizes itself to its text, paints
// opaque in its parent's colour, and keeps the clicks on its box from reaching the parent.
// A label that does not show with its window (on a hidden panel) is sized when first shown:
// measuring its text resolves its font, which the start would pay for a screen it never drew.
class Label : public Clickable<QLabel> {
public:
    explicit Label(QWidget* parent = nullptr);

    void setText(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitToText();

    bool fitPending_ = true;
};

} // namespace widgets
