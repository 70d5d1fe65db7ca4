/*
 * Reads values out of tables by field and record number, through Peek, FindRecNo and the As...
 * readers, to answer the look-ups other code asks for. These cover an owner's or judge's name, a
 * breed's short name, the next free number, a dog's title line, show dates and the runs offered on
 * a day. The helpers peek and trimmedPeek read a named field of a given record, so most look-ups
 * are plain scans from record 1 to RecordCount.
 */
#include "data/Ulookups.h"

#include "data/Ucodes.h"
#include "data/Ufolders.h"
#include "data/Uprompter.h"
#include "data/Utexts.h"
#include "data/engine/Udbf.h"

#include <algorithm>

namespace {

QString peek(const dbf::TTzDbf& t, const char* field, int recNo)
{
    return QString::fromStdString(t.Peek(t.FieldNo(field), recNo));
}

std::string dateFieldOfDay(int day)
{
    return QStringLiteral("d%1_date").arg(day).toStdString();
}

QString trimmedPeek(const dbf::TTzDbf& t, const char* field, int recNo)
{
    return peek(t, field, recNo).trimmed();
}

}  // namespace

QString ownerNameIn(const dbf::TTzDbf& owners, const QString& ownerNumber)
{
    // A closed owners table is treated like an unknown owner, giving the "Owner ID = " text.
    const int rec = owners.Active() ? owners.FindRecNo("OWNERID", ownerNumber.toStdString()) : 0;
    if (rec == 0)
        return QStringLiteral("Owner ID = ") + ownerNumber;
    return trimmedPeek(owners, "first", rec) + QLatin1Char(' ') + trimmedPeek(owners, "last", rec);
}

QString breedShortNameIn(const dbf::TTzDbf& breeds, const QString& breed)
{
    // The whole name, not a key that begins with it: "Poodle" is not "Poodle (Toy)", and a blank
    // breed is no breed at all.
    const QString wanted = breed.trimmed().toUpper();
    if (!breeds.Active() || wanted.isEmpty())
        return breed;
    // A straight scan over every record, comparing whole upper-cased names rather than using an
    // index.
    for (int rec = 1; rec <= breeds.RecordCount(); ++rec) {
        if (trimmedPeek(breeds, "breed_name", rec).toUpper() == wanted)
            return trimmedPeek(breeds, "short_name", rec);
    }
    return breed;
}

int highestNumberIn(const dbf::TTzDbf& table, const char* field)
{
    const int no = table.FieldNo(field);
    int largest = 0;
    for (int rec = 1; rec <= table.RecordCount(); ++rec)
        largest = std::max(largest, QString::fromStdString(table.Peek(no, rec)).trimmed().toInt());
    return largest;
}

QString nextNumberIn(const dbf::TTzDbf& table, const char* field, int highestGiven)
{
    // With 41 as the highest in the table and 57 given before, the result is 58, written "00058".
    return showNumberText(std::max(highestNumberIn(table, field), highestGiven) + 1);
}

QString dogTitleLineIn(const dbf::TTzDbf& entries, int recNo)
{
    const QString prefix = trimmedPeek(entries, "titles_pre", recNo);
    const QString name = trimmedPeek(entries, "dog", recNo);
    const QString suffix = trimmedPeek(entries, "titles_end", recNo);
    QString line = prefix.isEmpty() ? name : prefix + QLatin1Char(' ') + name;
    if (!suffix.isEmpty())
        line += QStringLiteral(", ") + suffix;
    return line;
}

QString judgeDescriptionIn(const dbf::TTzDbf& assignments, const dbf::TTzDbf& judges, int day,
                           const QString& classKey, bool& messageShown, Prompter& prompter)
{
    // Day and class key are joined, so day 2 and "L1R2" look for "2L1R2".
    const QString wanted = QString::number(day) + classKey;
    QString judgeNumber;
    // Stops at the first assignment whose key matches and whose judge number is not blank. The
    // untrimmed number is kept because it is compared with the untrimmed judgenum field of the
    // judges below.
    for (int rec = 1; rec <= assignments.RecordCount() && judgeNumber.isEmpty(); ++rec) {
        const QString key = (peek(assignments, "day", rec) + peek(assignments, "db_key", rec)).trimmed();
        const QString number = trimmedPeek(assignments, "judgenum", rec);
        if (key == wanted.trimmed() && !number.isEmpty())
            judgeNumber = peek(assignments, "judgenum", rec);
    }
    // Shows its message only while messageShown is false, then sets it, so calls sharing one flag
    // tell the user once; the "Unknown Judge" text is returned either way.
    auto unknown = [&](const QString& message, const QString& key) {
        if (!messageShown)
            prompter.message(message + QStringLiteral("Using -- Unknown Judge -- for Description"), QString(),
                             Prompter::Mark::Information);
        messageShown = true;
        return QStringLiteral("Unknown Judge ") + key;
    };
    if (judgeNumber.isEmpty())
        return unknown(QStringLiteral("Judge key of [") + wanted + QStringLiteral("] not found in Judge Assignments!;"),
                       wanted);
    for (int rec = 1; rec <= judges.RecordCount(); ++rec) {
        if (peek(judges, "judgenum", rec) == judgeNumber)
            return trimmedPeek(judges, "first", rec) + QLatin1Char(' ') + trimmedPeek(judges, "last", rec);
    }
    return unknown(QStringLiteral("Judge Num of [") + judgeNumber + QStringLiteral("] not found in Judges database!;"),
                   judgeNumber);
}

int showDatesRecord(const dbf::TTzDbf& showDates, int showNumber)
{
    if (!showDates.Active())
        return 0;
    // The key is right-justified in five places with blanks, so show 12 is looked for as "   12".
    return showDates.FindRecNo("SHOWNUM", QStringLiteral("%1").arg(showNumber, 5).toStdString());
}

QString showDateOfDayIn(const dbf::TTzDbf& showDates, int day)
{
    // A day outside 1 to 4, or no current record, gives an empty text.
    if (day < 1 || day > 4 || showDates.RecNo() == 0)
        return QString();
    return dateText(dateFromField(QString::fromStdString(showDates.AsDate(dateFieldOfDay(day)))));
}

QString showDateRangeIn(const dbf::TTzDbf& showDates)
{
    if (showDates.RecNo() == 0)
        return QString();
    // num_days is clamped to 1..4, so 0 shows just Day 1, and 3 shows Day 1 thru Day 3.
    const auto days = std::clamp(static_cast<int>(showDates.AsInteger("num_days")), 1, 4);
    const QDate first = dateFromField(QString::fromStdString(showDates.AsDate("d1_date")));
    if (days == 1)
        return longDate(first);
    return longDate(first) + QStringLiteral(" thru ")
           + longDate(dateFromField(QString::fromStdString(showDates.AsDate(dateFieldOfDay(days)))));
}

std::vector<ClassRun> offeredRuns(const dbf::TTzDbf& showDates, int rec, int day)
{
    std::vector<ClassRun> runs;
    if (day < 1 || day > codes::kMaxDays)
        return runs;
    for (const codes::ClassInfo& info : codes::classes()) {
        const QByteArray runsField = codes::runsOfferedField(info.code, day).toLatin1();
        // A blank or oversized runs field is held to 0..kMaxRuns, so it adds no runs or at most
        // the maximum.
        const int offered =
            std::clamp(peek(showDates, runsField.constData(), rec).trimmed().toInt(), 0, codes::kMaxRuns);
        for (int run = 1; run <= offered; ++run)
            runs.push_back({codes::classKey(info.code, run), codes::runDescription(info.code, run)});
    }
    return runs;
}
