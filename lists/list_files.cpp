#include "lists/list_files.h"

#include "files/bounded_read.h"
#include "files/file_errors.h"
#include "lists/list_bytes.h"
#include "lists/rtf_writer.h"
#include "lists/stream_errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdlib>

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

// Qt 6.4 often gives "Unknown error" when QSaveFile cannot create its new file, so we learn the
// reason from the system by creating a file in the folder ourselves: the folder of the link's
// target for a symbolic link, where QSaveFile writes.
int creationFailure(const QString& path)
{
    const QFileInfo link(path);
    const QFileInfo target(link.isSymLink() ? link.symLinkTarget() : link.absoluteFilePath());
    QByteArray probe = QFile::encodeName(target.absolutePath()) + "/.list-XXXXXX";
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0)
        return errno;
    ::close(descriptor);
    ::unlink(probe.constData());
    // The folder takes new files, so it is the old file that refuses to be replaced.
    return EACCES;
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

// The folders are synced once the renames are done, so that the renames themselves survive
// a power cut; a folder that cannot be opened for it is left to the system.
void syncFolder(const QString& folder)
{
    const int descriptor =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

} // namespace

QStringList readListFile(const QString& path)
{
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
    if (lines.size() > mostListLines)
        raiseLoadFailed();
    for (const QString& line : lines)
        if (line.size() > longestListLine)
            raiseLoadFailed();
    return lines;
}

ListFilesUpdate::ListFilesUpdate() = default;

// Each uncommitted QSaveFile removes its new file as it goes.
ListFilesUpdate::~ListFilesUpdate() = default;

void ListFilesUpdate::prepare(const QString& path, const QStringList& lines)
{
    if (const int reason = specialFileReason(path))
        files::raiseCannotCreate(path, reason);
    PreparedFile prepared{
        .path = path, .document = rtfDocument(lines), .file = std::make_unique<QSaveFile>(path)};
    if (!prepared.file->open(QIODevice::WriteOnly)) {
        const int reason = creationFailure(path);
        // A folder that takes no new files may still hold list files the player can write,
        // as a shared hall of fame often is: those are written in place at commit.
        if (!writableInPlace(path))
            files::raiseCannotCreate(path, reason);
        prepared.file.reset();
    } else {
        // Writing and syncing now makes a full disk fail here, while every old file is still in
        // place, and leaves commit() nothing to wait for between its renames.
        const QByteArray& document = prepared.document;
        if (prepared.file->write(document) != document.size() || !prepared.file->flush() ||
            ::fsync(prepared.file->handle()) != 0)
            raiseSaveFailed();
    }
    files_.push_back(std::move(prepared));
}

void ListFilesUpdate::commit()
{
    // The old contents are read before anything is replaced, so that nothing but the renames
    // themselves lies between the first replacement and the last.
    for (std::size_t i = 0; i + 1 < files_.size(); ++i) {
        PreparedFile& prepared = files_[i];
        QFile old(prepared.path);
        prepared.existed = old.exists();
        if (prepared.existed && old.open(QIODevice::ReadOnly)) {
            QByteArray contents = old.readAll();
            if (old.error() == QFileDevice::NoError)
                prepared.previousContents = std::move(contents);
        }
    }
    for (std::size_t i = 0; i < files_.size(); ++i) {
        if (!replace(files_[i])) {
            restoreReplaced(i);
            files_.clear();
            raiseSaveFailed();
        }
    }
    QStringList folders;
    for (const PreparedFile& replaced : files_)
        folders.append(QFileInfo(replaced.path).absolutePath());
    folders.removeDuplicates();
    for (const QString& folder : folders)
        syncFolder(folder);
    files_.clear();
}

bool ListFilesUpdate::replace(PreparedFile& prepared)
{
    if (prepared.file)
        return prepared.file->commit();
    // No new file could be made beside the old one: QSaveFile's fallback truncates and
    // rewrites the old file itself, which a crash can leave half-written.
    QSaveFile inPlace(prepared.path);
    inPlace.setDirectWriteFallback(true);
    return inPlace.open(QIODevice::WriteOnly) &&
           inPlace.write(prepared.document) == prepared.document.size() && inPlace.commit();
}

// Best effort: if the disk refuses even the old contents there is nothing more we can do,
// and the player sees the failure and can press the button again.
void ListFilesUpdate::restoreReplaced(std::size_t replacedCount)
{
    for (std::size_t i = replacedCount; i-- > 0;) {
        const PreparedFile& replaced = files_[i];
        if (!replaced.existed) {
            QFile::remove(replaced.path);
            continue;
        }
        // FIXME: an old list that could be replaced but not read is not put back; only odd
        // permissions (writable, unreadable) lead there, and refusing to save such a list
        // would be worse.
        if (!replaced.previousContents)
            continue;
        QSaveFile restored(replaced.path);
        restored.setDirectWriteFallback(true);
        if (restored.open(QIODevice::WriteOnly))
            restored.write(*replaced.previousContents);
        restored.commit();
    }
}

void saveListFile(const QString& path, const QStringList& lines)
{
    ListFilesUpdate update;
    update.prepare(path, lines);
    update.commit();
}

} // namespace lists
