#pragma once

#include <QByteArray>
#include <QStringList>

namespace lists {

// An RTF document of these lines, one paragraph each, in the lists' text format: Times New
// Roman, Cyrillic, 14 pt, black. The document is 7-bit: Windows-1251 characters are written
// as \'xx and the rest as \uN with a "?" for readers without Unicode, so that every character
// survives, and "\", "{" and "}" are escaped, so that no name can change the document's
// structure. Raises "Failed to Save Stream" when the system cannot convert Windows-1251.
QByteArray rtfDocument(const QStringList& lines);

} // namespace lists
