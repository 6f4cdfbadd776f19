#include "files/file_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

QString systemReason(int errorNumber)
{
    QString reason = QString::fromLocal8Bit(std::strerror(errorNumber));
    while (reason.endsWith(u' ') || reason.endsWith(u'.'))
        reason.chop(1);
    return reason;
}

[[noreturn]] void raiseFileError(const char* sentence, const QString& path, const QString& reason)
{
    const QString fullPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString message = QString::fromUtf8(sentence).arg(fullPath, reason);
    throw std::runtime_error(message.toStdString());
}

} // namespace

void raiseCannotOpen(const QString& path, int errorNumber)
{
    raiseFileError("Cannot open file \"%1\". %2", path, systemReason(errorNumber));
}

void raiseCannotCreate(const QString& path, int errorNumber)
{
    raiseFileError("Cannot create file \"%1\". %2", path, systemReason(errorNumber));
}

// No errno says "not a regular file" exactly. ENXIO, "No such device or address", is what the
// system itself answers for opening a socket, or for writing a FIFO that no one reads, so every
// special file is refused in the same words.
int notRegularReason(mode_t mode)
{
    if (S_ISREG(mode))
        return 0;
    return S_ISDIR(mode) ? EISDIR : ENXIO;
}

void raiseNotLoaded(const QString& path)
{
    raiseCannotSave(path, QStringLiteral("It was not loaded, so it is kept as it is"));
}

void raiseCannotSave(const QString& path, const QString& reason)
{
    raiseFileError("Cannot save file \"%1\". %2", path, reason);
}

// Linux has no share modes to keep writers out while we read; the game reads each file whole
// in one go and only ever replaces its own files by renaming, so no reader sees half a file.
//
// Only regular files are read: a FIFO would block the opening until some writer came, and it
// or a device may never end. The open does not wait (O_NONBLOCK), and anything that is not a
// regular file is refused before a byte is read.
void openForReading(QFile& file, const QString& path)
{
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        raiseCannotOpen(path, errno);
    const auto refuse = [&](int reason) {
        ::close(descriptor);
        raiseCannotOpen(path, reason);
    };
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        refuse(errno);
    if (const int reason = notRegularReason(status.st_mode))
        refuse(reason);
    // Reads then wait as QFile expects: on a regular file O_NONBLOCK still matters under a
    // mandatory lock, where a read would fail with EAGAIN instead.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
        refuse(errno);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        refuse(errno);
}

} // namespace files
