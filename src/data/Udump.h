#pragma once

// Listing a table's records as text, for the command-line companion.

#include <QString>

#include <ostream>

struct DumpOptions {
    QString order;            // a tag of the table's definition; empty for record order
    QString key;              // or a key expression of its own
    bool descending = false;  // for key
    bool deleted = false;     // list marked records too, with their mark
};

// One line per record: the record number, then (with deleted) the mark, then every field,
// tab-separated, trailing blanks dropped, in UTF-8. A file that is one of the program's tables
// gets its definition's tags. Throws dbf::DbfError for a refused file or an unknown order.
void dumpTable(const QString& path, const DumpOptions& options, std::ostream& out);
