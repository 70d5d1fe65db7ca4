#pragma once

// Small text rules several windows and reports share.

#include <QDate>
#include <QString>

#include <utility>

// The mask of a phone box: 3, 3 and 4 digits, kept with the dashes.
inline const QString kPhoneMask = QStringLiteral("999-999-9999");

// A typed run time as seconds: "1.23.45" (minutes.seconds.hundredths) gives 83.45, "23.45"
// gives 23.45, "45" gives 0.45. Blanks, "$" and "+" are ignored; what is not a number reads 0.
double timeInSeconds(const QString& text);

// The text with every "&" that stands between two blanks doubled, so a caption shows it.
QString captionSafe(const QString& text);

// A long text cut for two printed lines: the first part ends at the last blank, ",", "-" or
// "." at or before width (a break right after it is skipped); with none, at width. A text
// shorter than width is all first part.
std::pair<QString, QString> splitText(const QString& text, int width);

// The country an address prints on a line of its own after the city, state and zip: the
// stored country trimmed, or empty when it is blank or the club's own: US, USA, United States
// (of America, or cut short as the ten-character field stores it: "United Sta"), whatever the
// letter case, dots and blanks ("u.s.a.", " Usa ").
QString addressCountry(const QString& country);

// "March 15, 2008".
QString longDate(const QDate& date);
// "Saturday, March 15th, 2008", the trial date on the ruled documents.
QString longDateText(const QDate& date);

// A date field's stored text ("YYYYMMDD") as a date; invalid when blank or impossible.
QDate dateFromField(const QString& yyyymmdd);
// A date as a date field stores it; "" for an invalid date.
QString dateToField(const QDate& date);
