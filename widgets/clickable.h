#pragma once

#include "widgets/dispatch.h"

#include <QMouseEvent>
#include <functional>
#include <utility>

namespace widgets {

using ClickHandler = std::function<void(QObject* sender)>;

// Qt passes a press that a plain widget does not use on to its parent and treats the second press
// of a double click as a new press. Here a click belongs to the widget the button went down on,
// counts when it comes up anywhere inside that widget, and a double click counts once.
template <class Base> class Clickable : public Base {
public:
    using Base::Base;

    void setOnClick(ClickHandler handler) { onClick_ = std::move(handler); }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton)
            pressed_ = true;
    }
    // Qt delivers the second press of a double click as a press followed by a double-click
    // event; dropping that press keeps the pair to one click.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        event->accept();
        pressed_ = false;
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        const bool wasPressed = std::exchange(pressed_, false);
        if (!wasPressed || event->button() != Qt::LeftButton)
            return;
        if (this->rect().contains(event->position().toPoint()) && onClick_)
            dispatch([this] { onClick_(this); });
    }

private:
    ClickHandler onClick_;
    bool pressed_ = false;
};

} // namespace widgets
