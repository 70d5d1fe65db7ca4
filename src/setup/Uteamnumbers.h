#pragma once

// Numbering the teams of the open show: clearing every team number, and Auto Assign, which
// numbers the entries in the entry table's current order. The team-number window and the
// command-line companion both number through here.

#include <QString>

#include <optional>

namespace dbf {
class TTzDbf;
}
class Prompter;

struct TeamNumbering {
    int start = 101;
    int increment = 1;
    int digits = 3;
    // Jump height first (16004): only with a jump-height order, and for entries that have one.
    bool includeJumpHeight = false;
};

// The start number as the preference holds it: digits only, blanks around them allowed, and
// empty meaning 0. Anything else is no number.
std::optional<int> teamNumberStart(const QString& text);

// A team number as the secretary types it into a cell: digits and blanks only; all blank clears
// the number.
bool isTypedTeamNumber(const QString& text);

// Blanks the team number of every entry, those marked deleted too; the table ends on its first
// record.
void clearAllTeamNumbers(dbf::TTzDbf& entries);

// Clears every number (clearAllTeamNumbers), then numbers the entries not marked deleted in the table's current
// order from numbering.start by numbering.increment. A waitlisted entry with no class run
// ticked gets no number, is told through the prompter, and does not use up a number. A number
// that would not fit in the 5 places of the team number stops the numbering with a message.
// Returns how many entries were numbered; the table ends on its first record.
int autoAssignTeamNumbers(dbf::TTzDbf& entries, const TeamNumbering& numbering, Prompter& prompter);
