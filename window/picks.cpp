#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/picture_box.h"
#include "widgets/progress_bar.h"
#include "widgets/timer.h"
#include "window/board.h"
#include "window/form.h"

void TForm1::Image7Click(QObject*)
{
    pick(board::Gesture::Rock);
}
void TForm1::Image8Click(QObject*)
{
    pick(board::Gesture::Scissors);
}
void TForm1::Image9Click(QObject*)
{
    pick(board::Gesture::Paper);
}

// The player wins by showing the same gesture as the computer's hand at that moment; there is
// no draw, and the usual rock-beats-scissors rule plays no part.
void TForm1::pick(board::Gesture gesture)
{
    ProgressBar3->setPosition(ProgressBar3->position() + 1);
    Label12->setText(QString::number(ProgressBar3->position()));
    Timer1->setInterval(board::resultShowingInterval);
    for (board::Gesture other : board::gestures)
        if (other != gesture)
            (this->*tiles(other).player)->setVisible(false);

    Panel1->setGeometry(adapted(board::resultScreen));

    const bool shown = Label2->text() == QLatin1String(board::digit(gesture));
    const QString result = QString::fromUtf8(shown ? board::won : board::lost);
    Panel1->setText(QString());
    for (widgets::Label* word : {Label1, Label6, Label7, Label8, Label9})
        word->setText(result);
    outlineTheResultScreen();
    decodeTheNextLevelAhead();
}
