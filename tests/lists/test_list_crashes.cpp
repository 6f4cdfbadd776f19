#include "lists/list_files.h"
#include "lists/rtf_writer.h"
#include "support/files.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(lists::SaveStep)

namespace {

const QString listtool = QStringLiteral(TRILADA_BINARY_DIR "/tools/listtool/listtool");

const QStringList oldNames{"Old"};
const QStringList oldRecords{"12"};
const QStringList newNames{"Old", "Zorvel"};
const QStringList newRecords{"12", "27"};
const QStringList laterNames{"Old", "Zorvel", "Ann"};
const QStringList laterRecords{"12", "27", "31"};

// The step of the save at which the child is killed, and how many times it has to be reached.
lists::SaveStep killStep = lists::SaveStep::NewFileSynced;
int killAtTime = 1;

void killAtTheStep(lists::SaveStep step)
{
    if (step == killStep && --killAtTime == 0)
        ::kill(::getpid(), SIGKILL);
}

// Saves the new pair in a child process killed at the given step, as a crash or the player's
// kill would stop the game there; false when the child was not killed there.
bool saveKilledAt(lists::SaveStep step, int time)
{
    const pid_t child = ::fork();
    if (child == 0) {
        killStep = step;
        killAtTime = time;
        lists::setSaveStepHook(killAtTheStep);
        try {
            lists::ListFilesUpdate update;
            update.prepare("DATA/Name.txt", newNames);
            update.prepare("DATA/Record.txt", newRecords);
            update.commit();
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

QStringList folderEntries()
{
    return QDir("DATA").entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

// The hall of fame's two files after a save stopped at any point: whole and in step once the
// game starts again, with nothing of the stopped save left behind after the next save.
class ListCrashes : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        QVERIFY(QDir::setCurrent(folder_->path()));
        writeFile("DATA/Name.txt", lists::rtfDocument(oldNames));
        writeFile("DATA/Record.txt", lists::rtfDocument(oldRecords));
    }
    void cleanup()
    {
        QDir::setCurrent(QDir::tempPath());
        folder_.reset();
    }

    void aSaveKilledAtAnyStepLeavesThePairInStep_data()
    {
        QTest::addColumn<lists::SaveStep>("step");
        QTest::addColumn<int>("time");
        // What the files hold right after the kill, and once the game has started again.
        QTest::addColumn<bool>("namesNewOnDisk");
        QTest::addColumn<bool>("recordsNewOnDisk");
        QTest::addColumn<bool>("newAfterTheNextStart");
        // Who comes next: the game reading both lists, listtool reading one, or a save at once.
        QTest::addColumn<QString>("next");
        using lists::SaveStep;
        QTest::newRow("names written")
            << SaveStep::NewFileSynced << 1 << false << false << false << "game";
        QTest::newRow("both written")
            << SaveStep::NewFileSynced << 2 << false << false << false << "game";
        QTest::newRow("both written, saved again at once")
            << SaveStep::NewFileSynced << 2 << false << false << false << "save";
        QTest::newRow("recorded, nothing renamed")
            << SaveStep::PendingSaveRecorded << 1 << false << false << false << "game";
        QTest::newRow("between the renames")
            << SaveStep::FileReplaced << 1 << true << false << true << "game";
        QTest::newRow("between the renames, listtool next")
            << SaveStep::FileReplaced << 1 << true << false << true << "listtool";
        QTest::newRow("between the renames, saved again at once")
            << SaveStep::FileReplaced << 1 << true << false << true << "save";
        QTest::newRow("after the second rename")
            << SaveStep::FileReplaced << 2 << true << true << true << "game";
        QTest::newRow("folder synced")
            << SaveStep::FoldersSynced << 1 << true << true << true << "game";
        QTest::newRow("record removed")
            << SaveStep::PendingRecordRemoved << 1 << true << true << true << "game";
    }
    void aSaveKilledAtAnyStepLeavesThePairInStep()
    {
        QFETCH(lists::SaveStep, step);
        QFETCH(int, time);
        QFETCH(bool, namesNewOnDisk);
        QFETCH(bool, recordsNewOnDisk);
        QFETCH(bool, newAfterTheNextStart);
        QFETCH(QString, next);
        QVERIFY(saveKilledAt(step, time));
        QCOMPARE(contentsOf("DATA/Name.txt"),
                 lists::rtfDocument(namesNewOnDisk ? newNames : oldNames));
        QCOMPARE(contentsOf("DATA/Record.txt"),
                 lists::rtfDocument(recordsNewOnDisk ? newRecords : oldRecords));

        const QStringList names = newAfterTheNextStart ? newNames : oldNames;
        const QStringList records = newAfterTheNextStart ? newRecords : oldRecords;
        if (next == "game") {
            QCOMPARE(lists::readListFile("DATA/Name.txt"), names);
            QCOMPARE(lists::readListFile("DATA/Record.txt"), records);
            QCOMPARE(folderEntries(), (QStringList{"Name.txt", "Record.txt"}));
        } else if (next == "listtool") {
            QProcess reading;
            reading.start(listtool, {"read", "DATA/Record.txt"});
            QVERIFY(reading.waitForFinished(60000));
            QCOMPARE(reading.readAllStandardOutput(), records.join('\n').toUtf8() + '\n');
        }
        if (next != "save") {
            QCOMPARE(contentsOf("DATA/Name.txt"), lists::rtfDocument(names));
            QCOMPARE(contentsOf("DATA/Record.txt"), lists::rtfDocument(records));
        }

        lists::ListFilesUpdate update;
        update.prepare("DATA/Name.txt", laterNames);
        update.prepare("DATA/Record.txt", laterRecords);
        update.commit();
        QCOMPARE(contentsOf("DATA/Name.txt"), lists::rtfDocument(laterNames));
        QCOMPARE(contentsOf("DATA/Record.txt"), lists::rtfDocument(laterRecords));
        QCOMPARE(folderEntries(), (QStringList{"Name.txt", "Record.txt"}));
    }

    // A record that the next start cannot trust completes nothing. Each row is killed between
    // the renames, where a trusted record would bring in the new records.
    void aRecordThatCannotBeTrustedIsIgnored_data()
    {
        QTest::addColumn<QString>("tampering");
        QTest::newRow("torn record") << "tear";
        QTest::newRow("the records' new file gone since") << "remove";
        QTest::newRow("the same bytes in another file, a later save's") << "replace";
    }
    void aRecordThatCannotBeTrustedIsIgnored()
    {
        QFETCH(QString, tampering);
        QVERIFY(saveKilledAt(lists::SaveStep::FileReplaced, 1));
        const QString record = "DATA/.lists-pending";
        const QString newRecordsFile = "DATA/.Record.txt.new";
        QVERIFY(QFile::exists(record) && QFile::exists(newRecordsFile));
        if (tampering == "tear") {
            QVERIFY(QFile::resize(record, QFileInfo(record).size() - 10));
        } else if (tampering == "remove") {
            QVERIFY(QFile::remove(newRecordsFile));
        } else {
            const QByteArray bytes = contentsOf(newRecordsFile);
            QVERIFY(QFile::remove(newRecordsFile));
            writeFile(newRecordsFile, bytes);
        }

        QCOMPARE(lists::readListFile("DATA/Name.txt"), newNames);
        QCOMPARE(lists::readListFile("DATA/Record.txt"), oldRecords);
        QCOMPARE(contentsOf("DATA/Record.txt"), lists::rtfDocument(oldRecords));
        QCOMPARE(folderEntries(), (QStringList{"Name.txt", "Record.txt"}));
    }

    // One list saved alone needs no record; a stopped save's copy is still removed.
    void aSingleSaveKilledLeavesNoCopyAfterTheNextSave()
    {
        const pid_t child = ::fork();
        if (child == 0) {
            killStep = lists::SaveStep::NewFileSynced;
            killAtTime = 1;
            lists::setSaveStepHook(killAtTheStep);
            try {
                lists::saveListFile("DATA/Name.txt", newNames);
            } catch (...) {
            }
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(folderEntries(), (QStringList{".Name.txt.new", "Name.txt", "Record.txt"}));
        QCOMPARE(contentsOf("DATA/Name.txt"), lists::rtfDocument(oldNames));
        lists::saveListFile("DATA/Name.txt", laterNames);
        QCOMPARE(contentsOf("DATA/Name.txt"), lists::rtfDocument(laterNames));
        QCOMPARE(folderEntries(), (QStringList{"Name.txt", "Record.txt"}));
    }

private:
    std::unique_ptr<QTemporaryDir> folder_;
};

QTEST_GUILESS_MAIN(ListCrashes)
#include "test_list_crashes.moc"
