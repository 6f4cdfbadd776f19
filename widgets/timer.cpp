/*
 * Passes precise ticks through dispatch to a replaceable handler, with the Timer itself as sender.
 */
#include "widgets/timer.h"

#include "widgets/dispatch.h"

namespace widgets {

Timer::Timer(QObject* parent) : QObject(parent)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (onTimer_)
            dispatch([this] { onTimer_(this); });
    });
}

void Timer::setInterval(int milliseconds)
{
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    // Zero stops the ticks here, whereas a QTimer started with 0 fires on each pass of the event
    // loop.
    if (milliseconds > 0)
        timer_.start(milliseconds);
    else
        timer_.stop();
}

void Timer::setOnTimer(std::function<void(QObject*)> handler)
{
    onTimer_ = std::move(handler);
}

} // namespace widgets
