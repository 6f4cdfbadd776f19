// Times loading and first painting of level pictures against djpeg decoding the same files in
// the same run, measures the peak memory that crafted files cost, and times files whose scans
// carry as much work as a file under the size limit can, against a progressive photo. Prints
// ratios only against baselines measured here, never against fixed figures.
//
//   picture_bench            all measurements
//   picture_bench --dense    only the files of dense scans
//   picture_bench --peak F   (internal) loads and paints F, prints the peak resident kilobytes

#include "pictures/jpeg_decoder.h"
#include "pictures/level_picture.h"
#include "support/jpeg_fixtures.h"
#include "widgets/picture_box.h"
#include "window/level_picture_box.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <jpeglib.h>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

namespace {

const QSize box(305, 457);

// A scene with fine grain everywhere, so that its entropy-coded data is as dense as a photo's;
// a grain of 127 leaves nothing for the coder to squeeze.
QImage photoLike(QSize size, int grainSize = 18)
{
    QImage image = fixtures::scene(size);
    std::mt19937 random(1);
    std::uniform_int_distribution<int> grain(-grainSize, grainSize);
    for (int y = 0; y < image.height(); ++y) {
        uchar* pixel = image.scanLine(y);
        for (int x = 0; x < image.width() * 3; ++x)
            pixel[x] = static_cast<uchar>(std::clamp(pixel[x] + grain(random), 0, 255));
    }
    return image;
}

// A picture of one flat colour, whose progressive scans after the first carry almost nothing.
QImage flat(QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(QColor(90, 120, 60));
    return image;
}

// Every file measured here must be one the game reads: a file past the size bound is refused
// before it is decoded, and the figure would time the refusal instead of the decode.
void writeFile(const QString& path, const QByteArray& bytes)
{
    if (bytes.size() > pictures::largestPictureFile) {
        std::fprintf(stderr,
                     "%s would be %.1f MB, past the %.1f MB the game reads: nothing to "
                     "measure\n",
                     qPrintable(QFileInfo(path).fileName()), bytes.size() / 1e6,
                     pictures::largestPictureFile / 1e6);
        std::exit(1);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// What the game does for a level picture: load it into the box, then paint it the first time.
void loadAndPaint(widgets::PictureBox& pictureBox, const QString& path)
{
    views::loadLevelPicture(pictureBox, path);
    QImage target(box, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    pictureBox.picture()->paint(painter, box);
}

// A file's bytes and the library's decompressor over them, the header read and the float DCT
// chosen: the set-up that both decodes below share, so that they differ only in what they do
// after it.
struct Decompressor {
    explicit Decompressor(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        bytes = file.readAll();
        jpeg.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&jpeg);
        jpeg_mem_src(&jpeg, reinterpret_cast<const unsigned char*>(bytes.data()),
                     static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&jpeg, TRUE);
        jpeg.dct_method = JDCT_FLOAT;
    }
    ~Decompressor() { jpeg_destroy_decompress(&jpeg); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    QByteArray bytes;
    jpeg_decompress_struct jpeg;
    jpeg_error_mgr errors;
};

// The library's full decode with the same settings, in this process: djpeg's work without
// starting a process or writing its output.
void fullDecode(const QString& path)
{
    Decompressor decompressor(path);
    jpeg_decompress_struct& jpeg = decompressor.jpeg;
    jpeg_start_decompress(&jpeg);
    std::vector<JSAMPLE> image(size_t(jpeg.output_width) * jpeg.output_components *
                               jpeg.output_height);
    while (jpeg.output_scanline < jpeg.output_height) {
        JSAMPROW row =
            &image[size_t(jpeg.output_scanline) * jpeg.output_width * jpeg.output_components];
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_decompress(&jpeg);
}

// The decode as the game made it before it read on below the box: the same settings and crop,
// stopping once the box's rows are out.
void cropDecodeStoppingAtTheBox(const QString& path)
{
    Decompressor decompressor(path);
    jpeg_decompress_struct& jpeg = decompressor.jpeg;
    jpeg.do_fancy_upsampling = TRUE;
    jpeg.do_block_smoothing = TRUE;
    jpeg_start_decompress(&jpeg);
    JDIMENSION left = 0;
    JDIMENSION width = std::min<JDIMENSION>(jpeg.output_width, box.width() + 32);
    jpeg_crop_scanline(&jpeg, &left, &width);
    std::vector<JSAMPLE> row(size_t(jpeg.output_width) * jpeg.output_components);
    JSAMPROW rows = row.data();
    while (jpeg.output_scanline < std::min<JDIMENSION>(jpeg.output_height, box.height()))
        jpeg_read_scanlines(&jpeg, &rows, 1);
    jpeg_abort_decompress(&jpeg);
}

void djpeg(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("djpeg"), {"-dct", "float", "-outfile", "/dev/null", path});
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("djpeg (libjpeg-turbo-progs) did not run");
}

// Median wall time in milliseconds of runs of each task, the tasks taking turns so that a
// change in the machine's load falls on all of them alike.
std::vector<double> medianTimes(const std::vector<std::function<void()>>& tasks, int runs)
{
    std::vector<std::vector<double>> times(tasks.size());
    for (int run = 0; run < runs; ++run)
        for (size_t task = 0; task < tasks.size(); ++task) {
            QElapsedTimer timer;
            timer.start();
            tasks[task]();
            times[task].push_back(timer.nsecsElapsed() / 1e6);
        }
    std::vector<double> medians;
    for (auto& taskTimes : times) {
        std::sort(taskTimes.begin(), taskTimes.end());
        medians.push_back(taskTimes[taskTimes.size() / 2]);
    }
    return medians;
}

void compareWithDjpeg(const char* name, const QString& path, int runs)
{
    widgets::PictureBox pictureBox;
    const std::vector<double> ms =
        medianTimes({[&] { loadAndPaint(pictureBox, path); }, [&] { djpeg(path); },
                     [&] {
                         fullDecode(path);
                     }},
                    runs);
    std::printf("%-28s load+paint %8.2f ms | djpeg %8.2f ms  ratio %.3f | in-process full "
                "decode %8.2f ms  ratio %.3f\n",
                name, ms[0], ms[1], ms[0] / ms[1], ms[2], ms[0] / ms[2]);
}

// Reading on to the end below the box, against the same crop stopping at the box's last row.
void compareWithStoppingAtTheBox(const char* name, const QString& path, int runs)
{
    widgets::PictureBox pictureBox;
    const std::vector<double> ms = medianTimes({[&] { loadAndPaint(pictureBox, path); },
                                                [&] {
                                                    cropDecodeStoppingAtTheBox(path);
                                                }},
                                               runs);
    std::printf("%-28s load+paint %8.2f ms | crop decode stopping at the box %8.2f ms  ratio "
                "%.3f\n",
                name, ms[0], ms[1], ms[0] / ms[1]);
}

// A level change shows a new picture at the click: each demo picture's load and first paint
// should fit in one frame of a 60 Hz screen.
bool compareDemoPicturesWithAFrame()
{
    const QDir demo(QStringLiteral(TRILADA_DEMO_PICTURES));
    const QStringList names = demo.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::printf("no demo pictures in %s: build the demo target first\n",
                    qPrintable(demo.path()));
        return false;
    }
    widgets::PictureBox pictureBox;
    std::vector<std::function<void()>> loads;
    for (const QString& name : names)
        loads.push_back([&, path = demo.filePath(name)] { loadAndPaint(pictureBox, path); });
    const std::vector<double> ms = medianTimes(loads, 51);
    const double worst = *std::max_element(ms.begin(), ms.end());
    const double frame = 1000.0 / 60;
    std::printf("demo pictures, load+paint: worst %.2f ms of %lld | a 60 Hz frame %.2f ms  ratio "
                "%.3f\n",
                worst, static_cast<long long>(names.size()), frame, worst / frame);
    return worst < frame;
}

long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

int measurePeak(const QString& path)
{
    widgets::PictureBox pictureBox;
    const long before = peakKilobytes();
    QElapsedTimer timer;
    timer.start();
    loadAndPaint(pictureBox, path);
    std::printf("%ld %ld %.1f\n", before, peakKilobytes(), timer.nsecsElapsed() / 1e6);
    return 0;
}

void comparePeak(const char* name, const QString& path, const QString& baselinePath)
{
    const auto childPeak = [](const QString& file) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {"--peak", file});
        child.waitForFinished(-1);
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 3)
            qFatal("peak measurement failed for %s", qPrintable(file));
        return std::pair(figures[1].toDouble() / 1024, figures[2].toDouble());
    };
    const auto [baselineMb, baselineMs] = childPeak(baselinePath);
    const auto [peakMb, ms] = childPeak(path);
    std::printf("%-44s peak %7.1f MB (small valid file: %6.1f MB, ratio %.2f)  %7.1f ms\n", name,
                peakMb, baselineMb, peakMb / baselineMb, ms);
}

// Where the entropy-coded data of the scan whose header starts at scanStart ends.
qsizetype scanDataEnd(const QByteArray& file, qsizetype scanStart)
{
    const auto byte = [&](qsizetype at) {
        return static_cast<unsigned char>(file[at]);
    };
    qsizetype at = scanStart + 2 + (byte(scanStart + 2) << 8 | byte(scanStart + 3));
    while (at + 1 < file.size() &&
           !(byte(at) == 0xFF && byte(at + 1) != 0 && (byte(at + 1) & 0xF8) != 0xD0))
        ++at;
    return at;
}

// The file with its last scan, and the tables sent since the scan before it, repeated times
// more times before its end: each repeat costs libjpeg a whole new scan.
QByteArray withLastScanAndTablesRepeated(const QByteArray& file, qsizetype times)
{
    const QByteArray scanMarker("\xFF\xDA", 2);
    const qsizetype lastScan = file.lastIndexOf(scanMarker);
    const qsizetype previousScan = file.lastIndexOf(scanMarker, lastScan - 1);
    if (previousScan < 0)
        qFatal("the file has only one scan");
    const qsizetype unitStart = scanDataEnd(file, previousScan);
    const qsizetype end = scanDataEnd(file, lastScan);
    const QByteArray unit = file.mid(unitStart, end - unitStart);
    QByteArray repeated = file.left(end);
    repeated.reserve(end + unit.size() * times + 2);
    for (qsizetype i = 0; i < times; ++i)
        repeated += unit;
    return repeated + file.mid(end);
}

qsizetype lastScanUnitSize(const QByteArray& file)
{
    return withLastScanAndTablesRepeated(file, 1).size() - file.size();
}

struct TimedDecode {
    double ms = 0;
    std::optional<int> errorCode;
};

// The game's work for a level picture: read the file, parse its header, decode what the box
// shows. Median of runs.
TimedDecode timeDecode(const QString& path, int runs)
{
    TimedDecode result;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        const QByteArray bytes = file.readAll();
        try {
            pictures::readJpegHeader(bytes);
            result.errorCode = pictures::decodeJpeg(bytes, box, false).errorCode;
        } catch (const pictures::JpegError& error) {
            result.errorCode = error.code();
        }
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    result.ms = times[times.size() / 2];
    return result;
}

QString codeText(const std::optional<int>& code)
{
    return code ? QStringLiteral("JPEG error #%1").arg(*code) : QStringLiteral("decoded");
}

// The largest work a file under the size limit can ask of the decoder: scans that repeat,
// each walking its blocks and decoding its data in full, and the widest dense single scan.
// Fails when a camera's photo no longer decodes, since then the bound that ends the others is
// too tight.
bool compareDenseScans(QTemporaryDir& folder)
{
    const qsizetype sizeLimit = pictures::largestPictureFile;
    const QString path = folder.filePath(QStringLiteral("dense.jpg"));
    const pictures::JpegWriteOptions progressive{.progressive = true};
    const pictures::JpegWriteOptions dense{.quality = 100, .progressive = true};

    writeFile(path, pictures::writeJpeg(photoLike(QSize(4000, 3000)), progressive));
    const TimedDecode baseline = timeDecode(path, 5);
    std::printf("dense scans, against a progressive 4000 x 3000 photo: %.1f ms, %s\n", baseline.ms,
                qPrintable(codeText(baseline.errorCode)));
    if (baseline.errorCode) {
        std::puts("  the baseline photo does not decode: nothing to measure against");
        return false;
    }

    // A photo as large as the memory bound admits, of a camera's density, which must decode, and
    // of a denser one, whose decoding takes longer than the bound allows.
    bool legitimateDecode = true;
    for (const auto& [name, quality, grain, required] :
         {std::tuple("quality 90", 90, 18, true),
          std::tuple("quality 95, heavy grain", 95, 40, false)}) {
        writeFile(path, pictures::writeJpeg(photoLike(QSize(11000, 7500), grain),
                                            {.quality = quality, .progressive = true}));
        const TimedDecode photo = timeDecode(path, 3);
        std::printf("  %-58s %6.1f MB %9.1f ms  ratio %6.2f  %s\n",
                    qPrintable(QStringLiteral("progressive 11000 x 7500 photo, ") + name),
                    QFileInfo(path).size() / 1e6, photo.ms, photo.ms / baseline.ms,
                    qPrintable(codeText(photo.errorCode)));
        legitimateDecode = legitimateDecode && !(required && photo.errorCode);
    }

    const QByteArray denseSmall = pictures::writeJpeg(photoLike(QSize(420, 420), 127), dense);
    const QByteArray denseLarge = pictures::writeJpeg(photoLike(QSize(1024, 1024), 127), dense);
    const QByteArray tiny = pictures::writeJpeg(photoLike(QSize(16, 16), 127), progressive);
    const struct {
        const char* name;
        QByteArray file;
    } crafted[] = {
        {"dense last scan repeated 10,000 times", withLastScanAndTablesRepeated(denseSmall, 10000)},
        {"dense last scan repeated up to the size limit",
         withLastScanAndTablesRepeated(denseLarge, (sizeLimit - denseLarge.size() - 4096) /
                                                       lastScanUnitSize(denseLarge))},
        {"tiny last scan and its tables up to the size limit",
         withLastScanAndTablesRepeated(tiny,
                                       (sizeLimit - tiny.size() - 4096) / lastScanUnitSize(tiny))},
        {"baseline 65000 x 464, dense, read only as far as the box",
         pictures::writeJpeg(photoLike(QSize(65000, 464), 127), {.quality = 100})},
        {"4000 x 3000 frame, empty scan repeated 5,000 times",
         fixtures::withLastScanRepeated(pictures::writeJpeg(flat(QSize(4000, 3000)), progressive),
                                        5000)},
    };
    for (const auto& [name, file] : crafted) {
        writeFile(path, file);
        const TimedDecode decode = timeDecode(path, 3);
        std::printf("  %-58s %6.1f MB %9.1f ms  ratio %6.2f  %s\n", name, file.size() / 1e6,
                    decode.ms, decode.ms / baseline.ms, qPrintable(codeText(decode.errorCode)));
    }
    QFile::remove(path);
    if (!legitimateDecode)
        std::puts("  a camera's photo was refused");
    return legitimateDecode;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--peak")
        return measurePeak(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir folder;
    if (argc == 2 && QByteArray(argv[1]) == "--dense")
        return compareDenseScans(folder) ? 0 : 1;
    const QString small = folder.filePath(QStringLiteral("small.jpg"));
    const QString large = folder.filePath(QStringLiteral("large.jpg"));
    writeFile(small, pictures::writeJpeg(photoLike(box)));
    const QString progressive = folder.filePath(QStringLiteral("progressive.jpg"));
    writeFile(large, pictures::writeJpeg(photoLike(QSize(4000, 3000))));
    writeFile(progressive,
              pictures::writeJpeg(photoLike(QSize(4000, 3000)), {.progressive = true}));
    compareWithDjpeg("baseline 305 x 457", small, 101);
    compareWithDjpeg("baseline 4000 x 3000", large, 11);
    compareWithDjpeg("progressive 4000 x 3000", progressive, 11);
    compareWithStoppingAtTheBox("baseline 4000 x 3000", large, 11);
    compareWithStoppingAtTheBox("progressive 4000 x 3000", progressive, 11);
    const bool demoInAFrame = compareDemoPicturesWithAFrame();

    const QByteArray tiny = fixtures::jpeg(QSize(64, 48));
    const QByteArray tinyProgressive = fixtures::progressiveJpeg(QSize(64, 48));
    const struct {
        const char* name;
        QByteArray file;
    } crafted[] = {
        {"baseline claiming 60000 x 60000", fixtures::withFrameSize(tiny, 60000, 60000)},
        {"grayscale claiming 60000 x 60000",
         fixtures::withFrameSize(fixtures::grayscaleJpeg(QSize(64, 48)), 60000, 60000)},
        {"progressive claiming 60000 x 60000",
         fixtures::withFrameSize(tinyProgressive, 60000, 60000)},
        {"progressive claiming 7000 x 4600 (in bounds)",
         fixtures::withFrameSize(tinyProgressive, 7000, 4600)},
        {"progressive 4000 x 3000 repeating a scan",
         fixtures::withLastScanRepeated(
             pictures::writeJpeg(flat(QSize(4000, 3000)), {.progressive = true}), 5000)},
    };
    writeFile(folder.filePath(QStringLiteral("tiny.jpg")), tiny);
    for (const auto& [name, file] : crafted) {
        const QString path = folder.filePath(QStringLiteral("crafted.jpg"));
        writeFile(path, file);
        comparePeak(name, path, folder.filePath(QStringLiteral("tiny.jpg")));
    }
    const bool denseMeasured = compareDenseScans(folder);
    if (!demoInAFrame)
        std::puts("a demo picture takes longer than a frame to show");
    return denseMeasured && demoInAFrame ? 0 : 1;
}
