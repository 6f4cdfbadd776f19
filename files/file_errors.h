#pragma once

#include <QString>

class QFile;

// The level pictures and the hall-of-fame lists report file failures in the same words: the
// file's full path and the system's own reason, which the error box ends with its full stop.
namespace files {

// Raises std::runtime_error with sentence ("... \"%1\". %2") filled with the full path of path
// (resolved against the working directory) and the system's text for errorNumber, without its
// trailing spaces and full stop.
[[noreturn]] void raiseFileError(const char* sentence, const QString& path, int errorNumber);

// Opens path for reading into file, or raises "Cannot open file "<full path>". <reason>". The
// file is opened with open(2) rather than QFile::open, whose reason for a folder or a refused
// file is Qt's own wording, or "Unknown error", while the player is owed the system's. Only a
// regular file (or a symbolic link to one) is opened; a FIFO, socket or device is refused at
// once, without waiting for a writer.
void openForReading(QFile& file, const QString& path);

} // namespace files
