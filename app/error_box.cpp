#include "app/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <deque>

namespace app {

QString withFullStop(const QString& text)
{
    // Every Windows-1251 character above "." maps to a Unicode code point above it too, so
    // comparing code points keeps the rule the game's texts were written for.
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

void showErrorBox(const QString& text)
{
    // The box runs a nested event loop in which ticks, and the errors they may raise, go on;
    // one box at a time keeps the player from a pile of stacked boxes.
    static bool open = false;
    static std::deque<QString> waiting;
    if (open) {
        if (std::find(waiting.begin(), waiting.end(), text) == waiting.end())
            waiting.push_back(text);
        return;
    }
    open = true;
    waiting.push_back(text);
    while (!waiting.empty()) {
        const QString next = waiting.front();
        waiting.pop_front();
        QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), withFullStop(next),
                        QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }
    open = false;
}

} // namespace app
