/*
 * Tests the cheap line count before walking the lines; readListFile() and prepare() both refuse a
 * list when the result is not empty.
 */
#include "lists/list_bounds.h"

namespace lists {

QString boundPassed(const QStringList& lines)
{
    if (lines.size() > mostListLines)
        return QStringLiteral("more than %1 lines").arg(mostListLines);
    qsizetype characters = 0;
    for (const QString& line : lines) {
        if (line.size() > longestListLine)
            return QStringLiteral("a line of more than %1 characters").arg(longestListLine);
        characters += line.size();
    }
    // 150 lines of 20,000 characters total exactly 3,000,000 and still pass.
    if (characters > mostListCharacters)
        return QStringLiteral("more than %1 characters").arg(mostListCharacters);
    return {};
}

} // namespace lists
