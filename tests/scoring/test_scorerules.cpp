/*
 * Checks the text rules of scoring with tables of typed input and expected readings. `readScore`
 * turns typed text into a kind, a stored text and a value, and `qualification` turns a value into
 * "Q" or "NQ". `readRunTime` reads minutes.seconds.fractions into seconds, and `notAScoreText` and
 * `notARunTimeText` word the refusals. `shortRunTime` questions a time under ten seconds and may
 * offer a minutes reading. Each table row runs under `SCOPED_TRACE`, so a failure names the typed
 * text.
 */
#include "scoring/Uscorerules.h"

#include <gtest/gtest.h>

using namespace scoring;
using Kind = ScoreReading::Kind;

TEST(ScoreRules, TypedScoresReadAsTheyAreStored)
{
    // One typed score with its expected kind, stored text and value.
    struct Case {
        const char* typed;
        Kind kind;
        const char* stored;
        double value;
    };
    // Letters are read trimmed and in any case. Numbers are rounded to one place, so 169.95 stores
    // "170" and 169.94 stores "169.9". Stored values under 100 are padded to five characters ("
    // 95.5", "  0.5"). `$` and `+` are dropped only at the ends, so "$9 9" and "9$9" are refused.
    // Above 230 the reading is `TooHigh` with nothing stored but the value kept.
    const Case cases[] = {
        {"a", Kind::Absent, "ABS", 0},         {" ab ", Kind::Absent, "ABS", 0},    {"ABS", Kind::Absent, "ABS", 0},
        {"e", Kind::Excused, "EXC", 0},        {"Ex", Kind::Excused, "EXC", 0},     {"exc", Kind::Excused, "EXC", 0},
        {"d", Kind::Disqualified, "DQ", 0},    {"dq", Kind::Disqualified, "DQ", 0}, {"", Kind::Blank, "", 0},
        {"   ", Kind::Blank, "", 0},           {"170", Kind::Number, "170", 170},  {"169.5", Kind::Number, "169.5", 169.5},
        {"95.5", Kind::Number, " 95.5", 95.5}, {"230", Kind::Number, "230", 230},   {"230.0", Kind::Number, "230", 230},
        {"$195+", Kind::Number, "195", 195},   {"187.", Kind::Number, "187", 187},  {"+ 190 $", Kind::Number, "190", 190},  {".5", Kind::Number, "  0.5", 0.5},
        {"169.95", Kind::Number, "170", 170},  {"169.94", Kind::Number, "169.9", 169.9},
        {"230.5", Kind::TooHigh, "", 230.5},   {"999", Kind::TooHigh, "", 999},
        {"abc", Kind::NotANumber, "", 0},      {"19o", Kind::NotANumber, "", 0},    {"1.2.3", Kind::NotANumber, "", 0},
        {"-5", Kind::NotANumber, "", 0},       {"1e2", Kind::NotANumber, "", 0},    {"DQX", Kind::NotANumber, "", 0},
        {"+", Kind::NotANumber, "", 0},        {"$9 9", Kind::NotANumber, "", 0},   {"$1 95+", Kind::NotANumber, "", 0},
        {"9$9", Kind::NotANumber, "", 0},      {"19+5", Kind::NotANumber, "", 0},   {"195 x", Kind::NotANumber, "", 0},
        {"$", Kind::NotANumber, "", 0},        {".", Kind::NotANumber, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const ScoreReading r = readScore(QString::fromUtf8(c.typed));
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.stored, QString::fromUtf8(c.stored));
        EXPECT_DOUBLE_EQ(r.value, c.value);
    }
    // 170 is the lowest qualifying value in these checks: 169.9 and 0 are NQ.
    EXPECT_EQ(qualification(170), "Q");
    EXPECT_EQ(qualification(169.9), "NQ");
    EXPECT_EQ(qualification(0), "NQ");
}

TEST(ScoreRules, RunTimesReadAsMinutesSecondsAndFractions)
{
    struct Case {
        const char* typed;
        std::optional<double> seconds;
    };
    // Three parts are minutes, seconds and fraction: "3.45.5" is 3*60+45.5 = 225.5. Two parts are
    // seconds and fraction: "1.10" is 1.1, not 70. Blank reads as 0. An empty minutes part reads
    // as zero (".45.5" is 45.5), and "3..5" is 180.5. Seconds of 60 or more, a bare "125", colons,
    // signs and inner spaces are refused.
    const Case cases[] = {
        {"", 0.0},          {"  ", 0.0},        {"3.45.5", 225.5},  {"1.05.3", 65.3},   {"1.10.0", 70.0},
        {"1.10", 1.1},      {"65.3", 65.3},     {"0.59.99", 59.99}, {"2.00.", 120.0},   {".45.5", 45.5},
        {"3..5", 180.5},    {" 1.05.3 ", 65.3}, {"125", std::nullopt}, {"1.60.0", std::nullopt},
        {"1.2.3.4", std::nullopt}, {"1:05.3", std::nullopt}, {"1.o5.3", std::nullopt}, {"-1.05", std::nullopt},
        {"1 .05", std::nullopt}, {".", std::nullopt}, {"..", std::nullopt}, {" . ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<double> t = readRunTime(QString::fromUtf8(c.typed));
        // Asserted first, so that `*c.seconds` is only read when a time is expected.
        ASSERT_EQ(t.has_value(), c.seconds.has_value());
        if (t) {
            EXPECT_NEAR(*t, *c.seconds, 1e-9);
        }
    }
}

TEST(ScoreRules, RefusalsNameWhatWasTyped)
{
    // The refusal quotes the typed text trimmed and breaks its lines with CR LF.
    EXPECT_EQ(notAScoreText(" 19o "), "\"19o\" is not a score.\r\nType the score (230 or less), or A for Absent, E for "
                                      "Excused or D for DisQualified.");
    EXPECT_TRUE(notARunTimeText("125").startsWith("\"125\" is not a run time."));
    EXPECT_TRUE(notARunTimeText("125").endsWith("as 3.45.5"));
}

TEST(ScoreRules, ARunTimeUnderTenSecondsIsQuestioned)
{
    struct Case {
        const char* typed;
        const char* question;  // nullptr: not questioned
        const char* minutesForm;
    };
    // A two-part time under ten seconds is questioned. When the fraction has one or two digits, a
    // minutes form is offered: "3.1" becomes 3 minutes 1 second, "3.01.00". The wording uses the
    // singular for one, and "4.0" drops the seconds. "0.5", "9.75", "1.055" and a three-part time
    // get no minutes form. Times of ten seconds or more, zero, blank and unreadable text are not
    // questioned.
    const Case cases[] = {
        {"1.05", "1.05 is read as 1.05 seconds. Did you mean 1 minute 5 seconds (1.05.00)?", "1.05.00"},
        {" 2.31 ", "2.31 is read as 2.31 seconds. Did you mean 2 minutes 31 seconds (2.31.00)?", "2.31.00"},
        {"3.1", "3.1 is read as 3.1 seconds. Did you mean 3 minutes 1 second (3.01.00)?", "3.01.00"},
        {"4.0", "4.0 is read as 4 seconds. Did you mean 4 minutes (4.00.00)?", "4.00.00"},
        {"0.5", "0.5 is read as 0.5 seconds. Is that the run time?", ""},
        {"9.75", "9.75 is read as 9.75 seconds. Is that the run time?", ""},
        {"1.055", "1.055 is read as 1.055 seconds. Is that the run time?", ""},
        {"0.05.3", "0.05.3 is read as 5.3 seconds. Is that the run time?", ""},
        {"10.0", nullptr, ""},   {"1.05.00", nullptr, ""}, {"65.21", nullptr, ""},
        {"", nullptr, ""},       {"0.0", nullptr, ""},     {".", nullptr, ""},      {"x", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<ShortRunTime> asked = shortRunTime(QString::fromUtf8(c.typed));
        // Asserted so that `asked` is dereferenced only when a question is expected.
        ASSERT_EQ(asked.has_value(), c.question != nullptr);
        if (asked) {
            EXPECT_EQ(asked->question, QString::fromUtf8(c.question));
            EXPECT_EQ(asked->minutesForm, QString::fromUtf8(c.minutesForm));
            // The minutes reading is itself a time of its own, never questioned again.
            if (!asked->minutesForm.isEmpty()) {
                EXPECT_FALSE(shortRunTime(asked->minutesForm).has_value());
            }
        }
    }
}
