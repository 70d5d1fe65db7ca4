/*
 * Reads a scorekeeper's CSV file and writes each line's score, run time and tie into that team's
 * result row for one class. importScores reads the whole file under a size cap and parses it
 * strictly. readHeader maps each column to its position, and ClassRows indexes the class's live
 * rows by team number. Each line is then checked and posted through ImportHook, which runs
 * deriveResultRow on every Post and aborts the save with Refused when it objects. Each refused
 * line is collected with its reason rather than stopping the import. ResultsForImport and
 * ImportHook restore the table's open state and BeforePost hook when importScores returns.
 */
#include "scoring/Uscoreimport.h"

#include "data/Ucodes.h"
#include "data/Ucsvfile.h"
#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "scoring/Uresults.h"
#include "scoring/Uscorerules.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <array>
#include <optional>
#include <variant>
#include <vector>

namespace scoring {

namespace {

// A score file is a page of numbers; anything this big is something else.
constexpr qint64 kLargestFile = 8 * 1024 * 1024;

// Read strictly as RFC 4180 has it, comma between values: a quote out of place or a quoted
// value left open is not CSV. A UTF-8 byte-order mark (spreadsheets write one) is passed over.
std::variant<std::vector<csvfile::CsvRecord>, QString> parseScores(const QByteArray& bytes, const QString& path)
{
    QByteArrayView text(bytes);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    auto parsed = csvfile::parseCsv(text, ',');
    const auto* fault = std::get_if<csvfile::CsvFault>(&parsed);
    if (fault == nullptr)
        return std::move(std::get<std::vector<csvfile::CsvRecord>>(parsed));
    using Kind = csvfile::CsvFault::Kind;
    const QString why = fault->kind == Kind::TooLarge   ? QStringLiteral("data size too large")
                        : fault->kind == Kind::NoMemory ? QStringLiteral("memory exhausted while increasing buffer size")
                                                        : QStringLiteral("a quote is out of place or a quoted value is not closed");
    // For a quoted value left open, the line its record began on is reported instead of the
    // fault's own line, so the secretary is sent to the opening quote.
    const int line = fault->kind == Kind::QuoteNeverClosed ? fault->recordLine : fault->line;
    return QStringLiteral("The file %1 is not a CSV file: line %2: %3.").arg(path).arg(line).arg(why);
}

// The enumerators index both the positions array and kColumnNames, so their order must match the
// order of the names.
enum Column { Team, Score, RunTime, Tie };
constexpr int kColumns = 4;
const std::array<QString, kColumns> kColumnNames = {QStringLiteral("Team #"), QStringLiteral("Score"),
                                                    QStringLiteral("Run Time"), QStringLiteral("Tie")};

// The column a header text names: any case, blanks ignored around "#".
std::optional<Column> columnNamed(const QString& text)
{
    // For example, "  Team   # " becomes "Team #", then "team #", then "team#", which is a key in
    // the table below.
    QString name = text.simplified().toLower();
    name.replace(QStringLiteral(" #"), QStringLiteral("#"));
    static const QHash<QString, Column> names = {
        {QStringLiteral("team#"), Team},           {QStringLiteral("team"), Team},
        {QStringLiteral("team number"), Team},     {QStringLiteral("team no"), Team},
        {QStringLiteral("team no."), Team},        {QStringLiteral("armband"), Team},
        {QStringLiteral("armband#"), Team},        {QStringLiteral("armband number"), Team},
        {QStringLiteral("score"), Score},          {QStringLiteral("run time"), RunTime},
        {QStringLiteral("runtime"), RunTime},      {QStringLiteral("run-time"), RunTime},
        {QStringLiteral("time"), RunTime},         {QStringLiteral("tie"), Tie},
        {QStringLiteral("ties"), Tie}};
    const auto it = names.find(name);
    if (it == names.end())
        return std::nullopt;
    return it.value();
}

// Where each column is in the lines; an error text for a header that does not name the four
// columns once each and nothing else.
QString readHeader(const QStringList& header, std::array<int, kColumns>& positions, const QString& path)
{
    const QString wanted = QStringLiteral("The file %1 was not read: its first line must name the four columns "
                                          "Team #, Score, Run Time and Tie (in any order), separated by commas.\r\n")
                               .arg(path);
    // -1 marks a column not yet seen; the header "Score,Team #,Tie,Run Time" ends as positions {1,
    // 0, 3, 2}.
    positions.fill(-1);
    for (int i = 0; i < header.size(); ++i) {
        const std::optional<Column> column = columnNamed(header.at(i));
        // Any unknown or blank header cell rejects the whole header, so extra columns are not
        // allowed.
        if (!column) {
            if (header.at(i).trimmed().isEmpty())
                return wanted + QStringLiteral("Column %1 has no name.").arg(i + 1);
            return wanted + QStringLiteral("\"%1\" is not one of them.").arg(header.at(i).trimmed());
        }
        if (positions[*column] >= 0)
            return wanted + QStringLiteral("%1 is named twice.").arg(kColumnNames[*column]);
        positions[*column] = i;
    }
    // Runs only after every cell was accepted, so a header with three good names reports the one
    // that is missing.
    for (int c = 0; c < kColumns; ++c) {
        if (positions[c] < 0)
            return wanted + QStringLiteral("%1 is missing.").arg(kColumnNames[c]);
    }
    return QString();
}

bool allDigits(const QString& text)
{
    // An empty text is not digits, so a blank team number never takes the numeric match in
    // ClassRows::find.
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The class's rows (not marked deleted) by team number, read whatever the table's filter.
class ClassRows {
public:
    ClassRows(const dbf::TTzDbf& results, int day, const QString& classKey)
    {
        const int dayField = results.FieldNo("day"), keyField = results.FieldNo("db_key"),
                  teamField = results.FieldNo("armband");
        const QString wanted = classFilterValue(day, classKey);
        // Records are numbered from 1, and field 0 holds the deletion mark; reading with Peek
        // bypasses whatever filter the table shows.
        for (int rec = 1; rec <= results.RecordCount(); ++rec) {
            if (results.Peek(0, rec) == "*")
                continue;
            // The stored day and db_key are joined as they are, so they must combine to exactly
            // the text classFilterValue builds.
            if (QString::fromStdString(results.Peek(dayField, rec) + results.Peek(keyField, rec)) != wanted)
                continue;
            teams_.push_back({QString::fromStdString(results.Peek(teamField, rec)).trimmed(), rec});
        }
    }

    // The records of a team number: those stored as given, else, for a number a spreadsheet
    // may have stripped of its leading zeros, those of the same value.
    std::vector<int> find(const QString& team) const
    {
        std::vector<int> found;
        for (const auto& [stored, rec] : teams_) {
            if (stored == team)
                found.push_back(rec);
        }
        // The numeric pass runs only when no stored number matched exactly, so "7" finds "007" and
        // "007" finds "7", but only when neither is stored as given.
        if (!found.empty() || !allDigits(team))
            return found;
        for (const auto& [stored, rec] : teams_) {
            if (allDigits(stored) && stored.toLongLong() == team.toLongLong())
                found.push_back(rec);
        }
        return found;
    }

private:
    std::vector<std::pair<QString, int>> teams_;
};

// The results table opened for the import when nobody had it open, closed again afterwards.
class ResultsForImport {
public:
    // opened_ is decided before openResults, so the destructor closes only a table this object
    // opened.
    explicit ResultsForImport(Tdmod& dm) : dm_(dm), opened_(!dm.Results.Active())
    {
        if (opened_)
            dm_.openResults(showNumberText(dm_.currentShowNumber));
    }
    ~ResultsForImport()
    {
        if (opened_)
            dm_.Results.Close();
    }
    ResultsForImport(const ResultsForImport&) = delete;
    ResultsForImport& operator=(const ResultsForImport&) = delete;
    bool opened() const { return opened_; }

private:
    Tdmod& dm_;
    bool opened_;
};

// Puts the import's own save hook on the table for as long as it lives, then the one that was
// there (the score window's, when it is open), so the rules run once for each row written.
class ImportHook {
public:
    // The hook that was there is copied aside. told is captured by reference, so it must outlive
    // this object.
    ImportHook(dbf::TTzDbf& table, QString& told) : table_(table), saved_(table.BeforePost)
    {
        table_.BeforePost = [&told](dbf::TTzDbf& t) {
            // Refused is thrown out of Post before the row is written, so a refused row keeps its
            // earlier values.
            told = deriveResultRow(t);
            if (!told.isEmpty())
                throw Refused{};
        };
    }
    ~ImportHook() { table_.BeforePost = saved_; }
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;

    // Thrown out of Post when the rules refused the row, before anything is written.
    struct Refused {};

private:
    dbf::TTzDbf& table_;
    dbf::TTzDbf::Event saved_;
};

QString tooLong(const QString& value, const QString& what, int width)
{
    return QStringLiteral("\"%1\" does not fit: a %2 has at most %3 characters.").arg(value, what).arg(width);
}

// Checks the rules of the save do not make: the values fit their fields, and a tie is run-off
// marks. Empty when the values may go into the row.
QString checkValues(const dbf::TTzDbf& results, const QString& score, const QString& runTime, const QString& tie)
{
    // Each field's width comes from the table's field definition, so the limits follow the file
    // layout.
    const auto width = [&results](const char* field) { return results.FieldInfo(results.FieldNo(field)).length; };
    if (score.size() > width("score"))
        return tooLong(score, QStringLiteral("score"), width("score"));
    if (runTime.size() > width("runtime"))
        return tooLong(runTime, QStringLiteral("run time"), width("runtime"));
    // An empty tie passes, since zero '+' equals a size of zero. "++" passes when the field holds
    // two characters, while "2" or "+-" fail.
    if (tie.size() > width("tie") || tie.count(QLatin1Char('+')) != tie.size())
        return QStringLiteral("\"%1\" is not a tie: use a + for each run-off won (up to 4 plus signs).").arg(tie);
    return QString();
}

QString className(int day, const QString& classKey)
{
    // For "L1R2", left(2) gives "L1" and mid(3) gives "2", or 2. When no description is known, the
    // raw key is shown.
    const QString description = codes::runDescription(classKey.left(2), classKey.mid(3).toInt());
    return QStringLiteral("%1 on day %2").arg(description.isEmpty() ? classKey : description).arg(day);
}

QString plural(int n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

}  // namespace

QString RefusedLine::text() const
{
    // The reasons may hold line breaks, for example the header's "\r\n". They are flattened so
    // each refused line prints as one line.
    QString why = reason;
    why.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString who = team.isEmpty() ? QString() : QStringLiteral(", team # %1").arg(team);
    return QStringLiteral("line %1%2: %3").arg(line).arg(who, why);
}

QString ScoreImportReport::summaryText() const
{
    return QStringLiteral("%1, %2, %3")
        .arg(plural(linesRead, "line read", "lines read"), plural(rowsWritten, "row written", "rows written"),
             plural(static_cast<int>(refused.size()), "line refused", "lines refused"));
}

ScoreImportReport importScores(Tdmod& dm, int day, const QString& classKey, const QString& path)
{
    ScoreImportReport report;
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        report.error = QStringLiteral("The file %1 could not be read: %2").arg(path, input.errorString());
        return report;
    }
    // Checked before readAll, so a large file is never loaded into memory.
    if (input.size() > kLargestFile) {
        report.error = QStringLiteral("The file %1 is too large to be a file of scores.").arg(path);
        return report;
    }
    const QByteArray bytes = input.readAll();
    // readAll gives no error of its own, so the device is asked afterwards.
    if (input.error() != QFileDevice::NoError) {
        report.error = QStringLiteral("The file %1 could not be read: %2").arg(path, input.errorString());
        return report;
    }
    input.close();
    auto parsed = parseScores(bytes, path);
    if (const auto* why = std::get_if<QString>(&parsed)) {
        report.error = *why;
        return report;
    }
    const std::vector<csvfile::CsvRecord>& records = std::get<std::vector<csvfile::CsvRecord>>(parsed);
    if (records.empty()) {
        report.error = QStringLiteral("The file %1 is empty: its first line must name the four columns Team #, "
                                      "Score, Run Time and Tie.")
                           .arg(path);
        return report;
    }
    // Filled by readHeader. When it returns an error, nothing below runs and the table is not
    // touched.
    std::array<int, kColumns> at{};
    report.error = readHeader(records.front().fields, at, path);
    if (!report.error.isEmpty())
        return report;

    // Trimmed and upper-cased so "l1r2 " names the same class as "L1R2".
    const QString key = classKey.trimmed().toUpper();
    // Declared before the hook, so on return the hook is put back first and the table is closed
    // afterwards.
    const ResultsForImport open(dm);
    dbf::TTzDbf& results = dm.Results;
    // A pending edit is posted while the earlier hook is still in place, so the import's hook
    // never judges it.
    if (results.state() != dbf::TTzDbf::State::Browse)
        results.Post();
    // Entries are loaded before ClassRows is built, so rows made here can receive scores from the
    // file.
    report.rowsAdded = loadClassEntries(dm, day, key);
    const ClassRows rows(results, day, key);
    QString told;
    const ImportHook hook(results, told);
    QHash<int, int> lineOfRow;  // record -> the line that gave it

    // Index 0 is the header.
    for (std::size_t i = 1; i < records.size(); ++i) {
        const csvfile::CsvRecord& record = records[i];
        bool blank = true;
        for (const QString& f : record.fields)
            blank = blank && f.trimmed().isEmpty();
        if (blank)
            continue;
        ++report.linesRead;
        // The team is taken before the value count is checked, so a line with the wrong count can
        // still name its team when the team column exists.
        const QString team = at[Team] < record.fields.size() ? record.fields.at(at[Team]).trimmed() : QString();
        const auto refuse = [&](const QString& reason) { report.refused.push_back({record.line, team, reason}); };
        if (record.fields.size() != kColumns) {
            refuse(QStringLiteral("it has %1 values; the header names %2.").arg(record.fields.size()).arg(kColumns));
            continue;
        }
        if (team.isEmpty()) {
            refuse(QStringLiteral("there is no team number."));
            continue;
        }
        const std::vector<int> found = rows.find(team);
        if (found.empty()) {
            refuse(QStringLiteral("Team # %1 is not entered in %2.").arg(team, className(day, key)));
            continue;
        }
        // Several rows for one number cannot be told apart from the file alone.
        if (found.size() > 1) {
            refuse(QStringLiteral("Team # %1 has %2 rows in %3; type its score in the score window.")
                       .arg(team)
                       .arg(found.size())
                       .arg(className(day, key)));
            continue;
        }
        const int rec = found.front();
        // The line is recorded before its values are checked. A later line for the same team is
        // therefore refused even when the first line was itself refused.
        if (lineOfRow.contains(rec)) {
            refuse(QStringLiteral("Team # %1 was given already on line %2.").arg(team).arg(lineOfRow.value(rec)));
            continue;
        }
        lineOfRow.insert(rec, record.line);
        const QString score = record.fields.at(at[Score]).trimmed();
        const QString runTime = record.fields.at(at[RunTime]).trimmed();
        const QString tie = record.fields.at(at[Tie]).trimmed();
        if (const QString problem = checkValues(results, score, runTime, tie); !problem.isEmpty()) {
            refuse(problem);
            continue;
        }
        // The score window asks about such a time; a file cannot be asked, so it is told.
        if (const std::optional<ShortRunTime> asked = shortRunTime(runTime)) {
            refuse(asked->question + QStringLiteral(" Correct the line, or type the time in the score window."));
            continue;
        }
        // Positions on the team's record; the SetString calls change that row.
        results.Go(rec);
        try {
            results.SetString("runtime", runTime.toStdString());
            results.SetString("tie", tie.toStdString());
            results.SetString("score", score.toStdString());
        } catch (const dbf::DbfError& e) {
            // Text the table's code page cannot hold.
            results.Cancel();
            refuse(QString::fromStdString(e.what()));
            continue;
        }
        // Cleared so a reason from an earlier line cannot be reported for this one.
        told.clear();
        try {
            results.Post();
            ++report.rowsWritten;
        } catch (const ImportHook::Refused&) {
            results.Cancel();
            refuse(told);
        }
    }
    // A table opened here is closed by ResultsForImport anyway. A table that was already open is
    // left filtered to the class.
    if (!open.opened())
        showClass(results, day, key);
    return report;
}

}  // namespace scoring
