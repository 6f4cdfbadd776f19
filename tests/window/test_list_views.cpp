#include "widgets/text_area.h"
#include "window/list_views.h"

#include <QTest>

// How the completion screen reads, writes and extends the lines of a list view.
class ListLines : public QObject {
    Q_OBJECT
private slots:
    void readTextEndsEveryCountedLineWithCrLf_data()
    {
        QTest::addColumn<QString>("viewText");
        QTest::addColumn<QString>("readText");
        QTest::newRow("empty view") << ""
                                    << "";
        QTest::newRow("final empty line shown") << "a\nb\n"
                                                << "a\r\nb\r\n";
        QTest::newRow("typed without a last break") << "a\nb"
                                                    << "a\r\nb\r\n";
        QTest::newRow("one empty line") << "\n"
                                        << "\r\n";
        QTest::newRow("two trailing breaks") << "a\n\n"
                                             << "a\r\n\r\n";
    }
    void readTextEndsEveryCountedLineWithCrLf()
    {
        QFETCH(QString, viewText);
        QFETCH(QString, readText);
        widgets::TextArea view;
        view.setText(viewText);
        QCOMPARE(views::readText(view), readText);
    }

    void writeTextSplitsAtEveryKindOfBreak_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("readText");
        QTest::newRow("CR LF") << "a\r\nb"
                               << "a\r\nb\r\n";
        QTest::newRow("lone CR and lone LF") << "a\rb\nc"
                                             << "a\r\nb\r\nc\r\n";
        QTest::newRow("LF CR is two breaks") << "a\n\rb"
                                             << "a\r\n\r\nb\r\n";
        QTest::newRow("CR CR LF is two breaks") << "a\r\r\nb"
                                                << "a\r\n\r\nb\r\n";
        QTest::newRow("break at the end adds no line") << "a\r\n"
                                                       << "a\r\n";
        QTest::newRow("empty lines inside stay") << "a\r\n\r\n\r\nb"
                                                 << "a\r\n\r\n\r\nb\r\n";
        QTest::newRow("only breaks") << "\r\n\r\n"
                                     << "\r\n\r\n";
        QTest::newRow("nothing") << ""
                                 << "";
    }
    void writeTextSplitsAtEveryKindOfBreak()
    {
        QFETCH(QString, written);
        QFETCH(QString, readText);
        widgets::TextArea view;
        view.setText("old\nlines\n");
        views::writeText(view, written);
        QCOMPARE(views::readText(view), readText);
    }

    void appendedEntryBecomesTheNewLastLine_data()
    {
        QTest::addColumn<QString>("viewText");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("readText");
        QTest::newRow("empty view") << ""
                                    << "Zorvel"
                                    << "Zorvel\r\n";
        QTest::newRow("two lines") << "a\nb\n"
                                   << "Zorvel"
                                   << "a\r\nb\r\nZorvel\r\n";
        QTest::newRow("two lines typed without a last break") << "a\nb"
                                                              << "Zorvel"
                                                              << "a\r\nb\r\nZorvel\r\n";
        QTest::newRow("two trailing breaks keep one empty line") << "a\n\n"
                                                                 << "Zorvel"
                                                                 << "a\r\n\r\nZorvel\r\n";
        QTest::newRow("empty entry adds no line") << "a\nb\n"
                                                  << ""
                                                  << "a\r\nb\r\n";
        QTest::newRow("empty entry to an empty view") << ""
                                                      << ""
                                                      << "";
        QTest::newRow("attempt count") << "12\n"
                                       << "27"
                                       << "12\r\n27\r\n";
    }
    void appendedEntryBecomesTheNewLastLine()
    {
        QFETCH(QString, viewText);
        QFETCH(QString, entry);
        QFETCH(QString, readText);
        widgets::TextArea view;
        view.setText(viewText);
        views::appendEntry(view, entry);
        QCOMPARE(views::readText(view), readText);
    }

    void viewHoldsNoMoreThanItsCharacterLimit_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("readText");
        QTest::newRow("limit cuts a line") << qint64(5) << "abc\r\nd\r\n";
        QTest::newRow("limit just fits") << qint64(8) << "abc\r\ndef\r\n";
        QTest::newRow("no limit") << qint64(0) << "abc\r\ndef\r\n";
    }
    void viewHoldsNoMoreThanItsCharacterLimit()
    {
        QFETCH(qint64, limit);
        QFETCH(QString, readText);
        widgets::TextArea view;
        view.setCharacterLimit(limit);
        views::writeText(view, "abc\r\ndef");
        QCOMPARE(views::readText(view), readText);
    }
};

QTEST_MAIN(ListLines)
#include "test_list_views.moc"
