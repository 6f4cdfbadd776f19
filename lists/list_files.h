#pragma once

#include <QString>

namespace widgets {
class RichTextView;
}

namespace lists {

// The view's counted lines, each followed by CR LF; an empty view gives the empty text.
QString readText(const widgets::RichTextView& view);
// Replaces the view's lines with those of text, split at CR LF, lone CR and lone LF.
void writeText(widgets::RichTextView& view, const QString& text);

// Replace the view's contents with the file's (RTF or plain text). Raise std::runtime_error
// with the player's error text.
void loadList(widgets::RichTextView& view, const QString& path);

} // namespace lists
