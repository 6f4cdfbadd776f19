/*
 * Checks the rules for an error's text and for the application's title through tables of plain
 * calls, then drives the real error box. app::showErrorBox returns only once its box is closed, so
 * both tests that open one start a polling QTimer first. The timer's lambda runs in the box's own
 * event loop, finds the box as the active modal widget, copies what the test needs and accepts it;
 * the checks after the call work on those copies. The application name and font set on the way
 * hold for the whole process.
 */
#include "app/error_box.h"
#include "app/start.h"
#include "widgets/panel.h"
#include "widgets/text_field.h"
#include "widgets/timer.h"
#include "window/form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <memory>

class ErrorBox : public QObject {
    Q_OBJECT
private slots:
    void errorTextGetsAFullStopOnlyAfterCharactersAboveIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        auto row = [](const char* name, const char* text, const char* shown) {
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(shown);
        };
        row("latin letter", "JPEG error #53", "JPEG error #53.");
        row("digit", "Error 7", "Error 7.");
        row("cyrillic letter", "Нет файла", "Нет файла.");
        row("closing quote", "Cannot open file \"x\"", "Cannot open file \"x\"");
        row("full stop", "Done.", "Done.");
        row("space", "trailing ", "trailing ");
        row("exclamation", "Stop!", "Stop!");
        row("parenthesis", "(x)", "(x)");
        row("comma", "a,", "a,");
        row("hyphen", "a-", "a-");
        // The tightest pair of rows around the limit: the full stop is U+002E, so a last character
        // of U+002F, the slash, gets one added, while the hyphen, U+002D, and the full stop itself
        // do not.
        row("slash sorts above", "a/", "a/.");
        // Empty text has no last character to compare and must stay empty rather than become a
        // lone full stop.
        row("empty", "", "");
    }
    void errorTextGetsAFullStopOnlyAfterCharactersAboveIt()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(app::withFullStop(text), shown);
    }

    void applicationTitleComesFromTheProgramFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/games/trilada"
                               << "trilada";
        // The first letter keeps its case and the others are lowered: TRILADA gives Trilada, while
        // trilada in the row above stays as it is.
        QTest::newRow("capitals and extension") << "/opt/TRILADA.EXE"
                                                << "Trilada";
        // The name is cut at its first dot; cutting at the last one would leave Trilada.game.
        QTest::newRow("mixed case, two dots") << "TriLada.Game.bin"
                                              << "Trilada";
        QTest::newRow("no folder") << "Game"
                                   << "Game";
    }
    void applicationTitleComesFromTheProgramFileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(app::applicationTitle(path), title);
    }

    void errorBoxShowsTheStopIconTheTitleAndOneButtonWhileTicksGoOn()
    {
        QApplication::setApplicationName(QStringLiteral("Trilada"));
        widgets::Timer timer;
        int ticks = 0;
        timer.setOnTimer([&ticks](QObject*) { ++ticks; });
        timer.setInterval(10);

        QMessageBox* seen = nullptr;
        int ticksWhileOpen = 0;
        QString text, caption;
        QStringList laterTexts;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Between two boxes, or before the first is up, there is nothing to close; the next
            // timeout looks again.
            if (!box)
                return;
            if (seen) { // each waiting error comes in a box of its own once the first is closed
                laterTexts.append(box->text());
                box->accept();
                return;
            }
            if (ticks < 5) // let the timer tick under the open box first
                return;
            // Set before the checks below, because a failed QCOMPARE leaves only this lambda. The
            // next timeout then takes the branch above and closes the box, so the test cannot hang
            // in showErrorBox.
            seen = box;
            ticksWhileOpen = ticks;
            text = box->text();
            caption = box->windowTitle();
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QCOMPARE(box->buttons().size(), 1);
            QCOMPARE(box->standardButton(box->buttons().first()), QMessageBox::Ok);
            // An error raised while the box is open waits for it instead of stacking a box, and
            // one raised again while it waits waits once.
            app::showErrorBox(QStringLiteral("second"));
            app::showErrorBox(QStringLiteral("third"));
            app::showErrorBox(QStringLiteral("second"));
            box->accept();
        });
        ticks = 0;
        closer.start();
        app::showErrorBox(QStringLiteral("JPEG error #53"));
        QVERIFY(seen);
        QVERIFY(ticksWhileOpen >= 5);
        QCOMPARE(text, QStringLiteral("JPEG error #53."));
        QCOMPARE(caption, QStringLiteral("Trilada"));
        // Three calls made while the first box was open give two further boxes, in the order first
        // raised, and both have been closed by the time the outer showErrorBox returns.
        QCOMPARE(laterTexts, QStringList({"second.", "third."}));
        closer.stop();
    }

    // Run where only the fonts the package depends on are installed (see CMakeLists.txt), where
    // the generic sans family is Liberation Mono.
    void everyTextOfTheGameIsInAFaceThePackageDependsOn()
    {
        app::setApplicationFont();
        const QStringList declared = {QStringLiteral("Liberation Sans"),
                                      QStringLiteral("Liberation Serif")};
        // QFontInfo tells the family really used for drawing, where QFont::family() would only
        // repeat the one asked for and hide a fallback.
        const auto face = [](const QWidget* widget) {
            return QFontInfo(widget->font()).family();
        };

        TForm1 form;
        form.Panel2->setVisible(true); // the completion screen's widgets are made as it shows
        // The search goes through all levels of children, but leaves out the form itself.
        for (const QWidget* widget : form.findChildren<QWidget*>())
            QVERIFY2(declared.contains(face(widget)),
                     qPrintable(widget->objectName() + QStringLiteral(": ") + face(widget)));
        const std::unique_ptr<QMenu> menu(form.Edit1->createStandardContextMenu());
        QCOMPARE(face(menu.get()), declared[0]);

        QString boxText, boxButton;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Qt's own object name for the label that holds the message; QMessageBox has no public
            // accessor for it.
            boxText = face(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
            boxButton = face(box->buttons().first());
            box->accept();
        });
        closer.start();
        app::showErrorBox(QStringLiteral("Cannot open file \"/x/DATA/1/1.jpg\""));
        // Stricter than the loop over the form: the box must use the sans face, and a string left
        // empty because no box was seen fails too.
        QCOMPARE(boxText, declared[0]);
        QCOMPARE(boxButton, declared[0]);
    }
};

QTEST_MAIN(ErrorBox)
#include "test_error_box.moc"
