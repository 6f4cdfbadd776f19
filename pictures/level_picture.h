#pragma once

#include "pictures/jpeg_decoder.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace pictures {

// Whether the screen showed 256 colours or fewer when the game started; such a display shows
// colour pictures through a palette too. Decided once, from the primary screen, by the
// program's entry after the application object exists; tests set it directly.
void decidePaletteDisplay();
void setPaletteDisplay(bool palette);
bool paletteDisplay();

// Level pictures are a few hundred kilobytes. The whole file is held in memory until it is
// decoded, so a larger file than this is refused with the code libjpeg gives when it lacks memory.
inline constexpr qint64 largestPictureFile = jpegMemoryLimit;

// A loaded level picture: the file's bytes and their header, decoded only when first shown, so
// that a level change costs no more than reading the file; once decoded, its pixels alone.
class LevelPicture {
public:
    // Reads the JPEG file at path and parses its headers. Raises std::runtime_error with the
    // text the player sees in the error box; nothing is kept of a file that fails.
    static LevelPicture load(const QString& path);

    // header is absent for an empty file, which has none to parse.
    LevelPicture(QByteArray file, std::optional<JpegHeader> header);

    const std::optional<JpegHeader>& header() const { return header_; }

    bool isDecoded() const { return decoded_.has_value(); }
    // Decodes the part of the picture that a box of this size shows and returns the decoder's
    // error text, if it met one. Only the first call decodes; later ones change nothing.
    std::optional<QString> decode(QSize box);
    // What the decode made: the top-left part of the picture, white where decoding stopped
    // early; null before decoding and when it failed before the picture's size was known.
    const QImage& pixels() const;

private:
    QByteArray file_;
    std::optional<JpegHeader> header_;
    std::optional<QImage> decoded_;
};

} // namespace pictures
