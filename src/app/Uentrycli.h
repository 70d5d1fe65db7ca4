#pragma once

// The entry commands of quindle-cli: entries read in from an online-entry service's export.
// Answers as every command does: 0 done, 1 could not, 2 not understood.

#include <QStringList>

// import-entries --home H --show N --mapping NAME FILE.csv [--dry-run]
int importEntriesCommand(const QStringList& args);
