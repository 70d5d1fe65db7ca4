#include "TempHome.h"
#include "data/Usettings.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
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
    EXPECT_EQ(p.top, -1);
    EXPECT_EQ(p.width, -1);
    // Reading never creates the file.
    EXPECT_FALSE(QFileInfo::exists(home.folders().settingsFile()));
}

TEST(Settings, ValuesRoundTripAndStoredBooleansOverrideEveryDefault)
{
    TempHome home;
    const GenDefs g = home.settings();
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
    EXPECT_TRUE(file.contains("EnterAsTab = 0") || file.contains("EnterAsTab=0")) << file.constData();
}

TEST(Settings, SectionAndKeyNamesMatchWithoutRegardToCase)
{
    TempHome home;
    home.writeFile(kIni, "[Recap]\nrepname=Joe\n[preferences]\nENTERASTAB=0\n");
    const GenDefs g = home.settings();
    EXPECT_EQ(g.recapName(QStringLiteral("RepName")), QStringLiteral("Joe"));
    EXPECT_EQ(g.ini().readString(QStringLiteral("ReCap"), QStringLiteral("RepName"), QString()), QStringLiteral("Joe"));
    EXPECT_FALSE(g.enterAsTab(true));
    // Writing under another spelling changes the existing key rather than adding one.
    ASSERT_TRUE(g.setRecapName(QStringLiteral("REPNAME"), QStringLiteral("Sue")));
    EXPECT_EQ(g.recapName(QStringLiteral("RepName")), QStringLiteral("Sue"));
    EXPECT_EQ(home.readFile(kIni).count("Sue"), 1);
    EXPECT_EQ(home.readFile(kIni).count("Joe"), 0);
}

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
    EXPECT_EQ(g.ini().readString(QStringLiteral("Preferences"), QStringLiteral("CombineDivisions"), QString()),
              QStringLiteral("1"));
}

TEST(Settings, DamagedFilesFallBackToDefaultsWithoutCrashing)
{
    TempHome home;
    QByteArray junk;
    for (int i = 0; i < 70000; ++i)
        junk.append(static_cast<char>((i * 131 + 7) % 256));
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
    EXPECT_TRUE(home.readFile(kIni).contains("; kept comment"));

    // A settings file in a folder that does not exist cannot be written; readers still answer.
    const GenDefs nowhere(home.path() + QStringLiteral("/missing/gendefs.ini"));
    EXPECT_FALSE(nowhere.setClubName(QStringLiteral("X")));
    EXPECT_EQ(nowhere.clubName(), QStringLiteral("Unknown"));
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
