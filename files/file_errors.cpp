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

void raiseNotLoaded(const QString& path)
{
    raiseFileError("Cannot save file \"%1\". %2", path,
                   QStringLiteral("It was not loaded, so it is kept as it is"));
}

// Linux has no share modes to keep writers out while we read; the game reads each file whole
// in one go and only ever replaces its own files by renaming, so no reader sees half a file.
void openForReading(QFile& file, const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        raiseCannotOpen(path, errno);
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        raiseCannotOpen(path, EISDIR);
    }
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const int reason = errno;
        ::close(descriptor);
        raiseCannotOpen(path, reason);
    }
}

} // namespace files
