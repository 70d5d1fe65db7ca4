// Opens arbitrary bytes as a table and reads everything the program could read from it.

#include "data/engine/Udbf.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "/tmp/quindle-fuzz-" + std::to_string(getpid()) + ".dbf";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    try {
        dbf::TTzDbf t;
        t.SetDbfFileName(path);
        t.SetExclusive(false);
        t.Open();
        std::size_t total = 0;
        for (t.First(); !t.Eof(); t.Next()) {
            for (int i = 0; i <= t.FieldCount(); ++i)
                total += t.Peek(i, t.RecNo()).size();
            for (int i = 1; i <= t.FieldCount(); ++i)
                total += t.AsString(i).size() + (t.AsBoolean(i) ? 1 : 0);
        }
        total += t.CheckValues().size();
        // An order over the first field, built in memory, walked backwards.
        const std::string first = t.Field(1);
        t.MakeIndex({}, {{"K", first + "+str(recno(),5)", true}});
        t.SetOrderToTag("K");
        for (t.Last(); !t.Bof(); t.Prior())
            total += static_cast<std::size_t>(t.RecNo());
        t.Find("A");
        if (total == 1)
            std::fputc(' ', stderr);
    } catch (const dbf::DbfError&) {
    }
    return 0;
}
