// Parses arbitrary text as a key expression and evaluates it over a fixed record.

#include "data/engine/Ukeyexpr.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<dbf::Field> fields = dbf::layoutFields(
        {{"NAME", 'C', 10, 0}, {"QTY", 'N', 6, 2}, {"DAY", 'D', 8, 0}, {"OK", 'L', 1, 0}});
    static const std::string record = " Smith      12.5020080315T";
    try {
        const dbf::KeyExpr e = dbf::KeyExpr::parse(std::string(reinterpret_cast<const char*>(data), size), fields);
        if (e.width() < 4096)
            (void)e.evaluate(record.data(), 7);
    } catch (const dbf::DbfError&) {
    }
    return 0;
}
