/*
 * Tests how the program folder is chosen from a HomeSources snapshot: a --home option, then an
 * environment value, then the executable's folder, then a per-user data folder. Further tests read
 * a show file and a window offset from the arguments, and recognise which program folder a show
 * file belongs to. Folders turns one program folder into slash-terminated subfolder paths and
 * creates the startup folders. The show-name helpers pad numbers to five digits and read them back
 * from names. TempHome supplies scratch folders so files can be written and looked up on disk.
 */
#include "TempHome.h"
#include "data/Ufolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(ProgramFolder, ResolvedFromOptionThenEnvironmentThenExecutableThenDataFolder)
{
    TempHome exe;
    // HomeSources holds every input the resolution reads, so the test changes one field at a time
    // to walk down the order of precedence.
    HomeSources s;
    s.executableFolder = exe.path();
    s.userHome = QStringLiteral("/home/sec");

    // --home wins over envHome, and its trailing slash is dropped.
    s.arguments = {QStringLiteral("quindle"), QStringLiteral("--home"), QStringLiteral("/data/trials/")};
    s.envHome = QStringLiteral("/env/home");
    EXPECT_EQ(resolveProgramFolder(s), QStringLiteral("/data/trials"));

    // The --home=value spelling is accepted as well.
    s.arguments = {QStringLiteral("quindle"), QStringLiteral("--home=/data/other")};
    EXPECT_EQ(resolveProgramFolder(s), QStringLiteral("/data/other"));

    // Without --home, the environment value comes next.
    s.arguments = {QStringLiteral("quindle")};
    EXPECT_EQ(resolveProgramFolder(s), QStringLiteral("/env/home"));

    s.envHome.clear();
    // With neither, a plain executable folder is itself the program folder.
    EXPECT_EQ(resolveProgramFolder(s), exe.path());

    // Installed: the program's folder is the system's, writable or not.
    QDir(exe.path()).mkpath(QStringLiteral("usr/bin"));
    QDir(exe.path()).mkpath(QStringLiteral("usr/share/quindle/help"));
    // An executable in usr/bin whose sibling usr/share holds the program's help folder counts as
    // installed, so the folder moves under userHome's .local/share.
    s.executableFolder = exe.path() + QStringLiteral("/usr/bin");
    EXPECT_EQ(resolveProgramFolder(s), QStringLiteral("/home/sec/.local/share/quindle"));

    // An executable folder that does not exist falls back to the same per-user folder.
    s.executableFolder = QStringLiteral("/nonexistent/bin");
    EXPECT_EQ(resolveProgramFolder(s), QStringLiteral("/home/sec/.local/share/quindle"));
    // A set xdgDataHome takes the place of userHome/.local/share as the base.
    s.xdgDataHome = QStringLiteral("/xdg");
    EXPECT_EQ(resolveProgramFolder(s), QStringLiteral("/xdg/quindle"));
}

TEST(ProgramFolder, AShowFileGivenOnTheCommandLineAndTheFolderItBelongsTo)
{
    const struct {
        QStringList arguments;
        const char* show;
    } given[] = {
        {{"quindle"}, ""},
        {{"quindle", "--home", "/data/trials"}, ""},
        {{"quindle", "--home", "/data/trials", "/x/shows/Show-00001-01-09-2027.dbf"}, "/x/shows/Show-00001-01-09-2027.dbf"},
        {{"quindle", "--home=/d", "Show-00002-01-09-2027.dbf"}, "Show-00002-01-09-2027.dbf"},
        {{"quindle", "--home", "/d", "--offset", "48", "/d/shows/Show-00001-01-09-2027.dbf"}, "/d/shows/Show-00001-01-09-2027.dbf"},
        {{"quindle", "--offset", "48"}, ""},
    };
    // --home and --offset consume the argument after them, so only a bare argument remains as the
    // show file, returned as given, relative or absolute; the program name is never taken.
    for (const auto& g : given)
        EXPECT_EQ(showFileArgument(g.arguments), QString::fromLatin1(g.show)) << g.arguments.join(QLatin1Char(' ')).toStdString();
    const struct {
        QStringList arguments;
        int offset;
    } offsets[] = {
        {{"quindle"}, 0},
        {{"quindle", "--home", "/d", "--offset", "48", "show.dbf"}, 48},
        {{"quindle", "--offset"}, 0},
        {{"quindle", "--offset", "x"}, 0},
        {{"quindle", "--offset", "-5"}, 0},
        {{"quindle", "--offset", "5000"}, 0},
    };
    // An offset that is missing, non-numeric, negative or as large as 5000 reads as 0; 48 is
    // accepted.
    for (const auto& o : offsets)
        EXPECT_EQ(windowOffsetArgument(o.arguments), o.offset) << o.arguments.join(QLatin1Char(' ')).toStdString();

    TempHome home;
    const QString inShows = home.writeFile(QStringLiteral("shows/Show-00001-01-09-2027.dbf"), "x");
    home.writeFile(QStringLiteral("userdata/breeds.dbf"), "x");
    // A shows folder belongs to its parent when the parent also holds a userdata file.
    EXPECT_EQ(programFolderOfShow(inShows), home.path());
    TempHome settingsOnly;
    // An upper-case SHOWS folder is accepted, and a gendefs.ini beside it is enough to mark the
    // parent as a program folder.
    const QString beside = settingsOnly.writeFile(QStringLiteral("SHOWS/Show-00001-01-09-2027.dbf"), "x");
    settingsOnly.writeFile(QStringLiteral("gendefs.ini"), "[ClubInfo]\r\n");
    EXPECT_EQ(programFolderOfShow(beside), settingsOnly.path());
    // A show file copied anywhere else, or a shows folder of no program folder, belongs nowhere.
    const QString loose = home.writeFile(QStringLiteral("Show-00001-01-09-2027.dbf"), "x");
    EXPECT_TRUE(programFolderOfShow(loose).isEmpty());
    TempHome bare;
    EXPECT_TRUE(programFolderOfShow(bare.writeFile(QStringLiteral("shows/Show-00001-01-09-2027.dbf"), "x")).isEmpty());
}

TEST(ProgramFolder, FolderStringsEndInSlash)
{
    // Each accessor ends in a slash so callers can append file names directly; catalogue numbers
    // are padded to five digits.
    const Folders f(QStringLiteral("/q"));
    EXPECT_EQ(f.program(), QStringLiteral("/q/"));
    EXPECT_EQ(f.userData(), QStringLiteral("/q/userdata/"));
    EXPECT_EQ(f.programData(), QStringLiteral("/q/pgmdata/"));
    EXPECT_EQ(f.shows(), QStringLiteral("/q/shows/"));
    EXPECT_EQ(f.indexes(), QStringLiteral("/q/indexs/"));
    EXPECT_EQ(f.catalogue(12), QStringLiteral("/q/catdata/cat00012/"));
    EXPECT_EQ(f.catalogueIndexes(7), QStringLiteral("/q/catdata/cat00007/indexs/"));
    EXPECT_EQ(f.settingsFile(), QStringLiteral("/q/gendefs.ini"));
    // A trailing slash that is already given is not doubled.
    EXPECT_EQ(Folders(QStringLiteral("/q/")).shows(), QStringLiteral("/q/shows/"));
}

TEST(ShowNames, NumberTextAndBaseName)
{
    const struct {
        int number;
        const char* text;
    } numbers[] = {{12, "00012"}, {7, "00007"}, {1, "00001"}, {99999, "99999"}, {31, "00031"}};
    // showNumberText zero-pads to five digits; 99999 already fills the width.
    for (const auto& n : numbers)
        EXPECT_EQ(showNumberText(n.number), QString::fromLatin1(n.text)) << n.number;

    EXPECT_EQ(showBaseName(12, QStringLiteral("10/15/2005")), QStringLiteral("Show-00012-10-15-2005"));
    // The date's slashes become hyphens and its digits are kept as given, so an unpadded month and
    // day stay unpadded in the name.
    EXPECT_EQ(showBaseName(7, QStringLiteral("6/3/2006")), QStringLiteral("Show-00007-6-3-2006"));
    // dateText pads month and day to two digits, which gives names with padded dates.
    EXPECT_EQ(dateText(QDate(2008, 3, 15)), QStringLiteral("03/15/2008"));
    EXPECT_EQ(showBaseName(12, dateText(QDate(2008, 3, 15))), QStringLiteral("Show-00012-03-15-2008"));
}

TEST(ShowNames, NumberReadBackFromFileNameAlone)
{
    const struct {
        const char* path;
        int number;
    } cases[] = {
        {"/q/shows/Show-00012-10-15-2005.dbf", 12},
        {"Show-00031-anything.dbf", 31},
        {"/elsewhere/Show-00007-6-3-2006", 7},
        {"show- 0042-x.dbf", 42},         // blanks are ignored
        {"Xxxxx00005-1-1-2000.dbf", 5},   // the first five characters are not checked
        {"Show-abc-1-1-2000.dbf", 0},
        {"Show--1-1-2000.dbf", 0},
        {"Show-00000-1-1-2000.dbf", 0},
        {"Show.dbf", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(showNumberFromFileName(QString::fromLatin1(c.path)), c.number) << c.path;
}

TEST(FixedFileNames, FoundInAnyCaseAndCreatedWithTheProgramsSpelling)
{
    TempHome home;
    const QString folder = home.folders().userData();
    home.writeFile(QStringLiteral("userdata/owners2.dbf"), "x");
    // When a file matches only when case is ignored, the spelling on disk is returned; with no
    // match at all, the asked-for spelling is appended, so new files get the program's spelling.
    EXPECT_EQ(fileInFolder(folder, QStringLiteral("Owners2.dbf")), folder + QStringLiteral("owners2.dbf"));
    EXPECT_EQ(fileInFolder(folder, QStringLiteral("judges2.dbf")), folder + QStringLiteral("judges2.dbf"));
    // An exact match wins over another spelling.
    home.writeFile(QStringLiteral("userdata/Owners2.dbf"), "y");
    // Once both spellings exist, the exact one wins.
    EXPECT_EQ(fileInFolder(folder, QStringLiteral("Owners2.dbf")), folder + QStringLiteral("Owners2.dbf"));
    EXPECT_EQ(fileInFolder(home.folders().shows(), QStringLiteral("a.dbf")), home.folders().shows() + QStringLiteral("a.dbf"));
}

TEST(StartupFolders, CreatedWhenMissingAndLeftAloneOtherwise)
{
    TempHome home;
    const Folders f = home.folders();
    // nullopt means success; only shows/ and indexs/ are made at startup, and userdata/ and
    // pgmdata/ are not.
    EXPECT_EQ(f.createStartupFolders(), std::nullopt);
    EXPECT_TRUE(QFileInfo(f.shows()).isDir());
    EXPECT_TRUE(QFileInfo(f.indexes()).isDir());
    EXPECT_FALSE(QFileInfo::exists(f.userData()));
    EXPECT_FALSE(QFileInfo::exists(f.programData()));
    home.writeFile(QStringLiteral("shows/keep.dbf"), "data");
    // A second call finds the folders already there, succeeds and leaves their files untouched.
    EXPECT_EQ(f.createStartupFolders(), std::nullopt);
    EXPECT_EQ(home.readFile(QStringLiteral("shows/keep.dbf")), QByteArray("data"));
}

TEST(StartupFolders, FailureNamesTheFolderAndStopsThere)
{
    TempHome home;
    // A file where the shows folder should be cannot be turned into a folder.
    home.writeFile(QStringLiteral("shows"), "not a folder");
    const Folders f = home.folders();
    // The error names the first folder that failed, and indexs/ is not attempted after it.
    EXPECT_EQ(f.createStartupFolders(), QStringLiteral("Cannot create ") + f.shows());
    EXPECT_FALSE(QFileInfo::exists(f.indexes()));

    TempHome second;
    second.writeFile(QStringLiteral("indexs"), "not a folder");
    EXPECT_EQ(second.folders().createStartupFolders(), QStringLiteral("Cannot create ") + second.folders().indexes());
    // shows/ is made before indexs/, so it exists even though indexs/ failed.
    EXPECT_TRUE(QFileInfo(second.folders().shows()).isDir());
}

TEST(StartupFolders, OnlyOneLevelIsMade)
{
    // The program folder's parent does not exist; the process id keeps the path unique to this
    // run.
    const Folders f(QDir::tempPath() + QStringLiteral("/quindle-no-such-parent-%1/home").arg(QCoreApplication::applicationPid()));
    // Only one level is created, so shows/ fails and the program folder itself is never made.
    EXPECT_EQ(f.createStartupFolders(), QStringLiteral("Cannot create ") + f.shows());
    EXPECT_FALSE(QFileInfo::exists(f.program()));
}

TEST(ShowNames, AShowFileIsFoundByItsNumber)
{
    TempHome home;
    home.writeFile(QStringLiteral("shows/Show-00012-03-15-2008.dbf"), "x");
    home.writeFile(QStringLiteral("shows/Show-00007-06-03-2006.dbf"), "x");
    home.writeFile(QStringLiteral("shows/notes.txt"), "x");
    const Folders f = home.folders();
    // Files are matched by the number in their name whatever the date, other files such as
    // notes.txt are passed over, and an absent number gives an empty string.
    EXPECT_EQ(findShowFile(f, 12), f.shows() + QStringLiteral("Show-00012-03-15-2008.dbf"));
    EXPECT_EQ(findShowFile(f, 7), f.shows() + QStringLiteral("Show-00007-06-03-2006.dbf"));
    EXPECT_EQ(findShowFile(f, 3), QString());
}
