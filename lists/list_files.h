#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QSaveFile;

namespace lists {

// Bounds on a list file, from measurements of the list views: a view slows with its number of
// lines (2.5 s for a million empty ones) and with its longest line, which it lays out whole
// (1.5 s for 100,000 characters without a space). At these bounds the slowest files load in
// under 0.3 s (bench_lists), and a file past them is refused before it is read. A hall of fame
// of 20,000 entries is about 800 KB of RTF.
inline constexpr qint64 largestListFile = 1024 * 1024;
inline constexpr qsizetype mostListLines = 100'000;
inline constexpr qsizetype longestListLine = 20'000;

// The lines of the list file at path (relative paths against the working directory). Raises
// std::runtime_error with the player's text: "Cannot open file "<full path>". <reason>", or
// "Failed to Load Stream" for a file it cannot read or one past the bounds above.
QStringList readListFile(const QString& path);

// Replaces list files together. prepare() writes and syncs a file's new contents in full beside
// the old file; commit() then replaces the old files by renaming the new ones over them, back to
// back, syncs their folders, and puts back the files it had already replaced should a later one
// fail. Files still uncommitted when the update ends keep their old contents.
//
// What is promised: each file is always whole, old or new, across a full disk or a power cut;
// after a failure the old pair is back. What is not: a crash in the moment between two renames
// leaves a new file beside an old one. A file in a folder that takes no new files is rewritten
// in place instead, which a crash can leave half-written. Only regular files are written.
class ListFilesUpdate {
public:
    ListFilesUpdate();
    ~ListFilesUpdate();
    ListFilesUpdate(const ListFilesUpdate&) = delete;
    ListFilesUpdate& operator=(const ListFilesUpdate&) = delete;

    // Raises "Cannot create file "<full path>". <reason>" or "Failed to Save Stream".
    void prepare(const QString& path, const QStringList& lines);
    // Raises "Failed to Save Stream".
    void commit();

private:
    struct PreparedFile {
        QString path;
        QByteArray document;
        // The new file beside the old one; null when the old one is to be rewritten in place.
        std::unique_ptr<QSaveFile> file;
        bool existed = false;
        std::optional<QByteArray> previousContents = {};
    };

    static bool replace(PreparedFile& prepared);
    void restoreReplaced(std::size_t replacedCount);

    std::vector<PreparedFile> files_;
};

// One list file replaced on its own, with the errors of ListFilesUpdate.
void saveListFile(const QString& path, const QStringList& lines);

} // namespace lists
