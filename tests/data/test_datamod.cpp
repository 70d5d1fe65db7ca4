/*
 * Tests Tdmod, which keeps the program folder's dBASE tables. startUp makes the folders, reads the
 * settings file and opens the master tables, and later calls create or open show files, catalogue
 * tables and work tables. Each test runs a Tdmod over a TempHome folder with a ScriptedPrompter
 * that records every message box and returns scripted answers. That lets a test check both the
 * files on disk and exactly what was shown. When a test changes files between two Tdmod lifetimes,
 * the first is scoped so it is gone before the second starts, since a second copy on one folder is
 * refused.
 */
#include "ShowFixture.h"
#include "data/Ubookbuild.h"
#include "data/Udatamod.h"
#include "data/Umissing.h"
#include "data/Utables.h"
#include "data/Utoday.h"
#include "data/engine/Udisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

// Takes every name a new file for path could be written under first, so it cannot be saved.
void blockTemporaryFiles(const QString& path)
{
    // The names run from 1 to kTemporaryNames inclusive. Each becomes a directory, so no file can
    // be opened for writing under it.
    for (int n = 1; n <= dbf::disk::kTemporaryNames; ++n)
        QDir().mkpath(QString::fromStdString(dbf::disk::temporaryName(path.toStdString(), n)));
}

// Compared whole with the message shown, as kNotAShow is, so any change to the wording must be
// made here as well.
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

// startUp opens only the masters; Judges and TzDbf1 stay closed until asked for. The paths checked
// are the tables in userdata and pgmdata and their index files in indexs.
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

TEST(DataModule, ADamagedSettingsFileIsSetAsideAtStartUpWithOneMessage)
{
    TempHome home;
    const QByteArray damaged = QByteArray("[ClubInfo]\nClubName=Rally Club\n[SecretaryInfo]\nName=Ann") + '\0'
                               + QByteArray("\nCity=Troy\n");
    home.writeFile(QStringLiteral("gendefs.ini"), damaged);
    {
        ScriptedPrompter prompter;
        Tdmod dm(home.path(), prompter);
        ASSERT_TRUE(dm.startUp());
        const QString kept = dm.folders().settingsFile() + QStringLiteral(".damaged");
        ASSERT_EQ(prompter.shown().size(), 1U);
        EXPECT_EQ(prompter.shown()[0].kind, ScriptedPrompter::Kind::Error);
        EXPECT_EQ(prompter.shown()[0].text,
                  QStringLiteral("The settings file gendefs.ini was damaged (line 4 holds a NUL byte). It was kept as %1 "
                                 "and a fresh one was written with every setting that could be read.")
                      .arg(kept));
        // The damaged bytes are kept unchanged under .damaged beside the settings file, and the
        // masters still open.
        EXPECT_EQ(home.readFile(QStringLiteral("gendefs.ini.damaged")), damaged);
        EXPECT_EQ(dm.settings().clubName(), QStringLiteral("Rally Club"));
        EXPECT_EQ(dm.settings().secretary().city, QStringLiteral("Troy"));
        EXPECT_TRUE(dm.Owners.Active());
    }
    // The fresh file is sound: the next start-up says nothing and keeps no second copy.
    ScriptedPrompter next;
    Tdmod again(home.path(), next);
    ASSERT_TRUE(again.startUp());
    EXPECT_TRUE(next.shown().empty()) << next.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(again.folders().settingsFile() + QStringLiteral(".damaged-2")));
}

TEST(DataModule, AFolderThatCannotBeMadeStopsStartUpWithItsMessage)
{
    TempHome home;
    // A plain file named indexs stands where the indexes folder goes. startUp returns false after
    // one message naming that folder, and no master opens.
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
    // The unreadable breeds.dbf is named in one error and keeps its bytes rather than being
    // replaced. startUp still returns true and the other masters open.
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

// A master gone from a folder where it was before (a power cut between moving it aside and
// putting its new copy in place, a file deleted by hand) is named with what shows it was there,
// and made again empty only when the secretary says so.
TEST(DataModule, AMissingMasterIsNeverMadeAgainEmptyWithoutAWord)
{
    const struct {
        const char* what;
        const char* trace;  // below the program folder
        std::function<void(const QString& home, const QString& dogs)> lose;
    } cases[] = {
        {"its index is there", "indexs/dogmaster2.mdx", [](const QString&, const QString& dogs) { QFile::remove(dogs); }},
        {"a backup beside it", "userdata/dogmaster2.BAK",
         [](const QString& home, const QString& dogs) {
             QFile::remove(home + QStringLiteral("/indexs/dogmaster2.mdx"));
             QFile::rename(dogs, home + QStringLiteral("/userdata/dogmaster2.BAK"));
         }},
        {"a copy a transfer kept", "backups/transfer-20270108-201500/userdata/dogmaster2.dbf",
         [](const QString& home, const QString& dogs) {
             QFile::remove(home + QStringLiteral("/indexs/dogmaster2.mdx"));
             QDir().mkpath(home + QStringLiteral("/backups/transfer-20270108-201500/userdata"));
             QFile::rename(dogs, home + QStringLiteral("/backups/transfer-20270108-201500/userdata/dogmaster2.dbf"));
         }},
    };
    // Each case uses a fresh folder and posts one dog so the table has been written to. It then
    // removes or moves dogmaster2.dbf in its own way; trace is where a sign of it is left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        const QString dogs = home.path() + QStringLiteral("/userdata/dogmaster2.dbf");
        {
            ScriptedPrompter quiet;
            Tdmod dm(home.path(), quiet);
            ASSERT_TRUE(dm.startUp());
            ASSERT_TRUE(quiet.shown().empty());
            dm.Dogs.Append();
            dm.Dogs.SetString("reg", "R-01");
            dm.Dogs.Post();
        }
        c.lose(home.path(), dogs);
        const QString trace = QDir::toNativeSeparators(home.path() + QLatin1Char('/') + QLatin1String(c.trace));

        // Refusing the question leaves dogmaster2.dbf absent and Dogs closed while the other
        // masters open. The question names the trace in native separators, and an error follows
        // saying no empty table was made.
        ScriptedPrompter prompter;
        prompter.answerConfirm(false);
        {
            Tdmod dm(home.path(), prompter);
            dm.startUp();
            EXPECT_FALSE(dm.Dogs.Active());
            EXPECT_TRUE(dm.Owners.Active());
        }
        EXPECT_FALSE(QFileInfo::exists(dogs));
        ASSERT_EQ(prompter.shown().size(), 2U) << prompter.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(prompter.shown()[0].text, missingTableQuestion(dogs, {home.path() + QLatin1Char('/') + QLatin1String(c.trace)}));
        EXPECT_TRUE(prompter.shown()[0].text.contains(trace)) << prompter.shown()[0].text.toStdString();
        EXPECT_EQ(prompter.shown()[1].kind, ScriptedPrompter::Kind::Error);
        EXPECT_TRUE(prompter.shown()[1].text.contains(QStringLiteral("is missing; no empty table was made in its place")));

        // With a yes, the next start-up makes an empty Dogs table. allAnswersUsed shows the
        // question was asked again and the yes was taken.
        prompter.clear();
        prompter.answerConfirm(true);
        Tdmod dm(home.path(), prompter);
        ASSERT_TRUE(dm.startUp());
        ASSERT_TRUE(dm.Dogs.Active());
        EXPECT_EQ(dm.Dogs.RecordCount(), 0);
        EXPECT_TRUE(prompter.allAnswersUsed());
    }
}

// The empty tables the program makes are known as such across restarts, until anything is
// written to them: a record, or the removal of every record.
TEST(DataModule, ATableTheProgramMadeIsKnownAsMadeUntilWrittenTo)
{
    TempHome home;
    ScriptedPrompter prompter;
    const auto made = [&](const char* file) { return isUntouchedMadeTable(home.path() + QLatin1Char('/') + QLatin1String(file)); };
    {
        Tdmod dm(home.path(), prompter);
        ASSERT_TRUE(dm.startUp());
    }
    // The first Tdmod is closed before this one starts, so the tables are recognised as made from
    // what is on disk.
    Tdmod dm(home.path(), prompter);
    ASSERT_TRUE(dm.startUp());
    for (const char* file : {"userdata/dogmaster2.dbf", "userdata/Owners2.dbf", "userdata/breeds.dbf", "userdata/shwdates2.dbf"})
        EXPECT_TRUE(made(file)) << file;
    dm.openJudges();
    EXPECT_TRUE(made("userdata/judges2.dbf"));
    dm.Judges.Append();
    dm.Judges.SetString("judgenum", "00001");
    dm.Judges.Post();
    EXPECT_FALSE(made("userdata/judges2.dbf"));
    dm.Judges.Zap();
    EXPECT_EQ(dm.Judges.RecordCount(), 0);
    EXPECT_FALSE(made("userdata/judges2.dbf"));
    // An empty table written by anything else, and no table at all, are not the program's.
    firstVersionShow(home, QStringLiteral("Show-00001-01-09-2027.dbf"));
    EXPECT_FALSE(made("shows/Show-00001-01-09-2027.dbf"));
    EXPECT_FALSE(made("userdata/maildb2.dbf"));
    EXPECT_TRUE(prompter.shown().empty());
}

TEST(DataModule, PostsReachTheDiskAndStampTheModifiedDate)
{
    // setToday pins the date only while the fixture posts its owner, and nullopt returns to the
    // real date afterwards.
    setToday(QDate(2026, 12, 12));
    ShowPlan plan;
    plan.owners = {owner(QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Smith"))};
    ShowFixture f(plan);
    setToday(std::nullopt);
    // A second, non-exclusive TTzDbf reads Owners2.dbf while the fixture still holds it open. This
    // shows the record and its modified stamp are in the file, not only in the open table. Peek
    // takes a field number and a 1-based record number, and last is padded, so only its first five
    // characters are compared.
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
    // Opening a work table empties it. The five filler rows vanish on the second openJudgesBook,
    // and the ribbon added with AppendRec vanishes on the next openRibbons. Ribbons is left with
    // no current tag, the others with REPORT.
    addFillerRows(f.dm.vRallybk, 0, 5, QStringLiteral("L1R1"), 1);
    EXPECT_EQ(f.dm.vRallybk.RecordCount(), 5);
    f.dm.openJudgesBook();
    EXPECT_EQ(f.dm.vRallybk.RecordCount(), 0);
    EXPECT_EQ(f.dm.vRallybk.CurrentTag(), "REPORT");
    f.dm.openScoreLabels();
    EXPECT_EQ(f.dm.vScoreLabs.CurrentTag(), "REPORT");
    f.dm.openRibbons();
    EXPECT_EQ(f.dm.Ribbons.CurrentTag(), "");
    f.dm.Ribbons.ClearRecord();
    f.dm.Ribbons.SetString("callname", "Rex");
    f.dm.Ribbons.AppendRec();
    f.dm.openRibbons();
    EXPECT_EQ(f.dm.Ribbons.RecordCount(), 0);
}

TEST(DataModule, CreatingAShowMakesItsFoldersAndAnEmptyEntryTable)
{
    // The show file name is Show-, then the number padded to five digits, then the first day month
    // first. readLastShow keeps it without .dbf, and currentShowDate uses slashes. A new show
    // leaves entryAutoEdit false, whereas opening one sets it true.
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

// A program folder copied elsewhere (or given another's gendefs.ini) proposes its own show of
// that name, never the other folder's file.
TEST(DataModule, TheLastShowIsAlwaysAFileOfThisFoldersShows)
{
    ShowPlan plan;
    plan.number = 12;
    plan.day1 = QDate(2005, 10, 15);
    ShowFixture f(plan);
    const QString shows = f.dm.folders().shows();
    const QString name = QStringLiteral("Show-00012-10-15-2005");
    const struct {
        QString stored;
        QString read;
    } cases[] = {
        {QStringLiteral("Unknown"), QStringLiteral("Unknown")},
        {shows + name + QStringLiteral(".dbf"), shows + name + QStringLiteral(".dbf")},
        {shows + name, shows + name},
        {QStringLiteral("/media/old-laptop/quindle/shows/") + name + QStringLiteral(".dbf"),
         shows + name + QStringLiteral(".dbf")},
        {QStringLiteral("C:\\Rally\\shows\\") + name, shows + name},
        {QStringLiteral("/media/old-laptop/quindle/shows/Show-00099-01-01-2001.dbf"), QStringLiteral("Unknown")},
    };
    // A stored path from elsewhere keeps only its file name and is looked up in this folder's
    // shows, with or without .dbf and with either separator. A name with no such show here reads
    // as Unknown, and Unknown itself passes through.
    for (const auto& c : cases) {
        f.dm.writeLastShow(c.stored);
        EXPECT_EQ(f.dm.readLastShow(), c.read) << c.stored.toStdString();
    }
}

TEST(DataModule, CreatingAShowOverAnExistingFileKeepsItsEntries)
{
    ShowPlan plan;
    plan.entries = {entry(QStringLiteral("101"), QStringLiteral("Smith"), {QStringLiteral("D1L1AR1")})};
    ShowFixture f(plan);
    // Creating the fixture's own show again leaves its one entry in place.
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
    // Each case runs after closeShow and removing the catalogues, so creation must make every
    // level again. A plain file then blocks one folder level of catalogue 3, after its parent is
    // made so the file can be written. Creation fails with exactly that level's message, with the
    // program folder in place of %1, and no entry table is left open.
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
    // The last show is set elsewhere first, so finding this file there afterwards shows
    // openShowFile records it. The NAME tag puts Adams, record 2, first, and the index file is
    // made on opening.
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

    // The first-version file is refused with its text under this title, and its bytes are left as
    // they were.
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
    // Copies of the sound show are refused as not a show: one under the undefined number 31, one
    // without the Show-number pattern. Through all three refusals show 7 stays open with its one
    // entry.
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
    // The index file name carries show 4 padded to five digits. Asking for show 9 makes its
    // catalogue folder and an empty shwjudge.dbf, and going back to 4 finds its one assignment
    // again.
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
    // Runs are counted by day prefix. D1 gives A's two runs, leaving out C's because C is deleted,
    // and D2 gives one each for A and B.
    f.dm.computeDayTotals();
    EXPECT_EQ(f.dm.dayTotals, (codes::DayTotals{2, 2, 0, 0}));
}

TEST(DataModule, ASecondRunningCopyIsToldOnceAndKeepsNothingOpen)
{
    TempHome home;
    ScriptedPrompter first;
    Tdmod running(home.path(), first);
    ASSERT_TRUE(running.startUp());
    EXPECT_FALSE(running.inUseElsewhere());
    ScriptedPrompter second;
    Tdmod other(home.path(), second);
    // The refused start-up opens none of the masters, so the running copy can still post to Dogs
    // afterwards.
    EXPECT_FALSE(other.startUp());
    EXPECT_TRUE(other.inUseElsewhere());
    ASSERT_EQ(second.shown().size(), 1U);
    EXPECT_TRUE(second.shown()[0].text.startsWith(
        QStringLiteral("Another copy of Quindle Trial Secretary is already working with the program folder ")))
        << second.shown()[0].text.toStdString();
    for (const dbf::TTzDbf* t : {&other.Dogs, &other.Owners, &other.Breeds, &other.ShowDates, &other.Show})
        EXPECT_FALSE(t->Active()) << t->DbfFileName();
    // The running copy keeps working.
    running.Dogs.Append();
    running.Dogs.SetString("reg", "R-01-00001");
    EXPECT_NO_THROW(running.Dogs.Post());
}

// A show file whose header is damaged is told what is wrong with it; only a sound table with
// records of another length gets the first-version text. Neither file is written to.
TEST(DataModule, ADamagedShowFileIsNotTakenForAFirstVersionFile)
{
    ShowPlan plan;
    plan.number = 7;
    plan.entries = {entry(QStringLiteral("101"), QStringLiteral("Smith"), {QStringLiteral("D1L1AR1")})};
    ShowFixture f(plan);
    const QByteArray sound = f.home.readFile(QStringLiteral("shows/Show-00007-03-15-2008.dbf"));
    f.dm.closeShow();
    const struct {
        const char* name;
        std::function<void(QByteArray&)> damage;
        const char* message;
    } cases[] = {
        {"record length 522", [](QByteArray& b) { b[10] = static_cast<char>(522 & 0xFF); b[11] = static_cast<char>(522 >> 8); },
         "has a record length of 522 bytes, but its fields add up to 523"},
        {"header length a descriptor too long", [](QByteArray& b) { b[8] = static_cast<char>(b[8] + 32); },
         "its records would be read out of line"},
        {"cut inside the header", [](QByteArray& b) { b.truncate(20); }, "is too short to be a dBASE table"},
    };
    // The damages hit the dBASE header. Bytes 10 and 11 hold the record length low byte first, so
    // 522 goes in as its two halves. Byte 8 is the header length's low byte, raised by 32, the
    // size of one field descriptor. Cutting to 20 bytes leaves less than the 32-byte header.
    // closeShow before the loop lets each case overwrite the file.
    for (const auto& c : cases) {
        QByteArray bytes = sound;
        c.damage(bytes);
        const QString path = f.home.writeFile(QStringLiteral("shows/Show-00007-03-15-2008.dbf"), bytes);
        f.prompter.clear();
        EXPECT_EQ(f.dm.openShowFile(path), Tdmod::OpenShow::Refused) << c.name;
        ASSERT_EQ(f.prompter.shown().size(), 1U) << c.name;
        EXPECT_TRUE(f.prompter.shown()[0].text.contains(QLatin1String(c.message))) << f.prompter.shown()[0].text.toStdString();
        EXPECT_TRUE(f.prompter.shown()[0].text.contains(QLatin1String("Show-00007-03-15-2008.dbf"))) << c.name;
        EXPECT_FALSE(f.prompter.shown()[0].text.contains(QLatin1String("Version 1x"))) << c.name;
        EXPECT_EQ(f.home.readFile(QStringLiteral("shows/Show-00007-03-15-2008.dbf")), bytes) << c.name;
    }
}

// A stray end-of-file byte inside the entries: every entry opens, the secretary is told which
// one is damaged, and the next entry goes after the last one.
TEST(DataModule, AStrayEndMarkInsideAShowLosesNoEntry)
{
    ShowPlan plan;
    plan.number = 7;
    for (int i = 0; i < 6; ++i)
        plan.entries.push_back(entry(QString::number(101 + i), QStringLiteral("Owner%1").arg(i), {QStringLiteral("D1L1AR1")}));
    plan.open = false;
    ShowFixture f(plan);
    QByteArray bytes = f.home.readFile(QStringLiteral("shows/Show-00007-03-15-2008.dbf"));
    // The dBASE header is 32 bytes, then 32 per field for 216 fields, then one terminator byte.
    // Record index 3, the fourth, starts after three record lengths, and its first byte is the
    // delete flag.
    const int header = 32 + 32 * 216 + 1;
    bytes[header + 3 * tables::kEntryRecordLength] = 0x1A;  // the mark of entry 4
    const QString path = f.home.writeFile(QStringLiteral("shows/Show-00007-03-15-2008.dbf"), bytes);
    EXPECT_EQ(f.dm.openShowFile(path), Tdmod::OpenShow::Opened);
    EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 6);
    ASSERT_EQ(f.prompter.shown().size(), 1U);
    EXPECT_TRUE(f.prompter.shown()[0].text.contains(QLatin1String("record 4 is damaged"))) << f.prompter.shown()[0].text.toStdString();
    EXPECT_EQ(f.home.readFile(QStringLiteral("shows/Show-00007-03-15-2008.dbf")), bytes);
    // All six records still count and the file is unchanged. The appended seventh record goes
    // after the sixth, whose arm is still 106, that is 101 plus 5.
    f.dm.TzDbf1.Append();
    f.dm.TzDbf1.SetString("arm", "107");
    f.dm.TzDbf1.Post();
    EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 7);
    EXPECT_EQ(QString::fromStdString(f.dm.TzDbf1.Peek(f.dm.TzDbf1.FieldNo("arm"), 6)).trimmed(), QStringLiteral("106"));
}

// On a full disk the index file cannot be saved; the show still opens, in its order, and the
// secretary is told why.
TEST(DataModule, AShowOpensWhenItsIndexFileCannotBeSaved)
{
    ShowPlan plan;
    plan.number = 7;
    plan.entries = {entry(QStringLiteral("102"), QStringLiteral("Zed"), {QStringLiteral("D1L1AR1")}),
                    entry(QStringLiteral("101"), QStringLiteral("Adams"), {QStringLiteral("D1L2AR1")})};
    plan.open = false;
    ShowFixture f(plan);
    const QString index = f.dm.folders().indexes() + QStringLiteral("Show-00007-03-15-2008.mdx");
    // Only the show's index file is blocked, so the table opens and the NAME order still puts
    // Adams, record 2, first.
    blockTemporaryFiles(index);
    EXPECT_EQ(f.dm.openShowFile(f.showFile()), Tdmod::OpenShow::Opened);
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "NAME");
    EXPECT_EQ(f.dm.TzDbf1.RecNo(), 2);
    ASSERT_EQ(f.prompter.shown().size(), 1U);
    EXPECT_TRUE(f.prompter.shown()[0].text.contains(QLatin1String("the index file Show-00007-03-15-2008.mdx could not be saved")))
        << f.prompter.shown()[0].text.toStdString();
}

// A full disk at start-up: no master's index file can be saved. The masters open all the same,
// and the secretary is told once, not once a table.
TEST(DataModule, StartUpOnAFullDiskTellsOfTheIndexFilesInOneBox)
{
    TempHome home;
    {
        ScriptedPrompter prompter;
        Tdmod first(home.path(), prompter);
        ASSERT_TRUE(first.startUp());
    }
    const QStringList indexes{QStringLiteral("dogmaster2.mdx"), QStringLiteral("Owners2.mdx"), QStringLiteral("breeds.mdx"),
                              QStringLiteral("shwdates2.mdx")};
    // The first run made the masters and their index files. Blocking all four names now leaves
    // this start-up unable to save any of them, yet it returns true with tags set and one message
    // naming all four.
    for (const QString& index : indexes)
        blockTemporaryFiles(home.path() + QStringLiteral("/indexs/") + index);
    ScriptedPrompter prompter;
    Tdmod dm(home.path(), prompter);
    ASSERT_TRUE(dm.startUp());
    ASSERT_EQ(prompter.shown().size(), 1U) << prompter.texts().join(QLatin1Char('|')).toStdString();
    for (const QString& index : indexes)
        EXPECT_TRUE(prompter.shown()[0].text.contains(QStringLiteral("the index file %1 could not be saved").arg(index)))
            << index.toStdString();
    EXPECT_EQ(dm.Dogs.CurrentTag(), "REGNUM");
    EXPECT_EQ(dm.Owners.CurrentTag(), "NAME");
}

// A master another program saved in DOS code page 850 is converted once, when the program opens
// it: start-up tells the secretary in its one box, the original is kept beside it, the text
// and the index read right and the table takes changes again.
TEST(DataModule, AMasterInAnotherCodePageIsConvertedOnceWhenOpened)
{
    TempHome home;
    {
        ScriptedPrompter prompter;
        Tdmod dm(home.path(), prompter);
        ASSERT_TRUE(dm.startUp());
        for (const auto& [id, first, last] :
             {std::tuple{"00001", "Françoise", "Müller"}, std::tuple{"00002", "Ann", "Adams"}}) {
            dm.Owners.Append();
            dm.Owners.SetString("owner_id", id);
            dm.Owners.SetString("first", first);
            dm.Owners.SetString("last", last);
            dm.Owners.Post();
        }
    }
    // rewriteInCodePage returns the file's bytes in code page 850, which must reappear unchanged
    // as Owners2.BAK. Byte 29 of a dBASE header is its language driver byte, and after conversion
    // it holds 0x03. Find with the upper-case last name and the post of a non-ASCII city show that
    // the NAME index and the table still work.
    const QByteArray in850 = home.rewriteInCodePage(QStringLiteral("userdata/Owners2.dbf"), 850, 0x02);
    {
        ScriptedPrompter prompter;
        Tdmod dm(home.path(), prompter);
        ASSERT_TRUE(dm.startUp());
        const QString backup = dm.folders().userData() + QStringLiteral("Owners2.BAK");
        ASSERT_EQ(prompter.shown().size(), 1U) << prompter.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(prompter.shown()[0].kind, ScriptedPrompter::Kind::Information);
        EXPECT_EQ(prompter.shown()[0].text,
                  QStringLiteral("Owners2.dbf: was in DOS code page 850 and has been converted to Windows-1252, the code "
                                 "page the program keeps its tables in; the original file is kept as %1")
                      .arg(backup));
        EXPECT_EQ(home.readFile(QStringLiteral("userdata/Owners2.BAK")), in850);
        EXPECT_EQ(home.readFile(QStringLiteral("userdata/Owners2.dbf"))[29], '\x03');
        EXPECT_EQ(dm.Owners.CodePage(), dbf::kWindows1252);
        EXPECT_EQ(dm.Owners.CurrentTag(), "NAME");
        ASSERT_TRUE(dm.Owners.Find("MÜLLER"));
        EXPECT_EQ(QString::fromStdString(dm.Owners.AsString("first")).trimmed(), QStringLiteral("Françoise"));
        dm.Owners.SetString("city", "Zürich");
        EXPECT_NO_THROW(dm.Owners.Post());
    }
    // The third start-up says nothing, keeps no Owners2-2.BAK and reads back the city posted after
    // conversion.
    ScriptedPrompter next;
    Tdmod again(home.path(), next);
    ASSERT_TRUE(again.startUp());
    EXPECT_TRUE(next.shown().empty()) << next.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(again.folders().userData() + QStringLiteral("Owners2-2.BAK")));
    ASSERT_TRUE(again.Owners.Find("MÜLLER"));
    EXPECT_EQ(QString::fromStdString(again.Owners.AsString("city")).trimmed(), QStringLiteral("Zürich"));
}
