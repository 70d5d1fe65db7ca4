#pragma once

// Bringing the master tables of the program's first version into the current ones: each
// first-version table is appended, field by field where the names match, to the current table
// of its kind. Nothing checks for duplicates, so importing twice adds the records twice.

#include <QString>

#include <functional>
#include <vector>

namespace dbf {
class TTzDbf;
}
class Prompter;
class Tdmod;

namespace importold {

// A first-version table and the current table it goes into.
struct OldTable {
    QString caption;            // its tick box: "Dog Master"
    QString fileName;           // in the first version's data folder: "dogmaster.dbf"
    dbf::TTzDbf Tdmod::*table;  // the current table
    void (Tdmod::*open)();      // opens it (nothing when it is open)
};

// Dog Master, Owners, Judges, Mailing, Show Dates: the order they are imported in.
const std::vector<OldTable>& oldTables();

struct ImportResult {
    enum class Outcome { Added, Missing, Refused, NotTicked };
    Outcome outcome = Outcome::NotTicked;
    int added = 0;   // records appended (Added only)

    // "Recs Added = " + the count; empty unless Added.
    QString resultLine() const;
};

// Imports one table from the folder. A missing file is told as information and a file that is
// not a sound table (or a current table that cannot be opened) as an error naming it; the
// current table is then as it was. Otherwise the current table is opened when closed, every
// record of the old file appended at once with its index tags kept in step, and flushed.
ImportResult importTable(Tdmod& dm, const OldTable& table, const QString& folder, Prompter& prompter);

// Imports the ticked tables (one flag per table of oldTables(), in that order) from the folder,
// telling processing each file name before it starts. One result per table.
std::vector<ImportResult> importTables(Tdmod& dm, const QString& folder, const std::vector<bool>& ticked,
                                       Prompter& prompter,
                                       const std::function<void(const QString& fileName)>& processing = {});

}  // namespace importold
