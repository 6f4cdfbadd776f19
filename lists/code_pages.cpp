#include "lists/code_pages.h"

#include "lists/stream_errors.h"

#include <algorithm>

namespace lists {

namespace {

constexpr auto stateless = QStringConverter::Flag::Stateless;

// ICU knows the Windows code pages as "windows-N" and the DOS ones as "cpN".
template <typename Converter> Converter converterFor(int codePage)
{
    if (codePage == 65001)
        return Converter(QStringConverter::Utf8, stateless);
    if (codePage == 10000)
        return Converter("macintosh", stateless);
    Converter windows(QByteArray("windows-" + QByteArray::number(codePage)).constData(), stateless);
    if (windows.isValid())
        return windows;
    return Converter(QByteArray("cp" + QByteArray::number(codePage)).constData(), stateless);
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

} // namespace

QStringDecoder codePageDecoder(int codePage)
{
    return converterFor<QStringDecoder>(codePage);
}

QStringEncoder codePageEncoder(int codePage)
{
    return converterFor<QStringEncoder>(codePage);
}

QString decodePlainText(QByteArrayView bytes)
{
    if (!isAscii(bytes)) {
        QStringDecoder utf8(QStringConverter::Utf8, stateless);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError()) {
            if (text.startsWith(QChar::ByteOrderMark))
                text.remove(0, 1);
            return text;
        }
    }
    QStringDecoder windows = codePageDecoder(listCodePage);
    if (!windows.isValid())
        raiseLoadFailed();
    QString text = windows.decode(bytes);
    // Every byte has a character in Windows-1251, so an error is the converter's own failure
    // (ICU gives up on very large buffers), and the text it leaves would lose the whole list.
    if (windows.hasError())
        raiseLoadFailed();
    return text;
}

} // namespace lists
