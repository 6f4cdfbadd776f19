/*
 * Calls TForm1's handlers directly and checks the widgets that hold the form's state: the level in
 * Label10, wins and losses in two progress bars, attempts in a third. A round has two steps, in
 * this order: a pick compares its gesture with Label2, shows the result over the board and counts
 * the attempt; a click on Panel1 then counts the win or loss, restores the board and may change
 * the level. A new level loads its picture from DATA, while the tenth win on level 7 opens the
 * completion screen, whose buttons extend and save two lists.
 */
#include "support/error_recorder.h"
#include "support/files.h"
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
#include "widgets/timer.h"
#include "window/board.h"
#include "window/form.h"
#include "window/list_views.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <QThread>

namespace {

const QString won = QStringLiteral("ВЫЙГРАЛ");
const QString lost = QStringLiteral("ПРОИГРАЛ");
const QString bannerCaption = QStringLiteral("ПРОИГРАЛ        ВЫЙГРАЛ");

// No tick moves the hand in these tests: it shows what the test sets.
void playRoundAgainstScissors(TForm1& form, bool win)
{
    // Every pick loses against an empty Label2, so a gesture has to be set before playRound can
    // win.
    form.Label2->setText(QLatin1String(board::digit(board::Gesture::Scissors)));
    playRound(form, win);
}

// The bar positions are the counts themselves, and closing a round adds one: with 9 wins set, the
// next win is the tenth.
void setCounters(TForm1& form, int wins, int losses)
{
    form.ProgressBar1->setPosition(wins);
    form.ProgressBar2->setPosition(losses);
}

// grab renders the widget off screen, so what lies over the window on the desktop does not matter.
QColor shownColour(TForm1& form)
{
    return form.Image10->grab().toImage().pixelColor(150, 200);
}

// JPEG changes colours slightly, so each channel may differ by up to 11: 200 and 211 match, 200
// and 212 do not.
bool near(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 &&
           qAbs(a.blue() - b.blue()) < 12;
}

} // namespace

class Rounds : public QObject {
    Q_OBJECT
private slots:
    void pickWinsExactlyWhenItShowsTheComputersGesture_data()
    {
        QTest::addColumn<board::Gesture>("gesture");
        QTest::addColumn<QString>("computer");
        QTest::addColumn<QString>("result");
        // The empty entry stands for a hand that shows no gesture, against which every pick loses.
        // With n gestures the loops make n times n + 1 rows, n of them wins.
        QStringList shown = {QString()};
        for (board::Gesture gesture : board::gestures)
            shown.append(QLatin1String(board::digit(gesture)));
        for (board::Gesture gesture : board::gestures)
            for (const QString& computer : shown)
                QTest::addRow("pick %s against \"%s\"", board::digit(gesture), qPrintable(computer))
                    << gesture << computer
                    << (computer == QLatin1String(board::digit(gesture)) ? won : lost);
    }
    void pickWinsExactlyWhenItShowsTheComputersGesture()
    {
        QFETCH(board::Gesture, gesture);
        QFETCH(QString, computer);
        QFETCH(QString, result);
        TForm1 form;
        form.Label2->setText(computer);
        // The form lives in the test's thread, so invokeMethod runs the lambda before it returns
        // and the labels can be checked next. tiles gives pointers to members, which lets one test
        // body press the picture of any gesture.
        QMetaObject::invokeMethod(
            &form, [&] { handle(form, tiles(gesture).pick, form.*tiles(gesture).player); });
        for (widgets::Label* word :
             {form.Label1, form.Label6, form.Label7, form.Label8, form.Label9})
            QCOMPARE(word->text(), result);
        // The form is not shown in this test, so isVisible would be false for every child;
        // isHidden tells whether the picture itself was hidden.
        for (board::Gesture other : board::gestures)
            QCOMPARE((form.*tiles(other).player)->isHidden(), other != gesture);
    }

    void pickShowsTheResultScreenOverTheBoard()
    {
        TForm1 form;
        handle(form, &TForm1::Timer1Timer, form.Timer1);
        handle(form, &TForm1::Image7Click, form.Image7);
        QCOMPARE(form.Panel1->geometry(), QRect(0, 0, 1023, 740));
        QCOMPARE(form.Panel1->text(), QString());
        // The interval rises to 5,000,000 while a result shows; closing it brings back 80, so
        // ticks come 62,500 times less often in between.
        QCOMPARE(form.Timer1->interval(), 5'000'000);
        QCOMPARE(form.ProgressBar3->position(), 1);
        QCOMPARE(form.Label12->text(), QStringLiteral("1"));
        QCOMPARE(form.Label8->pos(), QPoint(600, 408));
        // The win and loss bars stay visible above the enlarged banner.
        QCOMPARE(form.client()->childAt(300, 262), form.ProgressBar1);
        // childAt returns the front-most visible child at a point, so these checks fix the
        // stacking order: the bars and Label1 in front of the panel, and at (900, 600) the panel
        // in front of whatever lies there.
        QCOMPARE(form.client()->childAt(700, 262), form.ProgressBar2);
        QCOMPARE(form.client()->childAt(900, 600), form.Panel1);
        QCOMPARE(form.client()->childAt(200, 30), form.Label1);
    }

    void attemptCountGoesOnPastTheBarsMaximum()
    {
        TForm1 form;
        form.ProgressBar3->setPosition(100000);
        handle(form, &TForm1::Image9Click, form.Image9);
        QCOMPARE(form.Label12->text(), QStringLiteral("100001"));
    }

    void closingTheResultCountsItAndRestoresTheBoard()
    {
        // Declared before the form, so the form is destroyed first and the folder outlives it; the
        // other tests keep this order too.
        GameFolder folder;
        TForm1 form;
        playRoundAgainstScissors(form, true);
        QCOMPARE(form.ProgressBar1->position(), 1);
        QCOMPARE(form.ProgressBar2->position(), 0);
        QCOMPARE(form.Panel1->geometry(), QRect(296, 8, 417, 89));
        QCOMPARE(form.Panel1->text(), bannerCaption);
        QCOMPARE(form.Label1->text(), QStringLiteral("или"));
        QCOMPARE(form.Label6->text(), won); // outside the restored banner, unseen
        QCOMPARE(form.Timer1->interval(), 80);
        QVERIFY(!form.Image7->isHidden() && !form.Image8->isHidden() && !form.Image9->isHidden());

        // A click on the banner between rounds reads "или": a loss.
        handle(form, &TForm1::Panel1Click, form.Panel1);
        QCOMPARE(form.ProgressBar2->position(), 1);
        QCOMPARE(form.ProgressBar1->position(), 1);
    }

    void countersMoveThePlayerAlongTheLadder_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<int>("wins");
        QTest::addColumn<int>("losses");
        QTest::addColumn<bool>("win");
        QTest::addColumn<QString>("newLevel");
        QTest::addColumn<int>("newWins");
        QTest::addColumn<int>("newLosses");
        // The tenth win clears both bars, so the eight losses do not follow the player to level 2.
        QTest::newRow("ten wins on level 1 with eight losses")
            << "1" << 9 << 8 << true << "2" << 0 << 0;
        // The twentieth loss clears only the loss bar: the seven wins go along to level 3.
        QTest::newRow("twenty losses on level 4 with seven wins")
            << "4" << 7 << 19 << false << "3" << 7 << 0;
        QTest::newRow("twenty losses on level 1") << "1" << 3 << 19 << false << "1" << 3 << 0;
        QTest::newRow("ten wins on level 6") << "6" << 9 << 0 << true << "7" << 0 << 0;
        QTest::newRow("twenty losses on level 7") << "7" << 0 << 19 << false << "6" << 0 << 0;
    }
    void countersMoveThePlayerAlongTheLadder()
    {
        QFETCH(QString, level);
        QFETCH(int, wins);
        QFETCH(int, losses);
        QFETCH(bool, win);
        QFETCH(QString, newLevel);
        QFETCH(int, newWins);
        QFETCH(int, newLosses);
        GameFolder folder;
        folder.addAllPictures();
        TForm1 form;
        // FormCreate puts up the picture of level 1, so the pictures must already be in the
        // folder.
        handle(form, &TForm1::FormCreate, &form);
        // Only the number changes; the picture of level 1 stays up until a level change loads
        // another.
        form.Label10->setText(level);
        setCounters(form, wins, losses);
        form.show();
        playRoundAgainstScissors(form, win);
        QCOMPARE(form.Label10->text(), newLevel);
        QCOMPARE(form.ProgressBar1->position(), newWins);
        QCOMPARE(form.ProgressBar2->position(), newLosses);
        const int shownLevel = newLevel == level ? 1 : newLevel.toInt(); // level 1's picture stays
        QVERIFY2(near(shownColour(form), GameFolder::levelColour(shownLevel)),
                 qPrintable(shownColour(form).name()));
    }

    void tenthWinOnLevelSevenOpensTheCompletionScreen()
    {
        GameFolder folder;
        // The lists are read when the completion screen opens, so the files must exist before the
        // tenth win.
        writeFile(QStringLiteral("DATA/Name.txt"), "\xc0\xed\xff\r\n"); // "Аня" in Windows-1251
        writeFile(QStringLiteral("DATA/Record.txt"), "42\r\n");
        TForm1 form;
        form.Label10->setText(QStringLiteral("7"));
        form.ProgressBar3->setPosition(316);
        // The attempts go from 316 to 317 at the pick; 9 wins become 10, while 19 losses stay one
        // short of the twenty that would move the player down.
        setCounters(form, 9, 19);
        playRoundAgainstScissors(form, true);
        QVERIFY(!form.Panel2->isHidden());
        QCOMPARE(form.Panel2->text(), QStringLiteral("317"));
        QCOMPARE(form.Label10->text(), QStringLiteral("7"));
        QCOMPARE(form.ProgressBar1->position(), 0);
        QCOMPARE(form.ProgressBar2->position(), 0);
        QCOMPARE(views::readText(*form.RichEdit1), QStringLiteral("Аня\r\n"));
        QCOMPARE(views::readText(*form.RichEdit2), QStringLiteral("42\r\n"));
    }

    void failedPictureLoadLeavesTheLevelAndRetriesOnTheNextClick()
    {
        GameFolder folder;
        // Only level 1 has a picture, so the move to level 2 must fail on DATA/1/2.jpg.
        folder.addPictures({1});
        ErrorRecorder errors;
        TForm1 form;
        handle(form, &TForm1::FormCreate, &form);
        form.show();
        setCounters(form, 9, 5);
        playRoundAgainstScissors(form, true);
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY2(
            errors.messages.first().startsWith(
                QStringLiteral("Cannot open file \"%1/DATA/1/2.jpg\". ").arg(QDir::currentPath())),
            qPrintable(errors.messages.first()));
        QCOMPARE(form.Label10->text(), QStringLiteral("1"));
        // The count stays at 10 instead of being cleared, and this is what lets the next click try
        // the level change again.
        QCOMPARE(form.ProgressBar1->position(), 10);
        QCOMPARE(form.ProgressBar2->position(), 5);
        QVERIFY(near(shownColour(form), GameFolder::levelColour(1)));
        QCOMPARE(form.Panel1->text(), bannerCaption); // the steps before the error stay done

        folder.addPictures({2});
        // This round is lost, yet the level moves up: the wins still stand at 10 when the click
        // checks them. The sixth loss is cleared along with them.
        playRoundAgainstScissors(form, false);
        QCOMPARE(errors.messages.size(), 1);
        QCOMPARE(form.Label10->text(), QStringLiteral("2"));
        QCOMPARE(form.ProgressBar1->position(), 0);
        QCOMPARE(form.ProgressBar2->position(), 0);
    }

    // The picture of the next level is read while the result shows; the click that moves the
    // level still shows the file as it is then.
    void levelPictureChangedWhileTheResultShowsIsTakenAsItIsAtTheClick_data()
    {
        QTest::addColumn<bool>("thereAtThePick");
        QTest::addColumn<bool>("thereAtTheClick");
        QTest::newRow("rewritten") << true << true;
        QTest::newRow("removed") << true << false;
        QTest::newRow("put there") << false << true;
    }
    void levelPictureChangedWhileTheResultShowsIsTakenAsItIsAtTheClick()
    {
        QFETCH(bool, thereAtThePick);
        QFETCH(bool, thereAtTheClick);
        GameFolder folder;
        folder.addPictures(thereAtThePick ? std::initializer_list<int>{1, 2}
                                          : std::initializer_list<int>{1});
        ErrorRecorder errors;
        TForm1 form;
        handle(form, &TForm1::FormCreate, &form);
        form.show();
        // The pick below has to be a win, the tenth, or the click would not change the level.
        // Image8 must therefore be the scissors.
        setCounters(form, 9, 0);
        form.Label2->setText(QLatin1String(board::digit(board::Gesture::Scissors)));
        handle(form, &TForm1::Image8Click, form.Image8);
        QThread::msleep(100); // the player's moment before the click: the reading is done
        // In the row that starts without the file, remove just returns false, and the result is
        // not needed.
        QFile::remove(QStringLiteral("DATA/1/2.jpg"));
        if (thereAtTheClick) {
            QImage picture(305, 457, QImage::Format_RGB32);
            // The colour of level 5 tells the new file apart from the picture of level 2 that may
            // have been read at the pick.
            picture.fill(GameFolder::levelColour(5));
            QVERIFY(picture.save(QStringLiteral("DATA/1/2.jpg"), "JPG", 95));
        }
        handle(form, &TForm1::Panel1Click, form.Panel1);

        if (thereAtTheClick) {
            QCOMPARE(errors.messages, QStringList());
            QCOMPARE(form.Label10->text(), QStringLiteral("2"));
            QVERIFY2(near(shownColour(form), GameFolder::levelColour(5)),
                     qPrintable(shownColour(form).name()));
        } else {
            // With the file gone, the picture read earlier must not be used: the click reports an
            // error and the level stays at 1.
            QCOMPARE(errors.messages.size(), 1);
            QVERIFY(errors.messages.first().startsWith(QStringLiteral("Cannot open file")));
            QCOMPARE(form.Label10->text(), QStringLiteral("1"));
            QVERIFY(near(shownColour(form), GameFolder::levelColour(1)));
        }
    }

    void missingNamesListStopsBeforeTheRecordsList()
    {
        GameFolder folder;
        // The records file exists, so an empty RichEdit2 proves that loading stopped at the
        // missing names file.
        writeFile(QStringLiteral("DATA/Record.txt"), "42\r\n");
        ErrorRecorder errors;
        TForm1 form;
        form.Label10->setText(QStringLiteral("7"));
        setCounters(form, 9, 0);
        playRoundAgainstScissors(form, true);
        QVERIFY(!form.Panel2->isHidden());
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY(errors.messages.first().startsWith(QStringLiteral("Cannot open file \"")));
        QVERIFY(errors.messages.first().contains(QStringLiteral("DATA/Name.txt")));
        QCOMPARE(form.RichEdit2->text(), QString());
    }

    void completionButtonsAppendOnceAndSaveBothLists()
    {
        GameFolder folder;
        QDir().mkpath(QStringLiteral("DATA"));
        TForm1 form;
        form.Label12->setText(QStringLiteral("73"));
        // Panel2 is shown by hand, which spares the way through seven levels. A new form already
        // offers the name Zorvel in Edit1.
        form.Panel2->setVisible(true);
        handle(form, &TForm1::Button1Click, form.Button1);
        QCOMPARE(views::readText(*form.RichEdit1), QStringLiteral("Zorvel\r\n"));
        QCOMPARE(views::readText(*form.RichEdit2), QStringLiteral("73\r\n"));
        // Button1 hides after one use, so that a second click cannot add the name again, while
        // Button2 stays available.
        QVERIFY(form.Button1->isHidden());
        QVERIFY(!form.Button2->isHidden());

        handle(form, &TForm1::Button2Click, form.Button2);
        handle(form, &TForm1::Button2Click,
               form.Button2); // saving again writes the same files again
        widgets::TextArea names, records;
        views::loadList(names, QStringLiteral("DATA/Name.txt"));
        views::loadList(records, QStringLiteral("DATA/Record.txt"));
        QCOMPARE(views::readText(names), QStringLiteral("Zorvel\r\n"));
        QCOMPARE(views::readText(records), QStringLiteral("73\r\n"));
    }

    void nameIsSavedExactlyAsTyped()
    {
        GameFolder folder;
        QDir().mkpath(QStringLiteral("DATA"));
        TForm1 form;
        form.Panel2->setVisible(true);
        // The name has a non-breaking space, braces and a backslash, which RTF would read as
        // markup, and a Chinese character that Windows-1251 lacks.
        const QString name = QStringLiteral("Ян\u00a0Ли }{\\b 李");
        form.Edit1->setText(name);
        handle(form, &TForm1::Button1Click, form.Button1);
        handle(form, &TForm1::Button2Click, form.Button2);
        widgets::TextArea names;
        views::loadList(names, QStringLiteral("DATA/Name.txt"));
        QCOMPARE(views::readText(names), name + QStringLiteral("\r\n"));
    }

    // Pasted at the cursor after "Zor"; the list view gets the field's one line.
    void pastedLineBreaksBecomeSpacesAndReadyAddsOneNameLine_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("cursor");
        // The cursor ends after the pasted part: 3 before it plus the 3 of "a b" make 6.
        QTest::newRow("CR LF is one space") << "a\r\nb"
                                            << "Zora bvel" << 6;
        QTest::newRow("lone LF and lone CR") << "a\nb\rc"
                                             << "Zora b cvel" << 8;
        QTest::newRow("two CR LF in a row") << "\r\n\r\n"
                                            << "Zor  vel" << 5;
        QTest::newRow("line and paragraph separators")
            << QStringLiteral("a\u2028b\u2029") << "Zora b vel" << 7;
        QTest::newRow("frame marks of a text document")
            << QStringLiteral("a\uFDD0b\uFDD1") << "Zora b vel" << 7;
        QTest::newRow("a copied line with its break") << "Мирон\r\n"
                                                      << "ZorМирон vel" << 9;
    }
    void pastedLineBreaksBecomeSpacesAndReadyAddsOneNameLine()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, name);
        QFETCH(int, cursor);
        TForm1 form;
        form.Panel2->setVisible(true);
        form.Edit1->setCursorPosition(3);
        QGuiApplication::clipboard()->setText(pasted);
        form.Edit1->paste();
        QCOMPARE(form.Edit1->text(), name);
        QCOMPARE(form.Edit1->cursorPosition(), cursor);
        handle(form, &TForm1::Button1Click, form.Button1);
        QCOMPARE(views::readText(*form.RichEdit1), name + QStringLiteral("\r\n"));
        QCOMPARE(views::readText(*form.RichEdit2), QStringLiteral("0\r\n"));
    }

    void nameSetWithLineBreaksIsOneLine()
    {
        TForm1 form;
        form.Panel2->setVisible(true);
        // setText follows the same rule as pasting: CR LF becomes one space, and the final LF
        // leaves a space at the end.
        form.Edit1->setText(QStringLiteral("Ян\r\nЛи\n"));
        QCOMPARE(form.Edit1->text(), QStringLiteral("Ян Ли "));
    }

    void emptyNameAddsOnlyTheAttemptCount()
    {
        TForm1 form;
        form.Panel2->setVisible(true);
        form.Edit1->clear();
        handle(form, &TForm1::Button1Click, form.Button1);
        // An empty entry adds no line, but the attempt count, 0 without any round played, is added
        // all the same.
        QCOMPARE(views::readText(*form.RichEdit1), QString());
        QCOMPARE(views::readText(*form.RichEdit2), QStringLiteral("0\r\n"));
    }

    void failedSaveKeepsTheScreenAndCanBeRetried()
    {
        GameFolder folder; // no DATA folder yet
        ErrorRecorder errors;
        TForm1 form;
        form.Panel2->setVisible(true);
        handle(form, &TForm1::Button1Click, form.Button1);
        handle(form, &TForm1::Button2Click, form.Button2);
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY2(errors.messages.first().startsWith(
                     QStringLiteral("Cannot create file \"%1/DATA/Name.txt\". ")
                         .arg(QDir::currentPath())),
                 qPrintable(errors.messages.first()));
        // The names are saved first, and their failure stops the save before the records.
        QVERIFY(!QFile::exists(QStringLiteral("DATA/Record.txt")));
        QVERIFY(!QDir(QStringLiteral("DATA")).exists()); // no folder is created
        QVERIFY(!form.Button2->isHidden());

        QDir().mkpath(QStringLiteral("DATA"));
        handle(form, &TForm1::Button2Click, form.Button2);
        // Still one message in all: the second click saved both files without an error.
        QCOMPARE(errors.messages.size(), 1);
        QVERIFY(QFile::exists(QStringLiteral("DATA/Name.txt")));
        QVERIFY(QFile::exists(QStringLiteral("DATA/Record.txt")));
    }
};

QTEST_MAIN(Rounds)
#include "test_rounds.moc"
