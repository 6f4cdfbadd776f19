#include "pictures/level_picture.h"

#include <stdexcept>

namespace pictures {

// FIXME: placeholder until the JPEG loader lands.
void loadLevelPicture(widgets::PictureBox&, const QString&) {}

} // namespace pictures
