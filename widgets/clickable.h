#pragma once

#include "widgets/dispatch.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <functional>
#include <type_traits>
#include <utility>

namespace widgets {

using ClickHandler = std::function<void(QObject* sender)>;

// Qt pairs two quick presses at one spot into a double click per window, whatever lies under
// each of them, and sends the double click in place of the second press to the widget that press
// landed on. A press on a widget which has just appeared there (the result screen, "Сохранить")
// is the player's next click, so only a pair whose two presses went to the same widget is a
// double click here. Every clickable kind shares this one record of the last press.
class PressHistory {
public:
    static void pressed(QObject* widget);
    static bool lastPressWasOn(QObject* widget);
};

// Qt passes a press that a plain widget does not use on to its parent. Here a click belongs to
// the widget the button went down on, counts when it comes up anywhere inside that widget, and
// a double click on one widget counts once.
template <class Base> class Clickable : public Base {
public:
    using Base::Base;

    void setOnClick(ClickHandler handler) { onClick_ = std::move(handler); }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (event->button() != Qt::LeftButton)
            return;
        PressHistory::pressed(this);
        setPressed(true);
    }
    // The second press of a pair: the ignored half of a double click on this widget, or a new
    // press when the first one went to another widget.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        event->accept();
        if (event->button() != Qt::LeftButton)
            return;
        if (PressHistory::lastPressWasOn(this)) {
            setPressed(false);
            return;
        }
        PressHistory::pressed(this);
        setPressed(true);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        if (event->button() != Qt::LeftButton || !pressed_)
            return;
        setPressed(false);
        if (this->rect().contains(event->position().toPoint()))
            runClickHandler();
    }

    void runClickHandler()
    {
        if (onClick_)
            dispatch([this] { onClick_(this); });
    }

private:
    void setPressed(bool pressed)
    {
        pressed_ = pressed;
        if constexpr (std::is_base_of_v<QAbstractButton, Base>)
            this->setDown(pressed); // a button looks pushed in while the mouse holds it
    }

    ClickHandler onClick_;
    bool pressed_ = false;
};

} // namespace widgets
