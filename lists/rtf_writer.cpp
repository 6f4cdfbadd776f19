#include "lists/rtf_writer.h"

#include "lists/code_pages.h"
#include "lists/list_bounds.h"
#include "lists/stream_errors.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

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

// The Windows-1251 byte of each UTF-16 unit that has one, or -1. A character counts as
// Windows-1251 only when its byte decodes back to it, as the encoder gives a stand-in byte for
// characters it lacks. Built once from the system's converters: asking them a character at a
// time took most of a save.
using ByteTable = std::array<short, 0x10000>;

std::unique_ptr<ByteTable> windows1251Bytes()
{
    QStringEncoder encoder = codePageEncoder(listCodePage);
    QStringDecoder decoder = codePageDecoder(listCodePage);
    if (!encoder.isValid() || !decoder.isValid())
        return nullptr;
    auto table = std::make_unique<ByteTable>();
    table->fill(-1);
    for (int byte = 0; byte < 0x100; ++byte) {
        const QString decoded = decoder.decode(QByteArray(1, static_cast<char>(byte)));
        if (decoded.size() != 1)
            continue;
        const QByteArray encoded = encoder.encode(decoded);
        if (encoded.size() == 1 && static_cast<unsigned char>(encoded[0]) == byte)
            (*table)[decoded[0].unicode()] = static_cast<short>(byte);
    }
    return table;
}

const ByteTable& byteTable()
{
    static const std::unique_ptr<ByteTable> table = windows1251Bytes();
    if (!table)
        raiseSaveFailed();
    return *table;
}

// The most bytes one UTF-16 unit takes in the document: "\u-32768?".
constexpr qsizetype mostBytesPerUnit = 9;

constexpr qint64 mostDocumentBytes(qint64 lines, qint64 units)
{
    return qint64(sizeof documentStart - 1) + mostBytesPerUnit * units +
           qint64(sizeof paragraphEnd - 1) * lines + qint64(sizeof documentEnd - 1);
}
static_assert(mostDocumentBytes(mostListLines, mostListCharacters) <= largestListFile,
              "a list within the bounds must save as a file that loads again");

// How each Windows-1251 byte stands in the document, padded to eight bytes so that it is
// copied whole: most of a save is spent here.
struct ByteEscape {
    char text[7] = {};
    char size = 0;
};

constexpr std::array<ByteEscape, 256> byteEscapes()
{
    std::array<ByteEscape, 256> escapes{};
    constexpr char hexDigits[] = "0123456789abcdef";
    for (int byte = 0; byte < 256; ++byte) {
        ByteEscape& escape = escapes[std::size_t(byte)];
        const auto add = [&escape](char c) {
            escape.text[int(escape.size++)] = c;
        };
        if (byte == '\\' || byte == '{' || byte == '}') {
            add('\\');
            add(char(byte));
        } else if (byte == '\t') {
            for (const char c : {'\\', 't', 'a', 'b', ' '})
                add(c);
        } else if (byte >= 0x20 && byte < 0x7F) {
            add(char(byte));
        } else {
            add('\\');
            add('\'');
            add(hexDigits[byte >> 4]);
            add(hexDigits[byte & 0x0F]);
        }
    }
    return escapes;
}

constexpr std::array<ByteEscape, 256> escapeOfByte = byteEscapes();
static_assert(sizeof(ByteEscape) == 8);

char* writeByte(char* out, unsigned char byte)
{
    const ByteEscape& escape = escapeOfByte[byte];
    std::memcpy(out, escape.text, sizeof escape);
    return out + escape.size;
}

// Characters beyond the BMP are written as their two UTF-16 units, as word processors do.
char* writeUnicode(char* out, char16_t unit)
{
    *out++ = '\\';
    *out++ = 'u';
    int value = static_cast<qint16>(unit);
    if (value < 0) {
        *out++ = '-';
        value = -value;
    }
    char digits[5];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0)
        *out++ = digits[--count];
    *out++ = '?';
    return out;
}

char* writeText(char* out, const char* text, qsizetype size)
{
    return std::copy(text, text + size, out);
}

} // namespace

QByteArray rtfDocument(const QStringList& lines)
{
    const ByteTable& bytes = byteTable();
    qsizetype units = 0;
    for (const QString& line : lines)
        units += line.size();
    // Written into room for the longest form of every unit, then cut to what was written:
    // appending a byte at a time to a QByteArray took longer than the disk.
    constexpr qsizetype startSize = sizeof documentStart - 1;
    constexpr qsizetype paragraphEndSize = sizeof paragraphEnd - 1;
    // writeByte copies eight bytes at a time, so the last escape needs room past its end.
    QByteArray document(mostDocumentBytes(lines.size(), units) + qsizetype(sizeof(ByteEscape)),
                        Qt::Uninitialized);
    char* out = writeText(document.data(), documentStart, startSize);
    for (const QString& line : lines) {
        for (const QChar character : line) {
            const short byte = bytes[character.unicode()];
            out = byte >= 0 ? writeByte(out, static_cast<unsigned char>(byte))
                            : writeUnicode(out, character.unicode());
        }
        out = writeText(out, paragraphEnd, paragraphEndSize);
    }
    out = writeText(out, documentEnd, sizeof documentEnd - 1);
    document.truncate(out - document.constData());
    return document;
}

} // namespace lists
