#include "lists/list_files.h"

#include "files/bounded_read.h"
#include "files/file_errors.h"
#include "lists/list_bytes.h"
#include "lists/rtf_writer.h"
#include "lists/stream_errors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lists {

namespace {

// A game saves only into regular files: renaming over a FIFO or a device node would replace it
// with a file, and writing into one may never end. Symbolic links are followed; a path that
// does not exist yet is no special file.
int specialFileReason(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return files::notRegularReason(status.st_mode);
}

// Whether the existing file itself takes writing; opened to find out rather than asked with
// access(2), which answers for the real user, not for the rights the file is opened with.
bool writableInPlace(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

void (*saveStepHook)(SaveStep) = nullptr;

void reached(SaveStep step)
{
    if (saveStepHook)
        saveStepHook(step);
}

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// Rewrites the file itself, for a folder that takes no new files: what lists/list_files.h says
// a crash can leave half-written.
bool writeInPlace(const QString& path, QByteArrayView bytes)
{
    const int descriptor = ::open(encoded(path).constData(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool written = writeAll(descriptor, bytes) &&
                         ::ftruncate(descriptor, bytes.size()) == 0 && ::fsync(descriptor) == 0;
    ::close(descriptor);
    return written;
}

// Creates the new file beside replaced and writes and syncs bytes into it, with the old file's
// permissions where there is one. Returns 0, or the errno of creating it; a failure after the
// creation removes it again and returns -1.
int writeNewFile(const QString& replaced, QByteArrayView bytes, PendingFile& written)
{
    written.replaced = replaced;
    written.newFile = newFileOf(replaced);
    const QByteArray newFile = encoded(written.newFile);
    // A stopped save's leftover: the name is ours, and O_EXCL keeps a link there from being
    // followed.
    ::unlink(newFile.constData());
    const int descriptor =
        ::open(newFile.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (descriptor < 0)
        return errno;
    struct stat old {};
    if (::stat(encoded(replaced).constData(), &old) == 0)
        ::fchmod(descriptor, old.st_mode & 07777);
    struct stat status {};
    const bool synced = writeAll(descriptor, bytes) && ::fsync(descriptor) == 0 &&
                        ::fstat(descriptor, &status) == 0;
    ::close(descriptor);
    if (!synced) {
        ::unlink(newFile.constData());
        written.newFile.clear();
        return -1;
    }
    written.inode = status.st_ino;
    written.size = status.st_size;
    written.modifiedNanoseconds =
        qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    return 0;
}

} // namespace

QStringList readListFile(const QString& path)
{
    // Taking the folder's turn finishes a save that a crash interrupted before either list is
    // read, and waits for one that another process is making.
    const QString replaced = replacedFileOf(path);
    const FolderLock turn(folderOf(replaced), replaced);
    QFile file;
    files::openForReading(file, path);
    // A giant file is refused unread; the size checked here is only what the file said when
    // opened, so the bytes read are checked as well.
    if (file.size() > largestListFile)
        raiseLoadFailed();
    const QByteArray bytes = files::readAtMost(file, largestListFile + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > largestListFile)
        raiseLoadFailed();
    QStringList lines = listLines(bytes);
    if (!boundPassed(lines).isEmpty())
        raiseLoadFailed();
    return lines;
}

ListFilesUpdate::ListFilesUpdate() = default;

ListFilesUpdate::~ListFilesUpdate()
{
    discardNewFiles();
}

void ListFilesUpdate::prepare(const QString& path, const QStringList& lines)
{
    // What the game saves it must load again: a list past the bounds is refused before any of
    // it is written.
    if (const QString bound = boundPassed(lines); !bound.isEmpty())
        files::raiseCannotSave(path, QStringLiteral("It would hold ") + bound);
    if (const int reason = specialFileReason(path))
        files::raiseCannotCreate(path, reason);
    const QString replaced = replacedFileOf(path);
    locks_.emplace_back(folderOf(replaced), replaced);
    PreparedFile prepared{.document = rtfDocument(lines), .pending = {}};
    prepared.pending.replaced = replaced;
    // Writing and syncing now makes a full disk fail here, while every old file is still in
    // place, and leaves commit() nothing but renames between its first replacement and its
    // last.
    const int failure = writeNewFile(replaced, prepared.document, prepared.pending);
    if (failure < 0)
        raiseSaveFailed();
    if (failure > 0) {
        // A folder that takes no new files, for its permissions or being immutable, may still
        // hold list files the player can write, as a shared hall of fame often is: those are
        // written in place at commit.
        if ((failure != EACCES && failure != EPERM) || !writableInPlace(replaced))
            files::raiseCannotCreate(path, failure);
        prepared.inPlace = true;
    } else {
        reached(SaveStep::NewFileSynced);
    }
    files_.push_back(std::move(prepared));
}

void ListFilesUpdate::commit()
{
    // The old contents are read before anything is replaced, so that nothing but the renames
    // themselves lies between the first replacement and the last.
    for (std::size_t i = 0; i + 1 < files_.size(); ++i) {
        PreparedFile& prepared = files_[i];
        QFile old(prepared.pending.replaced);
        prepared.existed = old.exists();
        if (prepared.existed && old.open(QIODevice::ReadOnly)) {
            QByteArray contents = files::readAtMost(old, largestListFile + 1);
            if (old.error() == QFileDevice::NoError && contents.size() <= largestListFile)
                prepared.previousContents = std::move(contents);
        }
    }
    std::vector<PendingFile> pending;
    QStringList folders;
    for (const PreparedFile& prepared : files_) {
        if (prepared.inPlace)
            continue;
        pending.push_back(prepared.pending);
        folders.append(folderOf(prepared.pending.replaced));
    }
    folders.removeDuplicates();
    // One rename alone needs no record: it replaces its file whole or not at all.
    const bool recorded = pending.size() > 1;
    const auto removeRecords = [&] {
        for (const QString& folder : folders)
            removePendingRecord(folder);
    };
    if (recorded) {
        for (const QString& folder : folders) {
            if (!recordPendingSave(folder, pending)) {
                removeRecords();
                discardNewFiles();
                raiseSaveFailed();
            }
        }
        reached(SaveStep::PendingSaveRecorded);
    }
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (!replace(files_[i])) {
            restoreReplaced(i);
            if (recorded)
                removeRecords();
            discardNewFiles();
            raiseSaveFailed();
        }
        reached(SaveStep::FileReplaced);
    }
    for (const QString& folder : folders)
        syncFolder(folder);
    reached(SaveStep::FoldersSynced);
    if (recorded) {
        removeRecords();
        reached(SaveStep::PendingRecordRemoved);
    }
    files_.clear();
    locks_.clear();
}

bool ListFilesUpdate::replace(PreparedFile& prepared)
{
    if (prepared.inPlace)
        return writeInPlace(prepared.pending.replaced, prepared.document);
    if (::rename(encoded(prepared.pending.newFile).constData(),
                 encoded(prepared.pending.replaced).constData()) != 0)
        return false;
    prepared.pending.newFile.clear();
    return true;
}

// Best effort: if the disk refuses even the old contents there is nothing more we can do,
// and the player sees the failure and can press the button again.
void ListFilesUpdate::restoreReplaced(std::size_t replacedCount)
{
    for (std::size_t i = replacedCount; i-- > 0;) {
        const PreparedFile& replaced = files_[i];
        const QString& path = replaced.pending.replaced;
        if (!replaced.existed) {
            ::unlink(encoded(path).constData());
            continue;
        }
        // FIXME: an old list that could be replaced but not read is not put back; only odd
        // permissions (writable, unreadable) lead there, and refusing to save such a list
        // would be worse.
        if (!replaced.previousContents)
            continue;
        if (replaced.inPlace) {
            writeInPlace(path, *replaced.previousContents);
            continue;
        }
        PendingFile restored;
        if (writeNewFile(path, *replaced.previousContents, restored) == 0 &&
            ::rename(encoded(restored.newFile).constData(), encoded(path).constData()) != 0)
            ::unlink(encoded(restored.newFile).constData());
    }
}

void ListFilesUpdate::discardNewFiles()
{
    for (const PreparedFile& prepared : files_)
        if (!prepared.pending.newFile.isEmpty())
            ::unlink(encoded(prepared.pending.newFile).constData());
    files_.clear();
    locks_.clear();
}

void setSaveStepHook(void (*hook)(SaveStep step))
{
    saveStepHook = hook;
}

void saveListFile(const QString& path, const QStringList& lines)
{
    ListFilesUpdate update;
    update.prepare(path, lines);
    update.commit();
}

} // namespace lists
