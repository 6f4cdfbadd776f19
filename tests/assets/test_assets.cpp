/*
 * Loads each picture by name from the compiled assets and compares it with the PNG of the same
 * name in the source tree: first its size against the table, then its transparency, then its
 * pixels.
 */
#include "assets/pictures.h"

#include <QDir>
#include <QTest>

// The pictures the game paints are the committed drawings, converted at build time.
class Assets : public QObject {
    Q_OBJECT
private slots:
    // Sizes are written out here instead of being taken from the drawings, so a drawing committed
    // at another size fails even though the compiled picture matches it.
    void compiledPicturesAreTheCommittedDrawingsPixelForPixel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        for (const char* tile : {"red_rock", "red_scissors", "red_paper"})
            QTest::newRow(tile) << QString::fromLatin1(tile) << QSize(99, 99);
        QTest::newRow("blue_rock") << QStringLiteral("blue_rock") << QSize(98, 98);
        QTest::newRow("blue_scissors") << QStringLiteral("blue_scissors") << QSize(98, 97);
        QTest::newRow("blue_paper") << QStringLiteral("blue_paper") << QSize(98, 97);
        QTest::newRow("icon") << QStringLiteral("icon") << QSize(32, 32);
    }
    void compiledPicturesAreTheCommittedDrawingsPixelForPixel()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QImage drawn(QDir(QStringLiteral(TRILADA_SOURCE_DIR "/assets"))
                               .filePath(name + QStringLiteral(".png")));
        QVERIFY(!drawn.isNull());
        const QImage compiled = assets::picture(name.toStdString());
        QCOMPARE(compiled.size(), size);
        // Painted as they are: opaque tiles need no blending, the icon keeps its transparency.
        QCOMPARE(compiled.hasAlphaChannel(), drawn.hasAlphaChannel());
        // QImage equality also compares the pixel format, so both sides are brought to one format
        // first. That format has an alpha channel, which is why transparency is compared before
        // the conversion.
        QCOMPARE(compiled.convertToFormat(QImage::Format_ARGB32),
                 drawn.convertToFormat(QImage::Format_ARGB32));
    }

    void unknownNameGivesNoPicture() { QVERIFY(assets::picture("green_rock").isNull()); }
};

QTEST_MAIN(Assets)
#include "test_assets.moc"
