/*
 * Tests for the judging schedule: the folding of team numbers into ranges, the listing built from
 * a two-day show plan, and the window that shows it. ShowFixture turns a ShowPlan into a data
 * module and a recording prompter. The listing is checked line by line, then for its
 * keep-with-next flags, font and RTF escaping. The missing-judge warning is counted on the
 * prompter. It is shown once while dm.judgeMessageShown stays set, and closing the window clears
 * that flag.
 */
#include "setup/Ujudgesched.h"

#include "ShowFixture.h"
#include "paperwork/list/Ulistform.h"
#include "paperwork/list/Urtfwrite.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Keeps only each line's text, so whole listings compare as one QStringList and font and page
// flags are checked separately.
QStringList linesOf(const Listing& listing)
{
    QStringList lines;
    for (const ListingLine& line : listing.lines)
        lines << line.text;
    return lines;
}

// Two days; nothing is entered on day 2. Level 1 Run 1 has 101-103, 105, 106, one entry
// without a team number and one with a letter in it; Clark is in both runs.
ShowPlan schedulePlan()
{
    ShowPlan plan;
    plan.days = 2;
    plan.runs = QStringLiteral("L1:2 LP:1");
    plan.clubName = QStringLiteral("Rally {Club} \\ of Troy");
    plan.entries = {
        entry(QStringLiteral("105"), QStringLiteral("Evans"), {QStringLiteral("D1L1AR1")}),
        entry(QStringLiteral("101"), QStringLiteral("Adams"), {QStringLiteral("D1L1AR1")}),
        entry(QStringLiteral("102"), QStringLiteral("Baker"), {QStringLiteral("D1L1BR1")}),
        entry(QStringLiteral("103"), QStringLiteral("Clark"), {QStringLiteral("D1L1AR1"), QStringLiteral("D1L1AR2")}),
        entry(QStringLiteral("106"), QStringLiteral("Ford"), {QStringLiteral("D1L1BR1")}),
        entry(QString(), QStringLiteral("Gray"), {QStringLiteral("D1L1AR1")}),
        entry(QStringLiteral("A7"), QStringLiteral("Hill"), {QStringLiteral("D1L1AR1")}),
    };
    plan.judges = {{QStringLiteral("00007"), QStringLiteral("Jane"), QStringLiteral("Judge")}};
    // Only L1R1 on day 1 has a judge, so the run 2 class falls back to "Unknown Judge 1L1R2" and
    // raises the kNoJudge prompt.
    plan.assignments = {{1, QStringLiteral("L1R1"), QStringLiteral("00007")}};
    return plan;
}

// Compared verbatim with what the prompter received, so any change to the warning's wording must
// be made here too.
const QString kNoJudge =
    QStringLiteral("Judge key of [1L1R2] not found in Judge Assignments!;Using -- Unknown Judge -- for Description");

}  // namespace

TEST(JudgingSchedule, TeamNumbersFoldIntoRanges)
{
    // The cases show the folding rules. Consecutive numbers join, so 101,102,103,105,106 gives
    // 101-103 and 105-106. Padding spaces are ignored, so "  99" counts as 99. Blank and
    // non-numeric entries such as "A7" and "X" are dropped. An empty list gives an empty string.
    const std::vector<std::pair<QStringList, QString>> cases{
        {{"101", "102", "103", "105", "106"}, "101-103, 105-106"},
        {{"101"}, "101"},
        {{"101", "103"}, "101, 103"},
        {{"101", "102"}, "101-102"},
        {{"  99", " 100", " 101", " 200"}, "99-101, 200"},
        {{"", "A7", "101", "102", "X"}, "101-102"},
        {{}, ""},
    };
    for (const auto& [teams, ranges] : cases)
        EXPECT_EQ(teamNumberRanges(teams), ranges) << teams.join(QLatin1Char('|')).toStdString();
}

TEST(JudgingSchedule, EachClassRunHasItsJudgeCountAndNumbersUnderItsDay)
{
    ShowFixture f(schedulePlan());
    const Listing listing = judgingScheduleListing(f.dm, true);
    // Run 1 counts all seven entries in "7 Entries", but only the five numeric ones reach the Nos.
    // line. Gray and Hill are named by record numbers 6 and 7 instead. Day 2 has no entries and
    // gets no header.
    const QStringList expected{
        QStringLiteral("Rally {Club} \\ of Troy"),
        QStringLiteral("  "),
        QStringLiteral("Day # 1   Saturday   03/15/2008"),
        QStringLiteral("  "),
        QStringLiteral("  "),
        QStringLiteral("Judge: Jane Judge"),
        QStringLiteral("Level 1 - Run - 1             \t7 Entries"),
        QStringLiteral("Nos. 101-103, 105-106"),
        QStringLiteral("** Without a usable team # (not in the list above): (blank) Rec # 6, A7 Rec # 7"),
        QStringLiteral("  "),
        QStringLiteral(" "),
        QStringLiteral("Judge: Unknown Judge 1L1R2"),
        QStringLiteral("Level 1 - Run - 2             \t1 Entries"),
        QStringLiteral("Nos. 103"),
    };
    EXPECT_EQ(linesOf(listing), expected);
    // A class's judge, run and numbers are kept on one page.
    QStringList kept;
    for (const ListingLine& line : listing.lines)
        if (line.keepWithNext)
            kept << line.text;
    // The flag is set on the judge and class heading lines and on run 1's Nos. line. It is not set
    // on the note line, the spacers or the final Nos. line.
    EXPECT_EQ(kept, (QStringList{expected[5], expected[6], expected[7], expected[11], expected[12]}));
    EXPECT_EQ(f.prompter.count(kNoJudge), 1);
    for (const ListingLine& line : listing.lines) {
        EXPECT_EQ(line.family, kArial);
        EXPECT_EQ(line.pointSize, 10);
        EXPECT_FALSE(line.bold);
    }
    // The club's braces and backslash reach the RTF escaped.
    EXPECT_TRUE(writeRtf(listing).contains("Rally \\{Club\\} \\\\ of Troy"));

    const QStringList plain = linesOf(judgingScheduleListing(f.dm, false));
    EXPECT_EQ(plain.at(2), QStringLiteral("Saturday   03/15/2008"));
    // The second listing hits the same missing judge, but the set flag keeps the count at one.
    EXPECT_EQ(f.prompter.count(kNoJudge), 1) << "the data module warns once until the flag is cleared";
}

TEST(JudgingSchedule, TheWindowBuildsOnGetReportAndClosingRearmsTheJudgeWarning)
{
    ShowFixture f(schedulePlan());
    auto form = newJudgeSchedForm(f.dm, f.prompter);
    form->build();
    // build() leaves the text area hidden and empty until GetReport is pressed.
    EXPECT_FALSE(form->textArea()->isVisibleTo(form.get()));
    EXPECT_FALSE(form->textArea()->toPlainText().contains(QStringLiteral("Judge:")));
    // Choosing DayInTitleNo must give the same output as passing false, which the "\nSaturday"
    // check below confirms.
    form->findChild<QRadioButton*>(QStringLiteral("DayInTitleNo"))->setChecked(true);
    form->findChild<QPushButton*>(QStringLiteral("GetReport"))->click();
    EXPECT_TRUE(form->textArea()->isVisibleTo(form.get()));
    const QString text = form->textArea()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Nos. 101-103, 105-106")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nSaturday   03/15/2008\n")));
    EXPECT_TRUE(f.dm.judgeMessageShown);
    // Closing the window through done() clears the flag, so the next report warns about the
    // missing judge again.
    form->done(0);
    EXPECT_FALSE(f.dm.judgeMessageShown);
}
