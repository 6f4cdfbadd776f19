#pragma once

#include <QByteArray>
#include <QImage>

// Encodes pictures with libjpeg's compressor, for the demo pictures and for test fixtures;
// the game itself only ever reads JPEG files.

namespace pictures {

struct JpegWriteOptions {
    int quality = 90;
    bool grayscale = false;
    bool progressive = false;
    bool arithmetic = false;
    // Horizontal and vertical sampling of the luminance against the two chroma components:
    // 2, 2 is the common 4:2:0, 1, 1 keeps full colour.
    int lumaHorizontalSampling = 2;
    int lumaVerticalSampling = 2;
};

// Raises JpegError with libjpeg's message code if the library refuses.
QByteArray writeJpeg(const QImage& image, const JpegWriteOptions& options = {});

// Quantization and Huffman tables with no image, as some files carry them apart from the image.
QByteArray writeJpegTablesOnly();

} // namespace pictures
