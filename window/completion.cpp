#include "lists/list_files.h"
#include "widgets/button.h"
#include "widgets/label.h"
#include "widgets/rich_text_view.h"
#include "widgets/text_field.h"
#include "window/form.h"

void TForm1::Button1Click(QObject*)
{
    lists::appendEntry(*RichEdit1, Edit1->text());
    lists::appendEntry(*RichEdit2, Label12->text());
    Button2->setVisible(true);
    Button1->setVisible(false);
}

// The two lists are one hall of fame: both files are replaced together or not at all, so a
// failed save leaves the old pair in step and the player can simply press again.
void TForm1::Button2Click(QObject*)
{
    lists::saveLists({{*RichEdit1, QStringLiteral("DATA/Name.txt")},
                      {*RichEdit2, QStringLiteral("DATA/Record.txt")}});
}
