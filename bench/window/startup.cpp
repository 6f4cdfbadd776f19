// Measures the game's window against a bare Qt window in the same run: time from starting the
// process to the first painted frame, peak memory, CPU time per second while the computer's
// hand flickers, and the cadence of the 80 ms tick.
//
//   bench_window [runs]       runs each child several times and prints the ratios
//   bench_window child game|bare|text first-paint|idle
//
// It needs a display to paint on, and runs its children in a working folder of its own with the
// level picture the game opens at start.
#include "app/start.h"
#include "jpeg_writer/jpeg_writer.h"
#include "widgets/dispatch.h"
#include "widgets/timer.h"
#include "window/form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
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

// The game started by the program's own sequence, watched through its hooks.
int gameChild(int argc, char* argv[], bool idle)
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
    QImage picture(305, 457, QImage::Format_RGB32);
    picture.fill(QColor(70, 130, 180));
    QFile file(folder.filePath(QStringLiteral("DATA/1/1.jpg")));
    if (!file.open(QIODevice::WriteOnly) || file.write(pictures::writeJpeg(picture)) <= 0)
        cannotMeasure("cannot write the level picture into the working folder");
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
            return gameChild(argc, argv, idle);
        return baselineChild(argc, argv, std::strcmp(argv[2], "text") == 0, idle);
    }

    if (const auto why = missingDisplay())
        cannotMeasure(*why);
    const std::string self =
        QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString();
    const QTemporaryDir folder = workingFolder();

    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 15;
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
    std::printf(
        "start to first paint (median of %d): game %.1f ms, bare window %.1f ms, ratio %.3f\n",
        runs, median(gameTimes), median(bareTimes), median(gameTimes) / median(bareTimes));
    std::printf("peak memory (median): game %.0f KiB, bare window %.0f KiB, ratio %.3f\n",
                median(gameMemory), median(bareMemory), median(gameMemory) / median(bareMemory));

    std::printf(
        "bare window with one label: %.1f ms, %.0f KiB; game against it: time %.3f, memory %.3f\n",
        median(textTimes), median(textMemory), median(gameTimes) / median(textTimes),
        median(gameMemory) / median(textMemory));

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
