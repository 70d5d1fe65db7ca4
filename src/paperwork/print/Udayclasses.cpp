/*
 * Reads a show's day count and day dates from the fields of one show-dates record and turns them
 * into tab captions. A missing field, or a record number outside 1 to RecordCount, reads as an
 * empty string.
 */
#include "paperwork/print/Udayclasses.h"

#include "data/Ucodes.h"
#include "data/Ufolders.h"
#include "data/Utexts.h"
#include "data/engine/Udbf.h"

#include <QLocale>

#include <algorithm>

namespace {

QString peek(const dbf::TTzDbf& t, const QString& field, int rec)
{
    const int position = t.FieldNo(field.toStdString());
    if (position <= 0 || rec < 1 || rec > t.RecordCount())
        return QString();
    return QString::fromStdString(t.Peek(position, rec)).trimmed();
}

QString weekday(const QDate& date)
{
    // A fixed English locale keeps the captions the same on any system language. An invalid date
    // gives an empty name.
    return date.isValid() ? QLocale(QLocale::English, QLocale::UnitedStates).dayName(date.dayOfWeek()) : QString();
}

}  // namespace

int showDayCount(const dbf::TTzDbf& showDates, int rec)
{
    // A text that is not a number reads as 0 and is clamped up to 1.
    return std::clamp(peek(showDates, QStringLiteral("num_days"), rec).toInt(), 1, codes::kMaxDays);
}

QDate showDayDate(const dbf::TTzDbf& showDates, int rec, int day)
{
    return dateFromField(peek(showDates, QStringLiteral("d%1_date").arg(day), rec));
}

QString shortDayCaption(int day, const QDate& date)
{
    // left(3) shortens "Saturday" to "Sat".
    return QStringLiteral("Day %1 - %2  %3").arg(day).arg(weekday(date).left(3), dateText(date));
}

QString longDayCaption(int day, const QDate& date)
{
    return QStringLiteral("Day %1 %2  %3").arg(day).arg(weekday(date), dateText(date));
}
