/*
 * Checks the results export. writeResultsCsv writes one CSV row per live result row, with names,
 * judge and run time in seconds. writeResultsSummaryCsv counts each class run of each day, and
 * summaryPathFor names the summary file that sits beside the results file. The ResultsExport
 * fixture builds a two-day show the way the score window does: loadClassEntries fills a class,
 * score() edits and posts rows with deriveResultRow as the BeforePost hook, and calculatePlacings
 * ranks the class. The fixture then drops the hook, closes Results and clears the prompter, so
 * each test starts from a closed table with no messages. Further tests check that an export leaves
 * an open, filtered, edited table as it found it, and that an unwritable path or a closed show is
 * reported as text.
 */
#include "ShowFixture.h"
#include "data/Ufolders.h"
#include "scoring/Uresults.h"
#include "scoring/Uresultscsv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace scoring;

namespace {

// Returns the whole file, or an empty array when it cannot be opened. A missing output file then
// shows up as a byte mismatch against the expected text, not as a separate failure.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Joins the records with CRLF and ends the last one with CRLF too, which is how the exports are
// expected to end. For example, {"a","b"} gives "a\r\nb\r\n" in UTF-8.
QByteArray lines(const QStringList& records)
{
    return (records.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Two days; names with commas, quotes, line breaks and letters beyond ASCII; a judge who is
// missing from the judges table and a class with no judge at all.
ShowPlan plan()
{
    ShowPlan p;
    p.days = 2;
    p.owners = {owner(QStringLiteral("00001"), QStringLiteral("Zoë"), QStringLiteral("Müller")),
                owner(QStringLiteral("00002"), QStringLiteral("Ann"), QStringLiteral("Smith, Jr."))};
    p.judges = {{QStringLiteral("00001"), QStringLiteral("Kate"), QStringLiteral("Nuñez")}};
    // Judge 00007 is assigned to J1R1 but has no judges row, so the export prints "Unknown Judge
    // 00007". L1R2 has no assignment at all, so its rows get "Unknown Judge 1L1R2", built from the
    // day and class key.
    p.assignments = {{1, QStringLiteral("L1R1"), QStringLiteral("00001")},
                     {2, QStringLiteral("L1R1"), QStringLiteral("00001")},
                     {1, QStringLiteral("J1R1"), QStringLiteral("00007")}};

    // Three class fields, D1L1AR1, D2L1AR1 and D1L1AR2, give this dog three of the six exported
    // rows: Level 1 A run 1 on both days, and run 2 on day 1.
    EntrySpec lucky = entry(QStringLiteral("101"), QStringLiteral("Müller"),
                            {QStringLiteral("D1L1AR1"), QStringLiteral("D2L1AR1"), QStringLiteral("D1L1AR2")});
    lucky.reg = QStringLiteral("R-01-00101");
    lucky.dog = QStringLiteral("Ch. \"Lucky\" Star, CD");
    lucky.breed = QStringLiteral("Bichon Frisé");
    lucky.callname = QStringLiteral("Lucky");
    lucky.ownerId = QStringLiteral("00001");
    EntrySpec twoLines = entry(QStringLiteral("102"), QStringLiteral("Smith, Jr."),
                               {QStringLiteral("D1L1BR1"), QStringLiteral("D1J1R1")});
    twoLines.reg = QStringLiteral("R-01-00102");
    // The CR LF inside the registered name must come out unchanged inside a quoted field.
    twoLines.dog = QStringLiteral("Two\r\nLines");
    twoLines.callname = QStringLiteral("Duo");
    twoLines.ownerId = QStringLiteral("00002");
    EntrySpec unknownOwner = entry(QStringLiteral("1000"), QStringLiteral("Gone"), {QStringLiteral("D1L1AR1")});
    unknownOwner.reg = QStringLiteral("R-01-01000");
    unknownOwner.dog = QStringLiteral("Plain");
    unknownOwner.callname = QStringLiteral("Plain");
    // No owner row has id 00009, so this entry's Owner column falls back to "Owner ID = 00009".
    unknownOwner.ownerId = QStringLiteral("00009");
    // Team 103 is scored and then deleted in the fixture, so the export must leave out its J1R1
    // row even though a score was posted.
    EntrySpec dropped = entry(QStringLiteral("103"), QStringLiteral("Smith, Jr."), {QStringLiteral("D1J1R1")});
    dropped.reg = QStringLiteral("R-01-00103");
    dropped.ownerId = QStringLiteral("00002");
    p.entries = {lucky, twoLines, unknownOwner, dropped};
    return p;
}

// The show scored as the score window scores it: rows loaded, each save through the rules.
class ResultsExport : public ::testing::Test {
protected:
    // The hook is set before any score is posted, so each save derives Q/NQ and the sort fields.
    // calculatePlacings runs once, after day 1 L1R1 is loaded last, and in the expected output
    // only team 101 there gets a place.
    ResultsExport() : show(plan())
    {
        Tdmod& dm = show.dm;
        dm.openResults(showNumberText(1));
        dm.Results.BeforePost = [](dbf::TTzDbf& t) { deriveResultRow(t); };
        loadClassEntries(dm, 1, QStringLiteral("J1R1"));
        score(QStringLiteral("103"), QStringLiteral("180"));
        // DeleteRec acts on the row score() just posted, because score() returns with the cursor
        // still on the matched row.
        dm.Results.DeleteRec();
        loadClassEntries(dm, 1, QStringLiteral("L1R2"));
        // Letter scores are expected to export as words with an empty Q/NQ: d as DQ, e as EXC and
        // a as ABS.
        score(QStringLiteral("101"), QStringLiteral("d"));
        loadClassEntries(dm, 2, QStringLiteral("L1R1"));
        score(QStringLiteral("101"), QStringLiteral("e"));
        loadClassEntries(dm, 1, QStringLiteral("L1R1"));
        // The run time 1.05.3 is exported as 65.3 seconds (1 × 60 + 5.3). 2.00.0 becomes 120, and
        // 58.25, which has no minutes part, stays 58.25.
        score(QStringLiteral("101"), QStringLiteral("195"), QStringLiteral("1.05.3"));
        score(QStringLiteral("102"), QStringLiteral("a"), QStringLiteral("2.00.0"));
        score(QStringLiteral("1000"), QStringLiteral("160"), QStringLiteral("58.25"));
        calculatePlacings(dm.Results);
        // With the hook gone and Results closed, each export must open the table itself; clearing
        // the prompter keeps messages from loading out of the tests' message counts.
        dm.Results.BeforePost = nullptr;
        dm.Results.Close();
        show.prompter.clear();
    }

    // Finds the first row of the loaded class whose trimmed armband equals the team, sets the
    // runtime and then the score, and posts, which runs BeforePost. The runtime is always written,
    // so the empty default clears any earlier time. A team with no row records a failure without
    // stopping the test.
    void score(const QString& team, const QString& value, const QString& runtime = QString())
    {
        dbf::TTzDbf& t = show.dm.Results;
        for (t.First(); !t.Eof(); t.Next()) {
            if (QString::fromStdString(t.AsString("armband")).trimmed() == team) {
                t.SetString("runtime", runtime.toStdString());
                t.SetString("score", value.toStdString());
                t.Post();
                return;
            }
        }
        ADD_FAILURE() << "no row for team " << team.toStdString();
    }

    // Builds output paths inside the show fixture's home folder.
    QString path(const QString& name) const { return QDir(show.home.path()).filePath(name); }

    ShowFixture show;
};

}  // namespace

// Only a trailing .csv, in either case, is replaced by -summary.csv. A name without that ending,
// even a.csv.txt, keeps its whole name and gets -summary.csv appended.
TEST(CsvRecord, SummaryGoesBesideTheResults)
{
    EXPECT_EQ(summaryPathFor(QStringLiteral("/tmp/x.csv")), "/tmp/x-summary.csv");
    EXPECT_EQ(summaryPathFor(QStringLiteral("/tmp/Results.CSV")), "/tmp/Results-summary.csv");
    EXPECT_EQ(summaryPathFor(QStringLiteral("/tmp/results")), "/tmp/results-summary.csv");
    EXPECT_EQ(summaryPathFor(QStringLiteral("/tmp/a.csv.txt")), "/tmp/a.csv.txt-summary.csv");
}

TEST_F(ResultsExport, EveryRowInDayClassAndTeamOrderWithNamesJudgeAndSeconds)
{
    const QString out = path(QStringLiteral("results.csv"));
    int rows = 0;
    // The row count covers data lines only, not the header: six live rows across both days.
    ASSERT_EQ(writeResultsCsv(show.dm, out, &rows), "");
    EXPECT_EQ(rows, 6);
    const QString header = QStringLiteral("Show,Day,Date,Class,Division,Team #,Registration #,Call Name,Registered Name,"
                                          "Breed,Owner,Score,Q/NQ,Time (seconds),Place,Judge,Title Completed");
    // DBKEY order: the class keys as text (J1R1 before L1R1), then the team numbers as text
    // (1000 before 101); the deleted row of team 103 is left out.
    const QByteArray want = lines({
        header,
        QStringLiteral("1,1,03/15/2008,JR Novice - Run - 1,,102,R-01-00102,Duo,\"Two\r\nLines\",Border Collie,"
                       "\"Ann Smith, Jr.\",,,,,Unknown Judge 00007,"),
        QStringLiteral("1,1,03/15/2008,Level 1 - Run - 1,A,1000,R-01-01000,Plain,Plain,Border Collie,"
                       "Owner ID = 00009,160,NQ,58.25,,Kate Nuñez,"),
        QStringLiteral("1,1,03/15/2008,Level 1 - Run - 1,A,101,R-01-00101,Lucky,\"Ch. \"\"Lucky\"\" Star, CD\","
                       "Bichon Frisé,Zoë Müller,195,Q,65.3,1,Kate Nuñez,"),
        QStringLiteral("1,1,03/15/2008,Level 1 - Run - 1,B,102,R-01-00102,Duo,\"Two\r\nLines\",Border Collie,"
                       "\"Ann Smith, Jr.\",ABS,,120,,Kate Nuñez,"),
        QStringLiteral("1,1,03/15/2008,Level 1 - Run - 2,A,101,R-01-00101,Lucky,\"Ch. \"\"Lucky\"\" Star, CD\","
                       "Bichon Frisé,Zoë Müller,DQ,,,,Unknown Judge 1L1R2,"),
        QStringLiteral("1,2,03/16/2008,Level 1 - Run - 1,A,101,R-01-00101,Lucky,\"Ch. \"\"Lucky\"\" Star, CD\","
                       "Bichon Frisé,Zoë Müller,EXC,,,,Kate Nuñez,"),
    });
    // The deleted row of team 103 does not appear.
    const QByteArray got = readAll(out);
    EXPECT_EQ(got, want) << got.toStdString();
    // The file must begin with the header itself, with no UTF-8 byte-order mark.
    EXPECT_FALSE(got.startsWith("\xEF\xBB\xBF"));

    // The missing judges are told once for the whole export, and the next export tells again.
    ASSERT_EQ(show.prompter.shown().size(), 1u);
    // Exactly one message is shown, and it begins with the judge number 00007 that the judges
    // table does not have.
    EXPECT_TRUE(show.prompter.texts().at(0).startsWith(QStringLiteral("Judge Num of [00007] not found")));
    // The flag is cleared once the export ends, which is what lets the next export warn again.
    EXPECT_FALSE(show.dm.judgeMessageShown);
    EXPECT_FALSE(show.dm.Results.Active()) << "opened for the export, closed again";
}

// Divisions A and B are merged into one line. For day 1 Level 1 Run 1: entered 3 (1000, 101, 102),
// absent 1 (102, ABS), NQ 1 (1000 at 160) and Q 1 (101 at 195). JR Novice counts only the unscored
// 102, because the deleted 103 row is left out.
TEST_F(ResultsExport, SummaryCountsEachClassRunOfEachDayWithDivisionsCombined)
{
    const QString out = path(QStringLiteral("summary.csv"));
    ASSERT_EQ(writeResultsSummaryCsv(show.dm, out), "");
    EXPECT_EQ(readAll(out), lines({
                                QStringLiteral("Day,Date,Class,Entered,Absent,Excused,Disqualified,Not Qualified,Qualified"),
                                QStringLiteral("1,03/15/2008,JR Novice - Run - 1,1,0,0,0,0,0"),
                                QStringLiteral("1,03/15/2008,Level 1 - Run - 1,3,1,0,0,1,1"),
                                QStringLiteral("1,03/15/2008,Level 1 - Run - 2,1,0,0,1,0,0"),
                                QStringLiteral("2,03/16/2008,Level 1 - Run - 1,1,0,1,0,0,0"),
                            }));
    // The summary names no judge, so no message is expected.
    EXPECT_TRUE(show.prompter.shown().empty());
}

TEST_F(ResultsExport, ATableTheScoreWindowHoldsKeepsItsFilterOrderPositionAndEdit)
{
    Tdmod& dm = show.dm;
    dm.openResults(showNumberText(1));
    showClass(dm.Results, 2, QStringLiteral("L1R1"));
    dm.Results.SetOrderToTag("RASCORE");
    dm.Results.First();
    const int rec = dm.Results.RecNo();
    dm.Results.SetString("score", "17");

    ASSERT_EQ(writeResultsCsv(dm, path(QStringLiteral("r.csv"))), "");
    ASSERT_EQ(writeResultsSummaryCsv(dm, path(QStringLiteral("s.csv"))), "");
    // The file has nine CRLFs: 1 header, 6 rows, plus 2 more from the quoted two-line registered
    // name, which appears in both of team 102's rows.
    EXPECT_EQ(readAll(path(QStringLiteral("r.csv"))).count("\r\n"), 1 + 6 + 2) << "all rows, whatever the filter";
    // Day 2's row still exports EXC as stored, not the pending 17.
    EXPECT_EQ(readAll(path(QStringLiteral("r.csv"))).count(",EXC,"), 1) << "the file's value, not the edit's";
    ASSERT_TRUE(dm.Results.Active());
    EXPECT_TRUE(dm.Results.Filtered());
    EXPECT_EQ(dm.Results.CurrentTag(), "RASCORE");
    EXPECT_EQ(dm.Results.RecNo(), rec);
    EXPECT_EQ(dm.Results.state(), dbf::TTzDbf::State::Edit);
    // The field reads back padded to its width, which shows the edit buffer survived both exports.
    EXPECT_EQ(dm.Results.AsString("score"), "17    ");
    // Cancel drops the unposted edit.
    dm.Results.Cancel();
}

TEST_F(ResultsExport, AFileThatCannotBeWrittenIsSaid)
{
    // The folder does not exist, so the write fails, the returned message names the full path, and
    // no file is created.
    const QString out = path(QStringLiteral("no-such-folder/results.csv"));
    EXPECT_EQ(writeResultsCsv(show.dm, out), QStringLiteral("The file %1 could not be written.").arg(out));
    EXPECT_FALSE(QFile::exists(out));
    show.dm.closeShow();
    // With no show open, the export returns this message instead of a file error.
    EXPECT_EQ(writeResultsCsv(show.dm, path(QStringLiteral("x.csv"))), "No show is open.");
}
