// Measures the game's window against a Qt window with one label in the same run (and a bare
// one): time from starting the process to the first painted frame, peak memory, CPU time per
// second while the computer's hand flickers, the cadence of the 80 ms tick, and the time from a
// click to the frame it brings: an ordinary round's close, a level change, the completion screen.
//
//   bench_window [runs]       runs each child several times and prints the ratios
//   bench_window child game|bare|text first-paint|idle
//   bench_window child game frames
//
// It needs a display to paint on, and runs its children in a working folder of its own with the
// level picture the game opens at start.
#include "app/start.h"
#include "jpeg_writer/jpeg_writer.h"
#include "widgets/dispatch.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "widgets/picture_box.h"
#include "widgets/progress_bar.h"
#include "widgets/timer.h"
#include "window/form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Report once the paint has been delivered, then leave.
            QTimer::singleShot(0, [] {
                std::printf("painted %lld\n", monotonicNanoseconds());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A child that has not finished by then measures nothing; it must not hang the run.
void stopWithoutResultAfterAWhile()
{
    QTimer::singleShot(30000, [] {
        std::fputs("no result within 30 s\n", stderr);
        QCoreApplication::exit(3);
    });
}

// Once the window has settled, the CPU time per second over a few seconds and the gaps between
// the ticks recorded meanwhile; then the child leaves.
void measureWhileIdle(std::vector<long long>& ticks)
{
    const double seconds = 5.0;
    QTimer::singleShot(500, [&ticks, seconds] {
        const double startCpu = cpuSeconds();
        ticks.clear();
        QTimer::singleShot(int(seconds * 1000), [&ticks, seconds, startCpu] {
            std::printf("cpu %.6f\n", (cpuSeconds() - startCpu) / seconds);
            std::vector<double> gaps;
            for (std::size_t i = 1; i < ticks.size(); ++i)
                gaps.push_back((ticks[i] - ticks[i - 1]) / 1e6);
            if (!gaps.empty()) {
                std::sort(gaps.begin(), gaps.end());
                double worst = 0;
                for (double gap : gaps)
                    worst = std::max(worst, std::abs(gap - 80.0));
                std::printf("ticks %zu median %.3f worst %.3f\n", gaps.size(),
                            gaps[gaps.size() / 2], worst);
            }
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    });
}

// A left click at a point of a widget as the player makes it, and the frame it brings: the
// handler runs, the window is repainted, and the X server has taken the new pixels (a round
// trip after Qt's flush). Milliseconds from the press.
double clickToFrame(QWidget& widget, QPoint at)
{
    QApplication::processEvents(); // nothing of before is left to paint
    const long long start = monotonicNanoseconds();
    const QPointF global = widget.mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                      {});
    QApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton,
                        Qt::NoButton, {});
    QApplication::sendEvent(&widget, &release);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* connection = x11->connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    return (monotonicNanoseconds() - start) / 1e6;
}

// A round picked as won or lost against scissors, left showing for a player's moment.
void showResult(TForm1& form, bool win)
{
    form.Label2->setText(QStringLiteral("1"));
    clickToFrame(*(win ? form.Image8 : form.Image9), QPoint(50, 50));
    const long long until = monotonicNanoseconds() + 150'000'000LL;
    while (monotonicNanoseconds() < until)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Closes of ordinary rounds and of rounds that raise the level, in turn, then one close that
// opens the completion screen; prints the median of each.
void measureFrames(TForm1& form)
{
    const QPoint background(900, 650); // the result screen's grey, clear of its words
    std::vector<double> closes, levelChanges;
    for (int i = 0; i < 15; ++i) {
        form.ProgressBar1->setPosition(3);
        showResult(form, i % 2 == 0);
        closes.push_back(clickToFrame(*form.Panel1, background));
        form.Label10->setText(QStringLiteral("1"));
        form.ProgressBar1->setPosition(9);
        showResult(form, true);
        levelChanges.push_back(clickToFrame(*form.Panel1, background));
    }
    form.Label10->setText(QStringLiteral("7"));
    form.ProgressBar1->setPosition(9);
    showResult(form, true);
    const double completion = clickToFrame(*form.Panel1, background);
    std::sort(closes.begin(), closes.end());
    std::sort(levelChanges.begin(), levelChanges.end());
    std::printf("frames close %.3f level %.3f completion %.3f\n", closes[closes.size() / 2],
                levelChanges[levelChanges.size() / 2], completion);
    std::fflush(stdout);
}

// The game started by the program's own sequence, watched through its hooks.
int gameChild(int argc, char* argv[], bool idle, bool frames)
{
    FirstPaint firstPaint;
    std::vector<long long> ticks;
    app::StartHooks hooks;
    hooks.applicationReady = [] {
        stopWithoutResultAfterAWhile();
        // An error box would wait for a click that never comes.
        widgets::setErrorReporter([](const QString& message) {
            std::fprintf(stderr, "the game reported: %s\n", qPrintable(message));
            std::exit(2);
        });
    };
    hooks.windowCreated = [&](TForm1& form) {
        if (frames) {
            QTimer::singleShot(500, &form, [&form] {
                measureFrames(form);
                QCoreApplication::exit(0);
            });
            return;
        }
        if (!idle) {
            form.client()->installEventFilter(&firstPaint);
            return;
        }
        form.Timer1->setOnTimer([&form, &ticks](QObject* sender) {
            ticks.push_back(monotonicNanoseconds());
            form.Timer1Timer(sender);
        });
        measureWhileIdle(ticks);
    };
    return app::run(argc, argv, hooks);
}

// The baseline: a plain Qt window of the game's size, made in the game's environment, with one
// line of text when asked (the fixed cost of drawing text).
int baselineChild(int argc, char* argv[], bool withText, bool idle)
{
    app::prepareApplication();
    QApplication application(argc, argv);
    stopWithoutResultAfterAWhile();
    FirstPaint firstPaint;
    std::vector<long long> ticks;
    QWidget window;
    window.resize(1032, 776);
    if (withText)
        (new QLabel(QStringLiteral("ТРИЛАДА"), &window))->move(10, 10);
    if (idle)
        measureWhileIdle(ticks);
    else
        window.installEventFilter(&firstPaint);
    window.show();
    return application.exec();
}

struct RunResult {
    double milliseconds = 0;
    long peakKilobytes = 0;
    std::string output;
    bool exitedCleanly = false;
};

RunResult runChild(const char* self, const char* kind, const char* mode)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        std::exit(1);
    const long long start = monotonicNanoseconds();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        execl(self, self, "child", kind, mode, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    RunResult result;
    char buffer[512];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, std::size_t(got));
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.peakKilobytes = usage.ru_maxrss;
    long long painted = 0;
    if (std::sscanf(result.output.c_str(), "painted %lld", &painted) == 1)
        result.milliseconds = (painted - start) / 1e6;
    return result;
}

[[noreturn]] void cannotMeasure(const std::string& why)
{
    std::fprintf(stderr, "bench_window cannot measure: %s\n", why.c_str());
    std::exit(1);
}

// The offscreen and minimal platforms paint into memory only: there is no frame to time.
std::optional<std::string> missingDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return "QT_QPA_PLATFORM=" + platform.toStdString() +
               " paints into memory only; run it on a display (for example under xvfb-run)";
    if (!qEnvironmentVariableIsSet("DISPLAY") && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (try xvfb-run)";
    return std::nullopt;
}

RunResult measured(const char* self, const char* kind, const char* mode)
{
    RunResult result = runChild(self, kind, mode);
    if (!result.exitedCleanly)
        cannotMeasure(std::string("the ") + kind + " window failed in " + mode + " mode");
    if (std::strcmp(mode, "first-paint") == 0 && result.milliseconds <= 0)
        cannotMeasure(std::string("the ") + kind + " window reported no first paint");
    return result;
}

// The game opens the level 1 picture at start; without it an error would stop the child.
QTemporaryDir workingFolder()
{
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir(folder.path()).mkpath(QStringLiteral("DATA/1")))
        cannotMeasure("cannot make a working folder");
    const auto write = [&folder](const char* path, const QByteArray& bytes) {
        QFile file(folder.filePath(QString::fromLatin1(path)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            cannotMeasure(std::string("cannot write ") + path + " into the working folder");
    };
    // The frames measured go up to level 2 and to the completion screen with its lists.
    for (const auto& [path, colour] : {std::pair{"DATA/1/1.jpg", QColor(70, 130, 180)},
                                       std::pair{"DATA/1/2.jpg", QColor(180, 130, 70)}}) {
        QImage picture(305, 457, QImage::Format_RGB32);
        picture.fill(colour);
        write(path, pictures::writeJpeg(picture));
    }
    write("DATA/Name.txt", "Zorvel\r\n");
    write("DATA/Record.txt", "42\r\n");
    QDir::setCurrent(folder.path());
    return folder;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc >= 4 && std::strcmp(argv[1], "child") == 0) {
        const bool idle = std::strcmp(argv[3], "idle") == 0;
        if (std::strcmp(argv[2], "game") == 0)
            return gameChild(argc, argv, idle, std::strcmp(argv[3], "frames") == 0);
        return baselineChild(argc, argv, std::strcmp(argv[2], "text") == 0, idle);
    }

    if (const auto why = missingDisplay())
        cannotMeasure(*why);
    const std::string self =
        QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString();
    const QTemporaryDir folder = workingFolder();

    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 31;
    std::vector<double> gameTimes, bareTimes, gameMemory, bareMemory, textTimes, textMemory;
    for (int i = 0; i < runs; ++i) {
        // Alternate so that both see the same machine load and the same warm caches.
        const RunResult bare = measured(self.c_str(), "bare", "first-paint");
        const RunResult game = measured(self.c_str(), "game", "first-paint");
        const RunResult text = measured(self.c_str(), "text", "first-paint");
        textTimes.push_back(text.milliseconds);
        textMemory.push_back(double(text.peakKilobytes));
        bareTimes.push_back(bare.milliseconds);
        gameTimes.push_back(game.milliseconds);
        bareMemory.push_back(double(bare.peakKilobytes));
        gameMemory.push_back(double(game.peakKilobytes));
    }
    // The headline baseline is the window with one label: Qt's least for a window that shows a
    // text, its font database and one font included. The bare window shows what Qt costs alone.
    // The time ratio is the median of each round's own ratio, as the two starts of a round meet
    // the same moment of a shared machine; the quartiles show how far the rounds spread.
    std::vector<double> timeRatios;
    for (int i = 0; i < runs; ++i)
        timeRatios.push_back(gameTimes[i] / textTimes[i]);
    std::sort(timeRatios.begin(), timeRatios.end());
    std::printf("start to first paint (median of %d): game %.1f ms, Qt window with one label "
                "%.1f ms, ratio %.3f (quartiles %.3f to %.3f)\n",
                runs, median(gameTimes), median(textTimes), median(timeRatios),
                timeRatios[runs / 4], timeRatios[(3 * runs) / 4]);
    std::printf("peak memory at first paint (median): game %.0f KiB, Qt window with one label "
                "%.0f KiB, ratio %.3f\n",
                median(gameMemory), median(textMemory), median(gameMemory) / median(textMemory));
    std::printf("bare Qt window: %.1f ms, %.0f KiB; game against it: time %.3f, memory %.3f\n",
                median(bareTimes), median(bareMemory), median(gameTimes) / median(bareTimes),
                median(gameMemory) / median(bareMemory));

    std::vector<double> closes, levelChanges, completions;
    for (int i = 0; i < 3; ++i) {
        const RunResult frames = measured(self.c_str(), "game", "frames");
        double close = 0, level = 0, completion = 0;
        if (std::sscanf(frames.output.c_str(), "frames close %lf level %lf completion %lf", &close,
                        &level, &completion) != 3)
            cannotMeasure("the game reported no frames");
        closes.push_back(close);
        levelChanges.push_back(level);
        completions.push_back(completion);
    }
    std::printf("click to frame (medians of 3 runs): round's close %.2f ms, level change %.2f ms, "
                "ratio %.3f; completion screen %.2f ms (a 60 Hz frame is 16.7 ms)\n",
                median(closes), median(levelChanges), median(levelChanges) / median(closes),
                median(completions));

    const RunResult idleBare = measured(self.c_str(), "bare", "idle");
    const RunResult idleGame = measured(self.c_str(), "game", "idle");
    double bareCpu = 0, gameCpu = 0;
    if (std::sscanf(idleBare.output.c_str(), "cpu %lf", &bareCpu) != 1 ||
        std::sscanf(idleGame.output.c_str(), "cpu %lf", &gameCpu) != 1)
        cannotMeasure("a window reported no CPU time");
    const char* ticks = std::strstr(idleGame.output.c_str(), "ticks");
    if (!ticks)
        cannotMeasure("the game's timer did not tick");
    std::printf("CPU per second while the hand flickers: game %.4f s, bare window idle %.4f s\n",
                gameCpu, bareCpu);
    std::printf("tick cadence (ms): %s", ticks);
    return 0;
}
