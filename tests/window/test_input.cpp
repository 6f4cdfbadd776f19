/*
 * Drives the window with simulated keys and mouse events and checks where they end up. The cases
 * cover the two buttons that replace each other on the completion screen, the order of the Tab key
 * and the keys that must not scroll the board. Setting Panel2 visible opens the completion screen
 * without playing a game. Cases that depend on focus first wait for the window to be active,
 * because focusWidget() is null until then.
 */
#include "support/game_folder.h"
#include "support/handlers.h"
#include "widgets/button.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/text_area.h"
#include "widgets/text_field.h"
#include "window/form.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

namespace {

// Presses Tab the given number of times and returns the name of the widget focused after each
// press. Some widget must hold the focus at the call, as the first key is sent to it.
QStringList tabStops(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        names << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                              : QStringLiteral("(none)"));
    }
    return names;
}

} // namespace

class Input : public QObject {
    Q_OBJECT
private slots:
    void doubleClickOnReadyAlsoPressesSaveThatAppearsInItsPlace()
    {
        GameFolder folder;
        // Saving writes into DATA, and opening a file for writing does not create its folder.
        QDir().mkpath(QStringLiteral("DATA"));
        TForm1 form;
        form.Panel2->setVisible(true);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Sent to the window at a fixed point and not to Button1 itself, so each press goes to the
        // widget lying there at that moment. The first press hides Button1, and the second then
        // reaches the button in its place.
        QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, {},
                           form.Button1->mapTo(&form, form.Button1->rect().center()));
        QVERIFY(form.Button1->isHidden());
        QVERIFY(QFile::exists(QStringLiteral("DATA/Name.txt")));
        QVERIFY(QFile::exists(QStringLiteral("DATA/Record.txt")));
    }

    // Whether the keyboard or the pointer pressed "Готово", the keys after it go to "Сохранить"
    // and edit no list.
    void keysAfterReadyGoToSaveAndNeverEditAList_data()
    {
        QTest::addColumn<bool>("readyFocused");
        QTest::newRow("ready pressed with Space") << true;
        QTest::newRow("ready clicked") << false;
    }
    void keysAfterReadyGoToSaveAndNeverEditAList()
    {
        QFETCH(bool, readyFocused);
        GameFolder folder;
        QDir().mkpath(QStringLiteral("DATA"));
        TForm1 form;
        form.Label12->setText(QStringLiteral("73"));
        form.Panel2->setVisible(true);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        QTRY_VERIFY(form.isActiveWindow());
        if (readyFocused) {
            form.Button1->setFocus(Qt::TabFocusReason);
            QTest::keyClick(form.Button1, Qt::Key_Space);
        } else {
            // Starts the focus in the entry, where the keys below would change the name if the
            // click did not move the focus on.
            form.Edit1->setFocus(Qt::TabFocusReason);
            QTest::mouseClick(form.Button1, Qt::LeftButton);
        }
        QCOMPARE(QApplication::focusWidget(), form.Button2);
        // Q is the telltale: in a list or the entry it would appear as text, while a focused
        // button ignores it.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Q})
            QTest::keyClick(QApplication::focusWidget(), key);
        QCOMPARE(form.RichEdit1->text(), QStringLiteral("Zorvel\n"));
        QCOMPARE(form.RichEdit2->text(), QStringLiteral("73\n"));
        QCOMPARE(form.Edit1->text(), QStringLiteral("Zorvel"));
        QVERIFY(QFile::exists(QStringLiteral("DATA/Name.txt"))); // Return or Space saved
    }

    void tabVisitsOnlyTheCompletionScreensWidgetsInTableOrder()
    {
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        QTRY_VERIFY(form.isActiveWindow());
        // The board has no widget with a tab place, and the window itself takes no focus.
        QCOMPARE(QApplication::focusWidget(), nullptr);

        form.Panel2->setVisible(true);
        form.Edit1->setFocus(Qt::TabFocusReason);
        // There are four stops, so the fifth Tab shows that the order wraps round: from Edit1 back
        // to Button1.
        QCOMPARE(tabStops(5),
                 QStringList({"Button1", "RichEdit1", "RichEdit2", "Edit1", "Button1"}));
        handle(form, &TForm1::Button1Click, form.Button1);
        form.Edit1->setFocus(Qt::TabFocusReason);
        // Button2 does not inherit Button1's place in the order: it comes between the two lists,
        // and Button1 is hidden and no longer a stop.
        QCOMPARE(tabStops(5),
                 QStringList({"RichEdit1", "Button2", "RichEdit2", "Edit1", "RichEdit1"}));
    }

    void arrowAndPageKeysDoNotScrollTheBoard()
    {
        TForm1 form;
        // Smaller than the board, so that there are scroll bars to move; with the whole board in
        // view the keys could not scroll and the case would prove nothing.
        form.resize(600, 400);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(form.verticalScrollBar()->isVisible());
        form.activateWindow();
        QTRY_VERIFY(form.isActiveWindow());
        // Returns true if both scroll bars stand where they stood before the keys, whatever the
        // starting position was.
        auto keysLeaveTheBoardInPlace = [&form](QWidget* target, QList<Qt::Key> keys) {
            const QPoint scrolled(form.horizontalScrollBar()->value(),
                                  form.verticalScrollBar()->value());
            for (Qt::Key key : keys)
                QTest::keyClick(target, key);
            return QPoint(form.horizontalScrollBar()->value(), form.verticalScrollBar()->value()) ==
                   scrolled;
        };
        // With nothing focused the keys go to the window itself.
        QVERIFY(keysLeaveTheBoardInPlace(&form, {Qt::Key_Down, Qt::Key_Right, Qt::Key_PageDown}));
        // A button passes page keys on to the window. (Its arrow keys move the focus, and the
        // window then brings the newly focused widget into view.)
        form.Panel2->setVisible(true);
        form.Button1->setFocus();
        QVERIFY(keysLeaveTheBoardInPlace(form.Button1, {Qt::Key_PageDown, Qt::Key_End}));
    }
};

QTEST_MAIN(Input)
#include "test_input.moc"
