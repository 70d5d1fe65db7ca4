/*
 * Tests the onlineimport functions that sit under the window. These guess fields from column
 * headers and show class runs from free class text, and split a whole owner name. They save and
 * load named mappings in the settings and build a preview that checks each row against the show,
 * the dog master and the owners table. They also import with progress, cancel and undo. The write
 * tests compare the three table files byte for byte, make a table's post fail on a set count
 * through its AfterPost hook, and on Linux break a table's open descriptor. Each test shows that a
 * failure or a cancel puts all three tables back.
 */
#include "ShowFixture.h"
#include "data/Usettings.h"
#include "data/engine/Uplatform.h"
#include "entry/Uonlineimport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#ifdef __linux__
#include <unistd.h>
#endif

using namespace onlineimport;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    // An unreadable file reads as empty, so only equality of these bytes is meaningful.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString dogsFile(const ShowFixture& f)
{
    return QString::fromStdString(f.dm.Dogs.DbfFileName());
}

QString ownersFile(const ShowFixture& f)
{
    return QString::fromStdString(f.dm.Owners.DbfFileName());
}

// The three tables an import writes, as bytes.
struct TableBytes {
    QByteArray show, dogs, owners;
    // The defaulted == compares show, dogs and owners in that order, so one changed table makes
    // two snapshots unequal.
    bool operator==(const TableBytes&) const = default;
};

TableBytes tableBytes(const ShowFixture& f)
{
    return {bytesOf(f.showFile()), bytesOf(dogsFile(f)), bytesOf(ownersFile(f))};
}

// A two-day show on Saturday 01/09/2027 and Sunday 01/10/2027 with one owner, one dog in the
// dog master and that dog entered.
ShowPlan weekendShow()
{
    // Two owners with e-mails and two dog-master dogs give rows to match on. Only the first dog is
    // entered, in day 1's Level 1 A Run 1.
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

// The twelve columns every table() row is written against. A row with a thirteenth cell is the
// too-long case.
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

// New dogs R-20-00000, R-20-00001, ... each of an owner of her own, entered in the Sunday puppy class.
std::vector<QStringList> newDogRows(int count)
{
    std::vector<QStringList> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({QStringLiteral("R-20-%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Dog %1").arg(i), "", "Pug", "",
                        "", "Al", "Bo", QStringLiteral("al%1@example.com").arg(i), "", "Puppy - Sun", ""});
    return rows;
}

// Makes a table's Nth post from now fail after its record reached the file, as a full disk does
// to the write that follows it; then does what the data module does after each post.
void failAfterPost(dbf::TTzDbf& table, int n, std::function<void()> alsoThen = {})
{
    // The hook replaces any AfterPost set before and counts posts from here on. It flushes first,
    // so the record is in the file when the nth post throws. alsoThen runs just before the throw.
    // mutable lets the captured count change between calls.
    table.AfterPost = [n, count = 0, alsoThen](dbf::TTzDbf& t) mutable {
        t.FlushDbf();
        if (++count == n) {
            if (alsoThen)
                alsoThen();
            throw dbf::DbfError("the disk is full");
        }
    };
}

#ifdef __linux__
// Puts the read end of a pipe in place of the descriptor this process holds the file open
// with, as a disk that has gone away: a write there fails, and so does a push to the disk.
// False when the file is not open here.
bool breakDescriptorOf(const QString& path)
{
    namespace fs = std::filesystem;
    // The path is made canonical so it compares equal to the targets the descriptor links resolve
    // to.
    const fs::path file = fs::canonical(fs::path(QFile::encodeName(path).toStdString()));
    for (const fs::directory_entry& open : fs::directory_iterator("/proc/self/fd")) {
        std::error_code notALink;
        // An entry that cannot be read as a link, or that points elsewhere, is passed over.
        if (fs::read_symlink(open.path(), notALink) != file || notALink)
            continue;
        int ends[2];
        if (pipe(ends) != 0)
            return false;
        const int descriptor = std::stoi(open.path().filename().string());
        // dup2 makes the file's descriptor number refer to the pipe's read end, so later writes
        // through it fail. Both pipe ends can then be closed, because the duplicate keeps the read
        // end open.
        const bool broken = dup2(ends[0], descriptor) == descriptor;
        close(ends[0]);
        close(ends[1]);
        return broken;
    }
    return false;
}
#endif

Mapping weekendMapping()
{
    Mapping m;
    m.name = QStringLiteral("Entry Service");
    // Columns are guessed from kHeader. The class map sends one text to a run the show does not
    // offer (Level 3 A Run 4) and one, "Fun Match", to an empty field, meaning not entered.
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
    // Each header the guesser can place maps to one Field, and a header it cannot place, such as
    // "Paid", is left out of the map. Two class columns may both map to Class.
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

// Headers of entry services that name the person as handler or exhibitor, or the phone shortly.
TEST(OnlineImportGuess, HandlerExhibitorAndShortPhoneHeadersAreGuessed)
{
    // Handler and exhibitor headers stand for the owner. A single "Exhibitor" column maps to the
    // whole name, OwnerName.
    const struct {
        QStringList header;
        std::map<QString, Field> expected;
    } cases[] = {
        {{"Reg", "Handler First", "Handler Last", "Tel", "Class"},
         {{"Reg", Field::Reg}, {"Handler First", Field::OwnerFirst}, {"Handler Last", Field::OwnerLast},
          {"Tel", Field::OwnerPhone}, {"Class", Field::Class}}},
        {{"Reg", "Exhibitor", "Mobile", "Class"},
         {{"Reg", Field::Reg}, {"Exhibitor", Field::OwnerName}, {"Mobile", Field::OwnerPhone}, {"Class", Field::Class}}},
        {{"Reg", "Handler's First Name", "Handler's Last Name", "Mobile Phone", "Class"},
         {{"Reg", Field::Reg}, {"Handler's First Name", Field::OwnerFirst}, {"Handler's Last Name", Field::OwnerLast},
          {"Mobile Phone", Field::OwnerPhone}, {"Class", Field::Class}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header.join(QStringLiteral(", ")).toStdString());
        EXPECT_EQ(guessColumns(c.header), c.expected);
    }
}

TEST(OnlineImportGuess, AWholeNameIsSplitIntoFirstAndLast)
{
    // A comma puts the last name first. Otherwise the last word is the last name, together with
    // the lowercase words before it. A single word goes to the last name, and extra blanks are
    // dropped.
    const struct {
        const char* whole;
        const char* first;
        const char* last;
    } cases[] = {
        {"Ann Lee", "Ann", "Lee"},         {"Lee, Ann", "Ann", "Lee"},
        {" Mary  Ann Smith ", "Mary Ann", "Smith"}, {"Mary Ann van Dyke", "Mary Ann", "van Dyke"},
        {"Cher", "", "Cher"},             {"de la Cruz, Rosa", "Rosa", "de la Cruz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.whole);
        const auto [first, last] = splitWholeName(QString::fromUtf8(c.whole));
        EXPECT_EQ(first, QString::fromUtf8(c.first));
        EXPECT_EQ(last, QString::fromUtf8(c.last));
    }
}

// A file that names the owner in one column: the preview finds a known owner by the split name,
// and takes a new one under it.
TEST(OnlineImportPreview, AWholeNameColumnGivesTheOwnersFirstAndLast)
{
    ShowFixture f(weekendShow());
    csvfile::CsvTable t;
    t.header = {QStringLiteral("Reg"), QStringLiteral("Dog"), QStringLiteral("Breed"), QStringLiteral("Exhibitor"),
                QStringLiteral("Class")};
    // The whole-name column is split for the preview, so "Lee, Ann" finds owner 00001 by first and
    // last name.
    t.rows = {{"R-09-00009", "Nova", "Poodle", "Cy Dunn", "Puppy - Sun"},
              {"R-01-00001", "Rex", "Border Collie", "Lee, Ann", "Level 1 A Run 1 - Sat"}};
    t.lines = {2, 3};
    t.separator = QLatin1Char(',');
    Mapping m = weekendMapping();
    m.columns = guessColumns(t.header);
    const Preview p = buildPreview(f.dm, t, m);
    ASSERT_TRUE(p.faults.isEmpty()) << p.faults.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_EQ(p.rows[0].owner.first, QStringLiteral("Cy"));
    EXPECT_EQ(p.rows[0].owner.last, QStringLiteral("Dunn"));
    EXPECT_EQ(p.rows[1].owner.first, QStringLiteral("Ann"));
    EXPECT_EQ(p.rows[1].owner.last, QStringLiteral("Lee"));
    EXPECT_EQ(p.rows[1].ownerId, QStringLiteral("00001"));
}

TEST(OnlineImportGuess, ClassTextsReadAsTheShowsClassRuns)
{
    ShowFixture f(weekendShow());
    // Targets are listed in show order. Per its description, "D1L1AR1" reads as day 1, Level 1,
    // division A, run 1.
    const std::vector<ClassTarget> targets = classTargets(f.dm);
    ASSERT_FALSE(targets.empty());
    EXPECT_EQ(targets.front().field, QStringLiteral("D1L1AR1"));
    EXPECT_EQ(targets.front().description, QStringLiteral("Day 1 (01/09/2027) Level 1 - A - Run - 1"));
    // Each text must pin down one run. The day may be a weekday, "Day 2" or a date: 1/10 is day 2
    // since day 1 is 01/09/2027. Otherwise the guess is an empty field.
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
    // A class text with quotes, "=" and "#" has to come back from the settings store unchanged.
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

    // Every rejected name both gets a fault text and is refused by saveMapping. These are empty or
    // blank names, names with brackets, "=" or ";", and names that are too long.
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
    // row only returns its list. It lets each row be written as a typed QStringList, one of them
    // thirteen cells long.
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

    // The owner is found by an e-mail given in another case. The breed the file gives is this
    // dog's one difference.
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

    // Letters the tables cannot keep are replaced, such as Ł by L and Ō by O, while ë and the
    // curly apostrophe stay. Each replacement gives a note, not an error.
    const PreviewRow& accents = p.rows[10];
    EXPECT_TRUE(accents.errors.isEmpty()) << accents.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(accents.dog, QStringLiteral("Lucja’s Otaki"));
    EXPECT_EQ(accents.owner.last, QStringLiteral("Lukasz"));
    EXPECT_EQ(accents.owner.first, QStringLiteral("Zoë"));
    EXPECT_EQ(accents.notes_.size(), 2);
    // Only three rows can go in: the merged entry, the known dog and the accented row.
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
    // Each mapping breaks the file as a whole: a field given to two columns, no registration
    // column, or no class column. Each gives exactly one fault and no rows.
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
    Preview p = buildPreview(f.dm, t, weekendMapping());
    ASSERT_EQ(p.rows[2].reg, QStringLiteral("R-02-00002"));
    // Preview order is: merged new dog, pug, known beagle, nameless. The beagle is ticked so its
    // breed goes into the dog master.
    p.rows[2].updateKnown = true;  // Zeus's new breed goes into the dog master
    const QByteArray dogBytes = bytesOf(dogsFile(f));
    const QByteArray ownerBytes = bytesOf(ownersFile(f));
    std::vector<std::pair<int, int>> steps;
    // The progress callback gets (done, total) and returns true to go on. The last step reported
    // is 3 of 3, since the nameless row is skipped.
    const Summary s = importEntries(f.dm, p, [&steps](int done, int total) {
        steps.emplace_back(done, total);
        return true;
    });
    EXPECT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    EXPECT_EQ(s.entries, 3);
    EXPECT_EQ(s.newDogs, 2);
    EXPECT_EQ(s.newOwners, 1);   // Cy Dunn once for both of her dogs
    EXPECT_EQ(s.changedDogs, 1);
    EXPECT_EQ(s.skipped, (std::map<QString, int>{{QStringLiteral("with errors"), 1}}));
    EXPECT_EQ(steps.back(), std::make_pair(3, 3));
    EXPECT_TRUE(f.prompter.shown().empty()) << f.prompter.texts().join(QLatin1Char('|')).toStdString();

    dbf::TTzDbf& e = f.dm.TzDbf1;
    // The fixture's record 1 plus three entries, in preview order: the poodle as record 2, the pug
    // as 3 and the beagle as 4.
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
    // Day totals count the entries with a class on each day. Day 1 has the fixture's entry and the
    // poodle's D1L1AR1, making 2. Day 2 has the poodle, the pug and the beagle, making 3.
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
    EXPECT_EQ(undoQuestion(f.dm), QStringLiteral("Take back the last import of entries?  It takes back 3 entries, 2 new dogs, "
                                                 "1 new owner and the changes to 1 known dog: the show, the dog master and the "
                                                 "owners table go back to how they were before the import."));
    ASSERT_TRUE(undoLastImport(f.dm));
    EXPECT_EQ(bytesOf(f.showFile()), before);
    EXPECT_EQ(bytesOf(dogsFile(f)), dogBytes);
    EXPECT_EQ(bytesOf(ownersFile(f)), ownerBytes);
    EXPECT_EQ(f.dm.Dogs.RecordCount(), dogsBefore);
    EXPECT_EQ(f.dm.Owners.RecordCount(), ownersBefore);
    ASSERT_TRUE(f.dm.TzDbf1.Active());
    EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 1);
    EXPECT_EQ(undoFault(f.dm), QStringLiteral("There is no import to take back in this show."));

    // Imported again, then one field of record 2 is changed. The changed show file now blocks the
    // undo, which is refused with one prompt, and the four records stay.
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

TEST(OnlineImportWrite, CancelPutsTheShowTheDogsAndTheOwnersBackAsTheyWere)
{
    ShowFixture f(weekendShow());
    const QByteArray before = bytesOf(f.showFile());
    const TableBytes tablesBefore = tableBytes(f);
    std::vector<QStringList> rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back({QStringLiteral("R-20-%1").arg(i, 5, 10, QLatin1Char('0')), "Dog", "", "Pug", "", "", "Al", "Bo",
                        "al@example.com", "", "Puppy - Sun", ""});
    const Preview p = buildPreview(f.dm, table(rows), weekendMapping());
    ASSERT_EQ(p.importable(), 5);
    // The callback returns false once done reaches 3, so the import stops part way. Everything
    // written is rolled back and 0 entries are counted.
    const Summary s = importEntries(f.dm, p, [](int done, int) { return done < 3; });
    EXPECT_TRUE(s.cancelled);
    EXPECT_EQ(s.entries, 0);
    EXPECT_EQ(bytesOf(f.showFile()), before);
    EXPECT_TRUE(tableBytes(f) == tablesBefore);
    ASSERT_TRUE(f.dm.TzDbf1.Active());
    EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 1);
    // The fixture's entry is on day 1, so day 2's total is back to 0.
    EXPECT_EQ(f.dm.dayTotals[1], 0);
    EXPECT_FALSE(s.lines().isEmpty());
    EXPECT_EQ(s.lines().front(), QStringLiteral("The import was cancelled.  The show, the dog master and the owners table are "
                                                "as they were before it."));
    EXPECT_EQ(s.newDogs, 0);
    EXPECT_EQ(s.newOwners, 0);
}

TEST(OnlineImportWrite, AFailurePartWayPutsBackTheShowTheDogsAndTheOwners)
{
    // A pointer to a Tdmod member picks which table fails, so one loop covers all three with a
    // fresh fixture each time.
    const struct {
        const char* table;
        dbf::TTzDbf Tdmod::*failing;
        const char* failure;
    } cases[] = {
        {"show", &Tdmod::TzDbf1, "the entry of R-20-00002 could not be saved"},
        {"dog master", &Tdmod::Dogs, "the entry of R-20-00002 could not be saved"},
        {"owners", &Tdmod::Owners, "the disk is full"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        ShowFixture f(weekendShow());
        const Preview p = buildPreview(f.dm, table(newDogRows(5)), weekendMapping());
        ASSERT_EQ(p.importable(), 5);
        const TableBytes before = tableBytes(f);
        // The third post on that table throws. For the show and the dog master, that is the third
        // row, R-20-00002. A failure there is reported as its entry not saved, while the owners
        // table's error text is passed through as thrown.
        failAfterPost(f.dm.*c.failing, 3);

        const Summary s = importEntries(f.dm, p);
        EXPECT_EQ(s.failure, QLatin1String(c.failure));
        ASSERT_GE(s.lines().size(), 4);
        EXPECT_EQ(s.lines().mid(0, 4),
                  QStringList({QStringLiteral("The import stopped: %1.  The show, the dog master and the owners table are as "
                                              "they were before it.")
                                   .arg(QLatin1String(c.failure)),
                               QStringLiteral("Entries imported: 0"), QStringLiteral("New dogs: 0"), QStringLiteral("New owners: 0")}));
        EXPECT_TRUE(tableBytes(f) == before);
        // Each table is open again after the rollback, and no undo record is left behind.
        for (const dbf::TTzDbf* t : {&f.dm.TzDbf1, &f.dm.Dogs, &f.dm.Owners})
            EXPECT_TRUE(t->Active());
        EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 1);
        EXPECT_EQ(f.dm.dayTotals[1], 0);
        EXPECT_EQ(undoFault(f.dm), QStringLiteral("There is no import to take back in this show."));
    }
}

// Once an import says it is done, every row is in the files, as a table opened afresh on each
// reads it; and the rows reach the disk together, so an import of 40 rows asks for no more
// pushes to the disk than one of 3.
TEST(OnlineImportWrite, AFinishedImportIsInTheFilesWholeAndPushedToTheDiskOnceNotRowByRow)
{
    // Counts dbf::syncCount() around the import for 3 and then 40 rows. Equal counts, fewer than
    // 40, mean the disk is pushed once per import and not once per row.
    std::vector<std::uint64_t> syncs;
    for (const int rows : {3, 40}) {
        SCOPED_TRACE(rows);
        ShowFixture f(weekendShow());
        const int dogsBefore = f.dm.Dogs.RecordCount();
        const int ownersBefore = f.dm.Owners.RecordCount();
        const Preview p = buildPreview(f.dm, table(newDogRows(rows)), weekendMapping());
        ASSERT_EQ(p.importable(), rows);
        const std::uint64_t before = dbf::syncCount();
        const Summary s = importEntries(f.dm, p);
        syncs.push_back(dbf::syncCount() - before);
        ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
        ASSERT_EQ(s.entries, rows);

        // For rows = 3, last is "00002". The fixture's owners end at 00002, so the new owners run
        // 00003 to 00005, and the last is 2 + rows.
        const QString last = QStringLiteral("%1").arg(rows - 1, 5, 10, QLatin1Char('0'));
        const struct {
            const char* table;
            QString file;
            int records;
            const char* field;
            QString lastValue;
        } files[] = {
            {"show", f.showFile(), 1 + rows, "reg", QStringLiteral("R-20-") + last},
            {"dog master", dogsFile(f), dogsBefore + rows, "reg", QStringLiteral("R-20-") + last},
            {"owners", ownersFile(f), ownersBefore + rows, "email", QStringLiteral("al%1@example.com").arg(rows - 1)},
            // Numbered on from the largest number there was, one by one.
            {"owners", ownersFile(f), ownersBefore + rows, "owner_id", QStringLiteral("%1").arg(2 + rows, 5, 10, QLatin1Char('0'))},
        };
        for (const auto& c : files) {
            SCOPED_TRACE(c.table);
            // A separate non-exclusive table opened on each file reads what the file holds, rather
            // than the data module's view.
            dbf::TTzDbf read;
            read.SetDbfFileName(QFile::encodeName(c.file).toStdString());
            read.SetExclusive(false);
            read.Open();
            ASSERT_EQ(read.RecordCount(), c.records);
            EXPECT_EQ(QString::fromStdString(read.Peek(read.FieldNo(c.field), c.records)).trimmed(), c.lastValue);
        }
    }
    EXPECT_EQ(syncs[0], syncs[1]);
    EXPECT_LT(syncs[1], 40u);
}

#ifdef __linux__
// The rows are pushed to the disk at the end of the import; a table that cannot be pushes
// the import back as a failure part way does: every table as it was, and the summary says why.
TEST(OnlineImportWrite, ATableThatCannotBePushedToTheDiskAtTheEndPutsBackTheShowTheDogsAndTheOwners)
{
    const struct {
        const char* name;
        dbf::TTzDbf Tdmod::*failing;
    } cases[] = {
        {"the show", &Tdmod::TzDbf1},
        {"the dog master", &Tdmod::Dogs},
        {"the owners table", &Tdmod::Owners},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFixture f(weekendShow());
        const Preview p = buildPreview(f.dm, table(newDogRows(5)), weekendMapping());
        ASSERT_EQ(p.importable(), 5);
        const TableBytes before = tableBytes(f);
        dbf::TTzDbf& failing = f.dm.*c.failing;
        const QString file = QString::fromStdString(failing.DbfFileName());
        // Each row writes one record to each table; after the fifth the disk goes away.
        bool broken = false;
        // This hook does not flush. After the fifth post, the last row's, the file's descriptor is
        // broken, so the first write to reach the file meets it.
        failing.AfterPost = [&file, &broken, posts = 0](dbf::TTzDbf&) mutable {
            if (++posts == 5)
                broken = breakDescriptorOf(file);
        };

        const Summary s = importEntries(f.dm, p);
        ASSERT_TRUE(broken);
        // The rows held back for the end are the first writes that meet the broken file.
        const QString failure = s.failure;
        // The failure names the table and its file name, then the record. The summary wraps that
        // text in its opening line.
        EXPECT_TRUE(failure.startsWith(QStringLiteral("%1 could not be written to the disk (%2: record ")
                                           .arg(QLatin1String(c.name), QFileInfo(file).fileName())))
            << failure.toStdString();
        ASSERT_GE(s.lines().size(), 4);
        EXPECT_EQ(s.lines().mid(0, 4),
                  QStringList({QStringLiteral("The import stopped: %1.  The show, the dog master and the owners table are as "
                                              "they were before it.")
                                   .arg(failure),
                               QStringLiteral("Entries imported: 0"), QStringLiteral("New dogs: 0"), QStringLiteral("New owners: 0")}));
        EXPECT_TRUE(tableBytes(f) == before);
        // Each table is open again on its file and reads as it was.
        for (const dbf::TTzDbf* t : {&f.dm.TzDbf1, &f.dm.Dogs, &f.dm.Owners})
            EXPECT_TRUE(t->Active());
        EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 1);
        EXPECT_EQ(f.dm.Dogs.FindRecNo("REGNUM", "R-20-00000  "), 0);
        EXPECT_EQ(f.dm.dayTotals[1], 0);
        EXPECT_EQ(undoFault(f.dm), QStringLiteral("There is no import to take back in this show."));
        // Cleared before the iteration's locals go, because the hook refers to file and broken,
        // which are destroyed before the fixture.
        failing.AfterPost = {};
    }
}
#endif

TEST(OnlineImportWrite, ATableThatCannotBePutBackIsNamedWithWhatItHoldsAndWhereItsCopyIs)
{
    ShowFixture f(weekendShow());
    const Preview p = buildPreview(f.dm, table(newDogRows(5)), weekendMapping());
    const TableBytes before = tableBytes(f);
    const int dogsBefore = f.dm.Dogs.RecordCount();
    const QFileInfo show(f.showFile());
    // Rollback copies are kept beside the show file, named after its base name with an
    // "-import-dogs.BAK" suffix for the dog master.
    const QString dogsCopy = show.absolutePath() + QLatin1Char('/') + show.completeBaseName() + QStringLiteral("-import-dogs.BAK");
    // The third entry does not go in, and by then the dog master's copy has been lost.
    failAfterPost(f.dm.TzDbf1, 3, [&dogsCopy] { QFile::remove(dogsCopy); });

    const Summary s = importEntries(f.dm, p);
    // The opening line names only the tables put back. The next line names the one that was not
    // and the path of its copy. The counts report what stayed in it: 2 new dogs.
    EXPECT_EQ(s.lines().mid(0, 5),
              QStringList({QStringLiteral("The import stopped: the entry of R-20-00002 could not be saved.  The show and the "
                                          "owners table are as they were before it."),
                           QStringLiteral("The dog master could not be put back: its copy from before the import, %1, is "
                                          "missing or not as it was kept; the dog master holds what the import wrote.")
                               .arg(QDir::toNativeSeparators(dogsCopy)),
                           QStringLiteral("Entries imported: 0"), QStringLiteral("New dogs: 2"), QStringLiteral("New owners: 0")}));
    const TableBytes after = tableBytes(f);
    EXPECT_EQ(after.show, before.show);
    EXPECT_EQ(after.owners, before.owners);
    EXPECT_NE(after.dogs, before.dogs);
    ASSERT_TRUE(f.dm.Dogs.Active());
    EXPECT_EQ(f.dm.Dogs.RecordCount(), dogsBefore + 2);
}

TEST(OnlineImportWrite, AKnownDogThatDiffersChangesTheDogMasterOnlyWhenTicked)
{
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked ? "ticked" : "not ticked");
        ShowFixture f(weekendShow());
        // Zeus, sold to Cy Dunn, who entered him under a longer name and with his jump height.
        Preview p = buildPreview(
            f.dm, table({{"R-02-00002", "Zeus of Troy", "Zeus", "Beagle", "8", "", "Cy", "Dunn", "cy@example.com", "", "Puppy - Sun", ""}}),
            weekendMapping());
        ASSERT_EQ(p.rows.size(), 1u);
        PreviewRow& zeus = p.rows.front();
        // The dog master holds the shorter name and another owner, which makes two differences. It
        // has no jump height, so the file's height is an addition rather than a difference.
        EXPECT_EQ(zeus.status(), QStringLiteral("Known dog (2 differences), new owner"));
        EXPECT_EQ(zeus.differences,
                  QStringList({QStringLiteral("Registered Name \"Zeus\" in the dog master, \"Zeus of Troy\" in the file"),
                               QStringLiteral("Owner \"Bob Cole\" (00002) in the dog master, \"Cy Dunn\" (a new owner) in the file")}));
        EXPECT_EQ(zeus.additions, QStringList({QStringLiteral("Jump Height \"8\"")}));
        EXPECT_TRUE(zeus.offersUpdate());
        zeus.updateKnown = ticked;
        // previewLines() shows which way the tick goes, and plannedSummary() counts a changed dog
        // only when ticked.
        EXPECT_TRUE(previewLines(p).contains(ticked ? QStringLiteral("    the dog master takes the file's values")
                                                    : QStringLiteral("    the dog master is left as it is")));
        EXPECT_EQ(plannedSummary(p).changedDogs, ticked ? 1 : 0);
        const QByteArray dogsBefore = bytesOf(dogsFile(f));

        const Summary s = importEntries(f.dm, p);
        ASSERT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
        EXPECT_EQ(s.changedDogs, ticked ? 1 : 0);
        EXPECT_TRUE(s.lines().contains(QStringLiteral("Known dogs updated: %1").arg(ticked ? 1 : 0)));
        // The entry is the dog as entered, whatever the dog master keeps.
        const dbf::TTzDbf& e = f.dm.TzDbf1;
        // The entry takes the file's values whether or not the dog master is updated.
        const auto entered = [&e](const char* field) { return QString::fromStdString(e.Peek(e.FieldNo(field), 2)).trimmed(); };
        EXPECT_EQ(entered("dog"), QStringLiteral("Zeus of Troy"));
        EXPECT_EQ(entered("last"), QStringLiteral("Dunn"));
        EXPECT_EQ(entered("jmp_ht"), QStringLiteral("8"));
        const QString cy = entered("owner_id");
        EXPECT_NE(cy, QStringLiteral("00002"));
        const dbf::TTzDbf& dogs = f.dm.Dogs;
        const int rec = dogs.FindRecNo("REGNUM", "R-02-00002  ");
        ASSERT_NE(rec, 0);
        const auto master = [&dogs, rec](const char* field) { return QString::fromStdString(dogs.Peek(dogs.FieldNo(field), rec)).trimmed(); };
        if (ticked) {
            EXPECT_EQ(master("dog"), QStringLiteral("Zeus of Troy"));
            EXPECT_EQ(master("owner_id"), cy);
            EXPECT_EQ(master("jmp_ht"), QStringLiteral("8"));
            // Undo restores the dog master's bytes even when a known dog was changed in it.
            ASSERT_TRUE(undoLastImport(f.dm));
            EXPECT_EQ(bytesOf(dogsFile(f)), dogsBefore);
        } else {
            EXPECT_EQ(bytesOf(dogsFile(f)), dogsBefore);
            EXPECT_EQ(master("dog"), QStringLiteral("Zeus"));
        }
    }
}

TEST(OnlineImportWrite, UndoIsRefusedOnceADogOrAnOwnerChangedAndNamesACopyItCouldNotUse)
{
    const struct {
        const char* name;
        dbf::TTzDbf Tdmod::*changed;
        const char* fault;
    } cases[] = {
        {"dog master", &Tdmod::Dogs, "The dog master has changed since the import, so the import can no longer be taken back."},
        {"owners", &Tdmod::Owners, "The owners table has changed since the import, so the import can no longer be taken back."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFixture f(weekendShow());
        ASSERT_TRUE(importEntries(f.dm, buildPreview(f.dm, table(newDogRows(2)), weekendMapping())).failure.isEmpty());
        dbf::TTzDbf& t = f.dm.*c.changed;
        // Changing a field of record 1 in the dog master or the owners table after the import
        // blocks the undo. The fault names that table, and the refusal leaves every file as it
        // was.
        t.Go(1);
        t.Edit();
        t.SetString(c.changed == &Tdmod::Dogs ? "callname" : "city", "Changed");
        t.Post();
        const TableBytes after = tableBytes(f);
        EXPECT_EQ(undoFault(f.dm), QLatin1String(c.fault));
        f.prompter.clear();
        EXPECT_FALSE(undoLastImport(f.dm));
        EXPECT_EQ(f.prompter.texts(), QStringList{QLatin1String(c.fault)});
        EXPECT_TRUE(tableBytes(f) == after);
    }

    // A copy that is no longer what was kept: the others are put back, and it is named.
    ShowFixture f(weekendShow());
    const TableBytes before = tableBytes(f);
    ASSERT_TRUE(importEntries(f.dm, buildPreview(f.dm, table(newDogRows(2)), weekendMapping())).failure.isEmpty());
    const QFileInfo show(f.showFile());
    const QString ownersCopy = show.absolutePath() + QLatin1Char('/') + show.completeBaseName() + QStringLiteral("-import-owners.BAK");
    QFile copy(ownersCopy);
    // One appended byte makes the owners copy differ from what was kept. undoFault() does not look
    // at the copy, so the undo is tried. It puts back the other two tables, names the copy, and
    // leaves no import to take back.
    ASSERT_TRUE(copy.open(QIODevice::Append));
    copy.write("x");
    copy.close();
    EXPECT_TRUE(undoFault(f.dm).isEmpty()) << undoFault(f.dm).toStdString();
    f.prompter.clear();
    EXPECT_FALSE(undoLastImport(f.dm));
    EXPECT_EQ(f.prompter.texts(),
              QStringList{QStringLiteral("The import could not be taken back whole.  The show and the dog master are as they "
                                         "were before it.\nThe owners table could not be put back: its copy from before the "
                                         "import, %1, is missing or not as it was kept; the owners table holds what the "
                                         "import wrote.")
                              .arg(QDir::toNativeSeparators(ownersCopy))});
    const TableBytes after = tableBytes(f);
    EXPECT_EQ(after.show, before.show);
    EXPECT_EQ(after.dogs, before.dogs);
    EXPECT_NE(after.owners, before.owners);
    EXPECT_EQ(undoFault(f.dm), QStringLiteral("There is no import to take back in this show."));
}

TEST(OnlineImportPreview, BytesReadAsWindows1252AreNotedOnTheRowsOfTheirLines)
{
    ShowFixture f(weekendShow());
    QByteArray bytes = kHeader.join(QLatin1Char(',')).toUtf8() + "\r\n";
    bytes += "R-09-00009,Nova,Nova,Poodle,12,,Cy,Dunn,cy@example.com,12180,\"Level 2 B Run 1 - Sun\nLevel 1 A Run 1 - Sat\",\r\n";
    bytes += "R-08-00008,Jos\xE9\xE2\x80\x99s Caf\xC3\xA9,Pip,Pug,,,Cy,Dunn,cy@example.com,12180,Puppy - Sun,\r\n";
    auto read = csvfile::readCsv(bytes);
    ASSERT_TRUE(std::holds_alternative<csvfile::CsvTable>(read));
    const Preview p = buildPreview(f.dm, std::get<csvfile::CsvTable>(read), weekendMapping());
    ASSERT_EQ(p.rows.size(), 2u);
    EXPECT_TRUE(p.rows[0].notes_.isEmpty()) << p.rows[0].notes_.join(QLatin1Char('|')).toStdString();
    // The stray byte and the UTF-8 sequences in the same cell are each read correctly, so only
    // that row gets a note.
    EXPECT_EQ(p.rows[1].dog, QStringLiteral("José’s Café"));
    EXPECT_EQ(p.rows[1].notes_, QStringList{QStringLiteral("line 4 holds a byte that is not UTF-8, read as \"é\" (Windows-1252)")});
    EXPECT_TRUE(previewLines(p).contains(QStringLiteral("    note: line 4 holds a byte that is not UTF-8, read as \"é\" (Windows-1252)")));
}
