/*
 * Turns the gesture that the form's Label2 shows into a tile, and plays one round through the
 * form's own handlers.
 */
#include "support/rounds.h"

#include "support/handlers.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/picture_box.h"
#include "window/form.h"

#include <QTest>

board::Gesture gestureToPick(const TForm1& form, bool win)
{
    const std::optional<board::Gesture> shown = board::gestureShown(form.Label2->text());
    // QVERIFY2 returns without a value, so it needs a void function; the test's failure does not
    // stop the code below.
    [&shown] {
        QVERIFY2(shown, "the hand shows no gesture");
    }();
    if (!shown || win)
        return shown.value_or(board::Gesture::Rock);
    return board::gestures[(static_cast<std::size_t>(*shown) + 1) % board::gestures.size()];
}

void playRound(TForm1& form, bool win)
{
    const GestureTiles& picked = tiles(gestureToPick(form, win));
    handle(form, picked.pick, form.*picked.player);
    handle(form, &TForm1::Panel1Click, form.Panel1);
}
