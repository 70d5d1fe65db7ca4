#pragma once

// Every table of the program: file, fields in file order, index file and tags. The order and
// widths of the fields are part of the file format that secretaries carry between computers.

#include "data/engine/Udbf.h"

#include <string>
#include <vector>

namespace tables {

enum class Folder { UserData, ProgramData, Shows, Catalogue };

struct TableDef {
    std::string object;     // the data module's name for it: "Dogs", "TzDbf1", ...
    std::string fileName;   // as the program spells it: "Owners2.dbf"; empty for a show's entry table
    Folder folder;
    // Index file in the index folder: "dogmaster2.mdx"; "shwjudge" + number for the
    // catalogue tables (the show number text is appended); empty when the table has none.
    std::string indexFile;
    std::vector<dbf::FieldDef> fields;
    std::vector<dbf::TagDef> tags;
    std::string order;      // tag set after opening; empty for record order

    int recordLength() const;
};

const TableDef& dogs();
const TableDef& owners();
const TableDef& judges();
const TableDef& mail();
const TableDef& showDates();
const TableDef& breeds();
// The entry-table template in the program-data folder; each show's entry table is a copy
// of its structure and carries the same tags.
const TableDef& entryTemplate();
const TableDef& showEntries();
const TableDef& judgeAssignments();
const TableDef& results();
// The marks of the check-in at the ring: one row per day, class run and dog (by registration
// number, as team numbers can be renumbered); status "P", "A", "M" or blank for none.
const TableDef& checkIn();
const TableDef& judgesBook();
const TableDef& scoreLabels();
const TableDef& ribbons();
const TableDef& counts();
const TableDef& schedule();
const TableDef& teamLabels();
const TableDef& checkInLabels();

// Every table with a fixed file name (masters, template, work tables, catalogue tables).
const std::vector<const TableDef*>& all();
// The table a file belongs to, by its name (without regard to case) and folder: a show file
// ("Show-....dbf" in the shows folder) is an entry table. nullptr for any other file.
const TableDef* forFile(const std::string& fileName, Folder folder);

inline constexpr int kEntryRecordLength = 523;

}  // namespace tables
