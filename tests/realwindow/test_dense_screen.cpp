// The built game on a private X server whose desktop announces 120 dots per inch (Xft.dpi, as
// `xrdb -merge` sets it): the board is drawn a quarter larger, and the bounds the handlers set
// follow it, so the result screen covers the whole board and the banner comes back as it was.
#include "game_on_screen.h"
#include "support/game_folder.h"

#include <QTest>
#include <QThread>

namespace {

// The board a quarter larger than designed; these points hold for ratios from 1.15 to 1.35, as
// the ratio comes from the text heights of the installed face.
constexpr QPoint playerRock(272, 202);
constexpr QPoint scaledResultBackground(960, 700);
// The banner and the top of the window above the tiles.
constexpr QRect bannerBand(4, 4, 996, 124);
// The window's client area less its scroll bars: the board no longer fits the window.
constexpr QRect visibleWindow(4, 4, 990, 740);

bool near(QRgb a, QColor b)
{
    return qAbs(qRed(a) - b.red()) < 12 && qAbs(qGreen(a) - b.green()) < 12 &&
           qAbs(qBlue(a) - b.blue()) < 12;
}

} // namespace

class DenseScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<GameFolder> folder;
    GameOnScreen game;

    // Pixels of the level picture's colour and of blue text or tiles on the visible window.
    struct Seen {
        int picture = 0;
        int blue = 0;
    };
    Seen look(const QImage& shot)
    {
        Seen seen;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                seen.picture += near(shot.pixel(x, y), GameFolder::levelColour(1));
                seen.blue += isBlue(shot.pixel(x, y));
            }
        return seen;
    }

    // The banner once it has been drawn and stays as it is for a moment.
    QImage settledBanner()
    {
        QImage before;
        for (int tries = 0; tries < 50; ++tries) {
            const QImage now = game.grab(bannerBand);
            if (!before.isNull() && now == before) {
                int caption = 0;
                for (int y = 0; y < now.height(); ++y)
                    for (int x = 0; x < now.width(); ++x)
                        caption += qGray(now.pixel(x, y)) < 40;
                if (caption > 200)
                    return now;
            }
            before = now;
            QThread::msleep(100);
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        folder = std::make_unique<GameFolder>();
        folder->addAllPictures();
        game.start(folder->path(), {.announcedDotsPerInch = 120});
        QVERIFY2(game.isRunning(), qPrintable(game.errorText()));
    }

    void cleanupTestCase()
    {
        game.stop();
        folder.reset();
    }

    void resultScreenCoversTheWholeBoardAndTheBannerComesBackAsItWas()
    {
        const QImage banner = settledBanner();
        QVERIFY2(!banner.isNull(), "the banner was never drawn");
        const QImage board = game.grab(visibleWindow);
        GameOnScreen::save(board, "dense-board");
        const Seen onBoard = look(board);
        QVERIFY2(onBoard.picture > 10000 && onBoard.blue > 100,
                 "the level picture and the blue texts show on the board");

        game.click(playerRock);
        QVERIFY2(
            QTest::qWaitFor([this] { return look(game.grab(visibleWindow)).picture == 0; }, 3000),
            "the result screen leaves the level picture showing");
        QThread::msleep(200);
        const QImage result = game.grab(visibleWindow);
        GameOnScreen::save(result, "dense-result");
        const Seen onResult = look(result);
        QCOMPARE(onResult.picture, 0);
        QCOMPARE(onResult.blue, 0);

        game.click(scaledResultBackground);
        QVERIFY(QTest::qWaitFor([this] { return look(game.grab(visibleWindow)).picture > 10000; },
                                3000));
        const QImage restored = settledBanner();
        GameOnScreen::save(restored, "dense-banner-after");
        QVERIFY2(restored == banner, "the banner after the round differs from the one before");
    }
};

QTEST_GUILESS_MAIN(DenseScreen)
#include "test_dense_screen.moc"
