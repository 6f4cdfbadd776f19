#pragma once

#include "widgets/clickable.h"

#include <QLabel>

namespace widgets {

// A one-line caption that keeps its left and top edges and sizes itself to its text, paints
// opaque in its parent's colour, and keeps the clicks on its box from reaching the parent.
class Label : public Clickable<QLabel> {
public:
    explicit Label(QWidget* parent = nullptr);

    void setText(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitToText();
};

} // namespace widgets
