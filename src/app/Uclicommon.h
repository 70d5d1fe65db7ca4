#pragma once

// What every command of quindle-cli shares: the usage text, the two ways a command ends in
// failure, "--name value" options, and opening a program folder and one of its shows.

#include <QHash>
#include <QString>
#include <QStringList>

class Tdmod;

// Prints why and where to read the usage to stderr; answers 2 (a call the program does not
// understand).
int usageError(const QString& why);
// Prints why to stderr; answers 1 (something the command could not do).
int failed(const QString& why);
// The usage text, for --help.
const char* usageText();

// "--name value" pairs from args[first] on (the document commands have the document's name
// before them).
QHash<QString, QString> namedOptions(const QStringList& args, qsizetype first = 1);

// Opens the program folder's masters; an error text when it cannot.
QString startUp(Tdmod& dm);
// Opens the show --show N of the program folder; an error text when it cannot.
QString openShow(Tdmod& dm, const QHash<QString, QString>& options);
