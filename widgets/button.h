#pragma once

#include "widgets/clickable.h"

#include <QPushButton>

namespace widgets {

// QPushButton takes Enter only as a default button; this one is never one and clicks on Enter.
class Button : public Clickable<QPushButton> {
public:
    explicit Button(QWidget* parent = nullptr);

protected:
    // Enter clicks as Space does while the button has the focus.
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace widgets
