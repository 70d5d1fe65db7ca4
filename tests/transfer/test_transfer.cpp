#include "ScriptedPrompter.h"
#include "TempHome.h"
#include "WindowKeys.h"
#include "Uversion.h"
#include "data/Udatamod.h"
#include "data/Udemo.h"
#include "data/Ufolders.h"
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

#include <map>

using transfer::Newer;
using transfer::Outcome;
using transfer::ShowTransfer;

namespace {

const QStringList kTables = {QStringLiteral("userdata/dogmaster2.dbf"), QStringLiteral("userdata/judges2.dbf"),
                             QStringLiteral("userdata/Owners2.dbf"),    QStringLiteral("userdata/shwdates2.dbf"),
                             QStringLiteral("userdata/breeds.dbf"),     QStringLiteral("userdata/maildb2.dbf")};

// Every record of a table: its deletion mark, then each field's raw text.
std::vector<std::vector<std::string>> records(const QString& path)
{
    dbf::TTzDbf t;
    t.SetDbfFileName(QFile::encodeName(path).toStdString());
    t.SetExclusive(false);
    t.Open();
    std::vector<std::vector<std::string>> rows;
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
        dm.openResults(showNumberText(showNumber));
        dm.Dogs.Go(2);
        dm.Dogs.DeleteRec();
        prompter.clear();
    }

    // Each table of the transfer: its path here, relative to the program folder.
    QStringList tableFiles() const
    {
        QStringList files = kTables;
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
        EXPECT_TRUE(dm.startUp());
        dm.openJudges();
        dm.openMail();
        home.writeFile(QStringLiteral("gendefs.ini"), "[Club]\r\nName=Home Club\r\n");
        // Made a day before the show travels, so its files are older than the disk's.
        setTimes(home.path(), QDateTime::currentDateTime().addDays(-1));
        prompter.clear();
    }
};

// A first reading of a RallyData folder, answered as it asks nothing.
void receiveFrom(Receiver& to, const QString& drive)
{
    ShowTransfer first(to.dm, to.prompter);
    ASSERT_TRUE(first.openFolder(drive));
    ASSERT_EQ(first.receive(), Outcome::Done);
}

void expectSameTables(const Sender& from, const QString& toHome)
{
    for (const QString& file : from.tableFiles()) {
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
    EXPECT_EQ(written.size(), 11) << written.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("transinfo.txt")));
    EXPECT_TRUE(written.contains(QFileInfo(from.showFile).fileName()));
    // The sender's tables are open again, the show where it was.
    EXPECT_TRUE(from.dm.TzDbf1.Active());
    EXPECT_TRUE(from.dm.Dogs.Active());
    EXPECT_EQ(from.dm.currentShowNumber, from.showNumber);

    Receiver to;
    ShowTransfer reading(to.dm, to.prompter);
    const auto log = reading.openFolder(stick.path());
    ASSERT_TRUE(log.has_value());
    EXPECT_EQ(log->number(), from.showNumber);
    ASSERT_EQ(reading.receive(), Outcome::Done) << to.prompter.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(to.prompter.count(QStringLiteral("All Done!")), 1);
    expectSameTables(from, to.home.path());
    // The masters the receiving program had (empty ones made at its start) are kept as .BAK,
    // and its reopened tables carry their tags again.
    EXPECT_TRUE(QFileInfo::exists(to.home.path() + QStringLiteral("/userdata/dogmaster2.BAK")));
    EXPECT_TRUE(QFileInfo::exists(to.home.path() + QStringLiteral("/gendefs.BAK")));
    ASSERT_TRUE(to.dm.Dogs.Active());
    EXPECT_EQ(to.dm.Dogs.RecordCount(), from.dm.Dogs.RecordCount());
    EXPECT_FALSE(to.dm.Dogs.TagNames().empty());
    EXPECT_TRUE(QFileInfo::exists(to.home.path() + QStringLiteral("/indexs/dogmaster2.mdx")));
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
    // The show comes back with a dog taken back in; this computer's copy is older.
    for (const QString& bak : QDir(to.home.path() + QStringLiteral("/userdata")).entryList({QStringLiteral("*.BAK")}))
        QFile::remove(to.home.path() + QStringLiteral("/userdata/") + bak);
    QDirIterator baks(to.home.path(), {QStringLiteral("*.BAK")}, QDir::Files, QDirIterator::Subdirectories);
    while (baks.hasNext())
        QFile::remove(baks.next());
    const auto before = records(to.home.path() + QStringLiteral("/userdata/dogmaster2.dbf"));
    setTimes(to.home.path(), QDateTime::currentDateTime().addDays(-2));
    from.dm.Dogs.Go(2);
    from.dm.Dogs.RecallRec();
    from.prompter.clear();
    from.prompter.answerConfirm(true);  // the RallyData folder is there: delete it
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    to.prompter.clear();
    ShowTransfer again(to.dm, to.prompter);
    ASSERT_TRUE(again.openFolder(stick.path()));
    ASSERT_EQ(again.receive(), Outcome::Done);
    EXPECT_EQ(to.prompter.count(QStringLiteral("All Done!")), 1);
    EXPECT_TRUE(to.prompter.allAnswersUsed());
    expectSameTables(from, to.home.path());
    EXPECT_EQ(records(to.home.path() + QStringLiteral("/userdata/dogmaster2.BAK")), before);
}

// One question for each file of this computer newer than the disk's: No keeps it (and makes no
// backup), Cancel ends the transfer with the files before it copied and none after.
TEST(ShowTransfer, NewerFilesHereAreAskedAbout)
{
    Sender from;
    QTemporaryDir stick;
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    Receiver to;
    to.dm.Dogs.Close();
    to.dm.Owners.Close();
    setTimes(to.home.path(), QDateTime::currentDateTime().addDays(2));
    const QByteArray dogsHere = bytesOf(to.home.path() + QStringLiteral("/userdata/dogmaster2.dbf"));
    const QByteArray ownersHere = bytesOf(to.home.path() + QStringLiteral("/userdata/Owners2.dbf"));
    const QByteArray datesHere = bytesOf(to.home.path() + QStringLiteral("/userdata/shwdates2.dbf"));
    to.prompter.answerMessage(QLatin1Char('Y'));  // gendefs.ini
    to.prompter.answerMessage(QLatin1Char('N'));  // dogmaster2.dbf
    to.prompter.answerMessage(QLatin1Char('Y'));  // judges2.dbf
    to.prompter.answerMessage(QLatin1Char('C'));  // owners2.dbf
    ShowTransfer reading(to.dm, to.prompter);
    ASSERT_TRUE(reading.openFolder(stick.path()));
    EXPECT_EQ(reading.receive(), Outcome::Stopped);
    EXPECT_TRUE(to.prompter.allAnswersUsed());
    EXPECT_EQ(to.prompter.count(QStringLiteral("Aborting Transfer!")), 1);
    EXPECT_EQ(to.prompter.count(QStringLiteral("All Done!")), 0);
    EXPECT_EQ(to.prompter.count(QStringLiteral("Your current data for  dogmaster2.dbf  is Newer than the one on disk\r\n"
                                               "Copy the file ? \r\n\r\nOr Cancel any further copying of files ?")),
              1);
    const QString here = to.home.path();
    EXPECT_EQ(bytesOf(here + QStringLiteral("/gendefs.ini")), bytesOf(stick.filePath(QStringLiteral("RallyData/gendefs.ini"))));
    EXPECT_EQ(bytesOf(here + QStringLiteral("/userdata/dogmaster2.dbf")), dogsHere);
    EXPECT_FALSE(QFileInfo::exists(here + QStringLiteral("/userdata/dogmaster2.BAK")));
    EXPECT_TRUE(QFileInfo::exists(here + QStringLiteral("/userdata/judges2.BAK")));
    EXPECT_EQ(bytesOf(here + QStringLiteral("/userdata/Owners2.dbf")), ownersHere);
    EXPECT_FALSE(QFileInfo::exists(here + QStringLiteral("/userdata/Owners2.BAK")));
    // The show came before the cancel; nothing after it came, and the masters are open again.
    EXPECT_FALSE(findShowFile(to.dm.folders(), from.showNumber).isEmpty());
    EXPECT_EQ(bytesOf(here + QStringLiteral("/userdata/shwdates2.dbf")), datesHere);
    EXPECT_FALSE(QFileInfo::exists(to.dm.folders().catalogue(from.showNumber) + QStringLiteral("results.dbf")));
    EXPECT_TRUE(to.dm.Dogs.Active());
    EXPECT_TRUE(to.dm.Owners.Active());
}

// Reading the same disk twice: the backups of the first reading are in the way. The second
// reading says so before it copies anything.
TEST(ShowTransfer, ASecondReadingStopsBeforeCopyingWhenBackupsAreInTheWay)
{
    Sender from;
    QTemporaryDir stick;
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    Receiver to;
    receiveFrom(to, stick.path());
    to.dm.closeShow();
    const auto before = snapshot(to.home.path());
    to.prompter.clear();
    ShowTransfer second(to.dm, to.prompter);
    ASSERT_TRUE(second.openFolder(stick.path()));
    EXPECT_EQ(second.receive(), Outcome::Stopped);
    ASSERT_EQ(to.prompter.shown().size(), 1u);
    EXPECT_TRUE(to.prompter.shown().front().text.startsWith(QStringLiteral("Unable to create backup file.")));
    EXPECT_TRUE(to.prompter.shown().front().text.contains(QStringLiteral("dogmaster2.BAK")));
    EXPECT_TRUE(to.prompter.shown().front().text.endsWith(QStringLiteral("Nothing was copied.")));
    EXPECT_EQ(snapshot(to.home.path()), before);
}

TEST(ShowTransfer, MissingSourceFilesAreToldAndSkipped)
{
    Sender from;
    QTemporaryDir stick;
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    ASSERT_TRUE(QFile::remove(stick.filePath(QStringLiteral("RallyData/maildb2.dbf"))));
    Receiver to;
    ShowTransfer reading(to.dm, to.prompter);
    ASSERT_TRUE(reading.openFolder(stick.path()));
    ASSERT_EQ(reading.receive(), Outcome::Done);
    const QString missing = QDir::toNativeSeparators(stick.filePath(QStringLiteral("RallyData/maildb2.dbf")));
    EXPECT_EQ(to.prompter.count(QStringLiteral("Source file\r\n [") + missing + QStringLiteral("] not found!\r\nFile not copied")), 1);
    EXPECT_EQ(to.prompter.count(QStringLiteral("All Done!")), 1);
}

// --- Writing ------------------------------------------------------------------------------------

TEST(ShowTransfer, AnExistingRallyDataFolderIsReplacedOnlyAfterYes)
{
    Sender from;
    QTemporaryDir stick;
    const QString folder = stick.filePath(QStringLiteral("RALLYDATA"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/old")));
    QFile keep(folder + QStringLiteral("/old/keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    from.prompter.answerConfirm(false);
    EXPECT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Stopped);
    EXPECT_EQ(from.prompter.count(QStringLiteral(" This disk contains a RALLYDATA folder.\r\n All data will be DELETED.  Continue?")), 1);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/old/keep.txt")));
    EXPECT_TRUE(from.dm.TzDbf1.Active());

    from.prompter.answerConfirm(true);
    EXPECT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/old")));
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/transinfo.txt")),
              QStringLiteral("ShowNumber=%1\r\nShowDate=%2\r\nProgramVersion=%3\r\n")
                  .arg(showNumberText(from.showNumber), QString(from.dm.currentShowDate).replace(QLatin1Char('/'), QLatin1Char('-')),
                       QString::fromLatin1(kProgramVersion))
                  .toLatin1());
}

TEST(ShowTransfer, AFolderThatCannotBeMadeEndsTheCommand)
{
    Sender from;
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
    const QByteArray tail = "\r\nShowDate=03-15-2008\r\nProgramVersion=2.0.0.0\r\n";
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
        EXPECT_EQ(reading.receive(), Outcome::Stopped) << c.what;
        ASSERT_EQ(to.prompter.shown().size(), 1u) << c.what;
        EXPECT_TRUE(to.prompter.shown().front().text.contains(QStringLiteral("Nothing was copied."))) << c.what;
        EXPECT_EQ(snapshot(to.home.path()), before) << c.what;
    }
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
    const QByteArray log = "ShowNumber=" + showNumberText(from.showNumber).toLatin1() + "\r\nShowDate="
                           + QString(from.dm.currentShowDate).replace(QLatin1Char('/'), QLatin1Char('-')).toLatin1()
                           + "\r\nProgramVersion=2.0.0.0\r\n";
    struct ArchiveCase {
        const char* what;
        std::vector<std::pair<QString, QByteArray>> entries;
        const char* fault;
    };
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
        at = bytes.indexOf(QByteArray("PK\x03\x04", 4), at);
        ASSERT_GE(at, 0) << name.toStdString();
        const auto u16 = [&](qsizetype p) { return static_cast<unsigned char>(bytes[p]) | (static_cast<unsigned char>(bytes[p + 1]) << 8); };
        const int nameLength = u16(at + 26);
        const int extraLength = u16(at + 28);
        if (bytes.mid(at + 30, nameLength) == name) {
            const qsizetype data = at + 30 + nameLength + extraLength;
            const quint32 compressed = static_cast<quint32>(u16(at + 18)) | (static_cast<quint32>(u16(at + 20)) << 16);
            for (qsizetype i = data + compressed / 3; i < data + compressed / 3 + 16 && i < data + compressed; ++i)
                bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
            break;
        }
        at += 4;
    }
    f.seek(0);
    f.write(bytes);
}

}  // namespace

// A file that cannot be read whole (a damaged archive, a stick pulled out) ends the transfer
// at that file: it stays as it was here, the files before it are in place whole, none after
// it is copied.
TEST(ShowTransfer, ACopyFailingPartWayLeavesEveryFileWhole)
{
    Sender from;
    QTemporaryDir out;
    const QString zip = out.filePath(QStringLiteral("show.zip"));
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toArchive(zip), Outcome::Done);
    damageEntry(zip, "owners2.dbf");
    Receiver to;
    to.dm.Owners.Close();
    const QByteArray ownersHere = bytesOf(to.home.path() + QStringLiteral("/userdata/Owners2.dbf"));
    const QByteArray datesHere = bytesOf(to.home.path() + QStringLiteral("/userdata/shwdates2.dbf"));
    ShowTransfer reading(to.dm, to.prompter);
    ASSERT_TRUE(reading.openArchive(zip).has_value());
    EXPECT_EQ(reading.receive(), Outcome::Stopped);
    EXPECT_EQ(to.prompter.count(QStringLiteral("All Done!")), 0);
    ASSERT_FALSE(to.prompter.shown().empty());
    EXPECT_TRUE(to.prompter.shown().back().text.startsWith(QStringLiteral("Could not copy file")));
    const QString here = to.home.path();
    EXPECT_EQ(records(here + QStringLiteral("/userdata/dogmaster2.dbf")), records(from.home.path() + QStringLiteral("/userdata/dogmaster2.dbf")));
    EXPECT_EQ(records(here + QStringLiteral("/userdata/judges2.dbf")), records(from.home.path() + QStringLiteral("/userdata/judges2.dbf")));
    EXPECT_EQ(bytesOf(here + QStringLiteral("/userdata/Owners2.dbf")), ownersHere);
    EXPECT_FALSE(QFileInfo::exists(here + QStringLiteral("/userdata/Owners2.BAK")));
    EXPECT_EQ(bytesOf(here + QStringLiteral("/userdata/shwdates2.dbf")), datesHere);
    const QStringList strays = QDir(here + QStringLiteral("/userdata")).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : strays)
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << "left behind: " << name.toStdString();
}

// A folder the copies cannot be written into is found before anything is replaced.
TEST(ShowTransfer, AFolderThatCannotBeWrittenStopsBeforeCopying)
{
    Sender from;
    QTemporaryDir stick;
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    Receiver to;
    const QString catalogue = to.dm.folders().catalogue(from.showNumber);
    ASSERT_TRUE(QDir().mkpath(catalogue));
    // Root writes where permissions say no; an immutable folder stops it too.
    QFile::setPermissions(catalogue, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    bool immutable = false;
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
    if (immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), catalogue});
    QFile::setPermissions(catalogue, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(to.prompter.shown().size(), 1u);
    EXPECT_TRUE(to.prompter.shown().front().text.contains(QDir::toNativeSeparators(QDir::cleanPath(catalogue))))
        << to.prompter.shown().front().text.toStdString();
    EXPECT_EQ(snapshot(to.home.path()), before);
}

// A table from the disk that the program cannot use goes back out, and this computer's own
// copy comes back.
TEST(ShowTransfer, ADamagedTableFromTheDiskIsNamedAndItsBackupPutBack)
{
    Sender from;
    QTemporaryDir stick;
    ASSERT_EQ(ShowTransfer(from.dm, from.prompter).toFolder(stick.path()), Outcome::Done);
    const QString judges = stick.filePath(QStringLiteral("RallyData/judges2.dbf"));
    QFile f(judges);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write("this is not a dBASE table at all");
    f.close();
    Receiver to;
    const auto judgesHere = records(to.home.path() + QStringLiteral("/userdata/judges2.dbf"));
    ShowTransfer reading(to.dm, to.prompter);
    ASSERT_TRUE(reading.openFolder(stick.path()));
    EXPECT_EQ(reading.receive(), Outcome::Stopped);
    EXPECT_EQ(to.prompter.count(QStringLiteral("All Done!")), 0);
    ASSERT_FALSE(to.prompter.shown().empty());
    EXPECT_TRUE(to.prompter.shown().back().text.contains(QStringLiteral("judges2.dbf: ")));
    EXPECT_EQ(records(to.home.path() + QStringLiteral("/userdata/judges2.dbf")), judgesHere);
    EXPECT_FALSE(QFileInfo::exists(to.home.path() + QStringLiteral("/userdata/judges2.BAK")));
    EXPECT_EQ(records(to.home.path() + QStringLiteral("/userdata/dogmaster2.dbf")),
              records(from.home.path() + QStringLiteral("/userdata/dogmaster2.dbf")));
}

TEST(ShowTransfer, RemovableDrivesAreTheFoldersOfTheMediaRoots)
{
    QTemporaryDir media;
    QDir(media.path()).mkpath(QStringLiteral("ann/STICK"));
    QDir(media.path()).mkpath(QStringLiteral("ann/BACKUP"));
    QDir(media.path()).mkpath(QStringLiteral("mnt/usb"));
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
        EXPECT_TRUE(form.goButton()->isEnabled());
    }

    Receiver to;
    QTemporaryDir empty;
    transfer::TFromDiskForm form(to.dm, to.prompter, transfer::Medium::Disk);
    showActive(form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Transfer A Show From A Disk"));
    typeIntoDriveBox(form.driveBox(), empty.path());
    QTest::mouseClick(form.goButton(), Qt::LeftButton);
    EXPECT_EQ(to.prompter.texts(), QStringList({QStringLiteral("The RALLYDATA folder does not exist!  Aborting")}));
    // The drive can be chosen again; Browse… finds the stick.
    EXPECT_TRUE(form.driveBox()->isVisible());
    EXPECT_FALSE(form.yesButton()->isVisible());
    to.prompter.answerFolder(stick.path());
    QTest::mouseClick(form.driveBox()->browseButton(), Qt::LeftButton);
    EXPECT_EQ(form.driveBox()->text(), stick.path());
    QTest::mouseClick(form.goButton(), Qt::LeftButton);
    ASSERT_TRUE(form.yesButton()->isVisible());
    EXPECT_FALSE(form.driveBox()->isVisible());
    EXPECT_EQ(form.showLine()->text(), QStringLiteral("Show #  %1").arg(from.showNumber));
    // The date as the log carries it, with "-" for "/".
    EXPECT_EQ(form.dateLine()->text(), QStringLiteral("Show Date:  ") + QString(from.dm.currentShowDate).replace(QLatin1Char('/'), QLatin1Char('-')));
    EXPECT_EQ(QApplication::focusWidget(), form.yesButton());
    to.prompter.clear();
    typeKey(Qt::Key_Space);
    EXPECT_EQ(to.prompter.texts(), QStringList({QStringLiteral("All Done!")}));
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
    to.prompter.answerOpenFile(zip);
    QTest::mouseClick(form.driveBox()->browseButton(), Qt::LeftButton);
    EXPECT_TRUE(to.prompter.lastFileRequest().mustExist);
    QTest::mouseClick(form.goButton(), Qt::LeftButton);
    ASSERT_TRUE(form.yesButton()->isVisible());
    QTest::mouseClick(form.yesButton(), Qt::LeftButton);
    EXPECT_EQ(to.prompter.count(QStringLiteral("All Done!")), 1);
    expectSameTables(from, to.home.path());
}
