#pragma once

// What the entry desk and the dog master share about owners, breeds and registration numbers:
// the owner pick lists' items and how a typed text picks one, the breed names offered, and how
// a typed registration number is told apart from the empty mask and keyed.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace dbf {
class TTzDbf;
}
class Prompter;

namespace picklists {

struct OwnerItem {
    QString text;    // "Last, First"
    QString number;  // owner_id
    bool deleted = false;
};
// The owners marked deleted, as items with the deleted flag, sorted by their text; read without
// moving the table.
std::vector<OwnerItem> deletedOwners(const dbf::TTzDbf& owners);

// What leaving an owner picker chooses: an owner on file (deleted flags one to undelete), or a
// new owner named as typed.
struct PickedOwner {
    bool isNew = false;
    OwnerItem owner;  // when not new
};
// The owner a picker means. The highlighted item (the picker's current one, while the text shown
// is still its text) wins; otherwise the one item named exactly as typed (trimmed). A text that
// only lies inside names (case-sensitive), or names two owners, or names deleted ones, is asked
// about: one of those owners, a deleted one marked "(deleted)" to be undeleted, or a new owner.
// An empty text, or one no name holds, is a new owner. None when the question is cancelled.
std::optional<PickedOwner> pickOwner(Prompter& prompter, const std::vector<OwnerItem>& live,
                                     const std::vector<OwnerItem>& deleted, const QString& typed,
                                     const std::optional<OwnerItem>& highlighted);
// Clears the deletion mark of the owner with this number; false when no record has it.
bool undeleteOwner(dbf::TTzDbf& owners, const QString& number);

// Every breed not marked deleted that has a name, trimmed, in breed-name order; read without
// moving the table.
QStringList breedPickList(const dbf::TTzDbf& breeds);

// Nothing typed into a registration box: blank, or the empty mask "R-  -".
bool regIsBlank(const QString& text);
// The number as the tables hold it: trimmed and padded with blanks to 12 characters.
QString regKey(const QString& text);

}  // namespace picklists
