/*
 * Encodes a QImage, or the quantization and Huffman tables alone, into JPEG bytes held in memory.
 * Both entry points fill an Encoding and hand it to run, which creates the compressor, carries out
 * one step under the error guard and copies the result out. A nonzero code from either guarded
 * call becomes a JpegError.
 */
#include "jpeg_writer/jpeg_writer.h"

#include "pictures/jpeg_error.h"
#include "pictures/jpeg_guard.h"

#include <cstdlib>

namespace pictures {

namespace {

using detail::runGuarded;

// Owns the compressor and the output buffer, and outlives the guarded calls, so both are released
// on failure too. A copy would release them twice.
struct Encoding {
    Encoding() { jpeg.err = detail::installJpegErrors(errors); }
    ~Encoding()
    {
        if (created)
            jpeg_destroy_compress(&jpeg);
        std::free(buffer);
    }
    Encoding(const Encoding&) = delete;
    Encoding& operator=(const Encoding&) = delete;

    jpeg_compress_struct jpeg{};
    detail::JpegErrors errors{};
    bool created = false;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;

    const QImage* image = nullptr;
    const JpegWriteOptions* options = nullptr;
};

void create(Encoding& encoding)
{
    jpeg_create_compress(&encoding.jpeg);
    encoding.created = true;
    // libjpeg keeps these two addresses, allocates the buffer with malloc and fills in both when
    // the stream ends.
    jpeg_mem_dest(&encoding.jpeg, &encoding.buffer, &encoding.size);
}

void compress(Encoding& encoding)
{
    j_compress_ptr jpeg = &encoding.jpeg;
    const QImage& image = *encoding.image;
    const JpegWriteOptions& options = *encoding.options;
    jpeg->image_width = static_cast<JDIMENSION>(image.width());
    jpeg->image_height = static_cast<JDIMENSION>(image.height());
    jpeg->input_components = options.grayscale ? 1 : 3;
    jpeg->in_color_space = options.grayscale ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space and overwrite quality and sampling, so the caller's
    // options come after.
    jpeg_set_defaults(jpeg);
    jpeg_set_quality(jpeg, options.quality, TRUE);
    jpeg->arith_code = options.arithmetic;
    if (!options.grayscale) {
        // Chroma stays at 1x1, so luma factors of 2 and 2 halve the colour resolution both ways.
        jpeg->comp_info[0].h_samp_factor = options.lumaHorizontalSampling;
        jpeg->comp_info[0].v_samp_factor = options.lumaVerticalSampling;
    }
    if (options.progressive)
        jpeg_simple_progression(jpeg);
    jpeg_start_compress(jpeg, TRUE);
    while (jpeg->next_scanline < jpeg->image_height) {
        // libjpeg's row type is not const, but the compressor only reads the rows.
        JSAMPROW row = const_cast<JSAMPLE*>(image.constScanLine(jpeg->next_scanline));
        jpeg_write_scanlines(jpeg, &row, 1);
    }
    jpeg_finish_compress(jpeg);
}

void compressTables(Encoding& encoding)
{
    j_compress_ptr jpeg = &encoding.jpeg;
    jpeg->in_color_space = JCS_RGB;
    jpeg->input_components = 3;
    jpeg_set_defaults(jpeg);
    jpeg_write_tables(jpeg);
}

QByteArray run(Encoding& encoding, void (*step)(Encoding&))
{
    int code = runGuarded(encoding.errors, create, encoding);
    if (code == 0)
        code = runGuarded(encoding.errors, step, encoding);
    if (code != 0)
        throw JpegError(code);
    // Copies the bytes before the caller's Encoding frees the buffer.
    return QByteArray(reinterpret_cast<const char*>(encoding.buffer),
                      static_cast<qsizetype>(encoding.size));
}

} // namespace

QByteArray writeJpeg(const QImage& image, const JpegWriteOptions& options)
{
    // Gives one or three bytes per pixel, matching input_components.
    const QImage rows = image.convertToFormat(options.grayscale ? QImage::Format_Grayscale8
                                                                : QImage::Format_RGB888);
    Encoding encoding;
    encoding.image = &rows;
    encoding.options = &options;
    return run(encoding, compress);
}

QByteArray writeJpegTablesOnly()
{
    Encoding encoding;
    return run(encoding, compressTables);
}

} // namespace pictures
