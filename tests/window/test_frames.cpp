/*
 * Counts paint events to check that a handler's changes arrive as one frame. Each row sets up a
 * game state by hand, shows the window and lets its first paints pass. A PaintLog then watches the
 * whole application while one handler runs through widgets::dispatch. No paint may fall inside the
 * handler, and afterwards no widget may be painted more than once.
 */
#include "support/files.h"
#include "support/game_folder.h"
#include "support/handlers.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/picture_box.h"
#include "widgets/progress_bar.h"
#include "widgets/timer.h"
#include "window/board.h"
#include "window/form.h"

#include <QApplication>
#include <QHash>
#include <QTest>

namespace {

// Records which of the window's widgets are painted, and how many paints fall inside a handler.
class PaintLog : public QObject {
public:
    explicit PaintLog(TForm1& form) : form_(form) { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }

    // The flag is up only for the length of the dispatch, so eventFilter can tell paints made
    // during the handler from those the event loop makes later.
    void runHandler(void (TForm1::*handler)(QObject*), QObject* sender)
    {
        inHandler_ = true;
        widgets::dispatch([&] { (form_.*handler)(sender); });
        inHandler_ = false;
    }

    int paintsInHandler = 0;
    QHash<QObject*, int> paints;

    int mostPaintsOfOneWidget() const
    {
        int most = 0;
        for (int count : paints)
            most = std::max(most, count);
        return most;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type test comes first because the cast is valid only for widgets. The ancestor test
        // leaves out widgets of other windows.
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            form_.isAncestorOf(static_cast<QWidget*>(watched))) {
            ++paints[watched];
            if (inHandler_)
                ++paintsInHandler;
        }
        // Returning false lets the event go on to its receiver, so logging does not stop the
        // painting.
        return false;
    }

private:
    TForm1& form_;
    bool inHandler_ = false;
};

} // namespace

// A handler's changes reach the screen together: nothing is painted while it runs, and the next
// pass of the event loop paints each changed widget once.
class Frames : public QObject {
    Q_OBJECT
private slots:
    void handlersChangesArePaintedAsOneFrame_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("wins");
        QTest::addColumn<int>("losses");
        QTest::addColumn<bool>("closeTheRound");
        QTest::newRow("a pick") << "3" << 4 << 5 << false;
        QTest::newRow("a counted round") << "3" << 4 << 5 << true;
        QTest::newRow("a promotion") << "1" << 9 << 3 << true;
        // The click that only counts the round at 4 wins is expected to promote from level 1 at 9
        // wins, and to open the completion screen from level 7.
        QTest::newRow("the completion screen") << "7" << 9 << 3 << true;
    }
    void handlersChangesArePaintedAsOneFrame()
    {
        QFETCH(QString, level);
        QFETCH(int, wins);
        QFETCH(int, losses);
        QFETCH(bool, closeTheRound);
        GameFolder folder;
        folder.addAllPictures();
        writeFile(QStringLiteral("DATA/Name.txt"), "Zorvel\r\n");
        writeFile(QStringLiteral("DATA/Record.txt"), "42\r\n");
        TForm1 form;
        handle(form, &TForm1::FormCreate, &form);
        // Written after FormCreate, which starts the game at level 1 and would undo the row's
        // level.
        form.Label10->setText(level);
        form.ProgressBar1->setPosition(wins);
        form.ProgressBar2->setPosition(losses);
        form.resize(1024, 749);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const GestureTiles& scissors = tiles(board::Gesture::Scissors);
        form.Label2->setText(QLatin1String(board::digit(board::Gesture::Scissors)));
        if (closeTheRound)
            handle(form, scissors.pick, form.*scissors.player); // a win is showing
        // No tick may add a frame of its own while the handler's frame is awaited.
        form.Timer1->setInterval(0);
        // Runs the event loop so that paints still pending from the set-up are done before the log
        // starts counting.
        QTest::qWait(50);

        PaintLog log(form);
        log.runHandler(closeTheRound ? &TForm1::Panel1Click : scissors.pick, form.*scissors.player);
        // Stopped again in case the handler gave the timer an interval, since a tick during the
        // wait below could repaint a widget a second time.
        form.Timer1->setInterval(0);
        QCOMPARE(log.paintsInHandler, 0);
        QTRY_VERIFY(!log.paints.isEmpty());
        QCOMPARE(log.mostPaintsOfOneWidget(), 1);
    }
};

QTEST_MAIN(Frames)
#include "test_frames.moc"
