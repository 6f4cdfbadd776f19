/*
 * Builds the game's form afresh in each test and compares it with the layout table, with fixed
 * positions and sizes, and with painted pixels. Some tests read the form without showing it, which
 * is enough for properties, stacking and explicit visibility. Those on scroll bars, painting and
 * focus show it and wait until it is exposed. The completion screen, Panel2, has no child widgets
 * until it first becomes visible, so a test has to show it before it uses any of them.
 */
#include "assets/pictures.h"
#include "support/error_recorder.h"
#include "widgets/button.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/picture_box.h"
#include "widgets/progress_bar.h"
#include "widgets/text_area.h"
#include "widgets/text_field.h"
#include "widgets/timer.h"
#include "window/form.h"
#include "window/layout.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

namespace {
// Qt keeps sibling widgets in stacking order in the parent's list of children, the topmost last,
// so a higher index lies above a lower one. Only indexes under the same parent can be compared.
int stackIndex(QWidget* widget)
{
    return widget->parentWidget()->children().indexOf(widget);
}
} // namespace

class Board : public QObject {
    Q_OBJECT
private slots:
    // The builder applies every row as written, whatever the kind of its widget. The completion
    // screen's widgets are made only as it first shows, and then as their rows say.
    void everyWidgetStartsWhereAndAsItsRowSays()
    {
        TForm1 form;
        const auto onTheCompletionScreen = [](const layout::WidgetRow& row) {
            return row.parent == &TForm1::Panel2;
        };
        // A failed QVERIFY2 leaves only this lambda, so the loops go on and report the other rows
        // too, each under its row's name.
        const auto check = [&form](const layout::WidgetRow& row) {
            QWidget* widget = layout::widget(form, row);
            const QByteArray name(row.name);
            QVERIFY2(widget, name);
            // A row without a parent belongs to the form's client area.
            QVERIFY2(widget->parentWidget() ==
                         (row.parent ? static_cast<QWidget*>(form.*row.parent) : form.client()),
                     name);
            // Only the corner is compared, not the size, as a label's size follows its text and
            // font.
            QVERIFY2(widget->pos() == row.bounds.topLeft(), name);
            // The form is not shown here, so isVisible() would be false for every widget;
            // isHidden() tells the widget's own setting.
            QVERIFY2(widget->isHidden() == !row.visible, name);
            // A row with a null text says nothing about the text; an empty one is still compared.
            if (!row.text)
                return;
            const QString text = QString::fromUtf8(row.text);
            if (auto* label = qobject_cast<QLabel*>(widget))
                QVERIFY2(label->text() == text, name);
            else if (auto* panel = dynamic_cast<widgets::Panel*>(widget))
                QVERIFY2(panel->text() == text, name);
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                QVERIFY2(button->text() == text, name);
            else if (auto* field = qobject_cast<QLineEdit*>(widget))
                QVERIFY2(field->text() == text, name);
        };
        int completionRows = 0;
        for (const layout::WidgetRow& row : layout::table()) {
            // A timer is no QWidget and has no place or parent to compare.
            if (std::holds_alternative<widgets::Timer * TForm1::*>(row.member))
                continue;
            if (onTheCompletionScreen(row)) {
                // Before the screen is first shown, the form's pointer for such a row has to be
                // null.
                QVERIFY2(!layout::widget(form, row), row.name);
                ++completionRows;
            } else {
                check(row);
            }
        }
        // Without any such row the checks on the completion screen would pass without having
        // tested anything.
        QVERIFY(completionRows > 0);
        QVERIFY(form.Panel2->findChildren<QWidget*>().isEmpty());

        form.Panel2->setVisible(true);
        // Now that the screen has been shown, its rows must hold like the others.
        for (const layout::WidgetRow& row : layout::table())
            if (onTheCompletionScreen(row))
                check(row);
    }

    void bannerPanelHasItsDesignedSizeAndTheCountersStartEmpty()
    {
        TForm1 form;
        QCOMPARE(form.Panel1->size(), QSize(417, 89));
        QCOMPARE(form.Panel2->size(), QSize(1017, 741));
        QCOMPARE(form.ProgressBar1->position(), 0);
        QCOMPARE(form.ProgressBar2->position(), 0);
        QCOMPARE(form.ProgressBar3->position(), 0);
        QCOMPARE(form.ProgressBar1->max(), 10);
        QCOMPARE(form.ProgressBar2->max(), 20);
        QCOMPARE(form.ProgressBar3->max(), 100000);
    }

    // The attempt bar starts hidden, so it counts past its maximum.
    void theBoardsBarsClampButTheHiddenAttemptBarDoesNot()
    {
        TForm1 form;
        // One past the maximum of 10 comes back to 10, and below, -3 comes back to 0, so the
        // board's bars are held at both ends.
        form.ProgressBar1->setPosition(11);
        QCOMPARE(form.ProgressBar1->position(), 10);
        form.ProgressBar2->setPosition(-3);
        QCOMPARE(form.ProgressBar2->position(), 0);
        form.ProgressBar3->setPosition(100001);
        QCOMPARE(form.ProgressBar3->position(), 100001);
    }

    void windowedWidgetsStackAbovePicturesAndLabelsInTableOrder()
    {
        TForm1 form;
        // From the topmost down; comparing each with the one before it proves the order of the
        // whole list. Panel1 is the lowest, so a picture or label below it is below all five.
        const QList<QWidget*> fromTop = {form.Panel2, form.ProgressBar3, form.ProgressBar2,
                                         form.ProgressBar1, form.Panel1};
        for (int i = 1; i < fromTop.size(); ++i)
            QVERIFY2(stackIndex(fromTop[i - 1]) > stackIndex(fromTop[i]),
                     qPrintable(fromTop[i]->objectName()));
        for (QWidget* graphic :
             {static_cast<QWidget*>(form.Image10), static_cast<QWidget*>(form.Label13),
              static_cast<QWidget*>(form.Image1)})
            QVERIFY(stackIndex(graphic) < stackIndex(form.Panel1));
        QVERIFY(stackIndex(form.Image4) > stackIndex(form.Image1));

        // Showing and hiding changes no stacking: the blue tile lies over the red one.
        form.Image4->setVisible(true);
        form.Panel2->setVisible(true);
        form.Panel2->setVisible(false);
        // The point lies inside both tiles. childAt passes over hidden widgets, so it finds the
        // blue tile only because that was made visible above.
        QCOMPARE(form.client()->childAt(560, 150), form.Image4);
        QVERIFY(stackIndex(form.Panel2) > stackIndex(form.ProgressBar3));
    }

    void windowHasTheGameTitleAndGreyBackground()
    {
        TForm1 form;
        QCOMPARE(form.windowTitle(), QStringLiteral("ТРИЛАДА"));
        QCOMPARE(form.client()->palette().color(QPalette::Window), QColor(128, 128, 128));
        QVERIFY(!form.windowIcon().isNull());
    }

    void windowScrollsOnlyWhenAVisibleWidgetReachesPastTheClientArea()
    {
        TForm1 form;
        form.resize(1024, 749);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!form.horizontalScrollBar()->isVisible());
        QVERIFY(!form.verticalScrollBar()->isVisible());
        form.resize(600, 400);
        // The scroll bars may appear only after further events are handled, so the first check
        // waits; by then the second can be read at once.
        QTRY_VERIFY(form.horizontalScrollBar()->isVisible());
        QVERIFY(form.verticalScrollBar()->isVisible());
    }

    void labelGrowsToTheRightKeepingItsLeftAndTop()
    {
        TForm1 form;
        const int oneDigit = form.Label12->width();
        form.Label12->setText(QStringLiteral("123456"));
        // Text of six digits must leave the corner where it was, so the whole growth goes to the
        // right.
        QCOMPARE(form.Label12->pos(), QPoint(800, 368));
        QVERIFY(form.Label12->width() > 4 * oneDigit);
        form.Label10->setText(QStringLiteral("77"));
        QCOMPARE(form.Label10->x(), 120);

        // An emptied label keeps the height of one line in its font and does not shrink to
        // nothing.
        form.Label3->setText(QString());
        QCOMPARE(form.Label3->height(), QFontMetrics(form.Label3->font()).height());
        QVERIFY(form.Label3->height() > 30);
    }

    void smallerBlueTileLeavesTheRedFringeVisible()
    {
        TForm1 form;
        form.Image4->setVisible(true);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage board = form.client()->grab().toImage();
        const QImage red = assets::picture("red_rock");
        const QImage blue = assets::picture("blue_rock");
        // The blue picture covers columns and rows 0 to 97 of the tile, so those numbered 98 are
        // the first where the red one can show through.
        QCOMPARE(blue.size(), QSize(98, 98));
        for (int along : {10, 50, 90}) {
            // The tiles' corner is at (536, 112) in the client area. Column 98 is x = 634 on the
            // board and must be red, while column 97, at x = 633, is still blue. Three points
            // along each side stand for the whole fringe.
            QCOMPARE(board.pixelColor(536 + 98, 112 + along), red.pixelColor(98, along));
            QCOMPARE(board.pixelColor(536 + along, 112 + 98), red.pixelColor(along, 98));
            QCOMPARE(board.pixelColor(536 + 97, 112 + along), blue.pixelColor(97, along));
        }
        // The box is 100 wide: past the 99-pixel picture the window's grey shows.
        QCOMPARE(board.pixelColor(536 + 99, 112 + 50), QColor(128, 128, 128));
    }

    void keyboardFocusSelectsTheWholeNameAndTabLeavesTheListView()
    {
        TForm1 form;
        form.Panel2->setVisible(true);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        // A widget gets the keyboard focus only in the active window, so the focus changes below
        // have to wait for that.
        QTRY_VERIFY(form.isActiveWindow());
        // Selects two letters first, so that the full selection checked below can come only from
        // the new focus. Button1 takes the focus in between to make sure that Edit1 really gains
        // it.
        form.Edit1->setSelection(0, 2);
        form.Button1->setFocus(Qt::TabFocusReason);
        form.Edit1->setFocus(Qt::TabFocusReason);
        QCOMPARE(form.Edit1->selectedText(), QStringLiteral("Zorvel"));
        QCOMPARE(form.Edit1->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(form.Edit1->height(), QFontMetrics(form.Edit1->font()).height() + 8);

        form.RichEdit1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.RichEdit1, Qt::Key_A);
        QTest::keyClick(form.RichEdit1, Qt::Key_Return);
        QTest::keyClick(form.RichEdit1, Qt::Key_B);
        QCOMPARE(form.RichEdit1->text(), QStringLiteral("a\nb"));
        // Tab must move the focus on and not be typed into the list, as a text editor would do by
        // default.
        QTest::keyClick(form.RichEdit1, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.RichEdit2); // the hidden Button2 is passed over
        QCOMPARE(form.RichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
};

QTEST_MAIN(Board)
#include "test_board.moc"
