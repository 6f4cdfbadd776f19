#include "pictures/jpeg_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any bytes at all either are refused with one of the library's codes or decode to at most the
// box's size, on a true-colour display and on a palette display alike; nothing crashes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        pictures::readJpegHeader(file);
    } catch (const pictures::JpegError&) {
        return 0;
    }
    const QSize box(305, 457);
    for (bool palette : {false, true}) {
        const pictures::DecodedJpeg decoded = pictures::decodeJpeg(file, box, palette);
        if (decoded.pixels.width() > box.width() || decoded.pixels.height() > box.height())
            std::abort();
    }
    return 0;
}
