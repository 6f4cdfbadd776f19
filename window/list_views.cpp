#include "window/list_views.h"

#include "files/file_errors.h"
#include "lists/line_model.h"
#include "lists/list_files.h"
#include "widgets/text_area.h"

#include <QFileInfo>

namespace views {

using lists::joinWithCrLf;
using lists::splitLines;
using lists::viewTextOf;

namespace {

QStringList linesOf(const widgets::TextArea& view)
{
    return splitLines(view.text());
}

} // namespace

QString readText(const widgets::TextArea& view)
{
    return joinWithCrLf(linesOf(view));
}

void writeText(widgets::TextArea& view, const QString& text)
{
    QString viewText = viewTextOf(splitLines(text));
    const qint64 limit = view.characterLimit();
    if (limit > 0 && viewText.size() > limit)
        viewText.truncate(limit);
    view.setText(viewText);
}

void appendEntry(widgets::TextArea& view, const QString& entry)
{
    writeText(view, readText(view) + entry);
}

void loadList(widgets::TextArea& view, const QString& path)
{
    // The list file's bounds keep its text far below the view's character limit.
    view.setText(viewTextOf(lists::readListFile(path)));
    view.setCharacterLimit(loadedCharacterLimit);
    view.setSourceFile(path);
}

void saveList(const widgets::TextArea& view, const QString& path)
{
    lists::saveListFile(path, linesOf(view));
}

// A list whose file exists but did not load into its view is left alone, and so is every other
// list of the save: writing the view would replace entries it never held, and writing only the
// others would put the pair out of step.
void saveLists(std::initializer_list<ListFile> listFiles)
{
    for (const ListFile& list : listFiles)
        if (list.view.sourceFile() != list.path && QFileInfo::exists(list.path))
            files::raiseNotLoaded(list.path);
    lists::ListFilesUpdate update;
    for (const ListFile& list : listFiles)
        update.prepare(list.path, linesOf(list.view));
    update.commit();
    for (const ListFile& list : listFiles)
        list.view.setSourceFile(list.path);
}

} // namespace views
