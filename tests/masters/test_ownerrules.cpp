/*
 * Tests the owner rules that need no window: how a typed state or country is stored, how a typed
 * name splits into last and first, how a Find answer becomes a key for each sort order, and the
 * names each order shows. It then runs seekOwner on a filled Owners table. seekOwner finds by that
 * key in the current order or stays put, and notFoundText gives the message for a miss.
 */
#include "OwnerTable.h"
#include "masters/Uownerrules.h"

#include <gtest/gtest.h>

using namespace owners;

TEST(OwnerRules, ShortStatesAreStoredInCapitals)
{
    // A trimmed state of one or two letters is upper-cased. Anything longer is left exactly as
    // typed, blanks included, as " on t" shows.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"ny", "NY"},     {"Ny", "NY"},       {" ny ", "NY"},         {"n", "N"},
        {"NY", "NY"},     {"", ""},           {"Ontario", "Ontario"}, {"nyc", "nyc"},
        {"new york", "new york"}, {" on t", " on t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stateOnLeaving(QString::fromLatin1(c.typed)), QString::fromLatin1(c.stored)) << c.typed;
}

TEST(OwnerRules, UsaInAnyCaseIsStoredUSA)
{
    // Only the letters usa, in any case and with outer blanks trimmed, become USA; every other
    // text, close ones included, stays as typed.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"uSa", "USA"}, {"usa", "USA"},       {" Usa ", "USA"}, {"USA", "USA"},   {"us", "us"},
        {"usa1", "usa1"}, {"Canada", "Canada"}, {"u s a", "u s a"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(countryOnLeaving(QString::fromLatin1(c.typed)), QString::fromLatin1(c.stored)) << c.typed;
}

TEST(OwnerRules, ATypedNameSplitsAtTheFirstComma)
{
    // Last is what comes before the first comma and first is everything after it, later commas
    // included. With no comma the whole text is the last name and hasComma is false.
    const struct {
        const char* typed;
        const char* last;
        const char* first;
        bool comma;
    } cases[] = {
        {"Smith, John", "Smith", "John", true},
        {"Smith", "Smith", "", false},
        {"Smith,John", "Smith", "John", true},
        {"Smith,  John", "Smith", " John", true},        // one blank only is dropped
        {"Smith, John, Jr", "Smith", "John, Jr", true},
        {"Van Dyke, Mary Ann", "Van Dyke", "Mary Ann", true},
        {", John", "", "John", true},
        {"", "", "", false},
    };
    for (const auto& c : cases) {
        const TypedName name = splitTypedName(QString::fromLatin1(c.typed));
        EXPECT_EQ(name.last, QString::fromLatin1(c.last)) << c.typed;
        EXPECT_EQ(name.first, QString::fromLatin1(c.first)) << c.typed;
        EXPECT_EQ(name.hasComma, c.comma) << c.typed;
    }
}

TEST(OwnerRules, FindReadsTheAnswerByOrder)
{
    // For OWNERID in any letter case, the trimmed answer must be digits and is zero-padded to
    // five, so 12 gives 00012; non-digits or nothing give no key. Text orders are trimmed and
    // upper-cased, and input order is only trimmed.
    const struct {
        std::string tag;
        const char* answer;
        std::optional<QString> key;
    } cases[] = {
        {"OWNERID", "12", QStringLiteral("00012")},
        {"ownerid", " 7 ", QStringLiteral("00007")},
        {"OWNERID", "00012", QStringLiteral("00012")},
        {"OWNERID", "12345", QStringLiteral("12345")},
        {"OWNERID", "abc", std::nullopt},
        {"OWNERID", "", std::nullopt},
        {"NAME", " smi ", QStringLiteral("SMI")},
        {"ZIP", "12180-a", QStringLiteral("12180-A")},
        {"EMAILSRT", "Ann@Example", QStringLiteral("ANN@EXAMPLE")},
        {"", " 3 ", QStringLiteral("3")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findKey(c.tag, QString::fromLatin1(c.answer)), c.key) << c.tag << " " << c.answer;
}

TEST(OwnerRules, EveryOrderNamesItsIndexAndWhatFindAsksFor)
{
    // status names the index; findName is what Find asks for, and among these cases it differs
    // only for Owner ID and Input Order. A tag with no menu entry, such as STATE, falls back to
    // the first order.
    const struct {
        std::string tag;
        const char* status;
        const char* findName;
    } cases[] = {
        {"NAME", "Last Name", "Last Name"},       {"ZIP", "Zip Code", "Zip Code"},
        {"EMAILSRT", "Email Address", "Email Address"}, {"OWNERID", "Owner ID", "ID #"},
        {"", "Input Order", "Record #"},          {"STATE", "Last Name", "Last Name"},  // no menu item: the first
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ownerOrder(c.tag).status, QString::fromLatin1(c.status)) << c.tag;
        EXPECT_EQ(ownerOrder(c.tag).findName, QString::fromLatin1(c.findName)) << c.tag;
    }
    QStringList items;
    // ownerOrders gives the menu entries in menu order, five in all.
    for (const OwnerOrder& o : ownerOrders())
        items << o.item;
    EXPECT_EQ(items, (QStringList{QStringLiteral("Last Name"), QStringLiteral("Zip Code"),
                                  QStringLiteral("Email Address"), QStringLiteral("Owner ID"),
                                  QStringLiteral("Input Order")}));
    EXPECT_EQ(ownerOrder("NAME").hint, QStringLiteral("Sort by Last Name"));
    EXPECT_EQ(ownerOrder("ZIP").hint, QStringLiteral("Sort by Zip Code, Last Name"));
}

using OwnerSeek = OwnerTable;

TEST_F(OwnerSeek, FindsInTheCurrentOrderOrStaysWhereItWas)
{
    // IDs chosen so that a search by the bare number, or by a prefix, lands on the wrong owner.
    addOwners({{"00120", "Al", "Adams", "90210", "al@b.com"},
               {"00012", "Jo", "Smith", "12180", "jo@c.com"},
               {"00001", "Zoe", "Smithers", "12345", "zoe@a.com"},
               {"00013", "Gone", "Smit", "", "", true}});
    // Each case sets the order and starts from record 1, and a miss must leave the table there.
    const struct {
        std::string tag;
        const char* answer;
        const char* foundId;  // nullptr: not found
        const char* message;
    } cases[] = {
        {"OWNERID", "12", "00012", nullptr},
        {"OWNERID", "1", "00001", nullptr},
        {"OWNERID", "120", "00120", nullptr},
        {"OWNERID", "13", "00013", nullptr},  // deleted owners are shown, so found
        {"OWNERID", "2", nullptr, "Could not find ID # 2"},
        {"OWNERID", "abc", nullptr, "Could not find ID # abc"},
        {"NAME", "smith", "00012", nullptr},  // Smith before Smithers
        {"NAME", " SMITHE ", "00001", nullptr},
        {"NAME", "jones", nullptr, "Could not find Last Name JONES"},
        {"ZIP", "1234", "00001", nullptr},
        {"EMAILSRT", "JO@", "00012", nullptr},
        {"EMAILSRT", "x@", nullptr, "Could not find Email Address X@"},
        {"", "3", "00001", nullptr},
        {"", "5", nullptr, "Could not find Record # 5"},
        {"", "0", nullptr, "Could not find Record # 0"},
    };
    dbf::TTzDbf& t = dm.Owners;
    // Because the answer is padded to five before the seek, 12 finds 00012 rather than 00120, and
    // 1 finds 00001. Text keys match as prefixes, so SMITHE reaches Smithers and 1234 reaches zip
    // 12345. In input order the answer is a record number: 3 is the third owner added, while 0 and
    // 5 lie outside the four.
    for (const auto& c : cases) {
        t.SetOrderToTag(c.tag);
        t.Go(1);
        const bool found = seekOwner(t, QString::fromLatin1(c.answer));
        if (c.foundId) {
            EXPECT_TRUE(found) << c.tag << " " << c.answer;
            EXPECT_EQ(current("owner_id"), QString::fromLatin1(c.foundId)) << c.tag << " " << c.answer;
        } else {
            EXPECT_FALSE(found) << c.tag << " " << c.answer;
            EXPECT_EQ(t.RecNo(), 1) << c.tag << " " << c.answer;
            // The message joins the order's find name with the answer: upper-cased for text
            // orders, as typed for ID and record number.
            EXPECT_EQ(notFoundText(c.tag, QString::fromLatin1(c.answer)), QString::fromLatin1(c.message));
        }
    }
}
