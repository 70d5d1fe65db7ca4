// Reads arbitrary bytes as a CSV file. Whatever they hold, the answer is a table or a reason;
// a table has a line for every row, no empty row, named columns, and lines that only go forward.

#include "data/Ucsvfile.h"

#include <cstdint>
#include <cstdlib>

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
    const auto result = csvfile::readCsv(bytes);
    if (const auto* why = std::get_if<QString>(&result)) {
        check(!why->isEmpty());
        return 0;
    }
    const csvfile::CsvTable& table = std::get<csvfile::CsvTable>(result);
    check(table.rows.size() == table.lines.size());
    check(!table.header.isEmpty());
    for (const QString& name : table.header)
        check(!name.isEmpty() && name == name.trimmed());
    int last = 1;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        check(!table.rows[i].isEmpty());
        check(table.lines[i] > last);
        last = table.lines[i];
    }
    return 0;
}
