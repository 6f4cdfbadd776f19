#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/picture_box.h"
#include "widgets/progress_bar.h"
#include "widgets/timer.h"
#include "window/board.h"
#include "window/form.h"

void TForm1::Image7Click(QObject*)
{
    pick(Image7, QStringLiteral("0"));
}
void TForm1::Image8Click(QObject*)
{
    pick(Image8, QStringLiteral("1"));
}
void TForm1::Image9Click(QObject*)
{
    pick(Image9, QStringLiteral("2"));
}

// The player wins by showing the same gesture as the computer's hand at that moment; there is
// no draw, and the usual rock-beats-scissors rule plays no part.
void TForm1::pick(widgets::PictureBox* tile, const QString& gesture)
{
    ProgressBar3->setPosition(ProgressBar3->position() + 1);
    Label12->setText(QString::number(ProgressBar3->position()));
    Timer1->setInterval(board::resultShowingInterval);
    for (widgets::PictureBox* other : {Image7, Image8, Image9})
        if (other != tile)
            other->setVisible(false);

    Panel1->setGeometry(board::resultScreen);

    const QString result = QString::fromUtf8(Label2->text() == gesture ? board::won : board::lost);
    Panel1->setText(QString());
    for (widgets::Label* word : {Label1, Label6, Label7, Label8, Label9})
        word->setText(result);
}
