/*
 * Checks the class counts report against small shows built by ShowFixture: the sort keys that
 * order its classes, the counts table behind it, the page model it lays out and the PDF it writes.
 * Each test builds a TfrmClassCounts from the fixture's data module and scripted prompter, then
 * reads counts() through rowsOf in print order, pages() through the page-text helpers, or the
 * written PDF through pdfWords. Messages the report raises are checked by counting them on the
 * prompter.
 */
#include "paperwork/reports/Uclasscounts.h"

#include "PdfWords.h"
#include "ShowFixture.h"
#include "data/Ucountsbuild.h"
#include "data/Ulookups.h"
#include "paperwork/print/Ureport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// One record of the counts table; d1 and d2 are the two days' counts, and the defaulted == lets
// EXPECT_EQ compare whole vectors of rows.
struct CountRow {
    QString fldkey, section, sortkey, classname;
    int d1, d2;
    bool operator==(const CountRow&) const = default;
};

// Prints a row as its fields joined by bars, so a failed comparison shows readable rows.
std::ostream& operator<<(std::ostream& os, const CountRow& r)
{
    return os << r.fldkey.toStdString() << "|" << r.section.toStdString() << "|" << r.sortkey.toStdString() << "|"
              << r.classname.toStdString() << "|" << r.d1 << "|" << r.d2;
}

// The counts table in its print order.
std::vector<CountRow> rowsOf(dbf::TTzDbf& counts)
{
    std::vector<CountRow> rows;
    // Switches the table to the srtkey order and walks it from its first record, so the caller's
    // table is left past its end in that order.
    counts.SetOrderToTag("srtkey");
    for (counts.First(); !counts.Eof(); counts.Next()) {
        // Trimmed so leading or trailing blanks in the stored text don't enter the comparison.
        auto text = [&](const char* field) { return QString::fromStdString(counts.AsString(field)).trimmed(); };
        rows.push_back({text("fldkey"), text("section"), text("sortkey"), text("classname"),
                        static_cast<int>(counts.AsInteger("d1")), static_cast<int>(counts.AsInteger("d2"))});
    }
    return rows;
}

ShowPlan twoDayPlan(std::vector<EntrySpec> entries)
{
    ShowPlan plan;
    plan.days = 2;
    // One run each of four classes; the expected rows below show Level 1 splitting into divisions
    // A and B.
    plan.runs = QStringLiteral("L1:1 LP:1 J2:1 JP:1");
    plan.entries = std::move(entries);
    return plan;
}

void offerNoRuns(Tdmod& dm, const char* field)
{
    // Writes to whichever ShowDates record is current, so it relies on the fixture leaving the
    // show's own record there.
    dm.ShowDates.SetInteger(field, 0);
    dm.ShowDates.Post();
}

}  // namespace

TEST(ClassCounts, SortKeysFileJuniorClassesAfterTheRegularOnes)
{
    // The division letter is dropped and a leading J becomes Z: L1AR2 sorts as L1R2 and J2R1 as
    // Z2R1, so juniors follow every regular class.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("L1AR2"), QStringLiteral("L1R2")}, {QStringLiteral("L3BR4"), QStringLiteral("L3R4")},
        {QStringLiteral("LPR1"), QStringLiteral("LPR1")},  {QStringLiteral("LVR3"), QStringLiteral("LVR3")},
        {QStringLiteral("J2R1"), QStringLiteral("Z2R1")},  {QStringLiteral("JPR2"), QStringLiteral("ZPR2")}};
    for (const auto& [key, sortKey] : cases)
        EXPECT_EQ(countSortKey(key), sortKey) << key.toStdString();
}

TEST(ClassCounts, OneRowPerOfferedClassCountedPerDay)
{
    EntrySpec gone = entry(QStringLiteral("104"), QStringLiteral("Gone"), {QStringLiteral("D1L1AR1")});
    // Marked deleted, so its day-1 Level 1 A entry must not count: with it, L1AR1's day 1 would be
    // 3.
    gone.deleted = true;
    ShowFixture f(twoDayPlan({
        entry(QStringLiteral("101"), QStringLiteral("Adams"), {QStringLiteral("D1L1AR1"), QStringLiteral("D2L1AR1")}),
        entry(QStringLiteral("102"), QStringLiteral("Baker"), {QStringLiteral("D1L1BR1"), QStringLiteral("D2J2R1")}),
        entry(QStringLiteral("103"), QStringLiteral("Clark"), {QStringLiteral("D1L1AR1"), QStringLiteral("D2JPR1")}),
        gone,
    }));
    // Level 1 run 1 is offered on day 1 only, Puppy on day 2 only: each has one row.
    offerNoRuns(f.dm, "d2_l1_runs");
    offerNoRuns(f.dm, "d1_lp_runs");

    TfrmClassCounts counts(f.dm, f.prompter);
    const QString regular = QStringLiteral("Regular"), juniors = QStringLiteral("Juniors");
    // Worked counts: L1AR1 day 1 is Adams and Clark, 2, day 2 is Adams, 1; L1BR1 is Baker on day
    // 1; Puppy has a row but nobody entered; J2R1 and JPR1 each get one day-2 entry, from Baker
    // and Clark.
    const std::vector<CountRow> expected{
        {QStringLiteral("L1AR1"), regular, QStringLiteral("L1R1"), QStringLiteral("Level 1 - A - Run - 1"), 2, 1},
        {QStringLiteral("L1BR1"), regular, QStringLiteral("L1R1"), QStringLiteral("Level 1 - B - Run - 1"), 1, 0},
        {QStringLiteral("LPR1"), regular, QStringLiteral("LPR1"), QStringLiteral("Level Puppy - Run - 1"), 0, 0},
        {QStringLiteral("J2R1"), juniors, QStringLiteral("Z2R1"), QStringLiteral("JR Intermediate - Run - 1"), 0, 1},
        {QStringLiteral("JPR1"), juniors, QStringLiteral("ZPR1"), QStringLiteral("Pre-JR - Run - 1"), 0, 1},
    };
    EXPECT_EQ(rowsOf(counts.counts()), expected);
    // Rows are keyed by class alone: Adams's day 2 run of Level 1 A, not offered that day,
    // still counts under day 2 of the row day 1 made.
    EXPECT_EQ(f.prompter.count(QStringLiteral("No count Record Found for Field = L1AR1")), 0);
}

// The show-dates window may have been left on another show's definition: the report still
// counts and dates the open show.
TEST(ClassCounts, TheOpenShowsDefinitionIsReportedWhicheverShowDatesRecordIsCurrent)
{
    ShowFixture f(twoDayPlan({entry(QStringLiteral("101"), QStringLiteral("Adams"), {QStringLiteral("D1L1AR1")})}));
    dbf::TTzDbf& dates = f.dm.ShowDates;
    // Appends a second show's dates and leaves it current, with Level 3 runs the open show does
    // not offer.
    dates.Append();
    dates.SetInteger("show_num", 2);
    dates.SetInteger("num_days", 1);
    dates.SetDate("d1_date", "20090704");
    dates.SetInteger("d1_l3_runs", 2);
    dates.Post();
    // Proves the current record is not show 1's, so the checks below would catch a report that
    // read the current record.
    ASSERT_NE(dates.RecNo(), showDatesRecord(dates, 1));

    TfrmClassCounts counts(f.dm, f.prompter);
    EXPECT_EQ(counts.subTitle(), QStringLiteral("Rally Club of Troy - March 15, 2008 thru March 16, 2008"));
    QStringList keys;
    for (const CountRow& row : rowsOf(counts.counts()))
        keys << row.fldkey;
    // No L3 keys: the classes come from show 1's definition, not the appended record.
    EXPECT_EQ(keys, (QStringList{"L1AR1", "L1BR1", "LPR1", "J2R1", "JPR1"}));
    // Moves the table to record 2; the date of day 2 must still be the open show's.
    dates.Go(2);
    EXPECT_EQ(f.dm.showDateOfDay(2), QStringLiteral("03/16/2008"));
}

TEST(ClassCounts, AClassOfferedOnNoDayIsToldOncePerEntryField)
{
    ShowFixture f(twoDayPlan({
        entry(QStringLiteral("101"), QStringLiteral("Adams"), {QStringLiteral("D1L3BR2"), QStringLiteral("D2L3BR2")}),
        entry(QStringLiteral("102"), QStringLiteral("Baker"), {QStringLiteral("D1L1AR1")}),
    }));
    TfrmClassCounts counts(f.dm, f.prompter);
    // Level 3 B run 2 is not offered at all, so each of Adams's two entries in it is told once,
    // while Baker's Level 1 A entry still counts in the first row, whose sort key L1R1 comes
    // first.
    EXPECT_EQ(f.prompter.count(QStringLiteral("No count Record Found for Field = L3BR2")), 2);
    const auto rows = rowsOf(counts.counts());
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().d1, 1);
}

TEST(ClassCounts, TheReportShowsSectionsSubTotalsAndDayTotals)
{
    ShowFixture f(twoDayPlan({
        entry(QStringLiteral("101"), QStringLiteral("Adams"), {QStringLiteral("D1L1AR1"), QStringLiteral("D2L1AR1")}),
        entry(QStringLiteral("102"), QStringLiteral("Baker"), {QStringLiteral("D1L1BR1"), QStringLiteral("D2J2R1")}),
        entry(QStringLiteral("103"), QStringLiteral("Clark"), {QStringLiteral("D1LPR1"), QStringLiteral("D2JPR1")}),
    }));
    TfrmClassCounts counts(f.dm, f.prompter);
    EXPECT_EQ(counts.subTitle(), QStringLiteral("Rally Club of Troy - March 15, 2008 thru March 16, 2008"));
    // Three entries and five classes fit on one page.
    const PageModel model = counts.pages();
    ASSERT_EQ(model.pageCount(), 1);
    const Page& page = model.pages[0];
    const QStringList texts = textsOn(page);

    const TextItem* title = findText(page, QStringLiteral("Class Counts - Summary Of Entries by Day"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->bold);
    EXPECT_DOUBLE_EQ(title->pointSize, 12);
    EXPECT_EQ(title->align, Qt::AlignHCenter);
    EXPECT_NE(findText(page, counts.subTitle()), nullptr);

    // Sections in order with their classes, sub-totals per day, then the day totals. Days 3
    // and 4 print no counts for a two-day show.
    auto at = [&](const QString& t) { return texts.indexOf(t); };
    EXPECT_LT(at(QStringLiteral("Regular")), at(QStringLiteral("Level 1 - A - Run - 1")));
    EXPECT_LT(at(QStringLiteral("Level Puppy - Run - 1")), at(QStringLiteral("Juniors")));
    EXPECT_LT(at(QStringLiteral("Juniors")), at(QStringLiteral("Pre-JR - Run - 1")));
    EXPECT_EQ(findTexts(page, QStringLiteral("Section Sub-Totals")).size(), 2u);

    const TextItem* a = findText(page, QStringLiteral("Level 1 - A - Run - 1"));
    ASSERT_NE(a, nullptr);
    EXPECT_DOUBLE_EQ(a->posMm.x(), 23.3);
    // The row's counts follow its name: day 1, day 2, and blanks for days 3 and 4.
    const int row = at(QStringLiteral("Level 1 - A - Run - 1"));
    EXPECT_EQ(texts.mid(row + 1, 4), (QStringList{QStringLiteral("1"), QStringLiteral("1"), QString(), QString()}));

    const int regularTotals = at(QStringLiteral("Section Sub-Totals"));
    // Regular day 1 is Adams's L1A, Baker's L1B and Clark's Puppy, 3; day 2 is Adams's L1A, 1.
    EXPECT_EQ(texts.mid(regularTotals + 1, 2), (QStringList{QStringLiteral("3"), QStringLiteral("1")}));
    const int juniorTotals = texts.indexOf(QStringLiteral("Section Sub-Totals"), regularTotals + 1);
    // Searching from past the first sub-total finds the juniors' one: nothing on day 1, Baker's J2
    // and Clark's JP make 2 on day 2.
    EXPECT_EQ(texts.mid(juniorTotals + 1, 2), (QStringList{QStringLiteral("0"), QStringLiteral("2")}));
    const int all = at(QStringLiteral("All Entries for Day"));
    // Everything after the label is just the two day totals, 3 and 3; days 3 and 4 add no texts
    // here.
    EXPECT_EQ(texts.mid(all + 1), (QStringList{QStringLiteral("3"), QStringLiteral("3")}));

    // A count is centred in its day column, between the rules.
    const TextItem* count = nullptr;
    for (const PageItem& item : page.items) {
        const auto* t = std::get_if<TextItem>(&item);
        // The first other text at exactly the class name's y is the day-1 count; exact equality is
        // meant, as a row's texts share one y.
        if (t && t->posMm.y() == a->posMm.y() && t != a) {
            count = t;
            break;
        }
    }
    ASSERT_NE(count, nullptr);
    EXPECT_DOUBLE_EQ(count->posMm.x(), 95.3);
    // The column runs from 95.3 to 116.9 mm, so the count is centred in a 21.6 mm box.
    EXPECT_NEAR(count->widthMm, 116.9 - 95.3, 1e-9);
    EXPECT_EQ(count->align, Qt::AlignHCenter);
}

TEST(ClassCounts, ASectionThatWouldNotFitStartsOnTheNextPage)
{
    // Four days of every class and run: more rows than one page holds, so the junior section
    // moves over whole.
    ShowPlan plan;
    plan.days = 4;
    // Nine classes of four runs each over four days.
    plan.runs = QStringLiteral("L1:4 L2:4 L3:4 LP:4 LV:4 J1:4 J2:4 J3:4 JP:4");
    ShowFixture f(plan);
    TfrmClassCounts counts(f.dm, f.prompter);
    const PageModel model = counts.pages();
    ASSERT_EQ(model.pageCount(), 2);
    EXPECT_EQ(findText(model.pages[0], QStringLiteral("Juniors")), nullptr);
    EXPECT_NE(findText(model.pages[1], QStringLiteral("Juniors")), nullptr);
    // One JR Novice run 1 row on page 2, and no Juniors heading on page 1, so the section moved as
    // a whole.
    EXPECT_EQ(findTexts(model.pages[1], QStringLiteral("JR Novice - Run - 1")).size(), 1u);
    EXPECT_NE(findText(model.pages[1], QStringLiteral("All Entries for Day")), nullptr);
    EXPECT_NE(findText(model.pages[1], QStringLiteral("Class Name")), nullptr) << "the page header heads every page";
}

TEST(ClassCounts, ThePdfCarriesTheReportWhereTheModelPutsIt)
{
    // Missing tools fail the test rather than skip it.
    if (!pdfToolsPresent())
        GTEST_FAIL() << "pdftotext and pdfinfo are needed (package poppler-utils)";
    ShowFixture f(twoDayPlan({entry(QStringLiteral("101"), QStringLiteral("Adams"), {QStringLiteral("D1L1AR1")})}));
    const QString pdf = QDir(f.home.path()).filePath(QStringLiteral("counts.pdf"));
    // An empty string means the PDF was written.
    EXPECT_EQ(writeClassCountsPdf(f.dm, f.prompter, pdf), QString());
    const auto words = pdfWords(pdf);
    auto find = [&](const QString& text) -> const PdfWord* {
        for (const PdfWord& w : words)
            if (w.text == text)
                return &w;
        return nullptr;
    };
    const PdfWord* heading = find(QStringLiteral("Name"));  // of "Class Name", bold at x 25.9
    ASSERT_NE(heading, nullptr);
    // Class comes before Name in the same heading, so Name's left edge must lie right of the
    // heading's x plus 6.35 mm.
    EXPECT_GT(heading->xMin, 6.35 + 25.9);
    EXPECT_NE(find(QStringLiteral("Sub-Totals")), nullptr);
    const PdfWord* level = find(QStringLiteral("Level"));
    ASSERT_NE(level, nullptr);
    // The class name's first word must land within half a millimetre of the model's 23.3 mm plus
    // 6.35 mm.
    EXPECT_NEAR(level->xMin, 6.35 + 23.3, 0.5);
    // The document's title metadata carries the report title.
    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Class Counts - Summary Of Entries by Day"));
}
