#include "lists/list_files.h"

#include "widgets/rich_text_view.h"

namespace lists {

// FIXME: placeholder until the list files land.
QString readText(const widgets::RichTextView& view) { return view.text(); }
void writeText(widgets::RichTextView& view, const QString& text) { view.setText(text); }
void loadList(widgets::RichTextView&, const QString&) {}

} // namespace lists
