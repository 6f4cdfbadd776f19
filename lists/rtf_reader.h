#pragma once

#include <QByteArrayView>
#include <QString>

namespace lists {

// Whether a file begins as an RTF document does; anything else is read as plain text.
bool isRtfDocument(QByteArrayView bytes);

// The text of an RTF document's paragraphs, each ended by "\n", with all formatting, tables of
// fonts, colours and styles, document information, pictures and other destinations dropped.
// Page and section breaks end a paragraph, and a table's row is one line with a tab between
// cells, as a word processor reads them.
// Any bytes at all are read without failing: a truncated document gives the text up to its
// end, an unbalanced closing brace ends it, and neither deep nesting nor a huge \binN reads
// beyond the bytes given. Groups nested deeper than 4096 keep their text but change nothing
// (fonts, code pages, \uc) for the groups around them, and a destination there is dropped.
QString rtfText(QByteArrayView document);

} // namespace lists
