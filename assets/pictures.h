#pragma once

#include <QImage>
#include <string_view>

namespace assets {

// One of the pictures drawn by tools/gestures, by its file's name without ".png" ("red_rock",
// "icon"): its pixels are compiled into the program in the form the screen takes them, so the
// image shares them without decoding or copying. A null image for a name that is not there.
QImage picture(std::string_view name);

} // namespace assets
