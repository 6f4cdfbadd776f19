#pragma once

#include "pictures/jpeg_decoder.h"
#include "widgets/picture_box.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace pictures {

// Loads the JPEG file at path into box, replacing its picture only when every step succeeded.
// Raises std::runtime_error with the text the player sees in the error box.
void loadLevelPicture(widgets::PictureBox& box, const QString& path);

// Whether the screen showed 256 colours or fewer when the game started; such a display shows
// colour pictures through a palette too. Decided once, from the primary screen, by the
// program's entry after the application object exists; tests set it directly.
void decidePaletteDisplay();
void setPaletteDisplay(bool palette);
bool paletteDisplay();

// A loaded level picture: the file's bytes and their header, decoded at the first paint.
class LevelPicture : public widgets::Picture {
public:
    // header is absent for an empty file, which has none to parse.
    LevelPicture(QByteArray file, std::optional<JpegHeader> header);

    void paint(QPainter& painter, QSize box) override;
    const std::optional<JpegHeader>& header() const { return header_; }

private:
    QByteArray file_;
    std::optional<JpegHeader> header_;
    std::optional<QImage> decoded_;
};

} // namespace pictures
