#pragma once

// A show described in a few lines and built through the data module in a temporary program
// folder: show definition, owners, dogs, judges, entries with their class runs, judge
// assignments and results. The data module stays open for the test to use.

#include "ScriptedPrompter.h"
#include "TempHome.h"
#include "data/Udatamod.h"

#include <QDate>
#include <QStringList>

#include <vector>

struct OwnerSpec {
    QString id, first, last;
    QString city = QStringLiteral("Troy");
    QString state = QStringLiteral("NY");
    QString email;
    bool deleted = false;
};

struct JudgeSpec {
    QString number, first, last;
};

struct DogSpec {
    QString reg, dog, breed, callname;
    QString ownerId, first, last;
};

struct EntrySpec {
    QString team;                // arm, as typed
    QString last;                // owner's last name
    QStringList classes;         // class-run fields: "D1L1AR1", "D2J3R1"
    QString height = QStringLiteral(" 8");
    bool food = false;
    bool deleted = false;
    QString reg = QStringLiteral("R-01-00001");
    QString dog = QStringLiteral("Rex");
    QString breed = QStringLiteral("Border Collie");
    QString callname = QStringLiteral("Rex");
    QString first = QStringLiteral("Ann");
    QString ownerId;
    QString titlesPre, titlesEnd;
};

struct AssignmentSpec {
    int day;
    QString classKey;   // "L1R1"
    QString judgeNumber;
};

struct ResultSpec {
    int day;
    QString classKey;
    QString team;
    QString reg;
    QString score, runtime, place;
    double srtScore = 0, srtTime = 0;
    int srtTie = 0;
    QString division;
    QString nq{};
    QString callname{}, ownerId{};
    bool deleted = false;
};

struct ShowPlan {
    int number = 1;
    QDate day1 = QDate(2008, 3, 15);
    int days = 1;
    // Runs offered on every day: class code and number of runs.
    QString runs = QStringLiteral("L1:2 L2:2 L3:2 LP:1 LV:1 J1:1 J2:1 J3:1 JP:1");
    QString clubName = QStringLiteral("Rally Club of Troy");
    std::vector<OwnerSpec> owners;
    std::vector<DogSpec> dogs;
    std::vector<JudgeSpec> judges;
    std::vector<EntrySpec> entries;
    std::vector<AssignmentSpec> assignments;
    std::vector<ResultSpec> results;
    bool open = true;   // leave the show open (else only its files exist)
};

class ShowFixture {
public:
    explicit ShowFixture(const ShowPlan& plan = {});

    TempHome home;
    ScriptedPrompter prompter;
    Tdmod dm;

    // Adds another show to the program folder: its show dates, judge assignments and results,
    // without entries. The open show stays open; the catalogue tables are left closed.
    void addCatalogue(const ShowPlan& plan);

    // The show's entry table file.
    QString showFile() const { return showFile_; }

private:
    QString showFile_;
};

// An owner with number and name; the rest as OwnerSpec has it.
OwnerSpec owner(const QString& id, const QString& first, const QString& last, bool deleted = false);

// An entry with its team number, owner's last name and class runs; the rest as EntrySpec has it.
EntrySpec entry(const QString& team, const QString& last, const QStringList& classes);

// Five entries of one day for the order, find and grid tests: team numbers out of input order,
// one 16-inch entry, one marked deleted, one with its own registration number, one dog (Zeus)
// named apart from the others (Rex).
ShowPlan fiveEntries();
