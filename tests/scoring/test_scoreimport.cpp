/*
 * Tests importScores, which reads a CSV of team numbers, scores, run times and ties into one class
 * of one day and posts each accepted line through the score window's save rules. The ScoreImport
 * fixture writes each test's bytes to a new numbered file in the show folder and imports it into
 * Level 1 Run 1 of day 1. row() and resultRows() read the results file back and leave Results open
 * or closed as they found it. The tests cover a header and values given loosely, file-level errors
 * that write nothing, per-line refusals that keep earlier values, and handing back a table the
 * score window holds open.
 */
#include "ShowFixture.h"
#include "data/Ufolders.h"
#include "scoring/Uresults.h"
#include "scoring/Uscoreimport.h"
#include "scoring/Uscorerules.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace scoring;

namespace {

// Registration defaults to REG plus the team number; passing one lets the two team-120 entries
// differ.
EntrySpec dogIn(const QString& team, const QString& classField, const QString& reg = QString())
{
    EntrySpec e = entry(team, QStringLiteral("Owner") + team, {classField});
    e.reg = reg.isEmpty() ? QStringLiteral("REG") + team : reg;
    e.callname = QStringLiteral("Dog") + team;
    return e;
}

// Level 1 Run 1 of day 1: 101 to 104, 106 and 099 in A, 105 in B, two entries sharing team
// number 120; 110 is only in Level 2.
ShowPlan plan()
{
    ShowPlan p;
    for (const char* team : {"101", "102", "103", "104", "106", "099"})
        p.entries.push_back(dogIn(QString::fromLatin1(team), QStringLiteral("D1L1AR1")));
    p.entries.push_back(dogIn(QStringLiteral("105"), QStringLiteral("D1L1BR1")));
    // The two entries with team 120 give two rows in the class, and the import refuses to pick one
    // of them.
    p.entries.push_back(dogIn(QStringLiteral("120"), QStringLiteral("D1L1AR1"), QStringLiteral("REG120A")));
    p.entries.push_back(dogIn(QStringLiteral("120"), QStringLiteral("D1L1AR1"), QStringLiteral("REG120B")));
    // Team 110 is entered only in Level 2 Run 1, so a line for it is refused as not entered.
    p.entries.push_back(dogIn(QStringLiteral("110"), QStringLiteral("D1L2AR1")));
    return p;
}

class ScoreImport : public ::testing::Test {
protected:
    ShowFixture show{plan()};

    // Each call numbers a new file, so a second import in one test never reuses an earlier file's
    // name.
    QString file(const QByteArray& bytes)
    {
        const QString path = QDir(show.home.path()).filePath(QStringLiteral("scores%1.csv").arg(++files_));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Every import targets day 1 Level 1 Run 1.
    ScoreImportReport import(const QByteArray& bytes)
    {
        return importScores(show.dm, 1, QStringLiteral("L1R1"), file(bytes));
    }

    // The row of a team in Level 1 Run 1 of day 1, read from the file.
    struct Row {
        QString score, runtime, tie, nq;
        double srtScore = 0, srtTime = 0;
        int srtTie = 0;
    };
    // Reads each record by number with Peek, so it sees the stored values whatever filter, order
    // or current row Results has. Exactly one matching record is expected.
    Row row(const QString& team)
    {
        Tdmod& dm = show.dm;
        const bool wasOpen = dm.Results.Active();
        dm.openResults(showNumberText(1));
        const dbf::TTzDbf& t = dm.Results;
        Row r;
        int found = 0;
        for (int rec = 1; rec <= t.RecordCount(); ++rec) {
            const auto peek = [&](const char* field) { return QString::fromStdString(t.Peek(t.FieldNo(field), rec)); };
            // The key is compared untrimmed, so day "1" plus db_key "L1R1 " with its padding must
            // equal "1L1R1 ".
            if (peek("day") + peek("db_key") != QLatin1String("1L1R1 ") || peek("armband").trimmed() != team)
                continue;
            ++found;
            r = {peek("score").trimmed(), peek("runtime").trimmed(), peek("tie").trimmed(), peek("nq").trimmed(),
                 peek("srt_score").toDouble(), peek("srt_time").toDouble(), peek("srt_tie").toInt()};
        }
        EXPECT_EQ(found, 1) << "rows of team " << team.toStdString();
        if (!wasOpen)
            dm.Results.Close();
        return r;
    }

    // Counts every record in the results file regardless of filter, which lets a failed import be
    // checked for having loaded nothing.
    int resultRows()
    {
        Tdmod& dm = show.dm;
        const bool wasOpen = dm.Results.Active();
        dm.openResults(showNumberText(1));
        const int n = dm.Results.RecordCount();
        if (!wasOpen)
            dm.Results.Close();
        return n;
    }

private:
    int files_ = 0;
};

}  // namespace

TEST_F(ScoreImport, AGoodFileLoadsTheClassAndGoesThroughTheSaveRules)
{
    // A spreadsheet's file: byte-order mark, its own column order and spelling, quoted values,
    // blank lines and a line of empty cells, a team number stripped of its leading zero.
    const ScoreImportReport report = import("\xEF\xBB\xBF"
                                            "ARMBAND,tie,Score,\"Time\"\r\n"
                                            "101,++,195,1.05.3\r\n"
                                            "\r\n"
                                            "102,,a,\r\n"
                                            ",,,\r\n"
                                            "\"103\",\"+\",\"170\",\"2.10.5\"\r\n"
                                            "99,,169.5,\n"
                                            "105 , , 200 , 58.0");
    EXPECT_EQ(report.error, "");
    // Load Entries adds the nine day-1 Level 1 Run 1 rows before any line is taken: six A teams,
    // 105 in B and both 120s.
    EXPECT_EQ(report.rowsAdded, 9) << "Load Entries ran first";
    // Five lines carry values; the blank line and the line of empty cells are not counted.
    EXPECT_EQ(report.linesRead, 5);
    EXPECT_EQ(report.rowsWritten, 5);
    EXPECT_TRUE(report.refused.empty());
    EXPECT_TRUE(report.allTaken());
    EXPECT_EQ(report.summaryText(), "5 lines read, 5 rows written, 0 lines refused");

    const Row a = row(QStringLiteral("101"));
    EXPECT_EQ(a.score, "195");
    EXPECT_EQ(a.nq, "Q");
    EXPECT_EQ(a.tie, "++");
    EXPECT_EQ(a.srtTie, 2);
    // Tie "++" sorts as 2, and run time 1.05.3 is 65.3 seconds, stored in srt_time as 2000 - 65.3.
    EXPECT_NEAR(a.srtTime, 2000 - 65.3, 1e-9);
    EXPECT_EQ(row(QStringLiteral("102")).score, "ABS");
    EXPECT_EQ(row(QStringLiteral("103")).srtTie, 1);
    EXPECT_EQ(row(QStringLiteral("103")).nq, "Q");
    // The line's "99" matches the entry written 099.
    EXPECT_EQ(row(QStringLiteral("099")).score, "169.5");
    EXPECT_EQ(row(QStringLiteral("099")).nq, "NQ");
    // The spaces around the 105 and 200 values are trimmed before use.
    EXPECT_EQ(row(QStringLiteral("105")).srtScore, 200);
    EXPECT_EQ(row(QStringLiteral("104")).score, "") << "a team not in the file keeps its row as it was";
    EXPECT_FALSE(show.dm.Results.Active()) << "opened for the import, closed again";
}

TEST_F(ScoreImport, AFileThatIsNotAGoodScoreFileWritesNothing)
{
    // Header names are matched loosely. Team and Armband both name Team #, which is why that case
    // is refused as named twice.
    const QString needs = QStringLiteral("its first line must name the four columns Team #, Score, Run Time and Tie");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString said;
    };
    const Case cases[] = {
        {"no tie", "Team #,Score,Run Time\r\n101,195,1.00.0\r\n", needs + " (in any order), separated by commas.\r\nTie is missing."},
        {"extra column", "Team #,Score,Run Time,Tie,Judge\r\n101,195,1.00.0,,Kim\r\n", "\"Judge\" is not one of them."},
        {"named twice", "Team,Score,Armband,Tie\r\n", "Team # is named twice."},
        {"empty name", "Team,Score,Run Time,Tie,\r\n", "Column 5 has no name."},
        {"semicolons", "Team #;Score;Run Time;Tie\r\n101;195;;\r\n", "\"Team #;Score;Run Time;Tie\" is not one of them."},
        {"empty", "", "is empty"},
        {"blank lines only", "\r\n  \r\n", "is empty"},
        {"quote left open", "Team #,Score,Run Time,Tie\r\n101,\"195,1.00.0,\r\n", "is not a CSV file: line 2:"},
        {"quote inside a value", "Team #,Score,Run Time,Tie\r\n\r\n101,19\"5,,\r\n", "is not a CSV file: line 3:"},
        {"quote left open on a later line of its record", "Team #,Score,Run Time,Tie\r\n101,\"19\r\n5\",\"1.00.0,\r\n",
         "is not a CSV file: line 2: a quote is out of place or a quoted value is not closed."},
    };
    // Each case fails the file as a whole: the error says why, nothing is written, and the class
    // is not even loaded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScoreImportReport report = import(c.bytes);
        EXPECT_TRUE(report.error.contains(c.said)) << report.error.toStdString();
        EXPECT_FALSE(report.allTaken());
        EXPECT_EQ(report.rowsWritten, 0);
        EXPECT_EQ(resultRows(), 0) << "not even the class loaded";
    }
    // A path that does not exist gives a read error that names it.
    const QString missing = QDir(show.home.path()).filePath(QStringLiteral("nowhere.csv"));
    const ScoreImportReport report = importScores(show.dm, 1, QStringLiteral("L1R1"), missing);
    EXPECT_TRUE(report.error.startsWith(QStringLiteral("The file %1 could not be read").arg(missing)))
        << report.error.toStdString();
    EXPECT_EQ(resultRows(), 0);
}

TEST_F(ScoreImport, LinesThatCannotBeTakenAreToldAndTheirRowsKeepTheLastGoodValues)
{
    // The first import gives 101 and 103 good values for the refusals below to keep.
    ASSERT_TRUE(import("Team #,Score,Run Time,Tie\r\n101,188,2.10.5,\r\n103,175,,\r\n").allTaken());
    const int rows = resultRows();

    const ScoreImportReport report = import("Team #,Score,Run Time,Tie\r\n"
                                            "101,19o,1.00.0,\r\n"
                                            "102,195,2:10,\r\n"
                                            "103,231,,\r\n"
                                            "110,195,,\r\n"
                                            "104,190,,\"+\r\n+\"\r\n"
                                            "101,200,,\r\n"
                                            "120,190,,\r\n"
                                            "105,190,,+++++\r\n"
                                            ",190,,\r\n"
                                            "106,190,1.00.0,\r\n"
                                            "107,190\r\n");
    EXPECT_EQ(report.error, "");
    // There are eleven records: the quoted "+\r\n+" joins two lines into one, so the line numbers
    // after it run one ahead of the record count.
    EXPECT_EQ(report.linesRead, 11);
    // Only 106's line is taken.
    EXPECT_EQ(report.rowsWritten, 1);
    struct Want {
        int line;
        QString team;
        QString reasonStart;
    };
    const std::vector<Want> want = {
        {2, "101", "\"19o\" is not a score."},
        {3, "102", "\"2:10\" is not a run time."},
        {4, "103", kScoreTooHighText},
        {5, "110", "Team # 110 is not entered in Level 1 - Run - 1 on day 1."},
        {6, "104", "\"+\r\n+\" is not a tie: use a + for each run-off won (up to 4 plus signs)."},
        {8, "101", "Team # 101 was given already on line 2."},
        {9, "120", "Team # 120 has 2 rows in Level 1 - Run - 1 on day 1; type its score in the score window."},
        {10, "105", "\"+++++\" is not a tie"},
        {11, "", "there is no team number."},
        {13, "107", "it has 2 values; the header names 4."},
    };
    ASSERT_EQ(report.refused.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(report.refused[i].line, want[i].line);
        EXPECT_EQ(report.refused[i].team, want[i].team);
        EXPECT_TRUE(report.refused[i].reason.startsWith(want[i].reasonStart)) << report.refused[i].reason.toStdString();
    }
    EXPECT_EQ(report.refused[1].text(),
              "line 3, team # 102: \"2:10\" is not a run time. Type the Minutes.Seconds.Hundredths with a PERIOD "
              "between them, as 3.45.5");
    EXPECT_EQ(report.refused[8].text(), "line 11: there is no team number.");
    EXPECT_EQ(report.summaryText(), "11 lines read, 1 row written, 10 lines refused");

    // Nothing of a refused line is written, the run time beside a bad score included.
    const Row a = row(QStringLiteral("101"));
    EXPECT_EQ(a.score, "188");
    EXPECT_EQ(a.runtime, "2.10.5");
    // The run time stays 2.10.5 from the first import, which is 130.5 seconds, stored as 2000 -
    // 130.5.
    EXPECT_NEAR(a.srtTime, 2000 - 130.5, 1e-9);
    const Row c = row(QStringLiteral("103"));
    EXPECT_EQ(c.score, "175");
    EXPECT_EQ(c.nq, "Q");
    EXPECT_EQ(row(QStringLiteral("102")).runtime, "");
    EXPECT_EQ(row(QStringLiteral("104")).tie, "");
    EXPECT_EQ(row(QStringLiteral("106")).score, "190");
    // Refused lines for teams 110 and 120 create no new rows.
    EXPECT_EQ(resultRows(), rows) << "no row is made for a team number the class does not have";
}

TEST_F(ScoreImport, TheScoreWindowsOpenTableGetsItsHookBackAndTheRulesRunOncePerRow)
{
    // The score window has Level 2 loaded with an unposted score. The import must post that edit
    // through the window's hook, load its own class, and then put the hook back.
    Tdmod& dm = show.dm;
    dm.openResults(showNumberText(1));
    int windowSaves = 0;
    dm.Results.BeforePost = [&windowSaves](dbf::TTzDbf& t) {
        ++windowSaves;
        deriveResultRow(t);
    };
    // The window has Level 2 loaded, with a score typed and not yet saved.
    loadClassEntries(dm, 1, QStringLiteral("L2R1"));
    dm.Results.SetString("score", "190");

    const ScoreImportReport report = import("Team #,Score,Run Time,Tie\r\n101,195,,\r\n102,231,,\r\n");
    EXPECT_EQ(report.rowsWritten, 1);
    ASSERT_EQ(report.refused.size(), 1u);
    EXPECT_EQ(report.refused[0].reason, kScoreTooHighText);
    // 101 still comes out Q, so the import derived its rows without calling the window's hook; the
    // one call is the pending Level 2 save.
    EXPECT_EQ(windowSaves, 1) << "only the pending edit went through the window's save";
    EXPECT_EQ(row(QStringLiteral("101")).nq, "Q");

    ASSERT_TRUE(dm.Results.Active());
    EXPECT_EQ(dm.Results.state(), dbf::TTzDbf::State::Browse);
    QStringList visible;
    for (dm.Results.First(); !dm.Results.Eof(); dm.Results.Next())
        visible << QString::fromStdString(dm.Results.AsString("db_key")).trimmed();
    EXPECT_EQ(visible.size(), 9);
    // The table is left in Browse, showing the nine imported rows.
    EXPECT_EQ(visible.count(QStringLiteral("L1R1")), 9) << "the table shows the imported class";

    // The Level 2 edit was saved through the window's rules, and its hook is back.
    showClass(dm.Results, 1, QStringLiteral("L2R1"));
    EXPECT_EQ(QString::fromStdString(dm.Results.AsString("nq")).trimmed(), "Q");
    dm.Results.SetString("score", "150");
    dm.Results.Post();
    EXPECT_EQ(windowSaves, 2);
    EXPECT_EQ(QString::fromStdString(dm.Results.AsString("nq")).trimmed(), "NQ");
}

TEST_F(ScoreImport, AStewardsShortTimeATimeWithoutDigitsAndAScoreWithABlankInsideAreRefused)
{
    // 1.05 with a single period is refused as ambiguous, while 0.59.99 with two periods is taken
    // as written.
    const ScoreImportReport report = import("Team #,Score,Run Time,Tie\r\n"
                                            "101,195,1.05,\r\n"
                                            "102,195,.,\r\n"
                                            "103,$9 9,,\r\n"
                                            "104,195,0.59.99,\r\n"
                                            "105,195,..,\r\n");
    EXPECT_EQ(report.rowsWritten, 1);
    ASSERT_EQ(report.refused.size(), 4u);
    EXPECT_EQ(report.refused[0].text(),
              "line 2, team # 101: 1.05 is read as 1.05 seconds. Did you mean 1 minute 5 seconds (1.05.00)? Correct "
              "the line, or type the time in the score window.");
    EXPECT_TRUE(report.refused[1].reason.startsWith("\".\" is not a run time."));
    EXPECT_TRUE(report.refused[2].reason.startsWith("\"$9 9\" is not a score."));
    EXPECT_TRUE(report.refused[3].reason.startsWith("\"..\" is not a run time."));
    // The refused line leaves its row unscored.
    EXPECT_EQ(row(QStringLiteral("101")).score, "");
    EXPECT_EQ(row(QStringLiteral("104")).runtime, "0.59.99");
}
