#pragma once

#include "widgets/clickable.h"

#include <QPushButton>

namespace widgets {

// A push button that is never a default button and clicks on Enter as well as Space while it
// has the focus (QPushButton takes Enter only as a default button); the mouse clicks it as it
// clicks every other clickable widget of the board.
class Button : public Clickable<QPushButton> {
public:
    explicit Button(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace widgets
