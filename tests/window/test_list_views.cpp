/*
 * Puts text into a TextArea through setText, writeText, appendEntry or key presses and compares
 * what readText gives back. Every case runs on a fresh view, and readText is the common measure:
 * each counted line ends in CR LF whichever break went in. Qt Test calls a slot whose name ends in
 * _data before the slot it is named after, then runs that slot once per row. The later cases
 * repeat the comparison with long lists, keyboard edits and a character limit.
 */
#include "widgets/text_area.h"
#include "window/list_views.h"

#include <QTest>
#include <QTextBlock>

namespace {

// Pads each number on the right with x up to length; a number already that long is kept whole.
// With count 200 and length 4 the lines run from "0xxx" to "199x", and with length 0 they are the
// bare numbers.
QStringList numberedLines(int count, int length = 0)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString::number(i).leftJustified(length, u'x');
    return lines;
}

} // namespace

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
        // Only the empty line after the last break is left out: two breaks mean "a" and one empty
        // line.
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
        // Only CR followed by LF is one break. In the reverse order each counts alone, which
        // leaves an empty line between a and b.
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
        // Each of these the view shows as a line end, and reads back as one.
        QTest::newRow("line and paragraph separators")
            << QStringLiteral("a\u2028b\u2029c") << "a\r\nb\r\nc\r\n";
        QTest::newRow("frame marks of a text document")
            << QStringLiteral("a\uFDD0b\uFDD1c") << "a\r\nb\r\nc\r\n";
        QTest::newRow("nothing") << ""
                                 << "";
    }
    void writeTextSplitsAtEveryKindOfBreak()
    {
        QFETCH(QString, written);
        QFETCH(QString, readText);
        widgets::TextArea view;
        // The old lines make sure that writeText replaces the content; in the last row nothing may
        // remain of them.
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
        // The entry must open a line of its own, or the result would end in "bZorvel".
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

    // Long lists go into the view many lines at once; each line still reads back as itself.
    void longListsReadBackLineForLine_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("63, 64 and 65 short lines")
            << numberedLines(63) + numberedLines(64) + numberedLines(65);
        QTest::newRow("thousands of lines") << numberedLines(5000);
        QTest::newRow("only empty lines") << QStringList(300, QString());
        QTest::newRow("lines around 2,048 characters")
            << numberedLines(3, 2047) + numberedLines(3, 2048) + numberedLines(3, 2049);
        QTest::newRow("long lines between short ones")
            << numberedLines(70) + numberedLines(2, 20000) + numberedLines(70);
        // Qt's toPlainText turns a non-breaking space into an ordinary one, so this row needs a
        // read that keeps it. The emoji takes two UTF-16 units and must not be torn apart.
        QTest::newRow("tabs, non-breaking spaces, emoji")
            << QStringList(200, QStringLiteral("a\tb\u00a0c \U0001F600"));
    }
    void longListsReadBackLineForLine()
    {
        QFETCH(QStringList, lines);
        widgets::TextArea view;
        // join puts breaks only between lines, so the last one is added by hand. Without it the
        // 300 empty lines would make 299 breaks and read back as 299 lines.
        views::writeText(view, lines.join(u'\n') + u'\n');
        QCOMPARE(views::readText(view), lines.join(QStringLiteral("\r\n")) + "\r\n");
    }

    // The player edits a long list as the lines it shows: a break typed inside a line splits
    // it, and deleting the break before a line joins it to the one above, wherever the lines
    // lie in the view.
    void editingALongListWorksOnTheLinesShown_data()
    {
        QTest::addColumn<int>("line");
        QTest::newRow("first line") << 0;
        QTest::newRow("a line in the middle") << 100;
        QTest::newRow("last line") << 199;
    }
    void editingALongListWorksOnTheLinesShown()
    {
        QFETCH(int, line);
        const QStringList lines = numberedLines(200, 4);
        widgets::TextArea view;
        views::writeText(view, lines.join(u'\n'));
        QTextCursor cursor(view.document());
        cursor.setPosition(int(line * 5) + 2);
        view.setTextCursor(cursor);
        QTest::keyClick(&view, Qt::Key_Return);
        QStringList split = lines;
        split[line] = lines[line].left(2);
        split.insert(line + 1, lines[line].mid(2));
        QCOMPARE(views::readText(view), split.join(QStringLiteral("\r\n")) + "\r\n");

        if (line == 0)
            return;
        views::writeText(view, lines.join(u'\n'));
        cursor.setPosition(int(line * 5));
        view.setTextCursor(cursor);
        QTest::keyClick(&view, Qt::Key_Backspace);
        QStringList joined = lines;
        joined[line - 1] += joined.takeAt(line);
        QCOMPARE(views::readText(view), joined.join(QStringLiteral("\r\n")) + "\r\n");
    }

    void viewHoldsNoMoreThanItsCharacterLimit_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("readText");
        // The break counts as one character: abc, the break and d make 5. Counted as CR and LF, it
        // would leave no room for d.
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

// QTEST_MAIN makes the application object that widgets need before the tests run. ListLines
// carries Q_OBJECT in a .cpp file, so its moc output has to be included here too.
QTEST_MAIN(ListLines)
#include "test_list_views.moc"
