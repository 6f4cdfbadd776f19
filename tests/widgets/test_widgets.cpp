/*
 * Sets up single widgets and checks their state or their painted pixels where they behave in their
 * own way. The painting tests grab a widget into an image and either count coloured columns or
 * compare it with a freshly made widget. Several tests depend on the order of calls: what is set
 * while a widget is hidden, or painted before a change, decides what the later checks can catch.
 */
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/progress_bar.h"
#include "widgets/text_area.h"
#include "widgets/text_field.h"
#include "widgets/timer.h"

#include <QTest>

// The widgets' own differences from Qt's, each on a widget of its own.
class Widgets : public QObject {
    Q_OBJECT
private slots:
    void progressBarClampsOnlyOnceItHasBeenShown()
    {
        widgets::ProgressBar bar;
        bar.setMax(5);
        // Hidden before it was ever shown, the bar takes 9 although its maximum is 5; showing it
        // then pulls the position back to 5.
        bar.setVisible(false);
        bar.setPosition(9);
        QCOMPARE(bar.position(), 9);
        bar.setVisible(true);
        QCOMPARE(bar.position(), 5);
    }

    // The board's two bars at the densities of 96, 120 and 144 pixels per inch.
    void everyCountMovesTheBarByOneBlockAndAFullBarIsFull_data()
    {
        // The larger sizes are the first two scaled by 1.25 and 1.5 and rounded: 105 x 17 gives
        // 131.25 x 21.25, so 131 x 21, and 157.5 x 25.5, so 158 x 26.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("max");
        QTest::newRow("wins") << QSize(105, 17) << 10;
        QTest::newRow("losses") << QSize(201, 17) << 20;
        QTest::newRow("wins at 120 dpi") << QSize(131, 21) << 10;
        QTest::newRow("losses at 120 dpi") << QSize(251, 21) << 20;
        QTest::newRow("wins at 144 dpi") << QSize(158, 26) << 10;
        QTest::newRow("losses at 144 dpi") << QSize(302, 26) << 20;
    }
    void everyCountMovesTheBarByOneBlockAndAFullBarIsFull()
    {
        QFETCH(QSize, size);
        QFETCH(int, max);
        widgets::ProgressBar bar;
        bar.setMax(max);
        bar.resize(size);
        bar.show();
        const QRgb highlight = bar.palette().color(QPalette::Highlight).rgb();
        for (int position = 0; position <= max; ++position) {
            bar.setPosition(position);
            const QImage shot = bar.grab().toImage();
            int blocks = 0;
            bool inBlock = false;
            for (int x = 0; x < shot.width(); ++x) {
                const bool lit = shot.pixel(x, size.height() / 2) == highlight;
                // Counts a block where a lit column follows an unlit one, so a block counts once
                // however wide it is. Unlit, lit, lit, unlit, lit gives 2. Blocks that touched
                // would count as one, so even a full bar needs its gaps.
                blocks += lit && !inBlock;
                inBlock = lit;
            }
            QCOMPARE(blocks, position);
            // The last column of the face, inside the one-pixel edge and the one-pixel margin.
            const bool lastColumnLit = shot.pixel(size.width() - 3, size.height() / 2) == highlight;
            // In a bar 105 wide this is column 102, with the margin at 103 and the edge at 104. It
            // must be lit at the maximum and dark at every position below it.
            QCOMPARE(lastColumnLit, position == max);
        }
    }

    // The completion screen lies hidden from the start: its widgets leave measuring their texts
    // in their fonts until it is shown, and must then look as if they had done it at once.
    void textOnAHiddenPanelIsLaidOutInItsFontWhenThePanelIsShown()
    {
        QWidget window;
        window.resize(600, 300);
        auto* panel = new widgets::Panel(&window);
        panel->setGeometry(0, 0, 600, 300);
        // Hidden before the window is shown, so that the fonts and texts below reach widgets that
        // are not yet on screen.
        panel->setVisible(false);
        auto* label = new widgets::Label(panel);
        auto* field = new widgets::TextField(panel);
        auto* area = new widgets::TextArea(panel);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QFont big(QStringLiteral("Liberation Serif"));
        big.setPixelSize(48);
        // The casts give the list one element type; three different widget pointers could not be
        // deduced as one.
        for (QWidget* widget : {static_cast<QWidget*>(label), static_cast<QWidget*>(field),
                                static_cast<QWidget*>(area)})
            widget->setFont(big);
        label->setText(QStringLiteral("Ты прошёл всю игру."));
        field->setText(QStringLiteral("Zorvel"));
        panel->setVisible(true);

        const QFontMetrics metrics(big);
        // The label fits its text exactly, the field is its font's height plus 8, and the text
        // area's document has taken over the font.
        QCOMPARE(label->size(), QSize(metrics.horizontalAdvance(label->text()), metrics.height()));
        QCOMPARE(field->height(), metrics.height() + 8);
        QCOMPARE(area->document()->defaultFont().pixelSize(), 48);

        // Shown, they follow every change at once.
        label->setText(QStringLiteral("Молодец"));
        QCOMPARE(label->width(), metrics.horizontalAdvance(label->text()));
        big.setPixelSize(19);
        field->setFont(big);
        QCOMPARE(field->height(), QFontMetrics(big).height() + 8);
    }

    // A label in a large font keeps its painted text: every change must still reach the screen.
    void largeLabelShowsEachNewTextAndColourAsAFreshLabelWould()
    {
        QFont large(QStringLiteral("Liberation Serif"));
        large.setPixelSize(96);
        // The reference picture: a new label that gets its font, colour and text before it is
        // painted for the first time, so nothing older can show in it.
        const auto looks = [&large](const QString& text, const QColor& ink) {
            widgets::Label label;
            label.setFont(large);
            QPalette colours = label.palette();
            colours.setColor(QPalette::WindowText, ink);
            label.setPalette(colours);
            label.setText(text);
            return label.grab().toImage();
        };
        widgets::Label label;
        label.setFont(large);
        label.setText(QStringLiteral("1"));
        // The picture is thrown away; painting the "1" is the point, as it gives the label
        // something old that it could wrongly show again.
        label.grab();
        label.setText(QStringLiteral("7"));
        QCOMPARE(label.grab().toImage(),
                 looks(QStringLiteral("7"), label.palette().color(QPalette::WindowText)));
        // Now only the colour changes, and after it only the text, so a kept picture has to be
        // renewed for either one. "12" also needs more width than "7".
        QPalette colours = label.palette();
        colours.setColor(QPalette::WindowText, Qt::blue);
        label.setPalette(colours);
        QCOMPARE(label.grab().toImage(), looks(QStringLiteral("7"), Qt::blue));
        label.setText(QStringLiteral("12"));
        QCOMPARE(label.grab().toImage(), looks(QStringLiteral("12"), Qt::blue));
    }

    void timerRestartsOnlyWhenItsIntervalChanges()
    {
        widgets::Timer timer;
        int ticks = 0;
        timer.setOnTimer([&ticks](QObject*) { ++ticks; });
        timer.setInterval(10000);
        QTest::qWait(300);
        // After the wait of 300 ms about 9700 ms remain. A restart would bring that back to about
        // 10000, above the limit of 9800.
        timer.setInterval(10000);
        QVERIFY2(timer.remainingTime() < 9800, "the same interval must not restart the countdown");
        timer.setInterval(20000);
        QVERIFY2(timer.remainingTime() > 19000, "a new interval restarts the countdown");
        timer.setInterval(20);
        // Two ticks show that the timer repeats and that its handler outlived the changes of
        // interval.
        QTRY_VERIFY(ticks >= 2);
    }
};

QTEST_MAIN(Widgets)
#include "test_widgets.moc"
