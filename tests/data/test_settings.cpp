/*
 * Checks GenDefs, the reader and writer of gendefs.ini in a temporary home folder. It covers
 * defaults with no file, round trips, case-blind section and key names, how booleans are read, and
 * fallback on damaged content. When the file holds damaged lines, the first write keeps the old
 * bytes under the first free .damaged, .damaged-2, ... name and writes a fresh UTF-8 file of every
 * readable setting. Setters are called on a const GenDefs and report success as a bool.
 * saveDialogFolder and teamNumberMode are checked here too.
 */
#include "TempDocuments.h"
#include "TempHome.h"
#include "data/Usettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
// The settings file name inside the home folder; home.folders().settingsFile() ends in this name.
const QString kIni = QStringLiteral("gendefs.ini");
}

TEST(Settings, EveryKeyHasItsDefaultWithoutAFile)
{
    TempHome home;
    const GenDefs g = home.settings();
    EXPECT_EQ(g.lastOpenedShow(), QStringLiteral("Unknown"));
    EXPECT_EQ(g.lastMailingShow(), QStringLiteral("Unknown"));
    EXPECT_EQ(g.clubName(), QStringLiteral("Unknown"));
    const GenDefs::Secretary s = g.secretary();
    for (const QString& v : {s.name, s.address, s.city, s.state, s.zip, s.phone, s.email})
        EXPECT_EQ(v, QStringLiteral("Unknown"));
    EXPECT_EQ(g.commentLine(), QStringLiteral("Unknown"));
    // enterAsTab takes the caller's default, and each window passes its own: true for editing
    // windows, false for owner edit.
    EXPECT_TRUE(g.enterAsTab(defaults::kKeyboardEditingWindows));
    EXPECT_FALSE(g.enterAsTab(defaults::kKeyboardOwnerEdit));
    EXPECT_TRUE(g.pgdnAsSave(true));
    EXPECT_FALSE(g.autoCaps(false));
    EXPECT_EQ(g.armbands(defaults::kArmbandsMode), QStringLiteral("AfterAutomatic"));
    EXPECT_EQ(g.armbands(defaults::kArmbandsModeTeamWindow), QStringLiteral("InputAutomatic"));
    EXPECT_EQ(g.digits(defaults::kDigits), 3);
    EXPECT_EQ(g.digits(defaults::kDigitsTeamWindow), 2);
    EXPECT_EQ(g.armbandStart(), QStringLiteral("101"));
    EXPECT_EQ(g.armbandIncrement(), 1);
    EXPECT_TRUE(g.combineDivisions());
    EXPECT_EQ(g.recapName(QStringLiteral("ContactName")), QString());
    const WindowPosition p = g.windowPosition(QStringLiteral("TMainForm"));
    // -1 marks a window with no stored position.
    EXPECT_EQ(p.top, -1);
    EXPECT_EQ(p.width, -1);
    // Reading never creates the file.
    EXPECT_FALSE(QFileInfo::exists(home.folders().settingsFile()));
}

TEST(Settings, ValuesRoundTripAndStoredBooleansOverrideEveryDefault)
{
    TempHome home;
    const GenDefs g = home.settings();
    // An ampersand, a dash and an umlaut check that non-ASCII text survives the write and the
    // read.
    ASSERT_TRUE(g.setClubName(QStringLiteral("Dogs & Co — Fürth")));
    ASSERT_TRUE(g.setSecretary({QStringLiteral("Ann"), QStringLiteral("1 Main St"), QStringLiteral("Troy"),
                                QStringLiteral("NY"), QStringLiteral("12180"), QStringLiteral("555-1234"),
                                QStringLiteral("ann@example.org")}));
    ASSERT_TRUE(g.setKeyboard(false, false, false));
    ASSERT_TRUE(g.setDigits(5));
    ASSERT_TRUE(g.setWindowPosition(QStringLiteral("TDogForm"), {10, 20, 300, 400}));
    ASSERT_TRUE(g.setLastOpenedShow(QStringLiteral("/q/shows/Show-00012-10-15-2005.dbf")));

    const GenDefs again = home.settings();
    EXPECT_EQ(again.clubName(), QStringLiteral("Dogs & Co — Fürth"));
    EXPECT_EQ(again.secretary().zip, QStringLiteral("12180"));
    EXPECT_EQ(again.secretary().email, QStringLiteral("ann@example.org"));
    // A stored 0 is honoured by every reader, whatever its own default.
    EXPECT_FALSE(again.enterAsTab(true));
    EXPECT_FALSE(again.pgdnAsSave(true));
    EXPECT_FALSE(again.autoCaps(true));
    EXPECT_EQ(again.digits(2), 5);
    const WindowPosition p = again.windowPosition(QStringLiteral("TDogForm"));
    EXPECT_EQ(p.top, 10);
    EXPECT_EQ(p.left, 20);
    EXPECT_EQ(p.height, 300);
    EXPECT_EQ(p.width, 400);
    EXPECT_EQ(again.lastOpenedShow(), QStringLiteral("/q/shows/Show-00012-10-15-2005.dbf"));

    const QByteArray file = home.readFile(kIni);
    // Either spacing around '=' is accepted; the check is that a false boolean is stored as 0.
    EXPECT_TRUE(file.contains("EnterAsTab = 0") || file.contains("EnterAsTab=0")) << file.constData();
}

TEST(Settings, SectionAndKeyNamesMatchWithoutRegardToCase)
{
    TempHome home;
    home.writeFile(kIni, "[Recap]\nrepname=Joe\n[preferences]\nENTERASTAB=0\n");
    const GenDefs g = home.settings();
    EXPECT_EQ(g.recapName(QStringLiteral("RepName")), QStringLiteral("Joe"));
    // ini() reads the raw file; "ReCap" still finds the "[Recap]" section.
    EXPECT_EQ(g.ini().readString(QStringLiteral("ReCap"), QStringLiteral("RepName"), QString()), QStringLiteral("Joe"));
    EXPECT_FALSE(g.enterAsTab(true));
    // Writing under another spelling changes the existing key rather than adding one.
    ASSERT_TRUE(g.setRecapName(QStringLiteral("REPNAME"), QStringLiteral("Sue")));
    EXPECT_EQ(g.recapName(QStringLiteral("RepName")), QStringLiteral("Sue"));
    // One "Sue" and no "Joe": the existing key was replaced in place.
    EXPECT_EQ(home.readFile(kIni).count("Sue"), 1);
    EXPECT_EQ(home.readFile(kIni).count("Joe"), 0);
}

// Worked cases: "2" and "-1" read true as non-zero numbers, " 0 " is trimmed to false, and a
// non-number or empty value gives the caller's default (so "yes" reads as whatever default is
// passed).
TEST(Settings, BooleansAreReadAsNotZeroAndWrittenAsOneOrZero)
{
    TempHome home;
    const struct {
        const char* stored;
        bool def;
        bool read;
    } cases[] = {{"1", false, true}, {"0", true, false}, {"2", false, true}, {"-1", false, true},
                 {" 0 ", true, false}, {"yes", false, false}, {"yes", true, true}, {"", true, true}};
    for (const auto& c : cases) {
        home.writeFile(kIni, QByteArray("[Preferences]\nAutoCaps=") + c.stored + "\n");
        EXPECT_EQ(home.settings().autoCaps(c.def), c.read) << '"' << c.stored << "\" default " << c.def;
    }
    const GenDefs g = home.settings();
    ASSERT_TRUE(g.setCombineDivisions(true));
    // A true value is written as "1".
    EXPECT_EQ(g.ini().readString(QStringLiteral("Preferences"), QStringLiteral("CombineDivisions"), QString()),
              QStringLiteral("1"));
}

TEST(Settings, DamagedFilesFallBackToDefaultsWithoutCrashing)
{
    TempHome home;
    QByteArray junk;
    // 70000 bytes of binary content with no usable section.
    for (int i = 0; i < 70000; ++i)
        junk.append(static_cast<char>((i * 131 + 7) % 256));
    // A 200000-character value is still read whole, and the section after it is still found.
    const QByteArray longLine = "[ClubInfo]\nClubName=" + QByteArray(200000, 'x') + "\n";
    const struct {
        const char* name;
        QByteArray content;
        int digits;
        QString club;
    } cases[] = {
        {"binary junk", junk, 3, QStringLiteral("Unknown")},
        {"very long line", longLine + "[Preferences]\nDigits=4\n", 4, QString(200000, QLatin1Char('x'))},
        {"non-number", "[Preferences]\nDigits=four\n", 3, QStringLiteral("Unknown")},
        {"number with junk", "[Preferences]\nDigits=4x\n", 3, QStringLiteral("Unknown")},
        {"missing section", "[Other]\nDigits=4\nClubName=X\n", 3, QStringLiteral("Unknown")},
        {"duplicate keys: the first counts", "[Preferences]\nDigits=4\nDigits=5\n", 4, QStringLiteral("Unknown")},
        {"duplicate sections", "[ClubInfo]\nClubName=A\n[Preferences]\nDigits=5\n[ClubInfo]\nOther=1\n", 5,
         QStringLiteral("A")},
        {"no sections at all", "Digits=5\n", 3, QStringLiteral("Unknown")},
        {"NUL bytes", QByteArray("[Preferences]\nDigits=\0" "5\n", 18), 3, QStringLiteral("Unknown")},
    };
    for (const auto& c : cases) {
        home.writeFile(kIni, c.content);
        const GenDefs g = home.settings();
        EXPECT_EQ(g.digits(3), c.digits) << c.name;
        EXPECT_EQ(g.clubName(), c.club) << c.name;
        EXPECT_TRUE(g.setArmbandIncrement(2)) << c.name;
        EXPECT_EQ(g.armbandIncrement(), 2) << c.name;
    }
}

TEST(Settings, WritesKeepOtherSectionsAndFailCleanly)
{
    TempHome home;
    home.writeFile(kIni, "; kept comment\n[ClubInfo]\nClubName=Rally Club\n[TMainForm]\nTop=5\n");
    const GenDefs g = home.settings();
    ASSERT_TRUE(g.setDigits(4));
    EXPECT_EQ(g.clubName(), QStringLiteral("Rally Club"));
    EXPECT_EQ(g.windowPosition(QStringLiteral("TMainForm")).top, 5);
    // Writing one key leaves other sections and comment lines in place.
    EXPECT_TRUE(home.readFile(kIni).contains("; kept comment"));

    // A settings file in a folder that does not exist cannot be written; readers still answer.
    const GenDefs nowhere(home.path() + QStringLiteral("/missing/gendefs.ini"));
    EXPECT_FALSE(nowhere.setClubName(QStringLiteral("X")));
    EXPECT_EQ(nowhere.clubName(), QStringLiteral("Unknown"));
}

// The save dialogs start in the documents folder until a file is saved, then where the last
// one went; never in the working directory, whatever the settings file holds.
TEST(Settings, SaveDialogsStartInTheDocumentsThenInTheLastSaveFolder)
{
    TempHome home;
    const TempDocuments documents;
    const GenDefs g = home.settings();
    // Nothing is stored before the first save.
    EXPECT_EQ(g.lastSaveFolder(), QString());
    EXPECT_EQ(saveDialogFolder(g), documents.path());

    const QString reports = home.path() + QStringLiteral("/reports");
    ASSERT_TRUE(QDir().mkpath(reports));
    ASSERT_TRUE(g.setLastSaveFolder(reports));
    EXPECT_EQ(home.settings().lastSaveFolder(), reports);
    EXPECT_EQ(saveDialogFolder(home.settings()), reports);

    // None of these stored values is an existing absolute folder, so each one falls back to the
    // documents folder.
    const struct {
        const char* name;
        QString stored;
    } fallBack[] = {{"a folder since removed", home.path() + QStringLiteral("/gone")},
                    {"a relative folder", QStringLiteral("reports")},
                    {"a file", home.folders().settingsFile()},
                    {"blanks", QStringLiteral("   ")}};
    for (const auto& c : fallBack) {
        ASSERT_TRUE(g.setLastSaveFolder(c.stored)) << c.name;
        EXPECT_EQ(saveDialogFolder(g), documents.path()) << c.name;
    }
    // Once the documents folder is gone, the fallback is the user's home folder.
    documents.remove();
    EXPECT_EQ(saveDialogFolder(g), QDir::homePath()) << "no documents folder";
}

TEST(Settings, TeamNumberModeComparesTheFirstLetterOnly)
{
    const struct {
        const char* text;
        TeamNumberMode mode;
    } cases[] = {{"AfterAutomatic", TeamNumberMode::After}, {"  inputautomatic", TeamNumberMode::Input},
                 {"Manual", TeamNumberMode::Manual}, {"a", TeamNumberMode::After},
                 {"Unknown", TeamNumberMode::Other}, {"", TeamNumberMode::Other}};
    for (const auto& c : cases)
        EXPECT_EQ(teamNumberMode(QString::fromLatin1(c.text)), c.mode) << c.text;
}

namespace {

// A settings file as the program writes it; each damaged case below changes one part of it.
QByteArray settingsLines(const QByteArray& club, const QByteArray& secretaryName, const QByteArray& tail = {})
{
    // Line numbers used in the damage texts: 1 [LastShow], 2 LastOpenedShow, 3 [ClubInfo], 4
    // ClubName, 5 [SecretaryInfo], 6 Name, 7 City, 8 [Preferences], 9 Digits, 10 EnterAsTab, and
    // 11 for the tail.
    return "[LastShow]\nLastOpenedShow=/q/shows/Show-00012-03-15-2008.dbf\n[ClubInfo]\nClubName=" + club
           + "\n[SecretaryInfo]\nName=" + secretaryName + "\nCity=Troy\n[Preferences]\nDigits=4\nEnterAsTab=0\n" + tail;
}

// The four values each damaged case checks, both before and after the fresh file is written.
struct SettingsRead {
    QString club, name, city;
    int digits;
};

SettingsRead readBack(const GenDefs& g)
{
    // Digits is read with default 3, so a dropped Digits line reads back as 3.
    return {g.clubName(), g.secretary().name, g.secretary().city, g.digits(3)};
}

}  // namespace

TEST(Settings, DamagedLinesAreSkippedKeptAsideAndNeverWrittenBack)
{
    const QString zoe = QStringLiteral("Zoë's Rally Club");
    const struct {
        const char* name;
        QByteArray content;
        QString damage;  // empty for a file that is sound
        SettingsRead read;
    } cases[] = {
        {"NUL inside a value", settingsLines("Rally Club", QByteArray("Ann\0Smith", 9)),
         QStringLiteral("line 6 holds a NUL byte"), {QStringLiteral("Rally Club"), QStringLiteral("Unknown"), QStringLiteral("Troy"), 4}},
        {"a binary line between sections",
         settingsLines("Rally Club", "Ann").replace("[SecretaryInfo]", QByteArray("\x89PNG\x1A\0\0\xFF\xFE\n[SecretaryInfo]", 25)),
         QStringLiteral("line 5 holds the control byte 0x1A"), {QStringLiteral("Rally Club"), QStringLiteral("Ann"), QStringLiteral("Troy"), 4}},
        {"a lone end-of-file mark", settingsLines("Rally Club", "Ann", "\x1A"),
         QStringLiteral("line 11 holds the control byte 0x1A"), {QStringLiteral("Rally Club"), QStringLiteral("Ann"), QStringLiteral("Troy"), 4}},
        {"several damaged lines with CR LF endings",
         QByteArray("[LastShow]\r\nLastOpenedShow=/q/shows/Show-00012-03-15-2008.dbf\r\n[ClubInfo]\r\nClub\x7FName=X\r\n"
                    "ClubName=Rally Club\r\n\x01\r\n[SecretaryInfo]\r\nName=Ann\r\n[Preferences]\r\n\x02\r\nDigits=5\r\n"
                    "EnterAsTab=0\r\n"),
         QStringLiteral("line 4 holds the control byte 0x7F, and 2 more lines are damaged"),
         {QStringLiteral("Rally Club"), QStringLiteral("Ann"), QStringLiteral("Unknown"), 5}},
        {"a Windows-1252 club name", settingsLines("Zo\xEB's Rally Club", "Ann"), QString(),
         {zoe, QStringLiteral("Ann"), QStringLiteral("Troy"), 4}},
        {"Windows-1252 and UTF-8 lines mixed, after a UTF-8 mark",
         "\xEF\xBB\xBF" + settingsLines("Zo\xEB's Rally Club", "Zoë Brontë").replace("City=Troy", "City=M\xFCnchen \x80"),
         QString(), {zoe, QStringLiteral("Zoë Brontë"), QStringLiteral("München €"), 4}},
        {"a NUL in a Windows-1252 line", settingsLines(QByteArray("Zo\xEB\0", 4), "Zoë"),
         QStringLiteral("line 4 holds a NUL byte"), {QStringLiteral("Unknown"), QStringLiteral("Zoë"), QStringLiteral("Troy"), 4}},
    };
    // The name under which the first damaged copy is kept.
    const QString kept = kIni + QStringLiteral(".damaged");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        home.writeFile(kIni, c.content);
        const GenDefs g = home.settings();
        EXPECT_EQ(g.ini().damage(), c.damage);
        const SettingsRead before = readBack(g);
        EXPECT_EQ(before.club, c.read.club);
        EXPECT_EQ(before.name, c.read.name);
        EXPECT_EQ(before.city, c.read.city);
        EXPECT_EQ(before.digits, c.read.digits);
        EXPECT_FALSE(g.enterAsTab(true));
        // Reading alone must not move or copy the file.
        EXPECT_FALSE(QFileInfo::exists(home.path() + QLatin1Char('/') + kept)) << "reading set the file aside";

        // The first write keeps the damaged bytes unchanged and replaces the file with a fresh
        // one.
        ASSERT_TRUE(g.setCommentLine(QStringLiteral("See you at the trial")));
        if (c.damage.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(home.path() + QLatin1Char('/') + kept)) << "a sound file was set aside";
        } else {
            EXPECT_EQ(home.readFile(kept), c.content);
        }
        // The fresh file is sound UTF-8 and holds every setting that could be read, and the change.
        const QByteArray fresh = home.readFile(kIni);
        EXPECT_TRUE(fresh.isValidUtf8()) << fresh.constData();
        // After the rewrite, the file in memory is no longer reported as damaged.
        EXPECT_EQ(g.ini().damage(), QString());
        const SettingsRead after = readBack(g);
        EXPECT_EQ(after.club, c.read.club);
        EXPECT_EQ(after.name, c.read.name);
        EXPECT_EQ(after.city, c.read.city);
        EXPECT_EQ(after.digits, c.read.digits);
        EXPECT_FALSE(g.enterAsTab(true));
        EXPECT_EQ(g.lastOpenedShow(), QStringLiteral("/q/shows/Show-00012-03-15-2008.dbf"));
        EXPECT_EQ(g.commentLine(), QStringLiteral("See you at the trial"));
        // Later writes find a sound file and set nothing more aside.
        ASSERT_TRUE(g.setDigits(5));
        // The fresh file is sound, so no second copy is made.
        EXPECT_FALSE(QFileInfo::exists(home.path() + QLatin1Char('/') + kept + QStringLiteral("-2")));
    }
}

TEST(Settings, AKeptCopyNeverReplacesAnOlderOne)
{
    TempHome home;
    home.writeFile(kIni + QStringLiteral(".damaged"), "first copy");
    home.writeFile(kIni + QStringLiteral(".damaged-2"), "second copy");
    const QByteArray damaged = QByteArray("[ClubInfo]\nClubName=Rally Club\n") + '\0' + '\n';
    home.writeFile(kIni, damaged);
    const GenDefs g = home.settings();
    ASSERT_TRUE(g.setDigits(4));
    // Existing copies are never overwritten; the first unused suffix is taken, here -3.
    EXPECT_EQ(home.readFile(kIni + QStringLiteral(".damaged")), QByteArray("first copy"));
    EXPECT_EQ(home.readFile(kIni + QStringLiteral(".damaged-2")), QByteArray("second copy"));
    EXPECT_EQ(home.readFile(kIni + QStringLiteral(".damaged-3")), damaged);
    EXPECT_EQ(g.clubName(), QStringLiteral("Rally Club"));

    home.writeFile(kIni, damaged);
    // setAsideIfDamaged can also be called directly; with -3 now taken, the next copy goes to -4.
    const std::optional<SetAside> aside = g.setAsideIfDamaged();
    ASSERT_TRUE(aside);
    EXPECT_EQ(aside->keptAs, home.folders().settingsFile() + QStringLiteral(".damaged-4"));
    EXPECT_EQ(home.readFile(kIni + QStringLiteral(".damaged-4")), damaged);
}

TEST(Settings, SettingAsideTellsWhatWasWrongAndWhereTheCopyIs)
{
    TempHome home;
    const GenDefs g = home.settings();
    // With no file there is nothing to set aside, so it returns nullopt.
    EXPECT_FALSE(g.setAsideIfDamaged()) << "no file";

    const QByteArray sound = settingsLines("Zo\xEB's Rally Club", "Ann");
    home.writeFile(kIni, sound);
    // A Windows-1252 byte is not damage, so the file is neither copied nor rewritten.
    EXPECT_FALSE(g.setAsideIfDamaged()) << "a sound file";
    EXPECT_EQ(home.readFile(kIni), sound) << "a sound file is left as it is";

    const QByteArray damaged = settingsLines("Rally Club", QByteArray("Ann\0", 4));
    home.writeFile(kIni, damaged);
    const std::optional<SetAside> aside = g.setAsideIfDamaged();
    ASSERT_TRUE(aside);
    const QString keptAs = home.folders().settingsFile() + QStringLiteral(".damaged");
    EXPECT_EQ(aside->damage, QStringLiteral("line 6 holds a NUL byte"));
    EXPECT_EQ(aside->keptAs, keptAs);
    // The message names the file, the damage text and the kept path.
    EXPECT_EQ(aside->message(), QStringLiteral("The settings file gendefs.ini was damaged (line 6 holds a NUL byte). It was "
                                               "kept as %1 and a fresh one was written with every setting that could be read.")
                                    .arg(keptAs));
    EXPECT_EQ(home.readFile(kIni + QStringLiteral(".damaged")), damaged);
    EXPECT_EQ(g.secretary().city, QStringLiteral("Troy"));
    // The file just written is sound, so a second call sets nothing aside.
    EXPECT_FALSE(g.setAsideIfDamaged()) << "the fresh file is sound";
}

TEST(Settings, AValueBeginningWithAnInvisibleMarkReadsBackWhole)
{
    // U+FEFF pasted at the front of a name is part of the value, not a mark of the file's encoding.
    TempHome home;
    const GenDefs g = home.settings();
    const QString name = QChar(0xFEFF) + QStringLiteral("Rally Club");
    ASSERT_TRUE(g.setClubName(name));
    EXPECT_EQ(g.clubName(), name);
}
