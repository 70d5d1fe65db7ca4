/*
 * Builds the day-by-day part of an exhibitor's confirmation for the open show: each show day gets
 * an English heading paired with that day's classes from the class list made from the stored
 * entry. The helpers in confirm read fields by record number, and findWhole accepts a lookup only
 * when the record found holds exactly the wanted key.
 */
#include "comms/Uconfirm.h"

#include "data/Uentryfields.h"
#include "data/Udatamod.h"
#include "data/Ulookups.h"
#include "paperwork/print/Udayclasses.h"

#include <QLocale>

QString confirmationDayHeading(const QDate& date)
{
    if (!date.isValid())
        return QString();
    // English whatever the desktop's language: the slips are read by the club's exhibitors.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Shorter names are padded to 9 and longer ones are kept whole, e.g. "Friday" becomes "Friday
    // " then "  03/14/2008".
    return english.dayName(date.dayOfWeek(), QLocale::LongFormat).leftJustified(9, QLatin1Char(' '))
           + QStringLiteral("  ") + date.toString(QStringLiteral("MM/dd/yyyy"));
}

std::vector<ConfirmationDay> confirmationDays(Tdmod& dm, int recNo)
{
    const int rec = showDatesRecord(dm.ShowDates, dm.currentShowNumber);
    const codes::ClassList list = codes::entryClassList(StoredEntry(dm.TzDbf1, recNo), dm.prompter());
    std::vector<ConfirmationDay> days;
    for (int day = 1; day <= showDayCount(dm.ShowDates, rec); ++day)
        days.push_back({confirmationDayHeading(showDayDate(dm.ShowDates, rec, day)), list.days[std::size_t(day - 1)]});
    return days;
}

namespace confirm {

QString rtrim(const QString& text)
{
    qsizetype end = text.size();
    // An all-blank text gives an empty string.
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QString peek(const dbf::TTzDbf& table, const char* field, int rec)
{
    return QString::fromStdString(table.Peek(table.FieldNo(field), rec));
}

bool peekLogical(const dbf::TTzDbf& table, const char* field, int rec)
{
    return table.PeekLogical(table.FieldNo(field), rec);
}

int findWhole(const dbf::TTzDbf& table, const char* tag, const char* field, const QString& key)
{
    const QString wanted = key.trimmed().toUpper();
    if (!table.Active() || wanted.isEmpty())
        return 0;
    const int rec = table.FindRecNo(tag, wanted.toStdString());
    // A search for "SMIT" that lands on "SMITH" gives 0, because the stored field must equal the
    // key once trimmed and upper-cased.
    return rec > 0 && peek(table, field, rec).trimmed().toUpper() == wanted ? rec : 0;
}

}  // namespace confirm
