/*
 * Drives ShowTransfer from end to end: a Sender program folder writes one show to a RallyData
 * folder or a zip archive, and a Receiver program folder reads it back. Reading always goes
 * openFolder or openArchive, which checks the carrier and its transinfo.txt and returns the log or
 * nothing, and then receive, which asks about files here that are newer and copies all of them or
 * none. Replaced files go to dated backups/transfer-* folders. A ScriptedPrompter holds answers
 * given in advance and records every message, and snapshot shows that any stopped transfer leaves
 * the receiving folder byte for byte as it was.
 */
#include "ScriptedPrompter.h"
#include "TempHome.h"
#include "WindowKeys.h"
#include "Uversion.h"
#include "data/Udatamod.h"
#include "data/Udemo.h"
#include "data/Ufolders.h"
#include "data/Umissing.h"
#include "transfer/Uarchive.h"
#include "transfer/Ufromdisk.h"
#include "transfer/Utodisk.h"
#include "transfer/Utransfer.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <sys/wait.h>
#include <unistd.h>
#include <tuple>

using transfer::Newer;
using transfer::Outcome;
using transfer::ShowTransfer;

namespace {

// The six master tables carried in every transfer. Together with the show file, the two catalogue
// tables, gendefs.ini and transinfo.txt they make the 11 files the round trips count.
const QStringList kTables = {QStringLiteral("userdata/dogmaster2.dbf"), QStringLiteral("userdata/judges2.dbf"),
                             QStringLiteral("userdata/Owners2.dbf"),    QStringLiteral("userdata/shwdates2.dbf"),
                             QStringLiteral("userdata/breeds.dbf"),     QStringLiteral("userdata/maildb2.dbf")};

// Every record of a table: its deletion mark, then each field's raw text.
std::vector<std::vector<std::string>> records(const QString& path)
{
    // Opened non-exclusively, so a table can be read while a data module still has it open.
    dbf::TTzDbf t;
    t.SetDbfFileName(QFile::encodeName(path).toStdString());
    t.SetExclusive(false);
    t.Open();
    std::vector<std::vector<std::string>> rows;
    // Records are numbered from 1. Comparing records ignores header bytes such as the last-update
    // date, which a byte comparison would catch.
    for (int rec = 1; rec <= t.RecordCount(); ++rec) {
        std::vector<std::string> row;
        for (int field = 0; field <= t.FieldCount(); ++field)
            row.push_back(t.Peek(field, rec));
        rows.push_back(row);
    }
    return rows;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below a folder with its bytes: a program folder "as it was".
std::map<QString, QByteArray> snapshot(const QString& root)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Index (.mdx) files are left out, so a snapshot covers data, settings and logs but not
        // indexes. Hidden files are included, so a staging file left behind would show up as a
        // change.
        if (!path.endsWith(QLatin1String(".mdx"), Qt::CaseInsensitive))
            files[QDir(root).relativeFilePath(path)] = bytesOf(path);
    }
    return files;
}

void setTimes(const QString& root, const QDateTime& when)
{
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // Opened read-write because setFileTime works on an open file; nothing is written, so the
        // content stays the same. The transfer decides which copy is newer from these modification
        // times.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
}

// The sample show of a program folder, open in its data module, with every table of a
// transfer on the disk (a mailing list and results table made when the sample has none) and
// one dog marked deleted.
struct Sender {
    TempHome home;
    ScriptedPrompter prompter;
    // Declared after home and prompter because members are built in declaration order and dm needs
    // both; moving it up would hand it unbuilt objects.
    Tdmod dm{home.path(), prompter};
    QString showFile;
    int showNumber = 0;

    Sender()
    {
        ScriptedPrompter quiet;
        DemoOptions options;
        options.entries = 25;
        const DemoResult demo = makeDemoFolder(home.path(), options, quiet);
        EXPECT_TRUE(demo.error.isEmpty()) << demo.error.toStdString();
        showFile = demo.showFile;
        showNumber = demo.showNumber;
        EXPECT_TRUE(dm.startUp());
        EXPECT_EQ(dm.openShowFile(showFile), Tdmod::OpenShow::Opened);
        dm.openMail();
        dm.openJudges();
        // Mail, judges and results are opened so that every table of the transfer exists on the
        // sender's side.
        dm.openResults(showNumberText(showNumber));
        // Record 2 is marked deleted so the round trips show that deletion marks travel, since
        // records() compares the mark of every record.
        dm.Dogs.Go(2);
        dm.Dogs.DeleteRec();
        // Messages from setting up are dropped, so tests see only those of the transfer.
        prompter.clear();
    }

    // Each table of the transfer: its path here, relative to the program folder.
    QStringList tableFiles() const
    {
        QStringList files = kTables;
        // The show file sits under the program folder; its relative path keeps the sample's file
        // name, which has the show number and date in it.
        files << QDir(home.path()).relativeFilePath(showFile);
        files << QStringLiteral("catdata/cat%1/results.dbf").arg(showNumberText(showNumber))
              << QStringLiteral("catdata/cat%1/shwjudge.dbf").arg(showNumberText(showNumber));
        return files;
    }
};

// A program folder as the program leaves it at its first start, with every master table.
struct Receiver {
    TempHome home;
    ScriptedPrompter prompter;
    Tdmod dm{home.path(), prompter};

    Receiver()
    {
        // startUp makes the empty master tables a program has at its first start; these are the
        // files the first reading replaces and keeps in a backup.
        EXPECT_TRUE(dm.startUp());
        dm.openJudges();
        dm.openMail();
        // A club name of its own, so the received gendefs.ini differs from this one and this one's
        // copy can be found in the backups.
        home.writeFile(QStringLiteral("gendefs.ini"), "[Club]\r\nName=Home Club\r\n");
        // Made a day before the show travels, so its files are older than the disk's.
        setTimes(home.path(), QDateTime::currentDateTime().addDays(-1));
        prompter.clear();
    }
};

// A first reading of a RallyData folder, answered as it asks nothing.
void receiveFrom(Receiver& to, const QString& drive)
{
    // Called only where the receiver's files are older, so receive meets no question. The ASSERTs
    // end only this helper, so a failure here still lets the caller run on.
    ShowTransfer first(to.dm, to.prompter);
    ASSERT_TRUE(first.openFolder(drive));
    ASSERT_EQ(first.receive(), Outcome::Done);
}

// What a new file made in the folder gets from the umask.
QFileDevice::Permissions newFilePermissions(const QString& folder)
{
    QFile probe(folder + QStringLiteral("/.permissions-probe"));
    // NewOnly makes the open fail instead of reusing a probe left behind; the probe is removed so
    // it does not change later snapshots.
    EXPECT_TRUE(probe.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    const QFileDevice::Permissions permissions = probe.permissions();
    probe.remove();
    return permissions;
}

// How many times the last message of a transfer was shown ("All Done!", then the backup folder).
int doneShown(const ScriptedPrompter& prompter)
{
    int shown = 0;
    for (const QString& text : prompter.texts())
        shown += text.startsWith(QStringLiteral("All Done!")) ? 1 : 0;
    return shown;
}

// The dated folders the transfers into a program folder kept this computer's files in.
QStringList backupFolders(const QString& home)
{
    const QDir backups(home + QStringLiteral("/backups"));
    QStringList folders;
    // Only folders named transfer-*, sorted by name, so a stray file or another folder under
    // backups is not counted.
    for (const QString& name : backups.entryList({QStringLiteral("transfer-*")}, QDir::Dirs, QDir::Name))
        folders << backups.filePath(name);
    return folders;
}

void expectSameTables(const Sender& from, const QString& toHome)
{
    for (const QString& file : from.tableFiles()) {
        // The received copy is looked up with fileInFolder instead of a joined path, because names
        // on the carrier need not keep the sender's case: the archive holds Owners2.dbf as
        // owners2.dbf.
        const QString there = fileInFolder(QFileInfo(QDir(toHome).filePath(file)).absolutePath(), QFileInfo(file).fileName());
        ASSERT_TRUE(QFileInfo::exists(there)) << file.toStdString();
        EXPECT_EQ(records(there), records(from.home.path() + QLatin1Char('/') + file)) << file.toStdString();
    }
    EXPECT_EQ(bytesOf(toHome + QStringLiteral("/gendefs.ini")), bytesOf(from.home.path() + QStringLiteral("/gendefs.ini")));
}

}  // namespace

// --- Round trips ---------------------------------------------------------------------------------

TEST(ShowTransfer, FolderRoundTripIntoAnEmptyProgramFolder)
{
    Sender from;
    QTemporaryDir stick;
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    EXPECT_EQ(from.prompter.count(QStringLiteral("All Done!")), 1);
    const QStringList written = QDir(stick.filePath(QStringLiteral("RallyData"))).entryList(QDir::Files, QDir::Name);
    // 6 masters, the show, results, shwjudge, gendefs.ini and transinfo.txt: 11 files.
    EXPECT_EQ(written.size(), 11) << written.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("transinfo.txt")));
    EXPECT_TRUE(written.contains(QFileInfo(from.showFile).fileName()));
    // The sender's tables are open again, the show where it was.
    EXPECT_TRUE(from.dm.TzDbf1.Active());
    EXPECT_TRUE(from.dm.Dogs.Active());
    EXPECT_EQ(from.dm.currentShowNumber, from.showNumber);

    Receiver to;
    ShowTransfer reading(to.dm, to.prompter);
    // The log read from transinfo.txt must carry the sender's show number before anything is
    // received.
    const auto log = reading.openFolder(stick.path());
    ASSERT_TRUE(log.has_value());
    EXPECT_EQ(log->number(), from.showNumber);
    // On failure, every message the receiver saw is printed, joined by "|".
    ASSERT_EQ(reading.receive(), Outcome::Done) << to.prompter.texts().join(QLatin1Char('|')).toStdString();
    expectSameTables(from, to.home.path());
    // The masters the receiving program had (empty ones made at its start) are kept in a dated
    // folder, which the last message names, and its reopened tables carry their tags again.
    const QStringList kept = backupFolders(to.home.path());
    ASSERT_EQ(kept.size(), 1);
    // The last message names the kept folder with native separators, so it is compared through
    // QDir::toNativeSeparators.
    EXPECT_EQ(to.prompter.count(QStringLiteral("All Done!\r\n\r\nThis computer's own copies of the files replaced are kept in\r\n")
                                + QDir::toNativeSeparators(kept.front())),
              1);
    EXPECT_TRUE(QFileInfo::exists(kept.front() + QStringLiteral("/userdata/dogmaster2.dbf")));
    EXPECT_TRUE(QFileInfo::exists(kept.front() + QStringLiteral("/gendefs.ini")));
    // Replaced tables go only to the dated folder; no .BAK copy is left beside them.
    EXPECT_FALSE(QFileInfo::exists(to.home.path() + QStringLiteral("/userdata/dogmaster2.BAK")));
    // Received files are the user's like any other new file: readable as the umask allows.
    for (const QString& file : from.tableFiles())
        EXPECT_EQ(QFileInfo(to.home.path() + QLatin1Char('/') + file).permissions(), newFilePermissions(to.home.path()))
            << file.toStdString();
    ASSERT_TRUE(to.dm.Dogs.Active());
    EXPECT_EQ(to.dm.Dogs.RecordCount(), from.dm.Dogs.RecordCount());
    // After the copy the dog master is reopened with its tags, and its index file is there again
    // under indexs.
    EXPECT_FALSE(to.dm.Dogs.TagNames().empty());
    EXPECT_TRUE(QFileInfo::exists(to.home.path() + QStringLiteral("/indexs/dogmaster2.mdx")));
    // The received show is found by its number and opens as a normal show.
    const QString received = findShowFile(to.dm.folders(), from.showNumber);
    EXPECT_EQ(to.dm.openShowFile(received), Tdmod::OpenShow::Opened);
}

TEST(ShowTransfer, ArchiveRoundTripIntoAnEmptyProgramFolder)
{
    Sender from;
    QTemporaryDir out;
    const QString zip = out.filePath(QStringLiteral("show.zip"));
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toArchive(zip), Outcome::Done);
    transfer::ArchiveReader reader;
    ASSERT_TRUE(reader.open(zip));
    // The archive holds the same 11 entries the folder carrier holds.
    EXPECT_EQ(reader.entries().size(), 11u);

    Receiver to;
    ShowTransfer reading(to.dm, to.prompter);
    ASSERT_TRUE(reading.openArchive(zip).has_value());
    ASSERT_EQ(reading.receive(), Outcome::Done) << to.prompter.texts().join(QLatin1Char('|')).toStdString();
    expectSameTables(from, to.home.path());
}

TEST(ShowTransfer, OlderCopyHereIsReplacedWithoutAQuestionAndKeptAsBackup)
{
    Sender from;
    QTemporaryDir stick;
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    Receiver to;
    receiveFrom(to, stick.path());
    // The show comes back with a dog taken back in; this computer's copy is older. The first
    // reading's backups stay where they are and take nothing from the second.
    const QStringList first = backupFolders(to.home.path());
    ASSERT_EQ(first.size(), 1);
    // The first backup's content is recorded so the second reading can be shown not to touch it.
    const auto firstKept = snapshot(first.front());
    const auto before = records(to.home.path() + QStringLiteral("/userdata/dogmaster2.dbf"));
    // The receiver's files are moved two days back, so the carrier written next is newer and no
    // question is asked.
    setTimes(to.home.path(), QDateTime::currentDateTime().addDays(-2));
    from.dm.Dogs.Go(2);
    from.dm.Dogs.RecallRec();
    from.prompter.clear();
    // The sender is asked whether to replace the RallyData folder the first transfer left; Yes
    // lets it write.
    from.prompter.answerConfirm(true);  // the RallyData folder is there: replace it
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    to.prompter.clear();
    ShowTransfer again(to.dm, to.prompter);
    ASSERT_TRUE(again.openFolder(stick.path()));
    ASSERT_EQ(again.receive(), Outcome::Done);
    EXPECT_EQ(doneShown(to.prompter), 1);
    EXPECT_TRUE(to.prompter.allAnswersUsed());
    expectSameTables(from, to.home.path());
    const QStringList both = backupFolders(to.home.path());
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(snapshot(first.front()), firstKept);
    // Of the two backup folders, picks the one that is not the first reading's, whichever way the
    // names sort.
    const QString second = both.contains(first.front()) && both.front() == first.front() ? both.back() : both.front();
    // The second backup holds the receiver's dog master as it was just before the second reading.
    EXPECT_EQ(records(second + QStringLiteral("/userdata/dogmaster2.dbf")), before);
}

// One question for each file of this computer newer than the disk's, all asked before anything
// is copied: No keeps it (and makes no backup), Cancel ends the transfer with nothing copied.
TEST(ShowTransfer, NewerFilesHereAreAskedAbout)
{
    Sender from;
    QTemporaryDir stick;
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    Receiver to;
    to.dm.Dogs.Close();
    to.dm.Owners.Close();
    // Every file here is dated two days ahead, so each one that exists here is newer than the
    // carrier's and is asked about.
    setTimes(to.home.path(), QDateTime::currentDateTime().addDays(2));
    const QString here = to.home.path();
    const QByteArray dogsHere = bytesOf(here + QStringLiteral("/userdata/dogmaster2.dbf"));

    // Cancel at the fourth question: nothing at all is copied.
    const auto before = snapshot(here);
    // Questions come in the order gendefs.ini, dogmaster2, judges2, Owners2, and so on; the fourth
    // answer, Cancel, stops the transfer.
    to.prompter.answerMessage(QLatin1Char('Y'));  // gendefs.ini
    to.prompter.answerMessage(QLatin1Char('N'));  // dogmaster2.dbf
    to.prompter.answerMessage(QLatin1Char('Y'));  // judges2.dbf
    to.prompter.answerMessage(QLatin1Char('C'));  // owners2.dbf
    {
        ShowTransfer reading(to.dm, to.prompter);
        ASSERT_TRUE(reading.openFolder(stick.path()));
        EXPECT_EQ(reading.receive(), Outcome::Stopped);
    }
    EXPECT_TRUE(to.prompter.allAnswersUsed());
    EXPECT_EQ(to.prompter.count(QStringLiteral("Aborting Transfer!")), 1);
    EXPECT_EQ(doneShown(to.prompter), 0);
    EXPECT_EQ(to.prompter.count(QStringLiteral("Your current data for  dogmaster2.dbf  is Newer than the one on disk\r\n"
                                               "Copy the file ? \r\n\r\nOr Cancel any further copying of files ?")),
              1);
    // gendefs.ini was answered Yes, yet it is unchanged: all questions come before any copy, and
    // Cancel drops the whole set.
    EXPECT_EQ(snapshot(here), before);
    EXPECT_TRUE(backupFolders(here).isEmpty());

    // Answered to the end: what was kept is as it was, the rest is the disk's.
    to.prompter.clear();
    // Seven questions in all: gendefs.ini and the six masters. The show file and the catalogue
    // tables are not asked about because this folder has none of them.
    to.prompter.answerMessage(QLatin1Char('Y'));  // gendefs.ini
    to.prompter.answerMessage(QLatin1Char('N'));  // dogmaster2.dbf
    for (int i = 0; i < 5; ++i)
        to.prompter.answerMessage(QLatin1Char('Y'));  // judges, owners, show dates, breeds, mailing list
    {
        ShowTransfer reading(to.dm, to.prompter);
        ASSERT_TRUE(reading.openFolder(stick.path()));
        EXPECT_EQ(reading.receive(), Outcome::Done) << to.prompter.texts().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_TRUE(to.prompter.allAnswersUsed());
    EXPECT_EQ(bytesOf(here + QStringLiteral("/gendefs.ini")), bytesOf(stick.filePath(QStringLiteral("RallyData/gendefs.ini"))));
    // No keeps dogmaster2.dbf exactly as it was, and since it is not replaced, no backup copy of
    // it is made (checked below).
    EXPECT_EQ(bytesOf(here + QStringLiteral("/userdata/dogmaster2.dbf")), dogsHere);
    const QStringList kept = backupFolders(here);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(kept.front() + QStringLiteral("/userdata/dogmaster2.dbf")));
    // judges2.dbf was replaced on Yes, so its old copy is in the single backup folder.
    EXPECT_TRUE(QFileInfo::exists(kept.front() + QStringLiteral("/userdata/judges2.dbf")));
    EXPECT_EQ(records(here + QStringLiteral("/userdata/Owners2.dbf")), records(from.home.path() + QStringLiteral("/userdata/Owners2.dbf")));
    EXPECT_FALSE(findShowFile(to.dm.folders(), from.showNumber).isEmpty());
    // Dogs and Owners, closed before the reading, are open again after it.
    EXPECT_TRUE(to.dm.Dogs.Active());
    EXPECT_TRUE(to.dm.Owners.Active());
}

TEST(ShowTransfer, MissingSourceFilesAreToldAndSkipped)
{
    Sender from;
    QTemporaryDir stick;
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    // One carried file is removed, so the receiver meets a file that the log's transfer should
    // hold but that is not there.
    ASSERT_TRUE(QFile::remove(stick.filePath(QStringLiteral("RallyData/maildb2.dbf"))));
    Receiver to;
    ShowTransfer reading(to.dm, to.prompter);
    ASSERT_TRUE(reading.openFolder(stick.path()));
    ASSERT_EQ(reading.receive(), Outcome::Done);
    const QString missing = QDir::toNativeSeparators(stick.filePath(QStringLiteral("RallyData/maildb2.dbf")));
    // The message names the missing file by its full native path on the carrier. The transfer
    // still ends Done, with one final message.
    EXPECT_EQ(to.prompter.count(QStringLiteral("Source file\r\n [") + missing + QStringLiteral("] not found!\r\nFile not copied")), 1);
    EXPECT_EQ(doneShown(to.prompter), 1);
}

// A show made on another computer that never kept a mailing list or scored it: the sample show
// with no more than the data module opens at its start. Its files were last changed an hour
// ago, so the tables a program made here seconds ago are the newer ones.
namespace {

struct NewSender {
    TempHome home;
    ScriptedPrompter prompter;
    Tdmod dm{home.path(), prompter};
    QString showFile;
    int showNumber = 0;

    NewSender()
    {
        ScriptedPrompter quiet;
        DemoOptions options;
        // Only five entries, and no openMail or openResults, so this folder never makes a mailing
        // list or results table.
        options.entries = 5;
        const DemoResult demo = makeDemoFolder(home.path(), options, quiet);
        EXPECT_TRUE(demo.error.isEmpty()) << demo.error.toStdString();
        showFile = demo.showFile;
        showNumber = demo.showNumber;
        // All files are moved an hour back; a receiver made during the test has newer tables,
        // which would be asked about if they were not recognised as freshly made.
        setTimes(home.path(), QDateTime::currentDateTime().addSecs(-3600));
        EXPECT_TRUE(dm.startUp());
        EXPECT_EQ(dm.openShowFile(showFile), Tdmod::OpenShow::Opened);
        prompter.clear();
    }
};

const QString kMadeDogs = QStringLiteral("userdata/dogmaster2.dbf");

}  // namespace

// The first show brought into a program folder the program has just started in: its empty
// tables are taken over without a question, and neither side tells of the mailing list or the
// results table that neither ever made.
TEST(ShowTransfer, AFirstShowIntoAFolderJustStartedAsksNothing)
{
    // Run once through a folder and once through an archive, each with a fresh sender and
    // receiver.
    for (const bool archive : {false, true}) {
        SCOPED_TRACE(archive ? "archive" : "folder");
        NewSender from;
        QTemporaryDir carrier;
        const QString zip = carrier.filePath(QStringLiteral("show.zip"));
        ShowTransfer sending(from.dm, from.prompter);
        ASSERT_EQ(archive ? sending.toArchive(zip) : sending.toFolder(carrier.path()), Outcome::Done);
        // The sender's only message is "All Done!": no notice about the mailing list or results
        // table it never made.
        EXPECT_EQ(from.prompter.texts(), QStringList{QStringLiteral("All Done!")});

        TempHome here;
        ScriptedPrompter prompter;
        Tdmod dm(here.path(), prompter);
        ASSERT_TRUE(dm.startUp());
        // Straight after startUp the dog master counts as a made table nothing has written to; the
        // rest of the test relies on this.
        ASSERT_TRUE(isUntouchedMadeTable(here.path() + QLatin1Char('/') + kMadeDogs));
        ShowTransfer reading(dm, prompter);
        ASSERT_TRUE(archive ? reading.openArchive(zip) : reading.openFolder(carrier.path()));
        ASSERT_EQ(reading.receive(), Outcome::Done);
        // The single message is the final "All Done!"; no newer-file questions were asked for the
        // freshly made tables.
        ASSERT_EQ(prompter.texts().size(), 1) << prompter.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(doneShown(prompter), 1);
        for (const char* table : {"userdata/dogmaster2.dbf", "userdata/Owners2.dbf", "userdata/shwdates2.dbf", "userdata/breeds.dbf"})
            EXPECT_EQ(records(fileInFolder(here.path() + QStringLiteral("/userdata"), QFileInfo(QString::fromLatin1(table)).fileName())),
                      records(from.home.path() + QLatin1Char('/') + QString::fromLatin1(table)))
                << table;
        EXPECT_GT(dm.Dogs.RecordCount(), 0);
        EXPECT_FALSE(findShowFile(dm.folders(), from.showNumber).isEmpty());
        // The mailing list was not carried, and this data module never opened one, so none exists
        // here.
        EXPECT_FALSE(QFileInfo::exists(here.path() + QStringLiteral("/userdata/maildb2.dbf")));
    }
}

// Only an empty table the program made and nothing wrote to since gives way without a
// question: one with records, or one the secretary emptied, is asked about as before, and No
// keeps it.
TEST(ShowTransfer, AMadeTableWrittenToIsStillAskedAbout)
{
    NewSender from;
    QTemporaryDir stick;
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    const auto sent = records(from.home.path() + QLatin1Char('/') + kMadeDogs);
    // Three states of the receiver's dog master: untouched after startUp; one dog added; and a dog
    // added and then Zap, which empties the table again but still counts as written to.
    const struct {
        const char* name;
        std::function<void(dbf::TTzDbf&)> change;
        bool asked;
    } cases[] = {
        {"made and untouched", [](dbf::TTzDbf&) {}, false},
        {"a dog added",
         [](dbf::TTzDbf& dogs) {
             dogs.Append();
             dogs.SetString("reg", "R-01-00077");
             dogs.Post();
         },
         true},
        {"every dog removed",
         [](dbf::TTzDbf& dogs) {
             dogs.Append();
             dogs.SetString("reg", "R-01-00077");
             dogs.Post();
             dogs.Zap();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome here;
        ScriptedPrompter prompter;
        Tdmod dm(here.path(), prompter);
        ASSERT_TRUE(dm.startUp());
        c.change(dm.Dogs);
        // The receiver's table after the change, which No must leave in place.
        const auto kept = records(here.path() + QLatin1Char('/') + kMadeDogs);
        if (c.asked)
            prompter.answerMessage(QLatin1Char('N'));
        ShowTransfer reading(dm, prompter);
        ASSERT_TRUE(reading.openFolder(stick.path()));
        ASSERT_EQ(reading.receive(), Outcome::Done);
        EXPECT_TRUE(prompter.allAnswersUsed());
        EXPECT_EQ(prompter.count(QStringLiteral("Your current data for  dogmaster2.dbf  is Newer than the one on disk\r\n"
                                                "Copy the file ? \r\n\r\nOr Cancel any further copying of files ?")),
                  c.asked ? 1 : 0);
        // The other tables made at the start are taken over without a word.
        EXPECT_EQ(prompter.texts().size(), c.asked ? 2 : 1) << prompter.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(records(here.path() + QLatin1Char('/') + kMadeDogs), c.asked ? kept : sent);
    }
}

// A table this computer never made is not carried and not told of; one that was here and is
// gone (its index file left behind) is told, as before.
TEST(ShowTransfer, ATableGoneFromTheSenderIsToldAndOneNeverMadeIsNot)
{
    NewSender from;
    // The mailing list is made and then removed while its index file stays, so the table counts as
    // one that was here and is gone.
    from.dm.openMail();
    from.dm.Mail.Close();
    const QString mail = from.home.path() + QStringLiteral("/userdata/maildb2.dbf");
    ASSERT_TRUE(QFile::remove(mail));
    QTemporaryDir stick;
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    // The sender tells of the missing mailing list by its path on this computer, then ends Done;
    // the results table, never made, is not mentioned.
    EXPECT_EQ(from.prompter.texts(),
              QStringList({QStringLiteral("Source file\r\n [") + QDir::toNativeSeparators(mail)
                               + QStringLiteral("] not found!\r\nFile not copied"),
                           QStringLiteral("All Done!")}));
    EXPECT_FALSE(QFileInfo::exists(stick.filePath(QStringLiteral("RallyData/maildb2.dbf"))));
    EXPECT_FALSE(QFileInfo::exists(stick.filePath(QStringLiteral("RallyData/results.dbf"))));
}

// --- Writing ------------------------------------------------------------------------------------

// Writing over an earlier transfer replaces its files (under any case of their names, another
// show's table included) and touches nothing else in the folder.
TEST(ShowTransfer, AnExistingRallyDataFolderIsReplacedOnlyAfterYes)
{
    Sender from;
    QTemporaryDir stick;
    // Upper-case folder name, so the existing transfer folder is found whatever the case of its
    // name.
    const QString folder = stick.filePath(QStringLiteral("RALLYDATA"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/old")));
    // A file in a subfolder and an unrelated notes.txt must survive. DOGMASTER2.DBF and
    // TRANSINFO.TXT are transfer names in another case, and Show-00099 is another show's table, so
    // all three must go.
    const QStringList earlier = {QStringLiteral("old/keep.txt"), QStringLiteral("notes.txt"), QStringLiteral("DOGMASTER2.DBF"),
                                 QStringLiteral("TRANSINFO.TXT"), QStringLiteral("Show-00099-01-01-2020.dbf")};
    for (const QString& name : earlier) {
        QFile f(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    // No at the replace question stops the transfer, leaves every earlier file alone and reopens
    // the sender's tables.
    from.prompter.answerConfirm(false);
    EXPECT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Stopped);
    EXPECT_EQ(from.prompter.count(QStringLiteral(" This disk contains a RALLYDATA folder.\r\n All data will be DELETED.  Continue?")), 1);
    for (const QString& name : earlier)
        EXPECT_EQ(bytesOf(folder + QLatin1Char('/') + name), QByteArray("earlier")) << name.toStdString();
    EXPECT_TRUE(from.dm.TzDbf1.Active());

    from.prompter.answerConfirm(true);
    EXPECT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/old/keep.txt")), QByteArray("earlier"));
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/notes.txt")), QByteArray("earlier"));
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // 11 transfer files plus notes.txt make 12; keep.txt lies in a subfolder that this list does
    // not include.
    EXPECT_EQ(files.size(), 12) << files.join(QLatin1Char(' ')).toStdString();
    for (const QString& gone : {QStringLiteral("DOGMASTER2.DBF"), QStringLiteral("TRANSINFO.TXT"), QStringLiteral("Show-00099-01-01-2020.dbf")})
        EXPECT_FALSE(files.contains(gone)) << gone.toStdString();
    EXPECT_EQ(records(folder + QStringLiteral("/dogmaster2.dbf")), records(from.home.path() + QStringLiteral("/userdata/dogmaster2.dbf")));
    // The log has three CRLF lines: the show number text, the show date with "-" in place of "/",
    // and the program version.
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/transinfo.txt")),
              QStringLiteral("ShowNumber=%1\r\nShowDate=%2\r\nProgramVersion=%3\r\n")
                  .arg(showNumberText(from.showNumber), QString(from.dm.currentShowDate).replace(QLatin1Char('/'), QLatin1Char('-')),
                       QString::fromLatin1(kProgramVersion))
                  .toLatin1());
}

TEST(ShowTransfer, AFolderThatCannotBeMadeEndsTheCommand)
{
    Sender from;
    // An empty drive, a relative path and a path under a root that does not exist: each ends with
    // a single "Cannot create" message.
    for (const QString& drive : {QString(), QStringLiteral("relative/path"), QStringLiteral("/nonexistent-drive/x")}) {
        from.prompter.clear();
        EXPECT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(drive), Outcome::Stopped) << drive.toStdString();
        ASSERT_EQ(from.prompter.shown().size(), 1u);
        EXPECT_TRUE(from.prompter.shown().front().text.startsWith(QStringLiteral("Cannot create Special Data Folder")));
    }
}

// --- Refusals ----------------------------------------------------------------------------------

namespace {

// A RallyData folder written by the sender, whose log is then replaced by these bytes.
struct HostileCase {
    const char* what;
    QByteArray log;
};

}  // namespace

TEST(ShowTransfer, HostileLogsAreRefusedWithNothingWritten)
{
    Sender from;
    QTemporaryDir stick;
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    const QString log = stick.filePath(QStringLiteral("RallyData/transinfo.txt"));
    // A valid date and version line, appended to show numbers that do not fit.
    const QByteArray tail = "\r\nShowDate=03-15-2008\r\nProgramVersion=2.0.0.0\r\n";
    // Path parts in the show number or date, a missing version line, and 10 MiB of text that is
    // never a valid log.
    const HostileCase cases[] = {
        {"a path in the show number", "ShowNumber=../../../etc" + tail},
        {"an absolute path", "ShowNumber=/etc/passwd" + tail},
        {"a separator", "ShowNumber=00\\12" + tail},
        {"a date that climbs out", "ShowNumber=00012\r\nShowDate=../../../x\r\nProgramVersion=2.0.0.0\r\n"},
        {"a missing line", "ShowNumber=00012\r\nShowDate=03-15-2008\r\n"},
        {"a huge file", QByteArray(10 * 1024 * 1024, 'A')},
    };
    Receiver to;
    const auto before = snapshot(to.home.path());
    for (const HostileCase& c : cases) {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.log);
        f.close();
        to.prompter.clear();
        ShowTransfer reading(to.dm, to.prompter);
        EXPECT_FALSE(reading.openFolder(stick.path()).has_value()) << c.what;
        // receive after a refused open does nothing and reports Stopped.
        EXPECT_EQ(reading.receive(), Outcome::Stopped) << c.what;
        // Exactly one message per case, which says nothing was copied.
        ASSERT_EQ(to.prompter.shown().size(), 1u) << c.what;
        EXPECT_TRUE(to.prompter.shown().front().text.contains(QStringLiteral("Nothing was copied."))) << c.what;
        EXPECT_EQ(snapshot(to.home.path()), before) << c.what;
    }
    // With the log gone, the folder is refused as holding no transinfo.txt; a drive without any
    // RallyData folder gets its own message.
    QFile::remove(log);
    to.prompter.clear();
    EXPECT_FALSE(ShowTransfer(to.dm, to.prompter).openFolder(stick.path()).has_value());
    EXPECT_TRUE(to.prompter.texts().join(QString()).contains(QStringLiteral("holds no transinfo.txt")));
    to.prompter.clear();
    EXPECT_FALSE(ShowTransfer(to.dm, to.prompter).openFolder(stick.filePath(QStringLiteral("nowhere"))).has_value());
    EXPECT_EQ(to.prompter.count(QStringLiteral("The RALLYDATA folder does not exist!  Aborting")), 1);
}

TEST(ShowTransfer, HostileArchivesAreRefusedWithNothingWritten)
{
    Sender from;
    QTemporaryDir out;
    const QString good = out.filePath(QStringLiteral("good.zip"));
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toArchive(good), Outcome::Done);
    // A valid log for the sender's show, so in every case except the last only the entry names are
    // at fault.
    const QByteArray log = "ShowNumber=" + showNumberText(from.showNumber).toLatin1() + "\r\nShowDate="
                           + QString(from.dm.currentShowDate).replace(QLatin1Char('/'), QLatin1Char('-')).toLatin1()
                           + "\r\nProgramVersion=2.0.0.0\r\n";
    struct ArchiveCase {
        const char* what;
        std::vector<std::pair<QString, QByteArray>> entries;
        const char* fault;
    };
    // An entry not in the transfer; names with folders, climbing parts or an absolute path; one
    // name twice in different case; no log at all; and a log whose show number holds path parts.
    const ArchiveCase cases[] = {
        {"an extra name", {{"transinfo.txt", log}, {"dogmaster2.dbf", "x"}, {"evil.sh", "rm -rf ~"}}, "evil.sh"},
        {"a nested name", {{"transinfo.txt", log}, {"userdata/dogmaster2.dbf", "x"}}, "folder in it"},
        {"a climbing name", {{"transinfo.txt", log}, {"../gendefs.ini", "x"}}, "folder in it"},
        {"an absolute name", {{"transinfo.txt", log}, {"/etc/gendefs.ini", "x"}}, "folder in it"},
        {"a name twice", {{"transinfo.txt", log}, {"breeds.dbf", "x"}, {"BREEDS.DBF", "y"}}, "twice"},
        {"no log", {{"breeds.dbf", "x"}}, "holds no transinfo.txt"},
        {"a hostile log", {{"transinfo.txt", "ShowNumber=../..\r\nShowDate=03-15-2008\r\nProgramVersion=2\r\n"}}, "show number"},
    };
    Receiver to;
    const auto before = snapshot(to.home.path());
    for (const ArchiveCase& c : cases) {
        const QString path = out.filePath(QStringLiteral("hostile.zip"));
        {
            transfer::ArchiveWriter writer(path);
            for (const auto& [name, bytes] : c.entries)
                ASSERT_TRUE(writer.addBytes(name, bytes)) << c.what;
            ASSERT_TRUE(writer.commit()) << c.what << writer.errorText().toStdString();
        }
        to.prompter.clear();
        ShowTransfer reading(to.dm, to.prompter);
        EXPECT_FALSE(reading.openArchive(path).has_value()) << c.what;
        EXPECT_EQ(reading.receive(), Outcome::Stopped) << c.what;
        ASSERT_EQ(to.prompter.shown().size(), 1u) << c.what;
        EXPECT_TRUE(to.prompter.shown().front().text.contains(QString::fromLatin1(c.fault)))
            << c.what << ": " << to.prompter.shown().front().text.toStdString();
        EXPECT_EQ(snapshot(to.home.path()), before) << c.what;
    }
    // A text file that merely has a .zip name is refused as an archive too.
    const QString text = out.filePath(QStringLiteral("not-a-zip.zip"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ShowNumber=00012\r\n");
    f.close();
    to.prompter.clear();
    EXPECT_FALSE(ShowTransfer(to.dm, to.prompter).openArchive(text).has_value());
    EXPECT_EQ(snapshot(to.home.path()), before);
}

// --- Failures part-way --------------------------------------------------------------------------

namespace {

// Flips bytes in the middle of one entry's compressed data.
void damageEntry(const QString& zip, const QByteArray& name)
{
    QFile f(zip);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    qsizetype at = 0;
    for (;;) {
        // Searches for each zip local file header signature. The header's fixed part is 30 bytes,
        // the name length sits at offset 26 and the extra-field length at 28.
        at = bytes.indexOf(QByteArray("PK\x03\x04", 4), at);
        ASSERT_GE(at, 0) << name.toStdString();
        const auto u16 = [&](qsizetype p) { return static_cast<unsigned char>(bytes[p]) | (static_cast<unsigned char>(bytes[p + 1]) << 8); };
        const int nameLength = u16(at + 26);
        const int extraLength = u16(at + 28);
        if (bytes.mid(at + 30, nameLength) == name) {
            const qsizetype data = at + 30 + nameLength + extraLength;
            // The compressed size is the 32-bit field at offset 18, read as two little-endian
            // halves.
            const quint32 compressed = static_cast<quint32>(u16(at + 18)) | (static_cast<quint32>(u16(at + 20)) << 16);
            // XORs up to 16 bytes from a third of the way into the entry's data, never past its
            // end. For a compressed size of 300, bytes 100 to 115 of the data are changed.
            for (qsizetype i = data + compressed / 3; i < data + compressed / 3 + 16 && i < data + compressed; ++i)
                bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
            break;
        }
        // Not the wanted entry: the search goes on past this signature. If the name is never
        // found, the ASSERT above ends the helper.
        at += 4;
    }
    f.seek(0);
    f.write(bytes);
}

}  // namespace

// A file that cannot be read whole (a damaged archive, a stick pulled out) ends the transfer
// with nothing copied: not the files before it either, and no staging files left behind.
TEST(ShowTransfer, ACopyFailingPartWayCopiesNothing)
{
    Sender from;
    QTemporaryDir out;
    const QString zip = out.filePath(QStringLiteral("show.zip"));
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toArchive(zip), Outcome::Done);
    // owners2.dbf is damaged, so its inflation fails after the entries before it may have been
    // read.
    damageEntry(zip, "owners2.dbf");
    Receiver to;
    to.dm.Owners.Close();
    const auto before = snapshot(to.home.path());
    ShowTransfer reading(to.dm, to.prompter);
    ASSERT_TRUE(reading.openArchive(zip).has_value());
    EXPECT_EQ(reading.receive(), Outcome::Stopped);
    EXPECT_EQ(doneShown(to.prompter), 0);
    ASSERT_FALSE(to.prompter.shown().empty());
    const QString told = to.prompter.shown().back().text;
    // The message names the failing entry and its archive, and ends with "Nothing was copied."
    EXPECT_TRUE(told.startsWith(QStringLiteral("Could not copy file\r\n"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("owners2.dbf in "))) << told.toStdString();
    EXPECT_TRUE(told.endsWith(QStringLiteral("Nothing was copied."))) << told.toStdString();
    EXPECT_EQ(snapshot(to.home.path()), before);
    // The backups folder holds nothing at all, hidden entries included: no dated folder and no
    // staging leftovers.
    EXPECT_TRUE(QDir(to.home.path() + QStringLiteral("/backups")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// A folder the copies cannot be written into is found before anything is replaced.
TEST(ShowTransfer, AFolderThatCannotBeWrittenStopsBeforeCopying)
{
    Sender from;
    QTemporaryDir stick;
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    Receiver to;
    // The show's catalogue folder is made here in advance and then locked, so the results and
    // judge tables cannot be written into it.
    const QString catalogue = to.dm.folders().catalogue(from.showNumber);
    ASSERT_TRUE(QDir().mkpath(catalogue));
    // Root writes where permissions say no; an immutable folder stops it too.
    QFile::setPermissions(catalogue, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    bool immutable = false;
    // Same test as lockFolder in the swap tests: if this user can still create a file, the
    // permission bits do not stop it, and only the immutable flag can.
    QTemporaryFile probe(catalogue + QStringLiteral("/probe-XXXXXX"));
    if (probe.open()) {
        probe.close();
        probe.remove();
        immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), catalogue}) == 0;
        if (!immutable) {
            QFile::setPermissions(catalogue, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            GTEST_SKIP() << "this user can write into any folder";
        }
    }
    const auto before = snapshot(to.home.path());
    ShowTransfer reading(to.dm, to.prompter);
    ASSERT_TRUE(reading.openFolder(stick.path()));
    EXPECT_EQ(reading.receive(), Outcome::Stopped);
    // The lock is lifted before the ASSERT below, so a failure there still leaves a folder
    // TempHome can remove.
    if (immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), catalogue});
    QFile::setPermissions(catalogue, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(to.prompter.shown().size(), 1u);
    // The message names the locked folder, cleaned and with native separators.
    EXPECT_TRUE(to.prompter.shown().front().text.contains(QDir::toNativeSeparators(QDir::cleanPath(catalogue))))
        << to.prompter.shown().front().text.toStdString();
    EXPECT_EQ(snapshot(to.home.path()), before);
}

// A table from the disk that the program cannot use keeps the whole transfer out.
TEST(ShowTransfer, ADamagedTableFromTheDiskIsNamedAndNothingIsCopied)
{
    Sender from;
    QTemporaryDir stick;
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    const QString judges = stick.filePath(QStringLiteral("RallyData/judges2.dbf"));
    QFile f(judges);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Overwrites the start of judges2.dbf without truncating, which spoils its dBASE header.
    f.write("this is not a dBASE table at all");
    f.close();
    Receiver to;
    const auto before = snapshot(to.home.path());
    ShowTransfer reading(to.dm, to.prompter);
    ASSERT_TRUE(reading.openFolder(stick.path()));
    EXPECT_EQ(reading.receive(), Outcome::Stopped);
    EXPECT_EQ(doneShown(to.prompter), 0);
    ASSERT_FALSE(to.prompter.shown().empty());
    // Damaged files are listed by name after a fixed first line, and the receiver's tables stay
    // open.
    EXPECT_TRUE(to.prompter.shown().back().text.startsWith(
        QStringLiteral("These files from the disk are damaged, so nothing was copied:\r\njudges2.dbf: ")))
        << to.prompter.shown().back().text.toStdString();
    EXPECT_EQ(snapshot(to.home.path()), before);
    EXPECT_TRUE(to.dm.Dogs.Active());
}

// --- Hostile carriers ---------------------------------------------------------------------------

namespace {

void patchFile(const QString& path, qint64 at, const QByteArray& bytes)
{
    // Overwrites bytes in place at the given offset; the file keeps its length.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Where a field of a record begins in a table file.
qint64 fieldAt(const QString& path, const char* field, int recNo)
{
    const dbf::TableStructure shape = dbf::readStructure(QFile::encodeName(path).toStdString());
    // Skips the header and the records before recNo, plus 1 for the deletion mark, then adds field
    // lengths in order. For example, with a header of 161, records of 50 and a first field of 10,
    // field two of record 2 starts at 161 + 50 + 1 + 10 = 222.
    qint64 at = shape.headerLength + qint64{recNo - 1} * shape.recordLength + 1;
    for (const dbf::Field& f : shape.fields) {
        if (f.name == field)
            return at;
        at += f.length;
    }
    // ADD_FAILURE does not end the test; 0 is returned so the caller still gets an offset.
    ADD_FAILURE() << "no field " << field;
    return 0;
}

// Every byte of a carrier written as one archive, under the names the folder holds them.
void zipFolder(const QString& folder, const QString& zip)
{
    // Any earlier archive is removed so the writer starts from nothing; files go in flat, under
    // the names the folder gives them.
    QFile::remove(zip);
    transfer::ArchiveWriter writer(zip);
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        ASSERT_TRUE(writer.addFile(name, QDir(folder).filePath(name))) << writer.errorText().toStdString();
    ASSERT_TRUE(writer.commit()) << writer.errorText().toStdString();
}

// Says that an archive entry holds far fewer bytes than it inflates to.
void understateEntry(const QString& zip, const QByteArray& name)
{
    QByteArray bytes = bytesOf(zip);
    // Writes 300 as a 32-bit little-endian size: 300 = 0x012C gives the bytes 2C 01 00 00.
    const auto setSize = [&](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((300 >> (8 * i)) & 0xFF);
    };
    // The uncompressed size is set both in each local header (name at 30, size at 22) and in the
    // central directory entry (name at 46, size at 24), so both records of the archive agree on
    // the false size.
    for (const auto& [signature, nameAt, sizeAt] :
         {std::tuple{QByteArray("PK\x03\x04", 4), 30, 22}, std::tuple{QByteArray("PK\x01\x02", 4), 46, 24}}) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4)) {
            if (bytes.mid(at + nameAt, name.size()) == name)
                setSize(at + sizeAt);
        }
    }
    QFile f(zip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace

// Carriers damaged or made up as a hostile tester would, read from a folder and from an
// archive: each is refused with its fault named, and the program folder is byte for byte as it
// was. A sound carrier then replaces every file at once.
TEST(ShowTransfer, HostileCarriersChangeNothing)
{
    Sender from;
    QTemporaryDir work;
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(work.path()), Outcome::Done);
    const QString good = work.filePath(QStringLiteral("RallyData"));
    const QString showName = QFileInfo(from.showFile).fileName();
    // A file outside the carrier, for the case where a carrier file is a link that leads to it.
    const QString secret = work.filePath(QStringLiteral("secret.txt"));
    {
        QFile f(secret);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Club]\r\nName=Not for the transfer\r\n");
    }
    enum Via { Both, FolderOnly, ArchiveOnly };
    struct Case {
        const char* what;
        Via via;
        std::function<void(const QString& folder)> damage;     // on the carrier folder
        std::function<void(const QString& zip)> damageArchive;  // on the archive made of it
        const char* fault;
        // Used in place of fault when an archive is refused earlier than the folder, for a
        // different reason.
        const char* archiveFault = nullptr;  // when an archive is refused for another reason
    };
    const auto show = [&](const QString& folder) { return folder + QLatin1Char('/') + showName; };
    // Offset of record 3's deletion mark: the header and then two whole records.
    const auto record3 = [&](const QString& folder) {
        const dbf::TableStructure shape = dbf::readStructure(QFile::encodeName(show(folder)).toStdString());
        return qint64{shape.headerLength} + 2 * qint64{shape.recordLength};
    };
    const std::vector<Case> cases = {
        {"a show table cut off", Both, [&](const QString& d) { QFile(show(d)).resize(QFileInfo(show(d)).size() * 6 / 10); }, {},
         "These files from the disk are damaged"},
        {"a deletion mark of 0x1A", Both, [&](const QString& d) { patchFile(show(d), record3(d), "\x1a"); }, {}, "record 3"},
        {"a NUL inside text", Both, [&](const QString& d) { patchFile(show(d), fieldAt(show(d), "DOG", 2) + 2, QByteArray(1, '\0')); }, {},
         "record 2"},
        {"an end-of-file byte inside text", Both, [&](const QString& d) { patchFile(show(d), fieldAt(show(d), "DOG", 2) + 2, "\x1a"); },
         {}, "record 2"},
        {"letters in SHOWNUM", Both, [&](const QString& d) { patchFile(show(d), fieldAt(show(d), "SHOWNUM", 1), "ABCDE"); }, {},
         "SHOWNUM"},
        {"a header count above the file's", Both,
         [&](const QString& d) {
             const dbf::TableStructure shape = dbf::readStructure(QFile::encodeName(show(d)).toStdString());
             // Raises the record count in the header (offset 4) by 100, above what the file holds;
             // the four bytes are written in this machine's byte order.
             const quint32 count = shape.recordCount + 100;
             patchFile(show(d), 4, QByteArray(reinterpret_cast<const char*>(&count), 4));
         },
         {}, "These files from the disk are damaged"},
        {"a settings file that is not text", Both, [&](const QString& d) { patchFile(d + QStringLiteral("/gendefs.ini"), 0, QByteArray(64, '\0')); },
         {}, "gendefs.ini: "},
        {"a log naming a show the carrier lacks", Both,
         [&](const QString& d) {
             QFile log(d + QStringLiteral("/transinfo.txt"));
             ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // A valid log for show 99999, which the carrier does not hold. An archive is refused
             // for an entry that does not belong to that show's transfer.
             log.write("ShowNumber=99999\r\nShowDate=03-15-2008\r\nProgramVersion=" + QByteArray(kProgramVersion) + "\r\n");
         },
         {}, "holds no Show-99999-03-15-2008.dbf", "which is not a file of this show's transfer"},
        {"a link to a file of this computer", FolderOnly,
         [&](const QString& d) {
             QFile::remove(d + QStringLiteral("/gendefs.ini"));
             ASSERT_TRUE(QFile::link(secret, d + QStringLiteral("/gendefs.ini")));
         },
         {}, "gendefs.ini is not a plain file"},
        {"a file twice under names that differ in case", FolderOnly,
         [&](const QString& d) { ASSERT_TRUE(QFile::copy(d + QStringLiteral("/breeds.dbf"), d + QStringLiteral("/BREEDS.DBF"))); }, {},
         "under names that differ only in case"},
        {"an entry inflating past its size", ArchiveOnly, {}, [&](const QString& z) { understateEntry(z, showName.toLatin1()); },
         "more than the 300 bytes its archive says"},
        {"a damaged entry", ArchiveOnly, {}, [&](const QString& z) { damageEntry(z, "breeds.dbf"); }, "breeds.dbf in "},
    };

    Receiver to;
    to.dm.Dogs.Go(1);
    const auto before = snapshot(to.home.path());
    for (const Case& c : cases) {
        // Each case runs once per carrier it applies to; Both runs through the folder and the
        // archive.
        for (const Via via : {FolderOnly, ArchiveOnly}) {
            if (c.via != Both && c.via != via)
                continue;
            SCOPED_TRACE(std::string(c.what) + (via == FolderOnly ? " (folder)" : " (archive)"));
            QTemporaryDir carrier;
            const QString folder = carrier.filePath(QStringLiteral("RallyData"));
            ASSERT_TRUE(QDir().mkpath(folder));
            // A fresh copy of the sound carrier for each run, so damage from one case never
            // carries over to the next.
            for (const QString& name : QDir(good).entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(QDir(good).filePath(name), QDir(folder).filePath(name)));
            if (c.damage)
                c.damage(folder);
            const QString zip = carrier.filePath(QStringLiteral("show.zip"));
            if (via == ArchiveOnly) {
                // The archive is made from the damaged folder, so folder damage reaches both
                // carriers; damage to the archive alone is applied afterwards.
                zipFolder(folder, zip);
                if (c.damageArchive)
                    c.damageArchive(zip);
            }
            to.prompter.clear();
            ShowTransfer reading(to.dm, to.prompter);
            const bool opened = (via == FolderOnly ? reading.openFolder(carrier.path()) : reading.openArchive(zip)).has_value();
            // Replace answers the newer-file questions without asking. A carrier refused at
            // opening counts as Stopped.
            const Outcome outcome = opened ? reading.receive(Newer::Replace) : Outcome::Stopped;
            EXPECT_EQ(outcome, Outcome::Stopped);
            EXPECT_EQ(doneShown(to.prompter), 0);
            const QString told = to.prompter.texts().join(QStringLiteral(" | "));
            const char* fault = via == ArchiveOnly && c.archiveFault ? c.archiveFault : c.fault;
            EXPECT_TRUE(told.contains(QString::fromLatin1(fault))) << told.toStdString();
            // "othing" matches both "Nothing was copied" and the damaged-files text "so nothing
            // was copied".
            EXPECT_TRUE(told.contains(QStringLiteral("othing was copied"))) << told.toStdString();
            EXPECT_EQ(snapshot(to.home.path()), before);
            EXPECT_TRUE(to.dm.Dogs.Active());
        }
    }

    // After all refusals, the sound carrier in work is received with the same program folder and
    // replaces every table.
    ShowTransfer reading(to.dm, to.prompter);
    ASSERT_TRUE(reading.openFolder(work.path()));
    ASSERT_EQ(reading.receive(Newer::Replace), Outcome::Done);
    expectSameTables(from, to.home.path());
}

// A carrier is never the program folder, inside it or around it, whatever links lead there:
// writing one never empties the secretary's folder, reading one never reads her own files.
TEST(ShowTransfer, ACarrierThatIsOrHoldsTheProgramFolderIsRefused)
{
    Sender from;
    const QString home = from.home.path();
    QTemporaryDir work;
    const QString car = work.filePath(QStringLiteral("car"));
    ASSERT_TRUE(QDir().mkpath(car));
    const QString linked = work.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QDir().mkpath(linked));
    // linked/RallyData is a link to the sender's program folder, and car/RallyData a link to a
    // harmless folder elsewhere.
    ASSERT_TRUE(QFile::link(home, linked + QStringLiteral("/RallyData")));
    const QString elsewhere = work.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere + QStringLiteral("/target")));
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/target"), car + QStringLiteral("/RallyData")));
    const QString parentLink = work.filePath(QStringLiteral("up"));
    // up links to the program folder's parent, so up/<home name>/show.zip lies inside the program
    // folder without its path saying so.
    ASSERT_TRUE(QFile::link(QFileInfo(home).absolutePath(), parentLink));

    const auto before = snapshot(home);
    const auto elsewhereBefore = snapshot(elsewhere);
    const struct {
        const char* what;
        bool archive;
        QString where;
        const char* fault;
    } cases[] = {
        {"a RallyData linked to the program folder", false, linked, "is a link to"},
        {"a RallyData linked to another folder", false, car, "is a link to"},
        {"an archive over the dog master", true, home + QStringLiteral("/userdata/dogmaster2.dbf"), "lies inside this program's folder"},
        {"an archive in the program folder through a link", true, parentLink + QLatin1Char('/') + QFileInfo(home).fileName()
                                                                       + QStringLiteral("/show.zip"),
         "lies inside this program's folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        from.prompter.clear();
        // Yes is queued in case a replace question comes first, so the refusal shown comes from
        // the folder check itself.
        from.prompter.answerConfirm(true);
        const Outcome out = c.archive ? ShowTransfer(from.dm, from.prompter).toArchive(c.where)
                                      : ShowTransfer(from.dm, from.prompter).toFolder(c.where);
        EXPECT_EQ(out, Outcome::Stopped);
        const QString told = from.prompter.texts().join(QStringLiteral(" | "));
        EXPECT_TRUE(told.contains(QString::fromLatin1(c.fault)) && told.endsWith(QStringLiteral("Nothing was written.")))
            << told.toStdString();
        from.prompter.clear();
        // Reading from the same place is refused too, and neither the program folder nor the
        // folder elsewhere changes.
        const bool opened = c.archive ? ShowTransfer(from.dm, from.prompter).openArchive(c.where).has_value()
                                      : ShowTransfer(from.dm, from.prompter).openFolder(c.where).has_value();
        EXPECT_FALSE(opened);
        EXPECT_EQ(snapshot(home), before);
        EXPECT_EQ(snapshot(elsewhere), elsewhereBefore);
        EXPECT_TRUE(from.dm.TzDbf1.Active());
    }
    // A RallyData folder that is the program folder under another case of its name, or that
    // holds it.
    const struct {
        const char* what;
        const char* home;
        const char* fault;
    } homes[] = {
        {"the program folder itself", "rallydata", "is this program's own folder"},
        {"a folder around the program folder", "RallyData/inner", "holds this program's folder"},
    };
    for (const auto& c : homes) {
        SCOPED_TRACE(c.what);
        QTemporaryDir drive;
        const QString otherHome = drive.filePath(QString::fromLatin1(c.home));
        ScriptedPrompter prompter;
        DemoOptions options;
        options.entries = 3;
        const DemoResult demo = makeDemoFolder(otherHome, options, prompter);
        ASSERT_TRUE(demo.error.isEmpty()) << demo.error.toStdString();
        Tdmod other(otherHome, prompter);
        ASSERT_TRUE(other.startUp());
        ASSERT_EQ(other.openShowFile(demo.showFile), Tdmod::OpenShow::Opened);
        const auto otherBefore = snapshot(otherHome);
        prompter.clear();
        prompter.answerConfirm(true);
        EXPECT_EQ(ShowTransfer(other, prompter).toFolder(drive.path()), Outcome::Stopped);
        EXPECT_TRUE(prompter.texts().join(QString()).contains(QString::fromLatin1(c.fault)))
            << prompter.texts().join(QString()).toStdString();
        EXPECT_FALSE(ShowTransfer(other, prompter).openFolder(drive.path()).has_value());
        EXPECT_EQ(snapshot(otherHome), otherBefore);
    }
}

// A journal a killed copy of the program left beside a table belongs to that table: it goes to
// the backups with it and is never done over the table received in its place.
TEST(ShowTransfer, AJournalHereGoesWithTheTableItWasWrittenFor)
{
    Sender from;
    QTemporaryDir stick;
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    Receiver to;
    receiveFrom(to, stick.path());
    const QString results = to.dm.folders().catalogue(from.showNumber) + QStringLiteral("results.dbf");
    const QString journal = to.dm.folders().catalogue(from.showNumber) + QStringLiteral("results.jnl");
    // A child process writes to the received results table and leaves through _exit, which runs no
    // destructors, so the table is never closed and its journal stays behind.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dbf::TTzDbf t;
        t.SetDbfFileName(QFile::encodeName(results).toStdString());
        t.Open();
        // Go(1) fails on an empty table; a record is then appended, so there is always one to
        // score.
        if (!t.Go(1))
            t.Append();
        t.SetString("SCORE", "45");
        t.Post();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(journal));

    to.prompter.clear();
    ShowTransfer again(to.dm, to.prompter);
    ASSERT_TRUE(again.openFolder(stick.path()));
    // Replace receives without questions. The journal must go to the backups with the old results
    // table, not be applied to the new one.
    ASSERT_EQ(again.receive(Newer::Replace), Outcome::Done);
    EXPECT_FALSE(QFileInfo::exists(journal));
    const QStringList kept = backupFolders(to.home.path());
    ASSERT_EQ(kept.size(), 2);
    // Two backup folders exist, one from each reading; the journal may be in either, depending on
    // how their names sort.
    EXPECT_TRUE(QFileInfo::exists(kept.back() + QStringLiteral("/catdata/cat%1/results.jnl").arg(showNumberText(from.showNumber)))
                || QFileInfo::exists(kept.front() + QStringLiteral("/catdata/cat%1/results.jnl").arg(showNumberText(from.showNumber))));
    to.dm.openResults(showNumberText(from.showNumber));
    // Opening the received results reports nothing, so no journal was applied to it.
    EXPECT_TRUE(to.dm.Results.OpenReport().empty());
    to.dm.Results.Close();
    expectSameTables(from, to.home.path());
}

// One show number holds one show: a carried show whose number this computer holds under another
// date replaces it only when the secretary says so, and never leaves two files for one number.
TEST(ShowTransfer, AShowOfTheSameNumberUnderAnotherDateIsAskedAbout)
{
    Sender from;
    QTemporaryDir stick;
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    Receiver to;
    receiveFrom(to, stick.path());
    const QString carried = findShowFile(to.dm.folders(), from.showNumber);
    const QString otherName = QStringLiteral("Show-%1-02-20-2026.dbf").arg(showNumberText(from.showNumber));
    const QString other = to.dm.folders().shows() + otherName;
    // The received show is renamed to a different date, so this computer now holds the same show
    // number under a date the carrier does not.
    ASSERT_TRUE(QFile::rename(carried, other)) << carried.toStdString() << " -> " << other.toStdString();
    const auto before = snapshot(to.home.path());
    const QString dates = QStringLiteral("This computer holds show %1 of 02/20/2026; the transfer holds show %1 of %2.")
                              .arg(QString::number(from.showNumber), from.dm.currentShowDate);

    // From the command line: refused with both dates named.
    to.prompter.clear();
    {
        ShowTransfer reading(to.dm, to.prompter);
        ASSERT_TRUE(reading.openFolder(stick.path()));
        // Receiving with Replace is the command-line path: there is no question, and the clash
        // stops the transfer with both dates named.
        EXPECT_EQ(reading.receive(Newer::Replace), Outcome::Stopped);
    }
    EXPECT_EQ(to.prompter.count(dates + QStringLiteral("\r\nOne show number cannot hold two shows.\r\nNothing was copied.")), 1)
        << to.prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(snapshot(to.home.path()), before);

    // In the window: No keeps this computer's show and copies nothing.
    const QString question = dates + QStringLiteral("\r\n\r\nReplace this computer's show with the one from the transfer?  "
                                                     "(This computer's show is kept in the backups.)");
    to.prompter.clear();
    to.prompter.answerConfirm(false);
    {
        ShowTransfer reading(to.dm, to.prompter);
        ASSERT_TRUE(reading.openFolder(stick.path()));
        // The window path asks; No stops the transfer and leaves every file as it was.
        EXPECT_EQ(reading.receive(), Outcome::Stopped);
    }
    EXPECT_EQ(to.prompter.count(question), 1);
    EXPECT_EQ(snapshot(to.home.path()), before);

    // Yes: the carried show takes the number, this computer's goes to the backups.
    to.prompter.clear();
    to.prompter.answerConfirm(true);
    {
        ShowTransfer reading(to.dm, to.prompter);
        ASSERT_TRUE(reading.openFolder(stick.path()));
        EXPECT_EQ(reading.receive(), Outcome::Done);
    }
    // After Yes only the carried show's file remains in shows, so one number never has two files.
    EXPECT_EQ(QDir(to.dm.folders().shows()).entryList({QStringLiteral("*.dbf")}, QDir::Files),
              QStringList({QFileInfo(from.showFile).fileName()}));
    bool keptOther = false;
    for (const QString& folder : backupFolders(to.home.path()))
        keptOther = keptOther || bytesOf(folder + QStringLiteral("/shows/") + otherName) == before.at(QStringLiteral("shows/") + otherName);
    EXPECT_TRUE(keptOther);
    expectSameTables(from, to.home.path());
}

TEST(ShowTransfer, RemovableDrivesAreTheFoldersOfTheMediaRoots)
{
    QTemporaryDir media;
    QDir(media.path()).mkpath(QStringLiteral("ann/STICK"));
    QDir(media.path()).mkpath(QStringLiteral("ann/BACKUP"));
    QDir(media.path()).mkpath(QStringLiteral("mnt/usb"));
    // Each root's subfolders are listed in name order, one root after another, and a root that
    // does not exist adds nothing; BACKUP therefore comes before STICK.
    const QStringList drives = transfer::removableDrives(
        {media.filePath(QStringLiteral("ann")), media.filePath(QStringLiteral("none")), media.filePath(QStringLiteral("mnt"))});
    EXPECT_EQ(drives, QStringList({media.filePath(QStringLiteral("ann/BACKUP")), media.filePath(QStringLiteral("ann/STICK")),
                                   media.filePath(QStringLiteral("mnt/usb"))}));
}

// --- The windows ---------------------------------------------------------------------------------

namespace {

// Puts the focus in a window's drive box as a click would, and types a drive or file over
// what it holds.
void typeIntoDriveBox(transfer::TDriveBox* drive, const QString& text)
{
    // The click lands in the combo box's line edit, but focus goes to the box itself; Ctrl+A then
    // selects what it holds, so the typed text replaces it.
    QTest::mouseClick(drive->box()->lineEdit(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), drive->box());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeText(text);
}

}  // namespace

TEST(TransferWindows, ToADiskAndBackFromItWithAWrongDriveFirst)
{
    Sender from;
    QTemporaryDir stick;
    {
        transfer::TToDiskForm form(from.dm, from.prompter, transfer::Medium::Disk);
        showActive(form);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Transfer A Show To Disk"));
        typeIntoDriveBox(form.driveBox(), stick.path());
        QTest::mouseClick(form.goButton(), Qt::LeftButton);
        EXPECT_EQ(from.prompter.texts(), QStringList({QStringLiteral("All Done!")}));
        EXPECT_TRUE(QFileInfo::exists(stick.filePath(QStringLiteral("RallyData/transinfo.txt"))));
        // After the transfer, Go is enabled again for another one.
        EXPECT_TRUE(form.goButton()->isEnabled());
    }

    Receiver to;
    QTemporaryDir empty;
    transfer::TFromDiskForm form(to.dm, to.prompter, transfer::Medium::Disk);
    showActive(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Transfer A Show From A Disk"));
    // An empty folder has no RallyData, so the first Go gets the does-not-exist message and the
    // window stays at the drive step.
    typeIntoDriveBox(form.driveBox(), empty.path());
    QTest::mouseClick(form.goButton(), Qt::LeftButton);
    EXPECT_EQ(to.prompter.texts(), QStringList({QStringLiteral("The RALLYDATA folder does not exist!  Aborting")}));
    // The drive can be chosen again; Browse… finds the stick.
    EXPECT_TRUE(form.driveBox()->isVisible());
    EXPECT_FALSE(form.yesButton()->isVisible());
    // The folder Browse will return is queued, then the Browse button fills the drive box with it.
    to.prompter.answerFolder(stick.path());
    QTest::mouseClick(form.driveBox()->browseButton(), Qt::LeftButton);
    EXPECT_EQ(form.driveBox()->text(), stick.path());
    QTest::mouseClick(form.goButton(), Qt::LeftButton);
    // A readable carrier switches the window to its confirm step: the drive box is hidden and Yes
    // is shown with the show's number and date.
    ASSERT_TRUE(form.yesButton()->isVisible());
    EXPECT_FALSE(form.driveBox()->isVisible());
    EXPECT_EQ(form.showLine()->text(), QStringLiteral("Show #  %1").arg(from.showNumber));
    // The date as the log carries it, with "-" for "/".
    EXPECT_EQ(form.dateLine()->text(), QStringLiteral("Show Date:  ") + QString(from.dm.currentShowDate).replace(QLatin1Char('/'), QLatin1Char('-')));
    EXPECT_EQ(QApplication::focusWidget(), form.yesButton());
    to.prompter.clear();
    // Space presses the focused Yes button; after the transfer, focus moves to Close.
    typeKey(Qt::Key_Space);
    ASSERT_EQ(to.prompter.texts().size(), 1);
    EXPECT_EQ(doneShown(to.prompter), 1);
    expectSameTables(from, to.home.path());
    EXPECT_EQ(QApplication::focusWidget(), form.closeButton());
    EXPECT_TRUE(to.prompter.allAnswersUsed());
}

TEST(TransferWindows, ToAFileAsksBeforeReplacingOneAndFromAFileReadsIt)
{
    Sender from;
    QTemporaryDir out;
    const QString zip = out.filePath(QStringLiteral("trial.zip"));
    {
        QFile old(zip);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older archive");
    }
    {
        transfer::TToDiskForm form(from.dm, from.prompter, transfer::Medium::File);
        showActive(form);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Transfer A Show To A File"));
        // The name is typed without its ending; the window adds it and asks before replacing.
        typeIntoDriveBox(form.driveBox(), out.filePath(QStringLiteral("trial")));
        // No to the replace question leaves the older archive's bytes untouched; Yes on the second
        // Go writes the transfer.
        from.prompter.answerConfirm(false);
        QTest::mouseClick(form.goButton(), Qt::LeftButton);
        EXPECT_EQ(from.prompter.texts(), QStringList({zip + QStringLiteral(" already exists.  Replace it?")}));
        EXPECT_EQ(bytesOf(zip), QByteArray("an older archive"));
        from.prompter.clear();
        from.prompter.answerConfirm(true);
        QTest::mouseClick(form.goButton(), Qt::LeftButton);
        EXPECT_EQ(from.prompter.count(QStringLiteral("All Done!")), 1);
    }
    transfer::ArchiveReader reader;
    ASSERT_TRUE(reader.open(zip));
    EXPECT_EQ(reader.entries().size(), 11u);

    Receiver to;
    transfer::TFromDiskForm form(to.dm, to.prompter, transfer::Medium::File);
    showActive(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Transfer A Show From A File"));
    // Browse on the From window requests a file that must exist, and gets the archive just
    // written.
    to.prompter.answerOpenFile(zip);
    QTest::mouseClick(form.driveBox()->browseButton(), Qt::LeftButton);
    EXPECT_TRUE(to.prompter.lastFileRequest().mustExist);
    QTest::mouseClick(form.goButton(), Qt::LeftButton);
    ASSERT_TRUE(form.yesButton()->isVisible());
    QTest::mouseClick(form.yesButton(), Qt::LeftButton);
    EXPECT_EQ(doneShown(to.prompter), 1);
    expectSameTables(from, to.home.path());
}
