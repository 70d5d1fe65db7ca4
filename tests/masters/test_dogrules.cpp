/*
 * Tests the rules behind the dog window. These are the owner panel text, the owner picker's list
 * and how a typed name picks an owner, capitals while typing, the breed pick list and registration
 * number text. They also cover order names and messages, and spotting a registration number
 * another dog holds. Most cases run on OwnerTable's own program folder with a fixed date. Lookups
 * are checked to leave the table's order and record as they found them.
 */
#include "OwnerTable.h"
#include "masters/Udogrules.h"
#include "ScriptedPrompter.h"
#include "data/Upicklists.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct DogRow {
    const char* reg;
    const char* dog;
    const char* first = "";
    const char* last = "";
    bool deleted = false;
};

// Each row is appended and posted, then marked deleted if asked, and the table ends on its first
// record.
void storeDogs(dbf::TTzDbf& dogs, std::initializer_list<DogRow> rows)
{
    for (const DogRow& r : rows) {
        dogs.Append();
        dogs.SetString("reg", r.reg);
        dogs.SetString("dog", r.dog);
        dogs.SetString("first", r.first);
        dogs.SetString("last", r.last);
        dogs.Post();
        if (r.deleted)
            dogs.DeleteRec();
    }
    dogs.First();
}

// The record must be reachable. It is edited and posted with only the named fields changed.
void setOwnerFields(dbf::TTzDbf& owners, int recNo, std::initializer_list<std::pair<const char*, const char*>> fields)
{
    ASSERT_TRUE(owners.Go(recNo));
    owners.Edit();
    for (const auto& [field, value] : fields)
        owners.SetString(field, value);
    owners.Post();
}

}  // namespace

using DogRules = OwnerTable;

// Owner 00002 has every field, while 00001 has only a name. For 00001, the empty address, city,
// state and zip still leave the separators: "" + "  " + "" + ", " + "" + "  " + "" gives "  ,   ".
// An unknown ID gets an empty address line, and its Email and Phone labels carry no trailing
// blank.
TEST_F(DogRules, TheOwnerPanelShowsTheOwnerOrSaysTheIdIsUnknown)
{
    addOwners({{"00001", "Bob & Sue", "Cole"}, {"00002", "Ann", "Baker"}});
    setOwnerFields(dm.Owners, recordOf("00002"),
                   {{"address", "12 Elm St"}, {"city", "Troy"}, {"state", "NY"}, {"zip", "12180"},
                    {"email", "ann@example.org"}, {"phone", "518-555-1212"}});
    // The table is left on the first owner in NAME order, so that the lookups can be checked for
    // not moving it.
    dm.Owners.SetOrderToTag("NAME");
    dm.Owners.First();
    const int at = dm.Owners.RecNo();
    const struct {
        const char* id;
        dogs::OwnerPanelLines lines;
    } cases[] = {
        {"00002", {"Ann Baker", "12 Elm St  Troy, NY  12180", "Email: ann@example.org", "Phone: 518-555-1212"}},
        {"00001", {"Bob & Sue Cole", "  ,   ", "Email: ", "Phone: "}},
        {"00042", {"Owner Unknown for ID= 00042", "", "Email:", "Phone:"}},
        // A blank ID belongs to no owner, though every key begins with nothing.
        {"     ", {"Owner Unknown for ID= ", "", "Email:", "Phone:"}},
    };
    for (const auto& c : cases) {
        const dogs::OwnerPanelLines shown = dogs::ownerPanelLines(dm.Owners, QString::fromLatin1(c.id));
        EXPECT_EQ(shown.name, c.lines.name) << c.id;
        EXPECT_EQ(shown.address, c.lines.address) << c.id;
        EXPECT_EQ(shown.email, c.lines.email) << c.id;
        EXPECT_EQ(shown.phone, c.lines.phone) << c.id;
    }
    EXPECT_EQ(dm.Owners.RecNo(), at) << "the owners table does not move";
    // The picker's preset is "last, first" for a known ID and empty for an unknown one.
    EXPECT_EQ(dogs::pickerPreset(dm.Owners, QStringLiteral("00001")), QStringLiteral("Cole, Bob & Sue"));
    EXPECT_EQ(dogs::pickerPreset(dm.Owners, QStringLiteral("00042")), QString());
}

TEST_F(DogRules, ThePickerListsLiveOwnersInNameOrderAndPicksTheFirstContainingTheText)
{
    // Name order is upper(last + first): "de Vries" comes before "Dunn", which a plain sort of
    // the texts would not do.
    addOwners({{"00003", "Xavier", "de Vries"},
               {"00001", "Ann", "Dunn"},
               {"00002", "Bo", "Baker"},
               {"00004", "Cy", "Abbot", "", "", true},
               {"00012", "Al", "Dunn"}});
    // The table starts in OWNERID order. Building the list leaves it in NAME order on Abbot's
    // record, the first by name even though it is deleted.
    dm.Owners.SetOrderToTag("OWNERID");
    const std::vector<picklists::OwnerItem> items = dogs::ownerPicker(dm.Owners);
    // The deleted owner is not in the list, so 4 of the 5 owners remain.
    ASSERT_EQ(items.size(), 4u);
    const std::pair<const char*, const char*> expected[] = {
        {"Baker, Bo", "00002"}, {"de Vries, Xavier", "00003"}, {"Dunn, Al", "00012"}, {"Dunn, Ann", "00001"}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].text, QString::fromLatin1(expected[i].first));
        EXPECT_EQ(items[i].number, QString::fromLatin1(expected[i].second));
    }
    EXPECT_EQ(dm.Owners.CurrentTag(), "NAME");
    EXPECT_EQ(dm.Owners.RecNo(), recordOf("00004")) << "left on the first record by name";

    // What leaving the picker chooses. ask: no question (-2), the question cancelled (-1) or the
    // line taken; id: the owner taken, "new" for a new owner, empty for nothing.
    const picklists::OwnerItem ann{QStringLiteral("Dunn, Ann"), QStringLiteral("00001")};
    // Typed text that names an item exactly is taken without a question. Text inside several items
    // asks with their lines plus a new-owner line. For "Dunn" that is Dunn, Al, then Dunn, Ann,
    // then new, so answer 1 is 00001, answer 2 is new and a cancel takes nothing. A deleted owner
    // is offered through a question that lists it with a new-owner line. Text matching nothing,
    // differing in case, or blank makes a new owner.
    const struct {
        const char* typed;
        std::optional<picklists::OwnerItem> highlighted;
        int ask;
        int lines;
        const char* id;
    } picks[] = {
        {"Dunn, Al", std::nullopt, -2, 0, "00012"},  // named exactly
        {"  Dunn, Ann ", std::nullopt, -2, 0, "00001"},  // trimmed
        {"Dunn, Ann", ann, -2, 0, "00001"},  // the highlighted item
        {"Dunn, Al", ann, -2, 0, "00012"},  // typed over the highlight
        {"Dunn", std::nullopt, 1, 3, "00001"},  // inside two names: asked
        {"Dunn", std::nullopt, 2, 3, "new"},
        {"Dunn", std::nullopt, -1, 3, ""},
        {"unn, A", std::nullopt, 0, 3, "00012"},
        {"Abbot", std::nullopt, 0, 2, "00004"},  // a deleted owner is offered
        {"dunn", std::nullopt, -2, 0, "new"},  // case counts
        {"Zed", std::nullopt, -2, 0, "new"},
        {"", std::nullopt, -2, 0, "new"},
        {"   ", std::nullopt, -2, 0, "new"},
    };
    // Only Abbot is deleted, and its item carries the deleted flag.
    const std::vector<picklists::OwnerItem> deleted = picklists::deletedOwners(dm.Owners);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_TRUE(deleted[0].deleted);
    for (const auto& p : picks) {
        SCOPED_TRACE(p.typed);
        ScriptedPrompter asked;
        // An answer is queued only where a question is expected. allAnswersUsed then proves that
        // the question was asked.
        if (p.ask != -2)
            asked.answerChoice(p.ask == -1 ? std::nullopt : std::optional<int>(p.ask));
        const auto picked = picklists::pickOwner(asked, items, deleted, QString::fromLatin1(p.typed), p.highlighted);
        EXPECT_TRUE(asked.allAnswersUsed());
        EXPECT_EQ(int(asked.lastChoiceLines.size()), p.lines);
        const QString id = !picked ? QString() : picked->isNew ? QStringLiteral("new") : picked->owner.number;
        EXPECT_EQ(id, QString::fromLatin1(p.id));
        if (picked && !picked->isNew) {
            // Only the Abbot pick may return an owner still marked deleted.
            EXPECT_EQ(picked->owner.deleted, QString::fromLatin1(p.typed) == QLatin1String("Abbot"));
        }
    }
    ScriptedPrompter asked;
    asked.answerChoice(0);
    picklists::pickOwner(asked, items, deleted, QStringLiteral("Abbot"), std::nullopt);
    EXPECT_EQ(asked.lastChoiceLines,
              (QStringList{QStringLiteral("Abbot, Cy  (ID 00004) (deleted) - undelete and use"), QStringLiteral("New owner \"Abbot\"")}));
}

// A capital is wanted at the start, or after a blank, '.', '-', ',' or '/'. After a letter, an
// apostrophe or '&' it is not.
TEST(DogRulesText, PickerCapitalsStartTheTextAndFollowSeparators)
{
    const struct {
        const char* text;
        int at;
        bool capital;
    } cases[] = {
        {"", 0, true},        {"Smith", 0, true},   {"Mary ", 5, true},  {"St.", 3, true},   {"Lee-", 4, true},
        {"Cole,", 5, true},   {"A/", 2, true},      {"Smith", 5, false}, {"Sm ith", 2, false}, {"O'", 2, false},
        {"Cole&", 5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dogs::pickerCapital(QString::fromLatin1(c.text), c.at), c.capital) << c.text << " at " << c.at;
}

// The breed names leave out blank names and the deleted Akita, and "  Beagle " is trimmed. They
// are sorted without regard to case, so "border collie" falls between Beagle and Poodle. The
// table's empty tag and record 2 are restored.
TEST_F(DogRules, BreedNamesAreTheNamedLiveBreedsInNameOrder)
{
    dbf::TTzDbf& b = dm.Breeds;
    for (const char* name : {"Poodle (Standard)", "", "border collie", "Akita", "  Beagle "}) {
        b.Append();
        b.SetString("breed_name", name);
        b.Post();
    }
    b.Go(4);
    b.DeleteRec();
    b.SetOrderToTag("");
    ASSERT_TRUE(b.Go(2));
    EXPECT_EQ(picklists::breedPickList(b),
              (QStringList{QStringLiteral("Beagle"), QStringLiteral("border collie"),
                           QStringLiteral("Poodle (Standard)")}));
    EXPECT_EQ(b.CurrentTag(), "");
    EXPECT_EQ(b.RecNo(), 2);
}

TEST(DogRulesText, RegistrationNumbers)
{
    // A number is blank when only the mask's dashes and blanks are left. Any digit, even "R- 1-",
    // makes it typed.
    for (const char* empty : {"R-  -     ", "R-  -", "", "   "})
        EXPECT_TRUE(picklists::regIsBlank(QString::fromLatin1(empty))) << empty;
    for (const char* typed : {"R-01-     ", "R-01-00001", "R- 1-"})
        EXPECT_FALSE(picklists::regIsBlank(QString::fromLatin1(typed))) << typed;
    // The key is trimmed and padded to 12 characters: "R-01-00001" gains 2 blanks and "R-1" gains
    // 9.
    EXPECT_EQ(picklists::regKey(QStringLiteral("R-01-00001")), QStringLiteral("R-01-00001  "));
    EXPECT_EQ(picklists::regKey(QStringLiteral("  R-1 ")), QStringLiteral("R-1         "));
}

TEST(DogRulesText, OrdersNameWhatFindAsksForAndMisses)
{
    const struct {
        std::string tag;
        const char* status;
        const char* findName;
    } cases[] = {
        {"regnum", "Registration #", "Registration #"},
        {"OWNERNAME", "Owner's Last Name", "Owner's Last Name"},
        {"DOGNAME", "Dog's Name", "Dog's Name"},
        {"callname", "Call Name", "Call Name"},
        {"", "Input Order", "Record #"},
        {"NOSUCH", "Registration #", "Registration #"},
    };
    // Tags are matched without regard to case. An unknown tag falls back to registration order,
    // and the empty tag is input order, which Find calls "Record #".
    for (const auto& c : cases) {
        EXPECT_EQ(dogs::dogOrder(c.tag).status, QString::fromLatin1(c.status)) << c.tag;
        EXPECT_EQ(dogs::dogOrder(c.tag).findName, QString::fromLatin1(c.findName)) << c.tag;
    }
    // The text that was not found is trimmed and upper-cased after the order's find name: " rex "
    // becomes "REX".
    EXPECT_EQ(dogs::notFoundText("DOGNAME", QStringLiteral(" rex ")), QStringLiteral("Could not find Dog's Name REX"));
    EXPECT_EQ(dogs::notFoundText("", QStringLiteral("99 ")), QStringLiteral("Could not find Record # 99"));
}

class DogRegs : public OwnerTable {
protected:
    void SetUp() override
    {
        OwnerTable::SetUp();
        // Records 2 and 3 share R-01-00002, and record 4 is deleted and has no name.
        storeDogs(dm.Dogs, {{"R-01-00001", "Rex", "Ann", "Baker"},
                          {"R-01-00002", "Fido"},
                          {"R-01-00002", "Fido Two"},  // stored before numbers were checked
                          {"R-01-00004", "", "", "", true}});
    }
};

// The holder is the record number of another dog with the typed number, matched without regard to
// case and counting deleted dogs. A free number gives 0. A record keeping, or retyping, the number
// it already stores also gives 0, so the old duplicates 2 and 3 pass. When two dogs hold a number,
// the lower record, 2, is named.
TEST_F(DogRegs, ANumberIsHeldByAnotherDogOnlyWhenItIsNewToTheRecord)
{
    dbf::TTzDbf& t = dm.Dogs;
    const struct {
        const char* name;
        int editRec;  // 0: a new dog
        const char* reg;
        int holder;
    } cases[] = {
        {"new dog, taken number", 0, "R-01-00001", 1},
        {"new dog, taken number in small letters", 0, "r-01-00001", 1},
        {"new dog, free number", 0, "R-01-00009", 0},
        {"new dog, number of a deleted dog", 0, "R-01-00004", 4},
        {"old duplicate keeps its number", 2, nullptr, 0},
        {"old duplicate number typed again", 3, "R-01-00002", 0},
        {"changed to another dog's number", 1, "R-01-00002", 2},
        {"old duplicate changed to another's", 3, "R-01-00001", 1},
        {"changed to a free number", 1, "R-01-00003", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.editRec == 0) {
            t.Append();
        } else {
            ASSERT_TRUE(t.Go(c.editRec));
            t.Edit();
            // Changing the call name puts the record in edit even in the case where the number is
            // left alone.
            t.SetString("callname", "Changed");
        }
        if (c.reg)
            t.SetString("reg", c.reg);
        EXPECT_EQ(dogs::dogHoldingReg(t), c.holder);
        // Cancel drops each case's changes, so every case starts from the stored dogs.
        t.Cancel();
    }
    // Browsing, nothing is being given a number.
    ASSERT_TRUE(t.Go(2));
    EXPECT_EQ(dogs::dogHoldingReg(t), 0);
}

TEST_F(DogRegs, TheQuestionNamesTheDogAndItsOwner)
{
    // The question names the dog and its owner's first and last names. Fido has no owner name, so
    // only the dog is named. Record 4 has no name and shows "(no registered name)".
    EXPECT_EQ(dogs::regHeldQuestion(dm.Dogs, 1),
              QStringLiteral("Registration # R-01-00001 already belongs to another dog:;   Rex, owned by Ann Baker;;"
                             "Yes goes to that dog and drops the changes made here.;"
                             "No stays here so the number can be corrected."));
    EXPECT_TRUE(dogs::regHeldQuestion(dm.Dogs, 2).contains(QStringLiteral(";   Fido;;")));
    EXPECT_TRUE(dogs::regHeldQuestion(dm.Dogs, 4).contains(QStringLiteral(";   (no registered name);;")));
}
