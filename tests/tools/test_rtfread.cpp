/*
 * Tests readRtf, which turns RTF bytes into RtfText paragraphs made of RtfRun formatting runs, and
 * writeRtfDocument, which lays such text into a QTextDocument. The table tests feed short RTF
 * strings and compare either plainText() or each paragraph's runs. The runs are rendered by
 * describe() into one string, so a mismatch prints readably. Further tests cover malformed and
 * random input, where the reader must still return whatever text it can, and check that the
 * QTextDocument holds the same text, blocks and character formats as the runs.
 */
#include "tools/Urtfread.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Reads an RTF string and returns its text, with paragraphs joined by line ends, as std::string so
// EXPECT_EQ prints it.
std::string plain(const char* rtf)
{
    return readRtf(QByteArrayView(rtf)).plainText().toStdString();
}

// Renders the runs in order as [text b i u size]. Two paragraphs compare equal only when text,
// flags, sizes and the split into runs all match.
std::string describe(const RtfParagraph& runs)
{
    std::string out;
    for (const RtfRun& r : runs) {
        out += "[" + r.text.toStdString() + (r.bold ? " b" : "") + (r.italic ? " i" : "")
               + (r.underline ? " u" : "") + " " + std::to_string(r.halfPoints) + "]";
    }
    return out;
}

// By default this is a run with the reader's default formatting: not bold, italic or underlined,
// at 24 half-points, which is 12 points.
RtfRun run(const char* text, bool bold = false, bool italic = false, bool underline = false, int halfPoints = 24)
{
    return RtfRun{QString::fromUtf8(text), bold, italic, underline, halfPoints};
}

}  // namespace

TEST(RtfReader, TextAndEscapes)
{
    const struct {
        const char* rtf;
        const char* text;
    } cases[] = {
        {R"({\rtf1\ansi Hello})", "Hello"},
        {R"({\rtf1 one\par two\par})", "one\ntwo"},
        {R"({\rtf1 a\par\par b})", "a\n\nb"},
        {R"({\rtf1 a\line b})", "a\nb"},
        {R"({\rtf1 a\tab b})", "a\tb"},
        {"{\\rtf1 a\\\nb}", "a\nb"},                 // backslash before a line end is a \par
        {"{\\rtf1 one\r\ntwo}", "onetwo"},           // line ends in the file are not text
        {R"({\rtf1 caf\'e9})", "caf\u00e9"},
        {R"({\rtf1 caf\'E9})", "caf\u00e9"},
        {"{\\rtf1 caf\xe9}", "caf\u00e9"},           // an 8-bit byte written as it is
        {R"({\rtf1 \'80 5})", "\u20ac 5"},
        {R"({\rtf1 \'93quoted\'94})", "\u201cquoted\u201d"},
        {R"({\rtf1 \u8364? 5})", "\u20ac 5"},
        {R"({\rtf1 \u8364\'80 x})", "\u20ac x"},     // the fallback may be an escape
        {R"({\rtf1\uc2 \u8364xy!})", "\u20ac!"},
        {R"({\rtf1\uc0 \u8364 5})", "\u20ac5"},
        {R"({\rtf1 \u-21504?})", "\uac00"},          // above 32767 the number is written negative
        {R"({\rtf1 {\u8364}x})", "\u20acx"},         // a group end stops the fallback
        {R"({\rtf1 \\ \{ \}})", "\\ { }"},
        {R"({\rtf1 A\~B})", "A\u00a0B"},
        {R"({\rtf1 \ldblquote x\rdblquote  \endash  \emdash \bullet})", "\u201cx\u201d \u2013 \u2014\u2022"},
        {R"({\rtf1 word\b bold\b0  plain})", "wordbold plain"},
        {R"({\rtf1 \fs20 10pt\fs240 big})", "10ptbig"},
        {R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f1 Courier New;}}{\colortbl;\red0\green0\blue0;})"
         R"({\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}}Body})",
         "Body"},
        {R"({\rtf1{\*\generator Writer;}{\*\anything {nested} junk}Text})", "Text"},
        {R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt shown}}})", "shown"},
        {R"({\rtf1\unknownword12 Text\foo})", "Text"},
        {R"({\rtf1 {\pict\pngblip 89504e47}after})", "after"},
    };
    // Destinations such as fonttbl, colortbl, stylesheet, info and pict, and any group opened with
    // \*, give no text. A field shows only its fldrslt, and unknown control words vanish.
    for (const auto& c : cases)
        EXPECT_EQ(plain(c.rtf), c.text) << c.rtf;
}

TEST(RtfReader, FormattingRuns)
{
    const struct {
        const char* rtf;
        RtfParagraph runs;
    } cases[] = {
        {R"({\rtf1 plain \b bold\b0  back})", {run("plain "), run("bold", true), run(" back")}},
        {R"({\rtf1 {\i it}after})", {run("it", false, true), run("after")}},
        {R"({\rtf1 \ul u\ulnone n\ul x\ul0 y})", {run("u", false, false, true), run("n"), run("x", false, false, true), run("y")}},
        {R"({\rtf1 \fs32 big\plain small})", {run("big", false, false, false, 32), run("small")}},
        {R"({\rtf1 \b\i both\i0 b})", {run("both", true, true), run("b", true)}},
        {R"({\rtf1 \b on\b1 still})", {run("onstill", true)}},
        {R"({\rtf1 {\b\fs28 Title}\par})", {run("Title", true, false, false, 28)}},
        {R"({\rtf1 \b {\b0 in} out})", {run("in"), run(" out", true)}},
    };
    for (const auto& c : cases) {
        const RtfText text = readRtf(QByteArrayView(c.rtf));
        // The assertion stops the case before front() is called on an empty list.
        ASSERT_FALSE(text.paragraphs.empty()) << c.rtf;
        EXPECT_EQ(describe(text.paragraphs.front()), describe(c.runs)) << c.rtf;
    }
}

TEST(RtfReader, ParagraphsKeepTheirRuns)
{
    // Two \par in a row leave an empty paragraph between them. The final \par before the closing
    // brace adds no fourth paragraph.
    const RtfText text = readRtf(QByteArrayView(R"({\rtf1 {\b Head}\par\par body \i it\par})"));
    ASSERT_EQ(text.paragraphs.size(), 3u);
    EXPECT_EQ(describe(text.paragraphs[0]), describe({run("Head", true)}));
    EXPECT_TRUE(text.paragraphs[1].empty());
    EXPECT_EQ(describe(text.paragraphs[2]), describe({run("body "), run("it", false, true)}));
}

TEST(RtfReader, MalformedInputGivesWhatCanBeRead)
{
    // Each case pairs damaged input with the text still expected. Unclosed groups and stray
    // closing braces are tolerated, and text with no {\rtf1 is read as it stands. An incomplete \'
    // escape is dropped, and after a non-hex one the letters stay as text.
    const struct {
        QByteArray rtf;
        const char* text;
    } cases[] = {
        {"", ""},
        {"not rtf at all", "not rtf at all"},
        {R"({\rtf1 unclosed {\b group)", "unclosed group"},
        {R"(}}}}{\rtf1 x}}}})", "x"},
        {"{\\rtf1 end\\", "end"},
        {"{\\rtf1 \\'", ""},
        {"{\\rtf1 \\'4", ""},
        {R"({\rtf1 \'zz ok})", "zz ok"},
        {R"({\rtf1 \u99999999999999999999 x y})", " y"},
        {R"({\rtf1 \u})", ""},
        {R"({\rtf1 \b99999999999999999999 x})", "x"},
        {R"({\rtf1 \bin999 abc})", ""},
        {R"({\rtf1 \bin-5 abc})", "abc"},
        {R"({\rtf1 \verylongcontrolwordthatgoesonandonandonpastanyrealone7 z})", "z"},
        {QByteArray("{\\rtf1 a\0b}", 11), "ab"},
        {QByteArray(100000, '{') + "deep" + QByteArray(100000, '}'), "deep"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readRtf(c.rtf).plainText().toStdString(), c.text) << c.rtf.left(60).toStdString();

    // Font sizes are clamped: -5 half-points becomes 2, and 99999 becomes 400.
    const RtfText small = readRtf(QByteArrayView(R"({\rtf1 \fs-5 tiny\fs99999 huge})"));
    ASSERT_EQ(small.paragraphs.size(), 1u);
    ASSERT_EQ(small.paragraphs[0].size(), 2u);
    EXPECT_EQ(small.paragraphs[0][0].halfPoints, 2);
    EXPECT_EQ(small.paragraphs[0][1].halfPoints, 400);
}

TEST(RtfReader, RandomTokenSoupNeverFails)
{
    // Pieces of RTF thrown together at random: the reader must come back every time (the
    // sanitizers watch how).
    const char* pieces[] = {"{", "}", "\\", "\\par ", "\\b", "\\b0 ", "\\u", "-", "8364", "?", "\\'", "e9",
                            "\\*", "\\fonttbl", "\\uc", "3", "\\bin", "12", " ", "text", "\\fs", "\\'f", "\n"};
    // A constant seed makes every run of the test build the same inputs, so a failure can be
    // reproduced. Each of the 2000 rounds joins 40 random pieces.
    std::mt19937 random(20080315);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    for (int round = 0; round < 2000; ++round) {
        QByteArray rtf;
        for (int n = 0; n < 40; ++n)
            rtf += pieces[pick(random)];
        const RtfText text = readRtf(rtf);
        QTextDocument document;
        writeRtfDocument(text, document);
        // writeRtfDocument must lay out exactly the reader's text, whatever the reader made of the
        // input.
        EXPECT_EQ(document.toPlainText(), text.plainText()) << rtf.toStdString();
    }
}

TEST(RtfDocument, BlocksAndFormatsFollowTheRuns)
{
    // \line breaks the line inside a block, so the three blocks are the title, the empty paragraph
    // and "plain it\nnext".
    const RtfText text = readRtf(QByteArrayView(R"({\rtf1 {\b\fs32 Title}\par\par plain {\i it}\line next\par})"));
    QTextDocument document;
    writeRtfDocument(text, document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("Title\n\nplain it\nnext"));
    ASSERT_EQ(document.blockCount(), 3);

    const auto formatAt = [&document](int position) {
        QTextCursor cursor(&document);
        cursor.setPosition(position + 1);  // the format of the character before the cursor
        return cursor.charFormat();
    };
    EXPECT_EQ(formatAt(0).fontWeight(), QFont::Bold);
    // 32 half-points is 16 points; the plain paragraph's default of 24 is 12.
    EXPECT_DOUBLE_EQ(formatAt(0).fontPointSize(), 16.0);
    const int plainAt = document.findBlockByNumber(2).position();
    EXPECT_EQ(formatAt(plainAt).fontWeight(), QFont::Normal);
    EXPECT_FALSE(formatAt(plainAt).fontItalic());
    EXPECT_DOUBLE_EQ(formatAt(plainAt).fontPointSize(), 12.0);
    // "plain " is six characters, so offset 6 is the i of "it", the first italic character.
    EXPECT_TRUE(formatAt(plainAt + 6).fontItalic());
    // The blank line under the heading is as tall as the heading.
    EXPECT_DOUBLE_EQ(document.findBlockByNumber(1).charFormat().fontPointSize(), 16.0);
}
