// Reads arbitrary bytes as the transinfo.txt of a carried show. A log accepted must name a
// show file that stays in the shows folder, and must read back the same once written again;
// nothing may crash whatever the file held.

#include "data/Ufolders.h"
#include "transfer/Utransinfo.h"

#include <QByteArray>
#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>
#include <variant>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::variant<transfer::TransferLog, QString> read = transfer::readLog(bytes);
    if (const QString* why = std::get_if<QString>(&read)) {
        check(!why->isEmpty());
        return 0;
    }
    const transfer::TransferLog& log = std::get<transfer::TransferLog>(read);
    static const QRegularExpression showName(QStringLiteral("^Show-\\d{5}-\\d\\d-\\d\\d-\\d{4}$"));
    check(showName.match(showBaseName(log.number(), log.showDate)).hasMatch());
    const std::variant<transfer::TransferLog, QString> again = transfer::readLog(transfer::logBytes(log));
    const transfer::TransferLog* same = std::get_if<transfer::TransferLog>(&again);
    check(same != nullptr && same->showNumber == log.showNumber && same->showDate == log.showDate
          && same->version == log.version);
    return 0;
}
