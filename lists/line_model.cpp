#include "lists/line_model.h"

namespace lists {

namespace {

QString joinEachFollowedBy(const QStringList& lines, QStringView lineEnd)
{
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + lineEnd.size();
    QString text;
    text.reserve(size);
    for (const QString& line : lines) {
        text += line;
        text += lineEnd;
    }
    return text;
}

} // namespace

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype lineStart = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(lineStart, i - lineStart).toString());
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        lineStart = i + 1;
    }
    if (lineStart < size)
        lines.append(text.sliced(lineStart).toString());
    return lines;
}

QString joinWithCrLf(const QStringList& lines)
{
    return joinEachFollowedBy(lines, u"\r\n");
}

QString viewTextOf(const QStringList& lines)
{
    return joinEachFollowedBy(lines, u"\n");
}

} // namespace lists
