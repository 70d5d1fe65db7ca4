#include "ShowFixture.h"
#include "data/Ucodes.h"
#include "setup/Uteamnumbers.h"

#include <gtest/gtest.h>

namespace {

// Adams (record 2), Brown (5), Jones (4), Smith (1) by name; Smithers (3, team 103) is marked
// deleted. Heights: Adams 16, the rest 8.
QStringList numbers(const ShowFixture& f)
{
    QStringList all;
    for (int rec = 1; rec <= f.dm.TzDbf1.RecordCount(); ++rec)
        all << QString::fromStdString(f.dm.TzDbf1.Peek(f.dm.TzDbf1.FieldNo("arm"), rec)).trimmed();
    return all;
}

void setField(ShowFixture& f, int rec, const char* field, const std::string& value)
{
    f.dm.TzDbf1.Go(rec);
    f.dm.TzDbf1.SetString(field, value);
    f.dm.TzDbf1.Post();
}

}  // namespace

TEST(TeamNumbers, AutoAssignNumbersTheLiveEntriesInTheCurrentOrder)
{
    const struct {
        const char* name;
        const char* order;
        TeamNumbering numbering;
        QStringList expected;  // by record number
    } cases[] = {
        {"by name from 101", "name", {101, 1, 3, false}, {"104", "101", "103", "103", "102"}},
        {"by two from 100", "name", {100, 2, 3, false}, {"106", "100", "103", "104", "102"}},
        {"in input order", "", {1, 1, 3, false}, {"1", "2", "103", "3", "4"}},
        {"by team number", "armband", {101, 1, 3, false}, {"101", "102", "103", "103", "104"}},
        {"height asked for under a name order", "name", {1, 1, 5, true}, {"4", "1", "103", "3", "2"}},
        {"height not asked for under a height order", "ajumphts", {1, 1, 4, false}, {"1", "4", "103", "2", "3"}},
        {"height first under a height order", "ajumphts", {1, 1, 5, true}, {"08001", "16004", "103", "08002", "08003"}},
        {"four digits with the height", "djumphts", {7, 1, 4, true}, {"0810", "1607", "103", "0809", "0808"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFixture f(fiveEntries());
        // The deleted entry keeps its number (103) and is never numbered.
        f.dm.TzDbf1.SetOrderToTag(c.order);
        EXPECT_EQ(autoAssignTeamNumbers(f.dm.TzDbf1, c.numbering, f.prompter), 4);
        EXPECT_EQ(numbers(f), c.expected);
        EXPECT_TRUE(f.prompter.shown().empty());
        // Run again: every number is cleared first, so the same numbers come out.
        EXPECT_EQ(autoAssignTeamNumbers(f.dm.TzDbf1, c.numbering, f.prompter), 4);
        EXPECT_EQ(numbers(f), c.expected);
    }
}

TEST(TeamNumbers, WaitlistedEntriesWithoutClassesAndEntriesWithoutAHeight)
{
    ShowFixture f(fiveEntries());
    // Jones (4) waits with no class run: no number, a message, and the count does not move on.
    setField(f, 4, "waitlist", "T");
    for (int position = codes::kFirstClassPosition; position <= codes::kLastClassPosition; ++position) {
        if (codes::isClassFieldPosition(position))
            f.dm.TzDbf1.SetBoolean(position, false);
    }
    f.dm.TzDbf1.Post();
    // Brown (5) waits but has a class run: numbered like any other.
    setField(f, 5, "waitlist", "T");
    // Smith (1) has no height: a plain number under a height order, and the count goes on.
    setField(f, 1, "jmp_ht", "");
    f.dm.TzDbf1.SetOrderToTag("name");
    EXPECT_EQ(autoAssignTeamNumbers(f.dm.TzDbf1, {1, 1, 5, false}, f.prompter), 3);
    EXPECT_EQ(numbers(f), (QStringList{"3", "1", "103", "", "2"}));
    EXPECT_EQ(f.prompter.texts(),
              QStringList{QStringLiteral("No Team # assigned to Record # 4;Probable Cause - On Waitlist and No Classes Checked-Off")});

    f.prompter.clear();
    f.dm.TzDbf1.SetOrderToTag("ajumphts");
    EXPECT_EQ(autoAssignTeamNumbers(f.dm.TzDbf1, {1, 1, 5, true}, f.prompter), 3);
    EXPECT_EQ(numbers(f), (QStringList{"1", "16003", "103", "", "08002"}));
}

TEST(TeamNumbers, ANumberTooLongForTheFieldStopsTheNumberingAndSaysSo)
{
    ShowFixture f(fiveEntries());
    f.dm.TzDbf1.SetOrderToTag("name");
    EXPECT_EQ(autoAssignTeamNumbers(f.dm.TzDbf1, {99998, 1, 5, false}, f.prompter), 2);
    EXPECT_EQ(numbers(f), (QStringList{"", "99998", "103", "", "99999"}));
    EXPECT_EQ(f.prompter.texts(),
              QStringList{QStringLiteral("Team # 100000 does not fit in 5 places;Numbering stopped at Record # 4")});
}

TEST(TeamNumbers, ClearAllNumbersAndTheStartNumber)
{
    ShowFixture f(fiveEntries());
    clearAllTeamNumbers(f.dm.TzDbf1);
    EXPECT_EQ(numbers(f), (QStringList{"", "", "103", "", ""}));  // the deleted entry keeps its number
    EXPECT_EQ(f.dm.TzDbf1.RecNo(), 2);                              // first by name

    const std::pair<const char*, std::optional<int>> starts[] = {
        {"101", 101}, {" 007 ", 7}, {"", 0}, {"  ", 0}, {"1O1", std::nullopt}, {"-5", std::nullopt},
        {"10 1", std::nullopt}, {"1234567890", std::nullopt}};
    for (const auto& [text, value] : starts)
        EXPECT_EQ(teamNumberStart(QString::fromLatin1(text)), value) << text;
}
