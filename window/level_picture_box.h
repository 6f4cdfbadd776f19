#pragma once

#include "pictures/level_picture.h"
#include "widgets/picture_box.h"

#include <QString>

#include <future>
#include <optional>

namespace views {

// A level picture as a picture box shows it. It is decoded on a worker thread as soon as it is
// loaded (or earlier, by decodeAhead), and its first paint takes the pixels, waiting for them
// only if the worker is still at it; that paint reports the decoder's error, if any, once, and
// every later paint shows what was decoded.
class ShownLevelPicture : public widgets::Picture {
public:
    struct Decoded {
        pictures::LevelPicture picture;
        std::optional<QString> error;
    };

    ShownLevelPicture(std::optional<pictures::JpegHeader> header, std::future<Decoded> decoding);

    void paint(QPainter& painter, QSize box) override;
    const std::optional<pictures::JpegHeader>& header() const { return header_; }

private:
    std::optional<pictures::JpegHeader> header_;
    std::future<Decoded> decoding_;
    std::optional<Decoded> decoded_;
};

// Loads the JPEG file at path into box, replacing its picture only when every step succeeded.
// Raises std::runtime_error with the text the player sees in the error box. A picture decoded
// ahead for this path and box size is taken as it is when the file has not changed since it was
// read: the click that shows it then only swaps a ready image, and a file that failed to load
// raises its error here, as reading it now would.
void loadLevelPicture(widgets::PictureBox& box, const QString& path);

// Reads and decodes the picture at path for box on a worker thread, for the loadLevelPicture
// that is to come; an earlier picture decoded ahead and not taken is dropped.
void decodeAhead(const widgets::PictureBox& box, const QString& path);

} // namespace views
