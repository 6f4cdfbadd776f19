#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace lists {

// The lines of a text as the list views count them: a carriage return followed by a line feed,
// a lone carriage return and a lone line feed each end a line, and a break at the very end
// starts no further line. So "a\r\nb\r\n" and "a\r\nb" both hold two lines, "\n" holds one
// empty line and "" holds none. The line and paragraph separators U+2028 and U+2029 end a line
// too, and so do U+FDD0 and U+FDD1, which a view's document takes for frame marks: a view
// shows each of them as a line end and reads it back as one, so a line holding one would
// come back from the view as two.
QStringList splitLines(QStringView text);
// The same lines as strings that share text's characters instead of copying them
// (QString::fromRawData), valid only while text lives unchanged: a save reads 100,000 lines,
// and a copy of each cost more than writing them.
QStringList splitLinesSharing(const QString& text);

// Every line followed by CR LF, the last one too: the form in which the game reads a list.
QString joinWithCrLf(const QStringList& lines);

// What a view holds for these lines: each followed by a line feed, so that the view shows its
// final empty line after the last counted one.
QString viewTextOf(const QStringList& lines);

// The lines of text each followed by lineEnd, in one pass: joinWithCrLf(splitLines(text)) for
// "\r\n", viewTextOf(splitLines(text)) for "\n", without a string for each line.
QString withLineEnds(QStringView text, QStringView lineEnd);

} // namespace lists
