#include "support/error_recorder.h"
#include "support/game_folder.h"
#include "support/handlers.h"
#include "widgets/button.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/picture_box.h"
#include "widgets/text_area.h"
#include "widgets/text_field.h"
#include "window/form.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

namespace {

enum class Kind { PictureBox, Panel, Label, Button };
// Where the second press of a quick pair lands: on the widget of the first press, on its
// neighbour just beside that spot, or on a widget that the first click made appear there.
enum class Second { Same, Neighbour, Appeared };

QWidget* clickable(Kind kind, QWidget* parent, int& clicks)
{
    auto counting = [&clicks](auto* widget) {
        widget->setOnClick([&clicks](QObject*) { ++clicks; });
        return widget;
    };
    switch (kind) {
    case Kind::PictureBox:
        return counting(new widgets::PictureBox(parent));
    case Kind::Panel:
        return counting(new widgets::Panel(parent));
    case Kind::Label: {
        auto* label = counting(new widgets::Label(parent));
        label->setText(QStringLiteral("ВЫЙГРАЛ"));
        return label;
    }
    case Kind::Button:
        return counting(new widgets::Button(parent));
    }
    return nullptr;
}

// Clicks through the window system's queue, so that Qt pairs the presses into double clicks as
// it does for a real mouse. QTest spaces its clicks a double-click interval apart so that they
// never pair; each later click is brought back to `gap` milliseconds after the one before.
void quickClicks(QWindow* window, const QList<QPoint>& spots, int gap)
{
    for (qsizetype i = 0; i < spots.size(); ++i) {
        if (i > 0)
            QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval - gap;
        QTest::mouseClick(window, Qt::LeftButton, {}, spots[i]);
    }
}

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
    void aPressBelongsToTheWidgetItLandsOn_data()
    {
        QTest::addColumn<Kind>("first");
        QTest::addColumn<Second>("second");
        QTest::addColumn<Kind>("secondKind");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("firstClicks");
        QTest::addColumn<int>("secondClicks");
        QTest::newRow("double click on a picture box")
            << Kind::PictureBox << Second::Same << Kind::PictureBox << 2 << 30 << 1 << 0;
        QTest::newRow("double click on a panel")
            << Kind::Panel << Second::Same << Kind::Panel << 2 << 30 << 1 << 0;
        QTest::newRow("double click on a label")
            << Kind::Label << Second::Same << Kind::Label << 2 << 30 << 1 << 0;
        QTest::newRow("double click on a button")
            << Kind::Button << Second::Same << Kind::Button << 2 << 30 << 1 << 0;
        QTest::newRow("three quick presses on a panel: one pair and a new click")
            << Kind::Panel << Second::Same << Kind::Panel << 3 << 30 << 2 << 0;
        QTest::newRow("second press on the neighbouring picture box")
            << Kind::PictureBox << Second::Neighbour << Kind::PictureBox << 2 << 30 << 1 << 1;
        QTest::newRow("result screen appeared over the picked tile, pressed 150 ms later")
            << Kind::PictureBox << Second::Appeared << Kind::Panel << 2 << 150 << 1 << 1;
        QTest::newRow("result screen appeared over the picked tile, pressed 250 ms later")
            << Kind::PictureBox << Second::Appeared << Kind::Panel << 2 << 250 << 1 << 1;
        QTest::newRow("a button appeared in the place of the double-clicked one")
            << Kind::Button << Second::Appeared << Kind::Button << 2 << 30 << 1 << 1;
        QTest::newRow("a label appeared on the double-clicked panel")
            << Kind::Panel << Second::Appeared << Kind::Label << 2 << 30 << 1 << 1;
    }
    void aPressBelongsToTheWidgetItLandsOn()
    {
        QFETCH(Kind, first);
        QFETCH(Second, second);
        QFETCH(Kind, secondKind);
        QFETCH(int, presses);
        QFETCH(int, gap);
        QFETCH(int, firstClicks);
        QFETCH(int, secondClicks);
        QVERIFY(gap < QGuiApplication::styleHints()->mouseDoubleClickInterval());

        QWidget window;
        window.resize(300, 100);
        int clicksOfFirst = 0, clicksOfSecond = 0;
        QWidget* firstWidget = clickable(first, &window, clicksOfFirst);
        firstWidget->setGeometry(0, 0, 100, 100);
        QWidget* secondWidget = clickable(secondKind, &window, clicksOfSecond);
        secondWidget->setGeometry(second == Second::Neighbour ? 100 : 0, 0, 100, 100);
        secondWidget->setVisible(second == Second::Neighbour);
        if (second == Second::Appeared) {
            auto reveal = [&clicksOfFirst, firstWidget, secondWidget](QObject*) {
                ++clicksOfFirst;
                firstWidget->hide();
                secondWidget->show();
            };
            if (auto* button = dynamic_cast<widgets::Button*>(firstWidget))
                button->setOnClick(reveal);
            else if (auto* box = dynamic_cast<widgets::PictureBox*>(firstWidget))
                box->setOnClick(reveal);
            else if (auto* panel = dynamic_cast<widgets::Panel*>(firstWidget))
                panel->setOnClick(reveal);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Beside the border for a neighbour: well within the distance Qt pairs presses over.
        const QPoint spot = second == Second::Neighbour ? QPoint(98, 10) : QPoint(10, 10);
        QList<QPoint> spots = {spot};
        for (int i = 1; i < presses; ++i)
            spots << (second == Second::Neighbour ? spot + QPoint(4, 0) : spot);
        quickClicks(window.windowHandle(), spots, gap);
        QCOMPARE(clicksOfFirst, firstClicks);
        QCOMPARE(clicksOfSecond, secondClicks);
    }

    void doubleClickOnReadyAlsoPressesSaveThatAppearsInItsPlace()
    {
        GameFolder folder;
        QDir().mkpath(QStringLiteral("DATA"));
        ErrorRecorder errors;
        TForm1 form;
        form.Panel2->setVisible(true);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseDClick(form.windowHandle(), Qt::LeftButton, {},
                           form.Button1->mapTo(&form, form.Button1->rect().center()));
        QVERIFY(form.Button1->isHidden());
        QVERIFY(QFile::exists(QStringLiteral("DATA/Name.txt")));
        QVERIFY(QFile::exists(QStringLiteral("DATA/Record.txt")));
        QVERIFY(errors.messages.isEmpty());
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
        QCOMPARE(tabStops(5),
                 QStringList({"Button1", "RichEdit1", "RichEdit2", "Edit1", "Button1"}));
        handle(form, &TForm1::Button1Click, form.Button1);
        form.Edit1->setFocus(Qt::TabFocusReason);
        QCOMPARE(tabStops(5),
                 QStringList({"RichEdit1", "Button2", "RichEdit2", "Edit1", "RichEdit1"}));
    }

    void arrowAndPageKeysDoNotScrollTheBoard()
    {
        TForm1 form;
        form.resize(600, 400);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(form.verticalScrollBar()->isVisible());
        form.activateWindow();
        QTRY_VERIFY(form.isActiveWindow());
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
