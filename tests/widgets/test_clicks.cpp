/*
 * Checks which widget's click handler runs for presses, releases and keys, with a count of clicks
 * kept by each handler. The table-driven test puts two widgets in a window, sends quick presses
 * through the window and compares both counts with the row. It needs the presses to go through the
 * window and not straight to a widget, since only then does Qt choose the receiver and pair
 * presses into double clicks. The other two tests send events to the widgets themselves, where the
 * receiver is already known.
 */
#include "widgets/button.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/picture_box.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

namespace {

enum class Kind { PictureBox, Panel, Label, Button };
// Where the second press of a quick pair lands: on the widget of the first press, on its
// neighbour just beside that spot, or on a widget that the first click made appear there.
enum class Second { Same, Neighbour, Appeared };

// Makes a widget of the given kind, owned by the parent, whose clicks add to the caller's counter.
// The handler keeps a reference, so the counter has to live as long as clicks can come.
QWidget* clickable(Kind kind, QWidget* parent, int& clicks)
{
    // Generic, so that the widget comes back with its own type: setOnClick is called on the
    // concrete class, and the label can still be given its text.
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
        // The first click has none before it to be moved towards. For a gap of 30 the clock goes
        // back by the interval less 30, which leaves 30 ms of the spacing.
        if (i > 0)
            QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval - gap;
        QTest::mouseClick(window, Qt::LeftButton, {}, spots[i]);
    }
}

} // namespace

// Which widget a press, a release, a key or a quick pair of presses clicks.
class Clicks : public QObject {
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
        // For two presses on one widget the expected count is 1, whatever its kind: the second
        // press of the pair adds nothing. The second widget stays hidden and at 0.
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
        // From here on the second press lands on another widget and must count there, although it
        // follows fast enough to be paired with the first.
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
        // With a longer gap Qt would not pair the presses, and the row would pass without testing
        // a double click.
        QVERIFY(gap < QGuiApplication::styleHints()->mouseDoubleClickInterval());

        QWidget window;
        window.resize(300, 100);
        int clicksOfFirst = 0, clicksOfSecond = 0;
        QWidget* firstWidget = clickable(first, &window, clicksOfFirst);
        firstWidget->setGeometry(0, 0, 100, 100);
        QWidget* secondWidget = clickable(secondKind, &window, clicksOfSecond);
        // A neighbour starts at x = 100, just right of the first widget's columns 0 to 99. In the
        // other cases the second widget lies in the same place, hidden.
        secondWidget->setGeometry(second == Second::Neighbour ? 100 : 0, 0, 100, 100);
        secondWidget->setVisible(second == Second::Neighbour);
        if (second == Second::Appeared) {
            // Takes the place of the counting handler and so has to count the click itself. The
            // swap happens within the first click, before the second press is sent.
            auto reveal = [&clicksOfFirst, firstWidget, secondWidget](QObject*) {
                ++clicksOfFirst;
                firstWidget->hide();
                secondWidget->show();
            };
            // Each class is tried by itself to reach its setOnClick. No row lets a widget appear
            // from a label; such a row would need a branch here, or nothing would be revealed.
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
        // For a neighbour the presses fall at x = 98 and x = 102: four pixels apart, but on either
        // side of the border at 100.
        for (int i = 1; i < presses; ++i)
            spots << (second == Second::Neighbour ? spot + QPoint(4, 0) : spot);
        quickClicks(window.windowHandle(), spots, gap);
        QCOMPARE(clicksOfFirst, firstClicks);
        QCOMPARE(clicksOfSecond, secondClicks);
    }

    void labelOnAPanelKeepsItsClicksButAPressOnThePanelReleasedOverALabelClicksThePanel()
    {
        widgets::Panel panel;
        panel.resize(300, 100);
        auto* label = new widgets::Label(&panel);
        label->move(100, 40);
        label->setText(QStringLiteral("или"));
        int clicks = 0;
        panel.setOnClick([&clicks](QObject*) { ++clicks; });
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        // The label has no handler of its own here, and still its click must not go on to the
        // panel below it.
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(clicks, 0);

        QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(10, 10));
        // The release is sent to the panel, as Qt does while a button is held, at a point that
        // lies over the label but inside the panel. That completes the click.
        QTest::mouseRelease(&panel, Qt::LeftButton, {}, label->geometry().center());
        QCOMPARE(clicks, 1);

        QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(10, 10));
        // x = 400 is outside the 300-pixel panel, so letting go there cancels the click and the
        // count stays at 1.
        QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(400, 10));
        QCOMPARE(clicks, 1);
    }

    void buttonClicksOnEnterAndSpaceAndIsNeverDefault()
    {
        widgets::Button button;
        int clicks = 0;
        button.setOnClick([&clicks](QObject*) { ++clicks; });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        button.setFocus();
        // Return is the main key and Enter the one on the keypad; with Space that makes the three
        // clicks expected.
        QTest::keyClick(&button, Qt::Key_Return);
        QTest::keyClick(&button, Qt::Key_Enter);
        QTest::keyClick(&button, Qt::Key_Space);
        QCOMPARE(clicks, 3);
        // Checked while the button has been focused and pressed, since focus is what can turn an
        // auto-default button into the default one.
        QVERIFY(!button.isDefault());
        QVERIFY(!button.autoDefault());
    }
};

QTEST_MAIN(Clicks)
#include "test_clicks.moc"
