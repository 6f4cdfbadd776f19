#pragma once

#include "pictures/jpeg_error.h"

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <cstddef>
#include <optional>

namespace pictures {

// What the headers up to the first scan say about the image.
struct JpegHeader {
    int width = 0;
    int height = 0;
    int components = 0;
};

// Parses the headers of a whole JPEG file held in memory, requiring an image, and raises
// JpegError for anything the game cannot show: not a JPEG, too large, not 8 bits per sample,
// arithmetic-coded, or neither one nor three components.
JpegHeader readJpegHeader(QByteArrayView file);

struct DecodedJpeg {
    // The top-left part of the picture that fits the visible size, white where decoding
    // stopped early; null when decoding failed before the picture's size was known.
    QImage pixels;
    std::optional<int> errorCode;
};

// Decodes the part of file that a box of the visible size shows. The pixels are those of a
// full decode with the same settings: grayscale files, and colour files on a palette display,
// come out through a palette of 236 colours. Never throws: a fatal error ends decoding and is
// returned with what was decoded so far.
DecodedJpeg decodeJpeg(QByteArrayView file, QSize visible, bool paletteDisplay);

// The bound on libjpeg's own memory: a file that would need more fails with the library's code.
inline constexpr long jpegMemoryLimit = 256L * 1024 * 1024;
// The bound on the coefficients a multi-scan file keeps for the box's rows, every row of them
// whole: a progressive photo needs 1.5 KB for each pixel of its width at 4:2:0 sampling, 2.9 KB
// at 4:4:4, so this admits such photos up to 43,000 and 22,000 pixels wide (the photo of 11000 x
// 7500 keeps 17 MB); one wider fails with the library's code for an image past its bound.
inline constexpr size_t multiScanMemoryLimit = 64L * 1024 * 1024;

} // namespace pictures
