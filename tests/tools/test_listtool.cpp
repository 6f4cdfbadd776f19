/*
 * Runs the list tool as a separate process and compares its files, output and exit codes with the
 * game's own list code and with a word processor's conversions. Input goes in as UTF-8 on standard
 * input, and results come back through a Run or through files in one temporary folder. That folder
 * serves the whole test object, so a file written by one test is still there in the next. The two
 * tests that need a word processor skip themselves where none is installed.
 */
#include "lists/list_files.h"
#include "support/files.h"
#include "widgets/text_area.h"
#include "window/list_views.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString listtool = QStringLiteral(TRILADA_BINARY_DIR "/tools/listtool/listtool");

// The outcome of one finished process; -1 stands for a crash, so that it cannot pass for either of
// the codes the tests expect, 0 and 1.
struct Run {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

Run run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    // Marks the end of the input once the buffered bytes are written; a program that reads to the
    // end would otherwise wait for more.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        process.kill();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// Names a player may type, in UTF-8: Cyrillic, RTF's own syntax, and characters that
// Windows-1251 lacks.
const QByteArray names = "Иванов\n}{\\b x\n\nZoë 😀 中文\n\\par {\\rtf1 x}\n27\n";

} // namespace

// The list tool uses the game's own list code, and through it the game's files are compared
// with what a word processor makes of them.
class ListTool : public QObject {
    Q_OBJECT
private slots:
    // A failure here keeps the test function from running, so no test works with paths in a folder
    // that could not be made.
    void init() { QVERIFY(folder_.isValid()); }

    void writtenListIsTheFileTheGameSaves()
    {
        const QString toolFile = folder_.filePath("tool.txt");
        const QString gameFile = folder_.filePath("game.txt");
        QCOMPARE(run(listtool, {"write", toolFile}, names).exitCode, 0);
        widgets::TextArea view;
        views::writeText(view, QString::fromUtf8(names));
        views::saveList(view, gameFile);
        QCOMPARE(contentsOf(toolFile), contentsOf(gameFile));
    }

    void readPrintsTheLinesTheGameReads()
    {
        const QString file = folder_.filePath("Name.txt");
        QFile plain(file);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        // Windows-1251 bytes with CRLF line ends and no line end after 27. The tool must print
        // UTF-8 with a bare LF after each line, the empty one and the last included.
        plain.write("\xc8\xe2\xe0\xed\xee\xe2\r\n\r\n27");
        plain.close();
        const Run read = run(listtool, {"read", file});
        QCOMPARE(read.exitCode, 0);
        QCOMPARE(read.output, QByteArray("Иванов\n\n27\n"));
    }

    void failurePrintsTheGamesErrorText()
    {
        // The folder "none" is never made, so both opening and creating the file fail.
        const QString missing = folder_.filePath("none/Name.txt");
        const Run read = run(listtool, {"read", missing});
        QCOMPARE(read.exitCode, 1);
        QVERIFY2(read.errors.startsWith("Cannot open file \"" + missing.toUtf8() + "\". "),
                 read.errors.constData());
        const Run write = run(listtool, {"write", missing}, "x\n");
        QCOMPARE(write.exitCode, 1);
        QVERIFY2(write.errors.startsWith("Cannot create file \"" + missing.toUtf8() + "\". "),
                 write.errors.constData());
    }

    void savedListOpensInAWordProcessorAsTheSameLines()
    {
        const QString office = QStandardPaths::findExecutable("soffice");
        if (office.isEmpty())
            QSKIP("no word processor (soffice) installed");
        const QString list = folder_.filePath("Name.rtf");
        QCOMPARE(run(listtool, {"write", list}, names).exitCode, 0);
        QCOMPARE(convert(office, list, "txt:Text (encoded):UTF8,LF,,,"), 0);
        QByteArray text = contentsOf(folder_.filePath("out/Name.txt"));
        // The converter may put a UTF-8 byte order mark before the text; it is no part of the
        // names.
        if (text.startsWith("\xef\xbb\xbf"))
            text.remove(0, 3);
        QCOMPARE(text, names);
    }

    void wordProcessorsRtfLoadsAsItsParagraphs()
    {
        const QString office = QStandardPaths::findExecutable("soffice");
        if (office.isEmpty())
            QSKIP("no word processor (soffice) installed");
        const QString text = folder_.filePath("Record.txt");
        QFile plain(text);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write(names);
        plain.close();
        QCOMPARE(convert(office, text, "rtf", "Text (encoded):UTF8,LF,,,"), 0);
        const QByteArray rtf = contentsOf(folder_.filePath("out/Record.rtf"));
        QVERIFY(rtf.startsWith("{\\rtf1"));
        const Run read = run(listtool, {"read", folder_.filePath("out/Record.rtf")});
        QCOMPARE(read.exitCode, 0);
        QCOMPARE(read.output, names);
    }

private:
    // Leaves the result in out/ under the file's base name, so Name.rtf becomes out/Name.txt. The
    // profile inside the temporary folder keeps the run apart from the user's own settings and any
    // office already open.
    int convert(const QString& office, const QString& file, const QString& format,
                const QString& inputFilter = {})
    {
        QStringList arguments{"-env:UserInstallation=file://" + folder_.filePath("profile"),
                              "--headless",
                              "--convert-to",
                              format,
                              "--outdir",
                              folder_.filePath("out")};
        if (!inputFilter.isEmpty())
            arguments << "--infilter=" + inputFilter;
        return run(office, arguments << file).exitCode;
    }

    QTemporaryDir folder_;
};

QTEST_MAIN(ListTool)
#include "test_listtool.moc"
