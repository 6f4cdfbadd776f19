#include "widgets/button.h"
#include "widgets/label.h"
#include "widgets/text_area.h"
#include "widgets/text_field.h"
#include "window/board.h"
#include "window/form.h"
#include "window/list_views.h"

// The focus goes to "Сохранить" in the place of "Готово": left to Qt, hiding the focused
// button would pass it on into the names list, where a stray Return, Space or letter edits
// the entries just appended. On the button those keys save, which is harmless.
void TForm1::Button1Click(QObject*)
{
    views::appendEntry(*RichEdit1, Edit1->text());
    views::appendEntry(*RichEdit2, Label12->text());
    Button2->setVisible(true);
    Button1->setVisible(false);
    Button2->setFocus(Qt::OtherFocusReason);
}

// The two lists are one hall of fame: both files are replaced together or not at all, so a
// failed save leaves the old pair in step and the player can simply press again.
void TForm1::Button2Click(QObject*)
{
    views::saveLists({{*RichEdit1, board::namesPath}, {*RichEdit2, board::recordsPath}});
}
