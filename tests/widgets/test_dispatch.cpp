#include "support/error_recorder.h"
#include "widgets/panel.h"
#include "widgets/timer.h"

#include <QTest>
#include <stdexcept>

// Handlers run through widgets::dispatch: what one raises reaches the reporter and the game goes
// on.
class Dispatch : public QObject {
    Q_OBJECT
private slots:
    void handlerErrorIsReportedAndTheGameGoesOn()
    {
        ErrorRecorder errors;
        widgets::Timer timer;
        int ticks = 0;
        timer.setOnTimer([&ticks](QObject*) {
            ++ticks;
            throw std::runtime_error(
                "Cannot open file \"/x/DATA/1/2.jpg\". No such file or directory");
        });
        timer.setInterval(10);
        QTRY_VERIFY(ticks >= 3);
        QCOMPARE(errors.messages.first(),
                 QStringLiteral("Cannot open file \"/x/DATA/1/2.jpg\". No such file or directory"));

        // A failing click leaves the steps before the error done and the widget usable.
        widgets::Panel panel;
        panel.resize(50, 50);
        int steps = 0;
        panel.setOnClick([&steps](QObject*) {
            ++steps;
            throw std::runtime_error("Ошибка");
        });
        panel.show();
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(steps, 2);
        QCOMPARE(errors.messages.last(), QStringLiteral("Ошибка"));
    }
};

QTEST_MAIN(Dispatch)
#include "test_dispatch.moc"
