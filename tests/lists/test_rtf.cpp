/*
 * Checks the conversion between the bytes of a list file and its lines in both directions, in
 * memory and without views. Tables pair bytes with the lines lists::listLines must return: RTF in
 * the manner of several programs, damaged RTF, and plain text in Windows-1251 or UTF-8. A function
 * ending in _data fills each table, and Qt Test runs the function of the same name once for each
 * row. The writer, lists::rtfDocument, is checked on its exact bytes and then by reading its
 * output back with listLines.
 */
#include "lists/list_bytes.h"
#include "lists/rtf_writer.h"
#include "support/files.h"

#include <QTest>

#include <algorithm>

// What the game reads from the bytes of a list file, and what it writes.
class ListFileForm : public QObject {
    Q_OBJECT
private slots:
    void rtfDocumentsLoadAsTheTextOfTheirParagraphs_data();
    void rtfDocumentsLoadAsTheTextOfTheirParagraphs();
    void malformedRtfLoadsWhatTextItHolds_data();
    void malformedRtfLoadsWhatTextItHolds();
    void plainTextLoadsLineByLine_data();
    void plainTextLoadsLineByLine();
    void savedListIsOneRtfDocumentInTheListsFormat();
    void cyrillicIsSavedAsWindows1251AndOtherCharactersAsUnicode();
    void everyNameLoadsBackAsItWasSaved_data();
    void everyNameLoadsBackAsItWasSaved();
};

namespace {

// Bytes with NULs inside, which a plain string literal would end at.
template <std::size_t size> QByteArray bytesOf(const char (&literal)[size])
{
    // The array's size includes the NUL that ends the literal, so one is taken off. "}}{\\\0" has
    // size 6 and gives 5 bytes, the last of them a NUL of its own.
    return QByteArray(literal, size - 1);
}

// The caller must already have added the columns "bytes" and "lines" in this order, since the
// values are streamed into them by position.
void addRow(const char* name, const QByteArray& bytes, const QStringList& lines)
{
    QTest::newRow(name) << bytes << lines;
}

// A group at depth (the document's own is depth 1) holding contents, then after once it has
// closed, in the group around it.
QByteArray groupAtDepth(int depth, const QByteArray& contents, const QByteArray& after = "x")
{
    // Depth must be at least 2, and the caller supplies the document's own group. For depth 4 this
    // gives "{{{contents}x}}": the two outer groups are 2 and 3, contents stand at 4, and x is
    // back at 3.
    return QByteArray(depth - 2, '{') + '{' + contents + '}' + after + QByteArray(depth - 2, '}');
}

} // namespace

void ListFileForm::rtfDocumentsLoadAsTheTextOfTheirParagraphs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    addRow("the game's own", lists::rtfDocument(utf8Lines({"Иванов", "Петров"})),
           utf8Lines({"Иванов", "Петров"}));
    // An old rich-text control names no code page: its fonts' charsets say Cyrillic.
    addRow("old rich-text control",
           "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
           "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\froman\\fcharset204 Times New Roman;}}\r\n"
           "{\\colortbl\\red0\\green0\\blue0;}\r\n"
           "\\deflang1049\\pard\\plain\\f2\\fs28 \\'c8\\'e2\\'e0\\'ed\\'ee\\'e2\r\n"
           "\\par 25\r\n\\par }\r\n",
           utf8Lines({"Иванов", "25"}));
    addRow("word processor, Unicode with fallbacks",
           "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\deff0\\deflang1033"
           "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}Times;}}"
           "{\\colortbl;\\red0\\green0\\blue0;}{\\*\\defchp \\fs22 }"
           "{\\stylesheet{\\ql \\li0\\ri0\\widctlpar\\fs22\\lang1049 \\snext0 Normal;}"
           "{\\*\\cs10 \\additive Default Paragraph Font;}}"
           "{\\*\\rsidtbl \\rsid1\\rsid2}{\\*\\generator Word 99;}"
           "{\\info{\\title Hall}{\\author Someone}{\\creatim\\yr2024\\mo1\\dy1}{\\nofwords2}}"
           "{\\*\\xmlnstbl {\\xmlns1 urn:x}}\\paperw11906\\paperh16838\\sectd "
           "\\pard\\plain \\ltrpar\\ql \\fs22\\lang1049 {\\insrsid1 \\u1048\\'c8\\u1074\\'e2"
           "\\u1072\\'e0\\u1085\\'ed}{\\insrsid1 \\par }{\\b Zo\\u235\\'eb\\par }"
           "{\\*\\themedata 504b0304}{\\*\\datastore 0105}}",
           utf8Lines({"Иван", "Zoë"}));
    // The font's charset 204 outranks the document's code page 1252, and \f0 switches back for the
    // "é". Of the two spaces after \f0, the first ends the control word and the second is text.
    addRow("word processor, font charset without code page",
           "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}"
           "{\\f1\\fcharset204{\\*\\falt Times}Times New Roman Cyr;}}"
           "\\pard\\f1 \\'cf\\'e5\\'f2\\'f0\\'ee\\'e2\\f0  caf\\'e9\\par}",
           utf8Lines({"Петров café"}));
    addRow("word processor, surrogate pair and \\uc0",
           "{\\rtf1\\ansi\\deff3{\\fonttbl{\\f3\\froman\\fprq2\\fcharset0 Liberation Serif"
           "{\\*\\falt Times New Roman};}}{\\*\\pgdsctbl{\\pgdsc0 Default Page Style;}}"
           "{\\*\\ftnsep\\chftnsep}\\pard\\plain \\s20\\loch{\\loch\r\n"
           "\\u1048\\'3f\\u1074\\'3f x\\uc0 \\u55357\\uc1 \\u56832\\'3f}\r\n\\par }",
           QStringList{QString::fromUtf8("Ив x😀")});
    // Two hex escapes make one character here, so bytes have to be gathered before decoding:
    // \'93\'fa together are "日".
    addRow("two-byte code page",
           "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 "
           "\\'93\\'fa\\'96\\'7b\\par}",
           QStringList{QString::fromUtf8("日本")});
    // Each pair of bytes must be decoded with the font in force when it was read, before \f2 or
    // \f3 changes the code page.
    addRow("two-byte code pages of three fonts",
           "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset134 SimSun;}"
           "{\\f2\\fcharset129 Gulim;}{\\f3\\fcharset136 MingLiU;}}"
           "\\f1 \\'d6\\'d0\\f2 \\'c7\\'d1\\f3 \\'a4\\'a4\\f0 \\'e9\\par}",
           QStringList{QString::fromUtf8("中한中é")});
    // Charset 0 is Western whether or not the document names a code page of its own.
    addRow("Western font", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 \\'c8\\'e9}",
           QStringList{QString::fromUtf8("Èé")});
    // Charset 0 wins over the document's code page 1251, so \'c8 is "È" and not "И".
    addRow("Western font in a Cyrillic document",
           "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 \\'c8\\'e9\\par}",
           QStringList{QString::fromUtf8("Èé")});
    addRow("Central European font",
           "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset238 Arial CE;}}"
           "\\f0 \\'a3\\'f3d\\'9f\\par}",
           QStringList{QString::fromUtf8("Łódź")});
    // With no charset given for the font, the document's code page applies, and the same \'c8 is
    // "И".
    addRow("font without a charset in a Cyrillic document",
           "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 \\'c8\\'e9\\par}",
           QStringList{QString::fromUtf8("Ий")});
    addRow("page break inside a paragraph", "{\\rtf1 a\\page b\\par}", QStringList{"a", "b"});
    // A page break before a paragraph, or right before its end, starts no line of its own.
    addRow("page breaks beside paragraph ends", "{\\rtf1 a\\par\\page b\\page\\par c\\par}",
           QStringList{"a", "b", "c"});
    // \sect follows the same rule as \page: it ends the open line "a", but directly after a \par
    // it adds no empty one.
    addRow("section breaks", "{\\rtf1 a\\sect b\\par\\sect\\sectd c\\par}",
           QStringList{"a", "b", "c"});
    // As LibreOffice writes a table: a row of two cells, one with an empty last cell, and the
    // empty paragraph that follows every table.
    addRow("table of two columns",
           "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fprq2\\fcharset204 Liberation Serif;}}\r\n"
           "\\trowd\\trql\\trleft0\\ltrrow\\trpaddft3\\trpaddt0\\clbrdrl\\brdrs\\brdrw10\\cellx4819"
           "\\clbrdrl\\brdrs\\brdrw10\\cellx9638\\pgndec\\pard\\plain \\s20\\intbl\\f0 "
           "{\\loch \\'ce\\'eb\\'e5\\'e3}\\cell\\pard\\plain \\s20\\intbl\\f0 {\\loch 42}\\cell"
           "\\row\\pard\\trowd\\trql\\trleft0\\ltrrow\\cellx4819\\cellx9638"
           "\\pard\\plain \\s20\\intbl\\f0 {\\loch \\'c0\\'ed\\'ed\\'e0}\\cell"
           "\\pard\\plain \\s20\\intbl\\f0 \\cell\\row\\pard\\pard\\plain \\s0\\f0 \\par }",
           QStringList{QString::fromUtf8("Олег\t42"), QString::fromUtf8("Анна\t"), ""});
    // Inner cells are joined by a tab and the inner row ends a line. The \nonesttables group is
    // meant for readers without nested tables; taking it in would add a line through its \par.
    addRow("table inside a cell",
           "{\\rtf1 \\pard\\intbl\\itap2 a\\nestcell b\\nestcell{\\*\\nesttableprops\\trowd"
           "\\cellx100\\cellx200\\nestrow}{\\nonesttables\\par}\\pard\\intbl c\\cell\\row}",
           QStringList{"a\tb", "c"});
    // The group holds the same text twice, first in ANSI and then in Unicode. Only the second may
    // count, or "A?" would stand in front of "AБ".
    addRow("Unicode pair with its ANSI stand-in",
           "{\\rtf1\\ansi{\\upr{\\f0 A?}{\\*\\ud{\\f0 A\\u1041?}}}\\par}",
           QStringList{QString::fromUtf8("AБ")});
    addRow("fallback of two characters", "{\\rtf1\\uc2 \\u1048\\'c8\\'c8x\\u1041 ??y\\par}",
           QStringList{QString::fromUtf8("ИxБy")});
    // A backslash before a line feed ends a line like \par, whereas the bare CR LF after a \par is
    // only layout. Two \par in a row leave one empty line.
    addRow("line breaks of every kind", "{\\rtf1 a\\line b\\par\r\nc\\\nd\\par\\par e}",
           QStringList{"a", "b", "c", "d", "", "e"});
    // The optional hyphen \- leaves nothing behind, so c and d stand together, while \_ becomes
    // the visible non-breaking hyphen U+2011.
    addRow("escaped and special symbols", "{\\rtf1 \\\\ \\{x\\} a\\~b\\tab c\\-d\\_e\\emdash\\par}",
           QStringList{QString::fromUtf8("\\ {x} a\u00A0b\tcd\u2011e\u2014")});
    addRow("field keeps its result only",
           "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt Link}}\\par}",
           QStringList{"Link"});
    // An unknown word is dropped with its number and the text goes on, but an unknown group marked
    // \* is dropped whole. \pntext has no such mark and still must not add its bullet.
    addRow("unknown words and ignorable destinations",
           "{\\rtf1 \\foo123 a \\b bold\\b0 {\\*\\unknown text}{\\*\\bkmkstart m}b"
           "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}c\\par}",
           QStringList{"a boldbc"});
    // The five bytes have to be skipped by count. Read as markup, the two closing braces would end
    // the picture and then the document, and "b" would be lost.
    addRow("binary picture data holding braces",
           "{\\rtf1 a{\\pict\\bin5 " + bytesOf("}}{\\\0") + "}b\\par}", QStringList{"ab"});
    addRow("nothing after the document counts", "{\\rtf1 a\\par}\r\nb\\par c", QStringList{"a"});
    addRow("a last paragraph without a break", "{\\rtf1 a\\par b}", QStringList{"a", "b"});
    addRow("empty document", "{\\rtf1}", QStringList{});
}

void ListFileForm::rtfDocumentsLoadAsTheTextOfTheirParagraphs()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(lists::listLines(bytes), lines);
}

// No row expects an error: damaged input gives the text found up to the damage, and what follows
// it where the structure still allows that.
void ListFileForm::malformedRtfLoadsWhatTextItHolds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    addRow("truncated in a paragraph", "{\\rtf1 abc\\par de", QStringList{"abc", "de"});
    addRow("truncated in a control word", "{\\rtf1 abc\\pa", QStringList{"abc"});
    addRow("truncated after a backslash", "{\\rtf1 abc\\", QStringList{"abc"});
    // With only one digit there is no escape, so the "c" stays as text.
    addRow("truncated in a hex escape", "{\\rtf1 ab\\'c", QStringList{"abc"});
    // Number 10 is a line feed in Unicode, yet it adds neither a character nor a line here.
    addRow("truncated in a parameter", "{\\rtf1 ab\\u10", QStringList{"ab"});
    addRow("hex escape without hex digits", "{\\rtf1 \\'zz\\par}", QStringList{"zz"});
    addRow("closing brace too many", "{\\rtf1 a}b}c", QStringList{"a"});
    addRow("groups never closed", "{\\rtf1 a{{{b", QStringList{"ab"});
    // The length exceeds any integer type, so it must be capped and not wrap around. Everything
    // left, the closing brace included, then counts as binary data.
    addRow("huge binary length", "{\\rtf1 a\\bin99999999999999999999 bcd}", QStringList{"a"});
    addRow("negative binary length", "{\\rtf1 a\\bin-5 b}", QStringList{"ab"});
    // 70000 lies above 65535, the largest 16-bit value. The character is dropped together with its
    // fallback "?".
    addRow("Unicode beyond 16 bits", "{\\rtf1 a\\u70000?b}", QStringList{"ab"});
    // The fallback count would swallow the rest of the document, but skipping stops at the closing
    // brace, so "d" survives.
    addRow("huge fallback length ends with its group", "{\\rtf1 {\\uc99999999\\u1048 abc\\par}d}",
           QStringList{QString::fromUtf8("Иd")});
    addRow("control characters", bytesOf("{\\rtf1 a\0\x01\x7f b}"),
           QStringList{QString::fromUtf8("a\x7f b")});
    addRow("very long control word", "{\\rtf1 \\" + QByteArray(100000, 'x') + " a}",
           QStringList{"a"});
    // 200,000 groups inside one another: a reader that called itself for each group could run out
    // of stack here.
    const QByteArray deep = QByteArray(200000, '{') + "x" + QByteArray(200000, '}');
    addRow("deep nesting", "{\\rtf1 " + deep + "y}", QStringList{"xy"});
    // The reader keeps the state of 4096 groups; a change in a group deeper than that never
    // reaches the group around it, and a destination there is skipped whole.
    for (const int depth : {4094, 4095, 4096, 4097, 5000})
        QTest::addRow("picture in a group at depth %d", depth)
            << "{\\rtf1 " + groupAtDepth(depth, "\\pict 0102") + "y}" << QStringList{"xy"};
    addRow("ignorable destination at depth 5000",
           "{\\rtf1 " + groupAtDepth(5000, "\\*\\unknown 0102") + "y}", QStringList{"xy"});
    // The byte after the deep group must still be read with the Cyrillic font \f0. If \f1 leaked
    // out, the result would be "È".
    addRow("font change at depth 5000",
           "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset0 B;}}\\f0 " +
               groupAtDepth(5000, "\\f1 ", "\\'c8") + "}",
           utf8Lines({"И"}));
    addRow("fallback length at depth 5000",
           "{\\rtf1 " + groupAtDepth(5000, "\\uc0 ", "\\u1048?") + "}", utf8Lines({"И"}));
    addRow("text at depth 5000", "{\\rtf1 " + groupAtDepth(5000, "a\\'41\\u1048?") + "y}",
           utf8Lines({"aAИxy"}));
    addRow("deep nesting never closed", "{\\rtf1 " + QByteArray(1000000, '{') + "x",
           QStringList{"x"});
    // The opening without its version number already counts as RTF: the result is no lines, not a
    // plain-text line "{\rtf".
    addRow("only the opening", "{\\rtf", QStringList{});
}

void ListFileForm::malformedRtfLoadsWhatTextItHolds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(lists::listLines(bytes), lines);
}

void ListFileForm::plainTextLoadsLineByLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    // "Иванов", "Петров" in Windows-1251.
    const QByteArray ivanov = "\xc8\xe2\xe0\xed\xee\xe2";
    const QByteArray petrov = "\xcf\xe5\xf2\xf0\xee\xe2";
    const QStringList names = utf8Lines({"Иванов", "Петров"});
    addRow("Windows-1251 with CR LF", ivanov + "\r\n" + petrov + "\r\n", names);
    addRow("Windows-1251 without a last break", ivanov + "\r\n" + petrov, names);
    // LF followed by CR is two breaks, unlike CR LF, so an empty line stands between c and d.
    addRow("lone CR and lone LF", "a\rb\nc\n\rd", QStringList{"a", "b", "c", "", "d"});
    // A break ends a line and does not begin another: the first closes "a", the second closes an
    // empty line, and nothing follows.
    addRow("two trailing breaks keep one empty line", "a\r\n\r\n", QStringList{"a", ""});
    addRow("UTF-8", "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd\n12\n", utf8Lines({"Иван", "12"}));
    addRow("UTF-8 with byte-order mark", "\xef\xbb\xbf\xd0\x98\xd0\xb2\n", utf8Lines({"Ив"}));
    // The first two bytes are a valid UTF-8 letter, but 0xe0 starts a sequence that never
    // finishes. One such fault makes the whole file Windows-1251, so three bytes give three
    // letters.
    addRow("Windows-1251 that begins like UTF-8", "\xd1\x80\xe0", utf8Lines({"СЂа"}));
    addRow("ASCII", "Zorvel\r\n27\r\n", QStringList{"Zorvel", "27"});
    // RTF is recognised only at the very first byte. After a leading space the same markup is
    // ordinary text and is kept as it stands.
    addRow("RTF that does not begin the file", " {\\rtf1 a}", QStringList{" {\\rtf1 a}"});
    addRow("empty file", "", QStringList{});
}

void ListFileForm::plainTextLoadsLineByLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(lists::listLines(bytes), lines);
}

void ListFileForm::savedListIsOneRtfDocumentInTheListsFormat()
{
    const QByteArray document = lists::rtfDocument({"Zorvel", "27"});
    QVERIFY(document.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    QVERIFY(document.endsWith("}"));
    QVERIFY(document.contains("{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}}"));
    QVERIFY(document.contains("{\\colortbl ;\\red0\\green0\\blue0;}"));
    QVERIFY(document.contains("\\cf1\\f0\\fs28 "));
    QCOMPARE(document.count("\\par\r\n"), 2);
    // The cast matters where char is signed: a byte such as 0xc8 would be negative there and pass
    // the comparison unnoticed.
    QVERIFY(std::all_of(document.begin(), document.end(),
                        [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }));
}

void ListFileForm::cyrillicIsSavedAsWindows1251AndOtherCharactersAsUnicode()
{
    const QByteArray document = lists::rtfDocument(utf8Lines({"Иван Zoë 😀"}));
    QVERIFY2(document.contains("\\'c8\\'e2\\'e0\\'ed Zo\\u235? \\u-10179?\\u-8704?\\par"),
             document.constData());
}

void ListFileForm::everyNameLoadsBackAsItWasSaved_data()
{
    QTest::addColumn<QStringList>("lines");
    auto row = [](const char* name, std::initializer_list<const char*> lines) {
        QTest::newRow(name) << utf8Lines(lines);
    };
    QTest::newRow("no lines") << QStringList{};
    // Differs from the row above: a list with one empty line must not come back as a list without
    // lines.
    row("one empty line", {""});
    row("empty lines between", {"a", "", "", "b"});
    row("braces and backslash", {"}{\\b x", "{\\rtf1 x}", "\\par", "\\\\", "}", "{"});
    // These names spell out RTF escapes. Written without escaping their backslashes, they would
    // come back as other characters or vanish.
    row("escape look-alikes", {"\\'e0", "\\u1048?", "\\bin5 abcde", "\\*\\x"});
    row("spaces kept", {" a ", "  ", "a\tb"});
    row("Cyrillic and Windows-1251 symbols", {"Ёжик №1 «ё» — €", "Иванов"});
    row("characters Windows-1251 lacks", {"Zoë", "Łódź", "中文", "😀x😀", "\u00a0"});
    // Built from code units and not through the row helper, because UTF-8 cannot carry a lone
    // surrogate. A raw byte 0x01 is dropped on reading, as the control-characters row shows, so
    // the writer must escape it.
    QTest::newRow("lone surrogates and odd code points")
        << QStringList{QString(QChar(0xD83D)) + "a", QString(QChar(0xDE00)),
                       QString(QChar(0x98)) + QChar(0x01) + QChar(0xFFFF)};
}

void ListFileForm::everyNameLoadsBackAsItWasSaved()
{
    QFETCH(QStringList, lines);
    // This shows only that writer and reader agree with each other. The two tests of the saved
    // bytes above tie the format itself down.
    QCOMPARE(lists::listLines(lists::rtfDocument(lines)), lines);
}

QTEST_GUILESS_MAIN(ListFileForm)
#include "test_rtf.moc"
