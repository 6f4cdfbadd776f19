#pragma once

#include <QString>
#include <QStringList>

namespace lists {

// What a list view holds at most. The same bounds are checked when a list file is loaded and
// before one is saved, so that every list the game saves loads again. Characters are counted
// in UTF-16 units, line breaks left out. The view fills, reads back and saves in time that
// grows with its lines and characters; the lines bound keeps the slowest list the view may
// hold, 150,000 short lines, within 0.1 s to load (65 ms in bench_lists; 200,000 took 117).
// It lays out a line whole, and a line without a space is the slowest to lay out: 0.15 s for
// the longest one.
inline constexpr qsizetype mostListLines = 150'000;
inline constexpr qsizetype longestListLine = 20'000;
inline constexpr qsizetype mostListCharacters = 3'000'000;

// A list file larger than this is refused before it is read; the bounds above are what keeps a
// list small, this only stops a giant file before it fills the memory. It holds whatever the
// game saves within them (a Cyrillic letter is 4 bytes of RTF, a character beyond
// Windows-1251 up to 9) and a word processor's markup of about 270 bytes a line: a 20,000
// entry hall of fame saved again by LibreOffice Writer is 5.5 MB.
inline constexpr qint64 largestListFile = 32 * 1024 * 1024;

// The first bound that lines pass, in words that follow "It would hold ": "more than 150000
// lines", "a line of more than 20000 characters" or "more than 3000000 characters"; empty when
// they keep within them all.
QString boundPassed(const QStringList& lines);

} // namespace lists
