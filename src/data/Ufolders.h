#pragma once

// The program folder, the fixed folders below it, and the naming of a show's files.
// Every path the program uses is one of these folders plus a fixed or derived name.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// Where the program folder is: "--home DIR" among the arguments, else the QUINDLE_HOME value,
// else the executable's folder when it is writable, else "quindle" in the XDG data folder
// (xdgDataHome, or ~/.local/share when that is empty). Returned without a trailing "/".
struct HomeSources {
    QStringList arguments;
    QString envHome;
    QString executableFolder;
    QString xdgDataHome;
    QString userHome;
};
QString resolveProgramFolder(const HomeSources& sources);
// The same from this process's own arguments and environment.
QString resolveProgramFolder(const QStringList& arguments);

// The show file the program is asked to open on its command line ("quindle FILE.dbf", as a
// desktop's "open with" gives it): the first argument that is no option and no option's value.
// Empty when there is none.
QString showFileArgument(const QStringList& arguments);
// How far the window stands right of and below where it would be ("--offset N", so that a second
// program's window does not hide the first's); 0 when not given or not a number from 0 to 400.
int windowOffsetArgument(const QStringList& arguments);
// The program folder a show file belongs to: the folder above the "shows" folder it lies in,
// when that holds a userdata folder or a gendefs.ini. Absolute, without a trailing "/"; empty
// for a file anywhere else.
QString programFolderOfShow(const QString& showPath);

class Folders {
public:
    // programFolder: an absolute path, with or without a trailing "/".
    explicit Folders(const QString& programFolder);

    // Each folder string ends in "/".
    QString program() const { return program_; }
    QString userData() const { return program_ + QStringLiteral("userdata/"); }
    QString programData() const { return program_ + QStringLiteral("pgmdata/"); }
    QString shows() const { return program_ + QStringLiteral("shows/"); }
    QString indexes() const { return program_ + QStringLiteral("indexs/"); }
    QString catalogues() const { return program_ + QStringLiteral("catdata/"); }
    QString catalogue(int showNumber) const;          // catdata/cat00012/
    QString catalogueIndexes(int showNumber) const;   // catdata/cat00012/indexs/
    QString settingsFile() const { return program_ + QStringLiteral("gendefs.ini"); }
    // Files the program set aside when it replaced them (a transfer's dated folders).
    QString backups() const { return program_ + QStringLiteral("backups/"); }

    // Creates shows/ and then indexs/ when missing, one level each. On failure returns
    // "Cannot create " + the folder, and the second folder is not tried.
    std::optional<QString> createStartupFolders() const;

private:
    QString program_;
};

// The path of a fixed file name in a folder: the file that is there under any case of the
// name, or the name as given when there is none (so new files get the program's spelling).
QString fileInFolder(const QString& folder, const QString& fixedName);

// Creates one folder level when it is missing; false when it is still not there.
bool createFolderLevel(const QString& path);

// The number right-justified in five places with blanks turned into "0": 12 -> "00012".
QString showNumberText(int number);
// How the program displays a date: MM/DD/YYYY.
QString dateText(const QDate& date);
// "Show-" + show number text + "-" + the Day 1 date text with every "/" made "-".
QString showBaseName(int showNumber, const QString& day1DateText);
// The show number of a show file, from its name alone: after the first five characters, up to
// the next "-", read as a number ignoring blanks. 0 when that is not a positive number.
int showNumberFromFileName(const QString& path);
// The show file of a show number in the shows folder ("Show-00012-....dbf"); empty when there is
// none. With several, the first by name.
QString findShowFile(const Folders& folders, int showNumber);
