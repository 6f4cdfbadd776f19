#pragma once

#include "pictures/level_picture.h"
#include "widgets/picture_box.h"

#include <QString>

namespace views {

// A level picture as a picture box shows it: decoded at its first paint, which reports the
// decoder's error, if any, once; every later paint shows what was decoded.
class ShownLevelPicture : public widgets::Picture {
public:
    explicit ShownLevelPicture(pictures::LevelPicture picture) : picture_(std::move(picture)) {}

    void paint(QPainter& painter, QSize box) override;
    const pictures::LevelPicture& picture() const { return picture_; }

private:
    pictures::LevelPicture picture_;
};

// Loads the JPEG file at path into box, replacing its picture only when every step succeeded.
// Raises std::runtime_error with the text the player sees in the error box.
void loadLevelPicture(widgets::PictureBox& box, const QString& path);

} // namespace views
