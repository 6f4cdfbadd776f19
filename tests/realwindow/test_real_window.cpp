// The built game in its own window on a private X server, played with real pointer and key
// events and checked by reading the screen back: what the offscreen tests cannot see. One game
// runs through the suite, from the board at start to a saved hall of fame; each test goes on
// from where the one before left it. The last test plays a second game to its completion
// screen in the same folder.
#include "game_on_screen.h"
#include "support/files.h"
#include "support/game_folder.h"
#include "x_display.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QThread>
#include <functional>
#include <memory>

namespace {

// Where the result screen's five words begin.
constexpr QPoint resultWords[] = {{192, 24}, {496, 112}, {64, 256}, {600, 408}, {432, 304}};
// Grey on the board and on the result screen alike: left and right of the level picture, below
// the level and the attempt count.
constexpr QRect sharedGrey[] = {{0, 480, 350, 260}, {660, 480, 363, 260}};
constexpr QPoint levelPictureMiddle(504, 508);
constexpr QPoint levelPictureTop(504, 300);
// Inside the name field, right of the name; a red or blue tile lies there on the board.
constexpr QPoint nameFieldSpot(705, 185);
constexpr QPoint readyButton(656, 248);

const QString typedName = QStringLiteral("Мирон");
const QRgb white = qRgb(255, 255, 255);

bool isHighlight(QRgb colour)
{
    return qBlue(colour) > qRed(colour) + 60;
}
bool near(QRgb a, QColor b)
{
    return qAbs(qRed(a) - b.red()) < 12 && qAbs(qGreen(a) - b.green()) < 12 &&
           qAbs(qBlue(a) - b.blue()) < 12;
}

// What one pixel showed over time: each colour once per stretch, with when it first appeared.
struct Stretch {
    QRgb colour;
    int samples;
    double since; // milliseconds after the click
};
using PixelHistory = QList<Stretch>;

QList<QRgb> colours(const PixelHistory& history)
{
    QList<QRgb> result;
    for (const Stretch& stretch : history)
        result << stretch.colour;
    return result;
}

QString describe(const PixelHistory& history)
{
    QStringList parts;
    for (const Stretch& stretch : history)
        parts << QStringLiteral("#%1 x%2 from %3 ms")
                     .arg(stretch.colour & 0xffffff, 6, 16, QLatin1Char('0'))
                     .arg(stretch.samples)
                     .arg(stretch.since, 0, 'f', 1);
    return parts.join(QStringLiteral(" -> "));
}

QString describe(const Drawn& drawn)
{
    QStringList rectangles;
    for (const QRect& rectangle : drawn.region())
        rectangles << QStringLiteral("%1,%2 %3x%4")
                          .arg(rectangle.x())
                          .arg(rectangle.y())
                          .arg(rectangle.width())
                          .arg(rectangle.height());
    return QStringLiteral("%1 px (%2%) in %3 rectangles, %4 flushes: %5")
        .arg(drawn.area())
        .arg(100.0 * double(drawn.area()) / (1023.0 * 740.0), 0, 'f', 1)
        .arg(drawn.rectangles.size())
        .arg(drawn.flushes)
        .arg(rectangles.join(QStringLiteral("; ")));
}

// The window has drawn a frame once it has drawn nothing more for this long; a tick of the hand
// (80 ms) is well after.
constexpr int settleTime = 40;

} // namespace

class RealWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<GameFolder> folder;
    std::unique_ptr<XDisplay> x;
    QProcess game;
    QPoint origin;
    int attempts = 0;
    // What the grabs at start showed: the tiles and picture drawn, from when (ms after mapping).
    QList<std::pair<int, double>> startFrames;

    QPoint onScreen(QPoint board) const { return origin + board; }
    QRgb pixel(QPoint board) { return x->pixel(onScreen(board)); }
    QImage grab(const QRect& board) { return x->grab(board.translated(origin)); }
    void saveScreenshot(const char* name)
    {
        grab(visibleBoard)
            .save(QDir(QStringLiteral(TRILADA_BINARY_DIR))
                      .filePath(QStringLiteral("realwindow-%1.png").arg(QLatin1String(name))));
    }

    // The gesture the computer's hand shows, from one grab of its three tiles; -1 for none,
    // -2 for more than one.
    int computerShows()
    {
        const QImage tiles = grab(QRect(computerTile(0), QSize(308, 100)));
        int shown = -1;
        for (int gesture = 0; gesture < 3; ++gesture)
            if (isBlue(tiles.pixel(computerTile(gesture) - computerTile(0) + tileGradient)))
                shown = shown == -1 ? gesture : -2;
        return shown;
    }

    // Waits for the hand to move and returns its new gesture. Right after a change the tick
    // has just been painted and the next one is 80 ms away, so a pick made at once meets the
    // gesture it saw.
    int freshGesture()
    {
        const int before = computerShows();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            const int now = computerShows();
            if (now >= 0 && now != before)
                return now;
        }
        return -1;
    }

    bool resultShowing() { return pixel(playerTile(0) + tileGradient) == grey; }

    // Wins on this level, from how far the win bar is filled.
    int wins()
    {
        const QImage bar = grab(winBar);
        int filledTo = 0;
        for (int at = 0; at < bar.width(); ++at)
            if (isHighlight(bar.pixel(at, bar.height() / 2)))
                filledTo = at;
        return filledTo == 0 ? 0 : qRound(filledTo * 10.0 / (winBar.width() - 4));
    }

    int level()
    {
        const QRgb shown = pixel(levelPictureMiddle);
        for (int level = 1; level <= 7; ++level)
            if (near(shown, GameFolder::levelColour(level)))
                return level;
        return 0;
    }

    // Picks the gesture the hand has just moved to and waits for the result screen.
    bool pick()
    {
        const int gesture = freshGesture();
        if (gesture < 0)
            return false;
        x->click(onScreen(playerTile(gesture) + tileMiddle));
        ++attempts;
        return QTest::qWaitFor([this] { return resultShowing(); }, 3000);
    }

    // Whether the result screen says "ВЫЙГРАЛ", told from "ПРОИГРАЛ" by the width of the first
    // result word: 151 against 169 pixels in the board's font.
    bool resultIsAWin()
    {
        const QRect word(192, 24, 220, 37);
        const QImage shot = grab(word);
        int right = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int at = 0; at < shot.width(); ++at)
                if (isRed(shot.pixel(at, y)))
                    right = std::max(right, at);
        return right > 0 && right < 160;
    }

    // A slow moment of the game can let a tick fall between seeing the hand and the pick; such
    // a round is lost, closed and picked again.
    bool pickAWin()
    {
        for (int tries = 0; tries < 5; ++tries) {
            if (!pick())
                return false;
            if (resultIsAWin())
                return true;
            if (!closeRound())
                return false;
        }
        return false;
    }
    bool closeRound()
    {
        x->click(onScreen(resultBackground));
        return QTest::qWaitFor([this] { return !resultShowing(); }, 3000);
    }

    // Clicks and then reads the pixels in turn as fast as the server answers, until `settled`
    // has held for a while.
    QList<PixelHistory>
    clickAndWatch(QPoint board, const QList<QPoint>& pixels,
                  const std::function<bool(const QList<PixelHistory>&)>& settled)
    {
        QList<PixelHistory> histories(pixels.size());
        QElapsedTimer clock;
        const auto sample = [&] {
            for (qsizetype i = 0; i < pixels.size(); ++i) {
                const QRgb colour = pixel(pixels[i]);
                PixelHistory& history = histories[i];
                if (!history.isEmpty() && history.last().colour == colour)
                    ++history.last().samples;
                else
                    history.append({colour, 1, clock.nsecsElapsed() / 1e6});
            }
        };
        x->moveTo(onScreen(board));
        // Sampled once before the click too: on a busy machine the game may have drawn its
        // frame before the first sample after the click arrives.
        clock.start();
        sample();
        x->press();
        x->release();
        double settledAt = -1;
        while (clock.elapsed() < 3000 && (settledAt < 0 || clock.elapsed() < settledAt + 300)) {
            sample();
            if (settledAt < 0 && settled(histories))
                settledAt = double(clock.elapsed());
        }
        return histories;
    }

    // What the window draws for a click there, until it has settled.
    Drawn clickAndCollect(QPoint board)
    {
        x->moveTo(onScreen(board));
        x->forgetDrawn();
        x->press();
        x->release();
        return x->drawnUntilSettled(settleTime);
    }

    // Wins rounds until the last one on level 7 and closes it: the completion screen shows.
    bool playToCompletion()
    {
        for (int rounds = 0; rounds < 200 && !(level() == 7 && wins() == 9); ++rounds)
            if (!(pickAWin() && closeRound()))
                return false;
        if (!(level() == 7 && wins() == 9 && pickAWin()))
            return false;
        x->click(onScreen(resultBackground));
        return QTest::qWaitFor([this] { return pixel(nameFieldSpot) == white; }, 5000);
    }

    QStringList listLines(const QString& path)
    {
        QProcess tool;
        tool.start(QStringLiteral(TRILADA_LISTTOOL), {QStringLiteral("read"), path});
        tool.waitForFinished();
        return QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    void startGame()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), x->name());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        game.setProcessEnvironment(environment);
        game.setWorkingDirectory(folder->path());
        // Into a file: nothing reads a pipe while the tests watch the screen.
        game.setProcessChannelMode(QProcess::MergedChannels);
        game.setStandardOutputFile(
            QDir(folder->path()).filePath(QStringLiteral("game-output.txt")));
        endWithThisProcess(game);
        // Options that Qt takes from a program's command line; the game reads none, so each
        // would show here as a window of another title, on no screen or on another display.
        game.start(QStringLiteral(TRILADA_GAME),
                   {QStringLiteral("-qwindowtitle"), QStringLiteral("Foo"),
                    QStringLiteral("-platform"), QStringLiteral("offscreen"),
                    QStringLiteral("-display"), QStringLiteral(":9999")});
        QVERIFY2(game.waitForStarted(), qPrintable(game.errorString()));

        const unsigned long window = x->waitForWindow(QStringLiteral("ТРИЛАДА"), 15000);
        QVERIFY2(window, "the game's window did not appear");
        // No window manager runs here; give the new window the focus as one would.
        x->focus(window);
        origin = x->origin(window);
        QVERIFY2(x->watchDrawing(window), "Xvfb has no DAMAGE extension");
        QVERIFY(QRect(QPoint(0, 0), x->size()).contains(visibleBoard.translated(origin)));
        watchTheFirstFrames();
    }

    // From the moment the window is mapped, how many of the six visible tiles and the level
    // picture each grab shows, until all have shown for a while: the first frame is to bring
    // them all at once.
    void watchTheFirstFrames()
    {
        const QRect area(playerTile(0), QPoint(computerTile(2).x() + 99, levelPictureTop.y()));
        QElapsedTimer clock;
        clock.start();
        double allShownAt = -1;
        while (clock.elapsed() < 5000 && (allShownAt < 0 || clock.elapsed() < allShownAt + 300)) {
            const QImage shot = grab(area);
            int shown =
                near(shot.pixel(levelPictureTop - area.topLeft()), GameFolder::levelColour(1));
            for (int gesture = 0; gesture < 3; ++gesture)
                for (QPoint tile : {playerTile(gesture), computerTile(gesture)}) {
                    const QRgb colour = shot.pixel(tile + tileGradient - area.topLeft());
                    shown += isRed(colour) || isBlue(colour);
                }
            if (startFrames.isEmpty() || startFrames.last().first != shown)
                startFrames.append({shown, clock.nsecsElapsed() / 1e6});
            if (shown == 7 && allShownAt < 0)
                allShownAt = double(clock.elapsed());
        }
    }

private slots:
    void initTestCase()
    {
        folder = std::make_unique<GameFolder>();
        folder->addAllPictures();
        writeFile(QStringLiteral("DATA/Name.txt"), "\xc0\xed\xff\r\n"); // "Аня" in Windows-1251
        writeFile(QStringLiteral("DATA/Record.txt"), "42\r\n");

        x = std::make_unique<XDisplay>();
        QVERIFY2(x->isOpen(), qPrintable(x->errorText()));
        QVERIFY(x->bindCharacters(typedName));
        startGame();
    }

    void cleanupTestCase()
    {
        stopProcess(game);
        if (folder) {
            QFile output(QDir(folder->path()).filePath(QStringLiteral("game-output.txt")));
            if (output.open(QIODevice::ReadOnly))
                if (const QByteArray text = output.readAll().trimmed(); !text.isEmpty())
                    qInfo("game's output: %s", text.constData());
        }
        x.reset();
        folder.reset();
    }

    void firstFrameShowsTheLevelPictureAndAllSixTiles()
    {
        QStringList seen;
        for (const auto& [shown, since] : startFrames)
            seen << QStringLiteral("%1 of 7 from %2 ms").arg(shown).arg(since, 0, 'f', 1);
        qInfo("tiles and picture shown at start: %s", qPrintable(seen.join(u" -> ")));
        QVERIFY(!startFrames.isEmpty());
        QCOMPARE(startFrames.last().first, 7);
        for (const auto& [shown, since] : startFrames)
            QVERIFY2(shown == 0 || shown == 7, qPrintable(seen.join(u" -> ")));
    }

    void boardAtStartShowsTilesBannerAndOneHighlightedComputerTile()
    {
        QVERIFY(QTest::qWaitFor([this] { return computerShows() >= 0; }, 5000));
        // Sampled over a few ticks: every grab finds exactly one blue tile.
        for (int i = 0; i < 12; ++i) {
            QVERIFY2(computerShows() >= 0, "none or two computer tiles highlighted");
            QThread::msleep(37);
        }
        const QRect area = visibleBoard;
        const QImage shot = grab(area);
        auto board = [&](QPoint at) {
            return shot.pixel(at - area.topLeft());
        };
        for (int gesture = 0; gesture < 3; ++gesture) {
            QVERIFY(isRed(board(playerTile(gesture) + tileGradient)));
            const QRgb computer = board(computerTile(gesture) + tileGradient);
            QVERIFY(isRed(computer) || isBlue(computer));
        }
        QCOMPARE(board({40, 700}), grey);
        QCOMPARE(board({1000, 300}), grey);
        QVERIFY2(showsBanner(shot, area.topLeft()), "the banner's caption and its red word");
        QVERIFY(near(board(levelPictureMiddle), GameFolder::levelColour(1)));
        QCOMPARE(wins(), 0);
        saveScreenshot("board");
    }

    // A tick hides one blue tile of the computer's hand and shows another: those two tiles are
    // all the window draws.
    void flickerTickDrawsOnlyTheTwoComputerTilesItChanges()
    {
        for (int ticks = 0; ticks < 3; ++ticks) {
            QVERIFY(freshGesture() >= 0); // just after a tick, with the next one 80 ms away
            x->forgetDrawn();
            const Drawn drawn = x->drawnUntilSettled(settleTime);
            qInfo("a tick: %s", qPrintable(describe(drawn)));
            int tilesDrawn = 0;
            QRegion rest = drawn.region();
            for (int gesture = 0; gesture < 3; ++gesture) {
                const QRect tile(computerTile(gesture), QSize(100, 100));
                tilesDrawn += (rest & tile) == QRegion(tile);
                rest -= tile;
            }
            QCOMPARE(tilesDrawn, 2);
            QVERIFY2(rest.isEmpty(), qPrintable(describe(drawn)));
        }
    }

    // Closing a result draws again the board's widgets it uncovers, the places of its five
    // words, the banner and the bar that counted the round, and none of the grey that the
    // result screen and the board share.
    void roundsCloseDrawsOnlyTheBoardsWidgetsWordsBannerAndBar()
    {
        const int gesture = freshGesture();
        QVERIFY(gesture >= 0);
        const Drawn pick = clickAndCollect(playerTile(gesture) + tileMiddle);
        ++attempts;
        qInfo("a pick: %s", qPrintable(describe(pick)));
        QVERIFY(resultShowing());
        const bool won = resultIsAWin();

        const Drawn close = clickAndCollect(resultBackground);
        qInfo("a round's close: %s", qPrintable(describe(close)));
        QVERIFY(!resultShowing());
        const QRegion drawn = close.region();
        QList<QRect> changed = {levelPicture, banner, won ? winBar : lossBar};
        for (int gesture = 0; gesture < 3; ++gesture)
            changed << QRect(playerTile(gesture), QSize(100, 100))
                    << QRect(computerTile(gesture), QSize(100, 100));
        for (QPoint word : resultWords)
            changed << QRect(word, QSize(150, 36));
        for (const QRect& widget : changed)
            QVERIFY2((drawn & widget) == QRegion(widget),
                     qPrintable(QStringLiteral("%1,%2 %3x%4 not drawn")
                                    .arg(widget.x())
                                    .arg(widget.y())
                                    .arg(widget.width())
                                    .arg(widget.height())));
        for (const QRect& grey : sharedGrey)
            QVERIFY2((drawn & grey).isEmpty(), qPrintable(describe(close)));
    }

    void secondClickAtTheSameSpotClosesTheRound_data()
    {
        QTest::addColumn<int>("gap");
        QTest::newRow("150 ms later") << 150;
        QTest::newRow("250 ms later") << 250;
    }
    void secondClickAtTheSameSpotClosesTheRound()
    {
        QFETCH(int, gap);
        const int gesture = freshGesture();
        QVERIFY(gesture >= 0);
        const QPoint spot = onScreen(playerTile(gesture) + tileMiddle);
        x->click(spot);
        ++attempts;
        QThread::msleep(gap);
        QVERIFY2(resultShowing(), "the pick shows the result screen");
        x->click(spot); // now on the result screen, which just appeared there
        QVERIFY2(QTest::qWaitFor([this] { return !resultShowing(); }, 3000),
                 "the second click was lost");
    }

    void doubleClickOnATileIsOnePickAndClosesTheRound()
    {
        const int before = wins();
        const int gesture = freshGesture();
        QVERIFY(gesture >= 0);
        x->moveTo(onScreen(playerTile(gesture) + tileMiddle));
        x->press();
        x->release();
        QThread::msleep(60);
        x->press();
        x->release();
        ++attempts;
        QVERIFY(QTest::qWaitFor([this] { return !resultShowing(); }, 3000));
        QThread::msleep(100);
        QVERIFY(!resultShowing());
        // One round counted, normally a win; the saved attempt count shows it was one pick.
        QVERIFY(wins() - before <= 1);
    }

    void promotionGoesStraightFromTheResultToTheNextLevel()
    {
        QCOMPARE(level(), 1);
        while (wins() < 9)
            QVERIFY(pickAWin() && closeRound());
        QVERIFY(pickAWin());
        saveScreenshot("result"); // with nine blocks in the win bar
        // The tenth block of the win bar must never show: the counted tenth win and the
        // cleared bar of the new level belong to one frame.
        const QPoint tenthBlock(winBar.x() + 2 + 9 * 10 + 4, winBar.center().y());
        const QColor levelTwo = GameFolder::levelColour(2);
        const QList<PixelHistory> seen =
            clickAndWatch(resultBackground, {tenthBlock, levelPictureMiddle},
                          [levelTwo](const QList<PixelHistory>& histories) {
                              return near(histories[1].last().colour, levelTwo);
                          });
        qInfo("win bar's tenth block: %s", qPrintable(describe(seen[0])));
        qInfo("level picture: %s", qPrintable(describe(seen[1])));
        QCOMPARE(seen[0].size(), 1);
        QVERIFY(!isHighlight(seen[0].first().colour));
        QCOMPARE(seen[1].size(), 2);
        QCOMPARE(seen[1].first().colour, grey);
        QVERIFY(near(seen[1].last().colour, levelTwo));
        QCOMPARE(level(), 2);
        QCOMPARE(wins(), 0);
    }

    void completionScreenFollowsTheResultWithoutTheBoardInBetween()
    {
        for (int rounds = 0; rounds < 200 && !(level() == 7 && wins() == 9); ++rounds)
            QVERIFY(pickAWin() && closeRound());
        QCOMPARE(level(), 7);
        QCOMPARE(wins(), 9);
        QVERIFY(pickAWin());
        const QList<PixelHistory> seen =
            clickAndWatch(resultBackground, {nameFieldSpot, levelPictureMiddle},
                          [](const QList<PixelHistory>& histories) {
                              return histories[0].last().colour == white;
                          });
        qInfo("name field: %s", qPrintable(describe(seen[0])));
        qInfo("level picture: %s", qPrintable(describe(seen[1])));
        QCOMPARE(colours(seen[0]), QList<QRgb>({grey, white}));
        QCOMPARE(colours(seen[1]), QList<QRgb>({grey}));
    }

    void typedNameIsSavedInBothListsByADoubleClickOnReady()
    {
        // The whole suggested name is selected: typing replaces it.
        QVERIFY(x->type(typedName));
        QTest::qWait(200); // for the screenshot: a moment for the game to draw the name
        saveScreenshot("completion");

        // "Сохранить" appears in the place of "Готово" at the first click; the second press
        // of the double click is its own.
        x->moveTo(onScreen(readyButton));
        x->press();
        x->release();
        QThread::msleep(60);
        x->press();
        x->release();
        const QStringList names = {QStringLiteral("Аня"), typedName};
        const QStringList records = {QStringLiteral("42"), QString::number(attempts)};
        QVERIFY(QTest::qWaitFor([&] { return listLines(QStringLiteral("DATA/Name.txt")) == names; },
                                5000));
        // Record.txt is renamed into place just after Name.txt.
        QTRY_COMPARE_WITH_TIMEOUT(listLines(QStringLiteral("DATA/Record.txt")), records, 5000);
        for (const char* path : {"DATA/Name.txt", "DATA/Record.txt"}) {
            QFile file(QString::fromLatin1(path));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(file.read(5) == "{\\rtf", path);
        }
    }

    // "Сохранить" takes the focus from "Готово": Return and Space save, "q" does nothing, and
    // none of them edits a list. A second game in the same folder, with the first one's lists.
    void keysAfterReadyGoToSaveAndEditNoList()
    {
        const QStringList oldNames = listLines(QStringLiteral("DATA/Name.txt"));
        const QStringList oldRecords = listLines(QStringLiteral("DATA/Record.txt"));
        QCOMPARE(oldNames.size(), 2);
        stopProcess(game);
        attempts = 0;
        startGame();
        QVERIFY(QTest::qWaitFor([this] { return computerShows() >= 0; }, 5000));
        QVERIFY(playToCompletion());

        x->click(onScreen(readyButton));
        for (const char* key : {"Return", "space", "q"})
            QVERIFY2(x->pressKey(key), key);
        QTest::qWait(200);
        saveScreenshot("after-ready-keys");
        x->click(onScreen(readyButton)); // "Сохранить", in the place of "Готово"

        const QStringList names = oldNames + QStringList{QStringLiteral("Zorvel")};
        const QStringList records = oldRecords + QStringList{QString::number(attempts)};
        QTRY_COMPARE_WITH_TIMEOUT(listLines(QStringLiteral("DATA/Name.txt")), names, 5000);
        // Record.txt is renamed into place just after Name.txt.
        QTRY_COMPARE_WITH_TIMEOUT(listLines(QStringLiteral("DATA/Record.txt")), records, 5000);
    }
};

QTEST_GUILESS_MAIN(RealWindow)
#include "test_real_window.moc"
