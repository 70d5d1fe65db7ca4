#pragma once

// The entry panel's rules that are not about controls: the owner and breed pick lists, the
// registration-number look-ups, the team-number and jump-height checks, and the save path that
// keeps the owners table and the dog master in step with the entry.

#include "data/Upicklists.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace dbf {
class TTzDbf;
}
class Tdmod;

// What the panel remembers about the entry it shows or edits.
struct EntryMemory {
    QString reg;            // registration number when the entry was shown; blank after Add
    QString breed;          // trimmed breed when shown or when Edit was pressed
    QString height;         // jump height to save: " 4", " 8", "12", "16" or blank
    QString birthDate;      // the dog master's bdate ("YYYYMMDD") as shown
    QString owners2;        // the dog master's owner2 as shown
    QString ownerNumber;    // the owner last shown or chosen
    bool dogChanged = false;
    bool dogIsNew = false;
    bool ownerPicked = false;
    bool ownerIsNew = false;
};

namespace entryrules {

// --- Pick lists ------------------------------------------------------------------------------
// Every owner as "Last, First" with its number, sorted by the text.
std::vector<picklists::OwnerItem> ownerPickList(const dbf::TTzDbf& owners);

// --- Registration number ---------------------------------------------------------------------------
// Entries of the show with this registration number (by record number, deleted ones too).
std::vector<int> entriesWithReg(const dbf::TTzDbf& entries, const QString& key);
// Fills the entry being added from a dog master record: names, titles, owner, call name, jump
// height, earned titles and breed. The height goes into memory.height too.
void fillFromDogMaster(dbf::TTzDbf& entry, const dbf::TTzDbf& dogs, int dogRec, EntryMemory& memory);

// --- Checks ------------------------------------------------------------------------------------------
// The team number is longer than the digits preference allows.
bool teamNumberTooLong(const QString& text, int digits);
QString teamNumberTooLongMessage(int digits);
// A class that needs a jump height is ticked on some day (of the entry being edited).
bool needsJumpHeight(const dbf::TTzDbf& entry);
// ... and the entry has no height to save: the check saveEntry makes first.
bool jumpHeightMissing(const dbf::TTzDbf& entry, const EntryMemory& memory);
inline const QString kNoHeight = QStringLiteral("You haven't chosen a Height!");
// The team number given as an entry is saved: record number + 100 for an edit; record count
// + step + 100 for an add.
QString automaticTeamNumber(bool adding, int recNo, int recordCount, int step);
// The same for the entry being saved in the show's entry table, unless another entry (one
// marked deleted too: it may come back) already holds that number, as it can once a pack has
// moved the records: then the highest team number in the show + step.
QString freeAutomaticTeamNumber(const dbf::TTzDbf& entries, bool adding, int step);
// Another entry of the show (not the one being saved, not marked deleted) that holds the team
// number the entry being edited has; 0 when none does or the number is blank.
int otherEntryWithTeamNumber(const dbf::TTzDbf& entries, bool adding);
// The question asked on Save then, naming that entry; "Keep" saves, "Change" goes back to it.
QString sharedTeamNumberQuestion(const dbf::TTzDbf& entries, int holder);
inline const QString kSharedTeamNumberButtons = QStringLiteral("Keep Change");

// --- Saving -----------------------------------------------------------------------------------------
struct SaveRequest {
    bool adding = false;
    bool food = false;
    QString ownerFirst, ownerLast;   // the name boxes, written to the owner when it was picked
    bool automaticTeamNumbers = false;
    int teamNumberStep = 1;
};
// Saves the entry being edited or added: the jump-height check (false, after telling the
// user, when it fails), the picked owner's name, show number, automatic team number, food and
// height, sort code, the post, the dog master write-back when the dog changed, and the day
// totals (kept in step with this entry's change, not counted again). The entry stays current.
bool saveEntry(Tdmod& dm, EntryMemory& memory, const SaveRequest& request);

}  // namespace entryrules
