#include "widgets/label.h"
#include "widgets/picture_box.h"
#include "window/form.h"

// Each tick shows the draw of the tick before and draws anew, so the hand lags one draw behind
// the generator and the first tick always shows rock.
void TForm1::Timer1Timer(QObject*)
{
    Label2->setText(QString::number(pendingDraw_));
    pendingDraw_ = generator_.draw(3);

    const QString shown = Label2->text();
    if (shown == QLatin1String("0")) {
        Image4->setVisible(true);
        Image5->setVisible(false);
        Image6->setVisible(false);
    } else if (shown == QLatin1String("1")) {
        Image4->setVisible(false);
        Image5->setVisible(true);
        Image6->setVisible(false);
    } else if (shown == QLatin1String("2")) {
        Image4->setVisible(false);
        Image5->setVisible(false);
        Image6->setVisible(true);
    }
}
