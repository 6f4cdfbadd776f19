#include "support/error_recorder.h"
#include "widgets/panel.h"
#include "widgets/timer.h"

#include <QProcess>
#include <QTest>
#include <stdexcept>

namespace {

struct Run {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString output;
};

Run run(const QString& program)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {});
    if (!process.waitForFinished(120000))
        process.kill();
    return {process.exitStatus(), process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput())};
}

} // namespace

// Handlers run through widgets::dispatch: what one raises reaches the reporter and the game goes
// on; where there is no reporter, or a test does not expect the error, nothing goes on unseen.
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

    void anErrorWithNoReporterStopsTheProgramWithItsText()
    {
        const Run unreported = run(QStringLiteral(UNREPORTED_ERROR_PROGRAM));
        QCOMPARE(unreported.status, QProcess::CrashExit);
        QVERIFY2(unreported.output.contains(QStringLiteral("Ошибка без окна")),
                 qPrintable(unreported.output));
        QVERIFY(!unreported.output.contains(QStringLiteral("went on")));
    }

    void anErrorThatNoTestExpectsFailsTheTestWithItsText()
    {
        const Run test = run(QStringLiteral(UNEXPECTED_ERROR_TEST));
        QCOMPARE(test.status, QProcess::NormalExit);
        QCOMPARE(test.exitCode, 1); // the number of failed test functions
        QVERIFY2(
            test.output.contains(QStringLiteral("a handler raised an error that no test expects: "
                                                "Ошибка посреди теста")),
            qPrintable(test.output));
    }
};

QTEST_MAIN(Dispatch)
#include "test_dispatch.moc"
