#include "pictures/level_picture.h"
#include "support/error_recorder.h"
#include "support/files.h"
#include "support/growing_file.h"
#include "support/handlers.h"
#include "support/jpeg_fixtures.h"
#include "widgets/label.h"
#include "window/form.h"
#include "window/level_picture_box.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

const QSize box(305, 457);
const QColor grey(128, 128, 128);

// The box as it lies on the grey window, rendered as the player would see it.
class BoxOnWindow {
public:
    BoxOnWindow()
    {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, grey);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.resize(box);
        pictureBox.resize(box);
    }
    QImage shown()
    {
        QImage image(box, QImage::Format_RGB888);
        window.render(&image);
        QCoreApplication::processEvents();
        return image;
    }

    QWidget window;
    widgets::PictureBox pictureBox{&window};
};

bool allPixelsAre(const QImage& image, QRect area, QColor colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) != colour)
                return false;
    return true;
}

} // namespace

class LevelPictureTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(folder.isValid());
        QVERIFY(QDir::setCurrent(folder.path()));
        QVERIFY(QDir().mkpath(QStringLiteral("DATA/1")));
        pictures::setPaletteDisplay(false);
    }
    void cleanup() { QDir::setCurrent(QDir::tempPath()); }

    void loadFailureRaisesThePlayersTextAndKeepsTheOldPicture_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("message");
        // Empty contents leave the file missing.
        const QByteArray small = fixtures::jpeg(QSize(64, 48));
        pictures::JpegWriteOptions arithmetic;
        arithmetic.arithmetic = true;
        QTest::newRow("missing file")
            << "DATA/1/2.jpg" << QByteArray()
            << "Cannot open file \"<folder>/DATA/1/2.jpg\". No such file or "
               "directory";
        QTest::newRow("text saved as a picture")
            << "DATA/1/2.jpg" << QByteArray("level two\r\n") << "JPEG error #53";
        QTest::newRow("tables but no image")
            << "DATA/1/2.jpg" << pictures::writeJpegTablesOnly() << "JPEG error #51";
        QTest::newRow("too large")
            << "DATA/1/2.jpg" << fixtures::withFrameSize(small, 65501, 48) << "JPEG error #41";
        QTest::newRow("12 bits per sample")
            << "DATA/1/2.jpg" << fixtures::withPrecision(small, 12) << "JPEG error #15";
        QTest::newRow("arithmetic-coded")
            << "DATA/1/2.jpg" << fixtures::jpeg(QSize(64, 48), arithmetic) << "JPEG error #1";
        QTest::newRow("a kind of picture the game does not read")
            << "DATA/1/2.png" << small << "Unknown picture file extension (.png)";
    }
    void loadFailureRaisesThePlayersTextAndKeepsTheOldPicture()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        writeFile(QStringLiteral("DATA/1/1.jpg"), fixtures::jpeg(box));
        if (!contents.isEmpty())
            writeFile(path, contents);
        widgets::PictureBox pictureBox;
        views::loadLevelPicture(pictureBox, QStringLiteral("DATA/1/1.jpg"));
        const std::shared_ptr<widgets::Picture> levelOne = pictureBox.picture();

        try {
            views::loadLevelPicture(pictureBox, path);
            QFAIL("the picture was loaded");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     message.replace(QStringLiteral("<folder>"), QDir::currentPath()));
        }
        QCOMPARE(pictureBox.picture(), levelOne);
    }

    void aFolderInThePicturesPlaceIsReportedWithTheSystemsReason()
    {
        QFile::remove(QStringLiteral("DATA/1/2.jpg"));
        QVERIFY(QDir().mkpath(QStringLiteral("DATA/1/2.jpg")));
        widgets::PictureBox pictureBox;
        try {
            views::loadLevelPicture(pictureBox, QStringLiteral("DATA/1/2.jpg"));
            QFAIL("the folder was loaded");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("Cannot open file \"%1/DATA/1/2.jpg\". Is a directory")
                         .arg(QDir::currentPath()));
        }
        QVERIFY(!pictureBox.picture());
        QVERIFY(QDir().rmdir(QStringLiteral("DATA/1/2.jpg")));
    }

    // The open would wait for a writer that never comes, and the window would never show.
    void aFifoAsTheFirstPictureIsRefusedAtOnceAndTheWindowOpens()
    {
        QFile::remove(QStringLiteral("DATA/1/1.jpg"));
        QVERIFY(::mkfifo("DATA/1/1.jpg", 0600) == 0);
        TForm1 form;

        try {
            form.FormCreate(&form);
            QFAIL("the FIFO raised no error");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("Cannot open file \"%1/DATA/1/1.jpg\". %2")
                         .arg(QDir::currentPath(), QString::fromLocal8Bit(std::strerror(ENXIO))));
        }
        QCOMPARE(form.Label10->text(), QStringLiteral("1"));
        QCOMPARE(form.Image10->picture(), nullptr);
        QVERIFY(QFile::remove(QStringLiteral("DATA/1/1.jpg")));
    }

    // Only the start of the file is read: the rest of it is a hole that reads as zeros.
    void aFileTooLargeToHoldIsRefusedBeforeItIsRead_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QString>("message");
        QTest::newRow("starts as a JPEG") << QByteArray("\xFF\xD8\xFF\xE0", 4) << "JPEG error #54";
        QTest::newRow("zeros, no JPEG at all") << QByteArray() << "JPEG error #53";
        QTest::newRow("text, no JPEG at all") << QByteArray("level one\r\n") << "JPEG error #53";
    }
    void aFileTooLargeToHoldIsRefusedBeforeItIsRead()
    {
        QFETCH(QByteArray, start);
        QFETCH(QString, message);
        QFile huge(QStringLiteral("DATA/1/1.jpg"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QCOMPARE(huge.write(start), start.size());
        QVERIFY(huge.resize(pictures::largestPictureFile + 1));
        huge.close();
        widgets::PictureBox pictureBox;

        try {
            views::loadLevelPicture(pictureBox, huge.fileName());
            QFAIL("the file was loaded");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
        QCOMPARE(pictureBox.picture(), nullptr);
    }

    // A picture another program is still writing: the game refuses it once it has read one byte
    // past the bound, whatever size the file said when opened, and holds no more than that.
    void aPictureThatGrowsWhileReadIsRefusedWithinTheBound()
    {
        writeFile(QStringLiteral("DATA/1/1.jpg"), QByteArray("\xFF\xD8\xFF\xE0", 4));
        const QByteArray chunk(4 * 1024 * 1024, '\0');
        GrowingWhileRead growing(QStringLiteral("DATA/1/1.jpg"), chunk,
                                 pictures::largestPictureFile + 2 * chunk.size());
        if (!growing.available())
            QSKIP("fanotify's permission events need root, to hold each read for the writer");
        widgets::PictureBox pictureBox;
        QVERIFY(resetPeakMemory());
        const qint64 before = memoryFigure("VmRSS:");

        try {
            views::loadLevelPicture(pictureBox, QStringLiteral("DATA/1/1.jpg"));
            QFAIL("the file was loaded");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("JPEG error #54"));
        }

        const qint64 growth = memoryFigure("VmHWM:") - before;
        // Half the bound again for the allocator's own pages; a read to the file's end would
        // take the whole file, and the growing buffer of old took twice the bound.
        QVERIFY2(growth <= pictures::largestPictureFile * 3 / 2,
                 qPrintable(QStringLiteral("peak grew by %1 bytes").arg(growth)));
        QVERIFY(QFileInfo(QStringLiteral("DATA/1/1.jpg")).size() > pictures::largestPictureFile);
        QCOMPARE(pictureBox.picture(), nullptr);
    }

    void picturesLoadByTheirExtensionWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("jpg") << "DATA/1/1.jpg";
        QTest::newRow("JPG") << "DATA/1/1.JPG";
        QTest::newRow("jpeg") << "DATA/1/1.jpeg";
        QTest::newRow("JpEg") << "DATA/1/1.JpEg";
    }
    void picturesLoadByTheirExtensionWithoutRegardToCase()
    {
        QFETCH(QString, path);
        writeFile(path, fixtures::jpeg(QSize(400, 600)));
        widgets::PictureBox pictureBox;

        views::loadLevelPicture(pictureBox, path);

        const auto* picture = dynamic_cast<views::ShownLevelPicture*>(pictureBox.picture().get());
        QVERIFY(picture != nullptr);
        QCOMPARE(picture->header()->width, 400);
        QCOMPARE(picture->header()->height, 600);
    }

    void aPictureIsShownAtItsOwnSizeFromTheTopLeftOverTheGreyWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("fills the box") << box;
        QTest::newRow("cut off at the right and bottom") << QSize(400, 600);
        QTest::newRow("leaves a grey band") << QSize(200, 300);
    }
    void aPictureIsShownAtItsOwnSizeFromTheTopLeftOverTheGreyWindow()
    {
        QFETCH(QSize, size);
        const QByteArray file = fixtures::jpeg(size);
        writeFile(QStringLiteral("DATA/1/1.jpg"), file);
        BoxOnWindow screen;

        views::loadLevelPicture(screen.pictureBox, QStringLiteral("DATA/1/1.jpg"));
        const QImage shown = screen.shown();

        const QImage decoded = pictures::decodeJpeg(file, box, false).pixels;
        QCOMPARE(decoded.size(), size.boundedTo(box));
        QCOMPARE(shown.copy(decoded.rect()), decoded);
        QVERIFY(allPixelsAre(
            shown, QRect(decoded.width(), 0, box.width() - decoded.width(), box.height()), grey));
        QVERIFY(allPixelsAre(
            shown, QRect(0, decoded.height(), box.width(), box.height() - decoded.height()), grey));
    }

    void anEmptyFileLoadsFailsOnceAtItsFirstPaintAndLeavesTheGrey()
    {
        writeFile(QStringLiteral("DATA/1/1.jpg"), QByteArray());
        ErrorRecorder errors;
        BoxOnWindow screen;

        views::loadLevelPicture(screen.pictureBox, QStringLiteral("DATA/1/1.jpg"));
        QCOMPARE(errors.messages, QStringList());
        const QImage first = screen.shown();
        const QImage later = screen.shown();

        QCOMPARE(errors.messages, QStringList{"JPEG error #42"});
        QVERIFY(allPixelsAre(first, QRect(QPoint(), box), grey));
        QVERIFY(allPixelsAre(later, QRect(QPoint(), box), grey));
    }

    void anErrorAfterThePixelsIsShownOnceAndThePictureStays()
    {
        const QByteArray file = fixtures::withLastScanRepeated(fixtures::jpeg(QSize(200, 300)), 1);
        writeFile(QStringLiteral("DATA/1/1.jpg"), file);
        ErrorRecorder errors;
        BoxOnWindow screen;

        views::loadLevelPicture(screen.pictureBox, QStringLiteral("DATA/1/1.jpg"));
        const QImage first = screen.shown();
        const QImage later = screen.shown();

        QCOMPARE(errors.messages, QStringList{"JPEG error #35"});
        const QImage decoded = fixtures::djpeg(file, {"-dct", "float"});
        QCOMPARE(first.copy(decoded.rect()), decoded);
        QCOMPARE(later, first);
    }

    void aTrueColourScreenNeedsNoPalette()
    {
        pictures::setPaletteDisplay(true);
        pictures::decidePaletteDisplay();
        QVERIFY(!pictures::paletteDisplay());
    }

    void formCreateStartsAtLevelOneWithItsPicture()
    {
        writeFile(QStringLiteral("DATA/1/1.jpg"), fixtures::jpeg(QSize(400, 600)));
        TForm1 form;

        handle(form, &TForm1::FormCreate, &form);

        QCOMPARE(form.Label10->text(), QStringLiteral("1"));
        const auto* picture =
            dynamic_cast<views::ShownLevelPicture*>(form.Image10->picture().get());
        QVERIFY(picture != nullptr);
        QCOMPARE(picture->header()->width, 400);
    }

    void formCreateWithoutDataStaysAtLevelOneWithAnEmptyBox()
    {
        QVERIFY(QDir(QStringLiteral("DATA")).removeRecursively());
        ErrorRecorder errors;
        TForm1 form;
        handle(form, &TForm1::FormCreate, &form);
        QCOMPARE(errors.messages,
                 QStringList{QStringLiteral(
                                 "Cannot open file \"%1/DATA/1/1.jpg\". No such file or directory")
                                 .arg(QDir::currentPath())});
        QCOMPARE(form.Label10->text(), QStringLiteral("1"));
        QCOMPARE(form.Image10->picture(), nullptr);
    }

private:
    QTemporaryDir folder;
};

QTEST_MAIN(LevelPictureTest)
#include "test_level_picture.moc"
