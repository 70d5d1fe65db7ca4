#pragma once

// A dog's result rows belong to its entry by the entry's team number and registration number.
// When an entry's pair changes (renumbering, a corrected registration), its rows in every
// class run of the show change with it, so scores typed before never lose their dog.

#include <QString>

#include <vector>

namespace dbf {
class TTzDbf;
}

struct EntryKeyChange {
    QString oldTeam, oldReg;  // trimmed
    QString newTeam, newReg;  // trimmed
};

// Gives every row of the results table (open, any filter) whose team number and registration
// number are an old pair of changes the new pair; a pair changed twice goes by its first change.
// Each row is judged by what it held before, so numbers that trade places do not chain. The rows
// are written straight to the file, without the table's save rules, as one change on the disk.
// Returns the rows rewritten. Throws dbf::DbfError when the table cannot be written.
int moveResultRows(dbf::TTzDbf& results, const std::vector<EntryKeyChange>& changes);
