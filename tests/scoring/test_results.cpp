#include "ShowFixture.h"
#include "data/Ufolders.h"
#include "scoring/Uresults.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(outcome.ties[0], "101, 102 (Division A, 190)");
    EXPECT_EQ(outcome.ties[1], "107, 108 (Division B, 170)");
    EXPECT_TRUE(outcome.tieText().contains("Team # 101, 102 (Division A, 190)\r\n   Team # 107, 108 (Division B, 170)"));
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

TEST_F(ClassResults, FindKeyIsDayClassAndTheInputUpperCased)
{
    EXPECT_EQ(findKey(1, QStringLiteral("L1R1"), QStringLiteral(" 101 ")), "1L1R1 101");
    EXPECT_EQ(findKey(2, QStringLiteral("J1R1"), QStringLiteral("ab-123456789012345")), "2J1R1 AB-123456789");
    EXPECT_EQ(classFilterValue(3, QStringLiteral("LPR1")), "3LPR1 ");
}
