#pragma once

#include <QByteArrayView>
#include <QStringList>

namespace lists {

// The lines of a list file's bytes: RTF when they begin as RTF, plain text otherwise. The way
// back, lines to the bytes the game saves, is rtfDocument() (lists/rtf_writer.h).
QStringList listLines(QByteArrayView fileBytes);

} // namespace lists
