/*
 * Checks the text helpers. timeInSeconds reads dotted race times, captionSafe escapes ampersands
 * for captions, and splitText breaks text for two lines. longDate and longDateText format dates,
 * dateFromField and dateToField convert dbf date fields, and addressCountry drops the club's own
 * country spellings. Each case table pairs an input with the exact expected text or number.
 */
#include "data/Utexts.h"

#include <gtest/gtest.h>

TEST(Texts, TimeInSeconds)
{
    const struct {
        const char* text;
        double seconds;
    } cases[] = {{"1.23.45", 83.45}, {"23.45", 23.45}, {"45", 0.45}, {" 2. 05.10", 125.10}, {"$1.00.5+", 60.5},
                 {"", 0}, {"abc", 0}, {"0.59.99", 59.99}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(timeInSeconds(QString::fromLatin1(c.text)), c.seconds) << c.text;
}

TEST(Texts, CaptionSafeDoublesOnlyAStandaloneAmpersand)
{
    EXPECT_EQ(captionSafe(QStringLiteral("Smith & Jones")), QStringLiteral("Smith && Jones"));
    // Only an '&' with a blank on each side is doubled; an '&' touching a letter is left as is.
    EXPECT_EQ(captionSafe(QStringLiteral("A&B & C &D")), QStringLiteral("A&B && C &D"));
    // A lone '&' with no blanks around it is left as is.
    EXPECT_EQ(captionSafe(QStringLiteral("&")), QStringLiteral("&"));
}

TEST(Texts, SplitTextForTwoLines)
{
    const struct {
        const char* text;
        int width;
        const char* first;
        const char* rest;
    } cases[] = {
        {"Short", 10, "Short", ""},
        {"Border Collie Mix", 10, "Border ", "Collie Mix"},
        {"Smith, Jones", 6, "Smith,", "Jones"},              // the blank after the comma is skipped
        {"Smith, Jones", 8, "Smith, ", "Jones"},
        {"Jean-Luc Picard", 8, "Jean-", "Luc Picard"},
        {"Jean-Luc Picard", 9, "Jean-Luc ", "Picard"},
        {"Supercalifragilistic", 8, "Supercal", "ifragilistic"},  // no break: a hard cut
        {"Exactly10!", 10, "Exactly10!", ""},
    };
    for (const auto& c : cases) {
        const auto [first, rest] = splitText(QString::fromLatin1(c.text), c.width);
        EXPECT_EQ(first, QString::fromLatin1(c.first)) << c.text;
        EXPECT_EQ(rest, QString::fromLatin1(c.rest)) << c.text;
    }
}

TEST(Texts, LongDates)
{
    // The short form has no weekday and no ordinal suffix.
    EXPECT_EQ(longDate(QDate(2008, 3, 15)), QStringLiteral("March 15, 2008"));
    const struct {
        QDate date;
        const char* text;
    } cases[] = {{QDate(2008, 3, 15), "Saturday, March 15th, 2008"}, {QDate(2008, 3, 1), "Saturday, March 1st, 2008"},
                 {QDate(2008, 3, 2), "Sunday, March 2nd, 2008"},    {QDate(2008, 3, 3), "Monday, March 3rd, 2008"},
                 {QDate(2008, 3, 11), "Tuesday, March 11th, 2008"}, {QDate(2008, 3, 12), "Wednesday, March 12th, 2008"},
                 {QDate(2008, 3, 13), "Thursday, March 13th, 2008"}, {QDate(2008, 3, 21), "Friday, March 21st, 2008"},
                 {QDate(2008, 3, 22), "Saturday, March 22nd, 2008"}, {QDate(2008, 3, 23), "Sunday, March 23rd, 2008"},
                 {QDate(2008, 3, 31), "Monday, March 31st, 2008"}};
    for (const auto& c : cases)
        EXPECT_EQ(longDateText(c.date), QString::fromLatin1(c.text));
    // An invalid date gives an empty text.
    EXPECT_EQ(longDateText(QDate()), QString());
}

TEST(Texts, DateFields)
{
    EXPECT_EQ(dateFromField(QStringLiteral("20080315")), QDate(2008, 3, 15));
    EXPECT_FALSE(dateFromField(QStringLiteral("        ")).isValid());
    // Month 13 makes the date invalid rather than rolling over.
    EXPECT_FALSE(dateFromField(QStringLiteral("20081345")).isValid());
    EXPECT_EQ(dateToField(QDate(2008, 3, 15)), QStringLiteral("20080315"));
    // An invalid date is stored as an empty field.
    EXPECT_EQ(dateToField(QDate()), QString());
}

TEST(Texts, AddressCountryLeavesOutTheClubsOwn)
{
    const struct {
        const char* stored;
        const char* printed;
    } cases[] = {
        {"Canada", "Canada"}, {"  UK  ", "UK"}, {"Australia ", "Australia"}, {"U.K.", "U.K."},
        {"USA", ""}, {"usa", ""}, {"U.S.A.", ""}, {" Usa ", ""}, {"US", ""}, {"u.s.", ""},
        {"United States", ""}, {"UNITED STATES", ""}, {"United States of America", ""},
        {"United Sta", ""}, {"UnitedStat", ""}, {"United Kin", "United Kin"}, {"United", "United"},
        {"", ""}, {"          ", ""}, {"USSR", "USSR"}, {"Austria", "Austria"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(addressCountry(QString::fromLatin1(c.stored)), QString::fromLatin1(c.printed)) << c.stored;
}
