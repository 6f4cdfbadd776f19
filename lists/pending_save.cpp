#include "lists/pending_save.h"

#include "files/bounded_read.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lists {

namespace {

// One record per folder: saves in a folder take turns, so there is never more than one pending.
constexpr auto pendingRecordName = ".lists-pending";
constexpr QByteArrayView recordHeader = "trilada lists pending 1\n";
constexpr QByteArrayView checksumWord = "sha256 ";
// A record names a few files; anything larger is not one of ours.
constexpr qint64 largestRecord = 64 * 1024;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QString recordIn(const QString& folder)
{
    return folder + u'/' + QLatin1StringView(pendingRecordName);
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

qint64 nanoseconds(const timespec& time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// Names are kept relative to the record's folder, so that a game folder moved or renamed
// between the crash and the next start still finds its files.
QByteArray recordName(const QDir& folder, const QString& path)
{
    return encoded(folder.relativeFilePath(path)).toPercentEncoding();
}

QString pathOfRecordName(const QDir& folder, const QByteArray& name)
{
    return QDir::cleanPath(
        folder.absoluteFilePath(QFile::decodeName(QByteArray::fromPercentEncoding(name))));
}

QByteArray recordText(const QString& folder, const std::vector<PendingFile>& files)
{
    const QDir dir(folder);
    QByteArray text = recordHeader.toByteArray();
    for (const PendingFile& file : files)
        text += QByteArray::number(quint64(file.inode)) + ' ' + QByteArray::number(file.size) +
                ' ' + QByteArray::number(file.modifiedNanoseconds) + ' ' +
                recordName(dir, file.newFile) + ' ' + recordName(dir, file.replaced) + '\n';
    // The checksum ends the record, so a record cut short anywhere is known as torn.
    return text + checksumWord.toByteArray() +
           QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex() + '\n';
}

std::optional<std::vector<PendingFile>> parseRecord(const QString& folder, const QByteArray& record)
{
    const qsizetype checksumAt = record.lastIndexOf(checksumWord);
    if (checksumAt < 0)
        return std::nullopt;
    const QByteArray text = record.left(checksumAt);
    const QByteArray checksum = checksumWord.toByteArray() +
                                QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex() +
                                '\n';
    if (record.mid(checksumAt) != checksum || !text.startsWith(recordHeader))
        return std::nullopt;
    const QDir dir(folder);
    std::vector<PendingFile> files;
    for (const QByteArray& line : text.mid(recordHeader.size()).split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split(' ');
        bool inodeRead = false;
        bool sizeRead = false;
        bool timeRead = false;
        if (fields.size() != 5)
            return std::nullopt;
        PendingFile file{.newFile = pathOfRecordName(dir, fields[3]),
                         .replaced = pathOfRecordName(dir, fields[4]),
                         .inode = static_cast<ino_t>(fields[0].toULongLong(&inodeRead)),
                         .size = fields[1].toLongLong(&sizeRead),
                         .modifiedNanoseconds = fields[2].toLongLong(&timeRead)};
        if (!inodeRead || !sizeRead || !timeRead)
            return std::nullopt;
        files.push_back(std::move(file));
    }
    return files;
}

// Whether path is the very file that was written for the record: a new file renamed keeps its
// inode and time of writing, while any other file, a later save's new file too, has others.
bool holds(const QString& path, const PendingFile& file)
{
    struct stat status {};
    return ::lstat(encoded(path).constData(), &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_ino == file.inode && status.st_size == file.size &&
           nanoseconds(status.st_mtim) == file.modifiedNanoseconds;
}

// A save that stopped between writing its record and removing it: when one of its files was
// already renamed over the old one, the save had begun replacing, and the rest are renamed in
// too; when none was, its new files are removed and the old files stand. A record that is torn
// or names files that are gone, or were changed since, is ignored.
void finishPendingSave(const QString& folder)
{
    const QString recordPath = recordIn(folder);
    QFile record(recordPath);
    if (!record.open(QIODevice::ReadOnly))
        return;
    const std::optional<std::vector<PendingFile>> files =
        parseRecord(folder, files::readAtMost(record, largestRecord + 1));
    record.close();
    if (files) {
        bool anyReplaced = false;
        bool whole = true;
        std::vector<bool> waiting;
        for (const PendingFile& file : *files) {
            waiting.push_back(holds(file.newFile, file));
            if (waiting.back())
                continue;
            if (holds(file.replaced, file))
                anyReplaced = true;
            else
                whole = false;
        }
        QStringList renamedInto;
        for (std::size_t i = 0; i < files->size(); ++i) {
            const PendingFile& file = (*files)[i];
            if (!waiting[i])
                continue;
            if (whole && anyReplaced &&
                ::rename(encoded(file.newFile).constData(), encoded(file.replaced).constData()) ==
                    0)
                renamedInto.append(folderOf(file.replaced));
            else
                ::unlink(encoded(file.newFile).constData());
        }
        renamedInto.removeDuplicates();
        for (const QString& renamedFolder : renamedInto)
            syncFolder(renamedFolder);
    }
    // Not synced: should a power cut bring the record back, it finds its work done.
    ::unlink(encoded(recordPath).constData());
}

// The folders this process holds locked, and how many times, for nested locks.
std::mutex heldLocksMutex;
std::map<std::pair<dev_t, ino_t>, int> heldLocks;

} // namespace

bool writeAll(int descriptor, QByteArrayView bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(descriptor, bytes.data() + written,
                                       static_cast<size_t>(bytes.size() - written));
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return false;
        written += result;
    }
    return true;
}

bool syncFolder(const QString& folder)
{
    const int descriptor = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return true;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

QString newFileOf(const QString& replaced)
{
    const QFileInfo info(replaced);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".new");
}

QString replacedFileOf(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString target = info.canonicalFilePath();
        return target.isEmpty() ? info.symLinkTarget() : target;
    }
    return QDir::cleanPath(info.absoluteFilePath());
}

bool recordPendingSave(const QString& folder, const std::vector<PendingFile>& files)
{
    const QString path = recordIn(folder);
    const int descriptor = ::open(encoded(path).constData(),
                                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0)
        return false;
    const bool written =
        writeAll(descriptor, recordText(folder, files)) && ::fsync(descriptor) == 0;
    ::close(descriptor);
    if (written && syncFolder(folder))
        return true;
    ::unlink(encoded(path).constData());
    return false;
}

void removePendingRecord(const QString& folder)
{
    ::unlink(encoded(recordIn(folder)).constData());
}

FolderLock::FolderLock(const QString& folder, const QString& listFile)
{
    descriptor_ = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat status {};
    if (descriptor_ >= 0 && ::fstat(descriptor_, &status) == 0) {
        device_ = status.st_dev;
        inode_ = status.st_ino;
        counted_ = true;
        const std::lock_guard guard(heldLocksMutex);
        if (heldLocks[{device_, inode_}]++ > 0) {
            ::close(descriptor_);
            descriptor_ = -1;
            return;
        }
    }
    if (descriptor_ >= 0)
        while (::flock(descriptor_, LOCK_EX) != 0 && errno == EINTR) {
        }
    finishPendingSave(folder);
    ::unlink(encoded(newFileOf(listFile)).constData());
}

FolderLock::~FolderLock()
{
    if (counted_) {
        const std::lock_guard guard(heldLocksMutex);
        const auto held = heldLocks.find({device_, inode_});
        if (--held->second == 0)
            heldLocks.erase(held);
    }
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), device_(other.device_),
      inode_(other.inode_), counted_(std::exchange(other.counted_, false))
{}

} // namespace lists
