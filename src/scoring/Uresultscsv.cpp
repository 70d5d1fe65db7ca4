/*
 * Writes the open show's results as two CSV files: one row per result, and one count row per class
 * run of each day. readRows takes a snapshot of the results table by record number, skips rows
 * marked deleted and stable-sorts them on the stored day, class key, team and registration text.
 * ResultsForExport opens the table around each read only when nobody has it open. writeResultsCsv
 * joins each row with its judge, owner, date, registered name and completed title, looking each
 * judge and owner up once; writeResultsSummaryCsv counts runs of consecutive rows with the same
 * day and class key. exportResultsInteractive writes the results, then the summary, stopping at
 * the first failure.
 */
#include "scoring/Uresultscsv.h"

#include "data/Ucodes.h"
#include "data/Ucsvfile.h"
#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Uprompter.h"
#include "data/Usettings.h"
#include "scoring/Uscorerules.h"
#include "scoring/Utitles.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <map>
#include <vector>

namespace scoring {

namespace {

// The values pushed in writeResultsCsv follow this order one for one, 17 columns; adding or moving
// a header means moving the matching value too.
const QStringList kResultsHeader = {
    QStringLiteral("Show"),           QStringLiteral("Day"),       QStringLiteral("Date"),
    QStringLiteral("Class"),          QStringLiteral("Division"),  QStringLiteral("Team #"),
    QStringLiteral("Registration #"), QStringLiteral("Call Name"), QStringLiteral("Registered Name"),
    QStringLiteral("Breed"),          QStringLiteral("Owner"),     QStringLiteral("Score"),
    QStringLiteral("Q/NQ"),           QStringLiteral("Time (seconds)"), QStringLiteral("Place"),
    QStringLiteral("Judge"),          QStringLiteral("Title Completed")};

// Nine columns, matched one for one by the record built from each Counts in
// writeResultsSummaryCsv.
const QStringList kSummaryHeader = {QStringLiteral("Day"),           QStringLiteral("Date"),
                                    QStringLiteral("Class"),         QStringLiteral("Entered"),
                                    QStringLiteral("Absent"),        QStringLiteral("Excused"),
                                    QStringLiteral("Disqualified"),  QStringLiteral("Not Qualified"),
                                    QStringLiteral("Qualified")};

// A results row as the file holds it, trimmed.
struct Row {
    int rec = 0;
    QString sortKey;  // the DBKEY key: day + db_key + armband + reg, as stored (blank-padded)
    // Each holds the field with its padding trimmed, so empty means a blank field.
    QString day, classKey, division, team, reg, callName, breed, ownerId, score, nq, runTime, place;
};

// Opens the show's results table for the time of an export when nobody has it open, and
// closes it again; a table open already is left exactly as it is.
class ResultsForExport {
public:
    // opened_ is true only when the table was closed at construction, so the destructor closes
    // only a table this object opened and an export never closes the score window's table.
    explicit ResultsForExport(Tdmod& dm) : dm_(dm), opened_(!dm.Results.Active())
    {
        if (opened_)
            dm_.openResults(showNumberText(dm_.currentShowNumber));
    }
    ~ResultsForExport()
    {
        if (opened_)
            dm_.Results.Close();
    }
    ResultsForExport(const ResultsForExport&) = delete;
    ResultsForExport& operator=(const ResultsForExport&) = delete;

private:
    Tdmod& dm_;
    bool opened_;
};

// Every row not marked deleted, read by record number so the score window's filter, order and
// position stay as they are; sorted as DBKEY sorts them (equal keys in record order).
std::vector<Row> readRows(const dbf::TTzDbf& results)
{
    // Field numbers are looked up once by name; field 0 is the record's deletion mark, "*" for a
    // deleted row.
    const auto no = [&results](const char* name) { return results.FieldNo(name); };
    const int day = no("day"), key = no("db_key"), division = no("division"), team = no("armband"), reg = no("reg"),
              callName = no("callname"), breed = no("breed"), owner = no("ownerid"), score = no("score"), nq = no("nq"),
              runTime = no("runtime"), place = no("place");
    std::vector<Row> rows;
    for (int rec = 1; rec <= results.RecordCount(); ++rec) {
        if (results.Peek(0, rec) == "*")
            continue;
        const auto raw = [&results, rec](int field) { return QString::fromStdString(results.Peek(field, rec)); };
        Row r;
        r.rec = rec;
        // The raw values keep their stored widths, so comparing the joined text compares day
        // first, then class key, team and registration, each over the same width.
        r.sortKey = raw(day) + raw(key) + raw(team) + raw(reg);
        r.day = raw(day).trimmed();
        r.classKey = raw(key).trimmed();
        r.division = raw(division).trimmed();
        r.team = raw(team).trimmed();
        r.reg = raw(reg).trimmed();
        r.callName = raw(callName).trimmed();
        r.breed = raw(breed).trimmed();
        r.ownerId = raw(owner).trimmed();
        r.score = raw(score).trimmed();
        r.nq = raw(nq).trimmed();
        r.runTime = raw(runTime).trimmed();
        r.place = raw(place).trimmed();
        rows.push_back(std::move(r));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.sortKey < b.sortKey; });
    return rows;
}

QString classDescription(const QString& classKey)
{
    // The first two characters are the class code and the text from the fourth on is the run
    // number: "L1R2" gives code "L1", run 2. A key with no description is shown as it stands.
    const QString description = codes::runDescription(classKey.left(2), classKey.mid(3).toInt());
    return description.isEmpty() ? classKey : description;
}

// Seconds without trailing zeros: "225.5", "70"; empty for a blank run time, and for one
// that cannot be read (the save rules never store such a time).
QString secondsText(const QString& runTime)
{
    if (runTime.isEmpty())
        return QString();
    const std::optional<double> seconds = readRunTime(runTime);
    if (!seconds)
        return QString();
    // Six decimals, then trimmed: 225.5 becomes "225.500000", then "225.5"; 70 becomes "70." and
    // the lone point is cut to give "70".
    QString text = QString::number(*seconds, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// The date text of each day, read once.
class DayDates {
public:
    explicit DayDates(Tdmod& dm) : dm_(dm) {}
    QString of(const QString& day)
    {
        // Each day is looked up once and its text kept, so showDateOfDay runs at most once per day
        // text during an export.
        auto it = dates_.find(day);
        if (it == dates_.end())
            it = dates_.insert(day, dm_.showDateOfDay(day.toInt()));
        return it.value();
    }

private:
    Tdmod& dm_;
    QHash<QString, QString> dates_;
};

QString writeCsv(const QString& path, const QStringList& header, const std::vector<QStringList>& records)
{
    if (!csvfile::writeCsvFile(path, header, records))
        return QStringLiteral("The file %1 could not be written.").arg(path);
    return QString();
}

QString needsShow(const Tdmod& dm)
{
    // Both a show number above zero and an active entry table (the one registeredNames reads) are
    // required before anything is exported.
    if (dm.currentShowNumber <= 0 || !dm.TzDbf1.Active())
        return QStringLiteral("No show is open.");
    return QString();
}

}  // namespace

QString registeredNameKey(const QString& team, const QString& reg)
{
    // The newline keeps the two parts apart, so team "1" with registration "23" never meets team
    // "12" with "3".
    return team.trimmed() + QLatin1Char('\n') + reg.trimmed();
}

QHash<QString, QString> registeredNames(const dbf::TTzDbf& entries)
{
    QHash<QString, QString> names;
    // A closed table gives no names, so every registered-name cell stays empty.
    if (!entries.Active())
        return names;
    const int team = entries.FieldNo("arm"), reg = entries.FieldNo("reg"), dog = entries.FieldNo("dog");
    QHash<QString, bool> fromDeleted;
    for (int rec = 1; rec <= entries.RecordCount(); ++rec) {
        const bool deleted = entries.Peek(0, rec) == "*";
        const QString key = registeredNameKey(QString::fromStdString(entries.Peek(team, rec)),
                                              QString::fromStdString(entries.Peek(reg, rec)));
        // A key already held is replaced only when this row is live and the held name came from a
        // deleted row: deleted record 3 "Rex" then live record 7 "Rexie" keeps "Rexie". Between
        // two live rows, or two deleted ones, the first record wins.
        if (names.contains(key) && (deleted || !fromDeleted.value(key)))
            continue;
        names.insert(key, QString::fromStdString(entries.Peek(dog, rec)).trimmed());
        fromDeleted.insert(key, deleted);
    }
    return names;
}

QString writeResultsCsv(Tdmod& dm, const QString& path, int* rowsWritten)
{
    if (const QString error = needsShow(dm); !error.isEmpty())
        return error;
    // Filled inside the try, so the file is written only after the results table, if this export
    // opened it, has been closed again.
    std::vector<QStringList> records;
    try {
        // Destroyed when the try block ends, normally or by a DbfError, so the close happens
        // before the catch handler runs.
        const ResultsForExport open(dm);
        const TitleProgress titles = titleProgress(dm);
        const std::vector<Row> rows = readRows(dm.Results);
        const QHash<QString, QString> names = registeredNames(dm.TzDbf1);
        DayDates dates(dm);
        // Judges are keyed by day plus class key and owners by owner number, each looked up at
        // most once per export.
        QHash<QString, QString> judges;
        QHash<QString, QString> owners;
        const QString show = QString::number(dm.currentShowNumber);
        for (const Row& r : rows) {
            const QString dayClass = r.day + r.classKey;
            auto judge = judges.find(dayClass);
            if (judge == judges.end())
                judge = judges.insert(dayClass, dm.judgeDescription(r.day.toInt(), r.classKey));
            auto owner = owners.find(r.ownerId);
            // A blank number would find the first owner of all as a key that begins with nothing.
            if (owner == owners.end())
                owner = owners.insert(r.ownerId, r.ownerId.isEmpty() ? QStringLiteral("Owner ID = ")
                                                                     : dm.ownerName(r.ownerId));
            // Only a Q row can complete a title; a null result leaves the Title Completed column
            // empty.
            const TitleEarned* title = r.nq == QLatin1String("Q")
                                           ? titles.completedBy(dm.currentShowNumber, r.day.toInt(), r.classKey, r.reg)
                                           : nullptr;
            records.push_back({show, r.day, dates.of(r.day), classDescription(r.classKey), r.division, r.team, r.reg,
                               r.callName, names.value(registeredNameKey(r.team, r.reg)), r.breed, owner.value(),
                               r.score, r.nq, secondsText(r.runTime), r.place, judge.value(),
                               title ? titleName(title->level) : QString()});
        }
    } catch (const dbf::DbfError& e) {
        // Armed again on failure too, as on success below.
        dm.judgeMessageShown = false;
        return QString::fromStdString(e.what());
    }
    // The judge messages are told once per export, and again by the next one.
    dm.judgeMessageShown = false;
    // Set from the records built, before the file is written, so it holds that count even when
    // writeCsv then fails.
    if (rowsWritten)
        *rowsWritten = static_cast<int>(records.size());
    return writeCsv(path, kResultsHeader, records);
}

QString writeResultsSummaryCsv(Tdmod& dm, const QString& path)
{
    if (const QString error = needsShow(dm); !error.isEmpty())
        return error;
    // One tally per class run of a day; divisions fall into the same tally because the division is
    // not part of the grouping.
    struct Counts {
        QString day, classKey;
        int entered = 0, absent = 0, excused = 0, disqualified = 0, notQualified = 0, qualified = 0;
    };
    std::vector<QStringList> records;
    try {
        const ResultsForExport open(dm);
        std::vector<Counts> classes;  // in the rows' order, which is day and class-key order
        for (const Row& r : readRows(dm.Results)) {
            // A new tally starts whenever the day or class key changes from the previous row;
            // readRows' sort makes each day and class one unbroken run, so none is split.
            if (classes.empty() || classes.back().day != r.day || classes.back().classKey != r.classKey)
                classes.push_back({r.day, r.classKey});
            Counts& c = classes.back();
            ++c.entered;
            // The score letters are checked first, so an ABS, EXC or DQ row counts there only; a
            // row with neither a letter nor Q/NQ, such as one with a blank score, counts only as
            // entered.
            if (r.score == QLatin1String("ABS"))
                ++c.absent;
            else if (r.score == QLatin1String("EXC"))
                ++c.excused;
            else if (r.score == QLatin1String("DQ"))
                ++c.disqualified;
            else if (r.nq == QLatin1String("NQ"))
                ++c.notQualified;
            else if (r.nq == QLatin1String("Q"))
                ++c.qualified;
        }
        DayDates dates(dm);
        for (const Counts& c : classes) {
            records.push_back({c.day, dates.of(c.day), classDescription(c.classKey), QString::number(c.entered),
                               QString::number(c.absent), QString::number(c.excused), QString::number(c.disqualified),
                               QString::number(c.notQualified), QString::number(c.qualified)});
        }
    } catch (const dbf::DbfError& e) {
        return QString::fromStdString(e.what());
    }
    return writeCsv(path, kSummaryHeader, records);
}

QString summaryPathFor(const QString& resultsPath)
{
    QString base = resultsPath;
    // Case-insensitive: "Show-7-results.CSV" and "Show-7-results.csv" both give
    // "Show-7-results-summary.csv", and "x" gives "x-summary.csv".
    if (base.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QStringLiteral("-summary.csv");
}

void exportResultsInteractive(Tdmod& dm, Prompter& prompter)
{
    if (const QString error = needsShow(dm); !error.isEmpty()) {
        prompter.error(error);
        return;
    }
    const GenDefs settings = dm.settings();
    FileDialogRequest request;
    request.title = QStringLiteral("Export Results (CSV)");
    request.filter = QStringLiteral("CSV files (*.csv)|*.csv");
    request.defaultExtension = QStringLiteral("csv");
    request.proposedName = QStringLiteral("Show-%1-results.csv").arg(showNumberText(dm.currentShowNumber));
    request.folder = saveDialogFolder(settings);
    const std::optional<QString> path = prompter.saveFile(request);
    // A cancelled dialog leaves everything untouched, the last save folder included.
    if (!path)
        return;
    int rows = 0;
    if (const QString error = writeResultsCsv(dm, *path, &rows); !error.isEmpty()) {
        prompter.error(error);
        return;
    }
    // Remembered only once the results file is written, and before the summary, so a failed
    // summary still keeps the folder.
    settings.setLastSaveFolder(QFileInfo(*path).absolutePath());
    const QString summary = summaryPathFor(*path);
    // The summary is written only after the results succeed; if it fails, the message still names
    // the results file that was saved.
    if (const QString error = writeResultsSummaryCsv(dm, summary); !error.isEmpty()) {
        prompter.error(QStringLiteral("The results were saved as %1, but not the summary:\r\n%2").arg(*path, error));
        return;
    }
    prompter.information(QStringLiteral("%1 saved as\r\n%2\r\n\r\nThe summary by class saved as\r\n%3")
                             .arg(rows == 1 ? QStringLiteral("1 result") : QStringLiteral("%1 results").arg(rows),
                                  *path, summary));
}

}  // namespace scoring
