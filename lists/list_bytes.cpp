/*
 * Decodes a list file's bytes to text, then splits it.
 */
#include "lists/list_bytes.h"

#include "lists/code_pages.h"
#include "lists/line_model.h"
#include "lists/rtf_reader.h"

namespace lists {

QStringList listLines(QByteArrayView fileBytes)
{
    // splitLinesSharing() would leave dangling lines here, since the decoded text is a temporary.
    if (isRtfDocument(fileBytes))
        return splitLines(rtfText(fileBytes));
    return splitLines(decodePlainText(fileBytes));
}

} // namespace lists
