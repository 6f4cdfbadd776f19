/*
 * Makes JPEG files for tests, sound ones and deliberately damaged ones, and decodes files with the
 * external djpeg program. The sound files are a painted scene encoded by pictures::writeJpeg().
 * The damaged ones come from functions that take a finished file by value, change or insert bytes
 * and return it, so they can be chained. Errors in finding a segment or running djpeg are thrown
 * as std::runtime_error.
 */
#include "support/jpeg_fixtures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryFile>
#include <stdexcept>

namespace fixtures {

namespace {

int byteAt(const QByteArray& file, qsizetype at)
{
    // A plain char may be signed, and 0xFF would then read as -1 and match no marker.
    return static_cast<unsigned char>(file[at]);
}

bool isFrameMarker(int marker)
{
    // C4, C8 and CC lie in the range of the frame headers but are not ones: C4 holds Huffman
    // tables, CC arithmetic coding settings, and C8 is reserved.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Offset of the first segment with the wanted marker, walking the segments from the start.
qsizetype findSegment(const QByteArray& file, bool (*wanted)(int marker))
{
    // Skips the two bytes of the start marker, which has no length.
    qsizetype at = 2;
    while (at + 4 <= file.size() && byteAt(file, at) == 0xFF) {
        const int marker = byteAt(file, at + 1);
        if (wanted(marker))
            return at;
        // Compressed data follows a scan header without a length of its own, so the walk cannot go
        // on. The test comes after wanted(), which may thus still ask for the scan itself.
        if (marker == 0xDA)
            break;
        // The stored length includes its own two bytes but not the marker's: a length of 17 moves
        // on by 19.
        at += 2 + (byteAt(file, at + 2) << 8 | byteAt(file, at + 3));
    }
    throw std::runtime_error("fixture has no such segment");
}

void putWord(QByteArray& file, qsizetype at, int value)
{
    // JPEG stores the high byte first: 300 becomes 0x01 0x2C.
    file[at] = static_cast<char>(value >> 8);
    file[at + 1] = static_cast<char>(value & 0xFF);
}

} // namespace

QImage scene(QSize size)
{
    QImage image(size, QImage::Format_RGB888);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(20, 40, 160));
    sky.setColorAt(0.5, QColor(240, 180, 60));
    sky.setColorAt(1, QColor(30, 140, 70));
    painter.fillRect(image.rect(), sky);
    for (int x = 0; x < size.width(); x += 7)
        painter.fillRect(x, size.height() / 3, 3, size.height() / 6, QColor(250, 250, 250));
    // Turned on after the stripes, which keep hard edges.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(200, 20, 40));
    painter.drawEllipse(QPointF(size.width() * 0.6, size.height() * 0.7), size.width() / 4.0,
                        size.height() / 5.0);
    painter.setBrush(QColor(20, 200, 220));
    painter.drawRect(size.width() / 8, size.height() / 10, size.width() / 3, size.height() / 4);
    return image;
}

QByteArray jpeg(QSize size, const pictures::JpegWriteOptions& options)
{
    return pictures::writeJpeg(scene(size), options);
}

QByteArray grayscaleJpeg(QSize size)
{
    pictures::JpegWriteOptions options;
    options.grayscale = true;
    return jpeg(size, options);
}

QByteArray progressiveJpeg(QSize size)
{
    pictures::JpegWriteOptions options;
    options.progressive = true;
    return jpeg(size, options);
}

QByteArray withFrameSize(QByteArray file, int width, int height)
{
    // From the marker on, a frame header has two marker bytes, two of length, one of precision,
    // then the height and, after it, the width. The compressed data still belongs to the old size.
    const qsizetype frame = findSegment(file, isFrameMarker);
    putWord(file, frame + 5, height);
    putWord(file, frame + 7, width);
    return file;
}

QByteArray withPrecision(QByteArray file, int bits)
{
    const qsizetype frame = findSegment(file, isFrameMarker);
    file[frame + 4] = static_cast<char>(bits);
    return file;
}

QByteArray withLastScanRepeated(QByteArray file, int times)
{
    // The file must finish with its two-byte end marker, which stays last. Within compressed data
    // an FF byte is never followed by DA, so the last such pair starts the last scan.
    const qsizetype end = file.size() - 2;
    const qsizetype lastScan = file.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const QByteArray scan = file.mid(lastScan, end - lastScan);
    QByteArray repeats;
    for (int i = 0; i < times; ++i)
        repeats += scan;
    return file.insert(end, repeats);
}

QByteArray withBadHuffmanTableAtTheEnd(QByteArray file)
{
    // The size is given because the literal contains zero bytes. The segment length of 0x13 is 19:
    // two for itself, one for the table's class and number, and 16 counts. Each count claims 255
    // codes, and no symbols follow.
    QByteArray table("\xFF\xC4\x00\x13\x00", 5);
    table += QByteArray(16, '\xFF');
    return file.insert(file.size() - 2, table);
}

QImage djpeg(const QByteArray& file, const QStringList& options)
{
    QTemporaryFile input;
    // Flushed because djpeg opens the file by name and sees just what has left Qt's buffer.
    if (!input.open() || input.write(file) != file.size() || !input.flush())
        throw std::runtime_error("cannot write the file for djpeg");
    QProcess process;
    process.start(QStringLiteral("djpeg"), QStringList(options) << input.fileName());
    // Waits without a time limit. The exit code is not looked at; output that is no picture is
    // caught below.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        throw std::runtime_error("djpeg (libjpeg-turbo-progs) did not run");
    const QImage decoded = QImage::fromData(process.readAllStandardOutput());
    if (decoded.isNull())
        throw std::runtime_error("djpeg gave no picture");
    // The same format as scene(), so the two can be compared byte for byte.
    return decoded.convertToFormat(QImage::Format_RGB888);
}

} // namespace fixtures
