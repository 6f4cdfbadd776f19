/*
 * Checks loading, decoding and painting of a level's picture, from the file to the pixels on the
 * grey window. Loading reads the file and its header and throws on failure; decoding waits for the
 * first paint, so an error found there reaches an ErrorRecorder instead of a catch. Each case
 * works on relative paths under DATA in its own temporary folder, which init makes the current
 * one. Pictures are generated by the fixtures, and shown pixels are compared with a separate
 * decoding of the same bytes.
 */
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
#include <memory>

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
    // Renders the window with its child box, which triggers the decoding on the first call. Events
    // are processed before returning, so that whatever the painting queued is handled by the time
    // a caller looks at the recorded errors.
    QImage shown()
    {
        QImage image(box, QImage::Format_RGB888);
        window.render(&image);
        QCoreApplication::processEvents();
        return image;
    }

    QWidget window;
    // Declared after the window for both ends of its life: the parent must exist when the box is
    // built, and the box must be destroyed first, or the window would delete a child that is not
    // on the heap.
    widgets::PictureBox pictureBox{&window};
};

// How a load failure's file is made in the picture's place.
enum class Made { Missing, Written, Folder, PastTheBound, LinkToUnreadable };

// Makes the file, folder or link that a row describes. A failed QVERIFY in here marks the case as
// failed but returns only from this function, so the caller still runs on.
void make(const QString& path, Made made, const QByteArray& contents)
{
    switch (made) {
    case Made::Missing:
        return;
    case Made::Written:
        writeFile(path, contents);
        return;
    case Made::Folder:
        QVERIFY(QDir().mkpath(path));
        return;
    case Made::PastTheBound: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(contents), contents.size());
        // Extends the file to one byte past the bound without writing the rest, so the row needs
        // hardly any disk space and the given contents stay at the start.
        QVERIFY(file.resize(pictures::largestPictureFile + 1));
        return;
    }
    case Made::LinkToUnreadable:
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path));
        return;
    }
}

// Tells whether every pixel of the area has the colour. QRect's right and bottom are inclusive,
// and an empty area passes: with width 0, right() is left() - 1 and the inner loop never runs.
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
    // Each case in a folder of its own: some leave a folder, a link or a huge file behind.
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        QVERIFY(QDir::setCurrent(folder->path()));
        QVERIFY(QDir().mkpath(QStringLiteral("DATA/1")));
        pictures::setPaletteDisplay(false);
    }
    void cleanup()
    {
        // Leaves the folder before deleting it, so that the process is not left in a current
        // folder that no longer exists.
        QDir::setCurrent(QDir::tempPath());
        folder.reset();
    }

    void loadFailureRaisesThePlayersTextAndKeepsTheOldPicture_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Made>("made");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("message");
        const QByteArray small = fixtures::jpeg(QSize(64, 48));
        pictures::JpegWriteOptions arithmetic;
        arithmetic.arithmetic = true;
        const QString level2 = QStringLiteral("DATA/1/2.jpg");
        // The messages carry the marker <folder> because this data is built before init makes the
        // folder of each row; the test puts the real path in.
        auto row = [&level2](const char* name, Made made, const QByteArray& contents,
                             const char* message) {
            QTest::newRow(name) << level2 << made << contents << QString::fromUtf8(message);
        };
        row("missing file", Made::Missing, {},
            "Cannot open file \"<folder>/DATA/1/2.jpg\". No such file or directory");
        row("a folder in the picture's place", Made::Folder, {},
            "Cannot open file \"<folder>/DATA/1/2.jpg\". Is a directory");
        // /proc/self/mem opens as a regular file, and a read at its start fails.
        row("a file whose reading fails", Made::LinkToUnreadable, {},
            "Cannot open file \"<folder>/DATA/1/2.jpg\". Input/output error");
        row("text saved as a picture", Made::Written, "level two\r\n", "JPEG error #53");
        row("tables but no image", Made::Written, pictures::writeJpegTablesOnly(),
            "JPEG error #51");
        row("too large", Made::Written, fixtures::withFrameSize(small, 65501, 48),
            "JPEG error #41");
        row("12 bits per sample", Made::Written, fixtures::withPrecision(small, 12),
            "JPEG error #15");
        row("arithmetic-coded", Made::Written, fixtures::jpeg(QSize(64, 48), arithmetic),
            "JPEG error #1");
        // Only the start of these is read: the rest of the file is a hole that reads as zeros.
        row("too large to hold, starting as a JPEG", Made::PastTheBound,
            QByteArray("\xFF\xD8\xFF\xE0", 4), "JPEG error #54");
        // The start of the file decides between the two errors for oversized files: with JPEG's
        // opening bytes it is #54, and otherwise #53, the same as for a small text file.
        row("too large to hold, zeros and no JPEG", Made::PastTheBound, {}, "JPEG error #53");
        row("too large to hold, text and no JPEG", Made::PastTheBound, "level one\r\n",
            "JPEG error #53");
        // The contents are a valid JPEG, so only the extension can be the cause of the refusal.
        QTest::newRow("a kind of picture the game does not read")
            << "DATA/1/2.png" << Made::Written << small << "Unknown picture file extension (.png)";
    }
    void loadFailureRaisesThePlayersTextAndKeepsTheOldPicture()
    {
        QFETCH(QString, path);
        QFETCH(Made, made);
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        writeFile(QStringLiteral("DATA/1/1.jpg"), fixtures::jpeg(box));
        make(path, made, contents);
        widgets::PictureBox pictureBox;
        views::loadLevelPicture(pictureBox, QStringLiteral("DATA/1/1.jpg"));
        // Kept to compare pointers at the end: the box must still hold this very object, not an
        // equal picture loaded again.
        const std::shared_ptr<widgets::Picture> levelOne = pictureBox.picture();

        try {
            views::loadLevelPicture(pictureBox, path);
            // Reached only when nothing was thrown; without it a load that succeeds would pass
            // unnoticed.
            QFAIL("the picture was loaded");
        } catch (const std::runtime_error& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     message.replace(QStringLiteral("<folder>"), QDir::currentPath()));
        }
        QCOMPARE(pictureBox.picture(), levelOne);
    }

    // The open would wait for a writer that never comes, and the window would never show.
    void aFifoAsTheFirstPictureIsRefusedAtOnceAndTheWindowOpens()
    {
        QFile::remove(QStringLiteral("DATA/1/1.jpg"));
        QVERIFY(::mkfifo("DATA/1/1.jpg", 0600) == 0);
        TForm1 form;

        // Called directly and not through handle, so that the exception arrives in this catch.
        try {
            form.FormCreate(&form);
            QFAIL("the FIFO raised no error");
        } catch (const std::runtime_error& error) {
            // ENXIO is what a non-blocking open reports for a FIFO with nobody at the other end.
            // Its text comes from strerror, as the wording belongs to the C library.
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("Cannot open file \"%1/DATA/1/1.jpg\". %2")
                         .arg(QDir::currentPath(), QString::fromLocal8Bit(std::strerror(ENXIO))));
        }
        // The level label must be set although the picture failed, and the box stays empty.
        QCOMPARE(form.Label10->text(), QStringLiteral("1"));
        QCOMPARE(form.Image10->picture(), nullptr);
        QVERIFY(QFile::remove(QStringLiteral("DATA/1/1.jpg")));
    }

    // A picture another program is still writing: the game refuses it once it has read one byte
    // past the bound, whatever size the file said when opened, and holds no more than that.
    void aPictureThatGrowsWhileReadIsRefusedWithinTheBound()
    {
        // Starts as a JPEG, since an oversized file with any other start would give #53 and not
        // the #54 expected below.
        writeFile(QStringLiteral("DATA/1/1.jpg"), QByteArray("\xFF\xD8\xFF\xE0", 4));
        const QByteArray chunk(4 * 1024 * 1024, '\0');
        // The file may grow to 8 MiB past the bound, two chunks of 4 MiB, so a reader that went on
        // to the end would clearly take more than allowed.
        GrowingWhileRead growing(QStringLiteral("DATA/1/1.jpg"), chunk,
                                 pictures::largestPictureFile + 2 * chunk.size());
        if (!growing.available())
            QSKIP("fanotify's permission events need root, to hold each read for the writer");
        widgets::PictureBox pictureBox;
        // The kernel's peak figure covers the life of the process, so it is reset first; otherwise
        // an earlier, larger peak would be counted as this load's growth.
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
        // Confirms that the file did outgrow the bound while it was read, without which the memory
        // check would mean little.
        QVERIFY(QFileInfo(QStringLiteral("DATA/1/1.jpg")).size() > pictures::largestPictureFile);
        QCOMPARE(pictureBox.picture(), nullptr);
    }

    // A picture may be as large as the size bound: once decoded, its bytes are let go.
    void aDecodedPictureNoLongerHoldsTheFilesBytes()
    {
        const QByteArray file = fixtures::jpeg(QSize(400, 600));
        pictures::LevelPicture picture(file, pictures::readJpegHeader(file));
        // QByteArray shares its data between copies, so not being detached shows that the picture
        // holds the same bytes. Once it lets go of them, this variable is the sole owner and
        // isDetached() turns true.
        QVERIFY(!file.isDetached());

        QCOMPARE(picture.decode(box), std::nullopt);

        QVERIFY(file.isDetached());
        // Only the part that fits the box is kept: 400 by 600 becomes 305 by 457, while the header
        // still gives the full height of 600.
        QCOMPARE(picture.pixels().size(), box);
        QCOMPARE(picture.header()->height, 600);
        // With the file's bytes gone, a second call must neither fail nor lose the pixels already
        // decoded.
        QCOMPARE(picture.decode(box), std::nullopt);
        QCOMPARE(picture.pixels().size(), box);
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

        // The box holds the general picture type; the cast gives null for any other kind, which
        // the next check catches before the header is read.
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
        // Decoding stops at the box on each side separately: 400 by 600 gives 305 by 457, and 200
        // by 300 stays as it is.
        QCOMPARE(decoded.size(), size.boundedTo(box));
        QCOMPARE(shown.copy(decoded.rect()), decoded.convertToFormat(shown.format()));
        // The strip to the right of the picture. For 200 by 300 it is 105 pixels wide, from x =
        // 200 to 304; where the picture reaches the edge the strip is empty and passes.
        QVERIFY(allPixelsAre(
            shown, QRect(decoded.width(), 0, box.width() - decoded.width(), box.height()), grey));
        // The strip below, 157 rows from y = 300 to 456 for the same picture.
        QVERIFY(allPixelsAre(
            shown, QRect(0, decoded.height(), box.width(), box.height() - decoded.height()), grey));
    }

    void anEmptyFileLoadsFailsOnceAtItsFirstPaintAndLeavesTheGrey()
    {
        writeFile(QStringLiteral("DATA/1/1.jpg"), QByteArray());
        ErrorRecorder errors;
        BoxOnWindow screen;

        views::loadLevelPicture(screen.pictureBox, QStringLiteral("DATA/1/1.jpg"));
        // Still empty here: loading accepts the file, and the error arises only when the box is
        // painted.
        QCOMPARE(errors.messages, QStringList());
        const QImage first = screen.shown();
        const QImage later = screen.shown();

        // Two renders give one message, so a failed decoding is not tried and reported again at
        // each paint.
        QCOMPARE(errors.messages, QStringList{"JPEG error #42"});
        QVERIFY(allPixelsAre(first, QRect(QPoint(), box), grey));
        QVERIFY(allPixelsAre(later, QRect(QPoint(), box), grey));
    }

    void anErrorAfterThePixelsIsShownOnceAndThePictureStays()
    {
        // The repeated scan follows a complete image, so the pixels are already there when the
        // error is met.
        const QByteArray file = fixtures::withLastScanRepeated(fixtures::jpeg(QSize(200, 300)), 1);
        writeFile(QStringLiteral("DATA/1/1.jpg"), file);
        ErrorRecorder errors;
        BoxOnWindow screen;

        views::loadLevelPicture(screen.pictureBox, QStringLiteral("DATA/1/1.jpg"));
        const QImage first = screen.shown();
        const QImage later = screen.shown();

        QCOMPARE(errors.messages, QStringList{"JPEG error #35"});
        // The expected pixels come from djpeg with its floating-point transform, which must match
        // the shown ones exactly.
        const QImage decoded = fixtures::djpeg(file, {"-dct", "float"});
        QCOMPARE(first.copy(decoded.rect()), decoded);
        // The second paint must show the same image, so the error does not take the decoded
        // picture away.
        QCOMPARE(later, first);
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
        // Removes the folder that init made, leaving the game without any data.
        QVERIFY(QDir(QStringLiteral("DATA")).removeRecursively());
        ErrorRecorder errors;
        TForm1 form;
        handle(form, &TForm1::FormCreate, &form);
        // The whole list is compared, so a second error during FormCreate would fail the case as
        // well.
        QCOMPARE(errors.messages,
                 QStringList{QStringLiteral(
                                 "Cannot open file \"%1/DATA/1/1.jpg\". No such file or directory")
                                 .arg(QDir::currentPath())});
        QCOMPARE(form.Label10->text(), QStringLiteral("1"));
        QCOMPARE(form.Image10->picture(), nullptr);
    }

private:
    // Owned from init to cleanup; resetting it deletes the folder with all that a case left
    // inside.
    std::unique_ptr<QTemporaryDir> folder;
};

QTEST_MAIN(LevelPictureTest)
#include "test_level_picture.moc"
