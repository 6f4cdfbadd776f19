#include "lists/list_files.h"
#include "lists/list_store.h"
#include "widgets/rich_text_view.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The text of the error that action raises, or "" when it raises none.
QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

QString reason(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

QString inWorkingFolder(const QString& path)
{
    return QDir::currentPath() + '/' + path;
}

QStringList utf8Lines(std::initializer_list<const char*> lines)
{
    QStringList result;
    for (const char* line : lines)
        result.append(QString::fromUtf8(line));
    return result;
}

// Root passes every permission check, so while this lives, files are opened with the rights
// of an ordinary user.
class OrdinaryUserRights {
public:
    OrdinaryUserRights()
    {
        if (::geteuid() != 0)
            return;
        ::setfsuid(nobody);
        acting_ = ::setfsuid(static_cast<uid_t>(-1)) == static_cast<int>(nobody);
    }
    ~OrdinaryUserRights()
    {
        if (acting_)
            ::setfsuid(0);
    }
    bool available() const { return ::geteuid() != 0 || acting_; }

private:
    static constexpr uid_t nobody = 65534;
    bool acting_ = false;
};

// A disk that fills up after a few hundred bytes: writing beyond the limit fails with EFBIG.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

const QByteArray oldNames = "{\\rtf1 Old\\par}";
const QByteArray oldRecords = "12\r\n";

} // namespace

// Loading and saving the hall of fame's two files from and into the completion screen's views.
class ListFiles : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        // Readable by everyone, for the tests that act as an ordinary user.
        QFile::setPermissions(folder_->path(), QFile::permissions(folder_->path()) |
                                                   QFile::ReadOther | QFile::ExeOther);
        QVERIFY(QDir::setCurrent(folder_->path()));
        QVERIFY(QDir().mkdir("DATA"));
    }
    void cleanup()
    {
        QFile::setPermissions("DATA", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir::setCurrent(QDir::tempPath());
        folder_.reset();
    }

    void plainCyrillicListLoadsAndIsSavedAgainAsRtfWithTheSameLines()
    {
        writeFile("DATA/Name.txt", "\xc8\xe2\xe0\xed\xee\xe2\r\n\xcf\xe5\xf2\xf0\xee\xe2\r\n");
        widgets::RichTextView view;
        lists::loadList(view, "DATA/Name.txt");
        QCOMPARE(lists::readText(view), QString::fromUtf8("Иванов\r\nПетров\r\n"));
        QCOMPARE(view.characterLimit(), lists::loadedCharacterLimit);

        lists::saveList(view, "DATA/Name.txt");
        QVERIFY(contentsOf("DATA/Name.txt").startsWith("{\\rtf1"));
        widgets::RichTextView reloaded;
        lists::loadList(reloaded, "DATA/Name.txt");
        QCOMPARE(lists::readText(reloaded), lists::readText(view));
    }

    void listSavedByTheGameLoadsBackWithTheSameLines()
    {
        widgets::RichTextView view;
        lists::writeText(view, QString::fromUtf8("}{\\b x\r\n\r\nZoë 😀\r\n"));
        lists::appendEntry(view, QString::fromUtf8("Иванов"));
        lists::saveList(view, "DATA/Name.txt");
        widgets::RichTextView reloaded;
        lists::loadList(reloaded, "DATA/Name.txt");
        QCOMPARE(lists::readText(reloaded),
                 QString::fromUtf8("}{\\b x\r\n\r\nZoë 😀\r\nИванов\r\n"));
    }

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
        QTest::newRow("path shown resolved") << "./DATA/../DATA/Name.txt"
                                             << ""
                                             << "DATA/Name.txt" << ENOENT;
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
        QFETCH(int, reason);
        if (!folderInTheWay.isEmpty())
            QVERIFY(QDir().mkdir(folderInTheWay));
        widgets::RichTextView view;
        view.setText("kept\n");
        view.setCharacterLimit(7);
        const QString error = errorOf([&] { lists::loadList(view, path); });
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
        OrdinaryUserRights ordinaryUser;
        if (!ordinaryUser.available())
            QSKIP("cannot drop root's rights here");
        widgets::RichTextView view;
        QCOMPARE(errorOf([&] { lists::loadList(view, "DATA/Name.txt"); }),
                 "Cannot open file \"" + inWorkingFolder("DATA/Name.txt") + "\". " +
                     reason(EACCES));
    }

    // Opening a FIFO for reading waits for a writer, and the game would freeze at completion.
    void aFifoAsAListIsRefusedAtOnceAndLeavesTheViewAsItWas()
    {
        QVERIFY(::mkfifo("DATA/Record.txt", 0600) == 0);
        widgets::RichTextView view;
        view.setText("kept\n");
        QCOMPARE(errorOf([&] { lists::loadList(view, "DATA/Record.txt"); }),
                 "Cannot open file \"" + inWorkingFolder("DATA/Record.txt") + "\". " +
                     reason(ENXIO));
        QCOMPARE(view.text(), QString("kept\n"));
    }

    void saveIntoAMissingFolderCreatesNoFolder()
    {
        widgets::RichTextView view;
        lists::writeText(view, "Zorvel");
        QCOMPARE(errorOf([&] { lists::saveList(view, "LOST/Name.txt"); }),
                 "Cannot create file \"" + inWorkingFolder("LOST/Name.txt") + "\". " +
                     reason(ENOENT));
        QVERIFY(!QDir("LOST").exists());
    }

    void saveIntoAReadOnlyFolderLeavesTheOldFileAsItWas()
    {
        writeFile("DATA/Name.txt", oldNames);
        QVERIFY(QFile::setPermissions("DATA", QFile::ReadOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::ExeOther));
        widgets::RichTextView view;
        lists::writeText(view, "Zorvel");
        {
            OrdinaryUserRights ordinaryUser;
            if (!ordinaryUser.available())
                QSKIP("cannot drop root's rights here");
            QCOMPARE(errorOf([&] { lists::saveList(view, "DATA/Name.txt"); }),
                     "Cannot create file \"" + inWorkingFolder("DATA/Name.txt") + "\". " +
                         reason(EACCES));
        }
        QCOMPARE(contentsOf("DATA/Name.txt"), oldNames);
    }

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
        widgets::RichTextView names;
        widgets::RichTextView records;
        lists::writeText(names, "Zorvel");
        lists::writeText(records, "27");

        QCOMPARE(errorOf([&] {
                     lists::saveLists({{names, "N/Name.txt"}, {records, "R/Record.txt"}});
                 }),
                 "Cannot create file \"" + inWorkingFolder(failingFile) + "\". " + reason(ENOENT));
        if (namesFolderExists)
            QCOMPARE(QDir("N").entryList(QDir::Files | QDir::Hidden), QStringList{"Name.txt"});
        if (namesFolderExists)
            QCOMPARE(contentsOf("N/Name.txt"), oldNames);
        if (recordsFolderExists)
            QCOMPARE(contentsOf("R/Record.txt"), oldRecords);
    }

    void bothListsAreSavedTogether()
    {
        writeFile("DATA/Name.txt", oldNames);
        writeFile("DATA/Record.txt", oldRecords);
        widgets::RichTextView names;
        widgets::RichTextView records;
        lists::loadList(names, "DATA/Name.txt");
        lists::loadList(records, "DATA/Record.txt");
        lists::appendEntry(names, "Zorvel");
        lists::appendEntry(records, "27");
        lists::saveLists({{names, "DATA/Name.txt"}, {records, "DATA/Record.txt"}});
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
        widgets::RichTextView names;
        widgets::RichTextView records;
        lists::writeText(names, "Zorvel");
        lists::writeText(records, QString(2000, u'7'));
        {
            // Kept short: the limit holds for every file this process writes, a log file too.
            FullDisk fullDisk(1000);
            QCOMPARE(
                errorOf([&] {
                    if (bothLists)
                        lists::saveLists({{names, "DATA/Name.txt"}, {records, "DATA/Record.txt"}});
                    else
                        lists::saveList(records, "DATA/Record.txt");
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
        lists::ListFilesUpdate update;
        update.prepare("DATA/Name.txt", {"Zorvel"});
        update.prepare("DATA/Record.txt", {"27"});
        // A folder where the records were makes the last rename fail after the first succeeded.
        QVERIFY(QFile::remove("DATA/Record.txt"));
        QVERIFY(QDir().mkpath("DATA/Record.txt/in the way"));

        QCOMPARE(errorOf([&] { update.commit(); }), QString("Failed to Save Stream"));
        if (namesExisted)
            QCOMPARE(contentsOf("DATA/Name.txt"), oldNames);
        else
            QVERIFY(!QFile::exists("DATA/Name.txt"));
        QCOMPARE(QDir("DATA").entryList(QDir::Files | QDir::Hidden),
                 namesExisted ? QStringList{"Name.txt"} : QStringList{});
    }

    void savingKeepsTheFilesPermissions()
    {
        writeFile("DATA/Name.txt", oldNames);
        const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther;
        QVERIFY(QFile::setPermissions("DATA/Name.txt", permissions));
        lists::saveListFile("DATA/Name.txt", utf8Lines({"Иванов"}));
        const auto ownerGroupOther = QFileDevice::Permissions::fromInt(0x7077);
        QCOMPARE(QFile::permissions("DATA/Name.txt") & ownerGroupOther, permissions);
        QCOMPARE(lists::listLines(contentsOf("DATA/Name.txt")), utf8Lines({"Иванов"}));
    }

private:
    std::unique_ptr<QTemporaryDir> folder_;
};

QTEST_MAIN(ListFiles)
#include "test_list_files.moc"
