#pragma once

// Pack/Remove Deletes, as the entry, owner and breed windows offer it: the question first,
// then the pack under the busy cursor.

#include <QString>

namespace dbf {
class TTzDbf;
}
class Prompter;

inline const QString kPackQuestion = QStringLiteral(
    "Packing the database will permanently remove;all the records marked as \"Deleted\".;Are you sure that is what you "
    "want?");

enum class PackResult { Packed, Cancelled, Failed };

// Asks (Cancel or Pack) and packs the table; a table that cannot be packed is reported.
PackResult askAndPack(dbf::TTzDbf& table, Prompter& prompter);
