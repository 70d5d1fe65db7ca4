/*
 * Fills the judge's book work table, vRallybk, with one row for each entry entered in a class run
 * on a given day. classRunEntries finds the entries by scanning the day's class fields.
 * buildJudgesBookRows passes each entry to addRow, which asks listableTeamNumber to reject missing
 * or repeated team numbers with a message. addRow then copies the entry's fields, and optionally
 * its results, and appends the row. After building, the table is flushed, ordered on its "report"
 * tag and put at its first record. addFillerRows pads a class out to a full page, and
 * absentRowTest builds a check of the book's current row against the dogs marked absent.
 */
#include "data/Ubookbuild.h"

#include "data/Ucheckmarks.h"
#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Uprompter.h"

namespace {

// Entry fields read by position.
enum EntryField { Reg = 1, Dog = 2, Breed = 3, JumpHeight = 4, CallName = 5, First = 7, Last = 8, Team = 9, UseFood = 117 };

QString peek(const dbf::TTzDbf& t, int field, int recNo)
{
    return QString::fromStdString(t.Peek(field, recNo));
}

void set(dbf::TTzDbf& t, const char* field, const QString& value)
{
    t.SetString(field, value.toStdString());
}

// The results of one row; a value too wide for the work table's field stays blank rather than
// stopping the print.
void copyResults(dbf::TTzDbf& book, const dbf::TTzDbf& results, int rec)
{
    // Each book field is paired with a results field; only "placing" is read from a field of
    // another name, "place".
    const std::pair<const char*, const char*> fields[] = {{"runtime", "runtime"},     {"score", "score"},
                                                          {"srt_score", "srt_score"}, {"srt_time", "srt_time"},
                                                          {"srt_tie", "srt_tie"},     {"placing", "place"}};
    for (const auto& [to, from] : fields) {
        // Each field has its own try, so one field that is too wide leaves only that field blank.
        try {
            book.SetString(to, results.Peek(results.FieldNo(from), rec));
        } catch (const dbf::DbfError&) {
        }
    }
}

void addRow(Tdmod& dm, int day, const QString& key, QChar division, int rec, bool shortBreedNames, bool withResults,
            int& rows)
{
    const dbf::TTzDbf& entries = dm.TzDbf1;
    dbf::TTzDbf& book = dm.vRallybk;
    const QString paddedKey = codes::paddedClassKey(key);
    // An empty team number means the row is dropped and `rows` is not increased.
    const QString team = listableTeamNumber(dm, book, day, paddedKey, rec);
    if (team.isEmpty())
        return;
    const QString dayText = QString::number(day);
    const QString breed = peek(entries, Breed, rec);
    // The record buffer is cleared so no values are carried over from the previous row.
    book.ClearRecord();
    set(book, "day", dayText);
    set(book, "db_key", key);
    set(book, "armband", team);
    set(book, "breed", shortBreedNames ? dm.breedShortName(breed.trimmed()) : breed);
    set(book, "reg", peek(entries, Reg, rec));
    set(book, "jmpht", peek(entries, JumpHeight, rec));
    set(book, "callname", peek(entries, CallName, rec));
    set(book, "owner", peek(entries, First, rec).trimmed() + QLatin1Char(' ') + peek(entries, Last, rec).trimmed());
    set(book, "food", entries.PeekLogical(UseFood, rec) ? QStringLiteral("Yes") : QStringLiteral("No"));
    set(book, "division", QString(division));
    set(book, "dogname", peek(entries, Dog, rec));
    if (withResults) {
        // The results key is the day, then the padded class key, then the team padded to 5, then
        // the trimmed registration number. Day 1, team "7" and registration "AB12" give "1" + key
        // + "7    AB12".
        const QString wanted = dayText + paddedKey + team.leftJustified(5, QLatin1Char(' ')) + peek(entries, Reg, rec).trimmed();
        // FindRecNo returns 0 when there is no result, and the result fields then stay blank.
        if (const int found = dm.Results.FindRecNo("DBKEY", wanted.toStdString()))
            copyResults(book, dm.Results, found);
    }
    book.AppendRec();
    ++rows;
}

}  // namespace

QString missingTeamNumberMessage(int day, int recNo)
{
    return QStringLiteral("Your database is Missing a Team # for:\r\n\r\n       Day # %1 - Rec # %2\r\n\r\nThere will be NO "
                          "listing in this report")
        .arg(day)
        .arg(recNo);
}

QString duplicateTeamNumberMessage(const QString& teamNumber, int day, int recNo)
{
    return QStringLiteral("Your database contains a Duplicate Team # of [%1] for Day # %2 Rec # %3\r\n\r\nThere will be "
                          "only one listing in this report")
        .arg(teamNumber)
        .arg(day)
        .arg(recNo);
}

QString listableTeamNumber(Tdmod& dm, const dbf::TTzDbf& table, int day, const QString& classPart, int rec)
{
    const QString team = peek(dm.TzDbf1, Team, rec);
    if (team.trimmed().isEmpty()) {
        dm.prompter().information(missingTeamNumberMessage(day, rec));
        return {};
    }
    // A team number already present in the table under this day and class is refused, so the first
    // entry holding that number keeps the row.
    if (table.FindRecNo("report", (QString::number(day) + classPart + team).toStdString()) != 0) {
        dm.prompter().information(duplicateTeamNumberMessage(team, day, rec));
        return {};
    }
    return team;
}

std::vector<ClassRunEntry> classRunEntries(const dbf::TTzDbf& entries, int day, const QString& classKey)
{
    const QString wanted = classKey.trimmed();
    const std::vector<int> positions = codes::classFieldPositionsOfDay(day);
    std::vector<ClassRunEntry> found;
    for (int rec = 1; rec <= entries.RecordCount(); ++rec) {
        // A "*" in field 0 marks a deleted entry, which is skipped.
        if (entries.Peek(0, rec) == "*")
            continue;
        for (int position : positions) {
            if (!entries.PeekLogical(position, rec))
                continue;
            // Each ticked field of the day is parsed from its name. Every field whose class and
            // run match yields its own ClassRunEntry with that field's division.
            const auto field = codes::parseClassField(codes::classFieldName(position));
            if (codes::classKey(field->classCode, field->run) == wanted)
                found.push_back({rec, field->division});
        }
    }
    return found;
}

int buildJudgesBookRows(Tdmod& dm, int day, const QString& classKey, bool shortBreedNames, bool withResults)
{
    const QString wanted = classKey.trimmed();
    int rows = 0;
    for (const ClassRunEntry& e : classRunEntries(dm.TzDbf1, day, wanted))
        addRow(dm, day, wanted, e.division, e.recNo, shortBreedNames, withResults, rows);
    // The rows are flushed before the table is ordered on the "report" tag, and the cursor is set
    // to the first row for the caller.
    dm.vRallybk.FlushDbf();
    dm.vRallybk.SetOrderToTag("report");
    dm.vRallybk.First();
    return rows;
}

int addFillerRows(dbf::TTzDbf& book, int rowsSoFar, int rowsPerPage, const QString& classKey, int day)
{
    // Zero or negative page lengths add no rows.
    if (rowsPerPage <= 0)
        return 0;
    // Fills up to the next page boundary: 23 rows at 10 per page add 7. An exact multiple such as
    // 20 adds a whole page of 10.
    const int count = rowsPerPage - rowsSoFar % rowsPerPage;
    for (int i = 0; i < count; ++i) {
        book.ClearRecord();
        book.SetString("day", std::to_string(day));
        book.SetString("db_key", classKey.toStdString());
        book.SetString("armband", kFillerTeamNumber.toStdString());
        book.AppendRec();
    }
    return count;
}

std::function<bool()> absentRowTest(Tdmod& dm, int day, const QStringList& classKeys)
{
    // The work table's registration number is narrower than the entry's: the marks are cut alike.
    const int regWidth = dm.vRallybk.FieldInfo(dm.vRallybk.FieldNo("reg")).length;
    QSet<QString> absent;  // class key + "|" + dog
    for (const QString& key : classKeys) {
        for (const QString& dog : checkin::absentDogs(dm, day, key))
            absent.insert(key.trimmed() + QLatin1Char('|') + dog.left(regWidth).trimmed());
    }
    const QString dayText = QString::number(day);
    return [&book = dm.vRallybk, absent, dayText] {
        const auto field = [&book](const char* name) { return QString::fromStdString(book.AsString(name)).trimmed(); };
        // Rows count as present when nothing is absent, when there is no current record, for
        // another day, and for filler rows.
        if (absent.isEmpty() || book.RecNo() == 0 || field("day") != dayText || field("armband") == kFillerTeamNumber)
            return false;
        // A row is absent when its class key with the dog key made from its reg and armband
        // matches a mark gathered above.
        return absent.contains(field("db_key") + QLatin1Char('|') + checkin::dogKey(field("reg"), field("armband")));
    };
}
