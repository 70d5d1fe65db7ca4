/*
 * Tests how the judge's book table is filled from a show's entries and results, and how filler
 * rows complete the last page. bookShow builds a two-day plan whose entries cover a person entered
 * in both divisions, a reused team number, a missing team number, a deleted entry and other
 * classes. Each test opens that plan through ShowFixture and calls openJudgesBook before
 * buildJudgesBookRows. It then reads vRallybk back through bookRows. The fixture's prompter keeps
 * the warnings shown for duplicate and missing team numbers.
 */
#include "ShowFixture.h"
#include "data/Ubookbuild.h"
#include "data/Udatamod.h"

#include <gtest/gtest.h>

namespace {

// Rows of the judge's book table in its report order: "team|breed|owner|food|division|score".
QStringList bookRows(Tdmod& dm)
{
    QStringList rows;
    dbf::TTzDbf& b = dm.vRallybk;
    // Walks the table in whatever index it is set to. The first test shows the builder leaves it
    // on REPORT, which lists team 101 before 103.
    for (b.First(); !b.Eof(); b.Next()) {
        QStringList cols;
        // Fields are fixed width, so each value is trimmed. An empty score leaves the row ending
        // in '|'.
        for (const char* f : {"armband", "breed", "owner", "food", "division", "score"})
            cols << QString::fromStdString(b.AsString(f)).trimmed();
        rows << cols.join(QLatin1Char('|'));
    }
    return rows;
}

// Each entry is a different person so every case is visible: Adams is in L1 run 2 of both
// divisions on day 1, Clark reuses Brown's team 101, Davis has no team, Evans is deleted, and
// Frank is only in other classes.
ShowPlan bookShow()
{
    ShowPlan plan;
    plan.days = 2;
    EntrySpec a = entry(QStringLiteral("103"), QStringLiteral("Adams"), {QStringLiteral("D1L1AR2"), QStringLiteral("D1L1BR2")});
    a.food = true;
    EntrySpec b = entry(QStringLiteral("101"), QStringLiteral("Brown"), {QStringLiteral("D1L1BR2"), QStringLiteral("D2L1AR2")});
    b.breed = QStringLiteral("Papillon");
    b.reg = QStringLiteral("R-02-00002");
    EntrySpec sameTeam = entry(QStringLiteral("101"), QStringLiteral("Clark"), {QStringLiteral("D1L1AR2")});
    EntrySpec noTeam = entry(QStringLiteral(""), QStringLiteral("Davis"), {QStringLiteral("D1L1AR2")});
    EntrySpec gone = entry(QStringLiteral("104"), QStringLiteral("Evans"), {QStringLiteral("D1L1AR2")});
    gone.deleted = true;
    EntrySpec other = entry(QStringLiteral("105"), QStringLiteral("Frank"), {QStringLiteral("D1L1AR1"), QStringLiteral("D1J1R2")});
    plan.entries = {a, b, sameTeam, noTeam, gone, other};
    // A single result for day 1 and L1R2 that matches Brown's team and registration. A later test
    // reads its score 98, its runtime, 105.22 and placing 1 back from the book.
    plan.results = {{1, QStringLiteral("L1R2"), QStringLiteral("101"), QStringLiteral("R-02-00002"), QStringLiteral("98"),
                     QStringLiteral("1.45.22"), QStringLiteral("1"), 98, 105.22, 0, QStringLiteral("B")}};
    return plan;
}

}  // namespace

TEST(JudgesBook, OneRowPerEntryOfTheClassRunInTeamOrder)
{
    ShowFixture f(bookShow());
    f.dm.openJudgesBook();
    // Five live entries hold day 1 L1R2, but only two rows are built. Adams's second division,
    // Clark's reused number and Davis's blank number are dropped, with the three messages below.
    EXPECT_EQ(buildJudgesBookRows(f.dm, 1, QStringLiteral("L1R2"), false, false), 2);
    EXPECT_EQ(bookRows(f.dm), (QStringList{QStringLiteral("101|Papillon|Ann Brown|No|B|"),
                                           QStringLiteral("103|Border Collie|Ann Adams|Yes|A|")}));
    EXPECT_EQ(f.dm.vRallybk.CurrentTag(), "REPORT");
    // Adams in both divisions: listed once. Clark has Brown's team number. Davis has none.
    EXPECT_EQ(f.prompter.texts(),
              (QStringList{QStringLiteral("Your database contains a Duplicate Team # of [103  ] for Day # 1 Rec # 1\r\n\r\n"
                                          "There will be only one listing in this report"),
                           QStringLiteral("Your database contains a Duplicate Team # of [101  ] for Day # 1 Rec # 3\r\n\r\n"
                                          "There will be only one listing in this report"),
                           QStringLiteral("Your database is Missing a Team # for:\r\n\r\n       Day # 1 - Rec # 4\r\n\r\n"
                                          "There will be NO listing in this report")}));
}

TEST(JudgesBook, OtherDaysAndClassesAndResults)
{
    ShowFixture f(bookShow());
    f.dm.openJudgesBook();
    // Day 2 L1R2 finds only Brown's D2L1AR2. Day 1 J1R2 finds Frank, whose junior class leaves the
    // division column empty. Both calls add to the same table.
    EXPECT_EQ(buildJudgesBookRows(f.dm, 2, QStringLiteral("L1R2"), false, false), 1);
    EXPECT_EQ(buildJudgesBookRows(f.dm, 1, QStringLiteral("J1R2"), false, false), 1);
    EXPECT_EQ(bookRows(f.dm), (QStringList{QStringLiteral("105|Border Collie|Ann Frank|No||"),
                                           QStringLiteral("101|Papillon|Ann Brown|No|A|")}));

    f.dm.openJudgesBook();
    f.dm.openResults(QStringLiteral("00001"));
    f.prompter.clear();
    // With the last argument set and the results of show 00001 open, the score column comes from
    // the matching result.
    buildJudgesBookRows(f.dm, 1, QStringLiteral("L1R2"), false, true);
    EXPECT_EQ(bookRows(f.dm).front(), QStringLiteral("101|Papillon|Ann Brown|No|B|98"));
    f.dm.vRallybk.First();
    // The runtime field keeps "1.45.2", one character fewer than the result's "1.45.22".
    EXPECT_EQ(f.dm.vRallybk.AsString("runtime"), "1.45.2");
    EXPECT_DOUBLE_EQ(f.dm.vRallybk.AsFloat("srt_time"), 105.22);
    EXPECT_EQ(f.dm.vRallybk.AsString("placing"), "1");
}

TEST(JudgesBook, ShortBreedNames)
{
    ShowFixture f(bookShow());
    // Papillon has an empty short name. With short names on, Brown's breed column stays empty
    // instead of showing the full name.
    const std::pair<const char*, const char*> breeds[] = {{"Border Collie", "BC"}, {"Papillon", ""}};
    for (const auto& [name, shortName] : breeds) {
        f.dm.Breeds.Append();
        f.dm.Breeds.SetString("breed_name", name);
        f.dm.Breeds.SetString("short_name", shortName);
        f.dm.Breeds.Post();
    }
    f.dm.openJudgesBook();
    buildJudgesBookRows(f.dm, 1, QStringLiteral("L1R1"), true, false);
    buildJudgesBookRows(f.dm, 1, QStringLiteral("L1R2"), true, false);
    EXPECT_EQ(bookRows(f.dm), (QStringList{QStringLiteral("105|BC|Ann Frank|No|A|"), QStringLiteral("101||Ann Brown|No|B|"),
                                           QStringLiteral("103|BC|Ann Adams|Yes|A|")}));
}

TEST(JudgesBook, FillerRowsCompleteTheLastPage)
{
    ShowFixture f;
    f.dm.openJudgesBook();
    const struct {
        int rows;
        int perPage;
        int added;
    } cases[] = {{36, 36, 36}, {0, 36, 36}, {10, 36, 26}, {37, 36, 35}, {5, 0, 0}};
    int total = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(addFillerRows(f.dm.vRallybk, c.rows, c.perPage, QStringLiteral("L1R1"), 2), c.added) << c.rows;
        total += c.added;
    }
    // The table grows by exactly the returned counts, so the rows argument decides how many are
    // added, not the records already present.
    EXPECT_EQ(f.dm.vRallybk.RecordCount(), total);
    f.dm.vRallybk.Last();
    // A filler row carries team 99999, the given day, the class key padded to five characters and
    // a blank owner.
    EXPECT_EQ(f.dm.vRallybk.AsString("armband"), "99999");
    EXPECT_EQ(f.dm.vRallybk.AsString("day"), "2");
    EXPECT_EQ(f.dm.vRallybk.AsString("db_key"), "L1R1 ");
    EXPECT_EQ(QString::fromStdString(f.dm.vRallybk.AsString("owner")).trimmed(), QString());
}
