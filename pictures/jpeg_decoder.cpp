#include "pictures/jpeg_decoder.h"

#include "pictures/jpeg_guard.h"

#include <jerror.h>

#include <algorithm>
#include <cstring>

namespace pictures {

JpegError JpegError::insufficientMemory()
{
    return JpegError(JERR_OUT_OF_MEMORY);
}

JpegError JpegError::notAJpeg()
{
    return JpegError(JERR_NO_SOI);
}

namespace {

using detail::JpegErrors;
using detail::runGuarded;

// libjpeg reads every scan of a multi-scan file before the first row comes out, and takes any
// number of scans. Each one walks all blocks of its components, however little data they hold,
// and decodes all the data it carries, so a file that sends one dense scan again and again would
// keep the game busy for as long as it likes, even with the blocks bounded. So the budget
// charges each part of the work at the most it costs in libjpeg, in nanoseconds: starting a
// scan, walking a block, and reading a byte, which costs more than twice as much in a refinement
// scan as in a first scan or in the tables between scans. bench/pictures --dense times the
// files it ends.
struct ScanBudget {
    jpeg_progress_mgr manager{};
    int chargedScan = 0;
    long long blocksLeft = 0;
    long long workLeft = 0;
};

constexpr long long scanStartCost = 280;
constexpr long long blockCost = 70;
constexpr long long firstScanByteCost = 20;
constexpr long long refinementByteCost = 47;
// About two seconds of the worst work: a progressive photo as large as the memory bound admits
// decodes within it at ordinary quality; at the highest qualities with heavy grain it runs out.
constexpr long long scanWorkBudget = 2'000'000'000;
// Bounds files of empty scans, which cost blocks and no bytes, at a little more than the largest
// photo walks in the usual ten-scan progression.
constexpr long long scanBlockBudget = 12'000'000;

void charge(j_decompress_ptr jpeg, long long work)
{
    auto& budget = *reinterpret_cast<ScanBudget*>(jpeg->progress);
    budget.workLeft -= work;
    if (budget.workLeft < 0 || budget.blocksLeft < 0)
        ERREXIT(jpeg, JERR_BAD_PROGRESSION);
}

void chargeScan(j_common_ptr common)
{
    auto jpeg = reinterpret_cast<j_decompress_ptr>(common);
    auto& budget = *reinterpret_cast<ScanBudget*>(jpeg->progress);
    if (jpeg->input_scan_number == budget.chargedScan)
        return;
    budget.chargedScan = jpeg->input_scan_number;
    long long blocks = 0;
    for (int i = 0; i < jpeg->comps_in_scan; ++i) {
        const jpeg_component_info* component = jpeg->cur_comp_info[i];
        blocks += static_cast<long long>(component->width_in_blocks) * component->height_in_blocks;
    }
    budget.blocksLeft -= blocks;
    charge(jpeg, scanStartCost + blocks * blockCost);
}

// Hands libjpeg the in-memory copy of the file in blocks of 4096 bytes, as a file source would
// read it. Unlike jpeg_mem_src, which refuses an empty buffer when it is installed, an empty
// file fails only when the header is read; data that ends early gets a fake end-of-image
// marker, so a truncated file still decodes.
struct MemorySource {
    jpeg_source_mgr manager{};
    const JOCTET* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    // Set for multi-scan files, whose every block of data is charged as it is handed out.
    bool charged = false;
};

constexpr size_t sourceBlockSize = 4096;
constexpr JOCTET fakeEndOfImage[] = {0xFF, JPEG_EOI};

MemorySource& sourceOf(j_decompress_ptr jpeg)
{
    return *reinterpret_cast<MemorySource*>(jpeg->src);
}

void startSource(j_decompress_ptr jpeg)
{
    MemorySource& source = sourceOf(jpeg);
    source.position = 0;
    source.manager.bytes_in_buffer = 0;
}

boolean fillBlock(j_decompress_ptr jpeg)
{
    MemorySource& source = sourceOf(jpeg);
    if (source.position >= source.size) {
        if (source.size == 0)
            ERREXIT(jpeg, JERR_INPUT_EMPTY);
        source.manager.next_input_byte = fakeEndOfImage;
        source.manager.bytes_in_buffer = sizeof fakeEndOfImage;
        return TRUE;
    }
    const size_t block = std::min(sourceBlockSize, source.size - source.position);
    // The bytes are charged at the rate of the scan read last, which holds for all but the
    // first block of a scan.
    if (source.charged)
        charge(jpeg, static_cast<long long>(block) *
                         (jpeg->Ah != 0 ? refinementByteCost : firstScanByteCost));
    source.manager.next_input_byte = source.data + source.position;
    source.manager.bytes_in_buffer = block;
    source.position += block;
    return TRUE;
}

void skipBytes(j_decompress_ptr jpeg, long count)
{
    MemorySource& source = sourceOf(jpeg);
    if (count <= 0)
        return;
    const auto wanted = static_cast<size_t>(count);
    if (wanted <= source.manager.bytes_in_buffer) {
        source.manager.next_input_byte += wanted;
        source.manager.bytes_in_buffer -= wanted;
        return;
    }
    // Skipping past the end leaves the source empty, so the next read meets the fake marker.
    const size_t beyond = wanted - source.manager.bytes_in_buffer;
    source.position += std::min(beyond, source.size - source.position);
    source.manager.bytes_in_buffer = 0;
}

void endSource(j_decompress_ptr) {}

// A multi-scan file's coefficients, of which only the rows that the box's rows are made from are
// kept, in place of the library's arrays of the whole image: a 1.6 KB file claiming 9000 x 9000
// took 250 MB for coefficients no one sees. Each row is kept whole, since a refinement scan reads
// what the scans before it left in every block to know how to read its own bits, and the blocks
// right of the box come between the shown blocks of one row and the next. The rows below are
// decoded into spare rows and dropped: every scan reaches them only after the kept rows.
struct KeptBlocks {
    JDIMENSION width = 0;
    JDIMENSION rows = 0;
    JDIMENSION mostAccessed = 0;
    JDIMENSION keptRows = 0;
    // Every row of the component: a kept row, or one of the spare rows, which the rows below
    // take in turn so that one access never meets a spare row twice. The library reads a row
    // or two past those it asked for, as its own arrays allow.
    JBLOCKARRAY rowTable = nullptr;
    KeptBlocks* next = nullptr;
};

struct KeptCoefficients {
    JDIMENSION shownRows = 0;
    KeptBlocks* arrays = nullptr;
    void (*realizeTheLibrarys)(j_common_ptr) = nullptr;
};

KeptCoefficients& keptOf(j_common_ptr jpeg)
{
    return *static_cast<KeptCoefficients*>(jpeg->client_data);
}

jvirt_barray_ptr requestKeptBlocks(j_common_ptr jpeg, int pool, boolean, JDIMENSION width,
                                   JDIMENSION rows, JDIMENSION mostAccessed)
{
    if (pool != JPOOL_IMAGE)
        ERREXIT1(jpeg, JERR_BAD_POOL_ID, pool);
    auto* array =
        static_cast<KeptBlocks*>((*jpeg->mem->alloc_small)(jpeg, JPOOL_IMAGE, sizeof(KeptBlocks)));
    KeptCoefficients& kept = keptOf(jpeg);
    *array = KeptBlocks{.width = width, .rows = rows, .mostAccessed = mostAccessed};
    array->next = kept.arrays;
    kept.arrays = array;
    return reinterpret_cast<jvirt_barray_ptr>(array);
}

JBLOCKARRAY zeroedBlocks(j_common_ptr jpeg, JDIMENSION width, JDIMENSION rows)
{
    const JBLOCKARRAY blocks = (*jpeg->mem->alloc_barray)(jpeg, JPOOL_IMAGE, width, rows);
    for (JDIMENSION row = 0; row < rows; ++row)
        std::memset(blocks[row], 0, width * sizeof(JBLOCK));
    return blocks;
}

// Kept: the iMCU rows that hold the box's rows, one after them that upsampling reads ahead, and
// two more that block smoothing looks into.
constexpr JDIMENSION iMCURowsBeyondTheBox = 3;

void realizeKeptBlocks(j_common_ptr common)
{
    KeptCoefficients& kept = keptOf(common);
    kept.realizeTheLibrarys(common);
    const auto jpeg = reinterpret_cast<j_decompress_ptr>(common);
    const auto iMCUHeight = static_cast<JDIMENSION>(jpeg->max_v_samp_factor * DCTSIZE);
    const JDIMENSION keptIMCURows =
        (kept.shownRows + iMCUHeight - 1) / iMCUHeight + iMCURowsBeyondTheBox;
    size_t bytes = 0;
    for (KeptBlocks* array = kept.arrays; array != nullptr; array = array->next) {
        // A component's rows are its vertical sampling factor times the image's iMCU rows.
        const JDIMENSION rowsAnIMCURow =
            std::max<JDIMENSION>(array->rows / jpeg->total_iMCU_rows, 1);
        array->keptRows = std::min(array->rows, keptIMCURows * rowsAnIMCURow);
        bytes += size_t(array->keptRows + array->mostAccessed) * array->width * sizeof(JBLOCK) +
                 array->rows * sizeof(JBLOCKROW);
    }
    // The library's own code for an image past its memory bound.
    if (bytes > multiScanMemoryLimit)
        ERREXIT(jpeg, JERR_NO_BACKING_STORE);
    for (KeptBlocks* array = kept.arrays; array != nullptr; array = array->next) {
        const JBLOCKARRAY keptRows = zeroedBlocks(common, array->width, array->keptRows);
        const JBLOCKARRAY spareRows = zeroedBlocks(common, array->width, array->mostAccessed);
        array->rowTable = static_cast<JBLOCKARRAY>(
            (*common->mem->alloc_large)(common, JPOOL_IMAGE, array->rows * sizeof(JBLOCKROW)));
        for (JDIMENSION row = 0; row < array->rows; ++row)
            array->rowTable[row] =
                row < array->keptRows ? keptRows[row] : spareRows[row % array->mostAccessed];
    }
}

JBLOCKARRAY accessKeptBlocks(j_common_ptr jpeg, jvirt_barray_ptr pointer, JDIMENSION start,
                             JDIMENSION count, boolean)
{
    const KeptBlocks& array = *reinterpret_cast<KeptBlocks*>(pointer);
    if (array.rowTable == nullptr || count > array.mostAccessed || start > array.rows ||
        count > array.rows - start)
        ERREXIT(jpeg, JERR_BAD_VIRTUAL_ACCESS);
    return array.rowTable + start;
}

// Everything one use of the library needs, owned by the C++ caller so that it survives a jump
// out of the library unharmed.
struct Decoding {
    explicit Decoding(QByteArrayView file)
    {
        source.data = reinterpret_cast<const JOCTET*>(file.data());
        source.size = static_cast<size_t>(file.size());
        source.manager.init_source = startSource;
        source.manager.fill_input_buffer = fillBlock;
        source.manager.skip_input_data = skipBytes;
        source.manager.resync_to_restart = jpeg_resync_to_restart;
        source.manager.term_source = endSource;
        budget.manager.progress_monitor = chargeScan;
        budget.blocksLeft = scanBlockBudget;
        budget.workLeft = scanWorkBudget;
        jpeg.err = detail::installJpegErrors(errors);
    }
    ~Decoding()
    {
        if (created)
            jpeg_destroy_decompress(&jpeg);
    }
    Decoding(const Decoding&) = delete;
    Decoding& operator=(const Decoding&) = delete;

    jpeg_decompress_struct jpeg{};
    JpegErrors errors{};
    MemorySource source;
    ScanBudget budget;
    KeptCoefficients kept;
    bool created = false;

    QSize visible;
    bool paletteDisplay = false;
    QImage* pixels = nullptr;
    JSAMPARRAY row = nullptr;
};

void create(Decoding& decoding)
{
    jpeg_create_decompress(&decoding.jpeg);
    decoding.created = true;
    decoding.jpeg.src = &decoding.source.manager;
    // Bounds the library's image-sized buffers (whole-image coefficients of multi-scan files,
    // the two-pass quantizer's copy); set after creating, which may have read JPEGMEM.
    decoding.jpeg.mem->max_memory_to_use = jpegMemoryLimit;
}

void readHeader(Decoding& decoding)
{
    j_decompress_ptr jpeg = &decoding.jpeg;
    jpeg_read_header(jpeg, TRUE);
    // The library decodes arithmetic coding and four components, but a level picture is a
    // Huffman-coded grayscale or colour image.
    if (jpeg->arith_code)
        ERREXIT(jpeg, JERR_ARITH_NOTIMPL);
    if (jpeg->num_components != 1 && jpeg->num_components != 3)
        ERREXIT(jpeg, JERR_CONVERSION_NOTIMPL);
    // A single-scan file is read only as far as the box shows, so only the others are charged.
    if (jpeg_has_multiple_scans(jpeg)) {
        jpeg->progress = &decoding.budget.manager;
        decoding.source.charged = true;
    }
}

bool isGrayscale(const Decoding& decoding)
{
    return decoding.jpeg.num_components == 1;
}

// Columns decoded beyond the box: under fancy upsampling the last column of a crop sees no
// right neighbour, so the crop ends a whole iMCU (at most 32 pixels wide) past the box.
constexpr int cropMargin = 32;

void start(Decoding& decoding)
{
    j_decompress_ptr jpeg = &decoding.jpeg;
    jpeg->scale_num = 1;
    jpeg->scale_denom = 1;
    jpeg->dct_method = JDCT_FLOAT;
    jpeg->do_fancy_upsampling = TRUE;
    jpeg->do_block_smoothing = TRUE;
    const bool grayscale = isGrayscale(decoding);
    jpeg->quantize_colors = grayscale || decoding.paletteDisplay;
    // Unquantized colour comes out in the screen's own 32-bit layout, so the rows are the
    // picture's pixels as painted, with no copy to convert them. The quantizers take three
    // components.
    jpeg->out_color_space = grayscale                         ? JCS_GRAYSCALE
                            : jpeg->quantize_colors           ? JCS_RGB
                            : Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX
                                                              : JCS_EXT_XRGB;
    if (jpeg->quantize_colors) {
        jpeg->desired_number_of_colors = 236;
        jpeg->two_pass_quantize = !grayscale;
        jpeg->dither_mode = JDITHER_FS;
    }
    // The two-pass quantizer chooses its palette from every row, so it needs them all.
    if (jpeg_has_multiple_scans(jpeg) && !(jpeg->quantize_colors && jpeg->two_pass_quantize)) {
        decoding.kept.shownRows =
            std::min(static_cast<JDIMENSION>(decoding.visible.height()), jpeg->image_height);
        decoding.kept.realizeTheLibrarys = jpeg->mem->realize_virt_arrays;
        jpeg->client_data = &decoding.kept;
        jpeg->mem->request_virt_barray = requestKeptBlocks;
        jpeg->mem->realize_virt_arrays = realizeKeptBlocks;
        jpeg->mem->access_virt_barray = accessKeptBlocks;
    }
    jpeg_start_decompress(jpeg);

    // Dithering carries errors along each row in both directions and the two-pass palette
    // comes from the whole image, so quantized output keeps every column to stay the same.
    const auto wanted = static_cast<JDIMENSION>(decoding.visible.width() + cropMargin);
    if (!jpeg->quantize_colors && jpeg->output_width > wanted) {
        JDIMENSION left = 0;
        JDIMENSION width = wanted;
        jpeg_crop_scanline(jpeg, &left, &width);
    }
    // Quantized rows come out as palette indices and are mapped into the picture; the last row
    // of a picture taller than the box is read into it too, and dropped.
    decoding.row = (*jpeg->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(jpeg), JPOOL_IMAGE,
                                              jpeg->output_width * jpeg->output_components, 1);
}

void readRows(Decoding& decoding)
{
    j_decompress_ptr jpeg = &decoding.jpeg;
    QImage& pixels = *decoding.pixels;
    const auto rows = static_cast<JDIMENSION>(pixels.height());
    while (jpeg->output_scanline < rows) {
        const int y = static_cast<int>(jpeg->output_scanline);
        if (!jpeg->quantize_colors) {
            JSAMPROW row = pixels.scanLine(y);
            jpeg_read_scanlines(jpeg, &row, 1);
            continue;
        }
        jpeg_read_scanlines(jpeg, decoding.row, 1);
        const JSAMPLE* from = decoding.row[0];
        const JSAMPARRAY map = jpeg->colormap;
        const int green = jpeg->out_color_components == 1 ? 0 : 1;
        const int blue = jpeg->out_color_components == 1 ? 0 : 2;
        auto* to = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            to[x] = qRgb(map[0][from[x]], map[green][from[x]], map[blue][from[x]]);
    }
}

// A 32-bit image whose rows have room for decodedWidth pixels, so that libjpeg writes its output
// rows straight into it rather than into a row buffer to be copied over.
QImage rowsForOutput(int width, int height, JDIMENSION decodedWidth)
{
    if (width <= 0 || height <= 0)
        return {};
    const qsizetype stride = std::max<qsizetype>(width, decodedWidth) * 4;
    auto* rows = new uchar[stride * height];
    return QImage(
        rows, width, height, stride, QImage::Format_RGB32,
        [](void* memory) { delete[] static_cast<uchar*>(memory); }, rows);
}

// Skips the rows below the box of a single-scan file a few iMCU rows at a time, each block at
// least as dear as in a scan of a multi-scan file, so that a small file claiming to be huge is
// not walked for seconds: a grayscale file claiming 60000 x 60000 took 1.2 s. Once the data
// has reached its end (the file's own end-of-image marker, or the one put after a file cut
// short), the rest decodes as nothing and nothing more is read, so the rows are left there.
void readOnBelowTheBox(Decoding& decoding)
{
    j_decompress_ptr jpeg = &decoding.jpeg;
    long long blocks = 0;
    for (int i = 0; i < jpeg->num_components; ++i)
        blocks += static_cast<long long>(jpeg->comp_info[i].width_in_blocks) *
                  jpeg->comp_info[i].height_in_blocks;
    const double blocksARow = static_cast<double>(blocks) / jpeg->output_height;
    const JDIMENSION rowsAStep = 16 * static_cast<JDIMENSION>(jpeg->max_v_samp_factor * DCTSIZE);
    while (jpeg->output_height - jpeg->output_scanline > 1) {
        if (jpeg->unread_marker == JPEG_EOI) {
            jpeg_abort_decompress(jpeg);
            return;
        }
        // Each step ends where an iMCU row does: a skip that ends inside a row the library
        // has not decoded yet leaves it undecoded when the next skip starts there, and the rest
        // of the file unread.
        const JDIMENSION next = (jpeg->output_scanline / rowsAStep + 1) * rowsAStep;
        const JDIMENSION rows = std::min(next, jpeg->output_height - 1) - jpeg->output_scanline;
        decoding.budget.blocksLeft -= static_cast<long long>(rows * blocksARow);
        if (decoding.budget.blocksLeft < 0)
            ERREXIT(jpeg, JERR_BAD_PROGRESSION);
        jpeg_skip_scanlines(jpeg, rows);
    }
    jpeg_read_scanlines(jpeg, decoding.row, 1);
    jpeg_finish_decompress(jpeg);
}

// The rows below the box are never shown, but the file is read to its end all the same, so that
// a damaged tail fails as it does in a picture no taller than the box. A single-scan file is
// read on row by row without the rows being made; the last is made, since skipping to the very
// end would mark the input as read without reading it. Every scan of a multi-scan file was read
// before its first row came out, and so was the only scan under the two-pass quantizer, which
// made every row to choose its palette: what follows them is read without mapping the rows.
void finish(Decoding& decoding)
{
    j_decompress_ptr jpeg = &decoding.jpeg;
    const JDIMENSION below = jpeg->output_height - jpeg->output_scanline;
    if (below == 0) {
        jpeg_finish_decompress(jpeg);
        return;
    }
    if (!jpeg_has_multiple_scans(jpeg) && !(jpeg->quantize_colors && jpeg->two_pass_quantize)) {
        readOnBelowTheBox(decoding);
        return;
    }
    int reached = JPEG_SUSPENDED;
    do
        reached = jpeg_consume_input(jpeg);
    while (reached != JPEG_REACHED_EOI && reached != JPEG_SUSPENDED);
    jpeg_abort_decompress(jpeg);
}

} // namespace

JpegHeader readJpegHeader(QByteArrayView file)
{
    Decoding decoding(file);
    int code = runGuarded(decoding.errors, create, decoding);
    if (code == 0)
        code = runGuarded(decoding.errors, readHeader, decoding);
    if (code != 0)
        throw JpegError(code);
    return {static_cast<int>(decoding.jpeg.image_width),
            static_cast<int>(decoding.jpeg.image_height), decoding.jpeg.num_components};
}

DecodedJpeg decodeJpeg(QByteArrayView file, QSize visible, bool paletteDisplay)
{
    DecodedJpeg result;
    Decoding decoding(file);
    decoding.visible = visible;
    decoding.paletteDisplay = paletteDisplay;
    int code = runGuarded(decoding.errors, create, decoding);
    if (code == 0)
        code = runGuarded(decoding.errors, readHeader, decoding);
    if (code == 0)
        code = runGuarded(decoding.errors, start, decoding);
    if (code == 0) {
        const j_decompress_ptr jpeg = &decoding.jpeg;
        result.pixels =
            rowsForOutput(std::min(static_cast<int>(jpeg->output_width), visible.width()),
                          std::min(static_cast<int>(jpeg->output_height), visible.height()),
                          jpeg->quantize_colors ? 0 : jpeg->output_width);
        result.pixels.fill(Qt::white);
        decoding.pixels = &result.pixels;
        code = runGuarded(decoding.errors, readRows, decoding);
    }
    if (code == 0)
        code = runGuarded(decoding.errors, finish, decoding);
    if (code != 0)
        result.errorCode = code;
    return result;
}

} // namespace pictures
