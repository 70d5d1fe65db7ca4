/*
 * Tests the builder of a sample program folder. Each test makes a fresh TempHome and calls
 * makeDemoFolder through Demo::make, whose scripted prompter must stay silent. It then opens the
 * written tables directly and checks them against the codes and tables helpers. SetUp pins
 * "today", so the show date and file name are fixed, and TearDown clears it. The tests cover
 * several shapes, the defaults, the keyboard settings, byte-for-byte repeatability per seed,
 * refusal of folders that already hold data, merging with existing breeds and the range checks.
 */
#include "ScriptedPrompter.h"
#include "TempHome.h"
#include "data/Ucheck.h"
#include "data/Ucodes.h"
#include "data/Udemo.h"
#include "data/Uentryfields.h"
#include "data/Ulookups.h"
#include "data/Utables.h"
#include "data/Utoday.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>

// Lets googletest print QString values in failure messages as quoted UTF-8 text instead of raw
// bytes.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// A table of the sample, opened for reading only.
std::unique_ptr<dbf::TTzDbf> openTable(const QString& path)
{
    auto t = std::make_unique<dbf::TTzDbf>();
    // encodeName gives the path in the file system's 8-bit encoding, so non-ASCII folder names
    // still reach the table layer intact.
    t->SetDbfFileName(QFile::encodeName(path).toStdString());
    t->SetExclusive(false);
    t->Open();
    return t;
}

// Reads by field number through the const Peek, so the table needs no Go; the text keeps its
// padding to the field width, which callers trim or compare as is.
QString peek(const dbf::TTzDbf& t, const char* field, int recNo)
{
    return QString::fromStdString(t.Peek(t.FieldNo(field), recNo));
}

// Every file below the folder by relative path, with the bytes that carry the day it was
// written (the header's date of a table) blanked, and the folder's own path taken out.
std::map<QString, QByteArray> filesOf(const QString& home)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(home, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Index files are derived from the tables and carry the time they were built.
        if (path.endsWith(QLatin1String(".mdx")))
            continue;
        QFile file(path);
        // EXPECT rather than ASSERT: a file that fails to open is reported and stored with empty
        // bytes instead of ending the walk.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        // Bytes 1 to 3 of a dBASE header hold the year, month and day of the last update; the size
        // guard keeps short files untouched.
        if (path.endsWith(QLatin1String(".dbf")) && bytes.size() > 4)
            bytes.replace(1, 3, QByteArray(3, '\0'));
        // Folders made in different temp paths still compare equal when a file stores its own
        // location.
        bytes.replace(home.toUtf8(), "HOME");
        // Relative keys let the maps of two homes be compared name by name.
        files[QDir(home).relativeFilePath(path)] = bytes;
    }
    return files;
}

class Demo : public ::testing::Test {
protected:
    // A Wednesday: the show falls on the Saturday after three weeks.
    void SetUp() override { setToday(QDate(2024, 3, 6)); }
    // Clears the pinned date so later tests see the real one.
    void TearDown() override { setToday(std::nullopt); }

    // Every call of the builder goes through here, so every test also checks that no prompt text
    // reached the user.
    DemoResult make(const QString& home, const DemoOptions& options)
    {
        ScriptedPrompter prompter;
        const DemoResult result = makeDemoFolder(home, options, prompter);
        EXPECT_EQ(prompter.texts(), QStringList()) << "the sample is made without a word to the user";
        return result;
    }
};

// Fields map onto DemoOptions in this order: entries, days, seed.
struct Shape {
    int entries;
    int days;
    unsigned seed;
};

class DemoShapes : public Demo, public ::testing::WithParamInterface<Shape> {};

INSTANTIATE_TEST_SUITE_P(Shapes, DemoShapes,
                         ::testing::Values(Shape{120, 2, 1}, Shape{1, 1, 3}, Shape{45, 4, 11}, Shape{30, 3, 2024}),
                         [](const ::testing::TestParamInfo<Shape>& shape) {
                             // Names a case such as "45Entries4Days"; the seed is left out of the
                             // name.
                             return std::to_string(shape.param.entries) + "Entries" + std::to_string(shape.param.days)
                                    + "Days";
                         });

TEST_P(DemoShapes, ShowOfferedRunsEntriesAndJudgesAgreeAndTheCheckFindsNothing)
{
    const Shape shape = GetParam();
    TempHome home;
    const DemoResult result = make(home.path(), {shape.entries, shape.days, shape.seed});
    ASSERT_EQ(result.error, QString());
    EXPECT_EQ(result.showNumber, 1);
    const Folders folders = home.folders();
    // Wednesday 6 March plus 24 days is Saturday 30 March, which the name carries as 03-30-2024
    // after the five-digit show number.
    EXPECT_EQ(result.showFile, folders.shows() + QStringLiteral("Show-00001-03-30-2024.dbf"));

    const FolderCheck check = checkProgramFolder(home.path());
    EXPECT_EQ(check.problems, QStringList());
    EXPECT_GE(check.tables, 8);

    // The show definition: consecutive days from the Saturday, runs offered per day and class.
    const auto dates = openTable(folders.userData() + QStringLiteral("shwdates2.dbf"));
    ASSERT_EQ(dates->RecordCount(), 1);
    dates->Go(1);
    EXPECT_EQ(dates->AsInteger("show_num"), 1);
    EXPECT_EQ(dates->AsInteger("num_days"), shape.days);
    // Checks every day slot up to kMaxDays. With 2 days, d1 is 20240330, d2 is 20240331, and d3
    // onward must be empty.
    for (int day = 1; day <= codes::kMaxDays; ++day) {
        const QDate date = QDate(2024, 3, 30).addDays(day - 1);
        EXPECT_EQ(dates->AsDate("d" + std::to_string(day) + "_date"),
                  day <= shape.days ? date.toString(QStringLiteral("yyyyMMdd")).toStdString() : "")
            << "day " << day;
    }
    // Days beyond the show count as offering nothing, so their columns are never read and any tick
    // on them fails the run check.
    auto offered = [&](int day, const QString& code) {
        const std::string field = codes::runsOfferedField(code, day).toStdString();
        return day <= shape.days ? static_cast<int>(dates->AsInteger(field)) : 0;
    };
    EXPECT_EQ(offered(1, QStringLiteral("L1")), 2);
    EXPECT_EQ(offered(1, QStringLiteral("JP")), 1);

    // Entries: live and deleted make up the number asked for; each ticks 1 to 6 offered runs
    // and carries the sort code of its first class, a jump height exactly when a class needs
    // one, its owner's name and a team number of its own.
    const auto entries = openTable(result.showFile);
    ASSERT_EQ(entries->RecordCount(), shape.entries);
    const auto owners = openTable(folders.userData() + QStringLiteral("Owners2.dbf"));
    const auto dogs = openTable(folders.userData() + QStringLiteral("dogmaster2.dbf"));
    const auto breeds = openTable(folders.userData() + QStringLiteral("breeds.dbf"));
    owners->MakeIndex({}, tables::owners().tags);
    dogs->MakeIndex({}, tables::dogs().tags);
    breeds->MakeIndex({}, tables::breeds().tags);
    ScriptedPrompter quiet;
    std::set<QString> teams;
    // One StoredEntry is moved from record to record with setRecNo rather than rebuilt.
    StoredEntry stored(*entries, 1);
    for (int rec = 1; rec <= entries->RecordCount(); ++rec) {
        SCOPED_TRACE("entry " + std::to_string(rec));
        stored.setRecNo(rec);
        int ticked = 0;
        bool needsHeight = false;
        // Counts the ticked logical fields between the first and last class positions, skipping
        // positions that are not class fields.
        for (int position = codes::kFirstClassPosition; position <= codes::kLastClassPosition; ++position) {
            if (!codes::isClassFieldPosition(position) || !entries->PeekLogical(position, rec))
                continue;
            ++ticked;
            const auto field = codes::parseClassField(codes::classFieldName(position));
            ASSERT_TRUE(field.has_value());
            // The run number of each ticked class may not exceed the runs offered for that class
            // on that day.
            EXPECT_LE(field->run, offered(field->day, field->classCode))
                << codes::classFieldName(position).toStdString();
            needsHeight = needsHeight || codes::needsJumpHeight(codes::classFieldName(position));
        }
        EXPECT_GE(ticked, 1);
        EXPECT_LE(ticked, 6);
        // The stored sort code must equal the one recomputed from the entry, using a prompter that
        // must stay silent.
        EXPECT_EQ(peek(*entries, "srtkey", rec).trimmed(), codes::entrySortCode(stored, rec, quiet));
        const QString height = peek(*entries, "jmp_ht", rec);
        // Heights are two characters wide and right-aligned; an entry needing none holds two
        // spaces.
        const QStringList heights = {QStringLiteral(" 4"), QStringLiteral(" 8"), QStringLiteral("12"),
                                     QStringLiteral("16")};
        if (needsHeight)
            EXPECT_TRUE(heights.contains(height)) << height.toStdString();
        else
            EXPECT_EQ(height, QStringLiteral("  "));
        EXPECT_EQ(peek(*entries, "shownum", rec).trimmed(), QStringLiteral("1"));
        const QString team = peek(*entries, "arm", rec).trimmed();
        EXPECT_FALSE(team.isEmpty());
        // insert returns false for a duplicate, so each record, deleted or live, needs its own
        // team number.
        EXPECT_TRUE(teams.insert(team).second) << "team " << team.toStdString() << " given twice";

        const QString ownerId = peek(*entries, "owner_id", rec);
        EXPECT_EQ(ownerNameIn(*owners, ownerId),
                  peek(*entries, "first", rec).trimmed() + QLatin1Char(' ') + peek(*entries, "last", rec).trimmed());
        const QString reg = peek(*entries, "reg", rec);
        // Typed form: "R-", two digits, a dash, five digits, then two spaces of padding.
        static const QRegularExpression typedReg(QStringLiteral("^R-\\d\\d-\\d{5}  $"));
        EXPECT_TRUE(typedReg.match(reg).hasMatch()) << reg.toStdString();
        const int dog = dogs->FindRecNo("REGNUM", reg.toStdString());
        ASSERT_NE(dog, 0) << "the entered dog is in the dog master";
        EXPECT_EQ(peek(*dogs, "dog", dog), peek(*entries, "dog", rec));
        EXPECT_EQ(peek(*dogs, "owner_id", dog), ownerId);
        const QString breed = peek(*entries, "breed", rec).trimmed();
        // The key is built upper-cased and left-justified to 50 characters to match the BREEDNAME
        // tag's key form.
        EXPECT_NE(breeds->FindRecNo("BREEDNAME", breed.toUpper().leftJustified(50).toStdString()), 0)
            << breed.toStdString() << " is in the breeds table";
    }
    EXPECT_EQ(static_cast<int>(teams.size()), shape.entries);

    // Every offered class run of every day has a judge of the judges table, and nothing else
    // is assigned.
    const auto assignments = openTable(folders.catalogue(1) + QStringLiteral("shwjudge.dbf"));
    const auto judges = openTable(folders.userData() + QStringLiteral("judges2.dbf"));
    std::set<std::pair<int, QString>> assigned;
    for (int rec = 1; rec <= assignments->RecordCount(); ++rec) {
        const int day = peek(*assignments, "day", rec).toInt();
        const QString key = peek(*assignments, "db_key", rec).trimmed();
        // Splits the key into its class code (all but the last two characters) and a one-digit
        // run; the classKey check below confirms the split round-trips.
        const QString code = key.chopped(2);
        const int run = key.right(1).toInt();
        ASSERT_EQ(codes::classKey(code, run), key);
        EXPECT_LE(run, offered(day, code)) << day << key.toStdString();
        EXPECT_EQ(peek(*assignments, "classname", rec).trimmed(), codes::runDescription(code, run));
        EXPECT_EQ(peek(*assignments, "show_num", rec).trimmed(), QStringLiteral("1"));
        EXPECT_TRUE(assigned.insert({day, key}).second) << "one judge per class run";
    }
    bool messageShown = false;
    // The reverse direction: every offered run of every day must have an assignment that names a
    // judge found in the judges table.
    for (int day = 1; day <= shape.days; ++day) {
        for (const codes::ClassInfo& c : codes::classes()) {
            for (int run = 1; run <= offered(day, c.code); ++run) {
                const QString key = codes::classKey(c.code, run);
                EXPECT_TRUE(assigned.count({day, key})) << day << key.toStdString();
                // messageShown is shared by all calls, and the silent prompter must still have
                // received nothing by the end.
                EXPECT_FALSE(judgeDescriptionIn(*assignments, *judges, day, key, messageShown, quiet)
                                 .startsWith(QLatin1String("Unknown Judge")))
                    << day << key.toStdString();
            }
        }
    }
    EXPECT_EQ(quiet.texts(), QStringList());

    const GenDefs settings = home.settings();
    EXPECT_EQ(settings.clubName(), QStringLiteral("Riverbend Rally Obedience Club"));
    EXPECT_EQ(settings.secretary().name, QStringLiteral("Carol Whitaker"));
    // The last opened show is stored without the .dbf extension.
    EXPECT_EQ(settings.lastOpenedShow(), folders.shows() + QStringLiteral("Show-00001-03-30-2024"));
}

TEST_F(Demo, AFullSizedSampleHasWaitlistedDeletedAndNotedEntries)
{
    TempHome home;
    // Empty options give the default sample, which the count below shows has 120 entries.
    const DemoResult result = make(home.path(), {});
    ASSERT_EQ(result.error, QString());
    const auto entries = openTable(result.showFile);
    int deleted = 0, waitlisted = 0, printedNotes = 0, food = 0;
    std::set<QString> divisions;
    for (int rec = 1; rec <= entries->RecordCount(); ++rec) {
        // Field 0 of a dBASE record is the deletion flag, where '*' marks a deleted record.
        deleted += entries->Peek(0, rec) == "*";
        waitlisted += entries->PeekLogical(entries->FieldNo("waitlist"), rec);
        printedNotes += entries->PeekLogical(entries->FieldNo("printit"), rec)
                        && !peek(*entries, "notes", rec).trimmed().isEmpty();
        food += entries->PeekLogical(entries->FieldNo("use_food"), rec);
        const QString sortCode = peek(*entries, "srtkey", rec);
        // For sort codes of an L class with a digit, the fourth character is taken as the
        // division; both A and B must appear.
        if (sortCode.startsWith(QLatin1Char('L')) && sortCode[1].isDigit())
            divisions.insert(sortCode.mid(3, 1));
    }
    EXPECT_EQ(entries->RecordCount(), 120);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(waitlisted, 3);
    EXPECT_GE(printedNotes, 1);
    EXPECT_GE(food, 1);
    EXPECT_EQ(divisions, (std::set<QString>{QStringLiteral("A"), QStringLiteral("B")}));
    // Team numbers run from 101 in last-name order, as Auto Assign gives them.
    entries->MakeIndex({}, tables::showEntries().tags);
    entries->SetOrderToTag("name");
    entries->First();
    EXPECT_EQ(entries->AsString("arm"), "101  ");
    entries->Last();
    EXPECT_EQ(entries->AsString("arm"), "220  ");
}

// Each window reads a missing keyboard preference with its own default (the owner edit window
// with off); the sample writes them, so every window reads the same whichever default it has.
TEST_F(Demo, TheKeyboardPreferencesAreWrittenForEveryWindowAlike)
{
    TempHome home;
    ASSERT_EQ(make(home.path(), {1, 1, 1}).error, QString());
    const GenDefs settings = home.settings();
    // Pairs each settings key with its reader so the three settings share one loop.
    const struct {
        const char* key;
        std::function<bool(bool)> read;
    } preferences[] = {{"EnterAsTab", [&](bool def) { return settings.enterAsTab(def); }},
                       {"PgdnAsSave", [&](bool def) { return settings.pgdnAsSave(def); }},
                       {"AutoCaps", [&](bool def) { return settings.autoCaps(def); }}};
    for (const auto& p : preferences) {
        // Reading with both defaults and getting the same value shows the setting is stored, not
        // defaulted.
        EXPECT_EQ(p.read(false), defaults::kKeyboardEditingWindows) << p.key;
        EXPECT_EQ(p.read(true), defaults::kKeyboardEditingWindows) << p.key;
    }
}

TEST_F(Demo, TheSameSeedGivesTheSameFilesAnotherSeedOthers)
{
    TempHome first, again, other;
    // Two folders from seed 7 and one from seed 8 with otherwise equal options.
    ASSERT_EQ(make(first.path(), {40, 3, 7}).error, QString());
    ASSERT_EQ(make(again.path(), {40, 3, 7}).error, QString());
    ASSERT_EQ(make(other.path(), {40, 3, 8}).error, QString());
    const auto made = filesOf(first.path());
    EXPECT_GE(made.size(), 9u);
    const auto remade = filesOf(again.path());
    ASSERT_EQ(remade.size(), made.size());
    for (const auto& [name, bytes] : made)
        EXPECT_TRUE(remade.count(name) && remade.at(name) == bytes) << name.toStdString();
    const auto different = filesOf(other.path());
    // These three files depend on the random choices, so a different seed must change each of
    // them.
    for (const char* file : {"shows/Show-00001-03-30-2024.dbf", "userdata/dogmaster2.dbf", "userdata/Owners2.dbf"})
        EXPECT_NE(made.at(QLatin1String(file)), different.at(QLatin1String(file))) << file;
}

TEST_F(Demo, AFolderWithASecretarysDataIsRefusedAndLeftAlone)
{
    struct Case {
        const char* what;
        std::function<void(const TempHome&)> prepare;
        const char* named;
    };
    // Creates a table with the given field definitions, making its folders first, and optionally
    // appends one blank record so it is no longer empty.
    auto table = [](const TempHome& home, const QString& relative, const tables::TableDef& def, bool withRecord) {
        const QString path = home.path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        dbf::TTzDbf t;
        t.SetDbfFileName(path.toStdString());
        t.SetFieldDefs(def.fields);
        t.Open();
        if (withRecord) {
            t.Append();
            t.Post();
        }
    };
    // Each case names the file that causes the refusal; the error must name it as well, with the
    // case of the name as written.
    const Case cases[] = {
        {"a defined show", [&](const TempHome& h) { table(h, "userdata/shwdates2.dbf", tables::showDates(), true); },
         "userdata/shwdates2.dbf is not empty"},
        {"a show file without its definition",
         [&](const TempHome& h) { table(h, "shows/Show-00004-05-01-2010.dbf", tables::showEntries(), false); },
         "shows/ holds Show-00004-05-01-2010.dbf"},
        {"owners typed in before the first show",
         [&](const TempHome& h) { table(h, "userdata/OWNERS2.DBF", tables::owners(), true); },
         "userdata/OWNERS2.DBF is not empty"},
        {"a damaged show-dates table",
         [](const TempHome& h) { h.writeFile(QStringLiteral("userdata/shwdates2.dbf"), QByteArray(40, '\xff')); },
         "userdata/shwdates2.dbf is there and cannot be read"},
        {"a sample made before", [this](const TempHome& h) { ASSERT_EQ(make(h.path(), {5, 1, 1}).error, QString()); },
         "userdata/shwdates2.dbf is not empty"},
    };
    // A fresh home per case keeps one case's files from triggering another's refusal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempHome home;
        c.prepare(home);
        // Snapshot before the call; the refused build must leave every byte and file unchanged.
        const auto before = filesOf(home.path());
        const DemoResult result = make(home.path(), {});
        EXPECT_TRUE(result.error.contains(QLatin1String(c.named))) << result.error.toStdString();
        EXPECT_TRUE(filesOf(home.path()) == before) << "nothing written";
    }
}

TEST_F(Demo, BreedsAlreadyThereAreKeptAndNotAddedTwice)
{
    TempHome home;
    {
        // Seeds the breeds table with one record before the sample is made.
        const QString path = home.path() + QStringLiteral("/userdata/breeds.dbf");
        QDir().mkpath(QFileInfo(path).path());
        dbf::TTzDbf t;
        t.SetDbfFileName(path.toStdString());
        t.SetFieldDefs(tables::breeds().fields);
        t.Open();
        t.Append();
        t.SetString("breed_name", "Border Collie");
        t.SetString("short_name", "Border");
        t.Post();
    }
    ASSERT_EQ(make(home.path(), {10, 1, 1}).error, QString());
    const auto breeds = openTable(home.path() + QStringLiteral("/userdata/breeds.dbf"));
    int borderCollies = 0;
    for (int rec = 1; rec <= breeds->RecordCount(); ++rec)
        borderCollies += peek(*breeds, "breed_name", rec).trimmed() == QLatin1String("Border Collie");
    EXPECT_EQ(borderCollies, 1);
    // The seeded record stays first with its short name, so the sample keeps existing records as
    // they are.
    EXPECT_EQ(peek(*breeds, "short_name", 1).trimmed(), QStringLiteral("Border"));
    // The sample still adds its own breeds beside the one already there.
    EXPECT_GE(breeds->RecordCount(), 40);
}

TEST_F(Demo, OptionsOutsideTheirRangeAreRefusedBeforeTheFolderIsMade)
{
    // Zero entries, one above kMaxDemoEntries, zero days and five days, each with otherwise valid
    // options.
    const DemoOptions bad[] = {{0, 2, 1}, {kMaxDemoEntries + 1, 2, 1}, {10, 0, 1}, {10, 5, 1}};
    for (const DemoOptions& options : bad) {
        TempHome parent;
        const QString home = parent.path() + QStringLiteral("/new");
        EXPECT_FALSE(make(home, options).error.isEmpty()) << options.entries << " entries, " << options.days << " days";
        // The home does not exist yet, so its absence afterwards shows the options were refused
        // before anything was created.
        EXPECT_FALSE(QFileInfo::exists(home));
    }
}

}  // namespace
