#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QSaveFile;

namespace lists {

// The lines of the list file at path (relative paths against the working directory). Raises
// std::runtime_error with the player's text: "Cannot open file "<full path>". <reason>" or
// "Failed to Load Stream".
QStringList readListFile(const QString& path);

// Replaces list files together, so that the two files of the hall of fame never fall out of
// step. prepare() writes a file's new contents in full beside the old file; commit() then
// replaces the old files, and puts back those it had already replaced should a later one
// fail. Files still uncommitted when the update ends keep their old contents. A file is
// replaced by renaming a complete new one over it, so a full disk or a power cut never leaves
// a half-written list.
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
        std::unique_ptr<QSaveFile> file;
        bool existed = false;
        std::optional<QByteArray> previousContents;
    };

    void restoreReplaced(std::size_t replacedCount);

    std::vector<PreparedFile> files_;
};

// One list file replaced on its own, with the errors of ListFilesUpdate.
void saveListFile(const QString& path, const QStringList& lines);

} // namespace lists
