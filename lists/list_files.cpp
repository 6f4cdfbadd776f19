#include "lists/list_files.h"

#include "files/file_errors.h"
#include "lists/list_bytes.h"
#include "lists/rtf_writer.h"
#include "lists/stream_errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdlib>

#include <unistd.h>

namespace lists {

namespace {

// Qt 6.4 often gives "Unknown error" when QSaveFile cannot create its new file, so we learn the
// reason from the system by creating a file in the same folder ourselves.
int creationFailure(const QString& path)
{
    const QFileInfo target(path);
    if (target.isDir())
        return EISDIR;
    QByteArray probe = QFile::encodeName(target.absolutePath()) + "/.list-XXXXXX";
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0)
        return errno;
    ::close(descriptor);
    ::unlink(probe.constData());
    // The folder takes new files, so it is the old file that refuses to be replaced.
    return EACCES;
}

} // namespace

QStringList readListFile(const QString& path)
{
    QFile file;
    files::openForReading(file, path);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        raiseLoadFailed();
    return listLines(bytes);
}

ListFilesUpdate::ListFilesUpdate() = default;

// Each uncommitted QSaveFile removes its new file as it goes.
ListFilesUpdate::~ListFilesUpdate() = default;

void ListFilesUpdate::prepare(const QString& path, const QStringList& lines)
{
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly))
        files::raiseCannotCreate(path, creationFailure(path));
    const QByteArray document = rtfDocument(lines);
    // Flushing now makes a full disk fail here, while every old file is still in place.
    if (file->write(document) != document.size() || !file->flush())
        raiseSaveFailed();
    files_.push_back(PreparedFile{path, std::move(file), false, std::nullopt});
}

void ListFilesUpdate::commit()
{
    for (std::size_t i = 0; i < files_.size(); ++i) {
        PreparedFile& prepared = files_[i];
        const bool othersFollow = i + 1 < files_.size();
        if (othersFollow) {
            QFile old(prepared.path);
            prepared.existed = old.exists();
            if (prepared.existed && old.open(QIODevice::ReadOnly)) {
                QByteArray contents = old.readAll();
                if (old.error() == QFileDevice::NoError)
                    prepared.previousContents = std::move(contents);
            }
        }
        if (!prepared.file->commit()) {
            restoreReplaced(i);
            files_.clear();
            raiseSaveFailed();
        }
    }
    files_.clear();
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
