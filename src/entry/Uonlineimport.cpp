/*
 * Turns an online-entry CSV export into show entries. A mapping ties each column header to a field
 * and each class text to a class run of the open show; mappings are saved in, and loaded from,
 * settings sections named "CSV Mapping " plus the mapping name. `buildPreview` reads every row
 * through the mapping and checks it against the show's entries, the dog master and the owners
 * table, without writing anything. `importEntries` first copies the show, dog master and owners
 * files beside the show, then writes the importable rows in batches. If the import fails or is
 * cancelled, it puts the copies back. After a complete import it records counts and digests under
 * "Last Import", which `undoFault`, `undoQuestion` and `undoLastImport` use to take the import
 * back.
 */
#include "entry/Uonlineimport.h"

#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Ulookups.h"
#include "data/Upicklists.h"
#include "data/Uprompter.h"
#include "data/Usavefile.h"
#include "data/Usettings.h"
#include "data/Utables.h"
#include "data/engine/Ucodepage.h"
#include "data/engine/Uplatform.h"
#include "entry/Uentryrules.h"
#include "masters/Uownerrules.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <limits>
#include <set>

namespace onlineimport {

namespace {

// A saved mapping's section name is this prefix followed by the mapping name; `savedMappingNames`
// strips the prefix back off.
const QString kMappingPrefix = QStringLiteral("CSV Mapping ");
// Holds the show file name, the backup name, the counts and the file digests of the last complete
// import. It is emptied before each import starts and after an undo puts any table back.
const QString kLastImport = QStringLiteral("Last Import");

// Trimmed, so padded field values compare by their content in the checks below.
QString peek(const dbf::TTzDbf& t, const char* field, int recNo)
{
    return QString::fromStdString(t.Peek(t.FieldNo(field), recNo)).trimmed();
}

void set(dbf::TTzDbf& t, const char* field, const QString& value)
{
    t.SetString(field, value.toStdString());
}

// The show table's file name, decoded from the local 8-bit file-name encoding.
QString showPathOf(const Tdmod& dm)
{
    return QFile::decodeName(dm.TzDbf1.DbfFileName().c_str());
}

// An unreadable file and an empty one both give an empty array; `keepAside` refuses both.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A SHA-256 hex digest. It is compared with stored digests to tell whether a table file or its
// copy changed since it was kept.
QString digestOf(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A column name reduced to letters and digits in lower case: "Dog's Call-Name" -> "dogscallname".
QString squeezed(const QString& text)
{
    QString out;
    for (const QChar c : text.toLower()) {
        if (c.isLetterOrNumber())
            out += c;
    }
    return out;
}

// The column names each field is known by, squeezed; the first group is matched whole, the
// second anywhere in a name.
struct HeaderWords {
    Field field;
    QStringList whole;
    QStringList within;
};

// Order matters: a guess takes the first field in this list that matches, and a field once taken
// is passed over. Example: "Registered Name of Dog" squeezes to "registerednameofdog". No whole
// word matches it, and in the within pass neither Reg's words nor any earlier entry's are
// contained in it, so Dog's "registeredname" matches.
const std::vector<HeaderWords>& headerWords()
{
    static const std::vector<HeaderWords> words = {
        {Field::Reg, {"reg", "regno", "regnum", "registration", "registrationnumber", "regnumber", "registrationno", "akc", "akcno", "akcnumber", "ukc", "ukcno", "ksrv", "dogreg"}, {"registration", "regnumber", "regno", "akc"}},
        {Field::Dog, {"dog", "dogname", "dogsname", "registeredname", "dogregisteredname", "dogsregisteredname"}, {"registeredname"}},
        {Field::CallName, {"callname", "call", "dogcallname", "dogscallname"}, {"callname"}},
        {Field::Breed, {"breed", "dogbreed", "breedvariety"}, {"breed"}},
        {Field::JumpHeight, {"jumpheight", "jump", "height", "jmpht", "jumpht"}, {"jump"}},
        {Field::BirthDate, {"birthdate", "dob", "dateofbirth", "birthday", "whelped", "whelpdate", "dogdob"}, {"birth"}},
        {Field::TitlesPre, {"titlesbefore", "prefixtitles", "titleprefix", "pretitles", "prefix"}, {"prefix"}},
        {Field::TitlesEnd, {"titles", "titlesafter", "suffixtitles", "titlesuffix", "suffix"}, {"suffix"}},
        {Field::OwnerFirst, {"first", "firstname", "ownerfirst", "ownerfirstname", "ownersfirstname", "handlerfirst",
                             "handlerfirstname", "handlersfirstname", "exhibitorfirst", "exhibitorfirstname", "givenname"},
         {"firstname"}},
        {Field::OwnerLast, {"last", "lastname", "ownerlast", "ownerlastname", "ownerslastname", "surname", "handlerlast",
                            "handlerlastname", "handlerslastname", "exhibitorlast", "exhibitorlastname", "familyname"},
         {"lastname", "surname"}},
        {Field::OwnerName, {"owner", "ownername", "ownersname", "exhibitor", "exhibitorname", "exhibitorsname", "handler",
                            "handlername", "handlersname", "fullname"},
         {}},
        {Field::OwnerAddress, {"address", "street", "owneraddress", "address1", "streetaddress"}, {"address", "street"}},
        {Field::OwnerCity, {"city", "ownercity", "town"}, {"city"}},
        {Field::OwnerState, {"state", "ownerstate", "province", "stateprovince", "st"}, {"state", "province"}},
        {Field::OwnerZip, {"zip", "zipcode", "postalcode", "postcode", "ownerzip"}, {"zip", "postal"}},
        {Field::OwnerCountry, {"country", "ownercountry"}, {"country"}},
        {Field::OwnerPhone, {"phone", "telephone", "ownerphone", "mobile", "cell", "phonenumber", "tel", "telno", "mobileno",
                             "cellphone", "mobilephone"},
         {"phone", "mobile"}},
        {Field::OwnerEmail, {"email", "emailaddress", "owneremail", "mail"}, {"email"}},
        {Field::Owners2, {"coowner", "coowners", "otherowners", "additionalowners", "owner2", "owners2"}, {"coowner", "otherowner", "additionalowner"}},
        {Field::Notes, {"notes", "note", "comments", "comment", "remarks", "specialnotes"}, {"note", "comment"}},
        {Field::Food, {"food", "meal", "lunch", "usefood"}, {"food", "meal", "lunch"}},
        {Field::Worker, {"worker", "volunteer", "willwork"}, {"volunteer", "worker"}},
        {Field::WaitList, {"waitlist", "waitlisted", "waiting", "waitinglist"}, {"wait"}},
        {Field::Class, {"class", "classes", "classentered", "classesentered", "entry", "entries", "run", "trialclass"}, {"class"}},
    };
    return words;
}

// --- Values ------------------------------------------------------------------------------------

// The text as the tables can keep it: each character Windows-1252 lacks becomes its closest
// letter (an accent dropped, "Ł" as "L") or "?"; changed is set when one did.
QString fitCp1252(const QString& text, bool& changed)
{
    // When the whole text converts it is returned unchanged, and `changed` is left as the caller
    // set it. Otherwise each character is tested on its own.
    if (dbf::utf8ToCp1252(text.toStdString()))
        return text;
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one character so that characters outside the Basic
        // Multilingual Plane are tested whole; the `i` step below skips the pair's second half.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString one = text.mid(i, length);
        i += length - 1;
        if (dbf::utf8ToCp1252(one.toStdString())) {
            out += one;
            continue;
        }
        changed = true;
        // Characters that compatibility decomposition does not reduce to a plain letter or hyphen
        // are mapped by hand here.
        static const std::map<char16_t, QString> special = {
            {u'Ł', QStringLiteral("L")}, {u'ł', QStringLiteral("l")}, {u'Đ', QStringLiteral("D")}, {u'đ', QStringLiteral("d")},
            {u'Ø', QStringLiteral("O")}, {u'ı', QStringLiteral("i")}, {u'ħ', QStringLiteral("h")}, {u'ŧ', QStringLiteral("t")},
            {u'\u2010', QStringLiteral("-")}, {u'\u2011', QStringLiteral("-")}, {u'\u2212', QStringLiteral("-")}};
        if (length == 1) {
            if (const auto it = special.find(one.at(0).unicode()); it != special.end()) {
                out += it->second;
                continue;
            }
        }
        QString plain;
        // NFKD splits a character into a base letter and combining marks; the marks are dropped
        // and whatever Windows-1252 holds is kept. Example: "ő" becomes "o", and the ligature "ﬁ"
        // becomes "fi".
        for (const QChar c : one.normalized(QString::NormalizationForm_KD)) {
            if (c.category() != QChar::Mark_NonSpacing && dbf::utf8ToCp1252(QString(c).toStdString()))
                plain += c;
        }
        // A character that leaves nothing usable becomes "?".
        out += plain.isEmpty() ? QStringLiteral("?") : plain;
    }
    return out;
}

bool yes(const QString& text)
{
    // Compared trimmed and in lower case, so " YES " counts as yes.
    static const QStringList words = {"y", "yes", "true", "1", "x", "t", "on", "ja", "oui", "si", "✓", "✔"};
    return words.contains(text.trimmed().toLower());
}

bool no(const QString& text)
{
    // An empty cell counts as no, so an empty flag column causes no note. A text in neither list
    // is read as no, and `buildPreview` notes it.
    static const QStringList words = {"", "n", "no", "false", "0", "f", "off", "-"};
    return words.contains(text.trimmed().toLower());
}

// " 4", " 8", "12" or "16" from "12", "12 in", "12\"", "8 inches"; nullopt for anything else.
std::optional<QString> jumpHeight(const QString& text)
{
    // One or two digits, optionally followed by a unit. "12 in", "8 inches" and "16\"" match;
    // "12.5" and "30 cm" do not.
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d{1,2})\\s*(\"|in|in\\.|inch|inches|'')?\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int value = match.captured(1).toInt();
    if (value != 4 && value != 8 && value != 12 && value != 16)
        return std::nullopt;
    // The value is right-justified to two characters: 4 gives " 4", and 12 stays "12".
    return QString::number(value).rightJustified(2, QLatin1Char(' '));
}

// "YYYYMMDD" from the ways the services write a date; nullopt for one that is none.
std::optional<QString> birthDate(const QString& text)
{
    // Only the first space-separated word is kept, so "3/5/2020 10:00" is read as "3/5/2020".
    const QString t = text.trimmed().section(QLatin1Char(' '), 0, 0);  // a time after the date is dropped
    // The formats are tried in order, and the first valid date wins. "3/5/2020" is read month
    // first, giving "20200305". "2020-3-5" fails the first format and matches "yyyy-M-d", giving
    // the same result.
    for (const char* format : {"M/d/yyyy", "yyyy-M-d", "M-d-yyyy", "d.M.yyyy", "yyyyMMdd", "yyyy/M/d"}) {
        const QDate date = QDate::fromString(t, QString::fromLatin1(format));
        if (date.isValid())
            return date.toString(QStringLiteral("yyyyMMdd"));
    }
    return std::nullopt;
}

// --- Reading rows ---------------------------------------------------------------------------------

struct Columns {
    std::map<Field, int> single;   // a field's column
    std::vector<int> classes;      // the class columns
};

QString captionOf(Field field)
{
    return fieldInfo(field).caption;
}

// Header names are simplified before lookup, matching how mappings store them. A field may have
// only one column, while Class may have many. Any fault returned here stops `buildPreview` before
// it reads a row.
Columns columnsOf(const csvfile::CsvTable& table, const Mapping& mapping, QStringList& faults)
{
    Columns columns;
    std::map<Field, QStringList> given;
    for (int c = 0; c < table.header.size(); ++c) {
        const auto it = mapping.columns.find(simplified(table.header.at(c)));
        if (it == mapping.columns.end() || it->second == Field::Ignore)
            continue;
        if (it->second == Field::Class) {
            columns.classes.push_back(c);
            continue;
        }
        given[it->second] << table.header.at(c);
        // `emplace` keeps the first column given to a field; the later ones are reported as faults
        // below.
        columns.single.emplace(it->second, c);
    }
    for (const auto& [field, names] : given) {
        if (names.size() > 1)
            faults << QStringLiteral("%1 is given to %2 columns: \"%3\"; give it to one.")
                          .arg(captionOf(field))
                          .arg(names.size())
                          .arg(names.join(QStringLiteral("\", \"")));
    }
    if (!given.contains(Field::Reg))
        faults << QStringLiteral("No column gives the %1: it is how entries are told apart.").arg(captionOf(Field::Reg));
    if (columns.classes.empty())
        faults << QStringLiteral("No column gives the %1.").arg(captionOf(Field::Class));
    return columns;
}

QStringList splitClasses(const QString& cell)
{
    // Only semicolons, bars and line breaks separate classes. A comma does not, so "Level 1, Day
    // 2" stays a single text.
    static const QRegularExpression parts(QStringLiteral("[;|\\n\\r]"));
    QStringList texts;
    for (const QString& part : cell.split(parts)) {
        const QString text = simplified(part);
        // Empty parts are dropped, so "A;;B" gives two texts.
        if (!text.isEmpty())
            texts << text;
    }
    return texts;
}

// The width of a text field of the entry, the dog master or the owners table.
struct Width {
    Field field;
    int chars;
};
// The longest text each field can hold. The registration number, jump height and birth date are
// not listed here: they are checked or converted on their own.
constexpr Width kWidths[] = {{Field::Dog, 45},         {Field::CallName, 20},    {Field::Breed, 50},
                             {Field::TitlesPre, 12},   {Field::TitlesEnd, 20},   {Field::OwnerFirst, 25},
                             {Field::OwnerLast, 25},   {Field::OwnerAddress, 40}, {Field::OwnerCity, 30},
                             {Field::OwnerState, 20},  {Field::OwnerZip, 10},    {Field::OwnerCountry, 10},
                             {Field::OwnerPhone, 14},  {Field::OwnerEmail, 60},  {Field::Owners2, 50},
                             {Field::Notes, 80}};

// One row's value of a field, fitted to the tables; what had to change goes to notes.
// The value cut to its field's width, with a note when it was.
QString cutToWidth(Field field, QString value, QStringList& notes)
{
    // The cut text is trimmed, so a cut that lands after a space leaves no trailing blank, and the
    // result may be shorter than the width.
    for (const Width& w : kWidths) {
        if (w.field == field && value.size() > w.chars) {
            notes << QStringLiteral("%1 cut to %2 characters").arg(captionOf(field)).arg(w.chars);
            value = value.left(w.chars).trimmed();
        }
    }
    return value;
}

// Empty when the field has no column or the row is too short to reach it. Otherwise the cell is
// simplified, fitted to Windows-1252, then cut to width, and each step that changes the value adds
// a note. Example: a 50-character registered name becomes 45 characters, with a "cut to 45
// characters" note.
QString valueOf(const QStringList& row, const Columns& columns, Field field, QStringList& notes)
{
    const auto it = columns.single.find(field);
    if (it == columns.single.end() || it->second >= row.size())
        return QString();
    QString value = simplified(row.at(it->second));
    bool changed = false;
    const QString fitted = fitCp1252(value, changed);
    if (changed)
        notes << QStringLiteral("%1 \"%2\" kept as \"%3\"").arg(captionOf(field), value, fitted);
    return cutToWidth(field, fitted, notes);
}

struct OwnerIndex {
    // "LAST|FIRST" -> owner records
    std::map<QString, std::vector<int>> byName;
};

// Case and surrounding spaces are ignored, so " smith" and "SMITH" give the same key part.
QString nameKey(const QString& last, const QString& first)
{
    return last.trimmed().toUpper() + QLatin1Char('|') + first.trimmed().toUpper();
}

// Records marked deleted (first field "*") are left out. One name can map to several owner
// records.
OwnerIndex ownerIndex(const dbf::TTzDbf& owners)
{
    OwnerIndex index;
    for (int rec = 1; rec <= owners.RecordCount(); ++rec) {
        if (owners.Peek(0, rec) != "*")
            index.byName[nameKey(peek(owners, "last", rec), peek(owners, "first", rec))].push_back(rec);
    }
    return index;
}

// A known owner: the same name and the same e-mail, or the same name and the same zip.
QString knownOwner(const dbf::TTzDbf& owners, const OwnerIndex& index, const OwnerData& owner)
{
    const auto it = index.byName.find(nameKey(owner.last, owner.first));
    if (it == index.byName.end())
        return QString();
    for (const int rec : it->second) {
        const bool email = !owner.email.isEmpty() && peek(owners, "email", rec).compare(owner.email, Qt::CaseInsensitive) == 0;
        const bool zip = !owner.zip.isEmpty() && peek(owners, "zip", rec).compare(owner.zip, Qt::CaseInsensitive) == 0;
        if (email || zip)
            return peek(owners, "owner_id", rec);
    }
    return QString();
}

// What the dog master holds of a dog beside what the file says, field by field.
struct DogValue {
    Field field;
    QString master;
    QString file;
};

// The file's height is trimmed so that " 8" compares equal to the master's trimmed "8".
std::vector<DogValue> dogValues(const PreviewRow& row, const dbf::TTzDbf& dogs, int rec)
{
    return {{Field::Dog, peek(dogs, "dog", rec), row.dog},
            {Field::Breed, peek(dogs, "breed", rec), row.breed},
            {Field::CallName, peek(dogs, "callname", rec), row.callName},
            {Field::JumpHeight, peek(dogs, "jmp_ht", rec), row.height.trimmed()},
            {Field::TitlesPre, peek(dogs, "titles_pre", rec), row.titlesPre},
            {Field::TitlesEnd, peek(dogs, "titles_end", rec), row.titlesEnd},
            {Field::BirthDate, peek(dogs, "bdate", rec), row.birthDate},
            {Field::Owners2, peek(dogs, "owner2", rec), row.owners2}};
}

// A value the file gives that the dog master does not hold as it is.
bool newValue(const DogValue& v)
{
    // Case is ignored, and an empty file value never counts, so an empty cell never reads as
    // clearing a master value.
    return !v.file.isEmpty() && v.master.compare(v.file, Qt::CaseInsensitive) != 0;
}

// A value the dog master holds otherwise is a difference; one it lacks is an addition.
void compareWithDogMaster(PreviewRow& row, const dbf::TTzDbf& dogs, int rec)
{
    // For example, a breed that the master leaves empty and the file gives becomes an addition,
    // while a different call name becomes a difference.
    for (const DogValue& v : dogValues(row, dogs, rec)) {
        if (!newValue(v))
            continue;
        if (v.master.isEmpty())
            row.additions << QStringLiteral("%1 \"%2\"").arg(captionOf(v.field), v.file);
        else
            row.differences << QStringLiteral("%1 \"%2\" in the dog master, \"%3\" in the file").arg(captionOf(v.field), v.master, v.file);
    }
}

// The owner the file gives a known dog beside the one its master record names.
void compareOwners(PreviewRow& row, const dbf::TTzDbf& owners, const QString& masterOwner)
{
    // Nothing is noted when the file gives no owner name, or when it resolves to the owner the
    // master already names.
    if ((row.owner.first.isEmpty() && row.owner.last.isEmpty()) || row.ownerId == masterOwner)
        return;
    // The text reads like "\"First Last\" (a new owner)", or shows the matched owner id in
    // brackets.
    const QString file = QStringLiteral("\"%1 %2\"%3")
                             .arg(row.owner.first, row.owner.last,
                                  row.ownerId.isEmpty() ? QStringLiteral(" (a new owner)") : QStringLiteral(" (%1)").arg(row.ownerId));
    if (masterOwner.isEmpty())
        row.additions << QStringLiteral("Owner ") + file;
    else
        row.differences << QStringLiteral("Owner \"%1\" (%2) in the dog master, %3 in the file")
                               .arg(ownerNameIn(owners, masterOwner), masterOwner, file);
}

// A note on the row for each byte of its lines that a UTF-8 file held outside any character.
void noteStrayBytes(const csvfile::CsvTable& table, std::size_t r, QStringList& notes)
{
    // A row runs from its own first line to the line before the next row's first line, or to the
    // end for the last row. The lower bound assumes `strayBytes` is sorted by line.
    const int first = table.lines[r];
    const int next = r + 1 < table.lines.size() ? table.lines[r + 1] : std::numeric_limits<int>::max();
    auto it = std::lower_bound(table.strayBytes.begin(), table.strayBytes.end(), first,
                               [](const csvfile::StrayByte& stray, int line) { return stray.line < line; });
    for (; it != table.strayBytes.end() && it->line < next; ++it)
        notes << QStringLiteral("line %1 holds a byte that is not UTF-8, read as \"%2\" (Windows-1252)").arg(it->line).arg(it->read);
}

// Fills the empty values of into from from; a value both hold differently is noted.
void mergeText(QString& into, const QString& from, const QString& what, int line, QStringList& notes)
{
    if (into.isEmpty())
        into = from;
    else if (!from.isEmpty() && into != from)
        notes << QStringLiteral("%1 \"%2\" on line %3 left for \"%4\"").arg(what, from).arg(line).arg(into);
}

}  // namespace

// --- Fields and mappings -----------------------------------------------------------------------------

const std::vector<FieldInfo>& fieldInfos()
{
    // The order must match the `Field` enumeration, because `fieldInfo` indexes this list by the
    // enum's value. The key is what saved mappings store for a field.
    static const std::vector<FieldInfo> infos = {
        {Field::Ignore, QStringLiteral("ignore"), QStringLiteral("(not imported)")},
        {Field::Reg, QStringLiteral("reg"), QStringLiteral("Registration Number")},
        {Field::Dog, QStringLiteral("dog"), QStringLiteral("Registered Name")},
        {Field::CallName, QStringLiteral("callname"), QStringLiteral("Call Name")},
        {Field::Breed, QStringLiteral("breed"), QStringLiteral("Breed")},
        {Field::JumpHeight, QStringLiteral("jmp_ht"), QStringLiteral("Jump Height")},
        {Field::BirthDate, QStringLiteral("bdate"), QStringLiteral("Birth Date")},
        {Field::TitlesPre, QStringLiteral("titles_pre"), QStringLiteral("Title Prefix")},
        {Field::TitlesEnd, QStringLiteral("titles_end"), QStringLiteral("Titles Suffix")},
        {Field::OwnerFirst, QStringLiteral("first"), QStringLiteral("Owner First Name")},
        {Field::OwnerLast, QStringLiteral("last"), QStringLiteral("Owner Last Name")},
        {Field::OwnerName, QStringLiteral("ownername"), QStringLiteral("Owner Whole Name")},
        {Field::OwnerAddress, QStringLiteral("address"), QStringLiteral("Owner Address")},
        {Field::OwnerCity, QStringLiteral("city"), QStringLiteral("Owner City")},
        {Field::OwnerState, QStringLiteral("state"), QStringLiteral("Owner State")},
        {Field::OwnerZip, QStringLiteral("zip"), QStringLiteral("Owner Zip")},
        {Field::OwnerCountry, QStringLiteral("country"), QStringLiteral("Owner Country")},
        {Field::OwnerPhone, QStringLiteral("phone"), QStringLiteral("Owner Phone")},
        {Field::OwnerEmail, QStringLiteral("email"), QStringLiteral("Owner E-mail")},
        {Field::Owners2, QStringLiteral("owner2"), QStringLiteral("Further Owners")},
        {Field::Notes, QStringLiteral("notes"), QStringLiteral("Notes")},
        {Field::Food, QStringLiteral("use_food"), QStringLiteral("Food")},
        {Field::Worker, QStringLiteral("worker"), QStringLiteral("Worker")},
        {Field::WaitList, QStringLiteral("waitlist"), QStringLiteral("Wait List")},
        {Field::Class, QStringLiteral("class"), QStringLiteral("Class")},
    };
    return infos;
}

const FieldInfo& fieldInfo(Field field)
{
    // `at` throws std::out_of_range for a value past the end of the list.
    return fieldInfos().at(static_cast<std::size_t>(field));
}

QString simplified(const QString& text)
{
    return text.simplified();
}

// Returns {first, last}. With a comma, the part before it is the last name: "Berg, Jo Ann" gives
// first "Jo Ann" and last "Berg". Without one, the last word and any lower-case words just before
// it form the last name, and at least one word is always left for the first name. "Jo van der
// Berg" gives first "Jo" and last "van der Berg". A single word becomes the last name alone.
std::pair<QString, QString> splitWholeName(const QString& name)
{
    const QString whole = name.simplified();
    if (const qsizetype comma = whole.indexOf(QLatin1Char(',')); comma >= 0)
        return {whole.mid(comma + 1).trimmed(), whole.left(comma).trimmed()};
    QStringList words = whole.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2)
        return {QString(), whole};
    qsizetype lastFrom = words.size() - 1;
    while (lastFrom > 1 && words.at(lastFrom - 1).front().isLower())
        --lastFrom;
    return {words.mid(0, lastFrom).join(QLatin1Char(' ')), words.mid(lastFrom).join(QLatin1Char(' '))};
}

std::map<QString, Field> guessColumns(const QStringList& header)
{
    std::map<QString, Field> guess;
    std::set<Field> taken;
    // Every header gets a whole-word try before any within-a-name try, so a whole match on a later
    // column beats a partial match on an earlier one.
    const auto pass = [&](bool whole) {
        for (const QString& name : header) {
            const QString key = simplified(name);
            // A header that is already guessed, or another with the same simplified name, is
            // skipped.
            if (guess.contains(key))
                continue;
            const QString s = squeezed(name);
            for (const HeaderWords& words : headerWords()) {
                // Class can be guessed for several columns; every other field goes to one column
                // at most.
                if (words.field != Field::Class && taken.contains(words.field))
                    continue;
                const bool hit = whole ? words.whole.contains(s)
                                       : std::any_of(words.within.begin(), words.within.end(),
                                                     [&s](const QString& w) { return s.contains(w); });
                if (hit) {
                    guess[key] = words.field;
                    taken.insert(words.field);
                    break;
                }
            }
        }
    };
    pass(true);
    pass(false);
    return guess;
}

// Empty when the open show's dates cannot be found. The number of days is clamped to
// 1..`kMaxDays`. Each offered run becomes one target, or two (A and B) for a class with divisions.
// Its text is prefixed with the day and its date, such as "Day 2 (date) " plus the field
// description.
std::vector<ClassTarget> classTargets(Tdmod& dm)
{
    std::vector<ClassTarget> targets;
    if (!dm.goToOpenShowDates())
        return targets;
    const int days = std::clamp(static_cast<int>(dm.ShowDates.AsInteger("num_days")), 1, codes::kMaxDays);
    for (int day = 1; day <= days; ++day) {
        const QString dayText = QStringLiteral("Day %1 (%2) ").arg(day).arg(dm.showDateOfDay(day));
        for (const ClassRun& run : offeredRuns(dm.ShowDates, dm.ShowDates.RecNo(), day)) {
            // The first two characters of a run code are the class code, and the last character is
            // the run number.
            const QString code = run.code.left(2);
            const int number = run.code.right(1).toInt();
            const codes::ClassInfo* info = codes::findClass(code);
            const QString divisions = info && info->hasDivisions ? QStringLiteral("AB") : QStringLiteral(" ");
            for (const QChar division : divisions) {
                const QString field = codes::classFieldName(codes::ClassField{day, code, division, number});
                targets.push_back({field, dayText + codes::fieldDescription(field)});
            }
        }
    }
    return targets;
}

QString guessClass(const QString& classText, Tdmod& dm, const std::vector<ClassTarget>& targets)
{
    // The text is lower-cased, each run of other characters becomes one space, and it is padded
    // with a space at each end, so the patterns below can use spaces as word bounds. Example:
    // "Level 2B - Sat" becomes " level 2b sat ".
    const QString t = QStringLiteral(" ") + classText.toLower().replace(QRegularExpression(QStringLiteral("[^a-z0-9/.]+")), QStringLiteral(" "))
                      + QStringLiteral(" ");
    const auto has = [&t](const char* pattern) {
        return QRegularExpression(QString::fromLatin1(pattern)).match(t).hasMatch();
    };
    // The class: the junior and special classes by name, the levels by number.
    QString code;
    // The junior and special classes are tried before the level numbers. " pre ?j" has no trailing
    // space, so "pre junior" and "prej" both match it.
    if (has(" pre ?j"))
        code = QStringLiteral("JP");
    else if (has(" (jr|junior) ?novice "))
        code = QStringLiteral("J1");
    else if (has(" (jr|junior) ?intermediate "))
        code = QStringLiteral("J2");
    else if (has(" (jr|junior) ?senior "))
        code = QStringLiteral("J3");
    else if (has(" puppy "))
        code = QStringLiteral("LP");
    else if (has(" veteran "))
        code = QStringLiteral("LV");
    else if (const QRegularExpressionMatch m =
                 QRegularExpression(QStringLiteral(" (?:level|lvl|l) ?(1|2|3|i{1,3})(a|b)? ")).match(t);
             m.hasMatch()) {
        // Roman numerals are mapped to digits: "lvl ii" gives "L2". In " level 2b ", group 1 is
        // "2", and the optional letter lets the division follow the number.
        const QString n = m.captured(1);
        code = QStringLiteral("L") + (n == QLatin1String("i") ? QStringLiteral("1") : n == QLatin1String("ii") ? QStringLiteral("2")
                                      : n == QLatin1String("iii")                  ? QStringLiteral("3")
                                                                                   : n);
    }
    if (code.isEmpty())
        return QString();
    QChar division = QLatin1Char(' ');
    // A class with divisions needs an A or B in the text, either after the level, after
    // "div"/"division", or as a word on its own; without one the text stays unmapped. Only one
    // alternative can match, so joining the three captures gives its letter: " level 2b sat "
    // gives 'B'.
    if (codes::findClass(code)->hasDivisions) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(" (?:l|level|lvl) ?[123i]+ ?(a|b) | (?:div|division) ?(a|b) | (a|b) ")).match(t);
        if (!m.hasMatch())
            return QString();
        const QString d = m.captured(1) + m.captured(2) + m.captured(3);
        division = d.at(0).toUpper();
    }
    // The day: "day 2", a weekday or a date of the show; the only day of a one-day show.
    std::vector<int> days;
    // The days the show actually offers, taken from the targets.
    std::set<int> showDays;
    for (const ClassTarget& target : targets)
        showDays.insert(codes::parseClassField(target.field)->day);
    // An explicit "day N" counts whether or not the show has that day; a day it lacks then finds
    // no run below.
    if (const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(" day ?(\\d) ")).match(t); m.hasMatch())
        days.push_back(m.captured(1).toInt());
    // A show day also counts when the text names its weekday in long or three-letter form, or
    // gives its date as M/d, MM/dd or ISO.
    for (const int day : showDays) {
        const QDate date = QDate::fromString(dm.showDateOfDay(day), QStringLiteral("MM/dd/yyyy"));
        if (!date.isValid())
            continue;
        const QString longName = QLocale::c().dayName(date.dayOfWeek(), QLocale::LongFormat).toLower();
        const QString shortName = longName.left(3);
        if (t.contains(QLatin1Char(' ') + longName + QLatin1Char(' ')) || t.contains(QLatin1Char(' ') + shortName + QLatin1Char(' '))
            || t.contains(date.toString(QStringLiteral("M/d"))) || t.contains(date.toString(QStringLiteral("MM/dd")))
            || t.contains(date.toString(QStringLiteral("yyyy-MM-dd"))))
            days.push_back(day);
    }
    // Duplicates are removed so that "day 2" plus that day's weekday is still one day. Two
    // different days leave the text unmapped.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    // With no day named, a one-day show's only day is used.
    if (days.empty() && showDays.size() == 1)
        days.push_back(*showDays.begin());
    if (days.size() != 1)
        return QString();
    // The run: "run 2", "r2", "trial 2"; the only run of the class that day.
    std::vector<QString> runs;
    for (const ClassTarget& target : targets) {
        const codes::ClassField f = *codes::parseClassField(target.field);
        if (f.day == days.front() && f.classCode == code && f.division == division)
            runs.push_back(target.field);
    }
    // When a run number is given it must exist that day, otherwise the text stays unmapped rather
    // than falling back to the only run.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(" (?:run|r|trial|t) ?(\\d) ")).match(t);
    if (m.hasMatch()) {
        for (const QString& field : runs) {
            if (codes::parseClassField(field)->run == m.captured(1).toInt())
                return field;
        }
        return QString();
    }
    return runs.size() == 1 ? runs.front() : QString();
}

// Each distinct class text, in order of first appearance, with the number of rows naming it. A
// text repeated within one row counts once. Column faults are ignored here; the preview reports
// them.
std::vector<ClassText> classTexts(const csvfile::CsvTable& table, const Mapping& mapping)
{
    QStringList faults;
    const Columns columns = columnsOf(table, mapping, faults);
    std::vector<ClassText> texts;
    std::map<QString, std::size_t> at;
    for (const QStringList& row : table.rows) {
        std::set<QString> inRow;
        for (const int c : columns.classes) {
            if (c >= row.size())
                continue;
            for (const QString& text : splitClasses(row.at(c))) {
                if (!inRow.insert(text).second)
                    continue;
                const auto [it, added] = at.emplace(text, texts.size());
                if (added)
                    texts.push_back({text, 0});
                ++texts[it->second].rows;
            }
        }
    }
    return texts;
}

// The bracket, equals, semicolon and hash characters, and control characters, have meaning in an
// INI file's section and key lines, so they are refused. The 40-character limit applies after
// trimming.
QString mappingNameFault(const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return QStringLiteral("Give the mapping a name, such as the entry service's.");
    if (n.size() > 40)
        return QStringLiteral("A mapping's name is at most 40 characters long.");
    static const QRegularExpression bad(QStringLiteral("[\\[\\]=;#\\x00-\\x1f]"));
    if (bad.match(n).hasMatch())
        return QStringLiteral("A mapping's name cannot hold [ ] = ; # or control characters.");
    return QString();
}

QStringList savedMappingNames(const GenDefs& settings)
{
    QStringList names;
    for (const QString& section : settings.ini().sectionNames()) {
        if (section.startsWith(kMappingPrefix))
            names << section.mid(kMappingPrefix.size());
    }
    return names;
}

// nullopt when the section is missing or empty. Columns are read as Column1/Field1,
// Column2/Field2, and so on, until the first missing ColumnN. A field key that is not known is
// dropped. A run that is "none" or not a class field becomes empty, meaning the class is not
// imported.
std::optional<Mapping> loadMapping(const GenDefs& settings, const QString& name)
{
    const auto keys = settings.ini().readSection(kMappingPrefix + name.trimmed());
    if (keys.empty())
        return std::nullopt;
    std::map<QString, QString> values(keys.begin(), keys.end());
    Mapping mapping;
    mapping.name = name.trimmed();
    for (int i = 1; values.contains(QStringLiteral("Column%1").arg(i)); ++i) {
        const QString key = values[QStringLiteral("Field%1").arg(i)];
        const auto info = std::find_if(fieldInfos().begin(), fieldInfos().end(), [&key](const FieldInfo& f) { return f.key == key; });
        if (info != fieldInfos().end())
            mapping.columns[simplified(values[QStringLiteral("Column%1").arg(i)])] = info->field;
    }
    for (int i = 1; values.contains(QStringLiteral("ClassText%1").arg(i)); ++i) {
        const QString run = values[QStringLiteral("ClassRun%1").arg(i)].trimmed().toUpper();
        mapping.classes[simplified(values[QStringLiteral("ClassText%1").arg(i)])] =
            codes::classFieldPosition(run) != 0 ? run : QString();
    }
    return mapping;
}

// Keys are numbered from 1 without gaps, as `loadMapping` expects. Ignored columns are not stored,
// and an empty run is stored as "none".
bool saveMapping(const GenDefs& settings, const Mapping& mapping)
{
    if (!mappingNameFault(mapping.name).isEmpty())
        return false;
    std::vector<std::pair<QString, QString>> keys;
    int n = 0;
    for (const auto& [column, field] : mapping.columns) {
        if (field == Field::Ignore)
            continue;
        ++n;
        keys.emplace_back(QStringLiteral("Column%1").arg(n), column);
        keys.emplace_back(QStringLiteral("Field%1").arg(n), fieldInfo(field).key);
    }
    n = 0;
    for (const auto& [text, run] : mapping.classes) {
        ++n;
        keys.emplace_back(QStringLiteral("ClassText%1").arg(n), text);
        keys.emplace_back(QStringLiteral("ClassRun%1").arg(n), run.isEmpty() ? QStringLiteral("none") : run);
    }
    // A mapping with nothing in it is still kept under its name.
    if (keys.empty())
        keys.emplace_back(QStringLiteral("Columns"), QStringLiteral("0"));
    // True only when the settings file took the section.
    return settings.ini().replaceSection(kMappingPrefix + mapping.name.trimmed(), keys);
}

// --- Preview ---------------------------------------------------------------------------------

QString PreviewRow::status() const
{
    // The checks run in order: errors, then a skipped repeat entry, then the dog and owner state.
    // Example: "Known dog (2 differences), known owner, entered again".
    if (!errors.isEmpty())
        return QStringLiteral("Error: ") + errors.join(QStringLiteral("; "));
    if (inShow != 0 && !chosen)
        return QStringLiteral("In the show already (record %1): skipped").arg(inShow);
    QString dogText = QStringLiteral("New dog");
    if (knownDog) {
        dogText = differences.isEmpty() ? QStringLiteral("Known dog")
                                        : QStringLiteral("Known dog (%1 difference%2)")
                                              .arg(differences.size())
                                              .arg(differences.size() == 1 ? QString() : QStringLiteral("s"));
    }
    QString text = dogText + (ownerId.isEmpty() ? QStringLiteral(", new owner") : QStringLiteral(", known owner"));
    if (inShow != 0)
        text += QStringLiteral(", entered again");
    return text;
}

int Preview::importable() const
{
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const PreviewRow& r) { return r.importable(); }));
}

// Faults in the column mapping stop this function before any table is opened. Progress is asked
// every 256 rows, starting with row 0; a refusal clears the rows and marks the preview cancelled.
// Rows are read first, with repeated registration numbers merged, and then each entry is checked
// against the show, the dog master and the owners.
Preview buildPreview(Tdmod& dm, const csvfile::CsvTable& table, const Mapping& mapping, const std::function<bool(int, int)>& progress)
{
    Preview preview;
    const Columns columns = columnsOf(table, mapping, preview.faults);
    if (!preview.faults.isEmpty())
        return preview;
    dm.openDogs();
    dm.openOwners();
    std::set<QString> offered;
    for (const ClassTarget& target : classTargets(dm))
        offered.insert(target.field);

    // The entries of the show by registration number.
    std::map<QString, int> inShow;
    const dbf::TTzDbf& entries = dm.TzDbf1;
    // An entry table that is not open gives an empty list. For a repeated registration number,
    // `emplace` keeps the lowest record.
    for (int rec = 1; entries.Active() && rec <= entries.RecordCount(); ++rec) {
        if (entries.Peek(0, rec) != "*")
            inShow.emplace(peek(entries, "reg", rec).toUpper(), rec);
    }
    const OwnerIndex owners = ownerIndex(dm.Owners);
    std::map<QString, std::size_t> byReg;

    const int total = static_cast<int>(table.rows.size());
    for (int r = 0; r < total; ++r) {
        if (progress && r % 256 == 0 && !progress(r, total)) {
            preview.cancelled = true;
            preview.rows.clear();
            return preview;
        }
        const QStringList& cells = table.rows[static_cast<std::size_t>(r)];
        const int line = table.lines[static_cast<std::size_t>(r)];
        PreviewRow row;
        row.lines.push_back(line);
        // Extra fields make the row an error; missing fields only add a note, because they read as
        // empty.
        if (cells.size() > table.header.size())
            row.errors << QStringLiteral("line %1 has %2 fields where the header has %3").arg(line).arg(cells.size()).arg(table.header.size());
        else if (cells.size() < table.header.size())
            row.notes_ << QStringLiteral("line %1 has %2 fields where the header has %3: the missing ones are read as empty")
                              .arg(line)
                              .arg(cells.size())
                              .arg(table.header.size());
        QStringList& notes = row.notes_;
        noteStrayBytes(table, static_cast<std::size_t>(r), notes);
        // The registration number is not fitted or cut like other values; its length and
        // characters are checked once all rows are read.
        row.reg = simplified(columns.single.contains(Field::Reg) && columns.single.at(Field::Reg) < cells.size()
                                 ? cells.at(columns.single.at(Field::Reg))
                                 : QString());
        row.dog = valueOf(cells, columns, Field::Dog, notes);
        row.callName = valueOf(cells, columns, Field::CallName, notes);
        row.breed = valueOf(cells, columns, Field::Breed, notes);
        row.titlesPre = valueOf(cells, columns, Field::TitlesPre, notes);
        row.titlesEnd = valueOf(cells, columns, Field::TitlesEnd, notes);
        row.owners2 = valueOf(cells, columns, Field::Owners2, notes);
        row.notes = valueOf(cells, columns, Field::Notes, notes);
        row.owner = {valueOf(cells, columns, Field::OwnerFirst, notes),   valueOf(cells, columns, Field::OwnerLast, notes),
                     valueOf(cells, columns, Field::OwnerAddress, notes), valueOf(cells, columns, Field::OwnerCity, notes),
                     valueOf(cells, columns, Field::OwnerState, notes),   valueOf(cells, columns, Field::OwnerZip, notes),
                     valueOf(cells, columns, Field::OwnerCountry, notes), valueOf(cells, columns, Field::OwnerPhone, notes),
                     valueOf(cells, columns, Field::OwnerEmail, notes)};
        // A whole name fills only what the first and last name columns leave empty.
        if (const QString whole = valueOf(cells, columns, Field::OwnerName, notes); !whole.isEmpty()) {
            // The first name is taken from the whole name only when both name columns are empty.
            // The last name is taken whenever the last-name column is empty, so a row with only a
            // first-name column keeps its own first name.
            const auto [first, last] = splitWholeName(whole);
            if (row.owner.first.isEmpty() && row.owner.last.isEmpty())
                row.owner.first = cutToWidth(Field::OwnerFirst, first, notes);
            if (row.owner.last.isEmpty())
                row.owner.last = cutToWidth(Field::OwnerLast, last, notes);
        }
        for (auto [field, flag] : {std::pair{Field::Food, &row.food}, std::pair{Field::Worker, &row.worker},
                                   std::pair{Field::WaitList, &row.waitList}}) {
            const QString text = valueOf(cells, columns, field, notes);
            *flag = yes(text);
            if (!*flag && !no(text))
                notes << QStringLiteral("%1 \"%2\" read as no").arg(captionOf(field), text);
        }
        if (const QString height = valueOf(cells, columns, Field::JumpHeight, notes); !height.isEmpty()) {
            if (const std::optional<QString> h = jumpHeight(height))
                row.height = *h;
            else
                row.errors << QStringLiteral("jump height \"%1\" is not 4, 8, 12 or 16").arg(height);
        }
        if (const QString date = valueOf(cells, columns, Field::BirthDate, notes); !date.isEmpty()) {
            if (const std::optional<QString> d = birthDate(date))
                row.birthDate = *d;
            else
                row.errors << QStringLiteral("birth date \"%1\" is not a date").arg(date);
        }
        for (const int c : columns.classes) {
            if (c >= cells.size())
                continue;
            for (const QString& text : splitClasses(cells.at(c))) {
                // Class texts are simplified both here and in saved mappings, so the lookup
                // compares like with like. A text mapped to an empty run is left out without an
                // error, and a run already taken is not added again.
                const auto it = mapping.classes.find(text);
                if (it == mapping.classes.end())
                    row.errors << QStringLiteral("class \"%1\" is not mapped").arg(text);
                else if (it->second.isEmpty())
                    continue;
                else if (!offered.contains(it->second))
                    row.errors << QStringLiteral("class \"%1\" is %2, which this show does not offer on day %3")
                                      .arg(text, codes::fieldDescription(it->second))
                                      .arg(codes::parseClassField(it->second)->day);
                else if (!row.classFields.contains(it->second))
                    row.classFields << it->second;
            }
        }

        // A second row of a dog already read adds its classes to that entry.
        const QString regUpper = row.reg.toUpper();
        // Rows without a registration number are never merged; each one stays as its own error
        // row.
        if (!row.reg.isEmpty()) {
            if (const auto seen = byReg.find(regUpper); seen != byReg.end()) {
                // Indexes into `rows` stay valid because rows are only appended.
                PreviewRow& first = preview.rows[seen->second];
                first.lines.push_back(line);
                for (const QString& field : row.classFields) {
                    if (!first.classFields.contains(field))
                        first.classFields << field;
                }
                QStringList& merged = first.notes_;
                for (auto [into, from, field] :
                     {std::tuple{&first.dog, row.dog, Field::Dog}, std::tuple{&first.callName, row.callName, Field::CallName},
                      std::tuple{&first.breed, row.breed, Field::Breed}, std::tuple{&first.height, row.height, Field::JumpHeight},
                      std::tuple{&first.birthDate, row.birthDate, Field::BirthDate},
                      std::tuple{&first.owner.last, row.owner.last, Field::OwnerLast},
                      std::tuple{&first.owner.first, row.owner.first, Field::OwnerFirst}})
                    mergeText(*into, from, captionOf(field), line, merged);
                // The same dog's rows repeat its values, and so what was changed to fit them.
                for (const QString& error : row.errors) {
                    if (!first.errors.contains(error))
                        first.errors << error;
                }
                for (const QString& note : row.notes_) {
                    if (!merged.contains(note))
                        merged << note;
                }
                continue;
            }
            byReg.emplace(regUpper, preview.rows.size());
        }
        preview.rows.push_back(std::move(row));
    }

    // Each entry against the show, the dog master and the owners.
    for (PreviewRow& row : preview.rows) {
        // Class fields are put in their position order, whatever order the file listed them in.
        std::sort(row.classFields.begin(), row.classFields.end(),
                  [](const QString& a, const QString& b) { return codes::classFieldPosition(a) < codes::classFieldPosition(b); });
        // The registration number problem is put first in the row's errors so that it leads the
        // status.
        if (row.reg.isEmpty())
            row.errors.prepend(QStringLiteral("no registration number"));
        else if (row.reg.size() > 12)
            row.errors.prepend(QStringLiteral("registration number \"%1\" is longer than 12 characters").arg(row.reg));
        else if (!dbf::utf8ToCp1252(row.reg.toStdString()))
            row.errors.prepend(QStringLiteral("registration number \"%1\" holds characters the tables cannot keep").arg(row.reg));
        // The dog is found by its registration key in upper case; zero means it is not in the
        // master.
        const int dogRec = row.reg.isEmpty() ? 0 : dm.Dogs.FindRecNo("REGNUM", picklists::regKey(row.reg).toUpper().toStdString());
        row.knownDog = dogRec != 0;
        QString masterHeight;
        if (row.knownDog) {
            compareWithDogMaster(row, dm.Dogs, dogRec);
            masterHeight = peek(dm.Dogs, "jmp_ht", dogRec);
        }
        // With no owner name in the file, a known dog takes the owner its master record names; a
        // new dog is an error.
        if (row.owner.first.isEmpty() && row.owner.last.isEmpty()) {
            if (row.knownDog)
                row.ownerId = peek(dm.Dogs, "owner_id", dogRec);
            else
                row.errors << QStringLiteral("no owner name");
        } else {
            row.ownerId = knownOwner(dm.Owners, owners, row.owner);
            // The owner the dog master gives a known dog, by name alone: its record may lack
            // the e-mail and zip the file has.
            if (row.ownerId.isEmpty() && row.knownDog) {
                const QString id = peek(dm.Dogs, "owner_id", dogRec);
                const int rec = id.isEmpty() ? 0 : dm.Owners.FindRecNo("OWNERID", id.toStdString());
                if (rec != 0 && nameKey(peek(dm.Owners, "last", rec), peek(dm.Owners, "first", rec)) == nameKey(row.owner.last, row.owner.first))
                    row.ownerId = id;
            }
            if (row.knownDog)
                compareOwners(row, dm.Owners, peek(dm.Dogs, "owner_id", dogRec));
        }
        // Added only when nothing else is wrong, so a row whose classes are all unmapped is not
        // reported twice.
        if (row.classFields.isEmpty() && row.errors.isEmpty())
            row.errors << QStringLiteral("enters no class of this show");
        const auto needing = std::find_if(row.classFields.begin(), row.classFields.end(),
                                          [](const QString& f) { return codes::needsJumpHeight(f); });
        const bool badHeight = std::any_of(row.errors.begin(), row.errors.end(),
                                           [](const QString& e) { return e.startsWith(QLatin1String("jump height")); });
        // A jump height is needed for some classes. The file's height or the master's is enough,
        // and an unreadable height is already reported, so it is not reported again here.
        if (needing != row.classFields.end() && row.height.trimmed().isEmpty() && masterHeight.isEmpty() && !badHeight)
            row.errors << QStringLiteral("no jump height, which %1 needs").arg(codes::fieldDescription(*needing));
        // Set after the checks. `status()` then skips the row, unless it is chosen, even when it
        // has no errors.
        if (const auto it = inShow.find(row.reg.toUpper()); !row.reg.isEmpty() && it != inShow.end())
            row.inShow = it->second;
    }
    return preview;
}

QStringList previewLines(const Preview& preview)
{
    QStringList lines;
    for (const QString& fault : preview.faults)
        lines << fault;
    for (const PreviewRow& row : preview.rows) {
        QStringList at;
        for (const int line : row.lines)
            at << QString::number(line);
        lines << QStringLiteral("Line %1  %2  %3  (%4 %5)  %6 class run%7: %8")
                     .arg(at.join(QLatin1Char(',')), row.reg.isEmpty() ? QStringLiteral("-") : row.reg, row.dog, row.owner.first,
                          row.owner.last)
                     .arg(row.classFields.size())
                     .arg(row.classFields.size() == 1 ? QString() : QStringLiteral("s"))
                     .arg(row.status());
        for (const QString& difference : row.differences)
            lines << QStringLiteral("    differs: ") + difference;
        for (const QString& addition : row.additions)
            lines << QStringLiteral("    adds: ") + addition;
        // Shown only for rows that will be imported and for which an update of the dog master is
        // offered.
        if (row.offersUpdate() && row.importable())
            lines << (row.updateKnown ? QStringLiteral("    the dog master takes the file's values")
                                      : QStringLiteral("    the dog master is left as it is"));
        for (const QString& note : row.notes_)
            lines << QStringLiteral("    note: ") + note;
    }
    return lines;
}

// --- Import --------------------------------------------------------------------------------------

namespace {

// "a", "a and b", "a, b and c".
QString listed(const QStringList& items)
{
    if (items.size() < 2)
        return items.join(QString());
    // Example: {a, b, c} gives "a, b and c".
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

// "The show is as it was before it.", "The show and the dog master are as they were before it."
QString asBefore(const QStringList& names)
{
    // One name takes the singular verb phrase, and several take the plural one.
    return QStringLiteral("%1 %2 before it.")
        .arg(capitalised(listed(names)), names.size() == 1 ? QStringLiteral("is as it was") : QStringLiteral("are as they were"));
}

QString counted(int n, const QString& one, const QString& many)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

}  // namespace

// The outcome line appears only after a failure or cancel, followed by the tables that could not
// be put back. The counts follow, worded as planned or done. Skipped entries are totalled and then
// listed by reason.
QStringList Summary::lines() const
{
    QStringList out;
    QString outcome;
    if (!failure.isEmpty())
        outcome = QStringLiteral("The import stopped: %1.").arg(failure);
    else if (cancelled)
        outcome = QStringLiteral("The import was cancelled.");
    if (!outcome.isEmpty()) {
        if (!putBack.isEmpty())
            outcome += QStringLiteral("  ") + asBefore(putBack);
        out << outcome << notPutBack;
    }
    const QString verb = planned ? QStringLiteral("to import") : QStringLiteral("imported");
    out << QStringLiteral("Entries %1: %2").arg(verb).arg(entries) << QStringLiteral("New dogs: %1").arg(newDogs)
        << QStringLiteral("New owners: %1").arg(newOwners)
        << QStringLiteral("Known dogs %1: %2").arg(planned ? QStringLiteral("to update") : QStringLiteral("updated")).arg(changedDogs);
    int skippedRows = 0;
    for (const auto& [reason, count] : skipped)
        skippedRows += count;
    out << QStringLiteral("Entries skipped: %1").arg(skippedRows);
    for (const auto& [reason, count] : skipped)
        out << QStringLiteral("    %1: %2").arg(reason).arg(count);
    if (!noUndo.isEmpty())
        out << noUndo;
    return out;
}

namespace {

// The same new owner on several rows: one name with one e-mail and zip.
QString newOwnerKey(const OwnerData& owner)
{
    // Two rows make the same new owner only when name, e-mail and zip all agree, ignoring case.
    return nameKey(owner.last, owner.first) + QLatin1Char('|') + owner.email.toUpper() + QLatin1Char('|') + owner.zip.toUpper();
}

// The owners an import has made: each once, by newOwnerKey, and the number of the last one.
struct MadeOwners {
    // `ids` maps an owner key to the id made for it, and `lastNumber` is the number of the last
    // owner made.
    std::map<QString, QString> ids;
    int lastNumber = 0;  // none made yet
};

// A new owner by the owner rules: the next owner number, the state and country as the owner
// windows store them.
QString addOwner(Tdmod& dm, const OwnerData& owner, MadeOwners& made)
{
    // The first owner made takes `dm.nextOwnerNumber()`. Each later one is the previous number
    // plus 1, so with the first at 1200 the next two are 1201 and 1202.
    dbf::TTzDbf& owners = dm.Owners;
    // The number after the largest. Once the import has made one, that one is the largest: the
    // next is counted on from it rather than looked for again among thousands of owners.
    const QString id = made.lastNumber == 0 ? dm.nextOwnerNumber() : showNumberText(made.lastNumber + 1);
    made.lastNumber = id.toInt();
    owners.Append();
    set(owners, "owner_id", id);
    set(owners, "first", owner.first);
    set(owners, "last", owner.last);
    set(owners, "address", owner.address);
    set(owners, "city", owner.city);
    set(owners, "state", owners::stateOnLeaving(owner.state));
    set(owners, "zip", owner.zip);
    set(owners, "country", owners::countryOnLeaving(owner.country));
    set(owners, "phone", owner.phone);
    set(owners, "email", owner.email);
    owners.Post();
    return id;
}

// An owner is made only once per `newOwnerKey`. The entry is appended and filled from the dog
// master first, so the file's non-empty values override the master's while empty ones leave them
// in place. The owner's name comes from the owners record. Height, birth date and further owners
// travel in `memory` to `saveEntry`.
void saveRow(Tdmod& dm, const PreviewRow& row, const entryrules::SaveRequest& preferences, MadeOwners& madeOwners)
{
    dbf::TTzDbf& entry = dm.TzDbf1;
    EntryMemory memory;
    QString ownerId = row.ownerId;
    if (ownerId.isEmpty()) {
        // The same new owner on several rows is made once.
        const QString key = newOwnerKey(row.owner);
        if (const auto it = madeOwners.ids.find(key); it != madeOwners.ids.end()) {
            ownerId = it->second;
        } else {
            ownerId = addOwner(dm, row.owner, madeOwners);
            madeOwners.ids.emplace(key, ownerId);
        }
    }
    entry.Append();
    // The dog is found again here because the preview keeps only whether it is known, not its
    // record.
    const int dogRec = row.knownDog ? dm.Dogs.FindRecNo("REGNUM", picklists::regKey(row.reg).toUpper().toStdString()) : 0;
    if (dogRec != 0)
        entryrules::fillFromDogMaster(entry, dm.Dogs, dogRec, memory);
    set(entry, "reg", row.reg);
    for (auto [field, value] : {std::pair{"dog", row.dog}, std::pair{"breed", row.breed}, std::pair{"callname", row.callName},
                                std::pair{"titles_pre", row.titlesPre}, std::pair{"titles_end", row.titlesEnd},
                                std::pair{"notes", row.notes}, std::pair{"country", owners::countryOnLeaving(row.owner.country)}}) {
        if (!value.isEmpty())
            set(entry, field, value);
    }
    // Owner id and name are set only when the owner record is found.
    const int ownerRec = dm.Owners.FindRecNo("OWNERID", ownerId.toStdString());
    if (ownerRec != 0) {
        set(entry, "owner_id", ownerId);
        set(entry, "first", peek(dm.Owners, "first", ownerRec));
        set(entry, "last", peek(dm.Owners, "last", ownerRec));
    }
    entry.SetBoolean("worker", row.worker);
    entry.SetBoolean("waitlist", row.waitList);
    for (const QString& field : row.classFields)
        entry.SetBoolean(field.toStdString(), true);
    if (!row.height.isEmpty())
        memory.height = row.height;
    if (!row.birthDate.isEmpty())
        memory.birthDate = row.birthDate;
    if (!row.owners2.isEmpty())
        memory.owners2 = row.owners2;
    memory.ownerNumber = ownerId;
    memory.dogIsNew = !row.knownDog;
    // The entry is the dog as entered; the dog master follows it only when the secretary asked.
    memory.dogChanged = row.changesDogMaster();
    entryrules::SaveRequest request = preferences;
    // Food is set row by row; the other preferences are shared by every row.
    request.food = row.food;
    if (!entryrules::saveEntry(dm, memory, request)) {
        // The pending append is dropped before throwing, so the caller finds no half-written
        // record; `importEntries` then puts the tables back.
        if (entry.state() != dbf::TTzDbf::State::Browse)
            entry.Cancel();
        throw dbf::DbfError(QStringLiteral("the entry of %1 could not be saved").arg(row.reg).toStdString());
    }
}

// --- Keeping the tables aside ---------------------------------------------------------------------

// The tables an import writes. Each is copied beside the show before the import starts, so a
// failed import is put back from the copies and the last import can be taken back.
enum class Kept { Show, Dogs, Owners };
// This order is also the order of `keptTables` and of the batches, so `finishBatches` can match
// `batches[i]` with `kept[i]`.
constexpr Kept kKept[] = {Kept::Show, Kept::Dogs, Kept::Owners};

QString keptName(Kept kept)
{
    switch (kept) {
    case Kept::Show:
        return QStringLiteral("the show");
    case Kept::Dogs:
        return QStringLiteral("the dog master");
    case Kept::Owners:
        break;
    }
    return QStringLiteral("the owners table");
}

dbf::TTzDbf& keptTable(Tdmod& dm, Kept kept)
{
    return kept == Kept::Show ? dm.TzDbf1 : kept == Kept::Dogs ? dm.Dogs : dm.Owners;
}

// Under [Last Import]: the table's digest as the import left it, and with "Kept" before it, its
// copy's.
QString digestKey(Kept kept)
{
    // The key for the table's digest after the import; `keptDigestKey` prefixes it for the copy's
    // digest.
    return kept == Kept::Show ? QStringLiteral("Digest") : kept == Kept::Dogs ? QStringLiteral("DogsDigest") : QStringLiteral("OwnersDigest");
}

QString keptDigestKey(Kept kept)
{
    return QStringLiteral("Kept") + digestKey(kept);
}

// Beside the show, under names of its own, so a transfer's backup of the same show is never
// replaced: "Show-00001-01-09-2027-import.BAK", "...-import-dogs.BAK", "...-import-owners.BAK".
QString copyPath(const QString& showPath, Kept kept)
{
    // Example: ".../Show1.dbf" gives ".../Show1-import.BAK", ".../Show1-import-dogs.BAK" and
    // ".../Show1-import-owners.BAK". `completeBaseName` drops only the last suffix.
    const QFileInfo info(showPath);
    const QString suffix = kept == Kept::Show ? QString() : kept == Kept::Dogs ? QStringLiteral("-dogs") : QStringLiteral("-owners");
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("-import") + suffix + QStringLiteral(".BAK");
}

struct KeptTable {
    Kept kind;
    QString path;    // the table's file
    QString copy;
    QString digest;  // of the copy
    bool unsure;     // what the import wrote may not all have reached the file
};

// The show's own file, plus the dog master and owners files in the user data folder, each paired
// with its copy path beside the show. The digest is empty until a table is kept.
std::vector<KeptTable> keptTables(Tdmod& dm)
{
    const QString showPath = showPathOf(dm);
    std::vector<KeptTable> kept;
    for (const Kept kind : kKept) {
        QString path = showPath;
        if (kind != Kept::Show)
            path = fileInFolder(dm.folders().userData(),
                                QString::fromStdString((kind == Kept::Dogs ? tables::dogs() : tables::owners()).fileName));
        kept.push_back({kind, path, copyPath(showPath, kind), QString(), false});
    }
    return kept;
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Copies each table beside the show; why one could not be kept, or empty.
QString keepAside(std::vector<KeptTable>& kept)
{
    // Stops at the first table that cannot be copied, leaving earlier copies in place. An empty or
    // unreadable file counts as failure. The digest is taken from the same bytes that were written
    // to the copy.
    for (KeptTable& table : kept) {
        const QByteArray bytes = fileBytes(table.path);
        if (bytes.isEmpty() || !saveWholeFile(table.copy, bytes))
            return QStringLiteral("%1 could not be kept aside as %2").arg(keptName(table.kind), shown(table.copy));
        table.digest = digestOf(bytes);
    }
    return QString();
}

// Empty when the table is open again; otherwise the reason, including a `DbfError`'s message.
QString reopen(Tdmod& dm, Kept kept, const QString& path)
{
    try {
        switch (kept) {
        case Kept::Show:
            return dm.openShowFile(path) == Tdmod::OpenShow::Opened ? QString() : QStringLiteral("it could not be opened again");
        case Kept::Dogs:
            dm.openDogs();
            break;
        case Kept::Owners:
            dm.openOwners();
            break;
        }
    } catch (const dbf::DbfError& e) {
        return QString::fromStdString(e.what());
    }
    return QString();
}

// Puts a table back from its copy and opens it again. The copy is moved into place, which
// needs no room on a full disk and leaves the old file or the copy, never half of either.
// Empty when the table is as it was kept and open; else a sentence saying what is not.
QString putBack(Tdmod& dm, const KeptTable& kept)
{
    // Any pending edit or insert is cancelled before the file is compared with its copy.
    dbf::TTzDbf& table = keptTable(dm, kept.kind);
    if (table.state() == dbf::TTzDbf::State::Edit || table.state() == dbf::TTzDbf::State::Insert)
        table.Cancel();
    const bool changed = digestOf(fileBytes(kept.path)) != kept.digest;
    // A table the import left as it was stays open as it is: reopening the dog master would
    // build its tags again. One whose writes may not all have reached its file is read again
    // from the file, whatever that holds.
    if (!changed && table.Active() && !kept.unsure)
        return QString();
    table.Close();
    const QString name = keptName(kept.kind);
    QString fault;
    // One whose batch did not end may have it waiting in its journal to be completed on opening:
    // the copy goes in its place even where the file still matches it, so that the journal,
    // written for the file the import had, is never done over the table put back.
    if (changed || kept.unsure) {
        // The copy is checked against the digest taken when it was kept before it is moved over
        // the table.
        if (digestOf(fileBytes(kept.copy)) != kept.digest) {
            fault = QStringLiteral("%1 could not be put back: its copy from before the import, %2, is missing or not as it "
                                   "was kept; %3 holds what the import wrote.")
                        .arg(capitalised(name), shown(kept.copy), name);
        } else {
            // `rename` with an error code reports failure instead of throwing. After a successful
            // move, the folder is synced through `dbf::syncFolder`.
            std::error_code error;
            std::filesystem::rename(std::filesystem::path(QFile::encodeName(kept.copy).toStdString()),
                                    std::filesystem::path(QFile::encodeName(kept.path).toStdString()), error);
            if (error)
                fault = QStringLiteral("%1 could not be put back (%2): it holds what the import wrote; its copy from before "
                                       "the import is %3.")
                            .arg(capitalised(name), QString::fromStdString(error.message()), shown(kept.copy));
            else
                dbf::syncFolder(QFile::encodeName(QFileInfo(kept.path).absolutePath()).toStdString());
        }
    }
    // The table is reopened even after a fault, so it is open on whatever its file holds; the
    // fault is still reported first.
    const QString notOpened = reopen(dm, kept.kind, kept.path);
    if (!fault.isEmpty())
        return fault;
    if (!notOpened.isEmpty())
        return QStringLiteral("%1 is as it was before the import but could not be opened again: %2.").arg(capitalised(name), notOpened);
    return QString();
}

// Ends the import's batches, so that all it wrote is in the files and on the disk. A table
// whose batch could not end is marked unsure. Why the first could not, or empty.
QString finishBatches(std::deque<dbf::TTzDbf::Batch>& batches, std::vector<KeptTable>& kept)
{
    // Every batch is finished even after one fails. Only the first failure is reported, but each
    // failing table is marked unsure.
    QString failure;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        try {
            batches[i].finish();
        } catch (const dbf::DbfError& e) {
            kept[i].unsure = true;
            if (failure.isEmpty())
                failure = QStringLiteral("%1 could not be written to the disk (%2)")
                              .arg(keptName(kept[i].kind), QString::fromStdString(e.what()));
        }
    }
    return failure;
}

}  // namespace

// Rows are counted by the same tests as `status()`. Distinct new owners are counted by
// `newOwnerKey`, the same way `saveRow` makes them once.
Summary plannedSummary(const Preview& preview)
{
    Summary summary;
    summary.planned = true;
    std::set<QString> owners;
    for (const PreviewRow& row : preview.rows) {
        if (!row.errors.isEmpty()) {
            ++summary.skipped[QStringLiteral("with errors")];
        } else if (row.inShow != 0 && !row.chosen) {
            ++summary.skipped[QStringLiteral("in the show already")];
        } else {
            ++summary.entries;
            summary.newDogs += row.knownDog ? 0 : 1;
            summary.changedDogs += row.changesDogMaster() ? 1 : 0;
            if (row.ownerId.isEmpty())
                owners.insert(newOwnerKey(row.owner));
        }
    }
    summary.newOwners = static_cast<int>(owners.size());
    return summary;
}

// Returns without a failure, and with nothing written, when the preview has faults or nothing
// importable. Otherwise the tables are copied aside, the rows written in batches and the batches
// finished. After a failure or cancel the copies are put back; after success the undo record is
// written.
Summary importEntries(Tdmod& dm, const Preview& preview, const std::function<bool(int, int)>& progress)
{
    Summary summary;
    summary.skipped = plannedSummary(preview).skipped;
    if (!dm.TzDbf1.Active()) {
        summary.failure = QStringLiteral("no show is open");
        return summary;
    }
    if (!preview.faults.isEmpty() || preview.importable() == 0)
        return summary;
    dm.openDogs();
    dm.openOwners();
    // The numbering preferences are read once.
    const GenDefs settings = dm.settings();
    // The copies about to be made replace those the last import can be taken back with.
    const IniFile& ini = settings.ini();
    // The old undo record is dropped before its copies are overwritten, so an undo never uses
    // copies of this import as if they were the last one's.
    if (!ini.replaceSection(kLastImport, {})) {
        summary.failure = QStringLiteral("%1 could not be written").arg(shown(ini.path()));
        return summary;
    }
    std::vector<KeptTable> kept = keptTables(dm);
    if (const QString fault = keepAside(kept); !fault.isEmpty()) {
        summary.failure = fault;
        return summary;
    }
    // Counts before the import; the summary is the difference afterwards.
    const int entriesBefore = dm.TzDbf1.RecordCount();
    const int dogsBefore = dm.Dogs.RecordCount();
    const int ownersBefore = dm.Owners.RecordCount();
    MadeOwners madeOwners;
    entryrules::SaveRequest preferences;
    preferences.adding = true;
    preferences.automaticTeamNumbers = teamNumberMode(settings.armbands(defaults::kArmbandsMode)) == TeamNumberMode::Input;
    preferences.teamNumberStep = settings.armbandIncrement();
    const int total = preview.importable();
    int done = 0;
    // The rows reach the disk together at the end, not one by one: thousands of rows would
    // otherwise wait on thousands of pushes to the disk. Until then the copies just kept stand
    // for the tables: a failure puts them back, and after a power cut part way they are the
    // tables as they were.
    std::deque<dbf::TTzDbf::Batch> batches;
    // A deque keeps each batch in place as later ones are added; one batch is made per kept table,
    // in `kept` order.
    try {
        for (const KeptTable& table : kept)
            batches.emplace_back(keptTable(dm, table.kind));
        for (const PreviewRow& row : preview.rows) {
            if (!row.importable())
                continue;
            // A cancel stops before the next row; rows already written are put back below.
            if (progress && !progress(done, total)) {
                summary.cancelled = true;
                break;
            }
            saveRow(dm, row, preferences, madeOwners);
            // Counted as each row is saved, so a stop part way counts only the rows written.
            summary.changedDogs += row.changesDogMaster() ? 1 : 0;
            ++done;
        }
    } catch (const dbf::DbfError& e) {
        summary.failure = QString::fromStdString(e.what());
        // A row stopped half way is dropped before the batches end.
        for (const Kept kind : kKept) {
            dbf::TTzDbf& table = keptTable(dm, kind);
            if (table.state() == dbf::TTzDbf::State::Edit || table.state() == dbf::TTzDbf::State::Insert)
                table.Cancel();
        }
    }
    // The batches end here, however the rows went, before the tables are counted, put back or
    // reported done: putting back compares each file with its copy, so the file must hold all
    // that was written first.
    if (const QString unwritten = finishBatches(batches, kept); summary.failure.isEmpty() && !summary.cancelled)
        summary.failure = unwritten;
    // Counted from the tables, so a stop part way is told as it is.
    summary.entries = dm.TzDbf1.RecordCount() - entriesBefore;
    summary.newDogs = dm.Dogs.RecordCount() - dogsBefore;
    summary.newOwners = dm.Owners.RecordCount() - ownersBefore;
    // Each table is put back on its own. A count is zeroed only for a table that went back, so the
    // summary matches what the tables hold.
    if (summary.cancelled || !summary.failure.isEmpty()) {
        for (const KeptTable& table : kept) {
            if (const QString fault = putBack(dm, table); !fault.isEmpty()) {
                summary.notPutBack << fault;
                continue;
            }
            summary.putBack << keptName(table.kind);
            if (table.kind == Kept::Show)
                summary.entries = 0;
            else if (table.kind == Kept::Dogs)
                summary.newDogs = summary.changedDogs = 0;
            else
                summary.newOwners = 0;
        }
        return summary;
    }
    // The final call reports completion; its return value is not used.
    if (progress)
        progress(total, total);
    // The file digests after the import let `undoFault` tell whether a table changed since. The
    // copies' digests let `putBack` check a copy before moving it into place.
    std::vector<std::pair<QString, QString>> keys = {
        {QStringLiteral("Show"), QFileInfo(kept.front().path).fileName()},
        {QStringLiteral("Backup"), QFileInfo(kept.front().copy).fileName()},
        {QStringLiteral("Entries"), QString::number(summary.entries)},
        {QStringLiteral("NewDogs"), QString::number(summary.newDogs)},
        {QStringLiteral("NewOwners"), QString::number(summary.newOwners)},
        {QStringLiteral("ChangedDogs"), QString::number(summary.changedDogs)}};
    for (const KeptTable& table : kept) {
        keys.emplace_back(digestKey(table.kind), digestOf(fileBytes(table.path)));
        keys.emplace_back(keptDigestKey(table.kind), table.digest);
    }
    // The import stands even when its undo record cannot be written; only the undo is lost.
    if (!ini.replaceSection(kLastImport, keys))
        summary.noUndo = QStringLiteral("This import cannot be taken back: %1 could not be written.").arg(shown(ini.path()));
    return summary;
}

// Empty when an undo can go ahead. The record must name this show's file and the copy path
// expected for it. Each copy must still exist, and each table must still match the digest the
// import left. After an undo the record is empty, so its "Show" matches no file name.
QString undoFault(Tdmod& dm)
{
    if (!dm.TzDbf1.Active())
        return QStringLiteral("No show is open.");
    const GenDefs settings = dm.settings();
    const IniFile& ini = settings.ini();
    const QString showPath = showPathOf(dm);
    if (ini.readString(kLastImport, QStringLiteral("Show"), QString()) != QFileInfo(showPath).fileName())
        return QStringLiteral("There is no import to take back in this show.");
    const QString backup = QFileInfo(showPath).absolutePath() + QLatin1Char('/')
                           + QFileInfo(ini.readString(kLastImport, QStringLiteral("Backup"), QString())).fileName();
    if (backup != copyPath(showPath, Kept::Show))
        return QStringLiteral("The copy of the show kept before the import (%1) is gone.").arg(shown(copyPath(showPath, Kept::Show)));
    for (const KeptTable& table : keptTables(dm)) {
        if (!QFileInfo(table.copy).isFile())
            return QStringLiteral("The copy of %1 kept before the import (%2) is gone.").arg(keptName(table.kind), shown(table.copy));
        if (ini.readString(kLastImport, digestKey(table.kind), QString()) != digestOf(fileBytes(table.path)))
            return QStringLiteral("%1 has changed since the import, so the import can no longer be taken back.")
                .arg(capitalised(keptName(table.kind)));
    }
    return QString();
}

QString undoQuestion(Tdmod& dm)
{
    const GenDefs settings = dm.settings();
    const IniFile& ini = settings.ini();
    // A missing key reads as 0.
    const auto number = [&ini](const char* key) { return ini.readInteger(kLastImport, QString::fromLatin1(key), 0); };
    // Entries are always listed, while the other counts appear only when above zero. Example: "3
    // entries, 1 new dog and the changes to 2 known dogs".
    QStringList what{counted(number("Entries"), QStringLiteral("entry"), QStringLiteral("entries"))};
    if (const int n = number("NewDogs"); n > 0)
        what << counted(n, QStringLiteral("new dog"), QStringLiteral("new dogs"));
    if (const int n = number("NewOwners"); n > 0)
        what << counted(n, QStringLiteral("new owner"), QStringLiteral("new owners"));
    if (const int n = number("ChangedDogs"); n > 0)
        what << QStringLiteral("the changes to ") + counted(n, QStringLiteral("known dog"), QStringLiteral("known dogs"));
    return QStringLiteral("Take back the last import of entries?  It takes back %1: the show, the dog master and the "
                          "owners table go back to how they were before the import.")
        .arg(listed(what));
}

// Each table's expected digest is the copy's digest from the record, so `putBack` verifies the
// copy and, because the file differs from it, moves it into place. Returns true only when all
// three tables are back.
bool undoLastImport(Tdmod& dm)
{
    if (const QString fault = undoFault(dm); !fault.isEmpty()) {
        dm.prompter().information(fault);
        return false;
    }
    const GenDefs settings = dm.settings();
    const IniFile& ini = settings.ini();
    QStringList putBackNames;
    QStringList faults;
    for (KeptTable& table : keptTables(dm)) {
        table.digest = ini.readString(kLastImport, keptDigestKey(table.kind), QString());
        if (const QString fault = putBack(dm, table); !fault.isEmpty())
            faults << fault;
        else
            putBackNames << keptName(table.kind);
    }
    // Once any table is back, the others' copies are all that is left of the import to undo.
    if (!putBackNames.isEmpty())
        ini.replaceSection(kLastImport, {});
    if (faults.isEmpty())
        return true;
    QString text = QStringLiteral("The import could not be taken back whole.");
    if (!putBackNames.isEmpty())
        text += QStringLiteral("  ") + asBefore(putBackNames);
    dm.prompter().error(text + QLatin1Char('\n') + faults.join(QLatin1Char('\n')));
    return false;
}

}  // namespace onlineimport
