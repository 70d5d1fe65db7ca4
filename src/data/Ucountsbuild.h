#pragma once

// The class counts work table: one row per class offered on any day of the show (the levels'
// divisions A and B apart), holding how many entries each day has in it.

#include <QString>

class Prompter;

namespace dbf {
class TTzDbf;
}

// Key of a count row: "L1AR2", "LPR1", "J3R2", ...; the sort key files the junior classes
// after the regular ones ("L1R2", "LPR1", "Z3R2").
QString countSortKey(const QString& fieldKey);

// Empties counts (open, ordered by fldkey) and adds a zero row per class key offered on the
// days of the show-dates record, each key once. The table is flushed.
void buildCountRows(const dbf::TTzDbf& showDates, dbf::TTzDbf& counts);

// Adds up the ticked class fields of the entries not marked deleted, read by record number
// without moving the entry table. A ticked class without a row is told once per entry field
// and not counted. Leaves counts flushed, ordered by srtkey, at its first row.
void countEntries(const dbf::TTzDbf& entries, dbf::TTzDbf& counts, Prompter& prompter);
