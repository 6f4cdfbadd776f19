/*
 * Puts the window on the first level; build() must have made Label10 and Image10.
 */
#include "widgets/label.h"
#include "window/board.h"
#include "window/form.h"
#include "window/level_picture_box.h"

void TForm1::FormCreate(QObject*)
{
    const char* first = board::levels.front();
    Label10->setText(first);
    views::loadLevelPicture(*Image10, board::levelPicturePath(first));
}
