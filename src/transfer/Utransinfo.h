#pragma once

// transinfo.txt, the log that travels with a show: its number, its Day 1 date and the version
// of the program that wrote it, three "key=value" lines ended by CR LF. It comes from another
// computer, so it is read strictly: anything but the three expected lines is refused with the
// fault named, and its values are checked before any of them names a file.

#include <QByteArray>
#include <QString>

#include <variant>

namespace transfer {

inline const QString kLogName = QStringLiteral("transinfo.txt");
// A log is three short lines; anything larger is not one.
inline constexpr qint64 kMaxLogSize = 1024;

struct TransferLog {
    QString showNumber;  // five digits, "00012"
    QString showDate;    // Day 1 with "-" for "/": "03-15-2008"
    QString version;     // dotted digits, "2.0.0.0"

    int number() const { return showNumber.toInt(); }
};

// The log of the open show: its number and Day 1 date as the program shows them ("03/15/2008").
TransferLog logOf(int showNumber, const QString& day1DateText, const QString& version);
QByteArray logBytes(const TransferLog& log);
// The log, or why these bytes are not one.
std::variant<TransferLog, QString> readLog(const QByteArray& bytes);

}  // namespace transfer
