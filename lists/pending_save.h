#pragma once

#include <QByteArrayView>
#include <QString>

#include <sys/types.h>

#include <vector>

// The pieces of a save of several list files that outlive a crash: the names of the new files
// beside the old ones, the record of a pending save, and the lock that makes saves and reads in
// one folder take turns. lists/list_files.h says what they add up to.
namespace lists {

// Where the new contents of the list file replaced are written before they are renamed over
// it: one name per list, ".Name.txt.new" beside "Name.txt", which the next save reuses.
QString newFileOf(const QString& replaced);

// The file a save replaces for path: the target of a symbolic link, since the new file must be
// made in the target's folder to be renamed over it; the path itself otherwise, made absolute.
QString replacedFileOf(const QString& path);

// A new file written and synced in full, waiting to be renamed over the file it replaces. The
// new file is known again by its inode, size and time of writing, so that a record never
// completes with a file it was not written for.
struct PendingFile {
    QString newFile;
    QString replaced;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0;
};

// write(2) of all the bytes, however many calls it takes; false on the first failure.
bool writeAll(int descriptor, QByteArrayView bytes);
// Makes the renames into a folder survive a power cut. A folder that cannot be opened for it
// is left to the system.
bool syncFolder(const QString& folder);

// Writes and syncs the record of a pending save into folder, and syncs the folder, so that
// the record is on disk before any file is renamed. False when it cannot, with the record
// removed again.
bool recordPendingSave(const QString& folder, const std::vector<PendingFile>& files);
void removePendingRecord(const QString& folder);

// Saves and reads of lists in one folder take turns, across processes too: a reader must not
// finish a save that another process is still making, and two saves must not write the same
// new files. Whoever takes the lock first finishes a save that a crash interrupted in the
// folder (see lists/list_files.h), and removes the new file a crashed save left of the list it
// came for. Nested locks of one folder within a process are one lock, so that a reader inside
// a save neither waits for itself nor undoes the save. Where the folder cannot be opened or
// locked (some network file systems), work goes on unlocked.
class FolderLock {
public:
    FolderLock(const QString& folder, const QString& listFile);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    FolderLock& operator=(FolderLock&&) = delete;

private:
    int descriptor_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool counted_ = false;
};

} // namespace lists
