#include "window/level_picture_box.h"

#include "widgets/dispatch.h"
#include "widgets/palette_screen.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <sys/stat.h>

namespace views {

namespace {

// A picture decoded for a palette display holds at most the 236 colours of its palette; the
// most used come first, for a screen with fewer free entries.
QList<QRgb> coloursOf(const QImage& pixels)
{
    QHash<QRgb, int> uses;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            ++uses[row[x]];
    }
    QList<QRgb> colours = uses.keys();
    std::stable_sort(colours.begin(), colours.end(),
                     [&uses](QRgb a, QRgb b) { return uses.value(a) > uses.value(b); });
    return colours;
}

// What identifies a file's contents without reading it. QFileInfo keeps times only to the
// millisecond and no inode, so stat(): a file rewritten, replaced or made unreadable since it was
// read ahead differs here, and is read again.
struct FileStamp {
    int error = 0;
    struct stat status = {};

    static FileStamp of(const QString& path)
    {
        FileStamp stamp;
        if (::stat(QFile::encodeName(path).constData(), &stamp.status) != 0) {
            stamp.error = errno;
            stamp.status = {};
        }
        return stamp;
    }
    bool operator==(const FileStamp& other) const
    {
        const auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return error == other.error && status.st_dev == other.status.st_dev &&
               status.st_ino == other.status.st_ino && status.st_size == other.status.st_size &&
               status.st_mode == other.status.st_mode &&
               same(status.st_mtim, other.status.st_mtim) &&
               same(status.st_ctim, other.status.st_ctim);
    }
};

// A picture read, or refused, on a worker thread: the file's stamp taken before reading it.
struct ReadAhead {
    FileStamp stamp;
    std::optional<ShownLevelPicture::Decoded> decoded;
    std::string loadError;
};

struct PictureAhead {
    QString path;
    QSize box;
    std::future<ReadAhead> reading;
};

// A worker thread where one can be had; otherwise the work is done where its result is first
// needed, as it would be without one.
constexpr std::launch whenAThreadIsFree = std::launch::async | std::launch::deferred;

std::optional<PictureAhead>& pictureAhead()
{
    static std::optional<PictureAhead> ahead;
    return ahead;
}

ShownLevelPicture::Decoded decoded(pictures::LevelPicture picture, QSize box)
{
    std::optional<QString> error = picture.decode(box);
    return {std::move(picture), std::move(error)};
}

std::future<ShownLevelPicture::Decoded> ready(ShownLevelPicture::Decoded decoded)
{
    std::promise<ShownLevelPicture::Decoded> promise;
    promise.set_value(std::move(decoded));
    return promise.get_future();
}

// The picture decoded ahead for this path and box, if the file is still what was read.
std::optional<ReadAhead> takeAhead(const QString& path, QSize box)
{
    std::optional<PictureAhead> ahead = std::exchange(pictureAhead(), std::nullopt);
    if (!ahead || ahead->path != path || ahead->box != box)
        return std::nullopt;
    ReadAhead read = ahead->reading.get();
    if (!(read.stamp == FileStamp::of(path)))
        return std::nullopt;
    return read;
}

} // namespace

ShownLevelPicture::ShownLevelPicture(std::optional<pictures::JpegHeader> header,
                                     std::future<Decoded> decoding)
    : header_(header), decoding_(std::move(decoding))
{}

void ShownLevelPicture::paint(QPainter& painter, QSize)
{
    std::optional<QString> error;
    if (!decoded_) {
        decoded_ = decoding_.get();
        error = decoded_->error;
        // The palette display shows the picture in its own colours, as the screen's colour
        // map takes them from the picture shown last.
        if (pictures::paletteDisplay())
            widgets::showPictureColours(coloursOf(decoded_->picture.pixels()));
    }
    if (error) {
        // Reported once, after this paint: an error box opened from inside a paint event
        // would repaint the window beneath it while the paint is still running.
        QTimer::singleShot(0, [message = *error] { widgets::reportError(message); });
    }
    const QImage& pixels = decoded_->picture.pixels();
    if (!pixels.isNull())
        painter.drawImage(0, 0, pixels);
}

void loadLevelPicture(widgets::PictureBox& box, const QString& path)
{
    if (std::optional<ReadAhead> read = takeAhead(path, box.size())) {
        if (!read->decoded)
            throw std::runtime_error(read->loadError);
        const std::optional<pictures::JpegHeader> header = read->decoded->picture.header();
        box.setPicture(
            std::make_shared<ShownLevelPicture>(header, ready(std::move(*read->decoded))));
        return;
    }
    pictures::LevelPicture picture = pictures::LevelPicture::load(path);
    const std::optional<pictures::JpegHeader> header = picture.header();
    // Decoded while the window goes on to its next frame; the paint that needs it waits for
    // what is left.
    box.setPicture(std::make_shared<ShownLevelPicture>(
        header, std::async(whenAThreadIsFree, decoded, std::move(picture), box.size())));
}

void decodeAhead(const widgets::PictureBox& box, const QString& path)
{
    pictureAhead() =
        PictureAhead{path, box.size(), std::async(whenAThreadIsFree, [path, size = box.size()] {
                         ReadAhead read{FileStamp::of(path), std::nullopt, {}};
                         try {
                             read.decoded = decoded(pictures::LevelPicture::load(path), size);
                         } catch (const std::exception& error) {
                             read.loadError = error.what();
                         }
                         return read;
                     })};
}

} // namespace views
