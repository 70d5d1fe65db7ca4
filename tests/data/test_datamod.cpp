#include "ShowFixture.h"
#include "data/Ubookbuild.h"
#include "data/Udatamod.h"
#include "data/Utables.h"
#include "data/Utoday.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kFirstVersion = QStringLiteral(
    "SORRY!!!  I CANNOT open a Version 1x show file.;;If you need to access this data, you must use your;"
    "old version of the program.;;If you want to use this version for processing, then you;will need to create a New "
    "Show and re-input all the entries.");
const QString kNotAShow = QStringLiteral("This file does not contain a valid Show #.  Please try again.");

// A show file of the first version: the same name pattern, shorter records.
QString firstVersionShow(const TempHome& home, const QString& name)
{
    const QString path = home.path() + QStringLiteral("/shows/") + name;
    dbf::TTzDbf t;
    t.SetDbfFileName(path.toStdString());
    t.SetFieldDefs({{"REG", 'C', 12, 0}, {"DOG", 'C', 45, 0}});
    t.Open();
    return path;
}

}  // namespace

TEST(DataModule, StartUpMakesTheFoldersAndOpensTheMasters)
{
    TempHome home;
    ScriptedPrompter prompter;
    Tdmod dm(home.path(), prompter);
    ASSERT_TRUE(dm.startUp());
    EXPECT_TRUE(prompter.shown().empty());
    for (const dbf::TTzDbf* t : {&dm.Dogs, &dm.Owners, &dm.Breeds, &dm.ShowDates, &dm.Show})
        EXPECT_TRUE(t->Active()) << t->DbfFileName();
    EXPECT_FALSE(dm.Judges.Active());
    EXPECT_FALSE(dm.TzDbf1.Active());
    EXPECT_EQ(dm.Dogs.CurrentTag(), "REGNUM");
    EXPECT_EQ(dm.Owners.CurrentTag(), "NAME");
    EXPECT_EQ(dm.ShowDates.CurrentTag(), "SHOWNUM");
    for (const char* file : {"userdata/dogmaster2.dbf", "userdata/Owners2.dbf", "userdata/breeds.dbf",
                             "userdata/shwdates2.dbf", "pgmdata/showdb2.dbf", "indexs/dogmaster2.mdx",
                             "indexs/Owners2.mdx", "indexs/shwdates2.mdx", "indexs/breeds.mdx"})
        EXPECT_TRUE(QFileInfo::exists(home.path() + QLatin1Char('/') + QLatin1String(file))) << file;
    EXPECT_EQ(dm.Show.Fields().size(), 216U);

    // Opening again is a no-op that keeps the position.
    dm.openJudges();
    dm.Judges.Append();
    dm.Judges.SetString("judgenum", "00001");
    dm.Judges.Post();
    dm.openJudges();
    EXPECT_EQ(dm.Judges.RecNo(), 1);
}

TEST(DataModule, AFolderThatCannotBeMadeStopsStartUpWithItsMessage)
{
    TempHome home;
    home.writeFile(QStringLiteral("indexs"), "a file where the folder should be");
    ScriptedPrompter prompter;
    Tdmod dm(home.path(), prompter);
    EXPECT_FALSE(dm.startUp());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("Cannot create ") + dm.folders().indexes()});
    EXPECT_FALSE(dm.Dogs.Active());
}

TEST(DataModule, ADamagedMasterIsReportedAndTheOthersStillOpen)
{
    TempHome home;
    home.writeFile(QStringLiteral("userdata/breeds.dbf"), QByteArray("this is not a table"));
    ScriptedPrompter prompter;
    Tdmod dm(home.path(), prompter);
    EXPECT_TRUE(dm.startUp());
    ASSERT_EQ(prompter.shown().size(), 1U);
    EXPECT_EQ(prompter.shown()[0].kind, ScriptedPrompter::Kind::Error);
    EXPECT_TRUE(prompter.shown()[0].text.startsWith(QStringLiteral("breeds.dbf: ")));
    EXPECT_FALSE(dm.Breeds.Active());
    EXPECT_TRUE(dm.Owners.Active());
    EXPECT_EQ(home.readFile(QStringLiteral("userdata/breeds.dbf")), QByteArray("this is not a table"));
}

TEST(DataModule, PostsReachTheDiskAndStampTheModifiedDate)
{
    setToday(QDate(2026, 12, 12));
    ShowPlan plan;
    plan.owners = {owner(QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Smith"))};
    ShowFixture f(plan);
    setToday(std::nullopt);
    dbf::TTzDbf other;
    other.SetDbfFileName(f.home.path().toStdString() + "/userdata/Owners2.dbf");
    other.SetExclusive(false);
    other.Open();
    ASSERT_EQ(other.RecordCount(), 1);
    EXPECT_EQ(other.Peek(other.FieldNo("modified"), 1), "20261212");
    EXPECT_EQ(other.Peek(other.FieldNo("last"), 1).substr(0, 5), "Smith");
}

TEST(DataModule, WorkTablesAreEmptiedWhenOpened)
{
    ShowFixture f;
    f.dm.openJudgesBook();
    addFillerRows(f.dm.vRallybk, 0, 5, QStringLiteral("L1R1"), 1);
    EXPECT_EQ(f.dm.vRallybk.RecordCount(), 5);
    f.dm.openJudgesBook();
    EXPECT_EQ(f.dm.vRallybk.RecordCount(), 0);
    EXPECT_EQ(f.dm.vRallybk.CurrentTag(), "REPORT");
    f.dm.openScoreLabels();
    EXPECT_EQ(f.dm.vScoreLabs.CurrentTag(), "REPORT");
    f.dm.openRibbons();
    EXPECT_EQ(f.dm.Ribbons.CurrentTag(), "");
}

TEST(DataModule, CreatingAShowMakesItsFoldersAndAnEmptyEntryTable)
{
    ShowPlan plan;
    plan.number = 12;
    plan.day1 = QDate(2005, 10, 15);
    ShowFixture f(plan);
    const Folders& folders = f.dm.folders();
    EXPECT_TRUE(QFileInfo(folders.catalogueIndexes(12)).isDir());
    EXPECT_EQ(f.showFile(), folders.shows() + QStringLiteral("Show-00012-10-15-2005.dbf"));
    EXPECT_TRUE(QFileInfo::exists(folders.indexes() + QStringLiteral("Show-00012-10-15-2005.mdx")));
    EXPECT_EQ(f.dm.readLastShow(), folders.shows() + QStringLiteral("Show-00012-10-15-2005"));
    EXPECT_EQ(f.dm.currentShowNumber, 12);
    EXPECT_EQ(f.dm.currentShowDate, QStringLiteral("10/15/2005"));
    EXPECT_FALSE(f.dm.entryAutoEdit);
    EXPECT_TRUE(f.dm.TzDbf1.Active());
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "NAME");
    EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 0);
    EXPECT_TRUE(f.dm.checkShowFile(f.showFile()));
}

TEST(DataModule, CreatingAShowOverAnExistingFileKeepsItsEntries)
{
    ShowPlan plan;
    plan.entries = {entry(QStringLiteral("101"), QStringLiteral("Smith"), {QStringLiteral("D1L1AR1")})};
    ShowFixture f(plan);
    EXPECT_TRUE(f.dm.createShowFiles(plan.number, plan.day1));
    EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 1);
}

TEST(DataModule, FoldersThatCannotBeMadeEndTheCreationWithTheirMessages)
{
    const struct {
        const char* blocker;
        const char* message;
    } cases[] = {{"catdata", "Cannot create %1catdata/"},
                 {"catdata/cat00003", "Cannot create Special Data Folder%1catdata/cat00003/"},
                 {"catdata/cat00003/indexs", "Cannot create %1catdata/cat00003/indexs/"}};
    for (const auto& c : cases) {
        ShowFixture f;
        f.dm.closeShow();
        QDir(f.dm.folders().catalogues()).removeRecursively();
        QDir().mkpath(f.home.path() + QLatin1Char('/') + QFileInfo(QString::fromLatin1(c.blocker)).path());
        f.home.writeFile(QString::fromLatin1(c.blocker), "file in the way");
        EXPECT_FALSE(f.dm.createShowFiles(3, QDate(2008, 3, 15)));
        EXPECT_EQ(f.prompter.texts(), QStringList{QString::fromLatin1(c.message).arg(f.dm.folders().program())}) << c.blocker;
        EXPECT_FALSE(f.dm.TzDbf1.Active());
    }
}

TEST(DataModule, OpeningAShowFileFindsItsDefinitionAndOpensItByName)
{
    ShowPlan plan;
    plan.number = 7;
    plan.entries = {entry(QStringLiteral("102"), QStringLiteral("Zed"), {QStringLiteral("D1L1AR1")}),
                    entry(QStringLiteral("101"), QStringLiteral("Adams"), {QStringLiteral("D1L2AR1")})};
    plan.open = false;
    ShowFixture f(plan);
    f.dm.writeLastShow(QStringLiteral("elsewhere"));
    EXPECT_EQ(f.dm.openShowFile(f.showFile()), Tdmod::OpenShow::Opened);
    EXPECT_TRUE(f.prompter.shown().empty());
    EXPECT_EQ(f.dm.currentShowNumber, 7);
    EXPECT_EQ(f.dm.currentShowDate, QStringLiteral("03/15/2008"));
    EXPECT_EQ(f.dm.readLastShow(), f.showFile());
    EXPECT_TRUE(f.dm.entryAutoEdit);
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "NAME");
    EXPECT_EQ(f.dm.TzDbf1.RecNo(), 2);  // Adams comes first by name
    EXPECT_TRUE(QFileInfo::exists(f.dm.folders().indexes() + QStringLiteral("Show-00007-03-15-2008.mdx")));
}

TEST(DataModule, RefusedShowFilesLeaveTheOpenShowAsItWas)
{
    ShowPlan plan;
    plan.number = 7;
    plan.entries = {entry(QStringLiteral("101"), QStringLiteral("Smith"), {QStringLiteral("D1L1AR1")})};
    ShowFixture f(plan);
    f.dm.TzDbf1.First();

    const QString old = firstVersionShow(f.home, QStringLiteral("Show-00007-03-15-2008-old.dbf"));
    const QByteArray before = f.home.readFile(QStringLiteral("shows/Show-00007-03-15-2008-old.dbf"));
    EXPECT_EQ(f.dm.openShowFile(old), Tdmod::OpenShow::Refused);
    ASSERT_EQ(f.prompter.shown().size(), 1U);
    EXPECT_EQ(f.prompter.shown()[0].text, kFirstVersion);
    EXPECT_EQ(f.prompter.shown()[0].title, QStringLiteral("Opening Existing Show"));
    EXPECT_EQ(f.home.readFile(QStringLiteral("shows/Show-00007-03-15-2008-old.dbf")), before);

    // A proper show file whose number is not a defined show.
    QFile::copy(f.showFile(), f.dm.folders().shows() + QStringLiteral("Show-00031-anything.dbf"));
    QFile::copy(f.showFile(), f.dm.folders().shows() + QStringLiteral("Showcase.dbf"));
    for (const char* name : {"Show-00031-anything.dbf", "Showcase.dbf"}) {
        f.prompter.clear();
        EXPECT_EQ(f.dm.openShowFile(f.dm.folders().shows() + QLatin1String(name)), Tdmod::OpenShow::NotAShow) << name;
        EXPECT_EQ(f.prompter.texts(), QStringList{kNotAShow});
    }
    EXPECT_TRUE(f.dm.TzDbf1.Active());
    EXPECT_EQ(f.dm.currentShowNumber, 7);
    EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 1);
}

TEST(DataModule, CatalogueTablesBelongToTheCurrentShow)
{
    ShowPlan plan;
    plan.number = 4;
    plan.assignments = {{1, QStringLiteral("L1R1"), QStringLiteral("00001")}};
    ShowFixture f(plan);
    EXPECT_EQ(f.dm.ShwJudges.RecordCount(), 1);
    EXPECT_EQ(f.dm.ShwJudges.CurrentTag(), "DAYKEY");
    EXPECT_TRUE(QFileInfo::exists(f.dm.folders().indexes() + QStringLiteral("shwjudge00004.mdx")));
    // Another show's assignments: a missing catalogue folder is made, the file created empty.
    f.dm.openJudgeAssignments(QStringLiteral("00009"));
    EXPECT_EQ(f.dm.ShwJudges.RecordCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(f.dm.folders().catalogue(9) + QStringLiteral("shwjudge.dbf")));
    f.dm.openJudgeAssignments(QStringLiteral("00004"));
    EXPECT_EQ(f.dm.ShwJudges.RecordCount(), 1);
    f.dm.openResults(QStringLiteral("00004"));
    EXPECT_EQ(f.dm.Results.CurrentTag(), "DBKEY");
    f.dm.closeShow();
    EXPECT_FALSE(f.dm.ShwJudges.Active());
    EXPECT_FALSE(f.dm.Results.Active());
}

TEST(DataModule, DayTotalsCountTickedRunsOfLiveEntries)
{
    ShowPlan plan;
    plan.days = 2;
    plan.entries = {entry(QStringLiteral("101"), QStringLiteral("A"), {QStringLiteral("D1L1AR1"), QStringLiteral("D1L1AR2"), QStringLiteral("D2JPR1")}),
                    entry(QStringLiteral("102"), QStringLiteral("B"), {QStringLiteral("D2LVR1")}),
                    entry(QStringLiteral("103"), QStringLiteral("C"), {QStringLiteral("D1L3BR1")})};
    plan.entries[2].deleted = true;
    ShowFixture f(plan);
    f.dm.computeDayTotals();
    EXPECT_EQ(f.dm.dayTotals, (codes::DayTotals{2, 2, 0, 0}));
}

TEST(DataModule, ASecondRunningCopyIsToldOnceThatTheTablesAreTaken)
{
    TempHome home;
    ScriptedPrompter first;
    Tdmod running(home.path(), first);
    ASSERT_TRUE(running.startUp());
    ScriptedPrompter second;
    Tdmod other(home.path(), second);
    EXPECT_TRUE(other.startUp());
    ASSERT_EQ(second.shown().size(), 1U);
    const QStringList lines = second.shown()[0].text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.front(), QStringLiteral("dogmaster2.dbf: is in use by another running copy of the program"));
    EXPECT_FALSE(other.Dogs.Active());
}
