// listtool read FILE   prints the lines the game reads from a list file, in UTF-8
// listtool write FILE  saves the UTF-8 lines of standard input as the game saves a list

#include "lists/line_model.h"
#include "lists/list_files.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <exception>

namespace {

int usage()
{
    std::fputs("usage: listtool read FILE\n       listtool write FILE < LINES\n", stderr);
    return 2;
}

void printLines(const QString& path)
{
    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly))
        return;
    for (const QString& line : lists::readListFile(path))
        output.write(line.toUtf8() + '\n');
}

void saveStandardInput(const QString& path)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return;
    lists::saveListFile(path, lists::splitLines(QString::fromUtf8(input.readAll())));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3)
        return usage();
    try {
        if (arguments[1] == u"read")
            printLines(arguments[2]);
        else if (arguments[1] == u"write")
            saveStandardInput(arguments[2]);
        else
            return usage();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
