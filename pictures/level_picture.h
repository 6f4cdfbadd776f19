#pragma once

#include <QString>

namespace widgets {
class PictureBox;
}

namespace pictures {

// Loads the JPEG file at path into box, replacing its picture only when every step succeeded.
// Raises std::runtime_error with the text the player sees in the error box.
void loadLevelPicture(widgets::PictureBox& box, const QString& path);

} // namespace pictures
