// Load, append and save of a long hall of fame, against plain file I/O of the same bytes in the
// same run, at three list lengths so that the growth with the list shows.
//
//   bench_lists [runs]   each figure is the median of runs (5 unless given)
#include "lists/list_bytes.h"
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

struct Figures {
    int lines = 0;
    double load = 0, parse = 0, append = 0, save = 0, document = 0, read = 0, write = 0;
};

Figures measure(int lines, int runs, const QString& folder)
{
    const QString path = folder + "/Name.txt";
    const QString plainPath = folder + "/plain.txt";
    const QByteArray bytes = lists::rtfDocument(hallOfFame(lines));
    const auto restoreFile = [&] {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    };
    Figures figures;
    figures.lines = lines;

    widgets::TextArea view;
    figures.load = medianMilliseconds(runs, restoreFile, [&] { views::loadList(view, path); });
    figures.parse = medianMilliseconds(
        runs, [] {}, [&] { lists::listLines(bytes); });
    figures.append = medianMilliseconds(
        runs, [&] { views::loadList(view, path); },
        [&] { views::appendEntry(view, QStringLiteral("Zorvel")); });
    figures.save = medianMilliseconds(
        runs, [] {}, [&] { views::saveList(view, path); });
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
    figures.write = medianMilliseconds(
        runs, [] {},
        [&] {
            QFile file(plainPath);
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            file.flush();
            ::fsync(file.handle());
        });
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir folder;

    std::vector<Figures> all;
    for (int lines : {25000, 50000, 100000})
        all.push_back(measure(lines, runs, folder.path()));

    std::printf("median of %d runs, milliseconds; (parse) and (rtf) are the file form alone\n",
                runs);
    std::printf("%8s %8s %8s %8s %8s %8s | %8s %8s | %9s %10s\n", "lines", "load", "(parse)",
                "append", "save", "(rtf)", "read", "write", "load/read", "save/write");
    for (const Figures& f : all)
        std::printf("%8d %8.2f %8.2f %8.2f %8.2f %8.2f | %8.2f %8.2f | %9.1f %10.1f\n", f.lines,
                    f.load, f.parse, f.append, f.save, f.document, f.read, f.write, f.load / f.read,
                    f.save / f.write);
    const Figures& half = all[1];
    const Figures& full = all[2];
    std::printf("growth from 50,000 to 100,000 lines (2.0 is linear): load %.2f, parse %.2f, "
                "append %.2f, save %.2f, rtf %.2f; plain read %.2f, plain write %.2f\n",
                full.load / half.load, full.parse / half.parse, full.append / half.append,
                full.save / half.save, full.document / half.document, full.read / half.read,
                full.write / half.write);
    return 0;
}
