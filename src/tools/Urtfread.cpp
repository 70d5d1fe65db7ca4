/*
 * Reads a subset of RTF into paragraphs of formatted runs, then writes those runs into a
 * QTextDocument. Reader walks the bytes once. It keeps a stack of GroupState that is copied on
 * each "{" and popped on "}", so formatting and skipping end with their group. Text goes through
 * put, which extends the last run while the format stays the same, and endParagraph closes the
 * current paragraph. writeRtfDocument turns each paragraph into a block and each run into text
 * with its own character format. Unknown control words are ignored.
 */
#include "tools/Urtfread.h"

#include "data/engine/Ucodepage.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

// Each paragraph becomes one line, and line separators from \line become newlines as well. For
// example, paragraphs "A" and "B", then \line, then "C" give "A\nB\nC".
QString RtfText::plainText() const
{
    QStringList lines;
    for (const RtfParagraph& paragraph : paragraphs) {
        QString line;
        for (const RtfRun& run : paragraph)
            line += run.text;
        lines << line.replace(QChar::LineSeparator, QLatin1Char('\n'));
    }
    return lines.join(QLatin1Char('\n'));
}

namespace {

struct GroupState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // 24 half-points is 12 points; \fs uses the same unit.
    int halfPoints = 24;
    // Copied into nested groups, so everything inside a skipped destination is skipped too.
    bool skip = false;      // inside a destination whose text is not document text
    int fallbackCount = 1;  // \uc: characters after \uN that stand in for it
};

// Destinations whose contents are tables, metadata or pictures, never text to show.
constexpr std::string_view kSkippedDestinations[] = {
    "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "fldinst",
    "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "footnote",
    "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "themedata",
    "colorschememapping", "latentstyles", "datastore", "filetbl", "revtbl", "pgdsctbl", "mmathPr",
};

// Deeper nesting than this is not RTF anyone writes; past it groups are counted, not kept,
// so a hostile file cannot grow the stack without bound. Their text still shows.
constexpr std::size_t kMaxDepth = 1000;

// Both tests are ASCII only, so bytes above 0x7F are never letters or digits, whatever the locale.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// -1 marks a character that is not a hex digit, which ends a \' escape early.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Converts a single byte through the Windows-1252 conversion.
QString cp1252(unsigned char byte)
{
    return QString::fromStdString(dbf::cp1252ToUtf8(std::string(1, static_cast<char>(byte))));
}

class Reader {
public:
    // The stack starts with one default state that closeGroup never pops, so state() always has an
    // element.
    explicit Reader(QByteArrayView rtf) : in_(rtf) { stack_.emplace_back(); }

    RtfText read()
    {
        // Each byte is handled once: braces open and close groups, a backslash starts a control
        // word or symbol, line breaks in the file are dropped, and every other byte is text.
        while (pos_ < in_.size()) {
            const char c = in_[pos_++];
            switch (c) {
            case '{':
                openGroup();
                break;
            case '}':
                closeGroup();
                break;
            case '\\':
                controlWord();
                break;
            case '\r':
            case '\n':
                break;  // line ends in the file are layout of the file, not of the text
            default:
                textByte(static_cast<unsigned char>(c));
                break;
            }
        }
        // Text after the last \par still forms a final paragraph, but an empty trailing paragraph
        // is not added.
        if (!paragraph_.empty())
            text_.paragraphs.push_back(std::move(paragraph_));
        return std::move(text_);
    }

private:
    GroupState& state() { return stack_.back(); }

    void openGroup()
    {
        pendingFallback_ = 0;
        // Beyond kMaxDepth a group is only counted. The matching "}" lowers the count before it
        // pops anything, so kept states stay paired with their own groups, and text in the deeper
        // groups uses the deepest kept state.
        if (stack_.size() >= kMaxDepth) {
            ++overflowDepth_;
            return;
        }
        stack_.push_back(stack_.back());
    }

    void closeGroup()
    {
        pendingFallback_ = 0;
        // A "}" with no matching "{" leaves the base state in place.
        if (overflowDepth_ > 0)
            --overflowDepth_;
        else if (stack_.size() > 1)
            stack_.pop_back();
    }

    // A \uN is followed by characters that readers without Unicode show instead; each text
    // character, escape or control word counts as one of them.
    bool swallowedAsFallback()
    {
        if (pendingFallback_ <= 0)
            return false;
        --pendingFallback_;
        return true;
    }

    void textByte(unsigned char byte)
    {
        if (swallowedAsFallback())
            return;
        // A tab is kept, other bytes below 0x20 are dropped, and bytes from 0x80 up are read as
        // Windows-1252.
        if (byte == '\t')
            put(QStringLiteral("\t"));
        else if (byte >= 0x20)
            put(byte < 0x80 ? QString(QLatin1Char(static_cast<char>(byte))) : cp1252(byte));
    }

    // A control word is a backslash, ASCII letters, an optional signed number and at most one
    // space, which is consumed. For example, "\fs28 " gives the word "fs" with parameter 28. Any
    // other character after the backslash is a control symbol.
    void controlWord()
    {
        if (pos_ >= in_.size())
            return;
        const char first = in_[pos_];
        if (!isLetter(first)) {
            ++pos_;
            controlSymbol(first);
            return;
        }
        std::string word;
        while (pos_ < in_.size() && isLetter(in_[pos_])) {
            // Names are cut at 32 letters. A cut name matches no known word, but all its letters
            // are still consumed.
            if (word.size() < 32)
                word += in_[pos_];
            ++pos_;
        }
        bool hasParameter = false;
        bool negative = false;
        long long parameter = 0;
        // A '-' counts as a sign only when a digit follows it, so in "\b-" the word is "b" with no
        // parameter, and "-" is text.
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && isDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < in_.size() && isDigit(in_[pos_])) {
            hasParameter = true;
            // Digits after the value reaches 100000000000 are consumed but not added, so the
            // parameter stays far inside the range of long long.
            if (parameter < 100000000000LL)
                parameter = parameter * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        if (negative)
            parameter = -parameter;
        if (pos_ < in_.size() && in_[pos_] == ' ')
            ++pos_;
        // This check runs after the whole word has been consumed, so a swallowed control word
        // vanishes entirely, parameter and space included.
        if (swallowedAsFallback())
            return;
        apply(word, hasParameter, parameter);
    }

    void controlSymbol(char symbol)
    {
        // \'hh takes up to two hex digits, so "\'4" followed by a non-hex character gives 4. With
        // no hex digits nothing is produced, and values below 0x20 are dropped. Either way, the
        // escape counts as one fallback character.
        if (symbol == '\'') {
            int byte = 0;
            int digits = 0;
            while (digits < 2 && pos_ < in_.size() && hexValue(in_[pos_]) >= 0) {
                byte = byte * 16 + hexValue(in_[pos_]);
                ++pos_;
                ++digits;
            }
            if (swallowedAsFallback() || digits == 0)
                return;
            if (byte >= 0x20)
                put(cp1252(static_cast<unsigned char>(byte)));
            return;
        }
        if (swallowedAsFallback())
            return;
        switch (symbol) {
        case '\\':
        case '{':
        case '}':
            put(QString(QLatin1Char(symbol)));
            break;
        case '~':
            put(QString(QChar(0x00A0)));
            break;
        case '_':
            put(QString(QChar(0x2011)));
            break;
        case '*':
            // \* marks the current group as a destination to skip. Because skip lives in the group
            // state, skipping ends at the group's "}".
            state().skip = true;
            break;
        // A backslash before a raw line break works as \par.
        case '\r':
        case '\n':
            endParagraph();
            break;
        default:
            break;  // \- optional hyphen, \| and the like: nothing to show
        }
    }

    void apply(const std::string& word, bool hasParameter, long long parameter)
    {
        GroupState& s = state();
        // A toggle is on without a parameter or with a nonzero one: "\b" and "\b1" turn bold on,
        // and "\b0" turns it off.
        const bool on = !hasParameter || parameter != 0;
        if (word == "par")
            endParagraph();
        else if (word == "line")
            put(QString(QChar::LineSeparator));
        else if (word == "tab")
            put(QStringLiteral("\t"));
        else if (word == "b")
            s.bold = on;
        else if (word == "i")
            s.italic = on;
        else if (word == "ul")
            s.underline = on;
        else if (word == "ulnone")
            s.underline = false;
        else if (word == "fs")
            s.halfPoints = !hasParameter ? 24 : static_cast<int>(std::clamp(parameter, 2LL, 400LL));
        else if (word == "plain") {
            s.bold = s.italic = s.underline = false;
            s.halfPoints = 24;
        } else if (word == "uc")
            s.fallbackCount = static_cast<int>(std::clamp(parameter, 0LL, 10LL));
        else if (word == "u")
            unicode(hasParameter, parameter);
        else if (word == "bin")
            pos_ += static_cast<qsizetype>(std::clamp<long long>(parameter, 0, in_.size() - pos_));
        else if (word == "emdash")
            put(QString(QChar(0x2014)));
        else if (word == "endash")
            put(QString(QChar(0x2013)));
        else if (word == "bullet")
            put(QString(QChar(0x2022)));
        else if (word == "lquote")
            put(QString(QChar(0x2018)));
        else if (word == "rquote")
            put(QString(QChar(0x2019)));
        else if (word == "ldblquote")
            put(QString(QChar(0x201C)));
        else if (word == "rdblquote")
            put(QString(QChar(0x201D)));
        else if (std::ranges::find(kSkippedDestinations, word) != std::end(kSkippedDestinations))
            s.skip = true;
    }

    void unicode(bool hasParameter, long long parameter)
    {
        if (!hasParameter)
            return;
        // Written as a signed 16-bit number: code points above 32767 come out negative.
        if (parameter < 0)
            parameter += 65536;
        // U+2029, the paragraph separator, ends the paragraph. Values below 0x20 put nothing, but
        // they still set the fallback count.
        if (parameter == 0x2029)
            endParagraph();
        else if (parameter >= 0x20 && parameter <= 0xFFFF)
            put(QString(QChar(static_cast<char16_t>(parameter))));
        pendingFallback_ = state().fallbackCount;
    }

    void put(const QString& text)
    {
        const GroupState& s = state();
        // Text inside a skipped group is dropped.
        if (s.skip)
            return;
        // A run is extended while the format stays the same. "\b A\b0 B" makes two runs, while
        // "A{B}" makes one, because the group copies the same state.
        if (!paragraph_.empty()) {
            RtfRun& last = paragraph_.back();
            if (last.bold == s.bold && last.italic == s.italic && last.underline == s.underline
                && last.halfPoints == s.halfPoints) {
                last.text += text;
                return;
            }
        }
        paragraph_.push_back(RtfRun{text, s.bold, s.italic, s.underline, s.halfPoints});
    }

    void endParagraph()
    {
        // A \par inside a skipped destination does not end the paragraph.
        if (state().skip)
            return;
        // Empty paragraphs are pushed as well, so blank lines survive.
        text_.paragraphs.push_back(std::move(paragraph_));
        // A moved-from vector is valid but has no guaranteed contents; clear makes it empty for
        // the next paragraph.
        paragraph_.clear();
    }

    QByteArrayView in_;
    qsizetype pos_ = 0;
    std::vector<GroupState> stack_;
    std::size_t overflowDepth_ = 0;
    int pendingFallback_ = 0;
    RtfParagraph paragraph_;
    RtfText text_;
};

QTextCharFormat charFormat(const RtfRun& run)
{
    QTextCharFormat format;
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    format.setFontUnderline(run.underline);
    // Half-points become points, so 24 gives 12.0 and 23 gives 11.5.
    format.setFontPointSize(run.halfPoints / 2.0);
    return format;
}

}  // namespace

RtfText readRtf(QByteArrayView rtf)
{
    return Reader(rtf).read();
}

void writeRtfDocument(const RtfText& text, QTextDocument& document)
{
    // Cleared first, so the document holds only this text.
    document.clear();
    QTextCursor cursor(&document);
    QTextCharFormat previous;
    bool first = true;
    for (const RtfParagraph& paragraph : text.paragraphs) {
        // An empty paragraph takes the size of the text before it, so a blank line under a
        // heading is as tall as the heading and one in body text as tall as the body.
        const QTextCharFormat blockFormat = paragraph.empty() ? previous : charFormat(paragraph.front());
        // The first paragraph uses the block that a cleared document already has; later ones
        // insert a new block, so the text never starts with an empty block.
        if (first)
            cursor.setBlockCharFormat(blockFormat);
        else
            cursor.insertBlock(QTextBlockFormat(), blockFormat);
        first = false;
        for (const RtfRun& run : paragraph) {
            // previous holds the format of the last run written, so an empty paragraph takes the
            // size of the nearest text before it, even after several empty paragraphs. A leading
            // empty paragraph gets a default format.
            previous = charFormat(run);
            cursor.insertText(run.text, previous);
        }
    }
}
