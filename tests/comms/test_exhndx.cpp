/*
 * Tests the exhibitor index at each stage: gathering a show's entries into per-owner blocks,
 * wrapping one line of text, laying blocks out on booklet or full-page printed pages, turning the
 * same blocks into a rich-text listing, and driving these from the print and preview windows.
 * Show-based tests build a ShowFixture from indexShow(), and SetUp then adds owner addresses, a
 * dog co-owner and a breed abbreviation. The layout and listing tests skip the tables and pass
 * hand-made IndexBlock lists to exhibitorIndexPages and exhibitorIndexListing. Helpers pull the
 * TextItems out of a PageModel so their text, size and millimetre positions can be checked against
 * indexGeometry.
 */
#include "comms/Uexhndx.h"
#include "paperwork/list/Ulistform.h"
#include "paperwork/list/Urtfwrite.h"
#include "paperwork/print/Urender.h"
#include "ShowFixture.h"
#include "TempDocuments.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Tolerance for comparing millimetre positions, which come from inch-based sizes and so are rarely
// exact.
constexpr double kEps = 1e-6;
// Geometry is in millimetres while the layout is specified in inches, so expected values are
// written as inches times this factor (a quarter inch is 6.35 mm).
constexpr double kInchMm = 25.4;

// Writes one string field of one record and posts it. ASSERT_TRUE in a void helper returns only
// from this helper, so a failed Go skips the write but the caller carries on, with the test
// already marked failed.
void setField(dbf::TTzDbf& t, int rec, const char* field, const QString& value)
{
    ASSERT_TRUE(t.Go(rec));
    t.SetString(field, value.toStdString());
    t.Post();
}

// Looks up an owner's record number by OWNERID; setOwner treats any value not above zero as not
// found.
int ownerRecord(Tdmod& dm, const QString& id)
{
    return dm.Owners.FindRecNo("OWNERID", id.toStdString());
}

// Fills in address, zip and phone for an owner the plan already created, posting each field
// separately. The braces and backslash given to owner 00002 in SetUp are what the RTF escaping
// test later looks for.
void setOwner(Tdmod& dm, const QString& id, const QString& address, const QString& zip, const QString& phone)
{
    const int rec = ownerRecord(dm, id);
    ASSERT_GT(rec, 0);
    setField(dm.Owners, rec, "address", address);
    setField(dm.Owners, rec, "zip", zip);
    setField(dm.Owners, rec, "phone", phone);
}

// Builds an entry through the fixture's entry() and adds the first name, owner number and
// registration. The registration is what ties team 104 to the dog record R-04, whose co-owner
// SetUp sets.
EntrySpec entryOf(const QString& team, const QString& first, const QString& last, const QString& ownerId,
                  const QString& reg, const QStringList& classes)
{
    EntrySpec e = entry(team, last, classes);
    e.first = first;
    e.ownerId = ownerId;
    e.reg = reg;
    return e;
}

// Adams with one dog; Smith with three dogs of her own and one shared with Bob Smith; Baker
// entered in no class; Young's entry deleted; Zed's owner number missing from the owners table.
ShowPlan indexShow()
{
    // The expected blocks in the first test are derived from this plan; changing an owner, entry
    // or class list here changes those strings.
    ShowPlan plan;
    plan.owners = {owner(QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Smith")),
                   owner(QStringLiteral("00002"), QStringLiteral("Bob"), QStringLiteral("Adams")),
                   owner(QStringLiteral("00003"), QStringLiteral("Cy"), QStringLiteral("Baker")),
                   owner(QStringLiteral("00004"), QStringLiteral("Yvonne"), QStringLiteral("Young"))};
    // Only owner 00002 gets its own city, so its block shows Albany. The other blocks show the
    // city the fixture gives by default, which the expected strings show as Troy.
    plan.owners[1].city = QStringLiteral("Albany");
    // The single dog record, owned by 00001. Its breed is the one that appears in the blocks of
    // the entries that have no breed of their own.
    plan.dogs = {{QStringLiteral("R-04"), QStringLiteral("Duke"), QStringLiteral("Border Collie"), QStringLiteral("Duke"),
                  QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Smith")}};
    // One class list shared by most entries. Team 301 gets an empty list, which makes it the entry
    // in no class.
    const QStringList l1 = {QStringLiteral("D1L1AR1")};
    // Entries are listed out of team order (201 first) so the tests show blocks sorted by owner
    // key and team numbers sorted within a block, not kept in insertion order.
    plan.entries = {entryOf(QStringLiteral("201"), QStringLiteral("Bob"), QStringLiteral("Adams"), QStringLiteral("00002"),
                            QStringLiteral("R-21"), l1),
                    entryOf(QStringLiteral("101"), QStringLiteral("Ann"), QStringLiteral("Smith"), QStringLiteral("00001"),
                            QStringLiteral("R-01"), l1),
                    entryOf(QStringLiteral("102"), QStringLiteral("Ann"), QStringLiteral("Smith"), QStringLiteral("00001"),
                            QStringLiteral("R-02"), {QStringLiteral("D1J1R1")}),
                    entryOf(QStringLiteral("103"), QStringLiteral("Ann"), QStringLiteral("Smith"), QStringLiteral("00001"),
                            QStringLiteral("R-03"), {QStringLiteral("D1LPR1")}),
                    entryOf(QStringLiteral("104"), QStringLiteral("Ann"), QStringLiteral("Smith"), QStringLiteral("00001"),
                            QStringLiteral("R-04"), l1),
                    entryOf(QStringLiteral("301"), QStringLiteral("Cy"), QStringLiteral("Baker"), QStringLiteral("00003"),
                            QStringLiteral("R-31"), {}),
                    entryOf(QStringLiteral("501"), QStringLiteral("Yvonne"), QStringLiteral("Young"), QStringLiteral("00004"),
                            QStringLiteral("R-51"), l1),
                    entryOf(QStringLiteral("601"), QStringLiteral("Zoe"), QStringLiteral("Zed"), QStringLiteral("00009"),
                            QStringLiteral("R-61"), l1)};
    // Only team 201 carries its own breed, so its block shows Beagle while the others show the dog
    // table's breed.
    plan.entries[0].breed = QStringLiteral("Beagle");
    // Index 6 is team 501, owner 00004's only entry. Because it is deleted, that owner appears in
    // no block at all.
    plan.entries[6].deleted = true;
    return plan;
}

class IndexShow : public ::testing::Test {
protected:
    // Runs after f has been built from the plan, so the records it edits already exist. The order
    // at the end is the state the restore test compares against.
    void SetUp() override
    {
        setOwner(f.dm, QStringLiteral("00001"), QStringLiteral("12 Elm St"), QStringLiteral("12180"),
                 QStringLiteral("518-555-0101"));
        setOwner(f.dm, QStringLiteral("00002"), QStringLiteral("{Apt} 4\\B"), QStringLiteral("12203"),
                 QStringLiteral("518-555-0202"));
        // The co-owner written on dog R-04 is what splits team 104 into a block of its own, keyed
        // with the co-owner's name appended.
        const int dog = f.dm.Dogs.FindRecNo("REGNUM", "R-04");
        ASSERT_GT(dog, 0);
        setField(f.dm.Dogs, dog, "owner2", QStringLiteral("Bob Smith"));
        // Breeds row mapping the dog's breed to "BC". The details show this only when short breeds
        // are asked for.
        f.dm.Breeds.Append();
        f.dm.Breeds.SetString("breed_name", "Border Collie");
        f.dm.Breeds.SetString("short_name", "BC");
        f.dm.Breeds.Post();
        // Leaves the entry table in ARMBAND order at its first record. Tests check that building
        // the index returns the table to this state.
        f.dm.TzDbf1.SetOrderToTag("ARMBAND");
        f.dm.TzDbf1.First();
    }

    // Member initialisers run before SetUp, so the show tables exist when SetUp edits them.
    ShowFixture f{indexShow()};
};

// Every text item of a page, in the order added.
std::vector<const TextItem*> textItems(const Page& page)
{
    // Keeps only the TextItem alternatives of the page's item variants. The pointers point into
    // the page and are valid only while the model lives.
    std::vector<const TextItem*> items;
    for (const PageItem& item : page.items)
        if (const auto* t = std::get_if<TextItem>(&item))
            items.push_back(t);
    return items;
}

// Flattens the text items of all pages, page by page, keeping each page's order.
std::vector<const TextItem*> allTexts(const PageModel& model)
{
    std::vector<const TextItem*> items;
    for (const Page& page : model.pages)
        for (const TextItem* t : textItems(page))
            items.push_back(t);
    return items;
}

// Treats every 7-point text as a page-number footer; no other text in these tests uses that size.
// A booklet sheet can contribute two footers, one per half.
QStringList footers(const PageModel& model)
{
    QStringList found;
    for (const Page& page : model.pages)
        for (const TextItem* t : textItems(page))
            if (t->pointSize == 7.0)
                found << t->text;
    return found;
}

// Measures text the way the page model will. It defaults to 8 point, the size of names and details
// lines, so widths can be compared with positions on the page.
double widthOf(const QString& text, double size = 8.0, bool bold = false)
{
    TextItem item;
    item.text = text;
    item.pointSize = size;
    item.bold = bold;
    return measureText(item).width;
}

// Defaults the details and entries so the layout tests need only vary the owner key.
IndexBlock block(const QString& key, const QString& details = QStringLiteral("1 Main St   Troy, NY  12180  [Beagle]"),
                 const QString& entries = QStringLiteral("Entries:  101"))
{
    return {key, details, entries};
}

}  // namespace

// ---- The blocks of a show --------------------------------------------------------------------

TEST_F(IndexShow, BlocksGroupAnOwnersDogsAndKeepCoOwnedDogsApart)
{
    // Both blocks of owner 00001 share these details, because the co-owned dog changes only the
    // key.
    const QString smith = QStringLiteral("12 Elm St   Troy, NY  12180  [Border Collie]");
    // Owner 00003 is missing because the third argument leaves out entries in no class. Owner
    // 00004 is missing because the only entry is deleted. Owner 00009 has no owner record, so only
    // the breed is left in the details.
    const std::vector<IndexBlock> want = {
        {QStringLiteral("Adams, Bob"), QStringLiteral("{Apt} 4\\B   Albany, NY  12203  [Beagle]"), QStringLiteral("Entries:  201")},
        {QStringLiteral("Smith, Ann"), smith, QStringLiteral("Entries:  101, 102, 103")},
        {QStringLiteral("Smith, Ann, Bob Smith"), smith, QStringLiteral("Entries:  104")},
        {QStringLiteral("Zed, Zoe"), QStringLiteral("  [Border Collie]"), QStringLiteral("Entries:  601")},
    };
    EXPECT_EQ(exhibitorIndexBlocks(f.dm, false, false, true), want);
}

TEST_F(IndexShow, BlocksTakePhonesShortBreedsAndTheUnenteredWhenAsked)
{
    // Five blocks: the four above plus owner 00003, whose entry is in no class but is now
    // included. The arguments appear to be phones, short breeds and leave-out-unentered, going by
    // what each call returns.
    const std::vector<IndexBlock> blocks = exhibitorIndexBlocks(f.dm, true, true, false);
    ASSERT_EQ(blocks.size(), 5u);
    EXPECT_EQ(blocks[0].details, QStringLiteral("{Apt} 4\\B   Albany, NY  12203  518-555-0202  [Beagle]"));
    EXPECT_EQ(blocks[1].key, QStringLiteral("Baker, Cy"));
    // Owner 00003 was given no address, zip or phone, so the separators stay and leave runs of
    // blanks around the city.
    EXPECT_EQ(blocks[1].details, QStringLiteral("   Troy, NY      [BC]"));
    EXPECT_EQ(blocks[2].details, QStringLiteral("12 Elm St   Troy, NY  12180  518-555-0101  [BC]"));
    // An owner missing from the owners table has no phone to show either.
    EXPECT_EQ(blocks[4].details, QStringLiteral("  [BC]"));
}

TEST_F(IndexShow, TheEntryTableIsPutBackAtItsFirstRecord)
{
    dbf::TTzDbf& t = f.dm.TzDbf1;
    // Changing the hide flag and moving to record 5 show that the function puts the cursor back at
    // the first record itself, and leaves the hide flag as the caller set it.
    t.SetHideDeletedRecs(false);
    t.Go(5);
    exhibitorIndexBlocks(f.dm, false, false, true);
    EXPECT_EQ(t.CurrentTag(), "ARMBAND");
    EXPECT_FALSE(t.HideDeletedRecs());
    // Record numbers follow the plan order, so team 101, the second entry, is record 2; that is
    // where ARMBAND order starts.
    EXPECT_EQ(t.RecNo(), 2);  // team 101 comes first by team number
}

TEST_F(IndexShow, PhonesArePrintedOnlyInTheFullPageFormat)
{
    IndexChoices choices;
    choices.phones = true;
    // Searches every text of every page for owner 00001's phone number.
    const auto hasPhone = [](const IndexPages& pages) {
        for (const TextItem* t : allTexts(pages.model))
            if (t->text.contains(QStringLiteral("518-555-0101")))
                return true;
        return false;
    };
    // The booklet ignores the phones choice, so the number is absent even when asked for.
    EXPECT_FALSE(hasPhone(exhibitorIndexOfShow(f.dm, IndexFormat::Booklet, choices)));
    EXPECT_TRUE(hasPhone(exhibitorIndexOfShow(f.dm, IndexFormat::FullPage, choices)));
    choices.phones = false;
    EXPECT_FALSE(hasPhone(exhibitorIndexOfShow(f.dm, IndexFormat::FullPage, choices)));
}

TEST_F(IndexShow, AnEntryInNoClassIsPrintedNotButPreviewed)
{
    // The printed index is built without entries that are in no class, while the listing for the
    // preview includes them.
    const IndexPages pages = exhibitorIndexOfShow(f.dm, IndexFormat::Booklet, {});
    for (const TextItem* t : allTexts(pages.model))
        EXPECT_FALSE(t->text.contains(QStringLiteral("Baker"))) << t->text.toStdString();
    const Listing listing = exhibitorIndexListingOfShow(f.dm, {});
    // The three blanks after the key are still written when the details are empty.
    EXPECT_TRUE(listing.plainText().contains(QStringLiteral("Baker, Cy   ")));
}

// ---- Wrapping ----------------------------------------------------------------------------------

TEST(IndexWrap, ALineBreaksAfterTheLastBreakCharacterWithinTheLimit)
{
    // limit is a count of characters, not a width. line is what goes on this line and rest is what
    // is carried to the next.
    struct Case {
        const char* text;
        int limit;
        const char* line;
        const char* rest;
    };
    // Worked case: "12 Elm Street Troy" with limit 10 looks at the first 10 characters, "12 Elm
    // Str". The last break character within them is the blank at index 6, so line is "12 Elm " and
    // rest is "Street Troy". When the text is no longer than the limit, it all goes on the line.
    const Case cases[] = {
        {"12 Elm St", 20, "12 Elm St", ""},
        {"12 Elm St", 9, "12 Elm St", ""},
        {"12 Elm Street Troy", 10, "12 Elm ", "Street Troy"},
        // A break character right after the break is dropped, but only one.
        {"Troy, NY  12180", 5, "Troy,", "NY  12180"},
        {"Troy,   NY", 6, "Troy, ", " NY"},
        {"Smith-Jones Ave", 8, "Smith-", "Jones Ave"},
        {"St. Louis", 5, "St. ", "Louis"},
        {"a,b,c,d", 4, "a,b,", "c,d"},
        // Nothing to break at: the text is cut at the width.
        {"ABCDEFGHIJ", 4, "ABCD", "EFGHIJ"},
        {"ABCDEFGHIJ", 1, "A", "BCDEFGHIJ"},
        // No room at all on the line.
        {"ABC", 0, "", "ABC"},
        {"ABC", -3, "", "ABC"},
        {"", 5, "", ""},
    };
    // SCOPED_TRACE tags each failure with the case's text and limit, because every case runs in
    // this one loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.limit));
        const IndexCut cut = cutIndexLine(QString::fromUtf8(c.text), c.limit);
        EXPECT_EQ(cut.line.toStdString(), c.line);
        EXPECT_EQ(cut.rest.toStdString(), c.rest);
    }
}

TEST(IndexWrap, ACutNeverSplitsALetterPair)
{
    // The non-basic-plane letter is a surrogate pair at indexes 2 and 3, so a cut at 3 would split
    // it. The cut backs off to 2 instead, and line plus rest must still give back the whole text.
    const QString text = QStringLiteral("AB\U0001D400CD");  // a letter outside the basic plane
    const IndexCut cut = cutIndexLine(text, 3);
    EXPECT_EQ(cut.line, QStringLiteral("AB"));
    EXPECT_EQ(cut.line + cut.rest, text);
}

// ---- The printed pages -------------------------------------------------------------------------

TEST(IndexPages, GeometryOfBothFormats)
{
    // Booklet: landscape sheet split into two halves, each with a 3/8-inch outer margin and a
    // half-inch gap between them. Lines are a sixth of an inch (about 4.233 mm) apart.
    const IndexGeometry booklet = indexGeometry(IndexFormat::Booklet, indexSheet(IndexFormat::Booklet));
    EXPECT_NEAR(booklet.lineHeightMm, kInchMm / 6, kEps);  // 67 + 33 pixels at 600 dpi
    EXPECT_EQ(booklet.linesPerPage, 44);                     // 8 printable inches
    EXPECT_NEAR(booklet.topMm, kInchMm / 4, kEps);
    EXPECT_NEAR(booklet.left.leftMm, kInchMm * 3 / 8, kEps);
    EXPECT_NEAR(booklet.left.rightMm, kInchMm * (5.25 - 0.375), kEps);
    EXPECT_NEAR(booklet.right.leftMm, kInchMm * (5.25 + 0.5), kEps);
    EXPECT_NEAR(booklet.right.rightMm, kInchMm * (10.5 - 0.375), kEps);
    EXPECT_NEAR(booklet.footerYMm, kInchMm * (8 - 0.25), kEps);
    EXPECT_TRUE(indexSheet(IndexFormat::Booklet).landscape);

    const IndexGeometry full = indexGeometry(IndexFormat::FullPage, indexSheet(IndexFormat::FullPage));
    // 59 by the printer's count, but the last two would run into the page number.
    EXPECT_EQ(full.linesPerPage, 57);
    // The bottom of the line after the last one must lie on or above the footer's top, so body
    // text can never overlap the page number.
    EXPECT_LE(full.linesPerPage * full.lineHeightMm + full.topMm + full.lineHeightMm, full.footerYMm + kEps);
    EXPECT_NEAR(full.topMm, kInchMm / 2, kEps);
    EXPECT_NEAR(full.left.leftMm, kInchMm * 1.25, kEps);
    EXPECT_NEAR(full.left.rightMm, kInchMm * 7.75, kEps);
    EXPECT_FALSE(indexSheet(IndexFormat::FullPage).landscape);
}

TEST(IndexPages, TheFirstPageHeadsTheIndexAndEachLetterGetsItsHeading)
{
    IndexChoices choices;
    choices.clubName = true;
    choices.showDates = true;
    const std::vector<IndexBlock> blocks = {block(QStringLiteral("Adams, Bob")), block(QStringLiteral("Avery, Al")),
                                            block(QStringLiteral("Smith, Ann"))};
    const IndexPages pages =
        exhibitorIndexPages(blocks, IndexFormat::Booklet, choices, QStringLiteral("Rally {Club}"), QStringLiteral("March 15, 2008"));
    const IndexGeometry g = indexGeometry(IndexFormat::Booklet, pages.model);
    const auto line = [&](int n) { return n * g.lineHeightMm + g.topMm; };
    ASSERT_EQ(pages.model.pageCount(), 1);
    const Page& page = pages.model.pages[0];

    struct Want {
        const char* text;
        int line;
        double size;
        bool bold;
        bool centred;
    };
    const Want wants[] = {
        {"Rally {Club}", 1, 10, true, true},
        {"March 15, 2008", 2, 10, true, true},
        {"-- A --", 5, 9, true, true},
        {"Adams, Bob", 6, 8, false, false},
        {"Avery, Al", 7, 8, false, false},
        {"-- S --", 8, 9, true, true},
        {"Smith, Ann", 9, 8, false, false},
    };
    // Every item shown is Arial and starts at the left half's margin. Centred items span the whole
    // half's width and are centred inside it.
    for (const Want& w : wants) {
        SCOPED_TRACE(w.text);
        const TextItem* t = findText(page, QString::fromUtf8(w.text));
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR(t->posMm.y(), line(w.line), kEps);
        EXPECT_EQ(t->pointSize, w.size);
        EXPECT_EQ(t->bold, w.bold);
        EXPECT_EQ(t->family, kArial);
        EXPECT_NEAR(t->posMm.x(), g.left.leftMm, kEps);
        if (w.centred) {
            EXPECT_EQ(t->align, Qt::AlignHCenter);
            EXPECT_NEAR(t->widthMm, g.left.rightMm - g.left.leftMm, kEps);
        }
    }
    // The title is centred in its line and the skipped one above it.
    const TextItem* title = findText(page, kExhibitorsIndexTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->pointSize, 14.0);
    EXPECT_TRUE(title->bold);
    EXPECT_EQ(title->align, Qt::AlignHCenter);
    const TextMetricsMm m = measureText(*title);
    EXPECT_NEAR(title->posMm.y() - line(3), line(5) - (title->posMm.y() + m.ascent + m.descent), kEps);
    // The text follows the name an eighth of an inch on, team numbers after three blanks.
    const TextItem* text =
        findText(page, QStringLiteral("1 Main St   Troy, NY  12180  [Beagle]   Entries:  101"));
    ASSERT_NE(text, nullptr);
    // Details and team numbers are joined into one text item placed an eighth of an inch after the
    // measured width of the name, on the same line.
    EXPECT_NEAR(text->posMm.x(), g.left.leftMm + widthOf(QStringLiteral("Adams, Bob")) + kInchMm / 8, kEps);
    EXPECT_NEAR(text->posMm.y(), line(6), kEps);
    EXPECT_EQ(footers(pages.model), QStringList{QStringLiteral("Page 1")});
}

TEST(IndexPages, ChoicesChangeNamesSeparationAndTeamNumbers)
{
    const std::vector<IndexBlock> blocks = {block(QStringLiteral("Adams, Bob")), block(QStringLiteral("Smith, Ann"))};
    // Lays out the same two blocks on a full page for each set of choices.
    const auto laid = [&](const IndexChoices& c) {
        return exhibitorIndexPages(blocks, IndexFormat::FullPage, c, QStringLiteral("Club"), QStringLiteral("Dates"));
    };
    // Returns -1 when the text is missing from the first page, so a missing item makes the
    // distance checks fail instead of crashing.
    const auto y = [](const IndexPages& p, const QString& text) {
        const TextItem* t = findText(p.model.pages.at(0), text);
        return t ? t->posMm.y() : -1.0;
    };
    // Full-page line height, taken from the sheet itself, used as the unit for line distances.
    const double h = indexGeometry(IndexFormat::FullPage, indexSheet(IndexFormat::FullPage)).lineHeightMm;

    IndexChoices c;
    // With no separation there are no letter headings, so the two owners sit on consecutive lines
    // even though their initials differ.
    c.separation = LetterSeparation::None;
    IndexPages p = laid(c);
    EXPECT_EQ(findText(p.model.pages[0], QStringLiteral("-- S --")), nullptr);
    EXPECT_NEAR(y(p, QStringLiteral("Smith, Ann")) - y(p, QStringLiteral("Adams, Bob")), h, kEps);
    // Without club name and dates the title goes on line 2 (and the skipped line 1 above it).
    EXPECT_GT(y(p, QStringLiteral("Exhibitors Index")), h + kInchMm / 2);
    EXPECT_LT(y(p, QStringLiteral("Exhibitors Index")), 2 * h + kInchMm / 2);

    // A blank line in place of the heading puts exactly two line heights between the owners.
    c.separation = LetterSeparation::BlankLine;
    p = laid(c);
    EXPECT_NEAR(y(p, QStringLiteral("Smith, Ann")) - y(p, QStringLiteral("Adams, Bob")), 2 * h, kEps);

    // Caps upper-cases the whole key and bold applies to the name item. Turning team numbers off
    // leaves the details alone in their item, with no Entries text anywhere.
    c.capsNames = true;
    c.boldNames = true;
    c.teamNumbers = false;
    p = laid(c);
    const TextItem* name = findText(p.model.pages[0], QStringLiteral("SMITH, ANN"));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->bold);
    EXPECT_NE(findText(p.model.pages[0], QStringLiteral("1 Main St   Troy, NY  12180  [Beagle]")), nullptr);
    for (const TextItem* t : allTexts(p.model))
        EXPECT_FALSE(t->text.contains(QStringLiteral("Entries")));
}

TEST(IndexPages, BookletHalvesAreNumberedFromTheStartPageAcrossSheets)
{
    std::vector<IndexBlock> blocks;
    // 100 owners are more than one half can hold, so the run spreads over three halves. The keys
    // are zero-padded so they sort and match uniquely.
    for (int i = 0; i < 100; ++i)
        blocks.push_back(block(QStringLiteral("Able, Owner %1").arg(i, 3, 10, QLatin1Char('0'))));
    IndexChoices c;
    c.firstPage = 5;
    const IndexPages pages = exhibitorIndexPages(blocks, IndexFormat::Booklet, c, QString(), QString());
    const IndexGeometry g = indexGeometry(IndexFormat::Booklet, pages.model);
    // Numbering starts from firstPage and counts halves, not sheets: three halves on two sheets
    // give pages 5 to 7, and lastPage reports the final number.
    EXPECT_EQ(footers(pages.model), (QStringList{QStringLiteral("Page 5"), QStringLiteral("Page 6"), QStringLiteral("Page 7")}));
    ASSERT_EQ(pages.model.pageCount(), 2);
    EXPECT_EQ(pages.lastPage, 7);
    // Page 5 and 6 share the first sheet, left then right; page 7 is the next sheet's left half.
    const TextItem* p6 = findText(pages.model.pages[0], QStringLiteral("Page 6"));
    ASSERT_NE(p6, nullptr);
    EXPECT_NEAR(p6->posMm.x(), g.right.leftMm, kEps);
    EXPECT_NEAR(p6->posMm.y(), g.footerYMm, kEps);
    const TextItem* p7 = findText(pages.model.pages[1], QStringLiteral("Page 7"));
    ASSERT_NE(p7, nullptr);
    EXPECT_NEAR(p7->posMm.x(), g.left.leftMm, kEps);
    // Every owner is printed once, no line below the last line of a half.
    int names = 0;
    for (const TextItem* t : allTexts(pages.model)) {
        if (t->text.startsWith(QStringLiteral("Able, ")))
            ++names;
        // Every non-footer item must lie at or above the last line's position. Footers are
        // excluded because they sit lower, at footerYMm.
        if (t->pointSize != 7.0) {
            EXPECT_LE(t->posMm.y(), g.linesPerPage * g.lineHeightMm + g.topMm + kEps);
        }
    }
    EXPECT_EQ(names, 100);
}

TEST(IndexPages, StartingOnTheRightSideAndRepeatingTheClubInfo)
{
    std::vector<IndexBlock> blocks;
    // Sixty owners fill the first sheet's right half and run on into the left half of the second
    // sheet.
    for (int i = 0; i < 60; ++i)
        blocks.push_back(block(QStringLiteral("Able, Owner %1").arg(i)));
    IndexChoices c;
    c.startRight = true;
    c.clubName = true;
    c.clubInfoEachPage = true;
    const IndexPages pages = exhibitorIndexPages(blocks, IndexFormat::Booklet, c, QStringLiteral("Rally Club"), QString());
    const IndexGeometry g = indexGeometry(IndexFormat::Booklet, pages.model);
    ASSERT_EQ(pages.model.pageCount(), 2);
    // Nothing on the first sheet's left half.
    for (const TextItem* t : textItems(pages.model.pages[0]))
        EXPECT_GE(t->posMm.x(), g.right.leftMm - kEps) << t->text.toStdString();
    const std::vector<const TextItem*> clubs = findTexts(pages.model.pages[1], QStringLiteral("Rally Club"));
    ASSERT_EQ(clubs.size(), 1u);
    EXPECT_NEAR(clubs[0]->posMm.x(), g.left.leftMm, kEps);
    EXPECT_NEAR(clubs[0]->posMm.y(), g.lineHeightMm + g.topMm, kEps);
    EXPECT_EQ(findText(pages.model.pages[1], kExhibitorsIndexTitle), nullptr);
}

TEST(IndexPages, LongTextsWrapOntoIndentedLinesInsideTheHalf)
{
    QString address;
    // 24 comma-separated pieces, far wider than any half, so the details must wrap several times
    // at commas or blanks. The 180 W's have no break character, so they can only be cut at the
    // width.
    for (int i = 0; i < 24; ++i)
        address += QStringLiteral("Long Road %1, ").arg(i);
    const QString unbroken = QString(180, QLatin1Char('W'));
    const struct {
        IndexFormat format;
        bool rightHalf;
        QString details;
    } cases[] = {{IndexFormat::Booklet, false, address},
                 {IndexFormat::Booklet, true, address},
                 {IndexFormat::FullPage, false, address},
                 {IndexFormat::Booklet, false, unbroken},
                 {IndexFormat::FullPage, false, unbroken}};
    // Each case wraps one block's details in one half or on the full page, with team numbers off
    // so the details are the only text that wraps.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.details.left(12).toStdString() + (c.rightHalf ? " right" : " left"));
        IndexChoices choices;
        choices.startRight = c.rightHalf;
        choices.teamNumbers = false;
        const IndexPages pages = exhibitorIndexPages({block(QStringLiteral("Adams, Bob"), c.details)}, c.format, choices,
                                                     QString(), QString());
        const IndexGeometry g = indexGeometry(c.format, pages.model);
        const IndexHalf half = c.rightHalf ? g.right : g.left;
        std::vector<const TextItem*> lines;
        // Wrapped lines are the 8-point items other than the name. The name itself can also wrap
        // in principle, but this key is short.
        for (const TextItem* t : allTexts(pages.model))
            if (t->pointSize == 8.0 && t->text != QStringLiteral("Adams, Bob"))
                lines.push_back(t);
        ASSERT_GE(lines.size(), 3u);
        const TextItem* name = findText(pages.model.pages.back(), QStringLiteral("Adams, Bob"));
        ASSERT_NE(name, nullptr);
        // The first piece shares the name's line. Each later piece is indented half an inch from
        // the half's margin, sits one line below the previous one and has width 0, unlike the
        // centred items.
        EXPECT_NEAR(lines[0]->posMm.y(), name->posMm.y(), kEps);
        QString joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const TextItem* t = lines[i];
            const double room = half.rightMm - t->posMm.x();
            EXPECT_LE(widthOf(t->text), room + kEps) << i;
            if (i > 0) {
                EXPECT_NEAR(t->posMm.x(), half.leftMm + kInchMm / 2, kEps) << i;
                EXPECT_NEAR(t->posMm.y() - lines[i - 1]->posMm.y(), g.lineHeightMm, kEps) << i;
                EXPECT_EQ(t->widthMm, 0.0);
            }
            joined += t->text;
        }
        // With no break character, joined pieces must reproduce the text exactly. Adding one more
        // W to a full line must overflow, which shows each line takes as many characters as fit.
        if (c.details == unbroken) {
            // Cut at the width: nothing lost, and each full line as long as the characters allow.
            EXPECT_EQ(joined, unbroken);
            EXPECT_GT(widthOf(lines[1]->text + QLatin1Char('W')), half.rightMm - lines[1]->posMm.x());
        } else {
            // Broken after a comma (the blank after it dropped) or a blank.
            for (std::size_t i = 0; i + 1 < lines.size(); ++i)
                EXPECT_TRUE(lines[i]->text.endsWith(QLatin1Char(',')) || lines[i]->text.endsWith(QLatin1Char(' ')))
                    << lines[i]->text.toStdString();
            // Blanks are removed before comparing because a blank right after a break is dropped.
            EXPECT_EQ(QString(joined).remove(QLatin1Char(' ')), QString(address).remove(QLatin1Char(' ')));
        }
        // The first line on the left half and the full page stops a left margin short.
        if (!c.rightHalf) {
            // Character limit for the first line: the room after the name, less one more margin,
            // divided by the width of "x". For example, 60 mm of room less a 9.5 mm margin, over a
            // 1.8 mm "x", gives 28 characters.
            const int limit = static_cast<int>((half.rightMm - lines[0]->posMm.x() - half.leftMm) / widthOf(QStringLiteral("x")));
            EXPECT_LE(lines[0]->text.size(), limit);
        }
    }
}

TEST(IndexPages, ANameWiderThanTheHalfGoesOnAsManyLinesAsItNeeds)
{
    const QString key = QStringLiteral("Featherstonehaugh-Cholmondeley, Wilhelmina, ")
                        + QStringLiteral("Maximilian Featherstonehaugh-Cholmondeley and Bartholomew Featherstonehaugh");
    IndexChoices c;
    c.boldNames = true;
    // Bold names are wider, so this checks wrapping is measured with the bold font that is
    // actually drawn.
    const IndexPages pages = exhibitorIndexPages({block(key)}, IndexFormat::Booklet, c, QString(), QString());
    const IndexGeometry g = indexGeometry(IndexFormat::Booklet, pages.model);
    QString joined;
    for (const TextItem* t : allTexts(pages.model)) {
        // Bold 8-point items are name pieces and plain 8-point items are details; each must end
        // inside the left half.
        if (t->bold && t->pointSize == 8.0) {
            EXPECT_LE(t->posMm.x() + widthOf(t->text, 8.0, true), g.left.rightMm + kEps) << t->text.toStdString();
            joined += t->text;
        }
        if (t->pointSize == 8.0 && !t->bold) {
            EXPECT_LE(t->posMm.x() + widthOf(t->text), g.left.rightMm + kEps) << t->text.toStdString();
        }
    }
    // simplified() evens out blanks that a break may drop or leave at a line's end, so the pieces
    // must still spell the whole key.
    EXPECT_EQ(joined.simplified(), key.simplified());
}

TEST(IndexPages, AnEmptyShowGivesTheHeadedFirstPage)
{
    // With no blocks the first page still gets the title and its page number, and nothing else.
    const IndexPages pages = exhibitorIndexPages({}, IndexFormat::FullPage, {}, QString(), QString());
    ASSERT_EQ(pages.model.pageCount(), 1);
    EXPECT_EQ(textsOn(pages.model.pages[0]), (QStringList{kExhibitorsIndexTitle, QStringLiteral("Page 1")}));
}

TEST(IndexPages, StoppingBetweenBlocksMarksTheRunAborted)
{
    const std::vector<IndexBlock> blocks = {block(QStringLiteral("Adams, Bob")), block(QStringLiteral("Baker, Cy")),
                                            block(QStringLiteral("Cole, Di"))};
    int asked = 0;
    // The callback is asked before each block and returns false on the third call (asked becomes
    // 3). The third block is never laid out, and the run reports aborted.
    const IndexPages pages = exhibitorIndexPages(blocks, IndexFormat::FullPage, {}, QString(), QString(),
                                                 [&asked] { return ++asked <= 2; });
    EXPECT_TRUE(pages.aborted);
    EXPECT_NE(findText(pages.model.pages[0], QStringLiteral("Baker, Cy")), nullptr);
    EXPECT_EQ(findText(pages.model.pages[0], QStringLiteral("Cole, Di")), nullptr);
}

// ---- The rich-text index -----------------------------------------------------------------------

TEST(IndexListing, LinesSizesAndSeparatorsAsComposed)
{
    // Three blocks under two initials, so each separation choice has a letter change to show.
    const std::vector<IndexBlock> blocks = {block(QStringLiteral("Adams, Bob")), block(QStringLiteral("Avery, Al")),
                                            block(QStringLiteral("Smith, Ann"), QStringLiteral("  [Beagle]"),
                                                  QStringLiteral("Entries:  101, 102"))};
    struct Case {
        LetterSeparation separation;
        bool top;
        bool caps;
        bool teams;
        QStringList lines;
    };
    const QString adams = QStringLiteral("Adams, Bob   1 Main St   Troy, NY  12180  [Beagle]   Entries:  101");
    const QString avery = QStringLiteral("Avery, Al   1 Main St   Troy, NY  12180  [Beagle]   Entries:  101");
    const QString smith = QStringLiteral("Smith, Ann     [Beagle]   Entries:  101, 102");
    const QString title = QStringLiteral("\tExhibitors Index");
    // In the listing, a " " line stands for each letter gap and an empty QString follows each
    // heading. Headings begin with tabs so they land on the 50 pt or 200 pt stop.
    const Case cases[] = {
        {LetterSeparation::Letters, false, false, true,
         {title, QString(), QStringLiteral(" "), QStringLiteral("\t\t-- A --"), QStringLiteral(" "), adams, avery,
          QStringLiteral(" "), QStringLiteral("\t\t-- S --"), QStringLiteral(" "), smith}},
        {LetterSeparation::BlankLine, true, false, true,
         {QStringLiteral("\tClub {x}"), QString(), QStringLiteral("\tMarch 15, 2008"), QString(), title, QString(),
          QStringLiteral(" "), adams, avery, QStringLiteral(" "), smith}},
        {LetterSeparation::None, false, true, false,
         {title, QString(), QStringLiteral("ADAMS, BOB   1 Main St   Troy, NY  12180  [Beagle]"),
          QStringLiteral("AVERY, AL   1 Main St   Troy, NY  12180  [Beagle]"), QStringLiteral("SMITH, ANN     [Beagle]")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join(QLatin1Char('|')).toStdString());
        IndexChoices choices;
        choices.separation = c.separation;
        choices.clubName = c.top;
        choices.showDates = c.top;
        choices.capsNames = c.caps;
        choices.teamNumbers = c.teams;
        const Listing listing =
            exhibitorIndexListing(blocks, choices, QStringLiteral("Club {x}"), QStringLiteral("March 15, 2008"));
        QStringList lines;
        for (const ListingLine& line : listing.lines) {
            lines << line.text;
            EXPECT_EQ(line.family, kArial);
            EXPECT_EQ(line.tabStopsPt, (std::vector<int>{50, 200}));
            const bool heading = line.text.startsWith(QLatin1Char('\t'));
            const int wantSize = line.text == title ? 14 : line.text.contains(QStringLiteral("--")) ? 9 : heading ? 10 : 8;
            EXPECT_EQ(line.pointSize, wantSize) << line.text.toStdString();
            EXPECT_EQ(line.bold, heading) << line.text.toStdString();
        }
        EXPECT_EQ(lines, c.lines);
    }
}

// Owner 00002's braces and backslash stay raw in the listing. writeRtf escapes each brace with a
// backslash and doubles the backslash, so no raw "{Apt}" survives.
TEST_F(IndexShow, TheRtfOfTheIndexEscapesWhatTheNamesHold)
{
    const QByteArray rtf = writeRtf(exhibitorIndexListingOfShow(f.dm, {}));
    EXPECT_TRUE(rtf.contains("\\{Apt\\} 4\\\\B"));
    EXPECT_FALSE(rtf.contains("{Apt}"));
}

// ---- The windows -------------------------------------------------------------------------------

class IndexWindows : public IndexShow {
protected:
    const TempDocuments documents;
};

TEST_F(IndexWindows, EachFormatShowsItsOwnChoices)
{
    // Booklet and full-page forms differ in which controls exist. Phones is offered only on the
    // full page, and the side choice only in the booklet.
    TExhibitorIndexForm booklet(f.dm, f.prompter, IndexFormat::Booklet);
    EXPECT_EQ(booklet.windowTitle(), QStringLiteral("Exhibitor Index"));
    EXPECT_EQ(booklet.findChild<QRadioButton*>(QStringLiteral("Phones0")), nullptr);
    EXPECT_NE(booklet.findChild<QRadioButton*>(QStringLiteral("Side1")), nullptr);
    TExhibitorIndexForm full(f.dm, f.prompter, IndexFormat::FullPage);
    EXPECT_NE(full.findChild<QRadioButton*>(QStringLiteral("Phones0")), nullptr);
    EXPECT_EQ(full.findChild<QRadioButton*>(QStringLiteral("Side1")), nullptr);
    // The defaults.
    const IndexChoices c = booklet.choices();
    EXPECT_TRUE(c.teamNumbers);
    EXPECT_FALSE(c.boldNames || c.capsNames || c.clubName || c.showDates || c.clubInfoEachPage || c.phones
                 || c.shortBreeds || c.startRight);
    EXPECT_EQ(c.firstPage, 1);
    EXPECT_EQ(c.separation, LetterSeparation::Letters);
}

TEST_F(IndexWindows, PrintSendsThePagesTheChoicesAskFor)
{
    TExhibitorIndexForm form(f.dm, f.prompter, IndexFormat::FullPage);
    // Shown and made active so focus and the key clicks below reach the first-page box.
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    std::vector<PageModel> sent;
    form.setPrintSink([&sent](const PageModel& m, const PrintRequest&) {
        sent.push_back(m);
        return true;
    });
    form.findChild<QRadioButton*>(QStringLiteral("Phones0"))->click();
    form.firstPageBox()->setFocus();
    QWidget* box = QApplication::focusWidget();
    ASSERT_NE(box, nullptr);
    // Ctrl+A selects the box's current value, so typing "12" replaces it instead of appending to
    // it.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("12"));
    EXPECT_EQ(form.choices().firstPage, 12);

    // A print dialog answered with no request cancels the job before anything reaches the sink.
    f.prompter.answerPrint(std::nullopt);
    form.printButton()->click();
    EXPECT_TRUE(sent.empty());

    PrintRequest chosen;
    chosen.landscape = true;  // the format decides
    f.prompter.answerPrint(chosen);
    form.printButton()->click();
    ASSERT_EQ(sent.size(), 1u);
    // The sheet comes from the format, so the dialog's landscape request is overridden for the
    // full page.
    EXPECT_FALSE(sent[0].landscape);
    // The typed first page becomes the first footer number, and the phone choice made on the form
    // reaches the pages.
    EXPECT_EQ(footers(sent[0]), QStringList{QStringLiteral("Page 12")});
    bool phone = false;
    for (const TextItem* t : allTexts(sent[0]))
        phone = phone || t->text.contains(QStringLiteral("518-555-0101"));
    EXPECT_TRUE(phone);
    EXPECT_EQ(f.prompter.count(QStringLiteral("All Data sent to Printer")), 1);
    // Printing from the window also leaves the entry table in ARMBAND order.
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "ARMBAND");
}

TEST_F(IndexWindows, EscWhilePrintingAbortsTheJob)
{
    TExhibitorIndexForm form(f.dm, f.prompter, IndexFormat::Booklet);
    bool sent = false;
    form.setPrintSink([&sent](const PageModel&, const PrintRequest&) { return sent = true; });
    f.prompter.answerPrint(PrintRequest{});
    // The key waits in the queue until the job lets the window's messages run.
    QCoreApplication::postEvent(&form, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    form.PrintClick();
    // The job stops before the sink is called, reports both abort messages, never the completion
    // message, and clears the printing flag.
    EXPECT_FALSE(sent);
    EXPECT_EQ(f.prompter.count(QStringLiteral("Printing aborted")), 1);
    EXPECT_EQ(f.prompter.count(QStringLiteral("The print job did not finish printing")), 1);
    EXPECT_EQ(f.prompter.count(QStringLiteral("All Data sent to Printer")), 0);
    EXPECT_FALSE(form.printing());
}

TEST_F(IndexWindows, ThePreviewWindowComposesTheIndexOnPreviewAndSavesIt)
{
    std::unique_ptr<TListForm> form = newViewExhibitorsForm(f.dm, f.prompter);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Preview Exhibitor Index"));
    form->show();
    QApplication::processEvents();
    // The text area and Close button stay hidden until Preview composes the index.
    EXPECT_FALSE(form->textArea()->isVisible());
    EXPECT_FALSE(form->closeButton()->isVisible());
    form->findChild<QRadioButton*>(QStringLiteral("CapsNames0"))->click();
    form->findChild<QRadioButton*>(QStringLiteral("Style2"))->click();
    form->findChild<QPushButton*>(QStringLiteral("Preview"))->click();
    EXPECT_TRUE(form->textArea()->isVisible());
    EXPECT_TRUE(form->closeButton()->isVisible());
    const QString text = form->textArea()->toPlainText();
    // The preview applies the caps choice, lists owner 00003 although its entry is in no class,
    // and has no letter headings under the chosen style.
    EXPECT_TRUE(text.contains(QStringLiteral("SMITH, ANN   12 Elm St   Troy, NY  12180  [Border Collie]   Entries:  101, 102, 103")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("BAKER, CY")));
    EXPECT_FALSE(text.contains(QStringLiteral("-- A --")));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ExhibitorIndex.rtf"));
    f.prompter.answerSaveFile(path);
    // Save As asks for a file named ExhibitorIndex.rtf with extension rtf, then writes the same
    // listing as RTF, starting with the RTF header.
    form->command(QStringLiteral("Save As"))->trigger();
    EXPECT_EQ(f.prompter.lastFileRequest().proposedName, QStringLiteral("ExhibitorIndex.rtf"));
    EXPECT_EQ(f.prompter.lastFileRequest().defaultExtension, QStringLiteral("rtf"));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray rtf = saved.readAll();
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("SMITH, ANN"));
}
