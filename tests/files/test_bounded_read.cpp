#include "files/bounded_read.h"
#include "files/file_errors.h"
#include "support/files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Reading a file whole but never beyond a bound, whatever size it said it had when opened.
class BoundedRead : public QObject {
    Q_OBJECT
private slots:
    void readsToTheEndOrOneBytePastTheBound_data()
    {
        QTest::addColumn<int>("sizeAtOpen");
        QTest::addColumn<int>("sizeWhenRead");
        QTest::addColumn<int>("expected");
        // The bound is 100 bytes, so each read asks for 101.
        QTest::newRow("empty") << 0 << 0 << 0;
        QTest::newRow("within the bound") << 10 << 10 << 10;
        QTest::newRow("exactly at the bound") << 100 << 100 << 100;
        QTest::newRow("one byte past the bound") << 101 << 101 << 101;
        QTest::newRow("far past the bound") << 100000 << 100000 << 101;
        QTest::newRow("empty when opened, grown past the bound") << 0 << 100000 << 101;
        QTest::newRow("grown past the bound") << 60 << 100000 << 101;
        QTest::newRow("grown within the bound") << 10 << 60 << 60;
        QTest::newRow("shrunk after the opening") << 100 << 30 << 30;
    }
    void readsToTheEndOrOneBytePastTheBound()
    {
        QFETCH(int, sizeAtOpen);
        QFETCH(int, sizeWhenRead);
        QFETCH(int, expected);
        QTemporaryDir folder;
        const QString path = folder.filePath("list.txt");
        QByteArray contents(sizeWhenRead, 0);
        for (int i = 0; i < contents.size(); ++i)
            contents[i] = static_cast<char>('a' + i % 26);
        writeFile(path, contents.left(sizeAtOpen));
        QFile file;
        files::openForReading(file, path);
        // Another program writes the file after the game has opened it.
        QFile writer(path);
        QVERIFY(writer.open(QIODevice::ReadWrite));
        if (sizeWhenRead < sizeAtOpen)
            QVERIFY(writer.resize(sizeWhenRead));
        else
            QVERIFY(writer.seek(sizeAtOpen) && writer.write(contents.mid(sizeAtOpen)) >= 0);
        writer.close();

        const QByteArray bytes = files::readAtMost(file, 101);
        QCOMPARE(bytes, contents.left(expected));
        QVERIFY2(bytes.capacity() <= 101, qPrintable(QString::number(bytes.capacity())));
        QCOMPARE(file.error(), QFileDevice::NoError);
    }

    void aFailedReadIsReportedByTheFile()
    {
        QFile file;
        // Opens as a regular file, but reading its first page fails.
        files::openForReading(file, "/proc/self/mem");
        QVERIFY(files::readAtMost(file, 101).isEmpty());
        QVERIFY(file.error() != QFileDevice::NoError);
    }
};

QTEST_GUILESS_MAIN(BoundedRead)
#include "test_bounded_read.moc"
