#include "widgets/clickable.h"

#include <QPointer>

namespace widgets {

namespace {
// Guarded: a widget destroyed since its press must not match a new one at its address.
QPointer<QObject> lastPressed;
} // namespace

void PressHistory::pressed(QObject* widget)
{
    lastPressed = widget;
}

bool PressHistory::lastPressWasOn(QObject* widget)
{
    return lastPressed == widget;
}

} // namespace widgets
