#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

namespace lists {

// The Windows code page of every list the game writes and of plain-text lists by default.
inline constexpr int listCodePage = 1251;

// Converters for a Windows code page number, stateless so that each call stands alone. They
// come from the system's ICU through Qt; an invalid one means the system lacks that code page.
QStringDecoder codePageDecoder(int codePage);
QStringEncoder codePageEncoder(int codePage);

// The text of a plain-text list. Lists edited on Linux are UTF-8, so bytes that are valid UTF-8
// and hold anything beyond ASCII are read as UTF-8 (a leading byte-order mark dropped);
// everything else is Windows-1251. Raises "Failed to Load Stream" when the system cannot
// convert Windows-1251 or the conversion fails, rather than give a list that lost its text.
QString decodePlainText(QByteArrayView bytes);

} // namespace lists
