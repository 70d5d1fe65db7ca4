/*
 * Checks the RTF and plain-text writers against a Listing: an exact golden file, keep-with-next
 * paragraphs, escaping of each character class, 7-bit output and a round trip through the RTF
 * reader. Each test builds a Listing with its begin and add calls and compares the bytes that
 * writeRtf, rtfEscape or writePlainText return.
 */
#include "paperwork/list/Urtfwrite.h"
#include "tools/Urtfread.h"

#include <gtest/gtest.h>

namespace {

// Builds a title, one header row, one padded record and a last line switched to Courier New, in
// the same order as the paragraphs of the golden file.
Listing smallListing()
{
    Listing l;
    l.beginListing(QStringLiteral("Judges"), 12);
    l.addColumnHeader(10, {144, 288}, {QStringLiteral("Name"), QStringLiteral("City")});
    l.beginBody();
    l.addRecord({QStringLiteral("Smith  "), QStringLiteral("Troy")}, {8, 4});
    l.setFamily(kCourierNew);
    l.addLine(QStringLiteral("12 {a}\\b"));
    return l;
}

}  // namespace

TEST(RtfWrite, SmallListingGolden)
{
    // Sizes are in half points, so 12 gives \fs24 and the default 10 gives \fs20. Column stops are
    // the given positions times 20, so 144 gives \tx2880. Each cell is padded to its width, so
    // "Smith  " with width 8 becomes "Smith   ", and setFamily moves only the later line to font
    // \f1.
    const QByteArray expected =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n"
        "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fmodern\\fcharset0 Courier New;}}\r\n"
        "\\pard\\plain\\f0\\fs24\\b Judges\\par\r\n"
        "\\pard\\plain\\f0\\fs24\\b  \\par\r\n"
        "\\pard\\plain\\tx2880\\tx5760\\f0\\fs20\\b Name\\tab City\\par\r\n"
        "\\pard\\plain\\tx2880\\tx5760\\f0\\fs20\\b0  \\par\r\n"
        "\\pard\\plain\\tx2880\\tx5760\\f0\\fs20\\b0 Smith   \\tab Troy\\par\r\n"
        "\\pard\\plain\\tx2880\\tx5760\\f1\\fs20\\b0 12 \\{a\\}\\\\b\\par\r\n"
        "}\r\n";
    EXPECT_EQ(writeRtf(smallListing()), expected);
}

// A line kept with the next is a paragraph kept with the next ("\\keepn"), so a word processor
// the file is opened in does not split them either.
TEST(RtfWrite, ALineKeptWithTheNextIsKeptByTheParagraph)
{
    Listing l;
    l.addLine(QStringLiteral("Judge: Ann Lee"));
    l.keepWithNext();
    l.addLine(QStringLiteral("Nos. 101"));
    const QByteArray rtf = writeRtf(l);
    EXPECT_TRUE(rtf.contains("\\pard\\plain\\keepn\\f0\\fs20\\b0 Judge: Ann Lee\\par")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\pard\\plain\\f0\\fs20\\b0 Nos. 101\\par")) << rtf.constData();
}

TEST(RtfWrite, EscapesEveryCharacterClass)
{
    struct Case {
        QString text;
        QByteArray rtf;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("a\\b"), "a\\\\b"},
        {QStringLiteral("{x}"), "\\{x\\}"},
        {QStringLiteral("Zo\u00eb"), "Zo\\'eb"},
        {QStringLiteral("\u00e9"), "\\'e9"},
        {QStringLiteral("\u20ac5"), "\\'805"},
        {QStringLiteral("1\u20132"), "1\\'962"},
        {QStringLiteral("\u0160\u017e\u0153"), "\\'8a\\'9e\\'9c"},
        {QStringLiteral("\u00a0\u00ff"), "\\'a0\\'ff"},
        {QStringLiteral("\u03a9"), "\\u937?"},
        {QStringLiteral("\uffe9"), "\\u-23?"},
        {QString::fromUcs4(U"\U0001F415"), "\\u-10179?\\u-9195?"},
        {QStringLiteral("a\tb"), "a\\tab b"},
        {QStringLiteral("a\nb"), "a\\line b"},
        {QStringLiteral("a\rb\x01\x7f"), "ab"},
        {QStringLiteral("plain text 123"), "plain text 123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtfEscape(c.text), c.rtf) << c.text.toStdString();
}

TEST(RtfWrite, OutputIsSevenBitAscii)
{
    Listing l;
    l.addLine(QStringLiteral("Zo\u00eb \u20ac \u2013 \u03a9 \u4e2d"));
    for (char c : writeRtf(l))
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST(RtfWrite, OurReaderReadsTheListingBack)
{
    Listing l = smallListing();
    l.addLine(QStringLiteral("Zo\u00eb {Brace} back\\slash \u20ac \u2013 \u03a9 \U0001F415"));
    l.addLine(QStringLiteral("9 starts with a digit"));
    const RtfText read = readRtf(writeRtf(l));
    EXPECT_EQ(read.plainText(), l.plainText());
    // One paragraph must come back per Listing line, and each of its runs keeps that line's bold
    // flag and its point size in half points.
    ASSERT_EQ(read.paragraphs.size(), l.lines.size());
    for (size_t i = 0; i < l.lines.size(); ++i) {
        for (const RtfRun& run : read.paragraphs[i]) {
            EXPECT_EQ(run.bold, l.lines[i].bold) << i;
            EXPECT_EQ(run.halfPoints, l.lines[i].pointSize * 2) << i;
        }
    }
}

TEST(PlainTextWrite, KeepsTabsEndsLinesWithCrLfInUtf8)
{
    Listing l;
    l.addLine(QStringLiteral("Name\tCity"));
    l.addBlank();
    l.addLine(QStringLiteral("Zo\u00eb\t\u03a9"));
    // A blank line is written as a single space, and an empty Listing yields no bytes, not even a
    // line end.
    EXPECT_EQ(writePlainText(l), QByteArray("Name\tCity\r\n \r\nZo\xc3\xab\t\xce\xa9\r\n"));
    EXPECT_EQ(writePlainText(Listing{}), QByteArray());
}
