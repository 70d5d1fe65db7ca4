#pragma once

// Entries from an online-entry service's export: which column holds which of our fields and
// which class text enters which class run (a mapping, kept in gendefs.ini under a name the
// secretary gives), a preview of every future entry with what is new, known, skipped or
// wrong, and the import itself through the entry desk's save path, with the show, the dog
// master and the owners table kept aside first so a failed import is put back and the last
// import can be taken back.

#include "data/Ucsvfile.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class GenDefs;
class Tdmod;

namespace onlineimport {

enum class Field {
    Ignore,
    Reg,
    Dog,
    CallName,
    Breed,
    JumpHeight,
    BirthDate,
    TitlesPre,
    TitlesEnd,
    OwnerFirst,
    OwnerLast,
    OwnerName,  // the whole name in one column, split into first and last
    OwnerAddress,
    OwnerCity,
    OwnerState,
    OwnerZip,
    OwnerCountry,
    OwnerPhone,
    OwnerEmail,
    Owners2,
    Notes,
    Food,
    Worker,
    WaitList,
    Class,
};

struct FieldInfo {
    Field field;
    QString key;      // its name in gendefs.ini
    QString caption;  // how the window names it
};
// Every field a column can fill, in the window's order ("(not imported)" first).
const std::vector<FieldInfo>& fieldInfos();
const FieldInfo& fieldInfo(Field field);

// A class text's class run: the entry's class field ("D1L2BR1"); empty for "not entered".
struct Mapping {
    QString name;
    std::map<QString, Field> columns;   // column name -> field; a column not named is not imported
    std::map<QString, QString> classes; // class text -> class field or empty
};

// Column names and class texts as they are compared: blanks and line breaks made single blanks.
QString simplified(const QString& text);

// A whole name as first and last: "Lee, Ann" at the comma; "Mary Ann van Dyke" before the
// last word, with the lower-case words before it ("van", "de la") kept with the last name.
std::pair<QString, QString> splitWholeName(const QString& name);

// A first guess from a file's column names: the columns whose names read as one of our fields,
// each field given to one column (Class to every column that reads as a class).
std::map<QString, Field> guessColumns(const QStringList& header);

// A class run the open show offers: a target of the class mapping.
struct ClassTarget {
    QString field;        // "D1L2BR1"
    QString description;  // "Day 1 (01/09/2027) Level 2 - B - Run - 1"
};
// Every class run the open show offers, day by day in class order; the levels in both divisions.
std::vector<ClassTarget> classTargets(Tdmod& dm);
// The class run a class text most likely means among the targets ("Level 2 B Run 1 - Sat"),
// from its class, division, run and day (a day number, a weekday or a date of the show); empty
// when the text leaves any of them open.
QString guessClass(const QString& classText, Tdmod& dm, const std::vector<ClassTarget>& targets);

// The class texts a file holds under a mapping, in the order first seen, each with the number
// of rows that name it. A class cell may hold several, one a line or parted by ";" or "|".
struct ClassText {
    QString text;
    int rows = 0;
};
std::vector<ClassText> classTexts(const csvfile::CsvTable& table, const Mapping& mapping);

// --- Saved mappings --------------------------------------------------------------------------
QStringList savedMappingNames(const GenDefs& settings);
std::optional<Mapping> loadMapping(const GenDefs& settings, const QString& name);
bool saveMapping(const GenDefs& settings, const Mapping& mapping);
// Why a name cannot name a mapping; empty when it can.
QString mappingNameFault(const QString& name);

// --- Preview ---------------------------------------------------------------------------------
struct OwnerData {
    QString first, last, address, city, state, zip, country, phone, email;
};

struct PreviewRow {
    std::vector<int> lines;      // the file lines the entry comes from
    QString reg, dog, callName, breed, height, birthDate, titlesPre, titlesEnd, owners2, notes;
    bool food = false, worker = false, waitList = false;
    OwnerData owner;
    QStringList classFields;     // the class runs entered, in table order
    bool knownDog = false;
    QStringList differences;     // a known dog: what the file says otherwise than the dog master
    QStringList additions;       // a known dog: what the file gives that the dog master lacks
    bool updateKnown = false;    // a known dog's master record takes the file's values
    QString ownerId;             // a known owner's number; empty for a new owner
    int inShow = 0;              // an entry of the show with this registration number
    bool chosen = false;         // imported although the dog is in the show already
    QStringList errors;          // what keeps the entry out
    QStringList notes_;          // what was changed to fit: characters replaced, values cut

    bool importable() const { return errors.isEmpty() && (inShow == 0 || chosen); }
    // A known dog the file describes otherwise: its master record changes only with updateKnown.
    bool offersUpdate() const { return knownDog && (!differences.isEmpty() || !additions.isEmpty()); }
    bool changesDogMaster() const { return updateKnown && offersUpdate(); }
    // "New dog, new owner", "Known dog (1 difference), known owner", "In the show already
    // (record 12): skipped", "Error: ..."
    QString status() const;
};

struct Preview {
    std::vector<PreviewRow> rows;
    QStringList faults;          // what keeps the whole file out: no registration column, a field given twice
    bool cancelled = false;
    int importable() const;
};

// Reads the file's rows under the mapping into one row per entry (rows with the same
// registration number are one entry) and checks each against the open show, the dog master and
// the owners; a byte of the file read as Windows-1252 is a note on its row. Writes nothing.
// progress(done, total) is asked now and then; false cancels.
Preview buildPreview(Tdmod& dm, const csvfile::CsvTable& table, const Mapping& mapping,
                     const std::function<bool(int, int)>& progress = {});
// The preview as text lines, one per entry, for the command line and the listing.
QStringList previewLines(const Preview& preview);

// --- Import ----------------------------------------------------------------------------------
// What an import did, counted from what is in the tables now.
struct Summary {
    int entries = 0, newDogs = 0, newOwners = 0, changedDogs = 0;
    std::map<QString, int> skipped;  // reason -> rows
    bool cancelled = false;
    QString failure;                 // why the import stopped; empty when it did not
    bool planned = false;            // what an import would do, none having been made
    QStringList putBack;             // stopped or cancelled: the tables as they were before it ("the show")
    QStringList notPutBack;          // ... and each one that is not, with where its copy is
    QString noUndo;                  // why a finished import cannot be taken back; empty when it can
    QStringList lines() const;
};

// What an import of the preview would do: its entries, new dogs and new owners, and the rows skipped.
Summary plannedSummary(const Preview& preview);

// Keeps copies of the show, the dog master and the owners table beside the show, then saves
// each importable row as a new entry through the entry desk's rules: a new owner made by the
// owner rules, a new dog (or a known one with updateKnown) written to the dog master, sort
// code, team number when numbering is "as inputted", the day totals. The rows are pushed to
// the disk together when the last is written, before the summary reports them imported; a
// push that fails fails the import. progress(done, total) false cancels; a cancelled or failed
// import puts the three tables back from their copies, and the summary says which are as they
// were and which are not.
Summary importEntries(Tdmod& dm, const Preview& preview, const std::function<bool(int, int)>& progress = {});

// The last import can be taken back while the show, the dog master and the owners table are as
// the import left them. Why not, when it cannot.
QString undoFault(Tdmod& dm);
// The question Undo Last Import asks, naming what it takes back.
QString undoQuestion(Tdmod& dm);
// Puts the three tables back as they were before the last import and reopens them. False
// (told through the prompter, naming each table not put back and its copy) when it cannot.
bool undoLastImport(Tdmod& dm);

}  // namespace onlineimport
