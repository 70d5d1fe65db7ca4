#pragma once

// What the ruled sheets listing every dog of a day's classes (the gate steward sheets, the
// posting of placements) have in common: the date and club name heading each page, and on
// every page of a class its description, its judge and a ruled row of column headings over
// ruled rows. Each sheet gives its own columns. The rows come from vrallybk (day, db_key).

#include <QString>

#include <vector>

class Report;
class ReportBand;
struct ReportGroup;
class Tdmod;

// "L1R2" -> "Level 1 - Run - 2"; a class key carries the class code, "R" and the run.
QString classSheetDescription(const QString& classKey);

struct ClassSheetHeading {
    QString text;
    double x = 0.0;
    bool centred = false;  // centred between the column's rules rather than starting at x
};

struct ClassSheetColumns {
    std::vector<double> rules;  // x of the vertical rules, left to right
    std::vector<ClassSheetHeading> headings;
};

// The page header and the class group (on db_key, each class on new pages, its header
// repeated on continuation pages) with rowsPerPage rows to the page. The club name is given;
// the date and the judge are taken from the rows (each class's judge is looked up once per
// print, so a missing judge is told once, through the data module). Returns the class group.
ReportGroup& layClassSheetHeaders(Report& report, Tdmod& dm, const QString& clubName, const ClassSheetColumns& columns,
                                  int rowsPerPage);

// The column rules from top to bottom of a band.
void addClassSheetColumnRules(ReportBand& band, const ClassSheetColumns& columns, double top, double bottom);
// The ruling of a detail row: the column rules and a rule above and below the row.
void addClassSheetRowRules(ReportBand& band, const ClassSheetColumns& columns);

// The x and width that centre a text between the rules on either side of x.
struct ClassSheetCell {
    double x = 0.0;
    double width = 0.0;
};
ClassSheetCell classSheetCell(const ClassSheetColumns& columns, double x);
