#pragma once

#include <QByteArray>
#include <QtGlobal>

class QFile;

namespace files {

// The bytes of file from where it stands to its end, but never more than count of them: a
// caller that may take at most N bytes asks for N + 1 and refuses the file when it gets them.
// The size the file had when it was opened only sizes the first buffer, for another program may
// still be writing it; the memory taken never goes beyond count bytes and the bytes that
// buffer held. A failed read ends early with file.error() set.
QByteArray readAtMost(QFile& file, qint64 count);

} // namespace files
