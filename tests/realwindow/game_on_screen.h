#pragma once

#include "x_display.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTest>

#include <memory>

// Board places at 96 dots per inch, in the window's client coordinates.
inline QPoint playerTile(int gesture)
{
    return {168 + 104 * gesture, 112};
}
inline QPoint computerTile(int gesture)
{
    return {536 + 104 * gesture, 112};
}
// Inside every tile's white border, where the red and blue tiles show their gradient.
inline constexpr QPoint tileGradient(85, 15);
inline constexpr QPoint tileMiddle(50, 50);
// Grey background of the result screen, clear of its five words.
inline constexpr QPoint resultBackground(900, 650);
inline constexpr QRect winBar(272, 256, 105, 17);
inline constexpr QRect lossBar(584, 256, 201, 17);
inline constexpr QRect banner(296, 8, 417, 89);
inline constexpr QRect levelPicture(352, 280, 305, 457);
// The window is placed with its client area 4 pixels beyond the screen's top left corner.
inline constexpr QRect visibleBoard(4, 4, 1020, 745);
inline const QRgb grey = qRgb(128, 128, 128);

// The tiles' red and blue as the screen shows them, gradient and all.
inline bool isRed(QRgb colour)
{
    return qRed(colour) > 120 && qGreen(colour) < 60 && qBlue(colour) < 60;
}
inline bool isBlue(QRgb colour)
{
    return qBlue(colour) > 120 && qRed(colour) < 60 && qGreen(colour) < 60;
}

// Whether the banner across the top of the board shows both its black caption and the red
// word in it. `shot` is a grab whose top left pixel lies at `shotOrigin` on the board.
inline bool showsBanner(const QImage& shot, QPoint shotOrigin)
{
    int caption = 0, word = 0;
    for (int y = banner.top(); y <= banner.bottom(); ++y)
        for (int x = banner.left(); x <= banner.right(); ++x) {
            const QRgb colour = shot.pixel(QPoint(x, y) - shotOrigin);
            caption += qGray(colour) < 40;
            word += isRed(colour);
        }
    return caption > 200 && word > 50;
}

// The built game started in a working folder on a private X server of its own, for a suite
// that needs a screen unlike the main suite's: another depth or density.
class GameOnScreen {
public:
    // Starts the server and the game; the caller checks isRunning() (a QVERIFY here would only
    // leave this function).
    void start(const QString& folder, const ScreenSetup& setup)
    {
        folder_ = folder;
        x_ = std::make_unique<XDisplay>(setup);
        if (!x_->isOpen()) {
            error_ = x_->errorText();
            return;
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), x_->name());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_FONT_DPI"));
        game_.setProcessEnvironment(environment);
        game_.setWorkingDirectory(folder);
        // Into a file: nothing reads a pipe while the tests watch the screen.
        game_.setProcessChannelMode(QProcess::MergedChannels);
        game_.setStandardOutputFile(outputPath());
        endWithThisProcess(game_);
        game_.start(QStringLiteral(TRILADA_GAME), {});
        if (!game_.waitForStarted()) {
            error_ = game_.errorString();
            return;
        }
        const unsigned long window = x_->waitForWindow(QStringLiteral("ТРИЛАДА"), 15000);
        if (!window) {
            error_ = QStringLiteral("the game's window did not appear; it printed: ") +
                     QString::fromLocal8Bit(output());
            return;
        }
        // No window manager runs here; give the new window the focus as one would.
        x_->focus(window);
        origin_ = x_->origin(window);
    }

    bool isRunning() const { return error_.isEmpty(); }
    QString errorText() const { return error_; }

    void stop()
    {
        stopProcess(game_);
        x_.reset();
    }

    XDisplay& x() { return *x_; }
    QPoint onScreen(QPoint board) const { return origin_ + board; }
    QRgb pixel(QPoint board) { return x_->pixel(onScreen(board)); }
    QImage grab(const QRect& board) { return x_->grab(board.translated(origin_)); }
    void click(QPoint board) { x_->click(onScreen(board)); }

    // What the game printed so far.
    QByteArray output() const
    {
        QFile file(outputPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Leaves the picture in the build folder as realwindow-<name>.png.
    static void save(const QImage& shot, const char* name)
    {
        shot.save(QDir(QStringLiteral(TRILADA_BINARY_DIR))
                      .filePath(QStringLiteral("realwindow-%1.png").arg(QLatin1String(name))));
    }

private:
    QString outputPath() const { return QDir(folder_).filePath(QStringLiteral("game-output.txt")); }

    QString folder_;
    std::unique_ptr<XDisplay> x_;
    QProcess game_;
    QPoint origin_;
    QString error_;
};
