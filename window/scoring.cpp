#include "lists/list_files.h"
#include "pictures/level_picture.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/picture_box.h"
#include "widgets/progress_bar.h"
#include "widgets/rich_text_view.h"
#include "widgets/text_field.h"
#include "widgets/timer.h"
#include "window/form.h"

#include <array>

namespace {

constexpr int winsToRise = 10;
constexpr int lossesToFall = 20;
constexpr int flickerInterval = 80;
constexpr std::array<const char*, 7> levels = {"1", "2", "3", "4", "5", "6", "7"};

// The level's place on the ladder, 0 for "1"; the level texts are compared as whole texts.
int rung(const QString& level)
{
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (level == QLatin1String(levels[i]))
            return int(i);
    return -1;
}

QString picturePath(int rung)
{
    return QStringLiteral("DATA/1/%1.jpg").arg(levels[rung]);
}

} // namespace

// Closes the round and moves along the ladder. Each level change loads the picture before it
// touches the level or the counters, so a picture that fails to load leaves the level as it was
// and the next click on the banner tries the same move again.
void TForm1::Panel1Click(QObject*)
{
    if (Label1->text() == QStringLiteral("ВЫЙГРАЛ"))
        ProgressBar1->setPosition(ProgressBar1->position() + 1);
    else
        ProgressBar2->setPosition(ProgressBar2->position() + 1);

    Panel1->setGeometry(296, 8, 417, 89);
    Timer1->setInterval(flickerInterval);
    Image7->setVisible(true);
    Image8->setVisible(true);
    Image9->setVisible(true);
    Panel1->setText(QStringLiteral("ПРОИГРАЛ        ВЫЙГРАЛ"));
    Label1->setText(QStringLiteral("или"));

    if (ProgressBar1->position() == winsToRise) {
        const int level = rung(Label10->text());
        if (level >= 0 && level + 1 < int(levels.size())) {
            pictures::loadLevelPicture(*Image10, picturePath(level + 1));
            Label10->setText(QLatin1String(levels[level + 1]));
            ProgressBar1->setPosition(0);
            ProgressBar2->setPosition(0);
        } else if (level + 1 == int(levels.size())) {
            ProgressBar1->setPosition(0);
            ProgressBar2->setPosition(0);
            Panel2->setText(Label12->text());
            Panel2->setVisible(true);
            // Let the player type their name at once, over the suggested one.
            Edit1->setFocus(Qt::TabFocusReason);
            lists::loadList(*RichEdit1, QStringLiteral("DATA/Name.txt"));
            lists::loadList(*RichEdit2, QStringLiteral("DATA/Record.txt"));
        }
    }

    if (ProgressBar2->position() == lossesToFall) {
        const int level = rung(Label10->text());
        if (level == 0) {
            ProgressBar2->setPosition(0);
        } else if (level > 0) {
            pictures::loadLevelPicture(*Image10, picturePath(level - 1));
            Label10->setText(QLatin1String(levels[level - 1]));
            ProgressBar2->setPosition(0);
        }
    }
}
