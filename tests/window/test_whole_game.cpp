#include "support/game_folder.h"
#include "support/handlers.h"
#include "support/rounds.h"
#include "widgets/button.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/picture_box.h"
#include "widgets/progress_bar.h"
#include "widgets/text_area.h"
#include "widgets/text_field.h"
#include "window/board.h"
#include "window/form.h"
#include "window/list_views.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWindow>

// Plays a whole game on the real window with mouse clicks delivered through the window system,
// from level 1 to a saved hall of fame. The computer's hand flickers on its own timer; every
// pick reads the gesture it shows and clicks it (or, for a planned loss, another one) at once.
class WholeGame : public QObject {
    Q_OBJECT

    TForm1* form = nullptr;

    void click(QWidget* widget, QPoint at)
    {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, widget->mapTo(form, at));
    }

    void playRound(bool win)
    {
        QTRY_VERIFY(board::gestureShown(form->Label2->text()));
        click(form->*tiles(gestureToPick(*form, win)).player, {50, 50});
        QCOMPARE(form->Label1->text(),
                 win ? QStringLiteral("ВЫЙГРАЛ") : QStringLiteral("ПРОИГРАЛ"));
        // A click on a result word does nothing; the grey background closes the round.
        click(form->Label8, {5, 5});
        QCOMPARE(form->Panel1->width(), 1023);
        click(form->Panel1, {900, 650});
        QCOMPARE(form->Panel1->width(), 417);
    }

private slots:
    void playerClimbsAllSevenLevelsAndJoinsTheHallOfFame()
    {
        GameFolder folder;
        folder.addAllPictures();
        {
            widgets::TextArea names;
            names.setText(QStringLiteral("Алёна\nБогдан\n"));
            widgets::TextArea records;
            records.setText(QStringLiteral("57\n83\n"));
            views::saveLists({{names, QStringLiteral("DATA/Name.txt")},
                              {records, QStringLiteral("DATA/Record.txt")}});
        }

        TForm1 window;
        form = &window;
        handle(window, &TForm1::FormCreate, &window);
        window.resize(1024, 749);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        int attempts = 0;
        for (int level = 1; level <= 7; ++level) {
            QCOMPARE(window.Label10->text(), QString::number(level));
            const QColor shown = window.Image10->grab().toImage().pixelColor(100, 100);
            QVERIFY2(qAbs(shown.hue() - GameFolder::levelColour(level).hue()) < 8,
                     qPrintable(shown.name()));
            if (level == 3) { // a few losses on the way: counted, but not enough to fall
                for (int i = 0; i < 3; ++i, ++attempts)
                    playRound(false);
                QCOMPARE(window.ProgressBar2->position(), 3);
            }
            for (int win = 1; win <= 10; ++win, ++attempts) {
                playRound(true);
                if (win < 10)
                    QCOMPARE(window.ProgressBar1->position(), win);
            }
        }
        QCOMPARE(window.Label12->text(), QString::number(attempts));
        QVERIFY(window.Panel2->isVisible());
        QCOMPARE(window.Panel2->text(), QString::number(attempts));
        QCOMPARE(views::readText(*window.RichEdit1), QStringLiteral("Алёна\r\nБогдан\r\n"));

        // The name field has the focus with its text selected: typing replaces the suggestion.
        window.client()->grab().save(
            QDir(QStringLiteral(TRILADA_BINARY_DIR)).filePath(QStringLiteral("completion.png")));
        QCOMPARE(QApplication::focusWidget(), window.Edit1);
        for (QChar letter : QStringLiteral("Мирон")) // QTest's key clicks know only ASCII
            QTest::sendKeyEvent(QTest::Click, window.Edit1, Qt::Key_unknown, QString(letter),
                                Qt::NoModifier);
        QCOMPARE(window.Edit1->text(), QStringLiteral("Мирон"));
        click(window.Button1, window.Button1->rect().center());
        QVERIFY(window.Button1->isHidden());
        click(window.Button2, window.Button2->rect().center());

        widgets::TextArea names, records;
        views::loadList(names, QStringLiteral("DATA/Name.txt"));
        views::loadList(records, QStringLiteral("DATA/Record.txt"));
        QCOMPARE(views::readText(names), QStringLiteral("Алёна\r\nБогдан\r\nМирон\r\n"));
        QCOMPARE(views::readText(records), QStringLiteral("57\r\n83\r\n%1\r\n").arg(attempts));
        form = nullptr;
    }
};

QTEST_MAIN(WholeGame)
#include "test_whole_game.moc"
