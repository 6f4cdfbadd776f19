// Writes the seed files of the JPEG decoder's fuzzing corpus into the folder given: small
// pictures of every coding the library decodes, so that fuzzing starts inside each of them
// rather than having to find its markers first. Built only with the fuzzing targets, run by hand
// when the seeds need to change; the seeds themselves are committed.

#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The defaults describe a plain baseline colour file with 2x2 luma sampling, so an entry in the
// list of seeds names just what it changes. Designated initializers must follow declaration order,
// so moving a field here can stop that list from compiling.
struct Seed {
    const char* name;
    int components = 3;
    J_COLOR_SPACE input = JCS_RGB;
    J_COLOR_SPACE coded = JCS_YCbCr;
    // Horizontal then vertical factor, one pair for each of the first three components. A fourth
    // component keeps the factors that jpeg_set_colorspace gave it.
    int sampling[3][2] = {{2, 2}, {1, 1}, {1, 1}};
    bool progressive = false;
    bool arithmetic = false;
    bool optimized = false;
    unsigned restartRows = 0;
    // One sequential scan per component instead of one interleaved scan.
    bool separateScans = false;
    // Rewrites the frame header as an extended sequential one with this sample precision.
    int precision = 8;
};

// Neither side is a multiple of 8 (37 = 4 * 8 + 5, 29 = 3 * 8 + 5), so the right and bottom blocks
// are partly filled.
constexpr int width = 37;
constexpr int height = 29;

// Gradients with a ridge, so that every component has AC coefficients to code.
std::vector<JSAMPLE> picture(int components)
{
    std::vector<JSAMPLE> samples(static_cast<size_t>(width) * height * components);
    // The mask wraps sums past 255: at x = 36, y = 28, c = 2 the sum is 756 + 140 = 896, stored as
    // 128. The wrap adds sharp steps to the gradients.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                samples[(static_cast<size_t>(y) * width + x) * components + c] =
                    static_cast<JSAMPLE>((x * 7 * (c + 1) + y * 5 + ((x + y) % 9 == 0 ? 90 : 0)) &
                                         0xFF);
    return samples;
}

// Returns the complete file for one seed. There is no error path: libjpeg's standard error manager
// prints its message and exits the process.
std::vector<unsigned char> encode(const Seed& seed)
{
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    // Starting from null and zero makes jpeg_mem_dest allocate the buffer itself and replace it as
    // the file grows. Both variables hold their final values only after jpeg_finish_compress.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &buffer, &size);
    jpeg.image_width = width;
    jpeg.image_height = height;
    jpeg.input_components = seed.components;
    jpeg.in_color_space = seed.input;
    // jpeg_set_defaults reads the input colour space and overwrites the coding parameters, and
    // jpeg_set_colorspace then resets the sampling factors. The seed's own settings must therefore
    // come after both.
    jpeg_set_defaults(&jpeg);
    jpeg_set_colorspace(&jpeg, seed.coded);
    jpeg_set_quality(&jpeg, 75, TRUE);
    for (int c = 0; c < jpeg.num_components && c < 3; ++c) {
        jpeg.comp_info[c].h_samp_factor = seed.sampling[c][0];
        jpeg.comp_info[c].v_samp_factor = seed.sampling[c][1];
    }
    jpeg.arith_code = seed.arithmetic;
    jpeg.optimize_coding = seed.optimized;
    jpeg.restart_in_rows = static_cast<int>(seed.restartRows);
    // Declared at function level because the compressor keeps a pointer to these entries until it
    // has finished.
    std::vector<jpeg_scan_info> scans;
    // Needs the coded colour space already set, since the scan script is chosen from it and the
    // number of components.
    if (seed.progressive)
        jpeg_simple_progression(&jpeg);
    if (seed.separateScans) {
        for (int c = 0; c < jpeg.num_components; ++c) {
            jpeg_scan_info scan{};
            scan.comps_in_scan = 1;
            scan.component_index[0] = c;
            // Ss, Ah and Al stay zero, so coefficients 0 to 63 are sent at full precision in a
            // single scan, which keeps the file sequential.
            scan.Se = 63;
            scans.push_back(scan);
        }
        jpeg.scan_info = scans.data();
        jpeg.num_scans = static_cast<int>(scans.size());
    }
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<JSAMPLE> samples = picture(seed.components);
    while (jpeg.next_scanline < jpeg.image_height) {
        JSAMPROW row = &samples[static_cast<size_t>(jpeg.next_scanline) * width * seed.components];
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    // Destroying the compressor does not release the memory destination's buffer, so it is copied
    // here and then freed by hand.
    std::vector<unsigned char> file(buffer, buffer + size);
    std::free(buffer);

    // Walks the segments after the two-byte start marker. A segment's length counts its own two
    // bytes but not the marker, so one at 2 with length 16 leads to 2 + 2 + 16 = 20. Just the
    // marker and the precision byte change; the coded data stays that of an 8-bit picture.
    if (seed.precision != 8) {
        for (size_t at = 2; at + 4 < file.size(); at += 2 + (file[at + 2] << 8 | file[at + 3]))
            if (file[at] == 0xFF && file[at + 1] == 0xC0) {
                file[at + 1] = 0xC1;
                file[at + 4] = static_cast<unsigned char>(seed.precision);
                break;
            }
    }
    return file;
}

} // namespace

// The folder must already exist. A wrong argument count returns 2, and the first file that cannot
// be written ends the run with 1, leaving the earlier seeds in place.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const Seed seeds[] = {
        {.name = "baseline"},
        {.name = "grayscale", .components = 1, .input = JCS_GRAYSCALE, .coded = JCS_GRAYSCALE},
        {.name = "progressive", .progressive = true},
        {.name = "progressive-grayscale",
         .components = 1,
         .input = JCS_GRAYSCALE,
         .coded = JCS_GRAYSCALE,
         .progressive = true},
        {.name = "restart422", .sampling = {{2, 1}, {1, 1}, {1, 1}}, .restartRows = 1},
        {.name = "restart-progressive", .progressive = true, .restartRows = 1},
        {.name = "sampling-444", .sampling = {{1, 1}, {1, 1}, {1, 1}}},
        {.name = "sampling-411", .sampling = {{4, 1}, {1, 1}, {1, 1}}},
        {.name = "sampling-440", .sampling = {{1, 2}, {1, 1}, {1, 1}}},
        {.name = "sampling-3x2", .sampling = {{3, 2}, {1, 1}, {1, 1}}},
        {.name = "sampling-chroma-2x1-1x2", .sampling = {{2, 2}, {2, 1}, {1, 2}}},
        {.name = "sampling-2x4-progressive",
         .sampling = {{2, 4}, {1, 1}, {1, 1}},
         .progressive = true},
        {.name = "separate-scans", .separateScans = true},
        {.name = "optimized-huffman", .optimized = true},
        {.name = "arithmetic", .arithmetic = true},
        {.name = "arithmetic-progressive", .progressive = true, .arithmetic = true},
        {.name = "arithmetic-restart", .arithmetic = true, .restartRows = 1},
        {.name = "cmyk", .components = 4, .input = JCS_CMYK, .coded = JCS_CMYK},
        {.name = "ycck", .components = 4, .input = JCS_CMYK, .coded = JCS_YCCK},
        {.name = "twelve-bit", .precision = 12},
        {.name = "twelve-bit-grayscale",
         .components = 1,
         .input = JCS_GRAYSCALE,
         .coded = JCS_GRAYSCALE,
         .precision = 12},
    };
    for (const Seed& seed : seeds) {
        const std::vector<unsigned char> file = encode(seed);
        const std::string path = std::string(argv[1]) + "/" + seed.name + ".jpg";
        FILE* out = std::fopen(path.c_str(), "wb");
        // Closing is checked too, because buffered bytes may reach the disk only then and fail
        // there.
        if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
            std::fclose(out) != 0) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%-28s %5zu bytes\n", path.c_str(), file.size());
    }
    return 0;
}
