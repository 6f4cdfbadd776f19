/*
 * Checks which gesture the computer's hand shows at each tick, first on the number generator alone
 * and then through the form. The handler is called directly with Timer1 as sender for an exact run
 * of ticks, and the last case shows the window and lets the real timer run. The fixed sequence
 * holds only from a fresh start, so each case builds its own generator or form.
 */
#include "support/handlers.h"
#include "widgets/label.h"
#include "widgets/picture_box.h"
#include "widgets/timer.h"
#include "window/board.h"
#include "window/form.h"
#include "window/game_generator.h"

#include <QTest>

class ComputerHand : public QObject {
    Q_OBJECT
private slots:
    void generatorDrawsTheFixedSequenceFromAFreshStart()
    {
        GameGenerator generator;
        QList<int> draws;
        for (int i = 0; i < 20; ++i)
            draws.append(generator.draw(3));
        QCOMPARE(draws, (QList<int>{0, 0, 2, 0, 0, 2, 0, 0, 1, 1, 0, 1, 0, 2, 0, 0, 2, 1, 2, 0}));
    }

    void generatorStepsItsStateAsDocumented()
    {
        GameGenerator generator;
        QCOMPARE(generator.draw(3), 0);
        QCOMPARE(generator.state(), 1u);
        // The second step takes the state from 1 to 1 × 134775813 + 1 = 134775814, and the draw is
        // still 0.
        QCOMPARE(generator.draw(3), 0);
        QCOMPARE(generator.state(), 134775813u + 1u);
    }

    void nothingIsHighlightedBeforeTheFirstTick()
    {
        TForm1 form;
        QVERIFY(form.Label2->text().isEmpty());
        QVERIFY(form.Image4->isHidden());
        QVERIFY(form.Image5->isHidden());
        QVERIFY(form.Image6->isHidden());
        QCOMPARE(form.Timer1->interval(), 80);
    }

    void ticksShowTheDrawOfTheTickBefore()
    {
        TForm1 form;
        // Tick 1 shows the initial pending draw, then the generator's sequence one behind.
        const QList<int> expected = {0, 0, 0, 2, 0, 0, 2, 0, 0, 1, 1, 0, 1, 0, 2, 0, 0, 2, 1, 2};
        for (int draw : expected) {
            handle(form, &TForm1::Timer1Timer, form.Timer1);
            const board::Gesture shown = board::gestures[draw];
            QCOMPARE(form.Label2->text(), QLatin1String(board::digit(shown)));
            // The drawn gesture's tile must be unhidden and the other computer tiles hidden, so a
            // tile left over from the tick before fails here.
            for (board::Gesture gesture : board::gestures)
                QCOMPARE((form.*tiles(gesture).computer)->isHidden(), gesture != shown);
        }
        QVERIFY(!form.Image1->isHidden());
        QVERIFY(!form.Image2->isHidden());
        QVERIFY(!form.Image3->isHidden());
    }

    void theRunningTimerDrivesTheHand()
    {
        TForm1 form;
        form.show();
        QTRY_COMPARE_WITH_TIMEOUT(form.Label2->text(),
                                  QLatin1String(board::digit(board::Gesture::Rock)), 2000);
        QVERIFY(!form.Image4->isHidden());
    }
};

QTEST_MAIN(ComputerHand)
#include "test_computer_hand.moc"
