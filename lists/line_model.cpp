#include "lists/line_model.h"

#include <utility>
#include <vector>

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

// Calls line(start, length) for each line of text, and lineEnd() after it unless it is the
// last line and has no break.
template <typename Line, typename LineEnd>
void forEachLine(QStringView text, const Line& line, const LineEnd& lineEnd)
{
    // Each pair of breaks differs in its last bit only, and CR and LF lie below the space, so
    // a few comparisons pass over nearly every character of a list.
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    const char16_t* lineStart = begin;
    for (const char16_t* at = begin; at != end; ++at) {
        const char16_t c = *at;
        if (c > u'\r' ? (c | 1) != u'\u2029' && (c | 1) != u'\uFDD1' : c != u'\r' && c != u'\n')
            continue;
        line(lineStart - begin, at - lineStart);
        lineEnd();
        if (*at == u'\r' && at + 1 != end && at[1] == u'\n')
            ++at;
        lineStart = at + 1;
    }
    if (lineStart != end)
        line(lineStart - begin, end - lineStart);
}

qsizetype lineCount(QStringView text)
{
    qsizetype count = 0;
    forEachLine(
        text, [&](qsizetype, qsizetype) { ++count; }, [] {});
    return count;
}

} // namespace

QStringList splitLines(QStringView text)
{
    QStringList lines;
    lines.reserve(lineCount(text));
    forEachLine(
        text,
        [&](qsizetype start, qsizetype length) {
            lines.append(text.sliced(start, length).toString());
        },
        [] {});
    return lines;
}

QStringList splitLinesSharing(const QString& text)
{
    // Gathered first and then set in place: appending to a QStringList one string at a time
    // costs over a hundred instructions a line.
    std::vector<std::pair<qsizetype, qsizetype>> found;
    forEachLine(
        text, [&](qsizetype start, qsizetype length) { found.emplace_back(start, length); }, [] {});
    QStringList lines;
    lines.resize(qsizetype(found.size()));
    QString* line = lines.data();
    for (const auto& [start, length] : found)
        *line++ = QString::fromRawData(text.constData() + start, length);
    return lines;
}

QString withLineEnds(QStringView text, QStringView lineEnd)
{
    QString result;
    // Room for the most it can grow to, every character a break, rather than a pass to count.
    result.reserve((text.size() + 1) * lineEnd.size());
    bool ended = true;
    forEachLine(
        text,
        [&](qsizetype start, qsizetype length) {
            result.append(text.sliced(start, length));
            ended = false;
        },
        [&] {
            result.append(lineEnd);
            ended = true;
        });
    if (!ended)
        result.append(lineEnd);
    return result;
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
