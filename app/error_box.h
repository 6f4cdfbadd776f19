#pragma once

#include <QString>

namespace app {

// The error text as the box shows it: a full stop is added when the text ends in a character
// that sorts above "." (letters and digits, Cyrillic ones included).
QString withFullStop(const QString& text);

// Shows text in a modal box with the stop icon and one OK button. Timer ticks go on under the
// box; an error raised meanwhile waits until the open box is dismissed.
void showErrorBox(const QString& text);

} // namespace app
