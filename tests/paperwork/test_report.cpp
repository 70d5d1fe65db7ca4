/*
 * Checks Report, which runs a data source through bands and returns a PageModel: the title on the
 * first page, a page header and footer on each page, a detail band per row, group headers and
 * footers when a group's field changes, and a summary at the end. Rows and its FedSource feed rows
 * from memory through a callback, and Fixture builds a report with fixed band heights so every
 * expected position can be worked out by hand. Results are read back through findText, findTexts
 * and textsOn, with y in millimetres from the top of the printable area. Two tests cover the
 * fixed-width text output and a source backed by a .dbf table.
 */
#include "paperwork/print/Ureport.h"

#include "data/engine/Udbf.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Rows of (class, dog, score), fed by the program.
struct Rows {
    // Each row holds the class, the dog and the score, in the column order the lookup in source
    // uses.
    std::vector<QStringList> rows;
    FedSource source()
    {
        // The lookup captures this, so the Rows must outlive every source made from it and must
        // stay where it is while one is in use.
        return FedSource(static_cast<int>(rows.size()), {QStringLiteral("cls"), QStringLiteral("dog"), QStringLiteral("score")},
                         [this](const QString& field, int row) {
                             // Any field other than cls or dog reads the score column.
                             const int column = field == QLatin1String("cls") ? 0 : field == QLatin1String("dog") ? 1 : 2;
                             return rows[static_cast<std::size_t>(row)][column];
                         });
    }
};

// Each (class, count) pair adds count rows named class-1, class-2 and so on, each scoring 10 times
// its number: {"A", 2} gives A-1 with 10 and A-2 with 20.
Rows classRows(const std::vector<std::pair<QString, int>>& classes)
{
    Rows r;
    for (const auto& [cls, dogs] : classes) {
        for (int i = 1; i <= dogs; ++i)
            r.rows.push_back({cls, QStringLiteral("%1-%2").arg(cls).arg(i), QString::number(i * 10)});
    }
    return r;
}

// A report with every band 10 mm high (title 20, footer 5) and a detail that prints the dog.
struct Fixture {
    Report report;
    // The footer's computed text captures this and asks the report for its page number each time
    // it is evaluated, so a Fixture must stay where it was built.
    Fixture()
    {
        report.title.heightMm = 20;
        // The title text sits 2 mm into its 20 mm band.
        report.title.addText(QStringLiteral("TitleText"), {50, 2}, QStringLiteral("Title"));
        report.pageHeader.heightMm = 10;
        report.pageHeader.addText(QStringLiteral("HeaderText"), {0, 0}, QStringLiteral("Header"));
        report.detail.heightMm = 10;
        // The dog sits 1 mm into each detail band, so a band starting at y shows its dog at y + 1.
        report.detail.addField(QStringLiteral("Dog"), {20, 1}, QStringLiteral("dog"));
        report.pageFooter.heightMm = 5;
        report.pageFooter.addComputed(QStringLiteral("PageNo"), {0, 0},
                                      [this] { return QStringLiteral("p%1").arg(report.pageNumber()); });
    }

    // A group on the class, its header (10 mm) showing the class.
    ReportGroup& addClassGroup()
    {
        ReportGroup& cls = report.addGroup(QStringLiteral("Class"), QStringLiteral("cls"));
        cls.header.heightMm = 10;
        cls.header.addField(QStringLiteral("ClassName"), {0, 0}, QStringLiteral("cls"));
        return cls;
    }
};

// Returning -1 for a missing text makes position checks fail rather than dereference null.
double yOf(const Page& page, const QString& text)
{
    const TextItem* item = findText(page, text);
    return item ? item->posMm.y() : -1;
}

int countStarting(const Page& page, const QString& prefix)
{
    int n = 0;
    for (const QString& t : textsOn(page))
        n += t.startsWith(prefix) ? 1 : 0;
    return n;
}

}  // namespace

TEST(Report, LaysBandsOutDownThePageAndBreaksWhenFull)
{
    Fixture f;
    Rows rows = classRows({{QStringLiteral("A"), 30}});
    FedSource source = rows.source();
    const PageModel model = f.report.run(source);

    // Printable height 266.7: page 1 holds title 20 + header 10 + 23 details; footer 5 at the bottom.
    ASSERT_EQ(model.pageCount(), 2);
    // Page 1 holds 20 + 10 + 23 × 10 = 260 mm of bands plus the 5 mm footer, 265 mm in all; a 24th
    // detail would need 275 mm.
    const Page& one = model.pages[0];
    EXPECT_DOUBLE_EQ(yOf(one, QStringLiteral("Title")), 2);
    EXPECT_DOUBLE_EQ(yOf(one, QStringLiteral("Header")), 20);
    EXPECT_DOUBLE_EQ(yOf(one, QStringLiteral("A-1")), 31);
    // Detail 23 starts 22 bands below the first one at 30, so its dog is at 251.
    EXPECT_DOUBLE_EQ(yOf(one, QStringLiteral("A-23")), 30 + 22 * 10 + 1);
    EXPECT_EQ(countStarting(one, QStringLiteral("A-")), 23);
    // The footer is pinned to the foot of the printable area, 261.7 mm, not placed right after the
    // last detail.
    EXPECT_NEAR(yOf(one, QStringLiteral("p1")), 266.7 - 5, 1e-9);

    const Page& two = model.pages[1];
    EXPECT_EQ(findText(two, QStringLiteral("Title")), nullptr) << "the title is on the first page only";
    EXPECT_DOUBLE_EQ(yOf(two, QStringLiteral("Header")), 0);
    // On later pages the header takes 0 to 10, so A-24's band starts at 10 and its dog is at 11.
    EXPECT_DOUBLE_EQ(yOf(two, QStringLiteral("A-24")), 11);
    EXPECT_EQ(countStarting(two, QStringLiteral("A-")), 7);
    EXPECT_NE(findText(two, QStringLiteral("p2")), nullptr);
}

TEST(Report, AnEmptySourceStillGivesOnePageWithTitleHeaderSummaryAndFooter)
{
    Fixture f;
    f.report.summary.heightMm = 10;
    f.report.summary.addText(QStringLiteral("End"), {0, 0}, QStringLiteral("The End"));
    // The group header has no height set and there are no rows, so its text must not appear.
    f.report.addGroup(QStringLiteral("Class"), QStringLiteral("cls")).header.addText(QStringLiteral("G"), {0, 0}, QStringLiteral("Group"));
    Rows rows;
    FedSource source = rows.source();
    const PageModel model = f.report.run(source);
    ASSERT_EQ(model.pageCount(), 1);
    // Texts come out in the order their bands were laid out.
    EXPECT_EQ(textsOn(model.pages[0]),
              (QStringList{QStringLiteral("Title"), QStringLiteral("Header"), QStringLiteral("The End"), QStringLiteral("p1")}));
}

TEST(Report, GroupsBreakOnTheirFieldWithFootersAndSums)
{
    Fixture f;
    ReportGroup& cls = f.addClassGroup();
    cls.footer.heightMm = 10;
    // The footer sums score over the current Class group; the 3 rows of B give 10 + 20 + 30 = 60.
    cls.footer.addSum(QStringLiteral("ClassSum"), {0, 0}, QStringLiteral("score"), QStringLiteral("Class"));
    f.report.summary.heightMm = 10;
    // An empty group name sums over the whole report, 30 + 60 = 90, and one decimal prints it as
    // 90.0.
    f.report.summary.addSum(QStringLiteral("AllSum"), {0, 0}, QStringLiteral("score"), QString()).decimals = 1;

    Rows rows = classRows({{QStringLiteral("A"), 2}, {QStringLiteral("B"), 3}});
    FedSource source = rows.source();
    const PageModel model = f.report.run(source);
    ASSERT_EQ(model.pageCount(), 1);
    EXPECT_EQ(textsOn(model.pages[0]),
              (QStringList{QStringLiteral("Title"), QStringLiteral("Header"), QStringLiteral("A"), QStringLiteral("A-1"),
                           QStringLiteral("A-2"), QStringLiteral("30"), QStringLiteral("B"), QStringLiteral("B-1"),
                           QStringLiteral("B-2"), QStringLiteral("B-3"), QStringLiteral("60"), QStringLiteral("90.0"),
                           QStringLiteral("p1")}));
}

TEST(Report, NewPagePerGroupRestartsPageSetsAndCountsThemInTwoPasses)
{
    Fixture f;
    // The page-set item shows Page n of m, counted within each run of pages since the last
    // restart.
    f.report.pageHeader.addPageSet(QStringLiteral("PageSet"), {150, 0});
    ReportGroup& cls = f.addClassGroup();
    cls.newPage = true;
    cls.restartPageNumbers = true;
    int passes = 0;
    // Counting passes shows the report is laid out twice: the number of pages in each set is known
    // only after a first run.
    f.report.onStartPass = [&] { ++passes; };

    // A: 30 dogs (2 pages), B: 3 dogs (1 page), C: 50 dogs (3 pages).
    Rows rows = classRows({{QStringLiteral("A"), 30}, {QStringLiteral("B"), 3}, {QStringLiteral("C"), 50}});
    FedSource source = rows.source();
    const PageModel model = f.report.run(source);
    EXPECT_EQ(passes, 2);
    ASSERT_EQ(model.pageCount(), 6);
    const QStringList expected{QStringLiteral("Page 1 of 2"), QStringLiteral("Page 2 of 2"), QStringLiteral("Page 1 of 1"),
                               QStringLiteral("Page 1 of 3"), QStringLiteral("Page 2 of 3"), QStringLiteral("Page 3 of 3")};
    const QStringList heads{QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B"),
                            QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("C")};
    for (int p = 0; p < model.pageCount(); ++p) {
        const Page& page = model.pages[static_cast<std::size_t>(p)];
        EXPECT_NE(findText(page, expected[p]), nullptr) << "page " << p + 1;
        // The group header heads each page its group continues on, under the page header.
        EXPECT_DOUBLE_EQ(yOf(page, heads[p]), p == 0 ? 30 : 10) << "page " << p + 1;
        EXPECT_NE(findText(page, QStringLiteral("p%1").arg(p + 1)), nullptr) << "page numbers run through the report";
    }
    // Class B starts its own page and fits all three of its dogs there.
    EXPECT_EQ(countStarting(model.pages[2], QStringLiteral("B-")), 3);
}

TEST(Report, AGroupOnAFieldTheSourceLacksPrintsItsHeaderOnceAndNeverBreaks)
{
    Fixture f;
    // The source has no field by this name, so the group's value never changes: its header prints
    // once at the start and its footer once at the end.
    ReportGroup& block = f.report.addGroup(QStringLiteral("Block"), QStringLiteral("nosuchfield"));
    block.header.heightMm = 10;
    block.header.addText(QStringLiteral("BlockText"), {0, 0}, QStringLiteral("Block"));
    block.footer.heightMm = 10;
    block.footer.addText(QStringLiteral("BlockEnd"), {0, 0}, QStringLiteral("Block end"));
    Rows rows = classRows({{QStringLiteral("A"), 2}, {QStringLiteral("B"), 2}});
    FedSource source = rows.source();
    const PageModel model = f.report.run(source);
    ASSERT_EQ(model.pageCount(), 1);
    EXPECT_EQ(findTexts(model.pages[0], QStringLiteral("Block")).size(), 1u);
    EXPECT_EQ(findTexts(model.pages[0], QStringLiteral("Block end")).size(), 1u);
    // Title 20, page header 10, group header 10 and four 10 mm details put the footer at 80.
    EXPECT_DOUBLE_EQ(yOf(model.pages[0], QStringLiteral("Block end")), 30 + 10 + 4 * 10);
}

TEST(Report, DetailCapacityFollowsTheHookBeforeEachPageHeader)
{
    Fixture f;
    ReportGroup& cls = f.report.addGroup(QStringLiteral("Class"), QStringLiteral("cls"));
    cls.newPage = true;
    cls.restartPageNumbers = true;
    // The hook runs before each band; before a page header it sets how many details the coming
    // page may hold: 3 on the first page of a set and 5 after that.
    f.report.beforeBand = [&](ReportBand& band) {
        if (band.kind() == BandKind::PageHeader)
            f.report.setDetailCapacity(f.report.pageInSet() == 1 ? 3 : 5);
    };
    Rows rows = classRows({{QStringLiteral("A"), 9}, {QStringLiteral("B"), 2}});
    FedSource source = rows.source();
    const PageModel model = f.report.run(source);
    std::vector<int> perPage;
    for (const Page& page : model.pages)
        perPage.push_back(countStarting(page, QStringLiteral("A-")) + countStarting(page, QStringLiteral("B-")));
    // A's nine dogs fill 3, then 5, then 1; B starts a new set on a new page, which allows 3
    // again, so its 2 dogs fit.
    EXPECT_EQ(perPage, (std::vector<int>{3, 5, 1, 2}));
}

TEST(Report, ItemsAndBandsShowAndHideWhileRunning)
{
    Fixture f;
    f.report.detail.addText(QStringLiteral("Star"), {0, 1}, QStringLiteral("*"));
    // Before each detail the star is made visible again, so hiding it after each detail does not
    // carry over into the next row: both rows show it.
    f.report.beforeBand = [&](ReportBand& band) {
        if (band.kind() == BandKind::Detail) {
            band.item(QStringLiteral("Star"))->visible = f.report.item(QStringLiteral("Dog")) != nullptr;
        }
    };
    f.report.afterDetail = [&] { f.report.setVisible(QStringLiteral("Star"), false); };
    // setVisible reports whether it found the named item or band.
    EXPECT_TRUE(f.report.setVisible(QStringLiteral("Title"), false));
    EXPECT_FALSE(f.report.setVisible(QStringLiteral("NoSuchThing"), false));

    Rows rows = classRows({{QStringLiteral("A"), 2}});
    FedSource source = rows.source();
    const PageModel model = f.report.run(source);
    ASSERT_EQ(model.pageCount(), 1);
    EXPECT_EQ(findText(model.pages[0], QStringLiteral("Title")), nullptr);
    EXPECT_DOUBLE_EQ(yOf(model.pages[0], QStringLiteral("Header")), 0) << "a hidden band takes no room";
    EXPECT_EQ(findTexts(model.pages[0], QStringLiteral("*")).size(), 2u);
}

TEST(Report, FieldHooksComputedTextsAndBlocksFillTheBand)
{
    Fixture f;
    // The hook gets the field's value and returns the text to print; A-2 becomes a single space.
    f.report.detail.item(QStringLiteral("Dog"))->textHook = [](const QString& value) {
        return value.endsWith(QLatin1String("-2")) ? QStringLiteral(" ") : value;
    };
    int row = 0;
    // The counter goes up each time the computed text is evaluated, once per detail row.
    f.report.detail.addComputed(QStringLiteral("Row"), {100, 1}, [&] { return QStringLiteral("row %1").arg(++row); });
    // The block lays out one line per row so far: the band grows to hold it.
    f.report.detail.addBlock(QStringLiteral("Lines"), {10, 8}, [&] {
        ReportBlock block;
        Page scratch;
        for (int i = 0; i <= row; ++i)
            scratch.addText({0, i * 4.0}, QStringLiteral("line"));
        block.items = scratch.items;
        // The block's height follows the counter: one 4 mm line when row is 0, two lines when it
        // is 1.
        block.heightMm = (row + 1) * 4.0;
        return block;
    });
    Rows rows = classRows({{QStringLiteral("A"), 2}});
    FedSource source = rows.source();
    const PageModel model = f.report.run(source);
    const Page& page = model.pages[0];
    EXPECT_NE(findText(page, QStringLiteral("A-1")), nullptr);
    EXPECT_EQ(findText(page, QStringLiteral("A-2")), nullptr);
    EXPECT_NE(findText(page, QStringLiteral("row 2")), nullptr);
    // Row 1's block (before its computed text ran: one line) is 12 mm with its offset; row 2's
    // band starts below it, at 30 + 12.
    EXPECT_DOUBLE_EQ(yOf(page, QStringLiteral("row 2")), 42 + 1);
    const auto lines = findTexts(page, QStringLiteral("line"));
    // Row 1 gives one line and row 2 gives two, three in all.
    ASSERT_EQ(lines.size(), 3u);
    // The first line is at 30 + 8; row 2's band starts at 42, so its first line is at 42 + 8 = 50.
    EXPECT_EQ(lines[0]->posMm, QPointF(10, 38));
    EXPECT_EQ(lines[1]->posMm, QPointF(10, 50));
}

TEST(Report, AGroupKeptTogetherMovesWholeToTheNextPage)
{
    for (const bool together : {false, true}) {
        Fixture f;
        // Runs once without and once with keepTogether, on the same rows.
        f.addClassGroup().keepTogether = together;
        // A fills 20 of the 23 detail rows of page 1 (with its header 21); B needs 1 + 5 rows.
        Rows rows = classRows({{QStringLiteral("A"), 20}, {QStringLiteral("B"), 5}});
        FedSource source = rows.source();
        const PageModel model = f.report.run(source);
        ASSERT_EQ(model.pageCount(), 2);
        // With 2 slots left on page 1, B's header and B-1 fit there unless the group is kept
        // together; if it is, all five dogs go to page 2.
        EXPECT_EQ(countStarting(model.pages[1], QStringLiteral("B-")), together ? 5 : 4) << together;
        EXPECT_EQ(findText(model.pages[0], QStringLiteral("B")) == nullptr, together);
    }
}

TEST(Report, AGroupHeaderIsNotLeftAloneAtTheFootOfAPage)
{
    Fixture f;
    f.addClassGroup();
    // A's header and 21 dogs leave room for one band: B's header goes over with its dog.
    Rows rows = classRows({{QStringLiteral("A"), 21}, {QStringLiteral("B"), 1}});
    FedSource source = rows.source();
    const PageModel model = f.report.run(source);
    ASSERT_EQ(model.pageCount(), 2);
    EXPECT_EQ(findText(model.pages[0], QStringLiteral("B")), nullptr);
    // B's header starts page 2 right under the 10 mm page header.
    EXPECT_DOUBLE_EQ(yOf(model.pages[1], QStringLiteral("B")), 10);
}

TEST(Report, WritesFixedLengthTextOneLinePerDetail)
{
    Report report;
    report.pageHeader.heightMm = 10;
    report.pageHeader.addText(QStringLiteral("H"), {0, 0}, QStringLiteral("Header"));
    report.detail.heightMm = 6.35;
    report.detail.addField(QStringLiteral("Cls"), {0, 0}, QStringLiteral("cls"));
    report.detail.addField(QStringLiteral("Dog"), {5.08, 0}, QStringLiteral("dog"));
    report.detail.addField(QStringLiteral("Score"), {25.4, 0}, QStringLiteral("score"));
    report.detail.addLine(QStringLiteral("Rule"), {0, 0}, {100, 0});
    Rows rows = classRows({{QStringLiteral("Novice"), 1}, {QStringLiteral("B"), 1}});
    FedSource source = rows.source();
    // runText lays the same bands out as lines of fixed-width characters instead of a PageModel.
    const QStringList lines = report.runText(source);
    // Two rows give two lines: neither the page header's text nor the rule shows up in them.
    ASSERT_EQ(lines.size(), 2);
    // Each line holds as many 2.54 mm characters as fit the width: (215.9 − 12.7) / 2.54 = 80.
    const int width = static_cast<int>((215.9 - 12.7) / 2.54);
    for (const QString& line : lines)
        EXPECT_EQ(line.size(), width);
    // Each text stops a column short of the next one, so a blank always parts them.
    EXPECT_EQ(lines[0].left(14), QStringLiteral("N Novice- 10  "));
    // Fields at 0, 5.08 and 25.4 mm start in columns 0, 2 and 10, so the class gets one character,
    // the dog seven ("Novice-") and the score its "10".
    EXPECT_EQ(lines[1].left(14), QStringLiteral("B B-1     10  "));
}

TEST(Report, ATableSourceReadsTheCurrentOrderAndHonoursHiddenDeletes)
{
    QTemporaryDir dir;
    dbf::TTzDbf table;
    table.SetDbfFileName(QDir(dir.path()).filePath(QStringLiteral("dogs.dbf")).toStdString());
    // Two fields: a 10-character NAME and a 3-digit SCORE.
    table.SetFieldDefs({{"NAME", 'C', 10, 0}, {"SCORE", 'N', 3, 0}});
    table.Open();
    for (const auto& [name, score] : std::vector<std::pair<const char*, int>>{{"Rex", 90}, {"Abby", 95}, {"Max", 80}}) {
        table.Append();
        table.SetString("NAME", name);
        table.SetInteger("SCORE", score);
        table.Post();
    }
    // Go(3) lands on the third record appended, Max, which is then marked deleted.
    table.Go(3);
    table.DeleteRec();
    // An index on upper(name) is made current, so the report reads Abby, Max, Rex rather than the
    // order the records were appended in.
    table.MakeIndex("", {{"NAME", "upper(name)", false}});
    table.SetOrderToTag("NAME");

    Report report;
    report.detail.heightMm = 5;
    // The field is asked for as name while the table defines NAME; the expected names show the
    // lookup matches either case.
    report.detail.addField(QStringLiteral("Name"), {0, 0}, QStringLiteral("name"));
    report.summary.heightMm = 5;
    report.summary.addSum(QStringLiteral("Total"), {0, 0}, QStringLiteral("SCORE"), QString());
    for (const bool hide : {false, true}) {
        table.SetHideDeletedRecs(hide);
        TableSource source(table);
        EXPECT_FALSE(source.hasField(QStringLiteral("nosuch")));
        const PageModel model = report.run(source);
        // With deleted records shown, Max is read and the total is 90 + 95 + 80 = 265; with them
        // hidden it is 185.
        const QStringList expected = hide ? QStringList{QStringLiteral("Abby"), QStringLiteral("Rex"), QStringLiteral("185")}
                                          : QStringList{QStringLiteral("Abby"), QStringLiteral("Max"), QStringLiteral("Rex"),
                                                        QStringLiteral("265")};
        EXPECT_EQ(textsOn(model.pages[0]), expected) << hide;
    }
}
