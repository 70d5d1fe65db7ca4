/*
 * Tests Tdmod's lookups against shows built by ShowFixture: judge descriptions from assignments,
 * owner names, the next owner and judge numbers, breed short names, dog title lines, show dates
 * and the club name. lookupShow builds a three-day plan with three owners (one deleted), one
 * judge, and assignments that include an unknown judge and a blank one. Messages the lookups show
 * are caught by the fixture's prompter, whose texts the tests compare. The numbering test also
 * checks that the highest number given is kept in the settings file's Numbers section, so Pack and
 * Zap cannot make an old number come back.
 */
#include "ShowFixture.h"
#include "data/Udatamod.h"
#include "data/engine/Udbf.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

ShowPlan lookupShow()
{
    ShowPlan plan;
    plan.number = 5;
    plan.days = 3;
    // The trailing true marks owner 00009 as deleted.
    plan.owners = {owner(QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Smith")),
                   owner(QStringLiteral("00002"), QStringLiteral("Bob"), QStringLiteral("Jones")),
                   owner(QStringLiteral("00009"), QStringLiteral("Cy"), QStringLiteral("Gone"), true)};
    plan.judges = {{QStringLiteral("00003"), QStringLiteral("Judy"), QStringLiteral("Judge")}};
    // Day 1 L1R2 names judge 00007, who is not in the judges table; day 2 lists a blank judge
    // before the real one for the same class run.
    plan.assignments = {{1, QStringLiteral("L1R1"), QStringLiteral("00003")},
                        {1, QStringLiteral("L1R2"), QStringLiteral("00007")},
                        {2, QStringLiteral("L1R1"), QString()},
                        {2, QStringLiteral("L1R1"), QStringLiteral("00003")}};
    // The three entries cover titles before and after the name, no titles, and a suffix only.
    EntrySpec titled = entry(QStringLiteral("101"), QStringLiteral("Smith"), {QStringLiteral("D1L1AR1")});
    titled.titlesPre = QStringLiteral("CH");
    titled.dog = QStringLiteral("Rex of Troy");
    titled.titlesEnd = QStringLiteral("RE");
    EntrySpec plain = entry(QStringLiteral("102"), QStringLiteral("Jones"), {QStringLiteral("D1L1AR1")});
    plain.dog = QStringLiteral("Fido");
    // suffixOnly copies plain, so it keeps the name Fido and only adds RN.
    EntrySpec suffixOnly = plain;
    suffixOnly.titlesEnd = QStringLiteral("RN");
    plan.entries = {titled, plain, suffixOnly};
    return plan;
}

}  // namespace

TEST(Lookups, JudgeOfAClassRunAndTheUnknownJudgeMessagesShownOnce)
{
    ShowFixture f(lookupShow());
    Tdmod& dm = f.dm;
    EXPECT_EQ(dm.judgeDescription(1, QStringLiteral("L1R1")), QStringLiteral("Judy Judge"));
    // A blank judge number is passed over for the next assignment of the same class run.
    EXPECT_EQ(dm.judgeDescription(2, QStringLiteral("L1R1")), QStringLiteral("Judy Judge"));
    EXPECT_TRUE(f.prompter.shown().empty());

    // Three lookups of the unknown judge show the message once; judgeMessageShown stays set after
    // the first.
    for (int print = 0; print < 3; ++print)
        EXPECT_EQ(dm.judgeDescription(1, QStringLiteral("L1R2")), QStringLiteral("Unknown Judge 00007"));
    // A class run with no assignment is reported by day and class run together, 1L3R4, and shows
    // no message here because one has already been shown.
    EXPECT_EQ(dm.judgeDescription(1, QStringLiteral("L3R4")), QStringLiteral("Unknown Judge 1L3R4"));
    EXPECT_EQ(f.prompter.texts(),
              QStringList{QStringLiteral("Judge Num of [00007] not found in Judges database!;Using -- Unknown Judge -- for Description")});
    EXPECT_TRUE(dm.judgeMessageShown);

    // Clearing the flag lets the next failure show its own message, which names the missing
    // assignment key.
    dm.judgeMessageShown = false;
    f.prompter.clear();
    dm.judgeDescription(1, QStringLiteral("L3R4"));
    EXPECT_EQ(f.prompter.texts(),
              QStringList{QStringLiteral("Judge key of [1L3R4] not found in Judge Assignments!;Using -- Unknown Judge -- for Description")});
}

TEST(Lookups, OwnersNumbersAndNames)
{
    ShowFixture f(lookupShow());
    Tdmod& dm = f.dm;
    // ownerName must leave the table's order and position as they were, here ZIP order on record
    // 2.
    dm.Owners.SetOrderToTag("ZIP");
    dm.Owners.Go(2);
    EXPECT_EQ(dm.ownerName(QStringLiteral("00002")), QStringLiteral("Bob Jones"));
    // An unknown owner number comes back as Owner ID = followed by that number.
    EXPECT_EQ(dm.ownerName(QStringLiteral("00042")), QStringLiteral("Owner ID = 00042"));
    EXPECT_EQ(dm.Owners.CurrentTag(), "ZIP");
    EXPECT_EQ(dm.Owners.RecNo(), 2);
    // 00009 is marked deleted and still counts.
    EXPECT_EQ(dm.nextOwnerNumber(), QStringLiteral("00010"));
    // The only judge is 00003, so the next number is 00004.
    EXPECT_EQ(dm.nextJudgeNumber(), QStringLiteral("00004"));
}

TEST(Lookups, NextJudgeNumberOfAnEmptyTableIsOne)
{
    ShowFixture f;
    // Empty tables start numbering at 00001.
    EXPECT_EQ(f.dm.nextJudgeNumber(), QStringLiteral("00001"));
    EXPECT_EQ(f.dm.nextOwnerNumber(), QStringLiteral("00001"));
}

// Pack and Remove All take records away; their numbers must not come back, or every show whose
// entries or judge assignments name one would print the newcomer in its place.
TEST(Lookups, OwnerAndJudgeNumbersAreNeverGivenTwice)
{
    struct Kind {
        const char* what;
        // Pointers to members let one test body run for owners and for judges.
        dbf::TTzDbf Tdmod::*table;
        const char* field;
        QString (Tdmod::*next)();
        const char* key;  // where gendefs.ini keeps the highest number given
    };
    const Kind kinds[] = {{"owners", &Tdmod::Owners, "owner_id", &Tdmod::nextOwnerNumber, "HighestOwner"},
                          {"judges", &Tdmod::Judges, "judgenum", &Tdmod::nextJudgeNumber, "HighestJudge"}};
    const auto addThree = [](Tdmod& dm, const Kind& k) {
        for (int i = 0; i < 3; ++i) {
            // Each record takes the number next returns before it is appended, giving 00001 to
            // 00003.
            const QString number = (dm.*k.next)();
            dbf::TTzDbf& t = dm.*k.table;
            t.Append();
            t.SetString(k.field, number.toStdString());
            t.SetString("last", "Doe");
            t.Post();
        }
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        {
            // Pack takes the highest, deleted, record away; Remove All takes every record.
            for (const bool zap : {false, true}) {
                ShowFixture f;
                addThree(f.dm, k);
                dbf::TTzDbf& t = f.dm.*k.table;
                ASSERT_TRUE(t.Go(3));
                t.DeleteRec();
                zap ? t.Zap() : t.Pack();
                EXPECT_EQ(t.RecordCount(), zap ? 0 : 2);
                // Either way the next number stays 00004, because the ini still keeps 3.
                EXPECT_EQ((f.dm.*k.next)(), QStringLiteral("00004")) << (zap ? "Zap" : "Pack");
                EXPECT_EQ(f.home.settings().ini().readInteger(QStringLiteral("Numbers"), QString::fromLatin1(k.key), 0), 3);
            }
        }
        {
            // The larger of the kept number and the highest on file wins.
            ShowFixture f;
            addThree(f.dm, k);
            const IniFile ini = f.home.settings().ini();
            // A kept 41 beats the 3 on file and gives 00042; a kept 2 is below 3, so the file's
            // highest gives 00004.
            ASSERT_TRUE(ini.writeInteger(QStringLiteral("Numbers"), QString::fromLatin1(k.key), 41));
            EXPECT_EQ((f.dm.*k.next)(), QStringLiteral("00042"));
            ASSERT_TRUE(ini.writeInteger(QStringLiteral("Numbers"), QString::fromLatin1(k.key), 2));
            EXPECT_EQ((f.dm.*k.next)(), QStringLiteral("00004"));
        }
        {
            // When the number cannot be kept, nothing is taken away.
            ShowFixture f;
            addThree(f.dm, k);
            dbf::TTzDbf& t = f.dm.*k.table;
            ASSERT_TRUE(t.Go(3));
            t.DeleteRec();
            const QString settingsFile = f.home.folders().settingsFile();
            QFile::remove(settingsFile);
            // A folder in place of gendefs.ini makes keeping the number fail.
            ASSERT_TRUE(QDir().mkpath(settingsFile));  // a folder where the file belongs
            EXPECT_THROW(t.Pack(), dbf::DbfError);
            EXPECT_THROW(t.Zap(), dbf::DbfError);
            // Pack and Zap both threw, and all three records are still there.
            EXPECT_EQ(t.RecordCount(), 3);
            EXPECT_EQ((f.dm.*k.next)(), QStringLiteral("00004"));
        }
    }
}

TEST(Lookups, BreedShortNames)
{
    ShowFixture f;
    Tdmod& dm = f.dm;
    const std::pair<const char*, const char*> breeds[] = {
        {"Border Collie", "BC"}, {"Papillon", ""}, {"Affenpinscher", "AFF"}, {"Poodle (Toy)", "PT"}};
    for (const auto& [name, shortName] : breeds) {
        dm.Breeds.Append();
        dm.Breeds.SetString("breed_name", name);
        dm.Breeds.SetString("short_name", shortName);
        dm.Breeds.Post();
    }
    // Matching ignores case and trailing blanks: border collie gives BC, and Poodle (Toy) with a
    // trailing blank gives PT.
    const std::pair<const char*, const char*> cases[] = {
        {"border collie", "BC"},
        {"Papillon", ""},
        {"Mixed Breed", "Mixed Breed"},  // not in the table: as entered
        {"Poodle", "Poodle"},            // a name that only begins another is not that breed
        {"", ""},                        // no breed is not the first breed
        {"Poodle (Toy) ", "PT"},
    };
    for (const auto& [breed, shown] : cases)
        EXPECT_EQ(dm.breedShortName(QString::fromLatin1(breed)), QString::fromLatin1(shown)) << breed;
}

TEST(Lookups, DogTitleLinesAndShowDates)
{
    ShowFixture f(lookupShow());
    Tdmod& dm = f.dm;
    // Titles before the name are joined with a blank, and titles after it with a comma and a
    // blank.
    EXPECT_EQ(dm.dogTitleLine(1), QStringLiteral("CH Rex of Troy, RE"));
    EXPECT_EQ(dm.dogTitleLine(2), QStringLiteral("Fido"));
    EXPECT_EQ(dm.dogTitleLine(3), QStringLiteral("Fido, RN"));
    // ShowDates is put on its first record before any date is asked for.
    dm.ShowDates.First();
    EXPECT_EQ(dm.showDateOfDay(2), QStringLiteral("03/16/2008"));
    // A day past the show's three days gives an empty string.
    EXPECT_EQ(dm.showDateOfDay(4), QString());
    // A show of several days is written as two long dates joined by thru.
    EXPECT_EQ(dm.showDateRange(), QStringLiteral("March 15, 2008 thru March 17, 2008"));
}

TEST(Lookups, SingleDayShowDateRangeAndClubName)
{
    ShowPlan plan;
    // The padded name unknown is trimmed and returned, and a reminder to enter the club name is
    // shown.
    plan.clubName = QStringLiteral("  unknown ");
    ShowFixture f(plan);
    f.dm.ShowDates.First();
    EXPECT_EQ(f.dm.showDateRange(), QStringLiteral("March 15, 2008"));
    EXPECT_EQ(f.dm.clubName(), QStringLiteral("unknown"));
    EXPECT_EQ(f.prompter.texts(), QStringList{QStringLiteral(
                                      "    You need to Enter the Club Name;from the Main Screen under TOOLS\\DEFAULTS;    "
                                      "meanwhile using UNKNOWN")});
    f.prompter.clear();
    // Once setClubName stores a name, it comes back trimmed and no reminder is shown.
    ASSERT_TRUE(f.dm.settings().setClubName(QStringLiteral(" Rally Club ")));
    EXPECT_EQ(f.dm.clubName(), QStringLiteral("Rally Club"));
    EXPECT_TRUE(f.prompter.shown().empty());
}
