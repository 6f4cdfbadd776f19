#pragma once

#include <QString>

#include <initializer_list>

namespace widgets {
class TextArea;
}

// The hall of fame's two views and their list files: the lines a view holds, read and written
// as the game's handlers need them.
namespace views {

// The character limit of a view once a list file has loaded into it.
inline constexpr qint64 loadedCharacterLimit = 2147483632;

// The view's counted lines, each followed by CR LF; an empty view gives the empty text.
QString readText(const widgets::TextArea& view);
// Replaces the view's lines with those of text, split at CR LF, lone CR and lone LF; a break
// at the very end adds no line. The view keeps no more than its character limit, where it
// has one (a limit of 0 or less means none).
void writeText(widgets::TextArea& view, const QString& text);
// The entry becomes a new last line; an empty entry adds none, and of two trailing breaks one
// empty line stays before the entry.
void appendEntry(widgets::TextArea& view, const QString& entry);

// Replaces the view's contents with the file's (RTF or plain text) and lifts its character
// limit to loadedCharacterLimit. On failure the view is left as it was. Raises
// std::runtime_error with the player's error text.
void loadList(widgets::TextArea& view, const QString& path);
// Replaces the file with the view's lines as an RTF document, with the errors of loadList.
void saveList(const widgets::TextArea& view, const QString& path);

struct ListFile {
    widgets::TextArea& view;
    QString path;
};

// Saves several lists as one: every file is written in full before any old one is replaced,
// so a failure leaves all the old files as they were and in step. The error is that of the
// first file that fails.
void saveLists(std::initializer_list<ListFile> listFiles);

} // namespace views
