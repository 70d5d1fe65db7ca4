/*
 * Reads and writes check-in marks in the show's check-in table, which has one row per day, class
 * run and dog. markIn and storeMark find that row through the CHECKKEY index, whose key is the
 * day, the padded class key and the dog key padded to 12. absentDogsIn does not use the index: it
 * scans every record that is not deleted and compares the day and db_key fields directly. Marks
 * are stored as single letters, and a blank or unknown letter reads as None. absentDogs first
 * opens the current show's check-in table on dm.
 */
#include "data/Ucheckmarks.h"

#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Ufolders.h"

namespace checkin {

namespace {

// Width the dog part of CHECKKEY is padded to, so that a lookup compares whole keys.
constexpr int kRegWidth = 12;

// day + class key padded to its field: the start of the CHECKKEY of every row of a class run.
QString classPart(int day, const QString& classKey)
{
    // For day 2 and class key "L1R2" this gives "2L1R2 ", the class key padded to 5.
    return QString::number(day) + codes::paddedClassKey(classKey.trimmed());
}

int rowOf(const dbf::TTzDbf& checkIn, int day, const QString& classKey, const QString& dog)
{
    // The whole key, blank-padded: "R-01-0001" must not find "R-01-00012".
    const QString key = classPart(day, classKey) + dog.trimmed().leftJustified(kRegWidth, QLatin1Char(' '));
    // A result of 0 means no row; every caller here treats 0 that way.
    return checkIn.FindRecNo("CHECKKEY", key.toStdString());
}

}  // namespace

QString markLetter(Mark mark)
{
    switch (mark) {
    case Mark::Present:
        return QStringLiteral("P");
    case Mark::Absent:
        return QStringLiteral("A");
    case Mark::Moved:
        return QStringLiteral("M");
    case Mark::None:
        break;
    }
    // None gives a blank, which is what storeMark writes to clear a status.
    return QStringLiteral(" ");
}

Mark markOfLetter(const QString& letter)
{
    const QString l = letter.trimmed().toUpper();
    if (l == QLatin1String("P"))
        return Mark::Present;
    if (l == QLatin1String("A"))
        return Mark::Absent;
    if (l == QLatin1String("M"))
        return Mark::Moved;
    return Mark::None;
}

QString markWord(Mark mark)
{
    switch (mark) {
    case Mark::Present:
        return QStringLiteral("Present");
    case Mark::Absent:
        return QStringLiteral("Absent");
    case Mark::Moved:
        return QStringLiteral("Moved");
    case Mark::None:
        break;
    }
    return QString();
}

QString dogKey(const QString& reg, const QString& team)
{
    // Strips R, r, hyphens and blanks only to test for emptiness. If nothing is left, the
    // registration was blank or only the edit mask, so reg "R-  -" with team " 12" gives "#12".
    // Otherwise the trimmed registration, mask characters included, is the key.
    QString digits = reg;
    for (const QChar mask : {QLatin1Char('R'), QLatin1Char('r'), QLatin1Char('-'), QLatin1Char(' ')})
        digits.remove(mask);
    return digits.isEmpty() ? QLatin1Char('#') + team.trimmed() : reg.trimmed();
}

Mark markIn(const dbf::TTzDbf& checkIn, int day, const QString& classKey, const QString& dog)
{
    const int rec = rowOf(checkIn, day, classKey, dog);
    // A dog with no row reads as None, the same as a blank status.
    return rec == 0 ? Mark::None : markOfLetter(QString::fromStdString(checkIn.Peek(checkIn.FieldNo("status"), rec)));
}

void storeMark(dbf::TTzDbf& checkIn, int day, const QString& classKey, const QString& dog, const QString& team,
               Mark mark)
{
    const int rec = rowOf(checkIn, day, classKey, dog);
    // Clearing a dog that has no row does nothing, so a None mark never appends an empty row.
    if (rec == 0 && mark == Mark::None)
        return;
    if (rec != 0) {
        checkIn.Go(rec);
    } else {
        // Only a new row gets its day, class key and dog written; an existing row keeps them, and
        // only the team number and status change.
        checkIn.ClearRecord();
        checkIn.SetString("day", QString::number(day).toStdString());
        checkIn.SetString("db_key", classKey.trimmed().toStdString());
        checkIn.SetString("reg", dog.trimmed().toStdString());
    }
    // The team number is rewritten on every store, so it follows a renumbering of the teams.
    checkIn.SetString("armband", team.trimmed().toStdString());
    checkIn.SetString("status", markLetter(mark).toStdString());
    // Whether the row was found decides between writing it in place and appending it.
    if (rec != 0)
        checkIn.ReplaceRec();
    else
        checkIn.AppendRec();
}

QSet<QString> absentDogsIn(const dbf::TTzDbf& checkIn, int day, const QString& classKey)
{
    const QString wanted = classPart(day, classKey);
    const int dayField = checkIn.FieldNo("day"), keyField = checkIn.FieldNo("db_key"), regField = checkIn.FieldNo("reg"),
              statusField = checkIn.FieldNo("status");
    QSet<QString> dogs;
    for (int rec = 1; rec <= checkIn.RecordCount(); ++rec) {
        // Field 0 holds the deletion mark, and rows marked "*" are skipped.
        if (checkIn.Peek(0, rec) == "*")
            continue;
        // Compares the untrimmed texts of the day and db_key fields with classPart, so a row
        // matches only when those fields hold exactly that padded text.
        const QString key = QString::fromStdString(checkIn.Peek(dayField, rec) + checkIn.Peek(keyField, rec));
        if (key == wanted && markOfLetter(QString::fromStdString(checkIn.Peek(statusField, rec))) == Mark::Absent)
            dogs.insert(QString::fromStdString(checkIn.Peek(regField, rec)).trimmed());
    }
    return dogs;
}

QSet<QString> absentDogs(Tdmod& dm, int day, const QString& classKey)
{
    dm.openCheckIn(showNumberText(dm.currentShowNumber));
    return absentDogsIn(dm.CheckIn, day, classKey);
}

}  // namespace checkin
