#include "ShowFixture.h"
#include "data/Ufolders.h"
#include "scoring/Upostings.h"
#include "scoring/Uresults.h"
#include "scoring/Uresultscsv.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

using namespace scoring;

namespace {

QString field(const dbf::TTzDbf& t, const char* name)
{
    return QString::fromStdString(t.AsString(name));
}

EntrySpec dogIn(const QString& team, const QStringList& classes)
{
    EntrySpec e = entry(team, QStringLiteral("Owner") + team, classes);
    e.reg = QStringLiteral("REG") + team;
    e.callname = QStringLiteral("Dog") + team;
    e.ownerId = QStringLiteral("00") + team;
    return e;
}

// A day of Level 1 Run 1 in both divisions, with the results table open and saving through
// the rules as the score window does.
class ClassResults : public ::testing::Test {
protected:
    ClassResults() : show(plan())
    {
        show.dm.openResults(showNumberText(1));
        show.dm.Results.BeforePost = [this](dbf::TTzDbf& t) { told << deriveResultRow(t); };
    }

    static ShowPlan plan()
    {
        ShowPlan p;
        p.days = 2;
        for (int i = 1; i <= 8; ++i)
            p.entries.push_back(dogIn(QString::number(100 + i), {i <= 6 ? "D1L1AR1" : "D1L1BR1", "D2L1AR1"}));
        EntrySpec other = dogIn(QStringLiteral("120"), {QStringLiteral("D1L2AR1")});
        p.entries.push_back(other);
        EntrySpec gone = dogIn(QStringLiteral("121"), {QStringLiteral("D1L1AR1")});
        gone.deleted = true;
        p.entries.push_back(gone);
        return p;
    }

    bool goTo(const QString& team)
    {
        dbf::TTzDbf& t = show.dm.Results;
        for (t.First(); !t.Eof(); t.Next()) {
            if (field(t, "armband").trimmed() == team)
                return true;
        }
        ADD_FAILURE() << "no row for team " << team.toStdString();
        return false;
    }

    // Types into a row as the grid does: each value written, then the row saved.
    void type(const QString& team, const char* name, const QString& value)
    {
        if (!goTo(team))
            return;
        show.dm.Results.SetString(name, value.toStdString());
        show.dm.Results.Post();
    }

    void score(const QString& team, const QString& value, const QString& runtime = QString(), const QString& tie = QString())
    {
        if (!goTo(team))
            return;
        dbf::TTzDbf& t = show.dm.Results;
        t.SetString("runtime", runtime.toStdString());
        t.SetString("tie", tie.toStdString());
        t.SetString("score", value.toStdString());
        t.Post();
    }

    std::map<QString, QString> places()
    {
        std::map<QString, QString> out;
        dbf::TTzDbf& t = show.dm.Results;
        for (t.First(); !t.Eof(); t.Next())
            out[field(t, "armband").trimmed()] = field(t, "place");
        return out;
    }

    QStringList visibleTeams()
    {
        QStringList teams;
        dbf::TTzDbf& t = show.dm.Results;
        for (t.First(); !t.Eof(); t.Next())
            teams << field(t, "armband").trimmed();
        return teams;
    }

    ShowFixture show;
    QStringList told;
};

}  // namespace

TEST_F(ClassResults, LoadEntriesMakesOneRowPerEntryOfTheClassRunAndNeverTwice)
{
    Tdmod& dm = show.dm;
    EXPECT_EQ(loadClassEntries(dm, 1, QStringLiteral("L1R1")), 8);
    EXPECT_EQ(visibleTeams(), (QStringList{"101", "102", "103", "104", "105", "106", "107", "108"}));
    ASSERT_TRUE(goTo(QStringLiteral("107")));
    EXPECT_EQ(field(dm.Results, "division"), "B");
    EXPECT_EQ(field(dm.Results, "srtcode"), "L11B");
    EXPECT_EQ(field(dm.Results, "reg").trimmed(), "REG107");
    EXPECT_EQ(field(dm.Results, "callname").trimmed(), "Dog107");
    EXPECT_EQ(field(dm.Results, "ownerid"), "00107");
    EXPECT_EQ(field(dm.Results, "db_key").trimmed(), "L1R1");
    EXPECT_EQ(dm.Results.AsFloat("shownum"), 1);

    score(QStringLiteral("101"), QStringLiteral("195"));
    EXPECT_EQ(loadClassEntries(dm, 1, QStringLiteral("L1R1")), 0);
    EXPECT_EQ(dm.Results.RecordCount(), 8);
    ASSERT_TRUE(goTo(QStringLiteral("101")));
    EXPECT_EQ(field(dm.Results, "score").trimmed(), "195");

    // Another day of the same class gets rows of its own; the class filter shows only those.
    EXPECT_EQ(loadClassEntries(dm, 2, QStringLiteral("L1R1")), 8);
    EXPECT_EQ(dm.Results.RecordCount(), 16);
    EXPECT_EQ(visibleTeams().size(), 8);

    // An entry added to the class afterwards gets its row at the next load; one taken out keeps its row.
    dm.TzDbf1.Append();
    dm.TzDbf1.SetString("reg", "REG130");
    dm.TzDbf1.SetString("arm", "130");
    dm.TzDbf1.SetBoolean("D1L1AR1", true);
    dm.TzDbf1.Post();
    dm.TzDbf1.Go(1);
    dm.TzDbf1.SetBoolean("D1L1AR1", false);
    dm.TzDbf1.Post();
    EXPECT_EQ(loadClassEntries(dm, 1, QStringLiteral("L1R1")), 1);
    EXPECT_EQ(visibleTeams(), (QStringList{"101", "102", "103", "104", "105", "106", "107", "108", "130"}));
}

TEST_F(ClassResults, SavingARowDerivesQualificationAndRankingKeys)
{
    loadClassEntries(show.dm, 1, QStringLiteral("L1R1"));
    dbf::TTzDbf& t = show.dm.Results;

    score(QStringLiteral("101"), QStringLiteral("170"), QStringLiteral("1.05.3"), QStringLiteral("++"));
    EXPECT_EQ(field(t, "score").trimmed(), "170");
    EXPECT_EQ(field(t, "nq").trimmed(), "Q");
    EXPECT_DOUBLE_EQ(t.AsFloat("srt_score"), 170);
    EXPECT_NEAR(t.AsFloat("srt_time"), 2000 - 65.3, 1e-9);
    EXPECT_EQ(t.AsFloat("srt_tie"), 2);

    // The plus signs taken away: srt_tie goes back to 0.
    type(QStringLiteral("101"), "tie", QString());
    EXPECT_EQ(t.AsFloat("srt_tie"), 0);

    score(QStringLiteral("102"), QStringLiteral("169.5"));
    EXPECT_EQ(field(t, "score"), "169.5 ");
    EXPECT_EQ(field(t, "nq").trimmed(), "NQ");
    EXPECT_DOUBLE_EQ(t.AsFloat("srt_time"), 2000);

    struct Letter {
        const char* typed;
        const char* stored;
    };
    for (const Letter& l : {Letter{"a", "ABS"}, Letter{"ab", "ABS"}, Letter{"abs", "ABS"}, Letter{"e", "EXC"},
                            Letter{"dq", "DQ"}, Letter{"d", "DQ"}}) {
        SCOPED_TRACE(l.typed);
        score(QStringLiteral("103"), QStringLiteral("200"));
        t.Go(t.RecNo());
        t.SetString("place", "1");
        t.ReplaceRec();
        score(QStringLiteral("103"), QString::fromLatin1(l.typed));
        EXPECT_EQ(field(t, "score").trimmed(), l.stored);
        EXPECT_EQ(field(t, "nq"), "  ");
        EXPECT_EQ(field(t, "place"), " ");
        EXPECT_EQ(t.AsFloat("srt_score"), 0);
    }
    EXPECT_TRUE(told.join(QString()).isEmpty());

    // 230 is taken; 230.5 is refused: score emptied, NQ, nothing else changed.
    score(QStringLiteral("104"), QStringLiteral("230"));
    EXPECT_EQ(field(t, "nq").trimmed(), "Q");
    score(QStringLiteral("104"), QStringLiteral("230.5"));
    EXPECT_EQ(told.last(), "Input error - Score must be 230 or less - Try again");
    EXPECT_EQ(field(t, "score").trimmed(), "");
    EXPECT_EQ(field(t, "nq").trimmed(), "NQ");
    EXPECT_DOUBLE_EQ(t.AsFloat("srt_score"), 230);
}

TEST_F(ClassResults, InputThatIsNotAScoreOrRunTimeKeepsTheLastGoodValue)
{
    loadClassEntries(show.dm, 1, QStringLiteral("L1R1"));
    dbf::TTzDbf& t = show.dm.Results;
    score(QStringLiteral("105"), QStringLiteral("188"), QStringLiteral("2.10.5"));
    told.clear();

    type(QStringLiteral("105"), "score", QStringLiteral("19o"));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith("\"19o\" is not a score."));
    EXPECT_EQ(field(t, "score").trimmed(), "188");
    EXPECT_EQ(field(t, "nq").trimmed(), "Q");

    for (const char* bad : {"125", "2:10", "1.2.3.4", "2.75.0", "x"}) {
        SCOPED_TRACE(bad);
        type(QStringLiteral("105"), "runtime", QString::fromLatin1(bad));
        EXPECT_TRUE(told.last().startsWith(QStringLiteral("\"%1\" is not a run time.").arg(QLatin1String(bad))));
        EXPECT_TRUE(told.last().contains("3.45.5"));
        EXPECT_EQ(field(t, "runtime").trimmed(), "2.10.5");
        EXPECT_NEAR(t.AsFloat("srt_time"), 2000 - 130.5, 1e-9);
    }

    // Erasing a score takes away its Q and its place.
    t.SetString("place", "1");
    t.ReplaceRec();
    told.clear();
    type(QStringLiteral("105"), "score", QString());
    EXPECT_EQ(field(t, "nq").trimmed(), "");
    EXPECT_EQ(field(t, "place"), " ");
    EXPECT_EQ(t.AsFloat("srt_score"), 0);
    EXPECT_TRUE(told.join(QString()).isEmpty());
}

TEST_F(ClassResults, PlacingsRankEachDivisionByScoreThenTimeThenRunOffMarks)
{
    loadClassEntries(show.dm, 1, QStringLiteral("L1R1"));
    // Division A: 101..106; B: 107, 108.
    score(QStringLiteral("101"), QStringLiteral("195"), QStringLiteral("1.10.0"));
    score(QStringLiteral("102"), QStringLiteral("195"), QStringLiteral("1.05.3"));
    score(QStringLiteral("103"), QStringLiteral("199"), QStringLiteral("1.20.0"), QStringLiteral("+"));
    score(QStringLiteral("104"), QStringLiteral("199"), QStringLiteral("1.20.0"), QStringLiteral("++"));
    score(QStringLiteral("105"), QStringLiteral("180"));
    score(QStringLiteral("106"), QStringLiteral("175"));
    score(QStringLiteral("107"), QStringLiteral("171"));
    score(QStringLiteral("108"), QStringLiteral("ABS"));
    // A non-qualifier and an absent dog get no place.
    PlacingsOutcome outcome = calculatePlacings(show.dm.Results);
    EXPECT_EQ(show.dm.Results.CurrentTag(), "DBKEY");
    std::map<QString, QString> want{{"101", "4"}, {"102", "3"}, {"103", "2"}, {"104", "1"},
                                    {"105", "5"}, {"106", " "}, {"107", "1"}, {"108", " "}};
    EXPECT_EQ(places(), want);
    EXPECT_EQ(outcome.placed, 6);
    EXPECT_TRUE(outcome.ties.isEmpty());

    // A dog with no run time ranks before one with a time; a score lowered below 170 loses its place.
    score(QStringLiteral("106"), QStringLiteral("195"));
    score(QStringLiteral("104"), QStringLiteral("150"), QStringLiteral("1.20.0"), QStringLiteral("++"));
    calculatePlacings(show.dm.Results);
    want = {{"101", "5"}, {"102", "4"}, {"103", "1"}, {"104", " "}, {"105", " "}, {"106", "3"}, {"107", "1"}, {"108", " "}};
    // 103 (199), then 106 (195, no time) before 102 (195, 65.3 s) before 101 (70.0 s).
    want["106"] = "2";
    want["102"] = "3";
    want["101"] = "4";
    want["105"] = "5";
    EXPECT_EQ(places(), want);
}

TEST_F(ClassResults, QualifiersNothingSeparatesAreNamedAndStillPlaced)
{
    loadClassEntries(show.dm, 1, QStringLiteral("L1R1"));
    score(QStringLiteral("101"), QStringLiteral("190"));
    score(QStringLiteral("102"), QStringLiteral("190"));
    score(QStringLiteral("103"), QStringLiteral("200"));
    // Ties beyond the fifth place do not matter.
    score(QStringLiteral("104"), QStringLiteral("185"));
    score(QStringLiteral("105"), QStringLiteral("180"));
    score(QStringLiteral("106"), QStringLiteral("170"));
    score(QStringLiteral("107"), QStringLiteral("170"));
    score(QStringLiteral("108"), QStringLiteral("170"));
    const PlacingsOutcome outcome = calculatePlacings(show.dm.Results);
    // 106 is 6th in A; B's 107 and 108 tie for 1st.
    ASSERT_EQ(outcome.ties.size(), 2) << outcome.ties.join(" | ").toStdString();
    EXPECT_EQ(outcome.ties[0], "101, 102 (Division A, score 190, no run time)");
    EXPECT_EQ(outcome.ties[1], "107, 108 (Division B, score 170, no run time)");
    EXPECT_TRUE(outcome.tieText().contains("Team # 101, 102 (Division A, score 190, no run time)\r\n"
                                           "   Team # 107, 108 (Division B, score 170, no run time)"));
    // The tied dogs take the places one after the other, in the order the ranking index lists them.
    const auto got = places();
    EXPECT_EQ(QStringList({got.at("101"), got.at("102")}).join(QString()).size(), 2);
    EXPECT_NE(got.at("101"), got.at("102"));
    EXPECT_TRUE(QStringList({"2", "3"}).contains(got.at("101")));
    EXPECT_EQ(got.at("103"), "1");
    EXPECT_EQ(got.at("104"), "4");
    EXPECT_EQ(got.at("105"), "5");
    EXPECT_EQ(got.at("106"), " ");
    EXPECT_NE(got.at("107"), got.at("108"));
    EXPECT_TRUE(QStringList({"1", "2"}).contains(got.at("107")));
}

// A tie names what the dogs are alike in: two dogs with the same score and the same run time are
// not said to have no run time.
TEST_F(ClassResults, ATieNamesWhatIsAlike)
{
    loadClassEntries(show.dm, 1, QStringLiteral("L1R1"));
    const struct {
        const char* runtime;
        const char* tie;
        const char* named;
    } cases[] = {
        {"1.05.21", "", "101, 102 (Division A, score 195, run time 1.05.21)"},
        {"", "", "101, 102 (Division A, score 195, no run time)"},
        {"1.05.21", "++", "101, 102 (Division A, score 195, run time 1.05.21, tie ++)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        score(QStringLiteral("101"), QStringLiteral("195"), QString::fromLatin1(c.runtime), QString::fromLatin1(c.tie));
        score(QStringLiteral("102"), QStringLiteral("195"), QString::fromLatin1(c.runtime), QString::fromLatin1(c.tie));
        const PlacingsOutcome outcome = calculatePlacings(show.dm.Results);
        ASSERT_EQ(outcome.ties.size(), 1) << outcome.ties.join(" | ").toStdString();
        EXPECT_EQ(outcome.ties[0], QString::fromLatin1(c.named));
        EXPECT_FALSE(outcome.tieText().contains(QStringLiteral("no Run Time or Tie")));
    }
}

TEST_F(ClassResults, FindKeyIsDayClassAndTheInputUpperCased)
{
    EXPECT_EQ(findKey(1, QStringLiteral("L1R1"), QStringLiteral(" 101 ")), "1L1R1 101");
    EXPECT_EQ(findKey(2, QStringLiteral("J1R1"), QStringLiteral("ab-123456789012345")), "2J1R1 AB-123456789");
    EXPECT_EQ(classFilterValue(3, QStringLiteral("LPR1")), "3LPR1 ");
}

namespace {

// One row of a designed class: what the steward's sheet says, and the run time in seconds as
// read here by hand, for a ranking made without the program's rules.
struct Designed {
    const char* team;
    char division;
    const char* score;
    const char* runtime;
    const char* tie;
    double seconds;
};

// Close times to the hundredth that a key of one decimal cannot tell apart, equal times with
// and without run-off marks, the letters, a non-qualifier, more than five qualifiers in A.
const Designed kDesigned[] = {
    {"201", 'A', "195", "1.05.24", "", 65.24},  {"202", 'A', "195", "1.05.21", "", 65.21},
    {"203", 'A', "195", "0.59.96", "", 59.96},  {"204", 'A', "195", "1.00.04", "", 60.04},
    {"205", 'A', "199", "1.10.00", "+", 70.0},  {"206", 'A', "199", "1.10.00", "++", 70.0},
    {"207", 'A', "150", "", "", 0},             {"208", 'A', "a", "", "", 0},
    {"209", 'A', "e", "", "", 0},               {"210", 'A', "d", "", "", 0},
    {"211", 'B', "180", "2.00.00", "", 120.0},  {"212", 'B', "180", "1.59.99", "", 119.99},
    {"213", 'B', "172", "", "", 0},             {"214", 'A', "190", "1.30.50", "", 90.5},
    {"215", 'B', "185", "3.00.01", "", 180.01}, {"216", 'A', "170", "", "", 0},
};

// The places the trial rules give: the qualifiers (170 and up) of each division by score, then
// the shorter time (none typed counts as 0), then the more plus signs; 1 to 5, none after.
std::map<QString, QString> independentPlaces(const std::map<QString, QString>& renamed)
{
    std::vector<const Designed*> qualifiers;
    for (const Designed& d : kDesigned) {
        bool number = false;
        const double score = QString::fromLatin1(d.score).toDouble(&number);
        if (number && score >= 170)
            qualifiers.push_back(&d);
    }
    std::sort(qualifiers.begin(), qualifiers.end(), [](const Designed* a, const Designed* b) {
        const double sa = QString::fromLatin1(a->score).toDouble(), sb = QString::fromLatin1(b->score).toDouble();
        if (sa != sb)
            return sa > sb;
        if (a->seconds != b->seconds)
            return a->seconds < b->seconds;
        return std::strlen(a->tie) > std::strlen(b->tie);
    });
    std::map<QString, QString> places;
    for (const Designed& d : kDesigned)
        places[renamed.count(d.team) ? renamed.at(d.team) : QString::fromLatin1(d.team)] = QStringLiteral(" ");
    std::map<char, int> counts;
    for (const Designed* d : qualifiers) {
        const int n = ++counts[d->division];
        if (n <= 5)
            places[renamed.count(d->team) ? renamed.at(d->team) : QString::fromLatin1(d->team)] = QString::number(n);
    }
    return places;
}

ShowPlan designedPlan()
{
    ShowPlan p;
    for (const Designed& d : kDesigned)
        p.entries.push_back(dogIn(QString::fromLatin1(d.team), {d.division == 'A' ? "D1L1AR1" : "D1L1BR1"}));
    return p;
}

// The rows the posting is printed from: team number and place of each dog.
std::map<QString, QString> postedPlaces(Tdmod& dm)
{
    postingClassPages(dm, 1, QStringLiteral("L1R1"));
    std::map<QString, QString> out;
    dbf::TTzDbf& book = dm.vRallybk;
    for (book.First(); !book.Eof(); book.Next()) {
        const QString team = field(book, "armband").trimmed();
        if (team != QLatin1String("99999"))
            out[team] = field(book, "placing");
    }
    return out;
}

// Team number and place of every row of the results CSV (columns 6 and 15).
std::map<QString, QString> csvPlaces(Tdmod& dm, const QString& path)
{
    EXPECT_EQ(writeResultsCsv(dm, path), "");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::map<QString, QString> out;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList cells = QString::fromUtf8(lines[i]).trimmed().split(QLatin1Char(','));
        if (cells.size() > 14)
            out[cells[5]] = cells[14].isEmpty() ? QStringLiteral(" ") : cells[14];
    }
    return out;
}

}  // namespace

TEST(ClassRanking, CloseTimesEqualTimesLettersAndARenumberedDogRankAsTheTrialRulesSay)
{
    ShowFixture designed(designedPlan());
    Tdmod& dm = designed.dm;
    dm.openResults(showNumberText(1));
    QStringList said;
    dm.Results.BeforePost = [&said](dbf::TTzDbf& t) { said << deriveResultRow(t); };
    ASSERT_EQ(loadClassEntries(dm, 1, QStringLiteral("L1R1")), static_cast<int>(std::size(kDesigned)));
    dbf::TTzDbf& t = dm.Results;
    for (const Designed& d : kDesigned) {
        for (t.First(); !t.Eof() && field(t, "armband").trimmed() != QLatin1String(d.team); t.Next()) {
        }
        ASSERT_FALSE(t.Eof()) << d.team;
        t.SetString("runtime", d.runtime);
        t.SetString("tie", d.tie);
        t.SetString("score", d.score);
        t.Post();
    }
    EXPECT_TRUE(said.join(QString()).isEmpty()) << said.join(" | ").toStdString();

    // Team 214 is given another number after its score was typed: the row follows the entry,
    // and the next Load Entries makes no second row for it.
    dbf::TTzDbf& entries = dm.TzDbf1;
    for (entries.First(); !entries.Eof() && field(entries, "arm").trimmed() != QLatin1String("214"); entries.Next()) {
    }
    ASSERT_FALSE(entries.Eof());
    entries.SetString("arm", "314");
    entries.Post();
    EXPECT_EQ(loadClassEntries(dm, 1, QStringLiteral("L1R1")), 0);
    EXPECT_EQ(t.RecordCount(), static_cast<int>(std::size(kDesigned)));

    const PlacingsOutcome outcome = calculatePlacings(t);
    const std::map<QString, QString> want = independentPlaces({{"214", "314"}});
    std::map<QString, QString> got;
    for (t.First(); !t.Eof(); t.Next())
        got[field(t, "armband").trimmed()] = field(t, "place");
    EXPECT_EQ(got, want);
    EXPECT_EQ(got.at("202"), "5") << "65.21 s before 65.24 s";
    EXPECT_EQ(got.at("203"), "3") << "59.96 s before 60.04 s";
    EXPECT_EQ(got.at("206"), "1") << "two plus signs before one at an equal time";
    EXPECT_EQ(got.at("212"), "2") << "119.99 s before 120.00 s";
    EXPECT_TRUE(outcome.ties.isEmpty()) << outcome.ties.join(" | ").toStdString();

    // The posting and the CSV print what was ranked.
    EXPECT_EQ(postedPlaces(dm), want);
    EXPECT_EQ(csvPlaces(dm, designed.home.path() + QStringLiteral("/results.csv")), want);
}

TEST_F(ClassResults, ARowWhoseEntryWasRenumberedBehindItsBackGoesBackToTheDogNotToItsOldNumber)
{
    Tdmod& dm = show.dm;
    loadClassEntries(dm, 1, QStringLiteral("L1R1"));
    score(QStringLiteral("101"), QStringLiteral("195"));
    // Renumbered where the rows could not follow (another copy of the program, a cut between
    // the two tables): the scored row still says 101.
    const dbf::TTzDbf::Event follow = dm.TzDbf1.AfterPost;
    dm.TzDbf1.AfterPost = nullptr;
    dm.TzDbf1.Go(1);
    ASSERT_EQ(field(dm.TzDbf1, "arm").trimmed(), "101");
    dm.TzDbf1.SetString("arm", "501");
    dm.TzDbf1.Post();
    dm.TzDbf1.AfterPost = follow;
    // And a new dog has been given the old number.
    dm.TzDbf1.Append();
    dm.TzDbf1.SetString("reg", "REG999");
    dm.TzDbf1.SetString("arm", "101");
    dm.TzDbf1.SetBoolean("D1L1AR1", true);
    dm.TzDbf1.Post();

    EXPECT_EQ(loadClassEntries(dm, 1, QStringLiteral("L1R1")), 1) << "a row for the new dog only";
    EXPECT_EQ(visibleTeams(), (QStringList{"101", "102", "103", "104", "105", "106", "107", "108", "501"}));
    ASSERT_TRUE(goTo(QStringLiteral("501")));
    EXPECT_EQ(field(dm.Results, "reg").trimmed(), "REG101");
    EXPECT_EQ(field(dm.Results, "score").trimmed(), "195");
    ASSERT_TRUE(goTo(QStringLiteral("101")));
    EXPECT_EQ(field(dm.Results, "reg").trimmed(), "REG999");
    EXPECT_EQ(field(dm.Results, "score").trimmed(), "");
}
