#include "pictures/level_picture.h"
#include "widgets/label.h"
#include "window/form.h"

void TForm1::FormCreate(QObject*)
{
    Label10->setText(QStringLiteral("1"));
    pictures::loadLevelPicture(*Image10, QStringLiteral("DATA/1/1.jpg"));
}
