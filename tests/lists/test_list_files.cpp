/*
 * Tests loading and saving of the hall of fame's two lists against real files, from the text-area
 * views down to the bytes on disk. init makes a new temporary folder current before each test, so
 * relative paths resolve there and inWorkingFolder can build the full path an error should name.
 * Failures are real ones: missing rights, an immutable folder, a file-size limit, FIFOs, or
 * folders in a file's place; errorOf turns the exception into text to compare. The usual path is
 * to write old bytes, load views, change them, save, then check the bytes or reload. The guard
 * classes alter process or file-system state and undo it in their destructors, so the scopes they
 * stand in matter.
 */
#include "lists/list_bytes.h"
#include "lists/list_files.h"
#include "support/files.h"
#include "support/growing_file.h"
#include "widgets/text_area.h"
#include "window/list_views.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The text of the error that action raises, or "" when it raises none.
QString errorOf(const std::function<void()>& action)
{
    // Only std::runtime_error and types derived from it become text. Another exception passes
    // through to the test framework, so an unexpected kind of failure is not mistaken for a
    // message.
    try {
        action();
    } catch (const std::runtime_error& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

// The system's wording depends on platform and locale, so the expected text is made from the error
// number at run time instead of being written out in the tests.
QString reason(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

// Joins the parts without resolving "." or "..", so the caller passes the path in the form the
// message should show. With /tmp/t current, DATA/Name.txt becomes /tmp/t/DATA/Name.txt.
QString inWorkingFolder(const QString& path)
{
    return QDir::currentPath() + '/' + path;
}

// Root passes every permission check, so while this lives, files are opened with the rights
// of an ordinary user.
class OrdinaryUserRights {
public:
    // Changes only the ids Linux uses for file access; the effective user stays root, which is
    // what lets the destructor go back. Leaving fsuid 0 also drops the capabilities that override
    // permission bits. For a process that is not root there is nothing to do.
    OrdinaryUserRights()
    {
        if (::geteuid() != 0)
            return;
        ::setfsgid(nogroup);
        ::setfsuid(nobody);
        // setfsuid reports no failure: it returns the previous id either way. A second call with
        // the invalid id -1 changes nothing and returns the id now in force, which shows whether
        // the switch took.
        acting_ = ::setfsuid(static_cast<uid_t>(-1)) == static_cast<int>(nobody);
    }
    // Also runs when nothing was switched. An ordinary user's request for id 0 is then refused by
    // the kernel and has no effect.
    ~OrdinaryUserRights()
    {
        ::setfsuid(0);
        ::setfsgid(0);
    }
    // False only for root whose rights could not be dropped. Tests must ask before relying on a
    // refusal, because root would simply succeed, and they skip when it is false.
    bool available() const { return ::geteuid() != 0 || acting_; }

private:
    static constexpr uid_t nobody = 65534;
    static constexpr gid_t nogroup = 65534;
    bool acting_ = false;
};

// A folder set immutable (chattr +i) while this lives: no file can be added to it, removed or
// renamed in it, whoever asks, while its files can still be written. Setting it needs root.
class ImmutableFolder {
public:
    // Only stores the path. The attribute is untouched until set() is called, so an object with an
    // empty path can stand idle in rows that need no immutable folder.
    explicit ImmutableFolder(const QString& folder) : folder_(folder) {}
    // Without this the temporary folder could not be emptied or deleted afterwards. Clearing the
    // flag needs root as well, so an OrdinaryUserRights object must be gone before this one is
    // destroyed.
    ~ImmutableFolder()
    {
        if (set_)
            change(false);
    }
    // Remembers the outcome so that the destructor clears only a flag that was really set here.
    // The assignment's value is also the result.
    bool set() { return set_ = change(true); }

private:
    // Reads the folder's attribute flags, changes one bit and writes them back, so other
    // attributes the folder carries are kept. Returns false when a step fails, as on a file system
    // without these flags.
    bool change(bool immutable)
    {
        const int descriptor =
            ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int flags = 0;
        // The && chain skips the ioctl on an invalid descriptor, and below it skips writing flags
        // that were never read.
        bool changed = descriptor >= 0 && ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        changed = changed && ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        if (descriptor >= 0)
            ::close(descriptor);
        return changed;
    }

    QString folder_;
    bool set_ = false;
};

// The folder the two lists are saved in.
enum class Folder { Writable, WithoutWritePermission, Immutable };

// A disk that fills up after a few hundred bytes: writing beyond the limit fails with EFBIG.
class FullDisk {
public:
    // RLIMIT_FSIZE bounds the size of each file separately, not the total written. With 1000, a
    // 300-byte file succeeds even though a larger one beside it fails.
    explicit FullDisk(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        // Only the soft limit goes down. The hard limit stays, so a process without root's rights
        // can raise the soft one again in the destructor.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The default action of SIGXFSZ ends the process. Once it is ignored, the write call
        // returns an error instead, which is what the code under test has to handle.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    // The limit is lifted before the signal handler returns to its old state, so there is no
    // moment at which a long write could kill the process.
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

// The two old files differ in form: RTF that loads as the single line "Old", and plain text that
// loads as "12". Tests starting from both cover both kinds of reading.
const QByteArray oldNames = "{\\rtf1 Old\\par}";
const QByteArray oldRecords = "12\r\n";

} // namespace

// Loading and saving the hall of fame's two files from and into the completion screen's views.
class ListFiles : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again for each data row, so no row sees
    // files that another one left.
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        // Readable by everyone, for the tests that act as an ordinary user.
        QFile::setPermissions(folder_->path(), QFile::permissions(folder_->path()) |
                                                   QFile::ReadOther | QFile::ExeOther);
        // Comes before the mkdir below, whose relative path would otherwise create DATA in
        // whatever folder the process was started from.
        QVERIFY(QDir::setCurrent(folder_->path()));
        QVERIFY(QDir().mkdir("DATA"));
    }
    // Runs after failed and skipped tests too, so it cannot assume the test put anything back.
    void cleanup()
    {
        // A test may have taken the write permission from DATA. Without it, a user other than root
        // could not delete the files inside, and the temporary folder would stay behind.
        QFile::setPermissions("DATA", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Leaves the folder before it is deleted, so the process is not left with a current folder
        // that no longer exists.
        QDir::setCurrent(QDir::tempPath());
        folder_.reset();
    }

    void plainCyrillicListLoadsAndIsSavedAgainAsRtfWithTheSameLines()
    {
        // Windows-1251 bytes, one per letter: 0xc8 is "И" and 0xcf is "П". They do not form valid
        // UTF-8, so the encoding has to be recognised from the content.
        writeFile("DATA/Name.txt", "\xc8\xe2\xe0\xed\xee\xe2\r\n\xcf\xe5\xf2\xf0\xee\xe2\r\n");
        widgets::TextArea view;
        views::loadList(view, "DATA/Name.txt");
        QCOMPARE(views::readText(view), QString::fromUtf8("Иванов\r\nПетров\r\n"));
        QCOMPARE(view.characterLimit(), views::loadedCharacterLimit);

        views::saveList(view, "DATA/Name.txt");
        // The file changes form here. The first load read plain text, while the reload below reads
        // RTF, and both must give the same lines.
        QVERIFY(contentsOf("DATA/Name.txt").startsWith("{\\rtf1"));
        widgets::TextArea reloaded;
        views::loadList(reloaded, "DATA/Name.txt");
        QCOMPARE(views::readText(reloaded), views::readText(view));
    }

    // The text has what RTF could garble: braces and a backslash that look like markup, an empty
    // line, a letter outside Windows-1251 and an emoji made of two UTF-16 units. appendEntry adds
    // its own line end, as the expected text shows.
    void listSavedByTheGameLoadsBackWithTheSameLines()
    {
        widgets::TextArea view;
        views::writeText(view, QString::fromUtf8("}{\\b x\r\n\r\nZoë 😀\r\n"));
        views::appendEntry(view, QString::fromUtf8("Иванов"));
        views::saveList(view, "DATA/Name.txt");
        widgets::TextArea reloaded;
        views::loadList(reloaded, "DATA/Name.txt");
        QCOMPARE(views::readText(reloaded),
                 QString::fromUtf8("}{\\b x\r\n\r\nZoë 😀\r\nИванов\r\n"));
    }

    // shownPath is the path as the message gives it, relative to the working folder. An empty one
    // marks a file that opens but fails later; the general message is then expected and the reason
    // column goes unused.
    void failedLoadNamesTheReasonAndLeavesTheViewAsItWas_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folderInTheWay");
        QTest::addColumn<QString>("shownPath");
        QTest::addColumn<int>("reason");
        QTest::newRow("no file yet") << "DATA/Name.txt"
                                     << ""
                                     << "DATA/Name.txt" << ENOENT;
        QTest::newRow("no folder either") << "LOST/Name.txt"
                                          << ""
                                          << "LOST/Name.txt" << ENOENT;
        // The message names the path after "." and ".." are resolved, not as the caller wrote it.
        QTest::newRow("path shown resolved") << "./DATA/../DATA/Name.txt"
                                             << ""
                                             << "DATA/Name.txt" << ENOENT;
        // Linux lets a folder be opened for reading, so this must be reported as a failed opening
        // with EISDIR and not surface later as a failed read.
        QTest::newRow("folder in the file's place") << "DATA/Name.txt"
                                                    << "DATA/Name.txt"
                                                    << "DATA/Name.txt" << EISDIR;
        // Opens, but every read fails.
        QTest::newRow("file that cannot be read") << "/proc/self/mem"
                                                  << ""
                                                  << "" << 0;
    }
    void failedLoadNamesTheReasonAndLeavesTheViewAsItWas()
    {
        QFETCH(QString, path);
        QFETCH(QString, folderInTheWay);
        QFETCH(QString, shownPath);
        // This local hides the helper function of the same name, which is why the helper is called
        // as ::reason below.
        QFETCH(int, reason);
        if (!folderInTheWay.isEmpty())
            QVERIFY(QDir().mkdir(folderInTheWay));
        widgets::TextArea view;
        // Text and limit are set to values a load would replace. If a load cleared the view or
        // changed its limit before the file had been read completely, one of the last two checks
        // would fail.
        view.setText("kept\n");
        view.setCharacterLimit(7);
        const QString error = errorOf([&] { views::loadList(view, path); });
        if (shownPath.isEmpty())
            QCOMPARE(error, QString("Failed to Load Stream"));
        else
            QCOMPARE(error, "Cannot open file \"" + inWorkingFolder(shownPath) + "\". " +
                                ::reason(reason));
        QCOMPARE(view.text(), QString("kept\n"));
        QCOMPARE(view.characterLimit(), qint64(7));
    }

    void unreadableListIsReportedWithTheSystemsReason()
    {
        writeFile("DATA/Name.txt", oldNames);
        QVERIFY(QFile::setPermissions("DATA/Name.txt", QFile::WriteOwner));
        // Comes after the file is written and its permissions are set, since an ordinary user
        // could do neither in a folder that root owns. With only the owner's write bit set,
        // neither owner nor others may read the file.
        OrdinaryUserRights ordinaryUser;
        if (!ordinaryUser.available())
            QSKIP("cannot drop root's rights here");
        widgets::TextArea view;
        QCOMPARE(errorOf([&] { views::loadList(view, "DATA/Name.txt"); }),
                 "Cannot open file \"" + inWorkingFolder("DATA/Name.txt") + "\". " +
                     reason(EACCES));
    }

    // Opening a FIFO for reading waits for a writer, and the game would freeze at completion.
    void aFifoAsAListIsRefusedAtOnceAndLeavesTheViewAsItWas()
    {
        // No process ever opens the other end, so an open that waits for a writer would never
        // return: the test would hang, not fail.
        QVERIFY(::mkfifo("DATA/Record.txt", 0600) == 0);
        widgets::TextArea view;
        view.setText("kept\n");
        QCOMPARE(errorOf([&] { views::loadList(view, "DATA/Record.txt"); }),
                 "Cannot open file \"" + inWorkingFolder("DATA/Record.txt") + "\". " +
                     reason(ENXIO));
        QCOMPARE(view.text(), QString("kept\n"));
    }

    void saveIntoAMissingFolderCreatesNoFolder()
    {
        widgets::TextArea view;
        views::writeText(view, "Zorvel");
        QCOMPARE(errorOf([&] { views::saveList(view, "LOST/Name.txt"); }),
                 "Cannot create file \"" + inWorkingFolder("LOST/Name.txt") + "\". " +
                     reason(ENOENT));
        QVERIFY(!QDir("LOST").exists());
    }

    // Adding or renaming a file needs write permission on the folder, not on the file, so only
    // DATA loses it. Entering and reading remain allowed for others, which leaves creation as the
    // step that is refused.
    void saveIntoAReadOnlyFolderLeavesTheOldFileAsItWas()
    {
        writeFile("DATA/Name.txt", oldNames);
        QVERIFY(QFile::setPermissions("DATA", QFile::ReadOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::ExeOther));
        widgets::TextArea view;
        views::writeText(view, "Zorvel");
        {
            // Lives in a scope of its own, so the bytes are compared afterwards with the rights of
            // the user who wrote them.
            OrdinaryUserRights ordinaryUser;
            if (!ordinaryUser.available())
                QSKIP("cannot drop root's rights here");
            QCOMPARE(errorOf([&] { views::saveList(view, "DATA/Name.txt"); }),
                     "Cannot create file \"" + inWorkingFolder("DATA/Name.txt") + "\". " +
                         reason(EACCES));
        }
        QCOMPARE(contentsOf("DATA/Name.txt"), oldNames);
    }

    // The completion screen after one list failed to load: saving would replace entries the
    // screen never held, so both files stay as they were and the box names the file.
    void halfAHallOfFameIsNotSaved_data()
    {
        QTest::addColumn<bool>("namesLoad");
        QTest::addColumn<QString>("keptFile");
        // Loading stops at the missing names. A missing names file holds nothing to lose, so the
        // message names the records file, which exists but was never read.
        QTest::newRow("names missing, records not read") << false << "DATA/Record.txt";
        QTest::newRow("names loaded, records too big to load") << true << "DATA/Record.txt";
    }
    void halfAHallOfFameIsNotSaved()
    {
        QFETCH(bool, namesLoad);
        QFETCH(QString, keptFile);
        const QByteArray someRecords = "57\r\n83\r\n112\r\n";
        // The three entries take 4 + 4 + 5 = 13 bytes, so a tenth of the bound in repetitions
        // gives about 1.3 times the bound: too large to load.
        const QByteArray hugeRecords = someRecords.repeated(lists::largestListFile / 10);
        if (namesLoad)
            writeFile("DATA/Name.txt", "\xc0\xed\xff\r\n\xc1\xee\xf0\xff\r\n");
        writeFile("DATA/Record.txt", namesLoad ? hugeRecords : someRecords);
        const QByteArray namesBefore = contentsOf("DATA/Name.txt");
        const QByteArray recordsBefore = contentsOf("DATA/Record.txt");

        widgets::TextArea names;
        widgets::TextArea records;
        // Both loads share one action, so a failure of the first leaves the second untried and its
        // view empty.
        const QString loading = errorOf([&] {
            views::loadList(names, "DATA/Name.txt");
            views::loadList(records, "DATA/Record.txt");
        });
        QVERIFY(!loading.isEmpty());
        // The views now hold little more than the new entry. Writing them out would replace three
        // records with the single line "27", which is the loss this test rules out.
        views::appendEntry(names, "Zorvel");
        views::appendEntry(records, "27");
        QCOMPARE(errorOf([&] {
                     views::saveLists({{names, "DATA/Name.txt"}, {records, "DATA/Record.txt"}});
                 }),
                 "Cannot save file \"" + inWorkingFolder(keptFile) +
                     "\". It was not loaded, so it is kept as it is");
        QCOMPARE(contentsOf("DATA/Name.txt"), namesBefore);
        QCOMPARE(contentsOf("DATA/Record.txt"), recordsBefore);
    }

    void aSaveOntoAFifoIsRefusedAndLeavesTheFifo()
    {
        // With no reader at the other end, an open for writing that waits would hang the save.
        QCOMPARE(::mkfifo("DATA/Record.txt", 0644), 0);
        widgets::TextArea names;
        widgets::TextArea records;
        views::writeText(names, "Zorvel");
        views::writeText(records, "27");
        records.setSourceFile("DATA/Record.txt"); // as if it had loaded, to reach the writing
        QCOMPARE(errorOf([&] {
                     views::saveLists({{names, "DATA/Name.txt"}, {records, "DATA/Record.txt"}});
                 }),
                 "Cannot create file \"" + inWorkingFolder("DATA/Record.txt") + "\". " +
                     reason(ENXIO));
        QVERIFY(QFileInfo("DATA/Record.txt").isFile() == false);
        // A missing file would satisfy the isFile() check above as well. Asking the system for the
        // type proves that the FIFO is still there and was not replaced or removed.
        struct stat status {};
        QCOMPARE(::stat("DATA/Record.txt", &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
        // The names could have been saved on their own. They must not appear, because the second
        // list of the same save failed.
        QVERIFY(!QFile::exists("DATA/Name.txt"));
    }

    // What the game saves it loads again, and a list it could not load again it does not save:
    // the names saved as the completion screen saves them, then loaded into a fresh view. Past
    // a bound the box names the file and the bound, and both old files keep their bytes.
    void whatTheGameSavesItLoadsAgain_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("boundPassed");
        // The bounds count UTF-16 units. This letter is a single unit and also a single byte in
        // Windows-1251.
        const QString longName(lists::longestListLine, u'Я');
        QStringList cyrillic;
        for (int i = 0; i < 30'000; ++i)
            cyrillic << QString::fromUtf8("Игрок номер %1 Ёжиков").arg(i);
        // As many of the longest lines as fit in the character bound. The division must leave no
        // remainder for the rows below to sit exactly on the bound and one past it: with a bound
        // of 100 and lines of 10, ten lines fill it and "x" is the 101st character.
        const qsizetype longLines = lists::mostListCharacters / lists::longestListLine;
        QTest::newRow("the longest name") << QStringList{"Аня", longName} << "";
        QTest::newRow("a name one letter longer")
            << QStringList{"Аня", longName + u'я'}
            << QString("a line of more than %1 characters").arg(lists::longestListLine);
        QTest::newRow("30,000 Cyrillic entries") << cyrillic << "";
        QTest::newRow("emoji, braces and backslashes")
            << QStringList{"\U0001F600 Зорвел \U0001F3C6", "{ } \\", "\\par {\\b x}", "a\tb"} << "";
        QTest::newRow("the most lines") << QStringList(lists::mostListLines, "7") << "";
        QTest::newRow("a line more") << QStringList(lists::mostListLines + 1, "7")
                                     << QString("more than %1 lines").arg(lists::mostListLines);
        QTest::newRow("the most characters") << QStringList(longLines, longName) << "";
        QTest::newRow("a character more")
            << QStringList(longLines, longName) + QStringList{"x"}
            << QString("more than %1 characters").arg(lists::mostListCharacters);
        // The longest document the game writes: every character a \uN escape.
        QTest::newRow("the most characters, none of them Windows-1251")
            << QStringList(longLines, QString(lists::longestListLine, u'香')) << "";
    }
    void whatTheGameSavesItLoadsAgain()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, boundPassed);
        // The old files are written and loaded first because saveLists refuses to replace an
        // existing file that its view did not load. writeText then swaps the text, and the view
        // still counts as loaded.
        writeFile("DATA/Name.txt", oldNames);
        writeFile("DATA/Record.txt", oldRecords);
        widgets::TextArea namesView;
        widgets::TextArea recordsView;
        views::loadList(namesView, "DATA/Name.txt");
        views::loadList(recordsView, "DATA/Record.txt");
        views::writeText(namesView, names.join(u'\n') + u'\n');
        views::appendEntry(recordsView, "27");

        const QString error = errorOf([&] {
            views::saveLists({{namesView, "DATA/Name.txt"}, {recordsView, "DATA/Record.txt"}});
        });
        if (!boundPassed.isEmpty()) {
            QCOMPARE(error, "Cannot save file \"" + inWorkingFolder("DATA/Name.txt") +
                                "\". It would hold " + boundPassed);
            QCOMPARE(contentsOf("DATA/Name.txt"), oldNames);
            QCOMPARE(contentsOf("DATA/Record.txt"), oldRecords);
            // Hidden files are listed too, so a temporary file left beside the lists would be
            // noticed.
            QCOMPARE(QDir("DATA").entryList(QDir::Files | QDir::Hidden),
                     (QStringList{"Name.txt", "Record.txt"}));
            return;
        }
        QCOMPARE(error, QString());
        widgets::TextArea reloaded;
        views::loadList(reloaded, "DATA/Name.txt");
        QCOMPARE(views::readText(reloaded), names.join("\r\n") + "\r\n");
        // Loads into the view that just held the names, so this also shows that a load replaces
        // the text instead of adding to it.
        views::loadList(reloaded, "DATA/Record.txt");
        QCOMPARE(views::readText(reloaded), QString("12\r\n27\r\n"));
    }

    // A hall of fame opened and saved again as RTF by LibreOffice Writer: this is its markup,
    // a paragraph of some 270 bytes for a short name, letters as \uN with a "?" stand-in.
    void hallOfFameSavedByAWordProcessorLoadsAndIsSavedAgain()
    {
        // The font names, style name, generator and page style in this header are text inside
        // groups, and none of it may reach the list. A reader that missed one such group would put
        // extra text before the first name.
        QByteArray document =
            "{\\rtf1\\ansi\\deff3\\adeflang1025\n"
            "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f3\\froman\\fprq2"
            "\\fcharset0 Liberation Serif{\\*\\falt Times New Roman};}{\\f5\\froman\\fprq2"
            "\\fcharset0 Times New Roman;}{\\f6\\fnil\\fprq2\\fcharset0 DejaVu Sans;}}\n"
            "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\n"
            "{\\stylesheet{\\s0\\snext0\\rtlch\\af6\\afs24\\alang1081 \\ltrch\\lang1033"
            "\\langfe2052\\hich\\af3\\loch\\nowidctlpar\\hyphpar0\\ltrpar\\cf0\\f3\\fs24\\lang1033"
            "\\kerning1\\dbch\\af6\\langfe2052 Normal;}\n}"
            "{\\*\\generator LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2}"
            "{\\info{\\creatim\\yr0\\mo0\\dy0\\hr0\\min0}}{\\*\\userprops}\\deftab720\n"
            "\\hyphauto1\\viewscale100\n"
            "{\\*\\pgdsctbl\n{\\pgdsc0\\pgdscuse451\\pgwsxn12240\\pghsxn15840\\pgdscnxt0 Default "
            "Page Style;}}\n"
            "\\formshade\\paperh15840\\paperw12240\\sectd\\sbknone\\pgndec\\sftnnar\n"
            "{\\*\\ftnsep\\chftnsep}\\pgndec";
        const QByteArray paragraph =
            "\\pard\\plain \\s0\\rtlch\\af6\\afs24\\alang1081 \\ltrch\\lang1033\\langfe2052\\hich"
            "\\af3\\loch\\nowidctlpar\\hyphpar0\\ltrpar\\cf0\\f3\\fs24\\lang1033\\kerning1\\dbch"
            "\\af6\\langfe2052\\ql\\ltrpar{\\hich\\af5\\loch\\cf1\\fs28\\f5\\loch\n"
            "\\u1048\\'3f\\u1075\\'3f\\u1088\\'3f\\u1086\\'3f\\u1082\\'3f %1 Zorvel}\n\\par ";
        QStringList names;
        for (int i = 0; i < 20'000; ++i) {
            document += QByteArray(paragraph).replace("%1", QByteArray::number(i));
            names << QString::fromUtf8("Игрок %1 Zorvel").arg(i);
        }
        document += "}";
        // 20,000 × 270 is 5,400,000 bytes for names of under twenty characters each. This guards
        // the test itself: a shortened paragraph would no longer show that such bulky markup is
        // accepted.
        QVERIFY(document.size() > 20'000 * 270);
        writeFile("DATA/Name.txt", document);

        widgets::TextArea view;
        views::loadList(view, "DATA/Name.txt");
        const QString lines = names.join("\r\n") + "\r\n";
        QCOMPARE(views::readText(view), lines);
        views::saveList(view, "DATA/Name.txt");
        widgets::TextArea reloaded;
        views::loadList(reloaded, "DATA/Name.txt");
        QCOMPARE(views::readText(reloaded), lines);
    }

    // A plain-text list edited elsewhere may hold a line separator inside a line. The view
    // shows it as a line end, so the file counts it as one from the start: otherwise the names
    // would gain a line at the first save and no longer pair with the counts.
    void aLineSeparatorInAFileEndsALineAsTheViewShowsIt()
    {
        // Two lines by CR LF, three once the separator counts. The reader is checked on its own
        // first, then through the view and after a save, and the count must stay at three.
        writeFile("DATA/Name.txt", QString("Аня\u2028Богдан\r\nZorvel\r\n").toUtf8());
        const QStringList shown = {"Аня", "Богдан", "Zorvel"};
        QCOMPARE(lists::readListFile("DATA/Name.txt"), shown);
        widgets::TextArea view;
        views::loadList(view, "DATA/Name.txt");
        QCOMPARE(views::readText(view), shown.join("\r\n") + "\r\n");
        views::saveList(view, "DATA/Name.txt");
        QCOMPARE(lists::readListFile("DATA/Name.txt"), shown);
    }

    // The content is ASCII, so bytes and characters count the same. The lines row has only line
    // feeds, giving one empty line more than allowed, and the last row has one full line more than
    // the character bound holds.
    void aListPastTheBoundsIsRefusedUnread_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("too large") << QByteArray(lists::largestListFile + 1, 'a');
        QTest::newRow("too many lines") << QByteArray(lists::mostListLines + 1, '\n');
        QTest::newRow("a line too long") << QByteArray(lists::longestListLine + 1, 'a');
        QTest::newRow("too many characters")
            << QByteArray(lists::longestListLine, 'a')
                   .append('\n')
                   .repeated(lists::mostListCharacters / lists::longestListLine + 1);
    }
    void aListPastTheBoundsIsRefusedUnread()
    {
        QFETCH(QByteArray, bytes);
        writeFile("DATA/Name.txt", bytes);
        widgets::TextArea view;
        // Text put in before the load, to show that a refused file leaves it alone. readText adds
        // the line end, so "before" comes back as "before\r\n".
        views::writeText(view, "before");
        QCOMPARE(errorOf([&] { views::loadList(view, "DATA/Name.txt"); }),
                 QString("Failed to Load Stream"));
        QCOMPARE(views::readText(view), QString("before\r\n"));
    }

    // A list another program is still writing: the game refuses it once it has read one byte
    // past the bound, whatever size the file said when opened, and holds no more than that.
    void aListThatGrowsWhileReadIsRefusedWithinTheBound()
    {
        // The file is empty at the start, so a size check at opening cannot be what refuses it.
        // Only counting while reading can.
        writeFile("DATA/Name.txt", "");
        const QByteArray entry = "\xc8\xe3\xf0\xee\xea\r\n"; // "Игрок" in Windows-1251
        // An entry is 7 bytes, so 65,536 / 7 = 9362 repetitions make pieces of 65,534 bytes that
        // end on a whole line.
        GrowingWhileRead growing("DATA/Name.txt", entry.repeated(64 * 1024 / entry.size()),
                                 4 * lists::largestListFile);
        if (!growing.available())
            QSKIP("fanotify's permission events need root, to hold each read for the writer");
        // Resetting the peak first keeps memory used by earlier tests out of the figure. Growth is
        // then the highest resident size during the read minus the resident size just before it.
        QVERIFY(resetPeakMemory());
        const qint64 before = memoryFigure("VmRSS:");
        QCOMPARE(errorOf([] { lists::readListFile("DATA/Name.txt"); }),
                 QString("Failed to Load Stream"));
        const qint64 growth = memoryFigure("VmHWM:") - before;
        // Half the bound again for the allocator's own pages, which the sanitizers' allocator
        // needs more of; a read to the file's end takes four times the bound.
        QVERIFY2(growth <= lists::largestListFile * 3 / 2,
                 qPrintable(QString("peak grew by %1 bytes").arg(growth)));
        // Confirms that the file really passed the bound. Otherwise the refusal would have had
        // some other cause and the memory check would prove nothing.
        QVERIFY(QFileInfo("DATA/Name.txt").size() > lists::largestListFile);
    }

    // A missing folder is what makes creating a file fail. In the last row both fail, and the
    // error must name the first file in the order given to saveLists.
    void bothListsAreSavedOrNeither_data()
    {
        QTest::addColumn<bool>("namesFolderExists");
        QTest::addColumn<bool>("recordsFolderExists");
        QTest::addColumn<QString>("failingFile");
        QTest::newRow("records cannot be created") << true << false << "R/Record.txt";
        QTest::newRow("names cannot be created") << false << true << "N/Name.txt";
        QTest::newRow("neither can, the names fail first") << false << false << "N/Name.txt";
    }
    void bothListsAreSavedOrNeither()
    {
        QFETCH(bool, namesFolderExists);
        QFETCH(bool, recordsFolderExists);
        QFETCH(QString, failingFile);
        if (namesFolderExists) {
            QVERIFY(QDir().mkdir("N"));
            writeFile("N/Name.txt", oldNames);
        }
        if (recordsFolderExists) {
            QVERIFY(QDir().mkdir("R"));
            writeFile("R/Record.txt", oldRecords);
        }
        widgets::TextArea names;
        widgets::TextArea records;
        // Only a file that exists is loaded. A view without a file may still be saved, since there
        // are no entries to protect, so the save gets as far as creating files.
        if (namesFolderExists)
            views::loadList(names, "N/Name.txt");
        if (recordsFolderExists)
            views::loadList(records, "R/Record.txt");
        views::appendEntry(names, "Zorvel");
        views::appendEntry(records, "27");

        QCOMPARE(errorOf([&] {
                     views::saveLists({{names, "N/Name.txt"}, {records, "R/Record.txt"}});
                 }),
                 "Cannot create file \"" + inWorkingFolder(failingFile) + "\". " + reason(ENOENT));
        // The names may already have been written to a temporary file when the records failed.
        // Listing hidden files shows that it was removed again.
        if (namesFolderExists)
            QCOMPARE(QDir("N").entryList(QDir::Files | QDir::Hidden), QStringList{"Name.txt"});
        if (namesFolderExists)
            QCOMPARE(contentsOf("N/Name.txt"), oldNames);
        if (recordsFolderExists)
            QCOMPARE(contentsOf("R/Record.txt"), oldRecords);
    }

    // A shared hall of fame: the player may write the lists but not add files to their folder,
    // for its permissions (EACCES) or because it is immutable (EPERM, chattr +i), and the lists
    // are rewritten in place.
    void bothListsAreSavedTogether_data()
    {
        QTest::addColumn<Folder>("folder");
        QTest::newRow("beside the old files") << Folder::Writable;
        QTest::newRow("in place, in a folder without write permission")
            << Folder::WithoutWritePermission;
        QTest::newRow("in place, in an immutable folder") << Folder::Immutable;
    }
    void bothListsAreSavedTogether()
    {
        QFETCH(Folder, folder);
        writeFile("DATA/Name.txt", oldNames);
        writeFile("DATA/Record.txt", oldRecords);
        const bool immutable = folder == Folder::Immutable;
        if (folder != Folder::Writable) {
            // The acting user is neither the owner nor in the group, so the bits for others decide
            // whether the lists can be rewritten in place.
            const auto writable =
                QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther;
            QVERIFY(QFile::setPermissions("DATA/Name.txt", writable));
            QVERIFY(QFile::setPermissions("DATA/Record.txt", writable));
            const auto everyoneEnters = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
            // For the immutable row the folder is opened to everyone by its permissions. The
            // attribute is then the only obstacle, and the refusal is EPERM and not EACCES.
            QVERIFY(QFile::setPermissions("DATA", immutable
                                                      ? everyoneEnters | QFile::WriteOwner |
                                                            QFile::WriteGroup | QFile::WriteOther
                                                      : everyoneEnters));
        }
        // Declared before the rights guard so that it is destroyed after root's rights are back.
        // It also follows the permission changes, because an immutable folder refuses those too.
        ImmutableFolder locked(immutable ? "DATA" : "");
        if (immutable && !locked.set())
            QSKIP("the immutable attribute needs root and a file system that has it");
        widgets::TextArea names;
        widgets::TextArea records;
        {
            // Optional, so that the row with a writable folder keeps the process's own rights.
            // emplace switches the rights at once and returns the guard, which is then asked
            // whether it worked.
            std::optional<OrdinaryUserRights> ordinaryUser;
            if (folder != Folder::Writable && !ordinaryUser.emplace().available())
                QSKIP("cannot drop root's rights here");
            views::loadList(names, "DATA/Name.txt");
            views::loadList(records, "DATA/Record.txt");
            views::appendEntry(names, "Zorvel");
            views::appendEntry(records, "27");
            QCOMPARE(errorOf([&] {
                         views::saveLists({{names, "DATA/Name.txt"}, {records, "DATA/Record.txt"}});
                     }),
                     QString());
        }
        // Compared as lines and not bytes, because a save rewrites the file as RTF whatever form
        // it had before.
        QCOMPARE(lists::listLines(contentsOf("DATA/Name.txt")), (QStringList{"Old", "Zorvel"}));
        QCOMPARE(lists::listLines(contentsOf("DATA/Record.txt")), (QStringList{"12", "27"}));
        QCOMPARE(QDir("DATA").entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"Name.txt", "Record.txt"}));
    }
    void fullDiskLeavesTheOldFilesAsTheyWere_data()
    {
        QTest::addColumn<bool>("bothLists");
        QTest::newRow("one list") << false;
        QTest::newRow("both lists, the second too big") << true;
    }
    void fullDiskLeavesTheOldFilesAsTheyWere()
    {
        QFETCH(bool, bothLists);
        writeFile("DATA/Name.txt", oldNames);
        writeFile("DATA/Record.txt", oldRecords);
        widgets::TextArea names;
        widgets::TextArea records;
        views::loadList(names, "DATA/Name.txt");
        views::loadList(records, "DATA/Record.txt");
        views::writeText(names, "Zorvel");
        // 2000 digits need at least one byte each, so the records pass the 1000-byte limit, while
        // a document with the one short name stays below it. In the second row the first list is
        // therefore written before the other fails.
        views::writeText(records, QString(2000, u'7'));
        {
            // Kept short: the limit holds for every file this process writes, a log file too.
            FullDisk fullDisk(1000);
            // Creating the file works and writing to it fails, hence the general message without a
            // path or a reason.
            QCOMPARE(
                errorOf([&] {
                    if (bothLists)
                        views::saveLists({{names, "DATA/Name.txt"}, {records, "DATA/Record.txt"}});
                    else
                        views::saveList(records, "DATA/Record.txt");
                }),
                QString("Failed to Save Stream"));
        }
        QCOMPARE(contentsOf("DATA/Name.txt"), oldNames);
        QCOMPARE(contentsOf("DATA/Record.txt"), oldRecords);
        QCOMPARE(QDir("DATA").entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"Name.txt", "Record.txt"}));
    }

    void failureToReplaceTheSecondFilePutsTheFirstBack_data()
    {
        QTest::addColumn<bool>("namesExisted");
        QTest::newRow("names file existed") << true;
        QTest::newRow("names file was new") << false;
    }
    void failureToReplaceTheSecondFilePutsTheFirstBack()
    {
        QFETCH(bool, namesExisted);
        if (namesExisted)
            writeFile("DATA/Name.txt", oldNames);
        writeFile("DATA/Record.txt", oldRecords);
        // Used directly and not through the views because the test must step in between prepare,
        // which gets the new contents ready, and commit, which puts them in place.
        lists::ListFilesUpdate update;
        update.prepare("DATA/Name.txt", {"Zorvel"});
        update.prepare("DATA/Record.txt", {"27"});
        // A folder where the records were makes the last rename fail after the first succeeded.
        QVERIFY(QFile::remove("DATA/Record.txt"));
        QVERIFY(QDir().mkpath("DATA/Record.txt/in the way"));

        QCOMPARE(errorOf([&] { update.commit(); }), QString("Failed to Save Stream"));
        // Putting back means two things: a file that existed gets its old bytes again, and one
        // that did not is removed.
        if (namesExisted)
            QCOMPARE(contentsOf("DATA/Name.txt"), oldNames);
        else
            QVERIFY(!QFile::exists("DATA/Name.txt"));
        // The obstacle named Record.txt is a folder, so the Files filter leaves it out and only
        // the names file can be listed.
        QCOMPARE(QDir("DATA").entryList(QDir::Files | QDir::Hidden),
                 namesExisted ? QStringList{"Name.txt"} : QStringList{});
    }

    void savingKeepsTheFilesPermissions()
    {
        writeFile("DATA/Name.txt", oldNames);
        // Mode 0604 is a combination that a usual umask would not give a new file, so keeping it
        // cannot be a coincidence.
        const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther;
        QVERIFY(QFile::setPermissions("DATA/Name.txt", permissions));
        lists::saveListFile("DATA/Name.txt", utf8Lines({"Иванов"}));
        // Qt also reports the current user's rights in the bits 0x0700, which were never set here.
        // The mask keeps owner 0x7000, group 0x0070 and others 0x0007, so that only the stored
        // mode is compared.
        const auto ownerGroupOther = QFileDevice::Permissions::fromInt(0x7077);
        QCOMPARE(QFile::permissions("DATA/Name.txt") & ownerGroupOther, permissions);
        QCOMPARE(lists::listLines(contentsOf("DATA/Name.txt")), utf8Lines({"Иванов"}));
    }

private:
    // Held by pointer so that each test gets a new folder and cleanup decides when the old one is
    // deleted.
    std::unique_ptr<QTemporaryDir> folder_;
};

QTEST_MAIN(ListFiles)
#include "test_list_files.moc"
