/*
 * Builds, writes and reads the three-line transfer log. logOf turns the open show's values into a
 * log and logBytes writes it as Latin-1 with CR LF line ends. readLog checks, in order, the size,
 * the characters, the line count, each line's key and each value, and returns the first fault as
 * text instead of a log.
 */
#include "transfer/Utransinfo.h"

#include "data/Ufolders.h"

#include <QDate>
#include <QList>
#include <QRegularExpression>

namespace transfer {

namespace {

// Keys in the order their lines must come; readLog matches them with startsWith, so case counts.
const QLatin1String kNumberKey("ShowNumber=");
const QLatin1String kDateKey("ShowDate=");
const QLatin1String kVersionKey("ProgramVersion=");

bool allOf(const QString& text, bool (*accept)(QChar))
{
    return std::all_of(text.begin(), text.end(), accept);
}

}  // namespace

TransferLog logOf(int showNumber, const QString& day1DateText, const QString& version)
{
    TransferLog log;
    log.showNumber = showNumberText(showNumber);
    // "03/15/2008" becomes "03-15-2008"; the copy leaves the caller's text unchanged.
    log.showDate = QString(day1DateText).replace(QLatin1Char('/'), QLatin1Char('-'));
    log.version = version;
    return log;
}

QByteArray logBytes(const TransferLog& log)
{
    const QString text = kNumberKey + log.showNumber + QStringLiteral("\r\n") + kDateKey + log.showDate
                         + QStringLiteral("\r\n") + kVersionKey + log.version + QStringLiteral("\r\n");
    return text.toLatin1();
}

std::variant<TransferLog, QString> readLog(const QByteArray& bytes)
{
    if (bytes.size() > kMaxLogSize)
        return QStringLiteral("it is %1 bytes long, too large to be a transfer log").arg(bytes.size());
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // Only printable ASCII, CR and LF pass, so the later fromLatin1 sees plain ASCII.
        if (u >= 0x80 || (u < 0x20 && c != '\r' && c != '\n'))
            return QStringLiteral("it holds characters a transfer log never has");
    }
    // A last line ended by LF leaves one empty piece, which is dropped: "a\r\nb\r\nc\r\n" gives
    // four pieces, then three. Chopping CR below accepts LF-only ends too.
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    const QLatin1String keys[] = {kNumberKey, kDateKey, kVersionKey};
    if (lines.size() != 3)
        return QStringLiteral("it has %1 lines; a transfer log has three (%2, %3, %4)")
            .arg(lines.size())
            .arg(kNumberKey, kDateKey, kVersionKey);
    QString values[3];
    for (int i = 0; i < 3; ++i) {
        const QString line = QString::fromLatin1(lines.at(i));
        if (!line.startsWith(keys[i]))
            return QStringLiteral("line %1 does not begin with \"%2\"").arg(i + 1).arg(keys[i]);
        values[i] = line.mid(keys[i].size());
    }
    TransferLog log{values[0], values[1], values[2]};
    // number() == 0 refuses "00000" as well.
    if (log.showNumber.size() != 5 || !allOf(log.showNumber, [](QChar c) { return c >= u'0' && c <= u'9'; })
        || log.number() == 0)
        return QStringLiteral("the show number \"%1\" is not five digits").arg(log.showNumber);
    static const QRegularExpression datePattern(QStringLiteral("^\\d\\d-\\d\\d-\\d\\d\\d\\d$"));
    // The pattern fixes the form; QDate then refuses dates like "02-30-2008".
    if (!datePattern.match(log.showDate).hasMatch()
        || !QDate::fromString(log.showDate, QStringLiteral("MM-dd-yyyy")).isValid())
        return QStringLiteral("the show date \"%1\" is not a date written MM-DD-YYYY").arg(log.showDate);
    if (log.version.isEmpty() || log.version.size() > 20
        || !allOf(log.version, [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); }))
        return QStringLiteral("the program version \"%1\" is not a version number").arg(log.version);
    return log;
}

}  // namespace transfer
