#pragma once

#include <QWidget>

namespace widgets {

// Whether the widget shows as soon as its window does, or already shows: neither it nor a panel
// it lies on is hidden. Widgets that measure or lay out text leave that work, and the font it
// resolves, until they are first shown when this is false.
inline bool showsWithItsWindow(const QWidget& widget)
{
    return widget.isWindow() || widget.isVisibleTo(widget.window());
}

} // namespace widgets
