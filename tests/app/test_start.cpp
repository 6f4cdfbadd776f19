#include "app/start.h"
#include "support/game_folder.h"
#include "widgets/dispatch.h"
#include "window/form.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

// The tools that measure or photograph the start (bench_window, tools/showcase) go through the
// program's own sequence and rely on where its hooks run.
class Start : public QObject {
    Q_OBJECT
private slots:
    void hooksRunAtTheirStepsOfTheGamesOwnStart()
    {
        GameFolder folder; // with no level picture, so that the window-created step reports
        QStringList steps, errors;
        app::StartHooks hooks;
        hooks.applicationReady = [&] {
            steps << QStringLiteral("application ready");
            QVERIFY(QApplication::topLevelWidgets().isEmpty());
            // In place of the game's error box only if the game has set that up before.
            widgets::setErrorReporter([&errors](const QString& message) { errors << message; });
        };
        hooks.windowCreated = [&](TForm1& form) {
            // Scheduled first, so that a failed check below still ends the event loop.
            QTimer::singleShot(0, &form, [&steps, &form] {
                if (form.isVisible())
                    steps << QStringLiteral("shown");
                form.close(); // the last window closed ends the event loop
            });
            steps << QStringLiteral("window created");
            QCOMPARE(errors.size(), 1); // the window-created step has run, and could not load
            QVERIFY(errors.first().contains(QStringLiteral("DATA/1/1.jpg")));
            QVERIFY(!form.isVisible());
        };
        char name[] = "test_start";
        char* arguments[] = {name, nullptr};
        QCOMPARE(app::run(1, arguments, hooks), 0);
        QCOMPARE(steps, (QStringList{QStringLiteral("application ready"),
                                     QStringLiteral("window created"), QStringLiteral("shown")}));
        QCOMPARE(errors.size(), 1);
    }
};

QTEST_APPLESS_MAIN(Start)
#include "test_start.moc"
