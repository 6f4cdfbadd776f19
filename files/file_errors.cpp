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

} // namespace

void raiseFileError(const char* sentence, const QString& path, int errorNumber)
{
    const QString fullPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString message = QString::fromUtf8(sentence).arg(fullPath, systemReason(errorNumber));
    throw std::runtime_error(message.toStdString());
}

// Linux has no share modes to keep writers out while we read; the game reads each file whole
// in one go and only ever replaces its own files by renaming, so no reader sees half a file.
//
// Only regular files are read: a FIFO would block the opening until some writer came, and it
// or a device may never end. The open does not wait (O_NONBLOCK), and anything that is not a
// regular file is refused before a byte is read. A directory gets EISDIR; every other kind of
// file gets ENXIO, "No such device or address", which is what the system itself answers for
// opening a socket, or for writing a FIFO that no one reads, so that every special file is
// refused in the same words. No errno says "not a regular file" exactly.
void openForReading(QFile& file, const QString& path)
{
    const char* cannotOpen = "Cannot open file \"%1\". %2";
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        raiseFileError(cannotOpen, path, errno);
    const auto refuse = [&](int reason) {
        ::close(descriptor);
        raiseFileError(cannotOpen, path, reason);
    };
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        refuse(errno);
    if (S_ISDIR(status.st_mode))
        refuse(EISDIR);
    if (!S_ISREG(status.st_mode))
        refuse(ENXIO);
    // Reads then wait as QFile expects: on a regular file O_NONBLOCK still matters under a
    // mandatory lock, where a read would fail with EAGAIN instead.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
        refuse(errno);
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        refuse(errno);
}

} // namespace files
