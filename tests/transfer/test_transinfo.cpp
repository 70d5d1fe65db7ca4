/*
 * Tests the transfer log's round trip and its refusals. `logOf` builds a log from a show number, a
 * date and a program version, and `logBytes` writes it as three `Key=value` lines. `readLog`
 * parses bytes back into a variant that holds either a `TransferLog` or a `QString` giving the
 * reason for refusal. The tests check the exact bytes written, both kinds of line end, and one bad
 * input for each rule the reader keeps.
 */
#include "transfer/Utransinfo.h"

#include <gtest/gtest.h>

using transfer::readLog;
using transfer::TransferLog;

TEST(TransferLog, ShowTwelveTravelsWithFiveDigitsAndDashes)
{
    // The number 12 is written as the five digits "00012", and the slashes of the date become
    // dashes.
    const TransferLog log = transfer::logOf(12, QStringLiteral("03/15/2008"), QStringLiteral("2.0.0.5"));
    const QByteArray bytes = transfer::logBytes(log);
    EXPECT_EQ(bytes, QByteArray("ShowNumber=00012\r\nShowDate=03-15-2008\r\nProgramVersion=2.0.0.5\r\n"));
    const auto back = readLog(bytes);
    // On a refusal the variant holds the reason, which is printed so a failing run shows why.
    ASSERT_TRUE(std::holds_alternative<TransferLog>(back)) << std::get<QString>(back).toStdString();
    const TransferLog& read = std::get<TransferLog>(back);
    EXPECT_EQ(read.showNumber, QStringLiteral("00012"));
    // `number()` turns the zero-padded text back into the integer 12.
    EXPECT_EQ(read.number(), 12);
    EXPECT_EQ(read.showDate, QStringLiteral("03-15-2008"));
    EXPECT_EQ(read.version, QStringLiteral("2.0.0.5"));
}

TEST(TransferLog, LineEndsOfEitherKindAndNoLastLineEndAreRead)
{
    // The first text uses bare LF endings and the second uses CRLF without a final line end; both
    // must parse.
    for (const char* text : {"ShowNumber=00012\nShowDate=03-15-2008\nProgramVersion=2.0.0.5\n",
                             "ShowNumber=00012\r\nShowDate=03-15-2008\r\nProgramVersion=2.0.0.5"}) {
        const auto back = readLog(QByteArray(text));
        EXPECT_TRUE(std::holds_alternative<TransferLog>(back)) << text;
    }
}

// Everything that is not a log is refused, and the reason names what is wrong; none of these
// values may ever reach a file name.
TEST(TransferLog, AnythingElseIsRefusedWithItsFault)
{
    struct Case {
        QByteArray bytes;
        const char* fault;
    };
    // Date and version are valid in this tail, so in the cases that use it only the first line is
    // at fault.
    const QByteArray tail = "\r\nShowDate=03-15-2008\r\nProgramVersion=2.0.0.5\r\n";
    // Each case breaks one rule. The show number is a path, or has four or six digits, or is all
    // zeros. The date uses slashes or has month 13 and day 45. The version carries other
    // characters. The line count is 2, 0 or 4. The key is out of order or in the wrong case. A NUL
    // or a non-ASCII byte appears. The input is 5000 bytes long.
    const Case cases[] = {
        {"ShowNumber=../..\r\nShowDate=03-15-2008\r\nProgramVersion=2.0.0.5\r\n", "show number \"../..\""},
        {"ShowNumber=00/12" + tail, "show number \"00/12\""},
        {"ShowNumber=/etc/passwd" + tail, "show number \"/etc/passwd\""},
        {"ShowNumber=0012" + tail, "show number \"0012\""},
        {"ShowNumber=000123" + tail, "show number \"000123\""},
        {"ShowNumber=00000" + tail, "show number \"00000\""},
        {"ShowNumber=00012\r\nShowDate=../../x/y\r\nProgramVersion=2.0.0.5\r\n", "show date \"../../x/y\""},
        {"ShowNumber=00012\r\nShowDate=03/15/2008\r\nProgramVersion=2.0.0.5\r\n", "show date \"03/15/2008\""},
        {"ShowNumber=00012\r\nShowDate=13-45-2008\r\nProgramVersion=2.0.0.5\r\n", "show date \"13-45-2008\""},
        {"ShowNumber=00012\r\nShowDate=03-15-2008\r\nProgramVersion=2.0;rm -rf\r\n", "program version"},
        {"ShowNumber=00012\r\nShowDate=03-15-2008\r\n", "2 lines"},
        {"", "0 lines"},
        {"ShowNumber=00012" + tail + "Extra=1\r\n", "4 lines"},
        {"ShowDate=03-15-2008\r\nShowNumber=00012\r\nProgramVersion=2.0.0.5\r\n", "line 1 does not begin"},
        {"shownumber=00012" + tail, "line 1 does not begin"},
        {QByteArray("ShowNumber=00012\0", 17) + tail, "characters"},
        {"ShowNumber=0001\xc3\xa9" + tail, "characters"},
        {QByteArray(5000, 'x'), "5000 bytes"},
    };
    for (const Case& c : cases) {
        const auto back = readLog(c.bytes);
        // `ASSERT` stops at the first input that is read as a log, and `left(60)` keeps the
        // message short.
        ASSERT_TRUE(std::holds_alternative<QString>(back)) << c.bytes.left(60).toStdString();
        // Only the named part of the reason is checked, so the rest of its wording may change.
        EXPECT_TRUE(std::get<QString>(back).contains(QString::fromUtf8(c.fault)))
            << std::get<QString>(back).toStdString() << " for " << c.bytes.left(60).toStdString();
    }
}
