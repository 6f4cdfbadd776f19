#pragma once

#include "widgets/clickable.h"

#include <QPushButton>

namespace widgets {

// A push button that is never a default button, clicks on Enter as well as Space while it has
// the focus (QPushButton takes Enter only as a default button), and counts a double click once.
class Button : public QPushButton {
public:
    explicit Button(QWidget* parent = nullptr);

    void setOnClick(ClickHandler handler) { onClick_ = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ClickHandler onClick_;
};

} // namespace widgets
