#include "window/list_views.h"

#include "files/file_errors.h"
#include "lists/line_model.h"
#include "lists/list_files.h"
#include "widgets/text_area.h"

#include <QFileInfo>

namespace views {

using lists::withLineEnds;

QString readText(const widgets::TextArea& view)
{
    return withLineEnds(view.text(), u"\r\n");
}

void writeText(widgets::TextArea& view, const QString& text)
{
    QString viewText = withLineEnds(text, u"\n");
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
    view.setText(lists::viewTextOf(lists::readListFile(path)));
    view.setCharacterLimit(loadedCharacterLimit);
    view.setSourceFile(path);
}

void saveList(const widgets::TextArea& view, const QString& path)
{
    const QString text = view.text();
    lists::saveListFile(path, lists::splitLinesSharing(text));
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
    for (const ListFile& list : listFiles) {
        const QString text = list.view.text();
        update.prepare(list.path, lists::splitLinesSharing(text));
    }
    update.commit();
    for (const ListFile& list : listFiles)
        list.view.setSourceFile(list.path);
}

} // namespace views
