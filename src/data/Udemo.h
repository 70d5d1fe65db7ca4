#pragma once

// A sample program folder for newcomers, benchmarks and screenshots: breeds, owners, dogs and
// judges in the masters, one show with its entries and judge assignments, and the club, the
// secretary and the keyboard preferences in gendefs.ini. Everything is written through the
// data module, as the windows write it, so the folder is what the program itself would have
// made.
//
// The same options give the same tables on the same day: the show is dated from today() and
// the masters' `modified` dates are today's.

#include <QString>

class Prompter;

struct DemoOptions {
    int entries = 120;   // 1 to kMaxDemoEntries; each entry is one dog
    int days = 2;        // 1 to 4
    unsigned seed = 1;
};

inline constexpr int kMaxDemoEntries = 10000;

struct DemoResult {
    QString error;       // empty when the folder was made
    int showNumber = 0;
    QString showFile;    // the show's entry table, full path
};

// Makes the sample in home (an absolute path; created when missing). A folder that already
// holds a secretary's data (a record in the dogs, owners, judges, mailing list or show dates,
// or any show file) is refused before anything is written; breeds already there are kept and
// only the missing ones are added. Messages of the data module go to the prompter; a failure
// part-way leaves what was written so far and says what failed.
DemoResult makeDemoFolder(const QString& home, const DemoOptions& options, Prompter& prompter);
