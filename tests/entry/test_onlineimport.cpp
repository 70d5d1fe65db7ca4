#include "ShowFixture.h"
#include "data/Usettings.h"
#include "entry/Uonlineimport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace onlineimport;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A two-day show on Saturday 01/09/2027 and Sunday 01/10/2027 with one owner, one dog in the
// dog master and that dog entered.
ShowPlan weekendShow()
{
    ShowPlan plan;
    plan.day1 = QDate(2027, 1, 9);
    plan.days = 2;
    OwnerSpec ann = owner(QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Lee"));
    ann.email = QStringLiteral("ann@example.com");
    OwnerSpec bob = owner(QStringLiteral("00002"), QStringLiteral("Bob"), QStringLiteral("Cole"));
    bob.email = QStringLiteral("bob@example.com");
    plan.owners = {ann, bob};
    plan.dogs = {{QStringLiteral("R-01-00001"), QStringLiteral("Rex"), QStringLiteral("Border Collie"), QStringLiteral("Rex"),
                  QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Lee")},
                 {QStringLiteral("R-02-00002"), QStringLiteral("Zeus"), QStringLiteral("Beagle"), QStringLiteral("Zeus"),
                  QStringLiteral("00002"), QStringLiteral("Bob"), QStringLiteral("Cole")}};
    EntrySpec rex = entry(QStringLiteral("101"), QStringLiteral("Lee"), {QStringLiteral("D1L1AR1")});
    rex.ownerId = QStringLiteral("00001");
    plan.entries = {rex};
    return plan;
}

const QStringList kHeader = {QStringLiteral("Reg #"),     QStringLiteral("Dog's Registered Name"), QStringLiteral("Call Name"),
                             QStringLiteral("Breed"),     QStringLiteral("Jump Height"),           QStringLiteral("DOB"),
                             QStringLiteral("First Name"), QStringLiteral("Last Name"),            QStringLiteral("Email"),
                             QStringLiteral("Zip"),       QStringLiteral("Class Entered"),         QStringLiteral("Volunteer")};

csvfile::CsvTable table(const std::vector<QStringList>& rows)
{
    csvfile::CsvTable t;
    t.header = kHeader;
    t.rows = rows;
    for (std::size_t i = 0; i < rows.size(); ++i)
        t.lines.push_back(static_cast<int>(i) + 2);
    t.separator = QLatin1Char(',');
    t.encoding = QStringLiteral("UTF-8");
    return t;
}

Mapping weekendMapping()
{
    Mapping m;
    m.name = QStringLiteral("Entry Service");
    m.columns = guessColumns(kHeader);
    m.classes = {{QStringLiteral("Level 1 A Run 1 - Sat"), QStringLiteral("D1L1AR1")},
                 {QStringLiteral("Level 1 A Run 2 - Sat"), QStringLiteral("D1L1AR2")},
                 {QStringLiteral("Level 2 B Run 1 - Sun"), QStringLiteral("D2L2BR1")},
                 {QStringLiteral("Puppy - Sun"), QStringLiteral("D2LPR1")},
                 {QStringLiteral("Level 3 A Run 4 - Sat"), QStringLiteral("D1L3AR4")},
                 {QStringLiteral("Fun Match"), QString()}};
    return m;
}

}  // namespace

// --- Guesses ---------------------------------------------------------------------------------------

TEST(OnlineImportGuess, ColumnNamesOfTwoServicesReadAsOurFields)
{
    const std::map<QString, Field> first = guessColumns(kHeader);
    EXPECT_EQ(first.at(QStringLiteral("Reg #")), Field::Reg);
    EXPECT_EQ(first.at(QStringLiteral("Dog's Registered Name")), Field::Dog);
    EXPECT_EQ(first.at(QStringLiteral("DOB")), Field::BirthDate);
    EXPECT_EQ(first.at(QStringLiteral("First Name")), Field::OwnerFirst);
    EXPECT_EQ(first.at(QStringLiteral("Class Entered")), Field::Class);
    EXPECT_EQ(first.at(QStringLiteral("Volunteer")), Field::Worker);

    const QStringList other = {QStringLiteral("AKC Number"), QStringLiteral("Dog Name"), QStringLiteral("Owner Last"),
                               QStringLiteral("Owner First"), QStringLiteral("E-Mail Address"), QStringLiteral("Postal Code"),
                               QStringLiteral("Class 1"), QStringLiteral("Class 2"), QStringLiteral("Paid"),
                               QStringLiteral("Co-Owners")};
    const std::map<QString, Field> second = guessColumns(other);
    EXPECT_EQ(second.at(QStringLiteral("AKC Number")), Field::Reg);
    EXPECT_EQ(second.at(QStringLiteral("Dog Name")), Field::Dog);
    EXPECT_EQ(second.at(QStringLiteral("Owner Last")), Field::OwnerLast);
    EXPECT_EQ(second.at(QStringLiteral("E-Mail Address")), Field::OwnerEmail);
    EXPECT_EQ(second.at(QStringLiteral("Postal Code")), Field::OwnerZip);
    EXPECT_EQ(second.at(QStringLiteral("Class 1")), Field::Class);
    EXPECT_EQ(second.at(QStringLiteral("Class 2")), Field::Class);
    EXPECT_EQ(second.at(QStringLiteral("Co-Owners")), Field::Owners2);
    EXPECT_FALSE(second.contains(QStringLiteral("Paid")));
}

TEST(OnlineImportGuess, ClassTextsReadAsTheShowsClassRuns)
{
    ShowFixture f(weekendShow());
    const std::vector<ClassTarget> targets = classTargets(f.dm);
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets.front().field, QStringLiteral("D1L1AR1"));
    EXPECT_EQ(targets.front().description, QStringLiteral("Day 1 (01/09/2027) Level 1 - A - Run - 1"));
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"Level 2 B Run 1 – Sat", "D1L2BR1"},
        {"L1A - Sunday Run 2", "D2L1AR2"},
        {"Level II Division A, Trial 2 (Saturday)", "D1L2AR2"},
        {"Puppy Sat", "D1LPR1"},
        {"Jr Novice Day 2", "D2J1R1"},
        {"Veteran 1/10", "D2LVR1"},
        {"Pre-Junior, Sunday", "D2JPR1"},
        {"Level 3 Run 1", ""},             // which day, which division?
        {"Level 2 A Run 3 Sat", ""},       // no third run
        {"Level 1 B Sat", ""},             // two runs that day
        {"Obedience Novice Sat", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(guessClass(QString::fromUtf8(c.text), f.dm, targets), QString::fromLatin1(c.field)) << c.text;
}

// --- Saved mappings ------------------------------------------------------------------------------

TEST(OnlineImportMapping, SavedUnderItsNameAndReadBackWhole)
{
    ShowFixture f(weekendShow());
    const GenDefs settings = f.dm.settings();
    Mapping m = weekendMapping();
    m.classes[QStringLiteral("Level 1 = \"A\" # Run 1")] = QStringLiteral("D1L1AR1");
    ASSERT_TRUE(saveMapping(settings, m));
    Mapping other;
    other.name = QStringLiteral("Second Service");
    other.columns = {{QStringLiteral("AKC"), Field::Reg}};
    ASSERT_TRUE(saveMapping(settings, other));
    EXPECT_EQ(savedMappingNames(settings), QStringList({QStringLiteral("Entry Service"), QStringLiteral("Second Service")}));

    const std::optional<Mapping> read = loadMapping(settings, QStringLiteral("Entry Service"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->columns, m.columns);
    EXPECT_EQ(read->classes, m.classes);

    // Saved again with less in it: nothing of the old mapping stays.
    m.classes = {{QStringLiteral("Puppy - Sun"), QStringLiteral("D2LPR1")}};
    ASSERT_TRUE(saveMapping(settings, m));
    EXPECT_EQ(loadMapping(settings, QStringLiteral("Entry Service"))->classes, m.classes);
    EXPECT_EQ(loadMapping(settings, QStringLiteral("Second Service"))->columns, other.columns);
    EXPECT_FALSE(loadMapping(settings, QStringLiteral("Nobody")));

    for (const char* bad : {"", "   ", "A[1]", "x=y", "Semi;colon", "A name far too long for any entry service at all"}) {
        EXPECT_FALSE(mappingNameFault(QString::fromLatin1(bad)).isEmpty()) << bad;
        Mapping named;
        named.name = QString::fromLatin1(bad);
        EXPECT_FALSE(saveMapping(settings, named)) << bad;
    }
}

// --- Preview ------------------------------------------------------------------------------------------

TEST(OnlineImportPreview, EachEntryIsCheckedAgainstTheShowTheDogsAndTheOwners)
{
    ShowFixture f(weekendShow());
    const auto row = [](QStringList cells) { return cells; };
    const csvfile::CsvTable t = table({
        // 2: a new dog of a new owner; 3: the same dog's second class
        row({"R-09-00009", "Nova", "Nova", "Poodle", "12", "03/04/2020", "Cy", "Dunn", "cy@example.com", "12180", "Level 2 B Run 1 - Sun", "yes"}),
        row({"r-09-00009", "", "", "", "", "", "Cy", "Dunn", "cy@example.com", "12180", "Level 1 A Run 1 - Sat", ""}),
        // 4: the dog master's Zeus with another breed, his known owner (by e-mail)
        row({"R-02-00002", "Zeus", "Zeus", "Basset", "8", "", "Bob", "Cole", "BOB@example.com", "", "Puppy - Sun", ""}),
        // 5: Rex, entered already
        row({"R-01-00001", "Rex", "Rex", "Border Collie", "8", "", "Ann", "Lee", "ann@example.com", "", "Level 1 A Run 2 - Sat", ""}),
        // 6..11: what keeps an entry out
        row({"", "Nameless", "", "Pug", "", "", "Al", "Bo", "", "", "Puppy - Sun", ""}),
        row({"R-10-00010", "Odd", "", "Pug", "", "", "Al", "Bo", "", "", "Rally Games", ""}),
        row({"R-11-00011", "Late", "", "Pug", "", "", "Al", "Bo", "", "", "Level 3 A Run 4 - Sat", ""}),
        row({"R-12-00012", "Tall", "", "Pug", "10", "", "Al", "Bo", "", "", "Puppy - Sun", ""}),
        row({"R-13-00013", "Young", "", "Pug", "", "31/31/2020", "Al", "Bo", "", "", "Puppy - Sun", ""}),
        row({"R-14-00014", "Jumper", "", "Pug", "", "", "Al", "Bo", "", "", "Level 2 B Run 1 - Sun", ""}),
        // 12: only "not entered" classes
        row({"R-15-00015", "Fun", "", "Pug", "", "", "Al", "Bo", "", "", "Fun Match", ""}),
        // 13: characters the tables cannot keep, a row too long
        row({"R-16-00016", "Łucja’s Ōtaki", "", "Pug", "", "", "Zoë", "Łukasz", "", "", "Puppy - Sun", ""}),
        row({"R-17-00017", "Long", "", "Pug", "", "", "Al", "Bo", "", "", "Puppy - Sun", "", "extra"}),
    });
    const Preview p = buildPreview(f.dm, t, weekendMapping());
    ASSERT_TRUE(p.faults.isEmpty()) << p.faults.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(p.rows.size(), 12u);

    const PreviewRow& nova = p.rows[0];
    EXPECT_EQ(nova.lines, (std::vector<int>{2, 3}));
    EXPECT_EQ(nova.classFields, QStringList({QStringLiteral("D1L1AR1"), QStringLiteral("D2L2BR1")}));
    EXPECT_EQ(nova.height, QStringLiteral("12"));
    EXPECT_EQ(nova.birthDate, QStringLiteral("20200304"));
    EXPECT_TRUE(nova.worker);
    EXPECT_EQ(nova.status(), QStringLiteral("New dog, new owner"));
    EXPECT_TRUE(nova.importable());

    const PreviewRow& zeus = p.rows[1];
    EXPECT_EQ(zeus.status(), QStringLiteral("Known dog (1 difference), known owner"));
    EXPECT_EQ(zeus.ownerId, QStringLiteral("00002"));
    ASSERT_EQ(zeus.differences.size(), 1);
    EXPECT_TRUE(zeus.differences.front().contains(QStringLiteral("Basset")));

    const PreviewRow& rex = p.rows[2];
    EXPECT_EQ(rex.inShow, 1);
    EXPECT_EQ(rex.status(), QStringLiteral("In the show already (record 1): skipped"));
    EXPECT_FALSE(rex.importable());

    const struct {
        std::size_t row;
        const char* error;
    } refused[] = {
        {3, "no registration number"},
        {4, "class \"Rally Games\" is not mapped"},
        {5, "class \"Level 3 A Run 4 - Sat\" is Level 3 - A - Run - 4, which this show does not offer on day 1"},
        {6, "jump height \"10\" is not 4, 8, 12 or 16"},
        {7, "birth date \"31/31/2020\" is not a date"},
        {8, "no jump height, which Level 2 - B - Run - 1 needs"},
        {9, "enters no class of this show"},
        {11, "line 14 has 13 fields where the header has 12"},
    };
    for (const auto& r : refused) {
        EXPECT_TRUE(p.rows[r.row].errors.contains(QString::fromUtf8(r.error)))
            << r.row << ": " << p.rows[r.row].errors.join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(p.rows[r.row].importable());
    }

    const PreviewRow& accents = p.rows[10];
    EXPECT_TRUE(accents.errors.isEmpty()) << accents.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(accents.dog, QStringLiteral("Lucja’s Otaki"));
    EXPECT_EQ(accents.owner.last, QStringLiteral("Lukasz"));
    EXPECT_EQ(accents.owner.first, QStringLiteral("Zoë"));
    EXPECT_EQ(accents.notes_.size(), 2);
    EXPECT_EQ(p.importable(), 3);
}

TEST(OnlineImportPreview, AFileThatCannotBeReadAsEntriesIsRefusedWhole)
{
    ShowFixture f(weekendShow());
    const csvfile::CsvTable t = table({{"R-09-00009", "Nova", "Nova", "Poodle", "12", "", "Cy", "Dunn", "", "", "Puppy - Sun", ""}});
    Mapping twice = weekendMapping();
    twice.columns[QStringLiteral("Call Name")] = Field::Dog;
    Mapping noReg = weekendMapping();
    noReg.columns.erase(QStringLiteral("Reg #"));
    Mapping noClass = weekendMapping();
    noClass.columns.erase(QStringLiteral("Class Entered"));
    for (const Mapping& m : {twice, noReg, noClass}) {
        const Preview p = buildPreview(f.dm, t, m);
        EXPECT_EQ(p.faults.size(), 1) << p.faults.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(p.rows.empty());
    }
    EXPECT_TRUE(buildPreview(f.dm, t, twice).faults.front().startsWith(QStringLiteral("Registered Name is given to 2 columns")));
}

// --- Import and undo ---------------------------------------------------------------------------

TEST(OnlineImportWrite, EntriesGoInThroughTheEntryDeskAndTheLastImportCanBeTakenBack)
{
    ShowFixture f(weekendShow());
    f.dm.settings().setArmbands(QStringLiteral("InputAutomatic"));
    const QByteArray before = bytesOf(f.showFile());
    const int ownersBefore = f.dm.Owners.RecordCount();
    const int dogsBefore = f.dm.Dogs.RecordCount();
    const csvfile::CsvTable t = table({
        {"R-09-00009", "Nova", "Nova", "Poodle", "12", "03/04/2020", "Cy", "Dunn", "cy@example.com", "12180", "Level 2 B Run 1 - Sun", "yes"},
        {"R-09-00009", "", "", "", "", "", "Cy", "Dunn", "cy@example.com", "12180", "Level 1 A Run 1 - Sat", ""},
        {"R-08-00008", "Pip", "Pip", "Pug", "", "", "Cy", "Dunn", "cy@example.com", "12180", "Puppy - Sun", ""},
        {"R-02-00002", "Zeus", "Zeus", "Basset", "8", "", "Bob", "Cole", "bob@example.com", "", "Puppy - Sun", ""},
        {"", "Nameless", "", "Pug", "", "", "Al", "Bo", "", "", "Puppy - Sun", ""},
    });
    const Preview p = buildPreview(f.dm, t, weekendMapping());
    std::vector<std::pair<int, int>> steps;
    const Summary s = importEntries(f.dm, p, [&steps](int done, int total) {
        steps.emplace_back(done, total);
        return true;
    });
    EXPECT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    EXPECT_EQ(s.entries, 3);
    EXPECT_EQ(s.newDogs, 2);
    EXPECT_EQ(s.newOwners, 1);   // Cy Dunn once for both of her dogs
    EXPECT_EQ(s.skipped, (std::map<QString, int>{{QStringLiteral("with errors"), 1}}));
    EXPECT_EQ(steps.back(), std::make_pair(3, 3));
    EXPECT_TRUE(f.prompter.shown().empty()) << f.prompter.texts().join(QLatin1Char('|')).toStdString();

    dbf::TTzDbf& e = f.dm.TzDbf1;
    ASSERT_EQ(e.RecordCount(), 4);
    const auto at = [&e](const char* field, int rec) { return QString::fromStdString(e.Peek(e.FieldNo(field), rec)).trimmed(); };
    EXPECT_EQ(at("reg", 2), QStringLiteral("R-09-00009"));
    EXPECT_EQ(at("last", 2), QStringLiteral("Dunn"));
    EXPECT_EQ(at("jmp_ht", 2), QStringLiteral("12"));
    EXPECT_TRUE(e.PeekLogical(e.FieldNo("D2L2BR1"), 2));
    EXPECT_TRUE(e.PeekLogical(e.FieldNo("D1L1AR1"), 2));
    EXPECT_TRUE(e.PeekLogical(e.FieldNo("worker"), 2));
    EXPECT_EQ(at("owner_id", 2), at("owner_id", 3));
    EXPECT_EQ(at("breed", 4), QStringLiteral("Basset"));
    EXPECT_EQ(at("owner_id", 4), QStringLiteral("00002"));
    // Team numbers as inputted, a sort code, and the day totals kept.
    for (int rec = 2; rec <= 4; ++rec) {
        EXPECT_FALSE(at("arm", rec).isEmpty()) << rec;
        EXPECT_FALSE(at("srtkey", rec).isEmpty()) << rec;
    }
    EXPECT_EQ(f.dm.dayTotals[0], 2);
    EXPECT_EQ(f.dm.dayTotals[1], 3);
    // The dog master has the new dogs and Zeus's new breed; one owner was added.
    EXPECT_EQ(f.dm.Dogs.RecordCount(), dogsBefore + 2);
    const int zeus = f.dm.Dogs.FindRecNo("REGNUM", "R-02-00002  ");
    ASSERT_NE(zeus, 0);
    EXPECT_EQ(QString::fromStdString(f.dm.Dogs.Peek(f.dm.Dogs.FieldNo("breed"), zeus)).trimmed(), QStringLiteral("Basset"));
    EXPECT_EQ(f.dm.Owners.RecordCount(), ownersBefore + 1);

    // Taken back (after the show was closed and opened again): the show table as it was; a
    // later change of the show keeps the import.
    f.dm.closeShow();
    ASSERT_EQ(f.dm.openShowFile(f.showFile()), Tdmod::OpenShow::Opened);
    EXPECT_TRUE(undoFault(f.dm).isEmpty()) << undoFault(f.dm).toStdString();
    ASSERT_TRUE(undoLastImport(f.dm));
    EXPECT_EQ(bytesOf(f.showFile()), before);
    ASSERT_TRUE(f.dm.TzDbf1.Active());
    EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 1);
    EXPECT_EQ(undoFault(f.dm), QStringLiteral("There is no import to take back in this show."));

    importEntries(f.dm, p);
    f.dm.TzDbf1.Go(2);
    f.dm.TzDbf1.Edit();
    f.dm.TzDbf1.SetString("notes", "called to say she is coming");
    f.dm.TzDbf1.Post();
    EXPECT_EQ(undoFault(f.dm), QStringLiteral("The show has changed since the import, so the import can no longer be taken back."));
    f.prompter.clear();
    EXPECT_FALSE(undoLastImport(f.dm));
    EXPECT_EQ(f.prompter.count(undoFault(f.dm)), 1);
    EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 4);
}

TEST(OnlineImportWrite, CancelPutsTheShowBackAsItWas)
{
    ShowFixture f(weekendShow());
    const QByteArray before = bytesOf(f.showFile());
    std::vector<QStringList> rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back({QStringLiteral("R-20-%1").arg(i, 5, 10, QLatin1Char('0')), "Dog", "", "Pug", "", "", "Al", "Bo",
                        "al@example.com", "", "Puppy - Sun", ""});
    const Preview p = buildPreview(f.dm, table(rows), weekendMapping());
    ASSERT_EQ(p.importable(), 5);
    const Summary s = importEntries(f.dm, p, [](int done, int) { return done < 3; });
    EXPECT_TRUE(s.cancelled);
    EXPECT_EQ(s.entries, 0);
    EXPECT_EQ(bytesOf(f.showFile()), before);
    ASSERT_TRUE(f.dm.TzDbf1.Active());
    EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 1);
    EXPECT_EQ(f.dm.dayTotals[1], 0);
    EXPECT_FALSE(s.lines().isEmpty());
    EXPECT_EQ(s.lines().front(), QStringLiteral("The import was cancelled.  The show is as it was before it."));
}
