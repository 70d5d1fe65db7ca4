#include "ShowFixture.h"
#include "data/Ucodes.h"
#include "data/Ufolders.h"
#include "setup/Uteamnumbers.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>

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
        {"by name from 101", "name", {101, 1, 3, false}, {"104", "101", "", "103", "102"}},
        {"by two from 100", "name", {100, 2, 3, false}, {"106", "100", "", "104", "102"}},
        {"in input order", "", {1, 1, 3, false}, {"1", "2", "", "3", "4"}},
        {"by team number", "armband", {101, 1, 3, false}, {"101", "102", "", "103", "104"}},
        {"height asked for under a name order", "name", {1, 1, 5, true}, {"4", "1", "", "3", "2"}},
        {"height not asked for under a height order", "ajumphts", {1, 1, 4, false}, {"1", "4", "", "2", "3"}},
        {"height first under a height order", "ajumphts", {1, 1, 5, true}, {"08001", "16004", "", "08002", "08003"}},
        {"four digits with the height", "djumphts", {7, 1, 4, true}, {"0810", "1607", "", "0809", "0808"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFixture f(fiveEntries());
        // The deleted entry loses its number (103) and is never numbered: brought back, it would
        // hold a number another team may have been given.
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
    EXPECT_EQ(numbers(f), (QStringList{"3", "1", "", "", "2"}));
    EXPECT_EQ(f.prompter.texts(),
              QStringList{QStringLiteral("No Team # assigned to Record # 4;Probable Cause - On Waitlist and No Classes Checked-Off")});

    f.prompter.clear();
    f.dm.TzDbf1.SetOrderToTag("ajumphts");
    EXPECT_EQ(autoAssignTeamNumbers(f.dm.TzDbf1, {1, 1, 5, true}, f.prompter), 3);
    EXPECT_EQ(numbers(f), (QStringList{"1", "16003", "", "", "08002"}));
}

TEST(TeamNumbers, ANumberTooLongForTheFieldStopsTheNumberingAndSaysSo)
{
    ShowFixture f(fiveEntries());
    f.dm.TzDbf1.SetOrderToTag("name");
    EXPECT_EQ(autoAssignTeamNumbers(f.dm.TzDbf1, {99998, 1, 5, false}, f.prompter), 2);
    EXPECT_EQ(numbers(f), (QStringList{"", "99998", "", "", "99999"}));
    EXPECT_EQ(f.prompter.texts(),
              QStringList{QStringLiteral("Team # 100000 does not fit in 5 places;Numbering stopped at Record # 4")});
}

TEST(TeamNumbers, ClearAllNumbersAndTheStartNumber)
{
    ShowFixture f(fiveEntries());
    clearAllTeamNumbers(f.dm.TzDbf1);
    EXPECT_EQ(numbers(f), (QStringList{"", "", "", "", ""}));  // the deleted entry's number too
    EXPECT_EQ(f.dm.TzDbf1.RecNo(), 2);                              // first by name

    const std::pair<const char*, std::optional<int>> starts[] = {
        {"101", 101}, {" 007 ", 7}, {"", 0}, {"  ", 0}, {"1O1", std::nullopt}, {"-5", std::nullopt},
        {"10 1", std::nullopt}, {"1234567890", std::nullopt}};
    for (const auto& [text, value] : starts)
        EXPECT_EQ(teamNumberStart(QString::fromLatin1(text)), value) << text;
}

namespace {

// Four dogs with one registration number between them (not yet known at entry, say) and a
// scored row each on two days, the score telling whose it is; a fifth, deleted, scored too.
ShowPlan scoredEntries()
{
    ShowPlan plan;
    plan.days = 2;
    const char* const names[] = {"Zane", "Young", "Xu", "Wells", "Vance"};
    for (int i = 0; i < 5; ++i) {
        const QString team = QString::number(101 + i);
        EntrySpec e = entry(team, QString::fromLatin1(names[i]), {QStringLiteral("D1L1AR1"), QStringLiteral("D2L1AR1")});
        e.deleted = i == 4;
        plan.entries.push_back(e);
        for (int day = 1; day <= 2; ++day) {
            ResultSpec r;
            r.day = day;
            r.classKey = QStringLiteral("L1R1");
            r.team = team;
            r.reg = e.reg;
            r.score = QString::number(190 + i + day * 5);
            r.division = QStringLiteral("A");
            plan.results.push_back(r);
        }
    }
    return plan;
}

// Team number -> the scores its rows hold, "day:score" in record order.
std::map<QString, QStringList> scoresByTeam(ShowFixture& f)
{
    f.dm.openResults(showNumberText(1));
    dbf::TTzDbf& t = f.dm.Results;
    std::map<QString, QStringList> out;
    for (int rec = 1; rec <= t.RecordCount(); ++rec) {
        const auto peek = [&](const char* name) { return QString::fromStdString(t.Peek(t.FieldNo(name), rec)).trimmed(); };
        out[peek("armband")] << peek("day") + QLatin1Char(':') + peek("score");
    }
    t.Close();
    return out;
}

}  // namespace

TEST(TeamNumbers, ScoresAlreadyTypedFollowTheirDogsThroughRenumbering)
{
    ShowFixture f(scoredEntries());
    f.dm.Results.Close();
    f.dm.TzDbf1.SetOrderToTag("name");
    // By name the numbers turn around: 104 -> 101, 103 -> 102, 102 -> 103, 101 -> 104. Every
    // pair trades places, so rows moved one entry at a time would be carried on twice.
    {
        const Tdmod::HeldResultMoves held(f.dm);
        EXPECT_EQ(autoAssignTeamNumbers(f.dm.TzDbf1, {101, 1, 3, false}, f.prompter), 4);
        EXPECT_EQ(scoresByTeam(f).count("104"), 1u);
        EXPECT_EQ(scoresByTeam(f).at("101"), (QStringList{"1:195", "2:200"})) << "rows wait for the numbering";
    }
    EXPECT_EQ(numbers(f), (QStringList{"104", "103", "102", "101", ""}));
    const std::map<QString, QStringList> want{{"101", {"1:198", "2:203"}},
                                              {"102", {"1:197", "2:202"}},
                                              {"103", {"1:196", "2:201"}},
                                              {"104", {"1:195", "2:200"}},
                                              {"", {"1:199", "2:204"}}};  // the deleted entry's, blanked with it
    EXPECT_EQ(scoresByTeam(f), want);

    // One entry's number typed over, with the results open as a window has them: moved at once.
    f.dm.openResults(showNumberText(1));
    setField(f, 1, "arm", "555");
    EXPECT_TRUE(f.dm.Results.Active());
    f.dm.Results.Close();
    EXPECT_EQ(scoresByTeam(f).at("555"), (QStringList{"1:195", "2:200"}));
    EXPECT_EQ(scoresByTeam(f).count("104"), 0u);
    EXPECT_TRUE(f.prompter.shown().empty());
}

TEST(TeamNumbers, RenumberingAShowWithoutScoresMakesNoResultsTable)
{
    ShowFixture f(fiveEntries());
    const QString results = f.dm.folders().catalogues() + QStringLiteral("cat00001/results.dbf");
    ASSERT_FALSE(QFileInfo::exists(results));
    {
        const Tdmod::HeldResultMoves held(f.dm);
        autoAssignTeamNumbers(f.dm.TzDbf1, {1, 1, 3, false}, f.prompter);
    }
    setField(f, 1, "arm", "77");
    EXPECT_FALSE(QFileInfo::exists(results));
}
