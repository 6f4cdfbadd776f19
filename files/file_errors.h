#pragma once

#include <QString>

#include <sys/types.h>

class QFile;

// The level pictures and the hall-of-fame lists report file failures in the same words: the
// file's full path and the system's own reason, which the error box ends with its full stop.
namespace files {

// Raise std::runtime_error with "Cannot open file "<full path>". <reason>" or "Cannot create
// file "<full path>". <reason>": the full path of path (resolved against the working directory)
// and the system's text for errorNumber, without its trailing spaces and full stop.
[[noreturn]] void raiseCannotOpen(const QString& path, int errorNumber);
[[noreturn]] void raiseCannotCreate(const QString& path, int errorNumber);
// Raises "Cannot save file "<full path>". It was not loaded, so it is kept as it is": a save
// that would replace entries the game never read.
[[noreturn]] void raiseNotLoaded(const QString& path);
// Raises "Cannot save file "<full path>". <reason>": a save refused before anything is written.
[[noreturn]] void raiseCannotSave(const QString& path, const QString& reason);

// The system's reason for refusing to read or write a file of this kind, 0 for a regular file:
// EISDIR for a folder, ENXIO for a FIFO, socket or device.
int notRegularReason(mode_t mode);

// Opens path for reading into file, or raises "Cannot open file "<full path>". <reason>". The
// file is opened with open(2) rather than QFile::open, whose reason for a folder or a refused
// file is Qt's own wording, or "Unknown error", while the player is owed the system's. Only a
// regular file (or a symbolic link to one) is opened; a FIFO, socket or device is refused at
// once, without waiting for a writer.
void openForReading(QFile& file, const QString& path);

} // namespace files
