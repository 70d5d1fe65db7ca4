// Writes the sample table that interop.py reads back with dbfread.

#include "data/engine/Udbf.h"

#include <cstdio>

// Exactly one argument, the output path, is taken. A wrong argument count exits with 2 and a table
// error with 1.
int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: interop_writer OUT.dbf\n");
        return 2;
    }
    try {
        dbf::TTzDbf t;
        t.SetDbfFileName(argv[1]);
        t.SetFieldDefs({{"name", 'C', 20, 0}, {"qty", 'N', 6, 2}, {"day", 'D', 8, 0}, {"ok", 'L', 1, 0},
                        {"note", 'C', 30, 0}});
        t.Open();
        struct Row {
            const char* name;
            double qty;
            const char* day;
            bool ok;
            const char* note;
        };
        // These rows carry accented letters, braces, backslashes and typographic quotes. The
        // second row holds an empty name, a zero quantity, an empty date and false.
        const Row rows[] = {{"Zoë Müller", 12.5, "20080315", true, "braces {x} and \\back\\"},
                            {"", 0, "", false, "€ – “quoted”"},
                            {"Gone", -1.25, "19991231", true, "deleted"}};
        for (const Row& r : rows) {
            t.Append();
            t.SetString("name", r.name);
            t.SetFloat("qty", r.qty);
            t.SetDate("day", r.day);
            t.SetBoolean("ok", r.ok);
            t.SetString("note", r.note);
            t.Post();
        }
        // Record 2's numeric qty is written as an empty string and posted, and record 3 is marked
        // deleted. The reader should then see a blank number and one deleted row.
        t.Go(2);
        t.SetString("qty", "");
        t.Post();
        t.Go(3);
        t.DeleteRec();
    } catch (const dbf::DbfError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
