/*
 * Tests the exhibitor slips: the slip label stock, the layout of one slip, runs of slips over
 * sheets, the slips PDF, bulk confirmation PDFs with their mail merge list, and the TExhSlipsForm
 * window. Each test builds a show from a ShowPlan through ShowFixture and edits records with
 * setFields. It then calls laySlip, printSlips, writeSlipsPdf or writeConfirmations and checks the
 * resulting Page items, whose positions are in millimetres converted from the slip's 96-dpi design
 * pixels by kMmPerPx. Checks that read PDF text run only when pdftotext is present. The window
 * tests answer dialogs through the fixture's scripted prompter and route printing and modal
 * dialogs into test sinks, so no real printer or dialog is involved.
 */
#include "ShowFixture.h"
#include "TempHome.h"
#include "comms/Uexhslips.h"
#include "data/engine/Udbf.h"
#include "paperwork/labels/Ulabelstock.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/print/Urender.h"
#include "ui/Ugridmodel.h"
#include "ui/Urecordgrid.h"
#include "../paperwork/PdfWords.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

// Millimetres per design pixel: 25.4 mm per inch over 96 pixels per inch, about 0.2646 mm, so the
// 720 px lines of the slip are 190.5 mm wide.
constexpr double kMmPerPx = 25.4 / 96.0;

// Writes fields of one record of a table: text fields from strings, logicals from "T"/"F".
void setFields(dbf::TTzDbf& table, int rec, const std::map<std::string, QString>& values)
{
    // A failed ASSERT here leaves only this helper. The failure is recorded, but the calling test
    // keeps running.
    ASSERT_TRUE(table.Go(rec));
    for (const auto& [field, value] : values) {
        // FieldNo gives a positive number for a known field, and the message names the field that
        // is missing.
        const int no = table.FieldNo(field);
        ASSERT_GT(no, 0) << field;
        // The field type picks the setter. A logical is true only for exactly "T", and dates are
        // passed as strings such as "20200704".
        if (table.FieldInfo(no).type == 'L')
            table.SetBoolean(field, value == QLatin1String("T"));
        else if (table.FieldInfo(no).type == 'D')
            table.SetDate(field, value.toStdString());
        else
            table.SetString(field, value.toStdString());
    }
    // Commits the edits of this record so the slip code that reads the table afterwards sees them.
    table.Post();
}

// Stores one complete secretary record in the show settings. Tests that check the secretary line
// or the print messages call it.
void setSecretary(const GenDefs& settings)
{
    GenDefs::Secretary s;
    s.name = QStringLiteral("Carol Whitaker");
    s.address = QStringLiteral("1450 Hickory Ln");
    s.city = QStringLiteral("Westerville");
    s.state = QStringLiteral("OH");
    s.zip = QStringLiteral("43081");
    s.phone = QStringLiteral("614-555-0187");
    s.email = QStringLiteral("trials@example.org");
    ASSERT_TRUE(settings.setSecretary(s));
}

// Builds on the fixture's entry() by adding the owner number, the registration and a dog name of
// "Dog of " plus the last name. By default it enters the single class field D1L1AR1.
EntrySpec entryOf(const QString& team, const QString& last, const QString& ownerId, const QString& reg,
                  const QStringList& classes = {QStringLiteral("D1L1AR1")})
{
    EntrySpec e = entry(team, last, classes);
    e.ownerId = ownerId;
    e.reg = reg;
    e.dog = QStringLiteral("Dog of ") + last;
    return e;
}

// Seven entries of seven owners, each owner in the owners table with an address.
ShowPlan sevenOwners()
{
    // Owner numbers are zero-padded to five digits (i = 3 gives "00003"), teams run 101 to 107 and
    // registrations R-1 to R-7. The last names Own1 to Own7 make name order equal record order.
    ShowPlan plan;
    for (int i = 1; i <= 7; ++i) {
        const QString id = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        const QString last = QStringLiteral("Own%1").arg(i);
        plan.owners.push_back(owner(id, QStringLiteral("Ann"), last));
        plan.entries.push_back(entryOf(QString::number(100 + i), last, id, QStringLiteral("R-%1").arg(i)));
    }
    return plan;
}

// Lays out the slip of record rec on a page of its own, so positions are relative to the slip's
// top left corner rather than to a sheet.
Page slipOf(ShowFixture& show, int rec)
{
    Page slip;
    laySlip(slip, show.dm, rec, slipTexts(show.dm.settings()));
    return slip;
}

// Converts a point in design pixels to millimetres, e.g. (434, 50) becomes about (114.83, 13.23)
// mm.
QPointF px(double x, double y)
{
    return {x * kMmPerPx, y * kMmPerPx};
}

// The texts of one slip of a sheet: those whose top lies inside the slot.
QStringList textsInSlot(const Page& page, LabelSlot slot)
{
    // The slot's rectangle on the sheet in millimetres. A text belongs to the slot when its top
    // lies inside it.
    const QRectF rect = labelStock(LabelStockId::Slip).slotRectMm(slot, true);
    QStringList texts;
    for (const PageItem& item : page.items) {
        // The 0.01 mm slack keeps a text placed exactly on the slot's top edge despite rounding.
        // The exclusive bottom sends a text at the next slot's top to that slot.
        if (const auto* text = std::get_if<TextItem>(&item); text && text->posMm.y() >= rect.top() - 0.01
                                                             && text->posMm.y() < rect.bottom())
            texts << text->text;
    }
    return texts;
}

}  // namespace

// --- The sheet -------------------------------------------------------------------------------

TEST(SlipStock, IsTheThreeUpLetterSheetOfTheSlips)
{
    const LabelStock& stock = labelStock(LabelStockId::Slip);
    // The dimensions add up: across, 10.2 + 192.4 + 13.3 = 215.9 mm, and down, 7.6 + 3 × 87.6 + 2
    // × 1.3 + 6.4 = 279.4 mm, so three slips fill a Letter page exactly.
    EXPECT_EQ(stock.pageMm, QSizeF(215.9, 279.4));
    EXPECT_EQ(stock.labelMm, QSizeF(192.4, 87.6));
    EXPECT_EQ(stock.marginsMm, QMarginsF(10.2, 7.6, 13.3, 6.4));
    EXPECT_EQ(stock.gapAcrossMm, 0.0);
    EXPECT_EQ(stock.gapDownMm, 1.3);
    EXPECT_EQ(stock.across, 1);
    EXPECT_EQ(stock.down, 3);
    EXPECT_EQ(stock.insetMm, 0.0) << "plain paper: the slip's layout keeps its own distance from the edges";
}

TEST(Slips, SevenEntriesFillThreeSheetsTopToBottomAndTheLastHoldsOne)
{
    // Three slips per sheet puts seven slips on ceil(7/3) = 3 pages. Slip i goes to page i/3, so
    // slip 6 lands alone on page 2, row 1.
    ShowFixture show(sevenOwners());
    LabelSheet sheet(LabelStockId::Slip);
    const LabelRun run = printSlips(show.dm, {}, sheet);
    ASSERT_EQ(run.model.pageCount(), 3);
    ASSERT_EQ(run.placed.size(), 7u);
    // The row is i % 3 + 1: each sheet fills top to bottom before the next sheet starts.
    const int rows[] = {1, 2, 3, 1, 2, 3, 1};
    for (std::size_t i = 0; i < run.placed.size(); ++i) {
        EXPECT_EQ(run.placed[i].page, int(i) / 3);
        EXPECT_EQ(run.placed[i].slot, (LabelSlot{rows[i], 1}));
    }
    // In name order, each slip in its own slot, the column centred across the paper.
    EXPECT_TRUE(textsInSlot(run.model.pages[0], {1, 1}).contains(QStringLiteral("Ann Own1")));
    EXPECT_TRUE(textsInSlot(run.model.pages[0], {3, 1}).contains(QStringLiteral("Ann Own3")));
    EXPECT_TRUE(textsInSlot(run.model.pages[2], {1, 1}).contains(QStringLiteral("Ann Own7")));
    // The last sheet's second slot is empty, so the seventh owner appears only in row 1.
    EXPECT_FALSE(textsInSlot(run.model.pages[2], {2, 1}).contains(QStringLiteral("Ann Own7")));
    const TextItem* club = findText(run.model.pages[0], QStringLiteral("Rally Club of Troy"));
    ASSERT_NE(club, nullptr);
    // Left edge plus half the width is the text's centre, checked against half the paper width,
    // 107.95 mm.
    EXPECT_NEAR(club->posMm.x() + club->widthMm / 2, 215.9 / 2, 0.05) << "the club name is centred on the slip";
    EXPECT_EQ(run.endText(), QStringLiteral("All Done!"));
}

// The correction line, the secretary line and the cutting rule start 2 pixels from the slip's
// left edge; on the sheet they stay there, in the slip's own size.
TEST(Slips, TheLinesAtTheLeftEdgeKeepTheirPlaceAndSizeOnTheSheet)
{
    // The secretary record is built locally here, and each pass of the loop below stores it again.
    ShowFixture show(sevenOwners());
    GenDefs::Secretary s;
    s.name = QStringLiteral("Carol Whitaker");
    s.address = QStringLiteral("1450 Hickory Ln");
    s.city = QStringLiteral("Westerville");
    s.state = QStringLiteral("OH");
    s.zip = QStringLiteral("43081");
    s.phone = QStringLiteral("614-555-0187");
    s.email = QStringLiteral("trials@riverbendrally.example");
    // A secretary line that fills nearly all of its 720 pixels: narrower by the sides' 2 mm it
    // would no longer fit.
    const auto lineWidthMm = [&show] {
        TextItem item;
        item.text = slipTexts(show.dm.settings()).secretaryLine;
        item.family = QStringLiteral("Arial");
        item.pointSize = 9;
        return measureText(item).width;
    };
    // Appends one dot per pass until the secretary line measures within 1.5 mm of the 190.5 mm
    // box. The do-while adds at least one dot.
    do {
        s.address += QLatin1Char('.');
        ASSERT_TRUE(show.dm.settings().setSecretary(s));
    } while (lineWidthMm() < 720 * kMmPerPx - 1.5);
    // A single dot can push the line past the box, so this guard confirms the padded line still
    // fits.
    ASSERT_LT(lineWidthMm(), 720 * kMmPerPx);
    const SlipTexts texts = slipTexts(show.dm.settings());

    LabelSheet sheet(LabelStockId::Slip);
    const LabelRun run = printSlips(show.dm, {}, sheet);
    ASSERT_FALSE(run.placed.empty());
    const QRectF slot = labelStock(LabelStockId::Slip).slotRectMm(run.placed[0].slot, true);
    const Page& page = run.model.pages[0];
    // Both lines have a 720 px box. On the sheet they must start 2 px (about 0.53 mm) right of the
    // slot's left edge and keep the full box width.
    const struct {
        QString text;
        double widthPx;
    } lines[] = {{texts.secretaryLine, 720}, {texts.correctionLine, 720}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.text.toStdString());
        const TextItem* item = findText(page, l.text);
        // On failure, prints every text of the page, which shows when the line was split or cut.
        ASSERT_NE(item, nullptr) << "printed whole: " << textsOn(page).join(QLatin1Char('|')).toStdString();
        EXPECT_NEAR(item->posMm.x() - slot.left(), 2 * kMmPerPx, 0.001);
        EXPECT_NEAR(item->widthMm, l.widthPx * kMmPerPx, 0.001);
        EXPECT_EQ(item->pointSize, 9);
    }
}

TEST(Slips, OneOwnerOrOneDogPrintsItsEntriesNotMarkedDeletedInItsOrder)
{
    // Name order is Abel(2), Baker(3), Cole(4), Dunn(5), Zed(1). Entry 4 is marked deleted, so
    // "all" expects 2, 3, 5, 1.
    ShowPlan plan;
    plan.owners = {owner(QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Abel")),
                   owner(QStringLiteral("00002"), QStringLiteral("Bob"), QStringLiteral("Baker"))};
    // Input order apart from both name and registration order.
    plan.entries = {entryOf(QStringLiteral("1"), QStringLiteral("Zed"), QStringLiteral("00002"), QStringLiteral("R-9")),
                    entryOf(QStringLiteral("2"), QStringLiteral("Abel"), QStringLiteral("00001"), QStringLiteral("R-5")),
                    entryOf(QStringLiteral("3"), QStringLiteral("Baker"), QStringLiteral("00002"), QStringLiteral("R-5")),
                    entryOf(QStringLiteral("4"), QStringLiteral("Cole"), QStringLiteral("00002"), QStringLiteral("R-5")),
                    entryOf(QStringLiteral("5"), QStringLiteral("Dunn"), QStringLiteral("00001"), QStringLiteral("R-50"))};
    // entries[3] is team 4, Cole, owner 00002. It drops out of both "all" and "owner 00002", and
    // owner 00002 keeps 3 then 1.
    plan.entries[3].deleted = true;
    ShowFixture show(plan);
    const struct {
        const char* name;
        SlipChoice choice;
        QStringList teams;
    } cases[] = {
        {"all", {}, {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("1")}},
        {"owner 00002", {SlipChoice::Which::Owner, QStringLiteral("00002"), {}}, {QStringLiteral("3"), QStringLiteral("1")}},
        // R-50 begins with R-5 but is another dog.
        {"dog R-5", {SlipChoice::Which::Dog, {}, QStringLiteral("R-5")}, {QStringLiteral("2"), QStringLiteral("3")}},
        {"unknown dog", {SlipChoice::Which::Dog, {}, QStringLiteral("R-7")}, {}},
    };
    // Puts the table on another order and record before printing, so each case can check that
    // printSlips restores both.
    show.dm.TzDbf1.SetOrderToTag("ARMBAND");
    show.dm.TzDbf1.Go(4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LabelSheet sheet(LabelStockId::Slip);
        const LabelRun run = printSlips(show.dm, c.choice, sheet);
        QStringList teams;
        for (const Page& page : run.model.pages)
            for (const PageItem& item : page.items)
                if (const auto* text = std::get_if<TextItem>(&item); text && text->bold && text->pointSize == 10
                                                                    && text->align == Qt::AlignHCenter)
                    teams << text->text;
        EXPECT_EQ(teams, c.teams);
        EXPECT_EQ(run.endText(), QStringLiteral("All Done!"));
        EXPECT_EQ(show.dm.TzDbf1.CurrentTag(), "ARMBAND") << "the table's order is given back";
        EXPECT_EQ(show.dm.TzDbf1.RecNo(), 4) << "and its record";
    }
}

// --- One slip --------------------------------------------------------------------------------

TEST(Slip, EveryLineStandsWhereTheFormHasIt)
{
    ShowPlan plan;
    // Two days give a Saturday and a Sunday block in the class area, matching the D1 and D2 class
    // fields below.
    plan.days = 2;
    plan.owners = {owner(QStringLiteral("00007"), QStringLiteral("Ann"), QStringLiteral("Abel"))};
    plan.dogs = {{QStringLiteral("R-1"), QStringLiteral("Rex"), QStringLiteral("Border Collie"), QStringLiteral("Rex"),
                  QStringLiteral("00007"), QStringLiteral("Ann"), QStringLiteral("Abel")}};
    EntrySpec e = entryOf(QStringLiteral("101"), QStringLiteral("Abel"), QStringLiteral("00007"), QStringLiteral("R-1"),
                          {QStringLiteral("D1L1AR1"), QStringLiteral("D1L1AR2"), QStringLiteral("D2J1R1")});
    e.dog = QStringLiteral("Rex");
    e.titlesPre = QStringLiteral("CH");
    e.titlesEnd = QStringLiteral("RE");
    e.callname = QStringLiteral("Rexy");
    e.food = true;
    plan.entries = {e};
    ShowFixture show(plan);
    setSecretary(show.dm.settings());
    // The entry's own country "USA" is set here, yet the table below expects the owner's "Canada":
    // the slip prints the owner's country.
    setFields(show.dm.TzDbf1, 1, {{"notes", QStringLiteral("Needs ring 2")}, {"printit", QStringLiteral("T")},
                                  {"country", QStringLiteral("USA")}});
    setFields(show.dm.Owners, 1, {{"address", QStringLiteral("12 Elm St")}, {"zip", QStringLiteral("12180")},
                                  {"country", QStringLiteral("Canada")}});
    // The dog master supplies the other owners and the birth date, printed as "07/04/2020".
    setFields(show.dm.Dogs, 1, {{"owner2", QStringLiteral("Bob Abel")}, {"bdate", QStringLiteral("20200704")}});

    // Each row gives the design-pixel position, box width, point size and weight. A width of 0
    // expects a text item with no box width.
    const Page slip = slipOf(show, 1);
    const struct {
        const char* text;
        double x, y, widthPx, points;
        bool bold;
    } lines[] = {
        {"Rally Club of Troy", 25, 15, 192.4 / kMmPerPx - 50, 14, true},
        {"CH Rex, RE", 15, 43, 365, 10, true},
        {"Classes Entered:", 484, 34, 0, 10, true},
        {"Saturday   03/15/2008", 434, 50, 0, 8, true},
        {"Level 1 - A - Run - 1", 435, 64, 0, 8, false},
        {"Level 1 - A - Run - 2", 435, 78, 0, 8, false},
        {"Sunday     03/16/2008", 591, 50, 0, 8, true},
        {"JR Novice - Run - 1", 591, 64, 0, 8, false},
        {"Birthdate:  07/04/2020", 19, 62, 165, 8, false},
        {"Call Name: ", 217, 62, 0, 9, false},
        {"Rexy", 286, 62, 0, 9, true},
        {"KSRV #:", 17, 81, 42, 8, false},
        {"R-1", 64, 81, 65, 9, false},
        {"Breed: Border Collie", 164, 81, 243, 8, false},
        {"Other Owners: Bob Abel", 18, 100, 407, 8, false},
        {"Needs ring 2", 18, 117, 386, 9, true},
        {"Using FOOD", 131, 134, 0, 9, false},
        {"Team #", 33, 138, 56, 8, false},
        {"101", 34, 153, 59, 10, true},
        {"Jump Ht:  8", 129, 153, 192, 9, false},
        {"Ann Abel", 125, 200, 500, 9, false},
        {"12 Elm St", 125, 217, 500, 9, false},
        {"Troy, NY     12180", 125, 232, 500, 9, false},
        {"Canada", 124, 254, 500, 9, false},
        {"Any Errors?  Please CONTACT the Show Secretary  as soon as possible.", 2, 280, 720, 9, false},
        {"Carol Whitaker   trials@example.org   614-555-0187   1450 Hickory Ln,  Westerville, OH  43081", 2, 295, 720, 9,
         false},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.text);
        const TextItem* item = findText(slip, QString::fromUtf8(l.text));
        ASSERT_NE(item, nullptr) << textsOn(slip).join(QLatin1Char('|')).toStdString();
        EXPECT_NEAR(item->posMm.x(), px(l.x, l.y).x(), 0.001);
        EXPECT_NEAR(item->posMm.y(), px(l.x, l.y).y(), 0.001);
        EXPECT_NEAR(item->widthMm, l.widthPx * kMmPerPx, 0.001);
        EXPECT_EQ(item->pointSize, l.points);
        EXPECT_EQ(item->bold, l.bold);
        EXPECT_EQ(item->family, QStringLiteral("Arial"));
    }
    EXPECT_EQ(findText(slip, QStringLiteral("Rally Club of Troy"))->align, Qt::AlignHCenter);
    EXPECT_EQ(findText(slip, QStringLiteral("101"))->align, Qt::AlignHCenter);
    // The text count must equal the table's row count, so the slip prints no text beyond these
    // rows.
    EXPECT_EQ(std::size(lines), std::size_t(count<TextItem>(slip))) << textsOn(slip).join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(count<LineItem>(slip), 1) << "the cutting rule";
    // The cutting rule is the last item of the slip. It starts at (2, 324) px and is 730 px (about
    // 193.1 mm) long.
    const auto& rule = std::get<LineItem>(slip.items.back());
    EXPECT_NEAR(rule.fromMm.x(), 2 * kMmPerPx, 0.001);
    EXPECT_NEAR(rule.fromMm.y(), 324 * kMmPerPx, 0.001);
    EXPECT_NEAR(rule.toMm.x() - rule.fromMm.x(), 730 * kMmPerPx, 0.001);
}

TEST(Slip, TheOptionalLinesFollowTheEntry)
{
    ShowPlan plan;
    plan.owners = {owner(QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Abel"))};
    plan.dogs = {{QStringLiteral("R-2"), QStringLiteral("Bo"), QStringLiteral("Pug"), QStringLiteral("Bo"),
                  QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Abel")}};
    // Only R-2 is in the dog master, so entries 1 and 3 to 5 have no dog record and no birth date.
    for (int i = 1; i <= 5; ++i)
        plan.entries.push_back(entryOf(QString::number(i), QStringLiteral("Abel%1").arg(i), QStringLiteral("00001"),
                                       QStringLiteral("R-%1").arg(i)));
    ShowFixture show(plan);
    dbf::TTzDbf& t = show.dm.TzDbf1;
    // Record 1: a blank jump height, no food, and a note not flagged for printing. Record 2 is the
    // opposite case on each field, with trailing spaces on its note.
    setFields(t, 1, {{"jmp_ht", QStringLiteral("  ")}, {"use_food", QStringLiteral("F")},
                     {"notes", QStringLiteral("Hidden note")}, {"printit", QStringLiteral("F")}});
    setFields(t, 2, {{"jmp_ht", QStringLiteral("12")}, {"use_food", QStringLiteral("T")},
                     {"notes", QStringLiteral("Shown note  ")}, {"printit", QStringLiteral("T")}});
    // Entry 3's owner is not in the owners table.
    setFields(t, 3, {{"owner_id", QStringLiteral("00099")}});
    // Dog R-2, used by entry 2, gets a blank second owner, which must hide the Other Owners line.
    setFields(show.dm.Dogs, 1, {{"owner2", QStringLiteral("   ")}});

    const Page noHeight = slipOf(show, 1);
    const QStringList one = textsOn(noHeight);
    // With a blank height, no "Jump Ht: " text appears at all, not even an empty label.
    EXPECT_FALSE(one.join(QLatin1Char('|')).contains(QStringLiteral("Jump Ht: ")));
    EXPECT_TRUE(one.contains(QStringLiteral("NOT Using Food")));
    EXPECT_FALSE(one.contains(QStringLiteral("Hidden note"))) << "a note prints only when it is to be printed";
    EXPECT_TRUE(one.contains(QStringLiteral("Birthdate:"))) << "a dog not in the dog master has no birth date";
    EXPECT_TRUE(one.contains(QStringLiteral("Troy, NY")));

    const QStringList two = textsOn(slipOf(show, 2));
    EXPECT_TRUE(two.contains(QStringLiteral("Jump Ht: 12")));
    EXPECT_TRUE(two.contains(QStringLiteral("Using FOOD")));
    EXPECT_TRUE(two.contains(QStringLiteral("Shown note")));
    // Searches the joined texts because a label with nothing after it would still contain this
    // prefix.
    EXPECT_FALSE(two.join(QLatin1Char('|')).contains(QStringLiteral("Other Owners"))) << "blank other owners";

    // Record 3 points at owner 00099, which the owners table lacks. The name comes from the entry
    // itself and no city line is printed.
    const QStringList missing = textsOn(slipOf(show, 3));
    EXPECT_TRUE(missing.contains(QStringLiteral("Ann Abel3"))) << "the entry's own name still prints";
    EXPECT_FALSE(missing.contains(QStringLiteral("Troy, NY"))) << "and no stranger's address";
}

// The owner's country on its own line under the city line, unless it is the club's own; the
// entry's own country field (an old copy, seldom filled) plays no part.
TEST(Slip, TheOwnersCountryPrintsUnlessItIsTheClubsOwn)
{
    // Stored values are trimmed before printing. Any spelling that matches the home country, in
    // any case or with dots, prints no country line, and an empty value prints none either.
    const struct {
        const char* stored;
        const char* printed;  // empty: no country line
    } cases[] = {
        {"Canada", "Canada"}, {" Germany  ", "Germany"}, {"USA", ""},  {"U.S.A.", ""},
        {"united states", ""}, {"US", ""},              {"", ""},
    };
    ShowPlan plan;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QString id = QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        const QString last = QStringLiteral("Own%1").arg(i + 1);
        plan.owners.push_back(owner(id, QStringLiteral("Ann"), last));
        plan.entries.push_back(entryOf(QString::number(101 + i), last, id, QStringLiteral("R-%1").arg(i + 1)));
    }
    ShowFixture show(plan);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        setFields(show.dm.Owners, int(i) + 1, {{"country", QString::fromLatin1(cases[i].stored)}});
        // Every entry carries "Mexico" in its own country field. No output may show it, which
        // proves that field is ignored.
        setFields(show.dm.TzDbf1, int(i) + 1, {{"country", QStringLiteral("Mexico")}});
    }
    QTemporaryDir dir;
    // The PDFs are written in every case; only the word checks below depend on pdftotext.
    const bool pdfTools = pdfToolsPresent();
    const QString pdf = dir.filePath(QStringLiteral("slips.pdf"));
    // An empty string means success; any other return value is the refusal message.
    ASSERT_EQ(writeSlipsPdf(show.dm, {}, pdf), QString());
    const ConfirmationFiles files = writeConfirmations(show.dm, dir.filePath(QStringLiteral("bulk")));
    ASSERT_EQ(files.error, QString());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.stored);
        const int rec = int(i) + 1;
        const Page slip = slipOf(show, rec);
        const TextItem* city = findText(slip, QStringLiteral("Troy, NY"));
        ASSERT_NE(city, nullptr);
        // Collects texts strictly between the city line and the correction line at 280 px. Only
        // the country line may sit there, at 254 px (about 67.2 mm).
        QStringList below;  // the address block's lines under the city line, above the correction line
        for (const PageItem& item : slip.items)
            if (const auto* text = std::get_if<TextItem>(&item);
                text && text->posMm.y() > city->posMm.y() && text->posMm.y() < 280 * kMmPerPx)
                below << text->text;
        EXPECT_EQ(below, *c.printed ? QStringList{QString::fromLatin1(c.printed)} : QStringList{});
        if (*c.printed) {
            const TextItem* country = findText(slip, QString::fromLatin1(c.printed));
            EXPECT_NEAR(country->posMm.y(), 254 * kMmPerPx, 0.001);
            EXPECT_EQ(country->pointSize, 9);
        }
        if (!pdfTools)
            continue;
        // The confirmation PDF of this owner, and the owner's page of the slips of the show.
        QStringList own;
        // written lists the owners' PDFs in name order, Own1 to Own7, which is also i. The mail
        // merge list comes last and is not reached here.
        for (const PdfWord& w : pdfWords(files.written.at(qsizetype(i))))
            own << w.text;
        QStringList page;
        // Three slips per sheet put owner i on PDF page i/3.
        for (const PdfWord& w : pdfWords(pdf))
            if (w.page == int(i) / 3)
                page << w.text;
        for (const QStringList& words : {own, page}) {
            EXPECT_FALSE(words.contains(QStringLiteral("Mexico"))) << "the entry's country field";
            // The word checks also cover "US" alone, so a home country printed in any of these
            // spellings would fail.
            for (const char* home : {"USA", "U.S.A.", "united", "US"})
                EXPECT_FALSE(words.contains(QString::fromLatin1(home))) << home;
        }
        if (*c.printed) {
            EXPECT_TRUE(own.contains(QString::fromLatin1(c.printed))) << own.join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(page.contains(QString::fromLatin1(c.printed)));
        }
    }
}

TEST(Slip, TheDaysOfTheShowFillTheirBlocks)
{
    // The digit after the first character of each class field is its day. For days = 1 only
    // D1L1AR1 is entered, and for days = 3 all three are entered.
    const QStringList classes{QStringLiteral("D1L1AR1"), QStringLiteral("D2L2AR1"), QStringLiteral("D3L3AR1")};
    const struct {
        int days;
        // Day 2's block sits right of day 1 at x = 591 px. Day 3 drops below day 1, to y = 168 px.
        std::vector<std::pair<QString, QPointF>> texts;  // every day heading and class, where it is
    } cases[] = {
        {1, {{QStringLiteral("Saturday   03/15/2008"), px(434, 50)}, {QStringLiteral("Level 1 - A - Run - 1"), px(435, 64)}}},
        {3,
         {{QStringLiteral("Saturday   03/15/2008"), px(434, 50)},
          {QStringLiteral("Level 1 - A - Run - 1"), px(435, 64)},
          {QStringLiteral("Sunday     03/16/2008"), px(591, 50)},
          {QStringLiteral("Level 2 - A - Run - 1"), px(591, 64)},
          {QStringLiteral("Monday     03/17/2008"), px(436, 168)},
          {QStringLiteral("Level 3 - A - Run - 1"), px(436, 182)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        ShowPlan plan;
        plan.days = c.days;
        QStringList entered;
        for (const QString& field : classes)
            if (field.mid(1, 1).toInt() <= c.days)
                entered << field;
        plan.entries = {entryOf(QStringLiteral("1"), QStringLiteral("Abel"), QStringLiteral("00001"), QStringLiteral("R-1"),
                                entered)};
        ShowFixture show(plan);
        const Page slip = slipOf(show, 1);
        std::vector<std::pair<QString, QPointF>> found;
        for (const PageItem& item : slip.items) {
            const auto* text = std::get_if<TextItem>(&item);
            // The class columns lie right of 430 design pixels; "Classes Entered:" heads them.
            if (text && text->posMm.x() > 430 * kMmPerPx && text->text != QLatin1String("Classes Entered:"))
                found.emplace_back(text->text, text->posMm);
        }
        ASSERT_EQ(found.size(), c.texts.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].first, c.texts[i].first);
            EXPECT_NEAR(found[i].second.x(), c.texts[i].second.x(), 0.001);
            EXPECT_NEAR(found[i].second.y(), c.texts[i].second.y(), 0.001);
        }
    }
}

TEST(SlipTexts, TheCorrectionLineIsLine1OrTheDefault)
{
    // A fresh home directory gives default settings: the default correction line, and "Unknown" as
    // the club name.
    TempHome home;
    const GenDefs settings = home.settings();
    EXPECT_EQ(slipTexts(settings).correctionLine,
              QStringLiteral("Any Errors?  Please CONTACT the Show Secretary  as soon as possible."));
    EXPECT_EQ(slipTexts(settings).clubName, QStringLiteral("Unknown"));
    // A comment line that is "Unknown" after right trimming counts as unset, so the default
    // correction line is used.
    ASSERT_TRUE(settings.setCommentLine(QStringLiteral("Unknown   ")));
    EXPECT_EQ(slipTexts(settings).correctionLine, kDefaultCorrectionLine) << "right-trimmed before it is compared";
    // Any other comment line replaces the default unchanged.
    ASSERT_TRUE(settings.setCommentLine(QStringLiteral("Call Carol at 555-0187")));
    EXPECT_EQ(slipTexts(settings).correctionLine, QStringLiteral("Call Carol at 555-0187"));
}

TEST(Slip, HostileAndForeignTextsPrintIntactInTheModelAndThePdf)
{
    ShowPlan plan;
    // Braces, backslashes, quotes, shell and RTF-like sequences, and non-Latin letters must reach
    // both the page model and the PDF without escaping or loss.
    plan.clubName = QStringLiteral("Klub Łódź & Ωmega {Rally}");
    plan.owners = {owner(QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("O'Neil"))};
    EntrySpec e = entryOf(QStringLiteral("7"), QStringLiteral("O'Neil"), QStringLiteral("00001"), QStringLiteral("R-1"));
    e.dog = QStringLiteral("{\\rtf1 Rex} \"$(rm -rf ~)\"");
    e.first = QStringLiteral("Ann & Bob");
    plan.entries = {e};
    ShowFixture show(plan);
    GenDefs::Secretary s;
    s.name = QStringLiteral("Zoë Ægir `whoami`");
    ASSERT_TRUE(show.dm.settings().setSecretary(s));
    setFields(show.dm.TzDbf1, 1, {{"notes", QStringLiteral("Crate {left} \\par; echo $HOME | tee")},
                                  {"printit", QStringLiteral("T")}});
    const QStringList texts = textsOn(slipOf(show, 1));
    for (const QString& wanted :
         {QStringLiteral("Klub Łódź & Ωmega {Rally}"), QStringLiteral("{\\rtf1 Rex} \"$(rm -rf ~)\""),
          QStringLiteral("Ann & Bob O'Neil"), QStringLiteral("Crate {left} \\par; echo $HOME | tee")})
        EXPECT_TRUE(texts.contains(wanted)) << wanted.toStdString();
    // The secretary line combines the name with the other fields, so the test looks for exactly
    // one text that contains the name.
    EXPECT_TRUE(texts.filter(QStringLiteral("Zoë Ægir `whoami`")).size() == 1);

    if (!pdfToolsPresent())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("slips.pdf"));
    ASSERT_EQ(writeSlipsPdf(show.dm, {}, pdf), QString());
    QStringList words;
    for (const PdfWord& w : pdfWords(pdf))
        words << w.text;
    const QString all = words.join(QLatin1Char(' '));
    for (const char* wanted : {"Klub Łódź & Ωmega {Rally}", "{\\rtf1 Rex} \"$(rm -rf ~)\"", "Ann & Bob O'Neil",
                               "Crate {left} \\par; echo $HOME | tee", "Zoë Ægir `whoami`"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(wanted))) << wanted << " in " << all.toStdString();
    // One entry gives one sheet, so the PDF has exactly one page.
    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
}

TEST(SlipsPdf, RefusesWithoutAShowOrAMatchAndWritesNothing)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("s.pdf"));
    {
        ShowPlan plan;
        plan.open = false;
        ShowFixture show(plan);
        // Each refusal returns its own message, and all three use the same path.
        EXPECT_EQ(writeSlipsPdf(show.dm, {}, pdf), QStringLiteral("No show is open."));
    }
    {
        ShowFixture show;
        EXPECT_EQ(writeSlipsPdf(show.dm, {}, pdf), QStringLiteral("The show has no entries."));
    }
    {
        ShowFixture show(sevenOwners());
        EXPECT_EQ(writeSlipsPdf(show.dm, {SlipChoice::Which::Owner, QStringLiteral("00042"), {}}, pdf),
                  QStringLiteral("No entry of the show has the owner number \"00042\"."));
    }
    // None of the three refusals created the file.
    EXPECT_FALSE(QFile::exists(pdf));
}

// --- Confirmations in bulk -------------------------------------------------------------------

TEST(SafeFileStem, KeepsLettersDigitsDashesAndUnderscoresOnly)
{
    // The cases show the rules: runs of spaces and dropped characters collapse into one
    // underscore, and leading dots and dashes and trailing separators are removed. Non-ASCII
    // letters stay, and a stem left empty becomes "owner".
    const struct {
        const char* given;
        const char* stem;
    } cases[] = {
        {"Smith Ann 00012", "Smith_Ann_00012"},
        {"../../etc/passwd", "etcpasswd"},
        {"C:\\Users\\x", "CUsersx"},
        {"O'Neil  \"Bob\" $(rm) `id` & ; |", "ONeil_Bob_rm_id"},
        {"--rf -x", "rf_-x"},
        {"Zoë Łukasz Ωmega", "Zoë_Łukasz_Ωmega"},
        {".hidden", "hidden"},
        {"  ", "owner"},
        {"", "owner"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeFileStem(QString::fromUtf8(c.given)), QString::fromUtf8(c.stem)) << c.given;
    // Long stems are cut to 60 characters.
    EXPECT_EQ(safeFileStem(QString(100, QLatin1Char('a'))).size(), 60);
}

namespace {

// Splits mailmerge.csv as a spreadsheet would (RFC 4180).
std::vector<QStringList> readCsv(const QString& path)
{
    // A file that cannot be opened gives no rows, which fails the size check of the caller.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    // A row ends only at CR LF. A final row without CR LF is dropped, and a bare LF stays inside
    // the field.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes, a doubled quote stands for one literal quote, e.g. "Ann ""Red"""
            // reads as Ann "Red".
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            // A quote opens quoted mode even in the middle of a field. Commas and line ends are
            // then taken literally until the closing quote.
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            row << field;
            field.clear();
            rows.push_back(row);
            row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    return rows;
}

ShowPlan bulkShow()
{
    ShowPlan plan;
    // Owner 00001's quotes and comma must survive in file names and the CSV. Owner 00002 has no
    // e-mail, 00003 an invalid one, and 00004 shares 00002's name but has a valid e-mail.
    OwnerSpec ann = owner(QStringLiteral("00001"), QStringLiteral("Ann \"Red\""), QStringLiteral("Abel, Jr"));
    ann.email = QStringLiteral("ann@example.org");
    OwnerSpec bob = owner(QStringLiteral("00002"), QStringLiteral("Bob"), QStringLiteral("Baker"));
    OwnerSpec cy = owner(QStringLiteral("00003"), QStringLiteral("Cy"), QStringLiteral("../Cole"));
    cy.email = QStringLiteral("not an address");
    OwnerSpec twin = owner(QStringLiteral("00004"), QStringLiteral("Bob"), QStringLiteral("Baker"));
    twin.email = QStringLiteral("bob4@example.org");
    plan.owners = {ann, bob, cy, twin};
    plan.entries = {entryOf(QStringLiteral("1"), QStringLiteral("Abel, Jr"), QStringLiteral("00001"), QStringLiteral("R-1")),
                    entryOf(QStringLiteral("2"), QStringLiteral("Baker"), QStringLiteral("00002"), QStringLiteral("R-2")),
                    entryOf(QStringLiteral("3"), QStringLiteral("Abel, Jr"), QStringLiteral("00001"), QStringLiteral("R-3")),
                    entryOf(QStringLiteral("4"), QStringLiteral("../Cole"), QStringLiteral("00003"), QStringLiteral("R-4")),
                    entryOf(QStringLiteral("5"), QStringLiteral("Baker"), QStringLiteral("00004"), QStringLiteral("R-5")),
                    entryOf(QStringLiteral("6"), QStringLiteral("Dunn"), QStringLiteral("00009"), QStringLiteral("R-6")),
                    entryOf(QStringLiteral("7"), QStringLiteral("Abel, Jr"), QStringLiteral("00001"), QStringLiteral("R-7"))};
    plan.entries[0].first = QStringLiteral("Ann \"Red\"");
    plan.entries[2].first = QStringLiteral("Ann \"Red\"");
    plan.entries[6].first = QStringLiteral("Ann \"Red\"");
    // Entry 7, the third for owner 00001, is deleted, so that owner's PDF may show only R-1 and
    // R-3.
    plan.entries[6].deleted = true;
    // Two entries without an owner number whose names clean to the same file name.
    plan.entries.push_back(entryOf(QStringLiteral("8"), QStringLiteral("O'Neil"), QString(), QStringLiteral("R-8")));
    plan.entries.push_back(entryOf(QStringLiteral("9"), QStringLiteral("ONeil"), QString(), QStringLiteral("R-9")));
    return plan;
}

}  // namespace

TEST(Confirmations, OnePdfPerExhibitorAMailMergeListAndWhomToPost)
{
    ShowFixture show(bulkShow());
    QTemporaryDir dir;
    // A nested folder that does not yet exist; writeConfirmations must create it.
    const QString out = dir.filePath(QStringLiteral("conf/irm"));
    const ConfirmationFiles files = writeConfirmations(show.dm, out);
    ASSERT_EQ(files.error, QString());
    const QString folder = QDir(out).absolutePath();
    auto at = [&](const char* name) { return QDir(folder).filePath(QString::fromUtf8(name)); };
    // In the name order of the entries ("../Cole" sorts first); the namesakes without an
    // owner number get names of their own.
    EXPECT_EQ(files.written, (QStringList{at("Cole_Cy_00003.pdf"), at("Abel_Jr_Ann_Red_00001.pdf"),
                                          at("Baker_Bob_00002.pdf"), at("Baker_Bob_00004.pdf"), at("Dunn_Ann_00009.pdf"),
                                          at("ONeil_Ann.pdf"), at("ONeil_Ann_2.pdf"), at("mailmerge.csv")}));
    for (const QString& file : files.written)
        EXPECT_TRUE(QFileInfo(file).isFile() && QFileInfo(file).absolutePath() == folder) << file.toStdString();
    // Seven PDFs plus mailmerge.csv and no other files, so no temporary files remain after
    // writing.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 8) << "nothing else, no temporary files";
    EXPECT_EQ(files.withoutEmail,
              (QStringList{QStringLiteral("Cy ../Cole (00003), \"not an address\" is not an e-mail address"),
                           QStringLiteral("Bob Baker (00002)"), QStringLiteral("Ann Dunn (00009), not in the owners table"),
                           QStringLiteral("Ann O'Neil, not in the owners table"),
                           QStringLiteral("Ann ONeil, not in the owners table")}));

    // Only owners with a valid e-mail get a row: the header, 00001 and 00004. The 00001 row proves
    // the quote and comma in the name survive CSV quoting.
    const std::vector<QStringList> csv = readCsv(at("mailmerge.csv"));
    ASSERT_EQ(csv.size(), 3u);
    EXPECT_EQ(csv[0], (QStringList{QStringLiteral("owner"), QStringLiteral("email"), QStringLiteral("file")}));
    EXPECT_EQ(csv[1], (QStringList{QStringLiteral("Ann \"Red\" Abel, Jr"), QStringLiteral("ann@example.org"),
                                   at("Abel_Jr_Ann_Red_00001.pdf")}));
    EXPECT_EQ(csv[2], (QStringList{QStringLiteral("Bob Baker"), QStringLiteral("bob4@example.org"), at("Baker_Bob_00004.pdf")}));

    if (!pdfToolsPresent())
        GTEST_SKIP() << "pdftotext is not installed";
    // Ann's two dogs not marked deleted on one slip sheet; nobody else's.
    EXPECT_EQ(pdfInfo(at("Abel_Jr_Ann_Red_00001.pdf"), QStringLiteral("Pages")), QStringLiteral("1"));
    QStringList words;
    for (const PdfWord& w : pdfWords(at("Abel_Jr_Ann_Red_00001.pdf")))
        words << w.text;
    EXPECT_EQ(words.count(QStringLiteral("R-1")), 1);
    EXPECT_EQ(words.count(QStringLiteral("R-3")), 1);
    EXPECT_EQ(words.count(QStringLiteral("R-7")), 0) << "a deleted entry has no slip";
    EXPECT_EQ(words.count(QStringLiteral("R-2")), 0);
}

TEST(Confirmations, AShowWithoutEntriesOrNoShowWritesNothing)
{
    QTemporaryDir dir;
    {
        ShowFixture show;
        // The folder is the temporary directory itself. The check at the end confirms that neither
        // refusal wrote anything into it.
        const ConfirmationFiles files = writeConfirmations(show.dm, dir.path());
        EXPECT_EQ(files.error, QStringLiteral("The show has no entries: no confirmations were written."));
        EXPECT_TRUE(files.written.isEmpty());
    }
    {
        ShowPlan plan;
        plan.open = false;
        ShowFixture show(plan);
        EXPECT_EQ(writeConfirmations(show.dm, dir.path()).error, QStringLiteral("No show is open."));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(Confirmations, TheMenuCommandAsksForTheFolderAndTellsWhomToPost)
{
    ShowFixture show(bulkShow());
    QTemporaryDir dir;
    // nullopt answers the folder prompt as cancelled, so nothing may be written.
    show.prompter.answerFolder(std::nullopt);
    writeConfirmationsInteractive(show.dm, show.prompter);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "cancelled: nothing written";
    show.prompter.clear();

    show.prompter.answerFolder(dir.path());
    writeConfirmationsInteractive(show.dm, show.prompter);
    // After the folder prompt, the only other message is the summary. It counts the seven PDFs and
    // lists, one per line, the owners whose confirmations must go by post.
    ASSERT_EQ(show.prompter.shown().size(), 2u);
    EXPECT_EQ(show.prompter.shown()[0].kind, ScriptedPrompter::Kind::Folder);
    EXPECT_EQ(show.prompter.shown()[1].text,
              QStringLiteral("7 confirmations (PDF) and the mail merge list mailmerge.csv written to\n") + dir.path()
                  + QStringLiteral("\n\nNo e-mail address (mail these by post):\n"
                                   "Cy ../Cole (00003), \"not an address\" is not an e-mail address\n"
                                   "Bob Baker (00002)\nAnn Dunn (00009), not in the owners table\n"
                                   "Ann O'Neil, not in the owners table\nAnn ONeil, not in the owners table"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 8);
    // The chosen folder is remembered in the settings as the last save folder.
    EXPECT_EQ(show.dm.settings().lastSaveFolder(), dir.path());
}

// --- The window ------------------------------------------------------------------------------

namespace {

// Collects every job passed to the print sink. The sink captures this, so a Printed must outlive
// any form that holds its sink and must not be moved.
struct Printed {
    std::vector<PageModel> jobs;
    std::vector<PrintRequest> requests;
    auto sink()
    {
        return [this](const PageModel& model, const PrintRequest& request) {
            jobs.push_back(model);
            requests.push_back(request);
            // Returning true reports every job as printed.
            return true;
        };
    }
};

PrintRequest chosenPrinter()
{
    PrintRequest chosen;
    chosen.printerName = QStringLiteral("Office");
    chosen.copies = 1;
    return chosen;
}

// The team numbers printed, in order.
QStringList teamsOf(const PageModel& model)
{
    QStringList teams;
    for (const Page& page : model.pages)
        for (const PageItem& item : page.items)
            if (const auto* text = std::get_if<TextItem>(&item);
                text && text->bold && text->pointSize == 10 && text->align == Qt::AlignHCenter)
                teams << text->text;
    return teams;
}

}  // namespace

TEST(ExhSlipsWindow, TheChoicesOrderTheTableAndShowTheLowerPanel)
{
    ShowFixture show(sevenOwners());
    // Sets both tables to other orders, so the test can check that the form replaces them on
    // opening and restores them on closing.
    show.dm.TzDbf1.SetOrderToTag("ARMBAND");
    show.dm.openOwners();
    show.dm.Owners.SetOrderToTag("ZIP");
    {
        TExhSlipsForm form(show.dm, show.prompter);
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Print Exhibitor Slips"));
        EXPECT_TRUE(form.choiceButton(SlipChoice::Which::All)->isChecked());
        EXPECT_FALSE(form.lowerPanel()->isVisible());
        EXPECT_EQ(show.dm.TzDbf1.CurrentTag(), "NAME");
        EXPECT_EQ(show.dm.Owners.CurrentTag(), "OWNERID");
        EXPECT_EQ(form.printButton()->text(), QStringLiteral("Print "));
        EXPECT_EQ(form.closeButton()->text(), QStringLiteral("Close"));

        const struct {
            SlipChoice::Which which;
            const char* caption;
            const char* hint;
            const char* tag;
            QStringList columns;
        } cases[] = {
            {SlipChoice::Which::Owner, "Select Owner", "Highlight the Last Name Cell", "NAME",
             {QStringLiteral("LAST"), QStringLiteral("FIRST"), QStringLiteral("REG"), QStringLiteral("DOG")}},
            {SlipChoice::Which::Dog, "Select Dog", "Highlight the Dog Name Cell", "REGNUM",
             {QStringLiteral("REG"), QStringLiteral("DOG"), QStringLiteral("LAST"), QStringLiteral("FIRST")}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.caption);
            // Moves to the last record before each choice, so the check of row 0 proves the choice
            // returns the grid to the first record.
            show.dm.TzDbf1.Last();
            form.choiceButton(c.which)->click();
            EXPECT_TRUE(form.lowerPanel()->isVisible());
            EXPECT_EQ(form.selectCaption()->text(), QString::fromUtf8(c.caption));
            EXPECT_EQ(form.selectHint()->text(), QString::fromUtf8(c.hint));
            EXPECT_TRUE(form.selectCaption()->font().bold());
            EXPECT_EQ(show.dm.TzDbf1.CurrentTag(), c.tag);
            // The grid columns follow the choice: name order shows the name first, and
            // registration order shows the registration first.
            EXPECT_EQ(form.gridModel()->fields().join(QLatin1Char(',')).toUpper(), c.columns.join(QLatin1Char(',')));
            EXPECT_EQ(form.gridModel()->rowCount(), 7);
            EXPECT_EQ(form.grid()->currentIndex().row(), 0) << "on the first record";
        }
        form.choiceButton(SlipChoice::Which::All)->click();
        EXPECT_FALSE(form.lowerPanel()->isVisible());
        EXPECT_EQ(show.dm.TzDbf1.CurrentTag(), "NAME");
    }
    EXPECT_EQ(show.dm.TzDbf1.CurrentTag(), "ARMBAND") << "closing gives the show table its order back";
    EXPECT_EQ(show.dm.Owners.CurrentTag(), "ZIP") << "and the owners table";
}

TEST(ExhSlipsWindow, FindAsksByTheOrderAndKeepsTheLastText)
{
    ShowFixture show(sevenOwners());
    // The last find text is shared by all forms, so it is cleared to keep earlier tests from
    // setting the offered text.
    TExhSlipsForm::lastFindText().clear();
    TExhSlipsForm form(show.dm, show.prompter);
    form.show();
    form.choiceButton(SlipChoice::Which::Owner)->click();

    show.prompter.answerInput(QStringLiteral("own5"));
    form.findButton()->click();
    EXPECT_EQ(show.prompter.shown().back().text, QStringLiteral("Enter Last Name to find: "));
    // With no earlier text, the prompt offers 20 spaces. The search ignores case, so "own5" finds
    // Own5, the fifth row.
    EXPECT_EQ(show.prompter.lastInputValue, QString(20, QLatin1Char(' ')));
    EXPECT_EQ(QString::fromStdString(show.dm.TzDbf1.AsString("last")).trimmed(), QStringLiteral("Own5"));
    EXPECT_EQ(form.grid()->currentIndex().row(), 4);

    show.prompter.answerInput(QStringLiteral("  zz "));
    form.findButton()->click();
    // The message uses the text trimmed and upper-cased, "ZZ".
    EXPECT_EQ(show.prompter.texts().back(), QStringLiteral("Could not find Last Name ZZ"));
    EXPECT_EQ(QString::fromStdString(show.dm.TzDbf1.AsString("last")).trimmed(), QStringLiteral("Own5"))
        << "a miss goes back to where the table was";

    form.choiceButton(SlipChoice::Which::Dog)->click();
    show.prompter.answerInput(std::nullopt);
    form.findButton()->click();
    EXPECT_EQ(show.prompter.shown().back().text, QStringLiteral("Enter KSRV # to find: "));
    // The missed text is offered again, padded to 20. Switching to the dog choice had put the
    // table on its first record, so cancelling leaves record 1.
    EXPECT_EQ(show.prompter.lastInputValue, QStringLiteral("ZZ").leftJustified(20)) << "the last text is offered";
    EXPECT_EQ(show.dm.TzDbf1.RecNo(), 1) << "cancel does nothing";
}

TEST(ExhSlipsWindow, PrintGoesThroughThePrintDialogAndClosesTheWindow)
{
    const struct {
        const char* name;
        SlipChoice::Which which;
        int gridRow;  // the row the secretary moves to in the grid
        QStringList teams;
    } cases[] = {
        {"all", SlipChoice::Which::All, 0,
         {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"), QStringLiteral("104"), QStringLiteral("105"),
          QStringLiteral("106"), QStringLiteral("107")}},
        {"one owner", SlipChoice::Which::Owner, 2, {QStringLiteral("103")}},
        {"one dog", SlipChoice::Which::Dog, 5, {QStringLiteral("106")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFixture show(sevenOwners());
        setSecretary(show.dm.settings());
        Printed printed;
        TExhSlipsForm form(show.dm, show.prompter);
        form.setPrintSink(printed.sink());
        form.show();
        // Key clicks go to the focus widget, which needs the window to be active first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.choiceButton(c.which)->click();
        if (c.which != SlipChoice::Which::All) {
            // The secretary moves down the grid to the owner or dog.
            form.grid()->setFocus();
            for (int i = 0; i < c.gridRow; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            ASSERT_EQ(form.grid()->currentIndex().row(), c.gridRow);
        }
        show.prompter.answerPrint(chosenPrinter());
        form.printButton()->click();
        ASSERT_EQ(printed.jobs.size(), 1u);
        EXPECT_EQ(printed.requests[0].printerName, QStringLiteral("Office"));
        EXPECT_EQ(printed.requests[0].title, QStringLiteral("Print Exhibitor Slips"));
        EXPECT_EQ(teamsOf(printed.jobs[0]), c.teams);
        // The prompter sees the print dialog, titled like the window, and then the closing
        // message.
        EXPECT_EQ(show.prompter.texts(), (QStringList{QStringLiteral("Print Exhibitor Slips"), QStringLiteral("All Done!")}));
        EXPECT_FALSE(form.isVisible()) << "printing closes the window";
    }
}

TEST(ExhSlipsWindow, CancelPrintsNothingAndAbortStopsBeforeTheNextSlip)
{
    ShowFixture show(sevenOwners());
    {
        Printed printed;
        TExhSlipsForm form(show.dm, show.prompter);
        form.setPrintSink(printed.sink());
        form.show();
        // Cancelling the print dialog prints nothing, adds no message and keeps the window open.
        show.prompter.answerPrint(std::nullopt);
        form.printButton()->click();
        EXPECT_TRUE(printed.jobs.empty());
        EXPECT_EQ(show.prompter.texts(), QStringList{QStringLiteral("Print Exhibitor Slips")}) << "and says nothing";
        EXPECT_TRUE(form.isVisible());
    }
    show.prompter.clear();
    Printed printed;
    TExhSlipsForm form(show.dm, show.prompter);
    form.setPrintSink(printed.sink());
    form.show();
    bool abortShown = true;
    // Runs after each printed slip with the count so far. abortShown stays true only if every call
    // saw the window printing and the Abort caption.
    form.setBetweenSlips([&](int done) {
        abortShown = abortShown && form.printing() && form.closeButton()->text() == QLatin1String("Abort Printing");
        // Queued like a real click, so it reaches the button only through the window letting
        // pending input run between slips.
        if (done == 4)
            QMetaObject::invokeMethod(form.closeButton(), "click", Qt::QueuedConnection);
    });
    show.prompter.answerPrint(chosenPrinter());
    form.printButton()->click();
    EXPECT_TRUE(abortShown) << "the Close button reads \"Abort Printing\" while printing";
    ASSERT_EQ(printed.jobs.size(), 1u);
    EXPECT_EQ(teamsOf(printed.jobs[0]).size(), 4);
    EXPECT_EQ(show.prompter.texts().back(), QStringLiteral("Printing aborted"));
    EXPECT_FALSE(form.isVisible());
}

TEST(ExhSlipsWindow, PreviewShowsTheSlipsAndLeavesTheWindowOpen)
{
    ShowFixture show(sevenOwners());
    TExhSlipsForm form(show.dm, show.prompter);
    int pages = 0;
    // Replaces running a modal dialog. It records the page count of the preview and closes the
    // dialog as rejected, without blocking.
    form.setModalRunner([&](QDialog& dialog) {
        if (auto* preview = dynamic_cast<TPreviewForm*>(&dialog))
            pages = preview->pageCount();
        return int(QDialog::Rejected);
    });
    form.show();
    form.previewButton()->click();
    // Seven slips at three per sheet give 3 preview pages.
    EXPECT_EQ(pages, 3);
    EXPECT_TRUE(form.isVisible());
}

TEST(ExhSlipsWindow, WithoutAShowItSaysSoAndPrintsNothing)
{
    ShowPlan plan;
    plan.open = false;
    ShowFixture show(plan);
    Printed printed;
    TExhSlipsForm form(show.dm, show.prompter);
    form.setPrintSink(printed.sink());
    form.show();
    // With no show, Print shows only the refusal, and no print dialog is opened.
    form.printButton()->click();
    EXPECT_EQ(show.prompter.texts(), QStringList{QStringLiteral("No show is open.")});
    EXPECT_TRUE(printed.jobs.empty());
}
