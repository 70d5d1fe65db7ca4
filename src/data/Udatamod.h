#pragma once

// Tdmod: the data module. It owns every shared table and the run-wide show state, opens the
// tables (each open is a no-op when the table is already open), opens and creates shows, and
// fronts the look-ups that several windows and reports share. Windows reach tables only
// through it.
//
// Open operations throw dbf::DbfError for a damaged or locked file; everything the user must
// be told otherwise goes through the Prompter.

#include "data/Ucodes.h"
#include "data/Ufolders.h"
#include "data/Uresultrows.h"
#include "data/Usettings.h"
#include "data/engine/Udbf.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace tables {
struct TableDef;
}

class Tdmod {
public:
    Tdmod(const QString& programFolder, Prompter& prompter);
    ~Tdmod();
    Tdmod(const Tdmod&) = delete;
    Tdmod& operator=(const Tdmod&) = delete;

    // Start-up: makes shows/ and indexs/ (a failure is shown and ends start-up: false), then
    // opens the dogs, owners, breeds and show dates and the entry template. A table that
    // cannot be opened is shown as an error and start-up goes on; a table held by another
    // running copy is told once, nothing is left open and the answer is false, with
    // inUseElsewhere() true.
    bool startUp();
    bool inUseElsewhere() const { return inUseElsewhere_; }

    const Folders& folders() const { return folders_; }
    GenDefs settings() const { return GenDefs(folders_.settingsFile()); }
    Prompter& prompter() { return prompter_; }

    // --- Tables ------------------------------------------------------------------------------
    dbf::TTzDbf Dogs;
    dbf::TTzDbf Owners;
    dbf::TTzDbf Judges;
    dbf::TTzDbf Mail;
    dbf::TTzDbf ShowDates;
    dbf::TTzDbf Breeds;
    dbf::TTzDbf Show;        // the entry-table template; used only for its structure
    dbf::TTzDbf TzDbf1;      // the open show's entries
    dbf::TTzDbf ShwJudges;   // the open show's judge assignments
    dbf::TTzDbf Results;     // the open show's results
    dbf::TTzDbf CheckIn;     // the open show's check-in marks
    dbf::TTzDbf vRallybk;
    dbf::TTzDbf vScoreLabs;
    dbf::TTzDbf Ribbons;

    void openJudges();
    void openMail();
    void openDogs();
    void openOwners();
    void openBreeds();
    void openShowDates();
    void openTemplate();
    // The catalogue tables of a show (its number text, "00012"); a table open for another
    // show is closed first. A missing catalogue folder is made.
    void openJudgeAssignments(const QString& showNumberText);
    void openResults(const QString& showNumberText);
    void openCheckIn(const QString& showNumberText);
    // Work tables: opened afresh and emptied. A window that keeps a work table of its own
    // opens it with openWorkTable.
    void openWorkTable(dbf::TTzDbf& table, const tables::TableDef& def);
    void openJudgesBook();
    void openScoreLabels();
    void openRibbons();

    // --- Shows ---------------------------------------------------------------------------------
    // The version test: a show file of this version has records of 523 bytes. Anything else is
    // refused with the message for files of the first version.
    bool checkShowFile(const QString& path);
    // The last show opened, always a file of this program folder's shows (the name of a show
    // written by another folder is looked up here); "Unknown" when there is none.
    QString readLastShow() const;
    void writeLastShow(const QString& path) const;

    enum class OpenShow { Opened, Refused, NotAShow };
    // Opens an existing show file: the version test, its number from the file name looked up
    // in the show dates (NotAShow after the message when it is not a defined show), then the
    // entry table opened exclusive with its tags, ordered by name, deleted entries shown.
    OpenShow openShowFile(const QString& path);
    // Makes a new show's folders and its empty entry table (a copy of the template's
    // structure) and opens it. Failures are shown; false then.
    bool createShowFiles(int showNumber, const QDate& day1);
    // Closes the open show's tables.
    void closeShow();

    // --- Run-wide state ------------------------------------------------------------------------
    int currentShowNumber = 0;
    QString currentShowDate;           // Day 1 date text of the open show
    bool judgeMessageShown = false;    // the judge look-up's messages were shown
    bool entryAutoEdit = false;        // typing into the entry panel starts an edit
    codes::ClassList classList;        // of the last entry asked for
    codes::DayTotals dayTotals{};
    static constexpr bool combineDivisions = true;

    // Counts the ticked class runs per day over the entries not marked deleted.
    void computeDayTotals();
    // What one stored entry adds to the day totals: nothing when it is marked deleted.
    codes::DayTotals entryDayTotals(int recNo) const;
    // Keeps the day totals in step with a change to one entry without counting them all again:
    // before is what the entry added before the change (entryDayTotals then; nothing for an
    // entry just added).
    void adjustDayTotals(const codes::DayTotals& before, int recNo);

    // --- Result rows follow their entry ---------------------------------------------------------
    // Every save of an entry that changes its team number or registration number moves the
    // show's result rows of that entry with it (moveResultRows), through the entry table's
    // BeforePost and AfterPost, which nothing else may take. A show without a results table
    // has nothing to move. What cannot be moved is told; Load Entries finds such rows again.
    // While a HeldResultMoves lives, the rows are moved once at its end instead of at each save:
    // numbering every entry costs one pass over the results.
    class HeldResultMoves {
    public:
        explicit HeldResultMoves(Tdmod& dm) : dm_(dm) { ++dm_.resultMovesHeld_; }
        ~HeldResultMoves();
        HeldResultMoves(const HeldResultMoves&) = delete;
        HeldResultMoves& operator=(const HeldResultMoves&) = delete;

    private:
        Tdmod& dm_;
    };

    // --- Look-ups ------------------------------------------------------------------------------
    QString clubName();
    QString judgeDescription(int day, const QString& classKey);
    QString ownerName(const QString& ownerNumber);
    // The open show's dates, read from its own show-dates record whatever record is current.
    QString showDateOfDay(int day);
    QString showDateRange();
    // Puts the show dates on the open show's record; false when the show has none there.
    bool goToOpenShowDates();
    QString dogTitleLine(int recNo);
    QString breedShortName(const QString& breed);
    QString nextOwnerNumber();
    QString nextJudgeNumber();

private:
    // Opens a table of the program: file (found in any case of its name), structure for a
    // missing file, exclusive, converted to Windows-1252 when another program saved it in
    // another code page, tags rebuilt into the index folder, its order, first record.
    void openTable(dbf::TTzDbf& table, const tables::TableDef& def, const QString& file, const QString& indexFile);
    // A table with a fixed file in the master or program-data folder.
    void openMaster(dbf::TTzDbf& table, const tables::TableDef& def);
    void openCatalogueTable(dbf::TTzDbf& table, const tables::TableDef& def, const QString& showNumberText);
    void reportOpen(const dbf::TTzDbf& table);
    void attachEvents();
    // Keeps the table's highest number in the settings before its records go; throws
    // dbf::DbfError, so that nothing goes, when it cannot.
    void keepHighestNumber(const dbf::TTzDbf& table, GenDefs::Numbered kind);
    void noteEntryKeys(const dbf::TTzDbf& entries);
    void entryPosted(const dbf::TTzDbf& entries);
    void moveHeldResultRows();

    Folders folders_;
    Prompter& prompter_;
    bool inUseElsewhere_ = false;
    // While start-up opens the masters, what each open worked around is gathered for one box.
    bool gatherReports_ = false;
    QStringList gatheredReports_;
    // The entry being posted when its pair changes: record, pair before.
    std::optional<std::pair<int, EntryKeyChange>> posting_;
    // The entries whose pair changed since the rows were last moved, by record: the pair the
    // rows hold and the entry's pair now.
    QHash<int, EntryKeyChange> heldKeyChanges_;
    int resultMovesHeld_ = 0;
};
