#include "pictures/level_picture.h"

#include "files/bounded_read.h"
#include "files/file_errors.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cerrno>
#include <stdexcept>

namespace pictures {

namespace {

bool& paletteDisplayFlag()
{
    static bool palette = false;
    return palette;
}

QByteArray readWholeFile(const QString& path)
{
    QFile file;
    files::openForReading(file, path);
    // Told by its first two bytes, before its size: a file that is no JPEG at all is refused as
    // the library refuses it, however large it is.
    if (!QByteArrayView("\xFF\xD8").startsWith(file.peek(2)))
        throw JpegError::notAJpeg();
    if (file.size() > largestPictureFile)
        throw JpegError::insufficientMemory();
    // The size said at the opening is no bound: another program may still be writing the file.
    QByteArray bytes = files::readAtMost(file, largestPictureFile + 1);
    if (bytes.size() > largestPictureFile)
        throw JpegError::insufficientMemory();
    if (file.error() != QFileDevice::NoError)
        files::raiseCannotOpen(path, EIO);
    return bytes;
}

} // namespace

void setPaletteDisplay(bool palette)
{
    paletteDisplayFlag() = palette;
}
bool paletteDisplay()
{
    return paletteDisplayFlag();
}

void decidePaletteDisplay()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    setPaletteDisplay(screen != nullptr && screen->depth() <= 8);
}

LevelPicture LevelPicture::load(const QString& path)
{
    const QString kind = QFileInfo(path).suffix();
    if (kind.compare(u"jpg", Qt::CaseInsensitive) != 0 &&
        kind.compare(u"jpeg", Qt::CaseInsensitive) != 0)
        throw std::runtime_error(
            QStringLiteral("Unknown picture file extension (.%1)").arg(kind).toStdString());
    QByteArray file = readWholeFile(path);
    std::optional<JpegHeader> header;
    if (!file.isEmpty())
        header = readJpegHeader(file);
    return LevelPicture(std::move(file), header);
}

LevelPicture::LevelPicture(QByteArray file, std::optional<JpegHeader> header)
    : file_(std::move(file)), header_(header)
{}

std::optional<QString> LevelPicture::decode(QSize box)
{
    if (decoded_)
        return std::nullopt;
    DecodedJpeg result = decodeJpeg(file_, box, paletteDisplay());
    decoded_ = std::move(result.pixels);
    // Nothing decodes the file again, and it may be as large as the size bound.
    file_ = QByteArray();
    if (result.errorCode)
        return QString::fromStdString(JpegError(*result.errorCode).what());
    return std::nullopt;
}

const QImage& LevelPicture::pixels() const
{
    static const QImage none;
    return decoded_ ? *decoded_ : none;
}

} // namespace pictures
