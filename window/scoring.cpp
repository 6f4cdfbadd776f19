#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/picture_box.h"
#include "widgets/progress_bar.h"
#include "widgets/text_area.h"
#include "widgets/text_field.h"
#include "widgets/timer.h"
#include "window/board.h"
#include "window/form.h"
#include "window/level_picture_box.h"
#include "window/list_views.h"

#include <algorithm>

namespace {

using board::levels;

// The level's place on the ladder, 0 for "1"; the level texts are compared as whole texts.
int rung(const QString& level)
{
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (level == QLatin1String(levels[i]))
            return int(i);
    return -1;
}

} // namespace

// While a result shows, the picture that closing it will bring is read and decoded on a worker
// thread, so that the click which changes the level only swaps a ready image. The move is
// Panel1Click's below, taken from the same widgets: the bars hold their counts within their
// range, so a move retried after a failed load is seen again.
void TForm1::decodeTheNextLevelAhead()
{
    const bool won = Label1->text() == QString::fromUtf8(board::won);
    const int wins = std::min(ProgressBar1->position() + (won ? 1 : 0), ProgressBar1->max());
    const int losses = std::min(ProgressBar2->position() + (won ? 0 : 1), ProgressBar2->max());
    const int level = rung(Label10->text());
    int next = -1;
    if (wins == board::winsToRise && level >= 0)
        next = level + 1; // past the last level lies the completion screen, not a picture
    else if (losses == board::lossesToFall && level > 0)
        next = level - 1;
    if (next >= 0 && next < int(levels.size()))
        views::decodeAhead(*Image10, board::levelPicturePath(levels[next]));
}

// Closes the round and moves along the ladder. Each level change loads the picture before it
// touches the level or the counters, so a picture that fails to load leaves the level as it was
// and the next click on the banner tries the same move again.
void TForm1::Panel1Click(QObject*)
{
    if (Label1->text() == QString::fromUtf8(board::won))
        ProgressBar1->setPosition(ProgressBar1->position() + 1);
    else
        ProgressBar2->setPosition(ProgressBar2->position() + 1);

    // The outline goes only after the panel has shrunk: what Qt draws again of the board it
    // uncovers is what the outline held (TForm1::outlineTheResultScreen).
    Panel1->setGeometry(adapted(board::banner.bounds));
    Panel1->clearMask();
    Timer1->setInterval(board::flickerInterval);
    Image7->setVisible(true);
    Image8->setVisible(true);
    Image9->setVisible(true);
    Panel1->setText(QString::fromUtf8(board::banner.caption));
    Label1->setText(QString::fromUtf8(board::undecided));

    if (ProgressBar1->position() == board::winsToRise) {
        const int level = rung(Label10->text());
        if (level >= 0 && level + 1 < int(levels.size())) {
            views::loadLevelPicture(*Image10, board::levelPicturePath(levels[level + 1]));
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
            views::loadList(*RichEdit1, board::namesPath);
            views::loadList(*RichEdit2, board::recordsPath);
        }
    }

    if (ProgressBar2->position() == board::lossesToFall) {
        const int level = rung(Label10->text());
        if (level == 0) {
            ProgressBar2->setPosition(0);
        } else if (level > 0) {
            views::loadLevelPicture(*Image10, board::levelPicturePath(levels[level - 1]));
            Label10->setText(QLatin1String(levels[level - 1]));
            ProgressBar2->setPosition(0);
        }
    }
}
