#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace widgets {

// QTimer::setInterval restarts the countdown even for the interval it already has. The game's
// timer restarts only when the interval changes, and ticks precisely (coarse timers fire early).
class Timer : public QObject {
public:
    explicit Timer(QObject* parent = nullptr);

    int interval() const { return interval_; }
    // Milliseconds until the next tick, or -1 while stopped.
    int remainingTime() const { return timer_.remainingTime(); }
    void setInterval(int milliseconds);
    void setOnTimer(std::function<void(QObject* sender)> handler);

private:
    QTimer timer_;
    int interval_ = 0;
    std::function<void(QObject*)> onTimer_;
};

} // namespace widgets
