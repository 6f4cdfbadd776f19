/*
 * Checks the picture decoder from the outside, through readJpegHeader and decodeJpeg, on files
 * built in memory by the fixtures. Decoded pixels are held against djpeg's full decode of the same
 * bytes, cropped to the box, while damaged and crafted files are held to an exact error code and
 * to the pixels that may still come with it. A further test bounds the growth in peak memory. Qt
 * Test calls a slot ending in _data first to fill a table, then runs the slot of the same name
 * once per row.
 */
#include "jpeg_writer/jpeg_writer.h"
#include "pictures/jpeg_decoder.h"
#include "support/growing_file.h"
#include "support/jpeg_fixtures.h"

#include <QTest>

using pictures::JpegWriteOptions;

namespace {

// Both sides end one pixel into an 8-pixel block (305 = 38 * 8 + 1, 457 = 57 * 8 + 1), so a
// cropped picture needs blocks of which it shows a single column or row.
const QSize box(305, 457);

// Compares the decoded pixels with the top-left of a full decode, naming the first difference.
void compareWithFullDecode(const QImage& decoded, const QImage& full)
{
    // The smaller value is taken for each side separately, since pictures are cropped and not
    // scaled: 1000 x 800 gives 305 x 457, 200 x 300 stays as it is, and 305 x 600 gives 305 x 457.
    // Checking the size first also keeps the loops inside both images. QImage::pixel looks up
    // palette entries, so an indexed image can be compared with a true-colour one. A failure
    // returns from this helper only, so a caller should have nothing left to do after it.
    QCOMPARE(decoded.size(), full.size().boundedTo(box));
    for (int y = 0; y < decoded.height(); ++y)
        for (int x = 0; x < decoded.width(); ++x)
            if (decoded.pixel(x, y) != full.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2 is %3 instead of %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(decoded.pixel(x, y), 0, 16)
                                     .arg(full.pixel(x, y), 0, 16)));
}

// Takes the luma factors: 2, 1 makes 4:2:2, 1, 1 makes 4:4:4, 4, 1 makes 4:1:1 and 1, 2 makes
// 4:4:0.
JpegWriteOptions sampled(int horizontal, int vertical, bool progressive = false)
{
    JpegWriteOptions options;
    options.lumaHorizontalSampling = horizontal;
    options.lumaVerticalSampling = vertical;
    options.progressive = progressive;
    return options;
}

JpegWriteOptions gray(bool progressive = false)
{
    JpegWriteOptions options;
    options.grayscale = true;
    options.progressive = progressive;
    return options;
}

} // namespace

// Lets the options travel through a test table column as a QVariant. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(JpegWriteOptions)

class JpegDecoderTest : public QObject {
    Q_OBJECT

private slots:
    void showsThePixelsOfAFullDecodeOfTheSameFile_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<JpegWriteOptions>("options");
        QTest::addColumn<bool>("palette");
        // Length in bytes to cut the file to; 0 leaves it whole.
        QTest::addColumn<qsizetype>("cutAt");
        QTest::addColumn<QStringList>("djpegOptions");
        // The reference must be made with the same arithmetic as the decoder under test, because
        // pixels are compared for equality with no tolerance. Hence the floating-point DCT in each
        // list, and for palette output the same number of colours and the same kind of
        // quantization. Without -onepass, djpeg quantizes colour in two passes.
        const QStringList trueColour{"-dct", "float"};
        const QStringList onePass{"-dct", "float", "-colors", "236", "-onepass"};
        const QStringList twoPass{"-dct", "float", "-colors", "236"};
        QTest::newRow("baseline exactly the box")
            << box << JpegWriteOptions{} << false << qsizetype(0) << trueColour;
        QTest::newRow("baseline cropped at both edges")
            << QSize(1000, 800) << JpegWriteOptions{} << false << qsizetype(0) << trueColour;
        // Only 28 columns and 13 rows fall outside the box, so the crop ends close to the
        // picture's real edges.
        QTest::newRow("baseline just wider than the box")
            << QSize(333, 470) << JpegWriteOptions{} << false << qsizetype(0) << trueColour;
        QTest::newRow("baseline 4:2:2 cropped")
            << QSize(701, 603) << sampled(2, 1) << false << qsizetype(0) << trueColour;
        QTest::newRow("baseline 4:4:4 cropped")
            << QSize(701, 603) << sampled(1, 1) << false << qsizetype(0) << trueColour;
        QTest::newRow("baseline 4:1:1 cropped")
            << QSize(701, 603) << sampled(4, 1) << false << qsizetype(0) << trueColour;
        QTest::newRow("progressive smaller than the box")
            << QSize(200, 300) << sampled(2, 2, true) << false << qsizetype(0) << trueColour;
        QTest::newRow("progressive cropped")
            << QSize(1000, 800) << sampled(2, 2, true) << false << qsizetype(0) << trueColour;
        QTest::newRow("progressive taller than the box")
            << QSize(305, 600) << sampled(2, 2, true) << false << qsizetype(0) << trueColour;
        QTest::newRow("progressive 4:4:4 cropped")
            << QSize(701, 603) << sampled(1, 1, true) << false << qsizetype(0) << trueColour;
        QTest::newRow("progressive 4:2:2 cropped")
            << QSize(701, 603) << sampled(2, 1, true) << false << qsizetype(0) << trueColour;
        QTest::newRow("progressive 4:4:0 cropped")
            << QSize(701, 603) << sampled(1, 2, true) << false << qsizetype(0) << trueColour;
        // Cut data is not an error here: the decoder must report no code and fill the missing part
        // just as djpeg does.
        QTest::newRow("truncated baseline")
            << QSize(400, 600) << JpegWriteOptions{} << false << qsizetype(9000) << trueColour;
        QTest::newRow("truncated progressive")
            << QSize(400, 600) << sampled(2, 2, true) << false << qsizetype(9000) << trueColour;
        // Grayscale is expected in the quantized colours even when the display is true-colour; the
        // row for a palette display uses the same reference.
        QTest::newRow("grayscale through its palette")
            << QSize(700, 600) << gray() << false << qsizetype(0) << onePass;
        QTest::newRow("progressive grayscale through its palette")
            << QSize(700, 600) << gray(true) << false << qsizetype(0) << onePass;
        QTest::newRow("grayscale on a palette display")
            << QSize(700, 600) << gray() << true << qsizetype(0) << onePass;
        QTest::newRow("colour on a palette display")
            << QSize(700, 600) << JpegWriteOptions{} << true << qsizetype(0) << twoPass;
    }
    void showsThePixelsOfAFullDecodeOfTheSameFile()
    {
        QFETCH(QSize, size);
        QFETCH(JpegWriteOptions, options);
        QFETCH(bool, palette);
        QFETCH(qsizetype, cutAt);
        QFETCH(QStringList, djpegOptions);
        // Any cut is made before either decoder sees the file, so both work from identical bytes.
        QByteArray file = fixtures::jpeg(size, options);
        if (cutAt > 0)
            file.truncate(cutAt);

        const pictures::DecodedJpeg decoded = pictures::decodeJpeg(file, box, palette);

        QCOMPARE(decoded.errorCode, std::nullopt);
        compareWithFullDecode(decoded.pixels, fixtures::djpeg(file, djpegOptions));
    }

    // Rows below the box are never shown, but a fault in the data beneath them fails the picture
    // as it fails one no taller than the box: after the same shown pixels, or before any pixel
    // for a multi-scan file, which is read whole before its first row comes out.
    void aDamagedTailFailsThePictureWhateverItsHeight_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<JpegWriteOptions>("options");
        QTest::addColumn<bool>("palette");
        // True when the shown rows must survive the fault, false when the result must be a null
        // image.
        QTest::addColumn<bool>("pixelsFirst");
        QTest::newRow("as tall as the box") << box << JpegWriteOptions{} << false << true;
        QTest::newRow("taller than the box")
            << QSize(305, 600) << JpegWriteOptions{} << false << true;
        QTest::newRow("cropped at both edges")
            << QSize(1000, 800) << JpegWriteOptions{} << false << true;
        // Upsampling chroma that is halved only horizontally takes each row by itself, whereas 2x2
        // sampling blends neighbouring rows. The two cases reach the bottom of the box with
        // different rows in hand.
        QTest::newRow("4:2:2, rows without context")
            << QSize(1000, 800) << sampled(2, 1) << false << true;
        QTest::newRow("4:4:4, one row an iMCU")
            << QSize(700, 603) << sampled(1, 1) << false << true;
        QTest::newRow("grayscale through its palette")
            << QSize(305, 600) << gray() << false << true;
        QTest::newRow("colour on a palette display")
            << QSize(305, 600) << JpegWriteOptions{} << true << true;
        QTest::newRow("progressive") << QSize(1000, 800) << sampled(2, 2, true) << false << false;
    }
    void aDamagedTailFailsThePictureWhateverItsHeight()
    {
        QFETCH(QSize, size);
        QFETCH(JpegWriteOptions, options);
        QFETCH(bool, palette);
        QFETCH(bool, pixelsFirst);
        const QByteArray whole = fixtures::jpeg(size, options);

        // The box and palette choice are the same for the damaged and the intact decode, so the
        // damage is the only difference between the two results compared below.
        const pictures::DecodedJpeg damaged =
            pictures::decodeJpeg(fixtures::withBadHuffmanTableAtTheEnd(whole), box, palette);

        QCOMPARE(damaged.errorCode, std::optional(8));
        // The intact file serves as the reference and must itself decode without a code; otherwise
        // matching pixels would prove nothing.
        const pictures::DecodedJpeg intact = pictures::decodeJpeg(whole, box, palette);
        QCOMPARE(intact.errorCode, std::nullopt);
        QCOMPARE(damaged.pixels, pixelsFirst ? intact.pixels : QImage());
    }

    // Most rows start from one small valid file and change a single property, so the code can be
    // traced to that property.
    void headerRefusesFilesTheGameCannotShowWithTheLibrarysCode_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("code");
        const QByteArray small = fixtures::jpeg(QSize(64, 48));
        JpegWriteOptions arithmetic;
        arithmetic.arithmetic = true;
        QTest::newRow("text saved as a picture") << QByteArray("level one\r\n") << 53;
        QTest::newRow("tables but no image") << pictures::writeJpegTablesOnly() << 51;
        // 65500 is libjpeg's own limit on a side. The width tried is the first value above it, and
        // the height in the next row is the largest that the 16-bit field can hold.
        QTest::newRow("wider than 65500") << fixtures::withFrameSize(small, 65501, 48) << 41;
        QTest::newRow("taller than 65500") << fixtures::withFrameSize(small, 64, 65535) << 41;
        QTest::newRow("12 bits per sample") << fixtures::withPrecision(small, 12) << 15;
        QTest::newRow("arithmetic-coded") << fixtures::jpeg(QSize(64, 48), arithmetic) << 1;
        QTest::newRow("empty") << QByteArray() << 42;
        // The same code as for a file with tables but no image: in both, the data ends before a
        // picture begins.
        QTest::newRow("cut inside the header") << small.left(100) << 51;
    }
    void headerRefusesFilesTheGameCannotShowWithTheLibrarysCode()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, code);
        // QFAIL returns from the slot and throws nothing, so the handler below cannot swallow it.
        // An exception of another type is not caught here.
        try {
            pictures::readJpegHeader(file);
            QFAIL("the header was accepted");
        } catch (const pictures::JpegError& error) {
            QCOMPARE(error.code(), code);
            // The message carries the number as well, for example "JPEG error #53" for the text
            // file.
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("JPEG error #%1").arg(code));
        }
    }

    void headerGivesTheImagesSizeAndComponents()
    {
        const pictures::JpegHeader colour =
            pictures::readJpegHeader(fixtures::jpeg(QSize(400, 600)));
        QCOMPARE(colour.width, 400);
        QCOMPARE(colour.height, 600);
        QCOMPARE(colour.components, 3);
        // The component count is what tells grayscale from colour in the header, hence the
        // separate one-component file.
        QCOMPARE(pictures::readJpegHeader(fixtures::grayscaleJpeg(QSize(9, 9))).components, 1);
    }

    // A multi-scan file keeps the coefficients of the rows the box shows, not of the whole
    // image: a small file claiming 9000 x 9000 took 250 MB.
    void aMultiScanFileTakesMemoryOnlyForTheRowsTheBoxShows()
    {
        // Only the size in the frame header is changed; the coded data is still that of a 64 x 48
        // picture.
        const QByteArray file =
            fixtures::withFrameSize(fixtures::progressiveJpeg(QSize(64, 48)), 9000, 9000);
        // The peak is reset after the file is built, so the fixture's own memory is not counted.
        // Resident memory is then read before decoding, and the growth is the new peak less that
        // figure. Moving either step after the decode would make the test meaningless.
        QVERIFY(resetPeakMemory());
        const qint64 before = memoryFigure("VmRSS:");

        const pictures::DecodedJpeg decoded = pictures::decodeJpeg(file, box, false);

        const qint64 growth = memoryFigure("VmHWM:") - before;
        QCOMPARE(decoded.errorCode, std::nullopt);
        QCOMPARE(decoded.pixels.size(), box);
        // The rows it keeps take 14 MB.
        QVERIFY2(growth <= 32 * 1024 * 1024,
                 qPrintable(QStringLiteral("peak grew by %1 bytes").arg(growth)));
    }

    // Every one of these must come back at once and small, whatever its header claims.
    void craftedFilesEndDecodingCleanly_data()
    {
        // An empty code means that decoding must succeed, and an invalid QSize means that no image
        // may come back.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<std::optional<int>>("code");
        QTest::addColumn<QSize>("pixels");
        const QByteArray small = fixtures::jpeg(QSize(64, 48));
        const QByteArray smallProgressive = fixtures::progressiveJpeg(QSize(64, 48));
        QTest::newRow("empty") << QByteArray() << std::optional(42) << QSize();
        // The data runs out long before 60000 rows, yet this counts as a success and the image
        // still fills the box.
        QTest::newRow("baseline claiming 60000 x 60000")
            << fixtures::withFrameSize(small, 60000, 60000) << std::optional<int>() << box;
        QTest::newRow("grayscale claiming 60000 x 60000")
            << fixtures::withFrameSize(fixtures::grayscaleJpeg(QSize(64, 48)), 60000, 60000)
            << std::optional<int>() << box;
        // The expected code is 16 and not the 8 that a bad table gives in the damaged-tail test,
        // because decoding stops before it gets that far. The box has been filled by then, so its
        // pixels are still returned.
        QTest::newRow("baseline claiming 60000 x 60000, a damaged tail past the rows walked")
            << fixtures::withBadHuffmanTableAtTheEnd(fixtures::withFrameSize(small, 60000, 60000))
            << std::optional(16) << box;
        QTest::newRow("progressive claiming 60000 x 60000, past the memory bound")
            << fixtures::withFrameSize(smallProgressive, 60000, 60000) << std::optional(49)
            << QSize();
        // One walk covers 4000 / 8 * 3000 / 8 = 187,500 blocks, so 5000 repeats ask for
        // 937,500,000 from a file that stays small.
        QTest::newRow("progressive repeating a scan thousands of times")
            << fixtures::withLastScanRepeated(fixtures::withFrameSize(smallProgressive, 4000, 3000),
                                              5000)
            << std::optional(16) << QSize();
        // Seventy empty walks of 187,500 blocks pass the bound on blocks while the work they
        // cost stays under its own bound.
        QTest::newRow("progressive repeating a scan past the bound on blocks alone")
            << fixtures::withLastScanRepeated(fixtures::withFrameSize(smallProgressive, 4000, 3000),
                                              70)
            << std::optional(16) << QSize();
        // Bytes the library reads through after the last scan, as between scans, cost work
        // though they walk no block: 48 MB of them pass the bound on work alone.
        QByteArray padded = smallProgressive;
        // Inserting two bytes before the end puts the padding in front of the end marker, so the
        // decoder has to read through it to find that marker.
        padded.insert(padded.size() - 2, QByteArray(48 * 1024 * 1024, '\0'));
        QTest::newRow("progressive padded past the bound on work alone")
            << padded << std::optional(16) << QSize();
        // The picture is complete after its only scan, so all 64 x 48 pixels are kept alongside
        // the code for the surplus scan.
        QTest::newRow("a second scan after a single-scan image")
            << fixtures::withLastScanRepeated(small, 1) << std::optional(35) << QSize(64, 48);
    }
    void craftedFilesEndDecodingCleanly()
    {
        QFETCH(QByteArray, file);
        QFETCH(std::optional<int>, code);
        QFETCH(QSize, pixels);

        const pictures::DecodedJpeg decoded = pictures::decodeJpeg(file, box, false);

        // Presence is compared first, because value_or(0) alone could not tell a missing code from
        // a code of 0.
        QCOMPARE(decoded.errorCode.has_value(), code.has_value());
        QCOMPARE(decoded.errorCode.value_or(0), code.value_or(0));
        // A default QSize is -1 x -1 while a null QImage reports 0 x 0, so the invalid size is
        // translated before comparing.
        QCOMPARE(decoded.pixels.size(), pixels.isValid() ? pixels : QSize(0, 0));
    }
};

// QImage needs no GUI application, so the tests can run without a display. The moc output is
// included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(JpegDecoderTest)
#include "test_jpeg_decoder.moc"
