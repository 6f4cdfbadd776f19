#pragma once

#include <QList>
#include <QRgb>
#include <QString>

#include <optional>

namespace widgets {

// Qt's X11 backend paints only on screens of 15 or more bits per pixel and on 8-bit grey ones:
// on a screen of 256 colours its backing store has no pixel format, every paint fails and a
// window stays black. There the game's windows are drawn here instead: their widgets are
// rendered into an image, as Qt's painter does on any screen, and the image is written to the
// window in the colours of the screen's colour map. The windows stay Qt's own X windows, so
// input, focus and the window manager work as on any other screen.

// Whether the windows need it: an X11 screen of 256 colours or fewer.
bool screenNeedsPalette();

// Draws every window of the application through the colour map from now on. Returns why it
// cannot, in words for the player, on a screen whose pixels are not one byte each or when the
// colour map gives no colours at all.
std::optional<QString> drawThroughPalette();

// The colours of the picture a window shows. They take the colour map's free entries, in place
// of the picture's before, and the windows are drawn again with them; a picture of up to 236
// colours is then shown in its own colours. Does nothing where windows are not drawn here.
void showPictureColours(const QList<QRgb>& colours);

} // namespace widgets
