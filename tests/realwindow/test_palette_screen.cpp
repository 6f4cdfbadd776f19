// The built game on a private X server of 256 colours, where Qt's own drawing leaves a window
// black: the board is drawn through the screen's colour map, with the level picture in the 236
// colours of its own palette, and plays as on any screen.
#include "game_on_screen.h"
#include "support/game_folder.h"

#include <QSet>
#include <QTest>

namespace {

// Far more colours than a screen's steady twenty: every hue from left to right, dark to light
// from top to bottom.
QImage rainbow()
{
    QImage picture(levelPicture.size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y,
                                  QColor::fromHsv(x * 359 / (picture.width() - 1), 200,
                                                  60 + y * 195 / (picture.height() - 1)));
    return picture;
}

} // namespace

class PaletteScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<GameFolder> folder;
    GameOnScreen game;

    int computerShows()
    {
        const QImage tiles = game.grab(QRect(computerTile(0), QSize(308, 100)));
        int shown = -1;
        for (int gesture = 0; gesture < 3; ++gesture)
            if (isBlue(tiles.pixel(computerTile(gesture) - computerTile(0) + tileGradient)))
                shown = shown == -1 ? gesture : -2;
        return shown;
    }

private slots:
    void initTestCase()
    {
        folder = std::make_unique<GameFolder>();
        folder->addPictures({2});
        QVERIFY(rainbow().save(QStringLiteral("DATA/1/1.jpg"), "JPG", 95));
        game.start(folder->path(), {.depth = 8});
        QVERIFY2(game.isRunning(), qPrintable(game.errorText()));
    }

    void cleanupTestCase()
    {
        game.stop();
        folder.reset();
    }

    void boardIsDrawnInItsColoursAndTheHandFlickers()
    {
        QVERIFY2(QTest::qWaitFor([this] { return computerShows() >= 0; }, 5000),
                 "no computer tile is ever highlighted");
        QVERIFY(QTest::qWaitFor(
            [this, first = computerShows()] {
                const int now = computerShows();
                return now >= 0 && now != first;
            },
            5000));
        const QImage shot = game.grab(visibleBoard);
        GameOnScreen::save(shot, "palette-board");
        auto board = [&shot](QPoint at) {
            return shot.pixel(at - visibleBoard.topLeft());
        };
        for (int gesture = 0; gesture < 3; ++gesture)
            QVERIFY(isRed(board(playerTile(gesture) + tileGradient)));
        QCOMPARE(board({40, 700}), grey);
        QVERIFY2(showsBanner(shot, visibleBoard.topLeft()),
                 "the banner's caption and its red word");
    }

    // Through the 20 steady colours alone the picture would show in a few of them; in its own
    // palette it shows in up to 236, each pixel near its colour in the file.
    void levelPictureShowsInTheColoursOfItsOwnPalette()
    {
        const QImage shown = game.grab(levelPicture);
        const QImage original = rainbow();
        QSet<QRgb> colours;
        qint64 apart = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb on = shown.pixel(x, y);
                const QRgb file = original.pixel(x, y);
                colours.insert(on);
                apart += qAbs(qRed(on) - qRed(file)) + qAbs(qGreen(on) - qGreen(file)) +
                         qAbs(qBlue(on) - qBlue(file));
            }
        const double meanApart = double(apart) / (3.0 * shown.width() * shown.height());
        qInfo("%lld colours, a channel %.1f from the file's on average", qint64(colours.size()),
              meanApart);
        QVERIFY2(colours.size() > 100, "the picture is not shown in its own palette");
        QVERIFY(colours.size() <= 236 + 20);
        QVERIFY2(meanApart < 16, "the picture's colours are not those of the file");
    }

    void aRoundShowsItsResultOverTheBoardAndClosesIntoABlock()
    {
        const int shown = computerShows();
        QVERIFY(shown >= 0);
        game.click(playerTile(shown) + tileMiddle);
        QVERIFY2(QTest::qWaitFor(
                     [this] { return game.pixel(playerTile(0) + tileGradient) == grey; }, 3000),
                 "the result screen did not cover the board");
        const QImage result = game.grab(visibleBoard);
        GameOnScreen::save(result, "palette-result");
        QCOMPARE(result.pixel(resultBackground - visibleBoard.topLeft()), grey);
        int red = 0;
        for (int x = 192; x < 192 + 200; ++x)
            red += isRed(result.pixel(QPoint(x, 24 + 18) - visibleBoard.topLeft()));
        QVERIFY2(red > 10, "no result word");

        game.click(resultBackground);
        QVERIFY(QTest::qWaitFor([this] { return isRed(game.pixel(playerTile(0) + tileGradient)); },
                                3000));
        // A win, or a loss should the hand have moved on before the click arrived.
        auto firstBlockLit = [this](QRect bar) {
            const QRgb block = game.pixel(bar.topLeft() + QPoint(6, bar.height() / 2));
            return qBlue(block) > qRed(block) + 60;
        };
        QVERIFY2(firstBlockLit(winBar) != firstBlockLit(lossBar), "one bar shows one block");
    }

    void gameReportsNoFailedPainting()
    {
        const QByteArray output = game.output();
        QVERIFY2(!output.contains("QPainter") && !output.contains("paintEngine"),
                 output.constData());
    }
};

QTEST_GUILESS_MAIN(PaletteScreen)
#include "test_palette_screen.moc"
