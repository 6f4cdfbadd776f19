#include "widgets/panel.h"
#include "window/form.h"

#include <QDir>
#include <QTest>

// Renders the real window and checks the colours a player sees where the tiles, the window's
// grey and the banner are. The picture is kept in the build folder for a look.
class BoardPicture : public QObject {
    Q_OBJECT
private slots:
    void windowShowsRedTilesOnGreyUnderTheBanner()
    {
        TForm1 form;
        form.resize(1024, 749);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage board = form.client()->grab().toImage();
        QVERIFY(board.save(
            QDir(QStringLiteral(TRILADA_BINARY_DIR)).filePath(QStringLiteral("board.png"))));

        const QColor grey(128, 128, 128);
        QCOMPARE(board.pixelColor(20, 700), grey);
        QCOMPARE(board.pixelColor(1000, 20), grey);
        QCOMPARE(board.pixelColor(536, 112), grey); // the tile's rounded corner
        for (int left : {168, 272, 376, 536, 640, 744}) {
            // The tile's white border, then its red inside.
            QCOMPARE(board.pixelColor(left + 2, 112 + 50), QColor(Qt::white));
            const QColor inside = board.pixelColor(left + 85, 112 + 15);
            QVERIFY2(inside.red() > 150 && inside.green() < 80 && inside.blue() < 80,
                     qPrintable(inside.name()));
        }
        // The banner is grey with dark caption letters and red "или" in its middle.
        int dark = 0, red = 0;
        for (int y = 8; y < 97; ++y)
            for (int x = 296; x < 713; ++x) {
                const QColor c = board.pixelColor(x, y);
                dark += c.red() < 40 && c.green() < 40 && c.blue() < 40;
                red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        QVERIFY(dark > 200);
        QVERIFY(red > 50);
    }
};

QTEST_MAIN(BoardPicture)
#include "test_board_picture.moc"
