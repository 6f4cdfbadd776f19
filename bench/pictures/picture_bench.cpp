// Times loading and first painting of level pictures against djpeg decoding the same files in
// the same run, and measures the peak memory that crafted files cost. Prints ratios only
// against baselines measured here, never against fixed figures.
//
//   picture_bench            all measurements
//   picture_bench --peak F   (internal) loads and paints F, prints the peak resident kilobytes

#include "jpeg_fixtures.h"
#include "pictures/level_picture.h"
#include "widgets/picture_box.h"
#include "window/level_picture_box.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <jpeglib.h>
#include <random>
#include <vector>

namespace {

const QSize box(305, 457);

// A scene with fine grain everywhere, so that its entropy-coded data is as dense as a photo's.
QImage photoLike(QSize size)
{
    QImage image = fixtures::scene(size);
    std::mt19937 random(1);
    std::uniform_int_distribution<int> grain(-18, 18);
    for (int y = 0; y < image.height(); ++y) {
        uchar* pixel = image.scanLine(y);
        for (int x = 0; x < image.width() * 3; ++x)
            pixel[x] = static_cast<uchar>(std::clamp(pixel[x] + grain(random), 0, 255));
    }
    return image;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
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

// The library's full decode with the same settings, in this process: djpeg's work without
// starting a process or writing its output.
void fullDecode(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    jpeg_decompress_struct jpeg;
    jpeg_error_mgr errors;
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&jpeg);
    jpeg_mem_src(&jpeg, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&jpeg, TRUE);
    jpeg.dct_method = JDCT_FLOAT;
    jpeg_start_decompress(&jpeg);
    std::vector<JSAMPLE> image(size_t(jpeg.output_width) * jpeg.output_components *
                               jpeg.output_height);
    while (jpeg.output_scanline < jpeg.output_height) {
        JSAMPROW row =
            &image[size_t(jpeg.output_scanline) * jpeg.output_width * jpeg.output_components];
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_decompress(&jpeg);
    jpeg_destroy_decompress(&jpeg);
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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--peak")
        return measurePeak(QString::fromLocal8Bit(argv[2]));

    QTemporaryDir folder;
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
             pictures::writeJpeg(QImage(QSize(4000, 3000), QImage::Format_RGB888),
                                 {.progressive = true}),
             5000)},
    };
    writeFile(folder.filePath(QStringLiteral("tiny.jpg")), tiny);
    for (const auto& [name, file] : crafted) {
        const QString path = folder.filePath(QStringLiteral("crafted.jpg"));
        writeFile(path, file);
        comparePeak(name, path, folder.filePath(QStringLiteral("tiny.jpg")));
    }
    return 0;
}
