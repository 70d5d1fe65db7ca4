#pragma once

// The scoring commands of quindle-cli: loading and placing a class, importing scores,
// exporting results, and the posting and ribbon-label documents. Each answers as every
// command does: 0 done, 1 could not, 2 not understood.

#include <QHash>
#include <QString>
#include <QStringList>

// score --home H --show N --day D --class KEY [--calculate]
int scoreCommand(const QStringList& args);

// checkin --home H --show N --day D --class KEY [--present|--absent|--moved|--unmark T,T,...]
// [--list]: marks teams of a class run at the ring, all or none; --list prints the marks.
int checkInCommand(const QStringList& args);

// scores import --home H --show N --day D --class KEY FILE.csv: 0 when every line was taken,
// 1 when the file was not read or any line was refused (each told on stderr).
int scoresCommand(const QStringList& args);

// results --home H --show N --csv OUT [--summary OUT]
int resultsCommand(const QStringList& args);

// print ribbon-labels --home H --show N --day D --class KEY [--labels one|two] [--start K]
// --pdf OUT, the options after the document's name.
int printRibbonLabelsCommand(const QHash<QString, QString>& options);

// list titles --home H --show N (--rtf OUT | --txt OUT): the titles earned at the show, the
// options after the listing's name. The shows left out of the count are told on stderr.
int listTitlesCommand(const QHash<QString, QString>& options);

// The day and class key of --day D and --class KEY (a class key without division, "L1R1");
// an error text for a value that is not one.
QString classOptions(const QHash<QString, QString>& options, int& day, QString& classKey);
