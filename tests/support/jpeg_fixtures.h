#pragma once

#include "jpeg_writer/jpeg_writer.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QStringList>

// Small JPEG files made on the spot, and the faults that crafted or damaged files carry.
namespace fixtures {

// A busy colour scene: gradients, sharp edges and fine stripes, so that upsampling, smoothing
// and dithering all have something to change.
QImage scene(QSize size);

QByteArray jpeg(QSize size, const pictures::JpegWriteOptions& options = {});
QByteArray grayscaleJpeg(QSize size);
QByteArray progressiveJpeg(QSize size);

// The same file whose frame header claims other dimensions or another sample precision.
QByteArray withFrameSize(QByteArray file, int width, int height);
QByteArray withPrecision(QByteArray file, int bits);
// The file with its last scan (marker and data) sent again, times more times, before its end.
QByteArray withLastScanRepeated(QByteArray file, int times);
// The file with a Huffman table whose code counts add up to more than it holds, after its last
// scan: the library fails on it only once it reads on to the end of the file.
QByteArray withBadHuffmanTableAtTheEnd(QByteArray file);

// djpeg's decode of the whole file as 24-bit pixels; fails the test if djpeg cannot run.
QImage djpeg(const QByteArray& file, const QStringList& options);

} // namespace fixtures
