#include "lists/rtf_writer.h"

#include "lists/code_pages.h"
#include "lists/stream_errors.h"

// Our own writer, for the same reason as the reader: no maintained RTF library fits, and the
// lists need only plain paragraphs in one format.

namespace lists {

namespace {

// \deflang1049 marks the text as Russian for spelling in word processors; \fs is in half
// points, and colour 1 is black.
constexpr char documentStart[] = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
                                 "{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}}\r\n"
                                 "{\\colortbl ;\\red0\\green0\\blue0;}\r\n"
                                 "\\viewkind4\\uc1\\pard\\cf1\\f0\\fs28 ";
constexpr char paragraphEnd[] = "\\par\r\n";
constexpr char documentEnd[] = "}";

class Writer {
public:
    Writer() : encoder_(codePageEncoder(listCodePage)), decoder_(codePageDecoder(listCodePage))
    {
        if (!encoder_.isValid() || !decoder_.isValid())
            raiseSaveFailed();
    }

    void appendLine(QByteArray& document, QStringView line);

private:
    bool encodesExactly(QStringView text, QByteArray& bytes);
    static void appendByte(QByteArray& document, unsigned char byte);
    static void appendUnicode(QByteArray& document, char16_t unit);

    QStringEncoder encoder_;
    QStringDecoder decoder_;
};

// The encoder replaces characters it lacks with a stand-in byte, so a character counts as
// Windows-1251 only when its byte decodes back to it.
bool Writer::encodesExactly(QStringView text, QByteArray& bytes)
{
    bytes = encoder_.encode(text);
    if (bytes.size() != text.size())
        return false;
    const QString decoded = decoder_.decode(bytes);
    return decoded == text;
}

void Writer::appendLine(QByteArray& document, QStringView line)
{
    QByteArray bytes;
    if (encodesExactly(line, bytes)) {
        for (const char byte : std::as_const(bytes))
            appendByte(document, static_cast<unsigned char>(byte));
        return;
    }
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (encodesExactly(line.sliced(i, 1), bytes))
            appendByte(document, static_cast<unsigned char>(bytes[0]));
        else
            appendUnicode(document, line[i].unicode());
    }
}

void Writer::appendByte(QByteArray& document, unsigned char byte)
{
    if (byte == '\\' || byte == '{' || byte == '}') {
        document += '\\';
        document += static_cast<char>(byte);
    } else if (byte == '\t') {
        document += "\\tab ";
    } else if (byte >= 0x20 && byte < 0x7F) {
        document += static_cast<char>(byte);
    } else {
        constexpr char hexDigits[] = "0123456789abcdef";
        document += "\\'";
        document += hexDigits[byte >> 4];
        document += hexDigits[byte & 0x0F];
    }
}

// Characters beyond the BMP are written as their two UTF-16 units, as word processors do.
void Writer::appendUnicode(QByteArray& document, char16_t unit)
{
    document += "\\u";
    document += QByteArray::number(static_cast<qint16>(unit));
    document += '?';
}

} // namespace

QByteArray rtfDocument(const QStringList& lines)
{
    Writer writer;
    QByteArray document(documentStart);
    for (const QString& line : lines) {
        writer.appendLine(document, line);
        document += paragraphEnd;
    }
    document += documentEnd;
    return document;
}

} // namespace lists
