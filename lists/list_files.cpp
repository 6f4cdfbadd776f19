#include "lists/list_files.h"

#include "lists/line_model.h"
#include "lists/list_store.h"
#include "widgets/rich_text_view.h"

#include <stdexcept>

namespace lists {

namespace {

QStringList linesOf(const widgets::RichTextView& view)
{
    return splitLines(view.text());
}

} // namespace

QString readText(const widgets::RichTextView& view)
{
    return joinWithCrLf(linesOf(view));
}

void writeText(widgets::RichTextView& view, const QString& text)
{
    QString viewText = viewTextOf(splitLines(text));
    const qint64 limit = view.characterLimit();
    if (limit > 0 && viewText.size() > limit)
        viewText.truncate(limit);
    view.setText(viewText);
}

void appendEntry(widgets::RichTextView& view, const QString& entry)
{
    writeText(view, readText(view) + entry);
}

void loadList(widgets::RichTextView& view, const QString& path)
{
    const QString viewText = viewTextOf(readListFile(path));
    if (viewText.size() > loadedCharacterLimit)
        throw std::runtime_error("Failed to Load Stream");
    view.setText(viewText);
    view.setCharacterLimit(loadedCharacterLimit);
}

void saveList(const widgets::RichTextView& view, const QString& path)
{
    saveListFile(path, linesOf(view));
}

void saveLists(std::initializer_list<ListFile> lists)
{
    ListFilesUpdate update;
    for (const ListFile& list : lists)
        update.prepare(list.path, linesOf(list.view));
    update.commit();
}

} // namespace lists
