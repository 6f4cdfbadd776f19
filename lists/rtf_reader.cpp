#include "lists/rtf_reader.h"

#include "lists/code_pages.h"
#include "lists/stream_errors.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lists need only the text of RTF paragraphs, and no maintained RTF library fits: those
// that exist convert whole documents to other formats or come inside a word processor. So
// this is our own small reader. It is one loop over the bytes with an explicit stack of group
// states, never recursion, so that no file can exhaust the call stack, and every read checks
// the end of the bytes first.

namespace lists {

namespace {

// NestedRowProperties is the group of a row of a table inside a cell: its text is skipped, but
// its \nestrow ends the row.
enum class Destination : std::uint8_t { Text, Skipped, FontTable, NestedRowProperties };

enum class Action : std::uint8_t {
    LineBreak,
    PageBreak,
    SectionBreak,
    CellEnd,
    RowEnd,
    NestedRowEnd,
    NestedRowProperties,
    Character,
    Unicode,
    UnicodeFallbackLength,
    Binary,
    Font,
    PlainFormat,
    DefaultFont,
    AnsiCodePage,
    MacCodePage,
    PcCodePage,
    PcaCodePage,
    FontTable,
    FontCharset,
    FontCodePage,
    SkippedDestination,
    UnicodePair,
    UnicodeDestination,
};

struct ControlWord {
    std::string_view word;
    Action action;
    char16_t character = 0;
};

// Only the words that carry text, change how bytes are decoded, or start a destination whose
// contents are not paragraph text even when a writer leaves out the "\*" before it. Every
// other word is formatting and is ignored.
constexpr auto controlWords = std::to_array<ControlWord>({
    {"annotation", Action::SkippedDestination},
    {"ansicpg", Action::AnsiCodePage},
    {"atnauthor", Action::SkippedDestination},
    {"atnid", Action::SkippedDestination},
    {"author", Action::SkippedDestination},
    {"bin", Action::Binary},
    {"bkmkend", Action::SkippedDestination},
    {"bkmkstart", Action::SkippedDestination},
    {"bullet", Action::Character, u'\u2022'},
    {"buptim", Action::SkippedDestination},
    {"cell", Action::CellEnd},
    {"colortbl", Action::SkippedDestination},
    {"comment", Action::SkippedDestination},
    {"cpg", Action::FontCodePage},
    {"creatim", Action::SkippedDestination},
    {"datastore", Action::SkippedDestination},
    {"deff", Action::DefaultFont},
    {"doccomm", Action::SkippedDestination},
    {"docvar", Action::SkippedDestination},
    {"emdash", Action::Character, u'\u2014'},
    {"emspace", Action::Character, u'\u2003'},
    {"endash", Action::Character, u'\u2013'},
    {"enspace", Action::Character, u'\u2002'},
    {"f", Action::Font},
    {"fcharset", Action::FontCharset},
    {"filetbl", Action::SkippedDestination},
    {"fldinst", Action::SkippedDestination},
    {"fonttbl", Action::FontTable},
    {"footer", Action::SkippedDestination},
    {"footerf", Action::SkippedDestination},
    {"footerl", Action::SkippedDestination},
    {"footerr", Action::SkippedDestination},
    {"footnote", Action::SkippedDestination},
    {"ftncn", Action::SkippedDestination},
    {"ftnsep", Action::SkippedDestination},
    {"ftnsepc", Action::SkippedDestination},
    {"generator", Action::SkippedDestination},
    {"header", Action::SkippedDestination},
    {"headerf", Action::SkippedDestination},
    {"headerl", Action::SkippedDestination},
    {"headerr", Action::SkippedDestination},
    {"info", Action::SkippedDestination},
    {"keywords", Action::SkippedDestination},
    {"ldblquote", Action::Character, u'\u201C'},
    {"line", Action::LineBreak},
    {"listoverridetable", Action::SkippedDestination},
    {"listtable", Action::SkippedDestination},
    {"listtext", Action::SkippedDestination},
    {"lquote", Action::Character, u'\u2018'},
    {"ltrmark", Action::Character, u'\u200E'},
    {"mac", Action::MacCodePage},
    {"nestcell", Action::CellEnd},
    {"nestrow", Action::NestedRowEnd},
    {"nesttableprops", Action::NestedRowProperties},
    {"nonesttables", Action::SkippedDestination},
    {"nonshppict", Action::SkippedDestination},
    {"object", Action::SkippedDestination},
    {"operator", Action::SkippedDestination},
    {"page", Action::PageBreak},
    {"par", Action::LineBreak},
    {"pc", Action::PcCodePage},
    {"pca", Action::PcaCodePage},
    {"pict", Action::SkippedDestination},
    {"plain", Action::PlainFormat},
    {"pn", Action::SkippedDestination},
    {"pntext", Action::SkippedDestination},
    {"printim", Action::SkippedDestination},
    {"rdblquote", Action::Character, u'\u201D'},
    {"revtbl", Action::SkippedDestination},
    {"revtim", Action::SkippedDestination},
    {"row", Action::RowEnd},
    {"rquote", Action::Character, u'\u2019'},
    {"rsidtbl", Action::SkippedDestination},
    {"rtlmark", Action::Character, u'\u200F'},
    {"rxe", Action::SkippedDestination},
    {"sect", Action::SectionBreak},
    {"shpinst", Action::SkippedDestination},
    {"stylesheet", Action::SkippedDestination},
    {"subject", Action::SkippedDestination},
    {"tab", Action::Character, u'\t'},
    {"tc", Action::SkippedDestination},
    {"template", Action::SkippedDestination},
    {"themedata", Action::SkippedDestination},
    {"title", Action::SkippedDestination},
    {"txe", Action::SkippedDestination},
    {"u", Action::Unicode},
    {"uc", Action::UnicodeFallbackLength},
    {"ud", Action::UnicodeDestination},
    {"upr", Action::UnicodePair},
    {"userprops", Action::SkippedDestination},
    {"xe", Action::SkippedDestination},
    {"xmlnstbl", Action::SkippedDestination},
    {"zwj", Action::Character, u'\u200D'},
    {"zwnj", Action::Character, u'\u200C'},
});

constexpr bool wordLess(const ControlWord& left, const ControlWord& right)
{
    return left.word < right.word;
}
static_assert(std::is_sorted(controlWords.begin(), controlWords.end(), wordLess));

const ControlWord* findControlWord(std::string_view word)
{
    const auto found =
        std::lower_bound(controlWords.begin(), controlWords.end(), ControlWord{word, {}}, wordLess);
    return found != controlWords.end() && found->word == word ? &*found : nullptr;
}

// The words that only put text in the current destination, and so are read past the depth
// limit too; every other one changes the state of its group or of the document.
constexpr bool carriesText(Action action)
{
    switch (action) {
    case Action::LineBreak:
    case Action::PageBreak:
    case Action::SectionBreak:
    case Action::CellEnd:
    case Action::RowEnd:
    case Action::NestedRowEnd:
    case Action::Character:
    case Action::Unicode:
        return true;
    default:
        return false;
    }
}

// A font's charset chooses the code page of its \'xx bytes, as Windows maps them; the result 0
// (for the default charset 1, the symbol charset and those we do not know) leaves the bytes in
// the document's code page. Charset 0 is Western whatever the document's code page says.
int codePageOfCharset(qint64 charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        return 0;
    }
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int toInt(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

struct GroupState {
    Destination destination = Destination::Text;
    // After "\*" a destination that we do not read is skipped whole.
    bool ignorableDestination = false;
    // After \upr the first subgroup is the ANSI stand-in for the \ud one that follows it.
    bool skipsNextGroup = false;
    // The current font, or in the font table the font being described; -1 is \deff's.
    int font = -1;
    int unicodeFallbackLength = 1;
};

class Reader {
public:
    explicit Reader(QByteArrayView document)
        : position_(document.data()), end_(document.data() + document.size())
    {
        // Each character of the text takes at least one byte of the document, so the text
        // grows into this room without moving.
        text_.reserve(std::size_t(document.size()));
    }

    QString read();

private:
    // Real documents nest a few dozen groups deep. Past this depth groups are only counted, so
    // that a file of nothing but braces costs no memory: they read text in the state of the
    // innermost group that has one, and change none of it.
    static constexpr std::size_t maximumDepth = 4096;
    static constexpr qint64 parameterLimit = qint64(1) << 40;
    static constexpr qint64 fallbackLengthLimit = 1 << 16;
    static constexpr int unresolvedFont = std::numeric_limits<int>::min();

    void startGroup();
    bool endGroup();
    void readControl();
    void readControlWord();
    void readHexByte();
    void applyControlWord(std::string_view word, bool hasParameter, qint64 parameter);
    void skipGroupBeyondDepthLimit();
    void literalByte(unsigned char byte);
    bool consumeFallback();
    void emitByte(unsigned char byte);
    void emitCharacter(QChar character);
    void writeHeldBreaks();
    bool paragraphHasText() const;
    void flushBytes();
    int codePageOf(const GroupState& group);
    void forgetResolvedCodePage() { resolvedFont_ = unresolvedFont; }
    QStringDecoder& decoderFor(int codePage);
    using SingleByteTable = std::array<QChar, 256>;
    const SingleByteTable* singleByteTable(int codePage);

    const char* position_;
    const char* end_;
    std::vector<GroupState> groups_;
    qsizetype groupsBeyondDepthLimit_ = 0;
    // The group past the depth limit, counted from it, that began a destination and whose
    // contents are skipped to its end; 0 when none is.
    qsizetype skippedBeyondDepthLimit_ = 0;
    qint64 fallbackToSkip_ = 0;
    int documentCodePage_ = listCodePage;
    int defaultFont_ = 0;
    std::map<int, int> fontCodePages_;
    // The code page of the last font looked up, as text runs in one font for long stretches.
    int resolvedFont_ = unresolvedFont;
    int resolvedCodePage_ = listCodePage;
    std::map<int, QStringDecoder> decoders_;
    // The characters of each byte of the code pages with one byte a character: a list has a
    // run of bytes on every line, and calling the converter for each run was half the reading.
    std::map<int, std::optional<SingleByteTable>> singleByteTables_;
    int tableCodePage_ = 0;
    const SingleByteTable* table_ = nullptr;
    // A std::string, as QByteArray's append of one byte costs some fifty instructions.
    std::string pendingBytes_;
    int pendingCodePage_ = listCodePage;
    // A cell's tab is written only once another cell of its row follows, and a page break ends
    // its paragraph only once more of the paragraph follows, as a word processor shows them.
    bool cellTabHeld_ = false;
    bool pageBreakHeld_ = false;
    // A std::u16string for the same reason as pendingBytes_.
    std::u16string text_;
};

QString Reader::read()
{
    if (position_ < end_ && *position_ == '{')
        ++position_;
    groups_.push_back(GroupState{});
    while (position_ < end_) {
        const char c = *position_++;
        if (c == '{') {
            startGroup();
        } else if (c == '}') {
            if (!endGroup())
                break;
        } else if (c == '\\') {
            readControl();
        } else if (c != '\r' && c != '\n') {
            literalByte(static_cast<unsigned char>(c));
        }
    }
    flushBytes();
    return QString(reinterpret_cast<const QChar*>(text_.data()), qsizetype(text_.size()));
}

void Reader::startGroup()
{
    fallbackToSkip_ = 0;
    if (groups_.size() >= maximumDepth) {
        ++groupsBeyondDepthLimit_;
        return;
    }
    GroupState& parent = groups_.back();
    GroupState child = parent;
    child.ignorableDestination = false;
    child.skipsNextGroup = false;
    if (parent.skipsNextGroup) {
        parent.skipsNextGroup = false;
        child.destination = Destination::Skipped;
    }
    groups_.push_back(child);
}

// False once the outermost group has closed: the document ends there.
bool Reader::endGroup()
{
    fallbackToSkip_ = 0;
    if (groupsBeyondDepthLimit_ > 0) {
        if (groupsBeyondDepthLimit_ == skippedBeyondDepthLimit_)
            skippedBeyondDepthLimit_ = 0;
        --groupsBeyondDepthLimit_;
        return true;
    }
    groups_.pop_back();
    return !groups_.empty();
}

void Reader::readControl()
{
    if (position_ == end_)
        return;
    const char symbol = *position_;
    if (isLetter(symbol)) {
        readControlWord();
        return;
    }
    ++position_;
    if (symbol == '\'') {
        readHexByte();
        return;
    }
    if (consumeFallback())
        return;
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        emitCharacter(QLatin1Char(symbol));
        break;
    case '~':
        emitCharacter(QChar(0x00A0));
        break;
    case '_':
        emitCharacter(QChar(0x2011));
        break;
    case '*':
        if (groupsBeyondDepthLimit_ > 0)
            skipGroupBeyondDepthLimit();
        else
            groups_.back().ignorableDestination = true;
        break;
    case '\r':
    case '\n':
        emitCharacter(u'\n');
        break;
    default:
        break; // \- optional hyphen, \: and \| index marks, symbols we do not know
    }
}

void Reader::readControlWord()
{
    const char* wordStart = position_;
    while (position_ < end_ && isLetter(*position_))
        ++position_;
    const std::string_view word(wordStart, static_cast<std::size_t>(position_ - wordStart));

    bool negative = false;
    if (end_ - position_ >= 2 && *position_ == '-' && isDigit(position_[1])) {
        negative = true;
        ++position_;
    }
    bool hasParameter = false;
    qint64 parameter = 0;
    while (position_ < end_ && isDigit(*position_)) {
        hasParameter = true;
        parameter = std::min(parameter * 10 + (*position_ - '0'), parameterLimit);
        ++position_;
    }
    if (negative)
        parameter = -parameter;
    if (position_ < end_ && *position_ == ' ')
        ++position_;
    applyControlWord(word, hasParameter, parameter);
}

void Reader::readHexByte()
{
    const int high = position_ < end_ ? hexValue(position_[0]) : -1;
    const int low = end_ - position_ >= 2 ? hexValue(position_[1]) : -1;
    if (consumeFallback()) {
        if (high >= 0 && low >= 0)
            position_ += 2;
        return;
    }
    // A malformed \' is dropped and what follows it is read as it stands.
    if (high < 0 || low < 0)
        return;
    position_ += 2;
    emitByte(static_cast<unsigned char>(high * 16 + low));
}

void Reader::applyControlWord(std::string_view word, bool hasParameter, qint64 parameter)
{
    const ControlWord* known = findControlWord(word);
    // Any word may change which code page a font stands for; looking it up again is cheap.
    forgetResolvedCodePage();
    if (known && known->action == Action::Binary) {
        // Binary data is skipped even as a \u fallback, or its bytes would be read as RTF.
        position_ += std::clamp<qint64>(parameter, 0, end_ - position_);
        consumeFallback();
        return;
    }
    if (consumeFallback())
        return;
    // Past the depth limit a change would land on the innermost group that has a state, and
    // stay there after the deep group has closed: only the words that carry text are read, and
    // a destination, whose contents are no text, is skipped whole.
    if (groupsBeyondDepthLimit_ > 0 &&
        (skippedBeyondDepthLimit_ > 0 || !known || !carriesText(known->action))) {
        if (known &&
            (known->action == Action::SkippedDestination || known->action == Action::FontTable))
            skipGroupBeyondDepthLimit();
        return;
    }
    GroupState& group = groups_.back();
    if (group.ignorableDestination) {
        group.ignorableDestination = false;
        if (known && known->action == Action::NestedRowProperties &&
            group.destination == Destination::Text) {
            group.destination = Destination::NestedRowProperties;
            return;
        }
        if (!known || known->action != Action::UnicodeDestination) {
            group.destination = Destination::Skipped;
            return;
        }
    }
    if (!known)
        return;
    switch (known->action) {
    case Action::LineBreak:
        emitCharacter(u'\n');
        break;
    case Action::PageBreak:
        if (group.destination == Destination::Text && paragraphHasText())
            pageBreakHeld_ = true;
        break;
    case Action::SectionBreak:
        // A section break ends the paragraph it stands in, and after a \par it adds none.
        if (paragraphHasText())
            emitCharacter(u'\n');
        break;
    case Action::CellEnd:
        if (group.destination == Destination::Text) {
            writeHeldBreaks();
            cellTabHeld_ = true;
        }
        break;
    case Action::RowEnd:
        if (group.destination == Destination::Text) {
            cellTabHeld_ = false;
            emitCharacter(u'\n');
        }
        break;
    case Action::NestedRowEnd:
        // Each row of a table inside a cell is a line of its own.
        if (group.destination == Destination::Text ||
            group.destination == Destination::NestedRowProperties) {
            cellTabHeld_ = false;
            pageBreakHeld_ = false;
            flushBytes();
            text_ += u'\n';
        }
        break;
    case Action::Character:
        emitCharacter(QChar(known->character));
        break;
    case Action::Unicode:
        if (hasParameter) {
            // Writers give units above 32767 as negative numbers, as RTF's parameters are
            // signed 16-bit values.
            const qint64 unit = parameter < 0 ? parameter + 65536 : parameter;
            if (unit >= 0 && unit <= 0xFFFF)
                emitCharacter(QChar(static_cast<char16_t>(unit)));
        }
        fallbackToSkip_ = group.unicodeFallbackLength;
        break;
    case Action::UnicodeFallbackLength:
        group.unicodeFallbackLength =
            static_cast<int>(std::clamp<qint64>(parameter, 0, fallbackLengthLimit));
        break;
    case Action::Font:
        group.font = toInt(parameter);
        break;
    case Action::PlainFormat:
        group.font = -1;
        break;
    case Action::DefaultFont:
        defaultFont_ = toInt(parameter);
        break;
    case Action::AnsiCodePage:
        documentCodePage_ = toInt(parameter);
        break;
    case Action::MacCodePage:
        documentCodePage_ = 10000;
        break;
    case Action::PcCodePage:
        documentCodePage_ = 437;
        break;
    case Action::PcaCodePage:
        documentCodePage_ = 850;
        break;
    case Action::FontTable:
        if (group.destination == Destination::Text)
            group.destination = Destination::FontTable;
        break;
    case Action::FontCharset:
        if (group.destination == Destination::FontTable)
            fontCodePages_[group.font] = codePageOfCharset(parameter);
        break;
    case Action::FontCodePage:
        if (group.destination == Destination::FontTable)
            fontCodePages_[group.font] = toInt(parameter);
        break;
    case Action::SkippedDestination:
        group.destination = Destination::Skipped;
        break;
    case Action::UnicodePair:
        group.skipsNextGroup = true;
        break;
    case Action::UnicodeDestination:
    case Action::NestedRowProperties:
    case Action::Binary:
        break;
    }
}

void Reader::skipGroupBeyondDepthLimit()
{
    if (skippedBeyondDepthLimit_ == 0)
        skippedBeyondDepthLimit_ = groupsBeyondDepthLimit_;
}

void Reader::literalByte(unsigned char byte)
{
    if (consumeFallback())
        return;
    // Control characters other than the tab carry no text in RTF.
    if (byte < 0x20 && byte != '\t')
        return;
    emitByte(byte);
}

// The characters after \uN that stand in for it in readers without Unicode.
bool Reader::consumeFallback()
{
    if (fallbackToSkip_ == 0)
        return false;
    --fallbackToSkip_;
    return true;
}

void Reader::emitByte(unsigned char byte)
{
    const GroupState& group = groups_.back();
    if (group.destination != Destination::Text || skippedBeyondDepthLimit_ > 0)
        return;
    writeHeldBreaks();
    const int codePage = codePageOf(group);
    const SingleByteTable* table = codePage == tableCodePage_ ? table_ : singleByteTable(codePage);
    if (table) {
        flushBytes();
        text_ += (*table)[byte].unicode();
        return;
    }
    // Bytes are decoded a run at a time, so that double-byte code pages see whole characters.
    if (codePage != pendingCodePage_)
        flushBytes();
    pendingCodePage_ = codePage;
    pendingBytes_.push_back(static_cast<char>(byte));
}

void Reader::emitCharacter(QChar character)
{
    if (groups_.back().destination != Destination::Text || skippedBeyondDepthLimit_ > 0)
        return;
    // The end of a paragraph right after a page break is the one the break already asked for.
    if (character == u'\n')
        pageBreakHeld_ = false;
    writeHeldBreaks();
    flushBytes();
    text_ += character.unicode();
}

void Reader::writeHeldBreaks()
{
    if (!pageBreakHeld_ && !cellTabHeld_)
        return;
    flushBytes();
    if (pageBreakHeld_)
        text_ += u'\n';
    if (cellTabHeld_)
        text_ += u'\t';
    pageBreakHeld_ = false;
    cellTabHeld_ = false;
}

bool Reader::paragraphHasText() const
{
    return pageBreakHeld_ || !pendingBytes_.empty() || (!text_.empty() && text_.back() != u'\n');
}

void Reader::flushBytes()
{
    if (pendingBytes_.empty())
        return;
    // Decoded straight onto the text, and the byte buffer kept for the next run: a list decodes
    // once a line, and a fresh string and buffer each time were most of the reading.
    QStringDecoder& decoder = decoderFor(pendingCodePage_);
    const QByteArrayView bytes(pendingBytes_.data(), qsizetype(pendingBytes_.size()));
    const std::size_t textSize = text_.size();
    text_.resize(textSize + std::size_t(decoder.requiredSpace(bytes.size())));
    QChar* const textStart = reinterpret_cast<QChar*>(text_.data());
    const QChar* textEnd = decoder.appendToBuffer(textStart + textSize, bytes);
    text_.resize(std::size_t(textEnd - textStart));
    pendingBytes_.clear();
}

int Reader::codePageOf(const GroupState& group)
{
    const int font = group.font >= 0 ? group.font : defaultFont_;
    if (font == resolvedFont_)
        return resolvedCodePage_;
    const auto found = fontCodePages_.find(font);
    resolvedFont_ = font;
    resolvedCodePage_ =
        found != fontCodePages_.end() && found->second != 0 ? found->second : documentCodePage_;
    return resolvedCodePage_;
}

const Reader::SingleByteTable* Reader::singleByteTable(int codePage)
{
    auto found = singleByteTables_.find(codePage);
    if (found == singleByteTables_.end()) {
        std::optional<SingleByteTable> table;
        // Only code pages known to have one byte a character: a double-byte one decodes a lone
        // lead byte to a stand-in, as a single-byte one does an unassigned byte.
        constexpr int singleByte[] = {437,  850,  852,  866,  874,  1250, 1251,
                                      1252, 1253, 1254, 1255, 1256, 1257, 10000};
        if (std::find(std::begin(singleByte), std::end(singleByte), codePage) !=
            std::end(singleByte)) {
            QByteArray everyByte(256, Qt::Uninitialized);
            for (int byte = 0; byte < 256; ++byte)
                everyByte[byte] = static_cast<char>(byte);
            const QString characters = decoderFor(codePage).decode(everyByte);
            if (characters.size() == 256) {
                table.emplace();
                std::copy(characters.begin(), characters.end(), table->begin());
            }
        }
        found = singleByteTables_.emplace(codePage, table).first;
    }
    tableCodePage_ = codePage;
    table_ = found->second ? &*found->second : nullptr;
    return table_;
}

QStringDecoder& Reader::decoderFor(int codePage)
{
    auto found = decoders_.find(codePage);
    if (found == decoders_.end()) {
        // A code page the system cannot convert is read as the lists' own.
        QStringDecoder decoder = codePageDecoder(codePage);
        if (!decoder.isValid())
            decoder = codePageDecoder(listCodePage);
        if (!decoder.isValid())
            raiseLoadFailed();
        found = decoders_.emplace(codePage, std::move(decoder)).first;
    }
    return found->second;
}

} // namespace

bool isRtfDocument(QByteArrayView bytes)
{
    return bytes.startsWith("{\\rtf");
}

QString rtfText(QByteArrayView document)
{
    return Reader(document).read();
}

} // namespace lists
