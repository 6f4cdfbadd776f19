// Load, append and save of a long hall of fame, against plain file I/O of the same bytes in the
// same run, at three list lengths so that the growth with the list shows, and of the most short
// lines a list may hold; then the worst list files the game still loads, and ones past its
// bounds, in a shown view.
//
//   bench_lists [runs]   each figure is the median of runs (5 unless given)
#include "lists/list_bytes.h"
#include "lists/list_files.h"
#include "lists/rtf_writer.h"
#include "widgets/text_area.h"
#include "window/list_views.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>
#include <vector>

#include <unistd.h>

namespace {

double medianMilliseconds(int runs, const std::function<void()>& prepare,
                          const std::function<void()>& measured)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        measured();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QStringList hallOfFame(int length)
{
    QStringList names;
    names.reserve(length);
    for (int i = 0; i < length; ++i)
        names.append(QString::fromUtf8("Игрок %1 Zorvel").arg(i));
    return names;
}

// Two measurements taken in turns, so that a change in the machine's load meets both alike.
std::pair<double, double> alternatingMedians(int runs, const std::function<void()>& first,
                                             const std::function<void()>& second)
{
    std::vector<double> firstTimes, secondTimes;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        first();
        firstTimes.push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        second();
        secondTimes.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(firstTimes.begin(), firstTimes.end());
    std::sort(secondTimes.begin(), secondTimes.end());
    return {firstTimes[firstTimes.size() / 2], secondTimes[secondTimes.size() / 2]};
}

struct Figures {
    const char* name = "";
    double load = 0, parse = 0, append = 0, save = 0, document = 0, read = 0, write = 0;
};

// A list file's load into a shown view, the append of an entry and the save, beside reading
// and writing the same bytes.
Figures measure(const char* name, const QByteArray& bytes, int runs, const QString& folder)
{
    const QString path = folder + "/Name.txt";
    const QString plainPath = folder + "/plain.txt";
    const auto restoreFile = [&] {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    };
    Figures figures;
    figures.name = name;

    widgets::TextArea view;
    view.resize(169, 337);
    view.show();
    figures.load = medianMilliseconds(runs, restoreFile, [&] {
        views::loadList(view, path);
        view.repaint();
    });
    figures.parse = medianMilliseconds(
        runs, [] {}, [&] { lists::listLines(bytes); });
    figures.append = medianMilliseconds(
        runs, [&] { views::loadList(view, path); },
        [&] {
            views::appendEntry(view, QStringLiteral("Zorvel"));
            view.repaint();
        });
    const QStringList saved = lists::listLines(bytes);
    figures.document = medianMilliseconds(
        runs, [] {}, [&] { lists::rtfDocument(saved); });

    figures.read = medianMilliseconds(runs, restoreFile, [&] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        file.readAll();
    });
    // The game's save makes its file durable before replacing the old one, so the plain write
    // is made durable too.
    const QByteArray savedBytes = lists::rtfDocument(saved);
    std::tie(figures.save, figures.write) = alternatingMedians(
        runs, [&] { views::saveList(view, path); },
        [&] {
            QFile file(plainPath);
            file.open(QIODevice::WriteOnly);
            file.write(savedBytes);
            file.flush();
            ::fsync(file.handle());
        });
    return figures;
}

// The worst files within the bounds, and files past them, loaded into a view shown at the
// completion screen's size, against reading the same bytes.
int measureBounds(int runs, const QString& folder)
{
    const QString path = folder + "/Bound.txt";
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QByteArray words = QByteArray("Zorvel ").repeated(lists::longestListLine / 7);
    const qsizetype wordLines = lists::mostListCharacters / 1000;
    const QByteArray wordLine = QByteArray("Zorvel ").repeated(1000 / 7 + 1).left(1000) + '\n';
    // The longest document the game itself writes: every character a \uN escape.
    const QByteArray unicode =
        lists::rtfDocument(QStringList(lists::mostListCharacters / lists::longestListLine,
                                       QString(lists::longestListLine, QChar(0x9999))));
    const Case cases[] = {
        {"most lines, all empty", QByteArray(lists::mostListLines, '\n')},
        {"longest line, no space", QByteArray(lists::longestListLine, 'a')},
        {"longest line of words", words},
        {"most lines, short ones", QByteArray("Zorvel 27\n").repeated(lists::mostListLines)},
        {"most characters, lines of words", wordLine.repeated(wordLines)},
        {"most characters, all \\uN in RTF", unicode},
        {"past: 200 MB of line breaks", QByteArray(200 * 1024 * 1024, '\n')},
        {"past: a line of 1 MB", QByteArray(1024 * 1024, 'a')},
    };
    widgets::TextArea view;
    view.resize(169, 337);
    view.show();
    std::printf("\nbounded files in a shown view, median of %d runs, milliseconds\n", runs);
    std::printf("%-34s %10s %8s %8s %8s\n", "file", "bytes", "load", "read", "ratio");
    for (const Case& c : cases) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(c.bytes) != c.bytes.size()) {
            std::fprintf(stderr, "cannot write the measured file %s\n", qPrintable(path));
            return 1;
        }
        file.close();
        bool refused = false;
        const double load = medianMilliseconds(
            runs, [] {},
            [&] {
                try {
                    views::loadList(view, path);
                } catch (const std::exception&) {
                    refused = true;
                }
                view.repaint();
            });
        const double read = medianMilliseconds(
            runs, [] {},
            [&] {
                QFile again(path);
                again.open(QIODevice::ReadOnly);
                again.readAll();
            });
        std::printf("%-34s %10lld %8.2f %8.2f %8.2f%s\n", c.name, qlonglong(c.bytes.size()), load,
                    read, load / read, refused ? "  refused" : "");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir folder;

    const QByteArray shortLines = QByteArray("Zorvel 27\n").repeated(100'000);
    const std::vector<Figures> all = {
        measure("5,000 entries, RTF", lists::rtfDocument(hallOfFame(5000)), runs, folder.path()),
        measure("10,000 entries, RTF", lists::rtfDocument(hallOfFame(10000)), runs, folder.path()),
        measure("20,000 entries, RTF", lists::rtfDocument(hallOfFame(20000)), runs, folder.path()),
        measure("100,000 short lines, text", shortLines, runs, folder.path()),
    };

    std::printf("in a shown view, median of %d runs, milliseconds; (parse) and (rtf) are the "
                "file form alone, save writes RTF\n",
                runs);
    std::printf("%-26s %8s %8s %8s %8s %8s | %8s %8s | %9s %10s\n", "list", "load", "(parse)",
                "append", "save", "(rtf)", "read", "write", "load/read", "save/write");
    for (const Figures& f : all)
        std::printf("%-26s %8.2f %8.2f %8.2f %8.2f %8.2f | %8.2f %8.2f | %9.1f %10.2f\n", f.name,
                    f.load, f.parse, f.append, f.save, f.document, f.read, f.write, f.load / f.read,
                    f.save / f.write);
    const Figures& half = all[1];
    const Figures& full = all[2];
    const Figures& most = all[3];
    std::printf("growth from 10,000 to 20,000 entries (2.0 is linear): load %.2f, parse %.2f, "
                "append %.2f, save %.2f, rtf %.2f; plain read %.2f, plain write %.2f\n",
                full.load / half.load, full.parse / half.parse, full.append / half.append,
                full.save / half.save, full.document / half.document, full.read / half.read,
                full.write / half.write);
    std::printf("aims: 100,000 short lines load in %.1f ms (at most 100), 20,000 entries in "
                "%.1f ms (at most 40); saves %.2f and %.2f times a plain write with fsync (at "
                "most 3); load growth %.2f (at most 2.1)\n",
                most.load, full.load, most.save / most.write, full.save / full.write,
                full.load / half.load);
    return measureBounds(runs, folder.path());
}
