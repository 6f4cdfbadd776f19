#include "widgets/progress_bar.h"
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
        bar.setVisible(false);
        bar.setPosition(9);
        QCOMPARE(bar.position(), 9);
        bar.setVisible(true);
        QCOMPARE(bar.position(), 5);
    }

    // The board's two bars at the densities of 96, 120 and 144 pixels per inch.
    void everyCountMovesTheBarByOneBlockAndAFullBarIsFull_data()
    {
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
                blocks += lit && !inBlock;
                inBlock = lit;
            }
            QCOMPARE(blocks, position);
            // The last column of the face, inside the one-pixel edge and the one-pixel margin.
            const bool lastColumnLit = shot.pixel(size.width() - 3, size.height() / 2) == highlight;
            QCOMPARE(lastColumnLit, position == max);
        }
    }

    void timerRestartsOnlyWhenItsIntervalChanges()
    {
        widgets::Timer timer;
        int ticks = 0;
        timer.setOnTimer([&ticks](QObject*) { ++ticks; });
        timer.setInterval(10000);
        QTest::qWait(300);
        timer.setInterval(10000);
        QVERIFY2(timer.remainingTime() < 9800, "the same interval must not restart the countdown");
        timer.setInterval(20000);
        QVERIFY2(timer.remainingTime() > 19000, "a new interval restarts the countdown");
        timer.setInterval(20);
        QTRY_VERIFY(ticks >= 2);
    }
};

QTEST_MAIN(Widgets)
#include "test_widgets.moc"
