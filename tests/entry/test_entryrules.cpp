/*
 * Tests for the entry rules: owner and breed pick lists, registration-number helpers, team-number
 * checks and automatic numbering, the jump-height rule, and saveEntry with its effects on the
 * entry table, the day totals and the dog and owner masters. Each test builds a ShowFixture from a
 * ShowPlan and drives the entry table TzDbf1 with Append, Edit and Go, as the panel would. It then
 * calls saveEntry with an EntryMemory and a SaveRequest and checks the records, prompts and
 * totals. ScriptedPrompter answers stand in for dialogs, queued before the call that asks.
 */
#include "ShowFixture.h"
#include "data/Unavigate.h"
#include "data/Utoday.h"
#include "entry/Uentryrules.h"

#include <gtest/gtest.h>

#include <functional>

using namespace entryrules;
using namespace picklists;

namespace {

// Shared masters: three owners, the third passed the extra true flag. One dog, R-12-34567, belongs
// to owner 00001, and one entry, team 101, in class D1L1AR1.
ShowPlan masters()
{
    ShowPlan plan;
    plan.owners = {owner(QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Smith")),
                   owner(QStringLiteral("00002"), QStringLiteral("Bob"), QStringLiteral("Adams")),
                   owner(QStringLiteral("00003"), QStringLiteral("Cy"), QStringLiteral("Gone"), true)};
    plan.dogs = {{QStringLiteral("R-12-34567"), QStringLiteral("Ch Rex"), QStringLiteral("Border Collie"), QStringLiteral("Rexy"),
                  QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Smith")}};
    EntrySpec first = entry(QStringLiteral("101"), QStringLiteral("Smith"), {QStringLiteral("D1L1AR1")});
    // The registration number ties this entry to the dog master record, which later tests look up
    // and rename.
    first.reg = QStringLiteral("R-12-34567");
    plan.entries = {first};
    return plan;
}

// Puts the show's entry table into insert state with a dog's basics, as the panel would.
void startEntry(Tdmod& dm, const QString& reg, const QStringList& classes)
{
    // Append leaves the table in insert state. The caller must end it with saveEntry or Cancel
    // before the next startEntry.
    dm.TzDbf1.Append();
    dm.TzDbf1.SetString("reg", reg.toStdString());
    dm.TzDbf1.SetString("dog", "Fly");
    dm.TzDbf1.SetString("last", "Adams");
    for (const QString& c : classes)
        dm.TzDbf1.SetBoolean(c.toStdString(), true);
}

// A request flagged as an add, so saveEntry treats the current record as a new entry.
SaveRequest adding()
{
    SaveRequest request;
    request.adding = true;
    return request;
}

}  // namespace

TEST(EntryRules, OwnerAndBreedPickLists)
{
    ShowFixture f(masters());
    // The owner given the true flag is left out, giving two items, and the rest are ordered by
    // last name as "Last, First": Adams before Smith.
    const std::vector<OwnerItem> items = ownerPickList(f.dm.Owners);
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0].text, QStringLiteral("Adams, Bob"));
    EXPECT_EQ(items[0].number, QStringLiteral("00002"));
    // A text inside one name is asked about (the owner or a new one); the exact name is taken.
    const struct {
        const char* typed;
        std::optional<int> ask;
        const char* number;  // "new" for a new owner
    } matches[] = {{"Smi", 0, "00001"}, {"Smi", 1, "new"}, {"smi", std::nullopt, "new"}, {"Adams, Bob", std::nullopt, "00002"},
                   {"", std::nullopt, "new"}, {"Zed", std::nullopt, "new"}};
    for (const auto& m : matches) {
        ScriptedPrompter prompter;
        if (m.ask)
            prompter.answerChoice(*m.ask);
        const auto found = pickOwner(prompter, items, {}, QString::fromLatin1(m.typed), std::nullopt);
        ASSERT_TRUE(found.has_value()) << m.typed;
        EXPECT_EQ(found->isNew ? QStringLiteral("new") : found->owner.number, QString::fromLatin1(m.number)) << m.typed;
        // A queued answer left unused means the expected question never came.
        EXPECT_TRUE(prompter.allAnswersUsed()) << m.typed;
    }
    // The all-blank breed is dropped from the list, and the other two come back as Akita then
    // whippet.
    for (const char* breed : {"whippet", "Akita", "  "}) {
        f.dm.Breeds.Append();
        f.dm.Breeds.SetString("breed_name", breed);
        f.dm.Breeds.Post();
    }
    EXPECT_EQ(breedPickList(f.dm.Breeds), (QStringList{QStringLiteral("Akita"), QStringLiteral("whippet")}));
}

TEST(EntryRules, RegistrationNumbersAndTheDogMaster)
{
    // Only separators and spaces count as blank, with or without the dashes and surrounding
    // spaces. A full number is not blank.
    const std::pair<const char*, bool> blanks[] = {{"", true}, {"R-  -", true}, {" R-  -     ", true}, {"R--", true},
                                                   {"R-12-34567", false}};
    for (const auto& [t, blank] : blanks)
        EXPECT_EQ(regIsBlank(QString::fromLatin1(t)), blank) << t;
    // Leading spaces go, and the key comes out 12 characters: the 10 of the number plus two
    // trailing spaces.
    EXPECT_EQ(regKey(QStringLiteral(" R-12-34567 ")), QStringLiteral("R-12-34567  "));

    ShowFixture f(masters());
    // Record numbers are returned, so the shared entry is record 1. An unknown number gives an
    // empty list.
    EXPECT_EQ(entriesWithReg(f.dm.TzDbf1, regKey(QStringLiteral("R-12-34567"))), std::vector<int>{1});
    EXPECT_TRUE(entriesWithReg(f.dm.TzDbf1, regKey(QStringLiteral("R-99-99999"))).empty());

    EntryMemory memory;
    f.dm.TzDbf1.Append();
    // Copies dog record 1 into the entry being added. Name and owner id go into fields, while
    // height and breed go into memory. Height is blank because the master dog has none.
    fillFromDogMaster(f.dm.TzDbf1, f.dm.Dogs, 1, memory);
    // Fields come back padded, so only the name's length is compared.
    EXPECT_EQ(f.dm.TzDbf1.AsString("dog").substr(0, 6), "Ch Rex");
    EXPECT_EQ(f.dm.TzDbf1.AsString("owner_id"), "00001");
    EXPECT_EQ(memory.height, QStringLiteral("  "));
    EXPECT_EQ(memory.breed, QStringLiteral("Border Collie"));
    // Cancel discards the filled insert so the fixture's table is left as built.
    f.dm.TzDbf1.Cancel();
}

TEST(EntryRules, ChecksAndAutomaticTeamNumbers)
{
    EXPECT_FALSE(teamNumberTooLong(QStringLiteral("101"), 3));
    // The number is trimmed before its length is checked, so " 1011 " counts as 4 digits, more
    // than 3.
    EXPECT_TRUE(teamNumberTooLong(QStringLiteral(" 1011 "), 3));
    EXPECT_EQ(teamNumberTooLongMessage(3), QStringLiteral("You have specified under Tools/Options\r\nthat Team #'s will be "
                                                          "only 3 digits.\r\nEither change your Option or fix the number."));
    // Adding gives 100 + the third argument + the step, e.g. 100 + 10 + 2 = 112. An edit gives 100
    // + the record, e.g. 100 + 7 = 107.
    EXPECT_EQ(automaticTeamNumber(true, 0, 0, 1), QStringLiteral("101"));
    EXPECT_EQ(automaticTeamNumber(true, 0, 10, 2), QStringLiteral("112"));
    EXPECT_EQ(automaticTeamNumber(false, 7, 10, 1), QStringLiteral("107"));

    ShowFixture f(masters());
    const struct {
        QStringList classes;
        bool needs;
    } cases[] = {{{QStringLiteral("D1L1AR1"), QStringLiteral("D1LPR1")}, false},
                 {{QStringLiteral("D1L1AR1"), QStringLiteral("D2L2BR3")}, true},
                 {{QStringLiteral("D4J2R1")}, true},
                 {{QStringLiteral("D1J1R1"), QStringLiteral("D1JPR1"), QStringLiteral("D1LVR2")}, false},
                 {{QStringLiteral("D3L3AR4")}, true}};
    for (const auto& c : cases) {
        startEntry(f.dm, QStringLiteral("R-01-00002"), c.classes);
        EXPECT_EQ(needsJumpHeight(f.dm.TzDbf1), c.needs) << c.classes.join(QLatin1Char(',')).toStdString();
        // Cancel each insert so the next case starts from a fresh record.
        f.dm.TzDbf1.Cancel();
    }
}

TEST(EntrySave, HeightIsCompulsoryForTheClassesThatNeedIt)
{
    ShowFixture f(masters());
    EntryMemory memory;
    startEntry(f.dm, QStringLiteral("R-01-00002"), {QStringLiteral("D1L2AR1")});
    // With no height the save is refused, kNoHeight is shown, and the record stays in insert state
    // so the secretary can fix it.
    EXPECT_FALSE(saveEntry(f.dm, memory, adding()));
    EXPECT_EQ(f.prompter.texts(), QStringList{kNoHeight});
    EXPECT_EQ(f.dm.TzDbf1.state(), dbf::TTzDbf::State::Insert);
    // The height comes from memory, not from a field, and is written into jmp_ht on the second
    // save.
    memory.height = QStringLiteral("16");
    EXPECT_TRUE(saveEntry(f.dm, memory, adding()));
    EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 2);
    EXPECT_EQ(f.dm.TzDbf1.AsString("jmp_ht"), "16");
    EXPECT_EQ(f.dm.TzDbf1.AsString("srtkey"), "L21A ");
    EXPECT_EQ(f.dm.TzDbf1.AsInteger("shownum"), 1);
    // Day 1 now counts the masters entry plus this one: 2.
    EXPECT_EQ(f.dm.dayTotals[0], 2);
}

// The day totals are kept in step with each change, never counted again: after each step of
// adds, class changes, deletes, undeletes, an edit of a deleted entry and a pack, they are what
// a full count gives.
TEST(EntrySave, TheDayTotalsKeepInStepWithEveryChange)
{
    // Start: entry 101 is in a day 1 and a day 2 class, and entry 102 is in a day 1 class, so the
    // totals are {2, 1}.
    ShowPlan plan;
    plan.days = 2;
    plan.entries = {entry(QStringLiteral("101"), QStringLiteral("Lee"), {QStringLiteral("D1L1AR1"), QStringLiteral("D2L1AR1")}),
                    entry(QStringLiteral("102"), QStringLiteral("Cole"), {QStringLiteral("D1LPR1")})};
    ShowFixture f(plan);
    dbf::TTzDbf& t = f.dm.TzDbf1;
    EntryMemory memory;
    // Edits a record's class flags and saves. A plain SaveRequest is an edit, not an add.
    const auto edit = [&](int rec, const QStringList& on, const QStringList& off) {
        t.Go(rec);
        t.Edit();
        for (const QString& c : on)
            t.SetBoolean(c.toStdString(), true);
        for (const QString& c : off)
            t.SetBoolean(c.toStdString(), false);
        return saveEntry(f.dm, memory, SaveRequest{});
    };
    const auto toggle = [&](int rec) {
        t.Go(rec);
        // The snapshot is taken before the mark flips, so adjustDayTotals can apply the difference
        // for that record.
        const codes::DayTotals before = f.dm.entryDayTotals(rec);
        const bool done = toggleDeleteMark(t, f.prompter);
        f.dm.adjustDayTotals(before, rec);
        return done;
    };
    const struct {
        const char* step;
        std::function<bool()> run;
        codes::DayTotals want;
    } steps[] = {
        {"add", [&] { startEntry(f.dm, QStringLiteral("R-01-00003"), {QStringLiteral("D1L1AR2"), QStringLiteral("D2LPR1")});
                      // Adding one day 1 and one day 2 class: {2, 1} becomes {3, 2}.
                      return saveEntry(f.dm, memory, adding()); }, {3, 2, 0, 0}},
        {"classes changed", [&] { return edit(1, {QStringLiteral("D2L1AR2")}, {QStringLiteral("D1L1AR1")}); }, {2, 3, 0, 0}},
        {"nothing of the classes changed", [&] { return edit(2, {}, {}); }, {2, 3, 0, 0}},
        {"deleted", [&] { return toggle(3); }, {1, 2, 0, 0}},
        {"a deleted entry edited", [&] { return edit(3, {QStringLiteral("D1L1AR1")}, {}); }, {1, 2, 0, 0}},
        {"undeleted", [&] { return toggle(3); }, {3, 3, 0, 0}},
        {"deleted again and packed", [&] { return toggle(2) && (t.Pack(), true); }, {2, 3, 0, 0}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        f.prompter.answerMessage(QLatin1Char('O'));  // OK to a delete or restore question
        ASSERT_TRUE(s.run());
        EXPECT_EQ(f.dm.dayTotals, s.want);
        const codes::DayTotals kept = f.dm.dayTotals;
        // A full recount must match the totals kept step by step.
        f.dm.computeDayTotals();
        EXPECT_EQ(f.dm.dayTotals, kept);
    }
}

TEST(EntrySave, AutomaticTeamNumbersWhenTheBoxIsBlank)
{
    ShowPlan plan;
    // An empty plan, so the table starts with no entries.
    ShowFixture f(plan);
    EntryMemory memory;
    SaveRequest add = adding();
    add.automaticTeamNumbers = true;
    startEntry(f.dm, QStringLiteral("R-01-00001"), {QStringLiteral("D1L1AR1")});
    ASSERT_TRUE(saveEntry(f.dm, memory, add));
    // A blank team box on the first add gives 101, padded to five characters.
    EXPECT_EQ(f.dm.TzDbf1.AsString("arm"), "101  ");
    for (int i = 0; i < 6; ++i) {
        startEntry(f.dm, QStringLiteral("R-01-0001%1").arg(i), {QStringLiteral("D1L1AR1")});
        // Explicit numbers 200 to 205 fill records 2 to 7 without taking any automatic number.
        f.dm.TzDbf1.SetString("arm", std::to_string(200 + i));
        ASSERT_TRUE(saveEntry(f.dm, memory, add));
    }
    // Record 7 edited with its team number cleared gets 107.
    f.dm.TzDbf1.Go(7);
    f.dm.TzDbf1.SetString("arm", "");
    SaveRequest edit;
    edit.automaticTeamNumbers = true;
    // An edited record with its number cleared gets 100 + its record number: 107.
    ASSERT_TRUE(saveEntry(f.dm, memory, edit));
    EXPECT_EQ(f.dm.TzDbf1.Peek(9, 7), "107  ");
}

// Ten entries 101 to 110, one deleted and packed away: the next added would get 9 + 1 + 100 =
// 110, which the last entry holds; it gets the highest number + the step instead. An edited
// entry whose record + 100 is taken is treated the same; a number nobody holds is kept.
TEST(EntrySave, AnAutomaticTeamNumberThatAnotherEntryHoldsIsNotGivenAgain)
{
    ShowPlan plan;
    // Ten entries numbered 101 to 110. The fifth (105) is marked deleted, and the pack leaves nine
    // records.
    for (int i = 0; i < 10; ++i)
        plan.entries.push_back(entry(QString::number(101 + i), QStringLiteral("Owner%1").arg(i), {QStringLiteral("D1L1AR1")}));
    plan.entries[4].deleted = true;
    ShowFixture f(plan);
    f.dm.TzDbf1.Pack();
    ASSERT_EQ(f.dm.TzDbf1.RecordCount(), 9);
    EntryMemory memory;
    const struct {
        int step;
        const char* expected;
    } steps[] = {{1, "111  "}, {2, "112  "}};  // 10 + 2 + 100 is free again
    for (const auto& s : steps) {
        SaveRequest add = adding();
        add.automaticTeamNumbers = true;
        add.teamNumberStep = s.step;
        startEntry(f.dm, QStringLiteral("R-01-00001"), {QStringLiteral("D1L1AR1")});
        ASSERT_TRUE(saveEntry(f.dm, memory, add));
        EXPECT_EQ(f.dm.TzDbf1.AsString("arm"), s.expected) << s.step;
    }
    // Record 2 (102) cleared: 102 is its own and nobody else's, so it is given again.
    f.dm.TzDbf1.Go(2);
    f.dm.TzDbf1.SetString("arm", "");
    SaveRequest edit;
    edit.automaticTeamNumbers = true;
    ASSERT_TRUE(saveEntry(f.dm, memory, edit));
    // 102 is held only by record 2 itself, so it is kept.
    EXPECT_EQ(f.dm.TzDbf1.Peek(9, 2), "102  ");
    // Record 9 (110 after the pack) cleared: 109 is held by record 8, so the highest + 1.
    f.dm.TzDbf1.Go(9);
    f.dm.TzDbf1.SetString("arm", "");
    ASSERT_TRUE(saveEntry(f.dm, memory, edit));
    // Record 9 gives 109, held by record 8, so it becomes the highest, 112, plus 1: 113.
    EXPECT_EQ(f.dm.TzDbf1.Peek(9, 9), "113  ");
}

TEST(EntrySave, TheDogMasterFollowsNewDogsAndChangedNumbers)
{
    // A fixed date makes the modified stamp predictable. It is reset after the last save so later
    // tests see the real date.
    setToday(QDate(2026, 12, 12));
    ShowFixture f(masters());
    EntryMemory memory;
    // dogIsNew makes the save append a dog master record from the entry and memory. The flag is
    // cleared afterwards.
    memory.dogIsNew = true;
    memory.birthDate = QStringLiteral("20200101");
    memory.owners2 = QStringLiteral("Joe Smith");
    startEntry(f.dm, QStringLiteral("R-55-55555"), {QStringLiteral("D1L1AR1")});
    ASSERT_TRUE(saveEntry(f.dm, memory, adding()));
    ASSERT_EQ(f.dm.Dogs.RecordCount(), 2);
    EXPECT_EQ(f.dm.Dogs.Peek(f.dm.Dogs.FieldNo("dog"), 2).substr(0, 3), "Fly");
    EXPECT_EQ(f.dm.Dogs.Peek(f.dm.Dogs.FieldNo("bdate"), 2), "20200101");
    EXPECT_EQ(f.dm.Dogs.Peek(f.dm.Dogs.FieldNo("modified"), 2), "20261212");
    EXPECT_FALSE(memory.dogIsNew);

    // Entry 1's number changes: the master record with the old number is renamed.
    f.dm.TzDbf1.Go(1);
    EntryMemory edit;
    // The old number must be read before the field is changed, so the save can find the master
    // record to rename.
    edit.reg = QString::fromStdString(f.dm.TzDbf1.AsString("reg"));
    edit.dogChanged = true;
    f.dm.TzDbf1.SetString("reg", "R-12-00000");
    ASSERT_TRUE(saveEntry(f.dm, edit, SaveRequest{}));
    setToday(std::nullopt);
    EXPECT_EQ(f.dm.Dogs.RecordCount(), 2);
    EXPECT_EQ(f.dm.Dogs.FindRecNo("REGNUM", "R-12-00000"), 1);
    // The master still has two records. Record 1 now carries the new number, and the old one is
    // found nowhere (0).
    EXPECT_EQ(f.dm.Dogs.FindRecNo("REGNUM", "R-12-34567"), 0);
}

// The dog master keeps what the entry does not hold (a Level 1 entry has no jump height), and
// loses only what the secretary cleared in the entry.
TEST(EntrySave, EditingAnEntryBlanksNoDogMasterFieldTheSecretaryDidNotClear)
{
    ShowPlan plan = masters();
    // The entry has no height, while the master is given " 8" below, to show the master keeps what
    // the entry does not hold.
    plan.entries.front().height = QString();
    ShowFixture f(plan);
    dbf::TTzDbf& dogs = f.dm.Dogs;
    dogs.Go(1);
    dogs.Edit();
    dogs.SetString("jmp_ht", " 8");
    dogs.Post();
    const auto master = [&dogs](const char* field) {
        return QString::fromStdString(dogs.Peek(dogs.FieldNo(field), 1)).trimmed();
    };

    dbf::TTzDbf& entry = f.dm.TzDbf1;
    // Drops any tag order before going to record 1.
    entry.SetOrderToTag("");
    entry.Go(1);
    ASSERT_EQ(QString::fromStdString(entry.AsString("jmp_ht")).trimmed(), QString());
    ASSERT_EQ(QString::fromStdString(entry.AsString("callname")).trimmed(), QStringLiteral("Rex"));
    EntryMemory edit;
    edit.reg = QString::fromStdString(entry.AsString("reg"));
    edit.dogChanged = true;
    entry.Edit();
    entry.SetString("titles_pre", "CH");
    // Cleared on purpose: the master must lose only this field. Jump height and dog name stay as
    // they were.
    entry.SetString("callname", "");
    ASSERT_TRUE(saveEntry(f.dm, edit, SaveRequest{}));
    EXPECT_EQ(master("jmp_ht"), QStringLiteral("8"));
    EXPECT_EQ(master("titles_pre"), QStringLiteral("CH"));
    EXPECT_EQ(master("callname"), QString()) << "cleared in the entry";
    EXPECT_EQ(master("dog"), QStringLiteral("Rex"));
}

// A team number another entry holds is asked about on Save, naming that entry: Keep saves
// (a second handler), Change leaves the entry being edited and writes nothing.
TEST(EntrySave, ATeamNumberAnotherEntryHoldsIsAskedAbout)
{
    // The exact question text expected, with its semicolons, naming record 1's owner and dog.
    const QString question = QStringLiteral(
        "Team # 101 is already given to record 1:;Ann Smith with Rex.;;Keep the same number for both (a second "
        "handler), or Change it?");
    for (const QChar answer : {QLatin1Char('C'), QLatin1Char('K')}) {
        SCOPED_TRACE(answer.toLatin1());
        ShowFixture f(masters());
        startEntry(f.dm, QStringLiteral("R-55-55555"), {QStringLiteral("D1L1AR1")});
        f.dm.TzDbf1.SetString("arm", "101");
        EntryMemory memory;
        memory.dogIsNew = true;
        f.prompter.answerMessage(answer);
        // C (Change) refuses the save and writes neither the entry nor the new dog. K (Keep) saves
        // both.
        EXPECT_EQ(saveEntry(f.dm, memory, adding()), answer == QLatin1Char('K'));
        EXPECT_EQ(f.prompter.count(question), 1);
        EXPECT_EQ(f.dm.TzDbf1.RecordCount(), answer == QLatin1Char('K') ? 2 : 1);
        EXPECT_EQ(f.dm.Dogs.RecordCount(), answer == QLatin1Char('K') ? 2 : 1) << "nothing written on Change";
        if (answer == QLatin1Char('C')) {
            EXPECT_EQ(f.dm.TzDbf1.state(), dbf::TTzDbf::State::Insert);
            continue;
        }
        // Kept: saving either entry again without touching the number asks nothing.
        f.prompter.clear();
        f.dm.TzDbf1.Go(1);
        f.dm.TzDbf1.Edit();
        f.dm.TzDbf1.SetString("notes", "Ring 2");
        // Record 1 is saved again with its number untouched. No question may come up, even though
        // two entries now share 101.
        EXPECT_TRUE(saveEntry(f.dm, memory, SaveRequest{}));
        EXPECT_TRUE(f.prompter.shown().empty());
    }
    // An entry marked deleted holds no number.
    ShowPlan plan = masters();
    // With the only holder of 101 marked deleted, the new entry takes 101 without a question.
    plan.entries.front().deleted = true;
    ShowFixture f(plan);
    startEntry(f.dm, QStringLiteral("R-55-55555"), {QStringLiteral("D1L1AR1")});
    f.dm.TzDbf1.SetString("arm", "101");
    EntryMemory memory;
    memory.dogIsNew = true;
    EXPECT_TRUE(saveEntry(f.dm, memory, adding()));
    EXPECT_TRUE(f.prompter.shown().empty());
}

TEST(EntrySave, APickedOwnerTakesTheNameBoxes)
{
    ShowFixture f(masters());
    f.dm.TzDbf1.Go(1);
    f.dm.TzDbf1.Edit();
    EntryMemory memory;
    // A picked owner plus the name boxes in the request: the save writes the boxes into that
    // owner's master record.
    memory.ownerPicked = true;
    memory.ownerNumber = QStringLiteral("00001");
    SaveRequest request;
    request.ownerFirst = QStringLiteral("Anne");
    request.ownerLast = QStringLiteral("Smyth");
    ASSERT_TRUE(saveEntry(f.dm, memory, request));
    const int rec = f.dm.Owners.FindRecNo("OWNERID", "00001");
    EXPECT_EQ(f.dm.Owners.Peek(f.dm.Owners.FieldNo("last"), rec).substr(0, 5), "Smyth");
    // ownerPicked is cleared once the save has used it.
    EXPECT_FALSE(memory.ownerPicked);
}
