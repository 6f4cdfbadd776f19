#include "widgets/label.h"
#include "widgets/picture_box.h"
#include "window/board.h"
#include "window/form.h"

// Each tick shows the draw of the tick before and draws anew, so the hand lags one draw behind
// the generator and the first tick always shows rock.
void TForm1::Timer1Timer(QObject*)
{
    Label2->setText(QLatin1String(board::digit(pendingDraw_)));
    pendingDraw_ = board::gestures[generator_.draw(board::gestures.size())];

    if (const std::optional<board::Gesture> shown = board::gestureShown(Label2->text()))
        for (board::Gesture gesture : board::gestures)
            (this->*tiles(gesture).computer)->setVisible(gesture == *shown);
}
