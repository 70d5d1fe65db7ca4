#include "scoring/Uscorerules.h"

#include <gtest/gtest.h>

using namespace scoring;
using Kind = ScoreReading::Kind;

TEST(ScoreRules, TypedScoresReadAsTheyAreStored)
{
    struct Case {
        const char* typed;
        Kind kind;
        const char* stored;
        double value;
    };
    const Case cases[] = {
        {"a", Kind::Absent, "ABS", 0},         {" ab ", Kind::Absent, "ABS", 0},    {"ABS", Kind::Absent, "ABS", 0},
        {"e", Kind::Excused, "EXC", 0},        {"Ex", Kind::Excused, "EXC", 0},     {"exc", Kind::Excused, "EXC", 0},
        {"d", Kind::Disqualified, "DQ", 0},    {"dq", Kind::Disqualified, "DQ", 0}, {"", Kind::Blank, "", 0},
        {"   ", Kind::Blank, "", 0},           {"170", Kind::Number, "170", 170},  {"169.5", Kind::Number, "169.5", 169.5},
        {"95.5", Kind::Number, " 95.5", 95.5}, {"230", Kind::Number, "230", 230},   {"230.0", Kind::Number, "230", 230},
        {"$1 95+", Kind::Number, "195", 195},  {"187.", Kind::Number, "187", 187},  {".5", Kind::Number, "  0.5", 0.5},
        {"169.95", Kind::Number, "170", 170},  {"169.94", Kind::Number, "169.9", 169.9},
        {"230.5", Kind::TooHigh, "", 230.5},   {"999", Kind::TooHigh, "", 999},
        {"abc", Kind::NotANumber, "", 0},      {"19o", Kind::NotANumber, "", 0},    {"1.2.3", Kind::NotANumber, "", 0},
        {"-5", Kind::NotANumber, "", 0},       {"1e2", Kind::NotANumber, "", 0},    {"DQX", Kind::NotANumber, "", 0},
        {"+", Kind::NotANumber, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const ScoreReading r = readScore(QString::fromUtf8(c.typed));
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.stored, QString::fromUtf8(c.stored));
        EXPECT_DOUBLE_EQ(r.value, c.value);
    }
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
    const Case cases[] = {
        {"", 0.0},          {"  ", 0.0},        {"3.45.5", 225.5},  {"1.05.3", 65.3},   {"1.10.0", 70.0},
        {"1.10", 1.1},      {"65.3", 65.3},     {"0.59.99", 59.99}, {"2.00.", 120.0},   {".45.5", 45.5},
        {"3..5", 180.5},    {" 1.05.3 ", 65.3}, {"125", std::nullopt}, {"1.60.0", std::nullopt},
        {"1.2.3.4", std::nullopt}, {"1:05.3", std::nullopt}, {"1.o5.3", std::nullopt}, {"-1.05", std::nullopt},
        {"1 .05", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<double> t = readRunTime(QString::fromUtf8(c.typed));
        ASSERT_EQ(t.has_value(), c.seconds.has_value());
        if (t) {
            EXPECT_NEAR(*t, *c.seconds, 1e-9);
        }
    }
}

TEST(ScoreRules, RefusalsNameWhatWasTyped)
{
    EXPECT_EQ(notAScoreText(" 19o "), "\"19o\" is not a score.\r\nType the score (230 or less), or A for Absent, E for "
                                      "Excused or D for DisQualified.");
    EXPECT_TRUE(notARunTimeText("125").startsWith("\"125\" is not a run time."));
    EXPECT_TRUE(notARunTimeText("125").endsWith("as 3.45.5"));
}
