/*
 * Text rules shared by windows and reports: typed run times as seconds, ampersands in captions,
 * two-line splits, dates in fixed US English, dBASE date-field text and the country line of an
 * address. Each function stands alone and keeps no state.
 */
#include "data/Utexts.h"

#include <QLocale>

double timeInSeconds(const QString& text)
{
    QString clean = text;
    // Blanks and marks are removed before the dots are looked for, so "1 . 05" reads as 1.05.
    clean.remove(QLatin1Char(' ')).remove(QLatin1Char('$')).remove(QLatin1Char('+'));
    const qsizetype first = clean.indexOf(QLatin1Char('.'));
    QString number;
    if (first < 0) {
        number = QStringLiteral(".") + clean;
    } else {
        const QString a = clean.left(first);
        const QString rest = clean.mid(first + 1);
        const qsizetype second = rest.indexOf(QLatin1Char('.'));
        if (second < 0) {
            number = a + QLatin1Char('.') + rest;
        } else {
            // With two dots, the first two parts become minutes and seconds folded into one count,
            // so "2.5.10" gives "125.10", which is 125.1. toInt reads a blank part as 0. With a
            // third dot the tail cannot be read as a number, so the result is 0.
            const int minutes = a.toInt();
            const int seconds = rest.left(second).toInt();
            number = QString::number(minutes * 60 + seconds) + QLatin1Char('.') + rest.mid(second + 1);
        }
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0.0;
}

QString captionSafe(const QString& text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text.at(i);
        // In Qt a lone & in a caption marks a shortcut letter, and && shows a literal one. Only a
        // free-standing & is doubled: "Smith & Jones" becomes "Smith && Jones", while "R&D" stays
        // as it is.
        const bool betweenBlanks = text.at(i) == QLatin1Char('&') && i > 0 && i + 1 < text.size()
                                   && text.at(i - 1) == QLatin1Char(' ') && text.at(i + 1) == QLatin1Char(' ');
        if (betweenBlanks)
            out += QLatin1Char('&');
    }
    return out;
}

std::pair<QString, QString> splitText(const QString& text, int width)
{
    // A text exactly width characters long is still split. A width of 0 or less returns the text
    // whole.
    if (text.size() < width || width <= 0)
        return {text, QString()};
    auto isBreak = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char('.');
    };
    qsizetype cut = -1;
    // Scans back from index width - 1. With width 6, "Smith, John" is cut at the comma at index 5;
    // the blank after it is skipped, giving "Smith," and "John".
    for (qsizetype i = std::min<qsizetype>(width, text.size()) - 1; i >= 0; --i) {
        if (isBreak(text.at(i))) {
            cut = i;
            break;
        }
    }
    if (cut < 0)
        return {text.left(width), text.mid(width)};
    qsizetype restFrom = cut + 1;
    if (restFrom < text.size() && isBreak(text.at(restFrom)))
        ++restFrom;
    return {text.left(cut + 1), text.mid(restFrom)};
}

QString longDate(const QDate& date)
{
    // The locale is fixed to US English, so month and day names do not follow the system language.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("MMMM d, yyyy"));
}

QString longDateText(const QDate& date)
{
    if (!date.isValid())
        return QString();
    const int day = date.day();
    const char* suffix = "th";
    // Days 11 to 13 take "th". Otherwise the last digit picks "st", "nd" or "rd", so 22 gives
    // "22nd" and 12 gives "12th".
    if (day % 100 < 11 || day % 100 > 13) {
        if (day % 10 == 1)
            suffix = "st";
        else if (day % 10 == 2)
            suffix = "nd";
        else if (day % 10 == 3)
            suffix = "rd";
    }
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(date, QStringLiteral("dddd, MMMM ")) + QString::number(day) + QLatin1String(suffix)
           + QStringLiteral(", ") + QString::number(date.year());
}

QDate dateFromField(const QString& yyyymmdd)
{
    return QDate::fromString(yyyymmdd.trimmed(), QStringLiteral("yyyyMMdd"));
}

QString dateToField(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QString addressCountry(const QString& country)
{
    QString bare;
    for (const QChar c : country.toUpper()) {
        if (!c.isSpace() && c != QLatin1Char('.'))
            bare += c;
    }
    // The country field holds ten characters, so "United States" is stored "United Sta".
    static const QString unitedStates = QStringLiteral("UNITEDSTATESOFAMERICA");
    // At least eight letters are needed: "UNITEDSTA", from the stored "United Sta", passes, while
    // a bare "UNITED" does not. A country other than these is returned as it was entered, only
    // trimmed.
    const bool home = bare == QLatin1String("US") || bare == QLatin1String("USA")
                      || (bare.size() >= 8 && unitedStates.startsWith(bare));
    return bare.isEmpty() || home ? QString() : country.trimmed();
}
