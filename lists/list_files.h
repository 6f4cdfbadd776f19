#pragma once

#include "lists/list_bounds.h"
#include "lists/pending_save.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace lists {

// The lines of the list file at path (relative paths against the working directory). Raises
// std::runtime_error with the player's text: "Cannot open file "<full path>". <reason>", or
// "Failed to Load Stream" for a file it cannot read or one past the bounds of lists/list_bounds.h.
QStringList readListFile(const QString& path);

// Replaces list files together. prepare() writes each file's new contents in full under a name
// of our own beside it (".Name.txt.new" beside "Name.txt") and syncs it; commit() writes and
// syncs a small record of the pending files, renames the new files over the old ones straight
// one after the other, syncs their folders and removes the record. Whoever next reads or saves
// a list in that folder (the game, listtool) first finishes what a record left behind says:
// when one of its files was already renamed, the others are renamed in too; when none was,
// the new files are removed. Files still uncommitted when the update ends keep their old
// contents, and a failure that commit() reports puts back the files it had already replaced.
//
// What is promised, however the process ends (a crash, SIGKILL) and at whatever instant: once
// the next reader has run, the files are whole and in step, all old or all new, and a new
// file that a stopped save left behind is gone after the next read or save of its list. The
// same holds across a power cut on ext4, xfs and btrfs as they are mounted by default: every
// new file and the record are synced before the first rename, and the folders before commit()
// returns. What a power cut can still do there: lose a save that commit() had not returned
// from (the old files stand, whole and in step), bring a removed record back (the next reader
// finds its work done); and on a disk that acknowledges writes it has only cached (mounted
// with barriers off, some USB sticks), any of it, as for every program.
//
// Where this does not reach: a folder that takes no new files (EACCES for its permissions,
// EPERM for an immutable folder) but holds list files the player can write, as a shared hall
// of fame often is, has them rewritten in place, without new files or a record, which a crash
// can leave half-written or out of step. A rename that fails (a folder put in a list's place)
// is undone from the old contents in memory; a crash during that undoing leaves the files
// replaced until then. Only regular files are written.
class ListFilesUpdate {
public:
    ListFilesUpdate();
    ~ListFilesUpdate();
    ListFilesUpdate(const ListFilesUpdate&) = delete;
    ListFilesUpdate& operator=(const ListFilesUpdate&) = delete;

    // Raises "Cannot save file "<full path>". It would hold <bound>" for lines past the bounds of
    // lists/list_bounds.h, "Cannot create file "<full path>". <reason>" or "Failed to Save
    // Stream".
    void prepare(const QString& path, const QStringList& lines);
    // Raises "Failed to Save Stream".
    void commit();

private:
    struct PreparedFile {
        QByteArray document;
        // The new file beside the old one, or nothing once renamed or when the old file is
        // rewritten in place.
        PendingFile pending;
        bool inPlace = false;
        bool existed = false;
        std::optional<QByteArray> previousContents = {};
    };

    static bool replace(PreparedFile& prepared);
    void restoreReplaced(std::size_t replacedCount);
    void discardNewFiles();

    std::vector<FolderLock> locks_;
    std::vector<PreparedFile> files_;
};

// The steps of a save, in their order, at which a test can stop the process as a crash would.
enum class SaveStep {
    NewFileSynced,        // in prepare(), for each file that gets a new file
    PendingSaveRecorded,  // in commit(), with two files or more; nothing replaced yet
    FileReplaced,         // after each rename, or rewrite in place
    FoldersSynced,        //
    PendingRecordRemoved, // with two files or more
};
// For tests only: hook is called at each step of every save until it is set back to nullptr.
void setSaveStepHook(void (*hook)(SaveStep step));

// One list file replaced on its own, with the errors of ListFilesUpdate.
void saveListFile(const QString& path, const QStringList& lines);

} // namespace lists
