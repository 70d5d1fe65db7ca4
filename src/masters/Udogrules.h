#pragma once

// The dog master's rules that need no window: the orders of the Index menu and what Find says
// under each, the owner panel's lines, the owner picker and how a typed text picks an owner,
// the registration box's empty mask, the breed names offered, and the check that keeps a
// registration number to one dog.

#include "data/Upicklists.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace dbf {
class TTzDbf;
}

namespace dogs {

// An order of the Index menu.
struct DogOrder {
    QString item;      // menu caption
    std::string tag;   // index tag; empty for record order
    QString status;    // what "Current Index = " names
    QString findName;  // what Find asks for
};
// Registration #, Owner's Last name, Dog's Registered Name, Call Name, Input Order, in menu
// order.
const std::vector<DogOrder>& dogOrders();
// The order with this tag (any case; "" for record order); the first order for an unknown tag.
const DogOrder& dogOrder(const std::string& tag);
// The information box after Find missed: "Could not find " + what was asked for + " " + the
// answer trimmed and in capitals.
QString notFoundText(const std::string& tag, const QString& answer);

// --- Owner panel ---------------------------------------------------------------------------------
// The owners record with this ID, found without moving the table; 0 when there is none (for a
// blank ID too) or the table is closed.
int ownerRecNo(const dbf::TTzDbf& owners, const QString& ownerId);

struct OwnerPanelLines {
    QString name;
    QString address;
    QString email;
    QString phone;
};
// The lines shown for the owner with this ID, read from the owners table without moving it. An
// ID no owner has (a blank one too) gives "Owner Unknown for ID= " + the ID, a blank address and
// the bare "Email:" and "Phone:".
OwnerPanelLines ownerPanelLines(const dbf::TTzDbf& owners, const QString& ownerId);

// --- Owner picker --------------------------------------------------------------------------------
// Every owner not marked deleted, in the owners table's name order. The table is left in that
// order on its first record.
std::vector<picklists::OwnerItem> ownerPicker(dbf::TTzDbf& owners);
// What the picker starts with: the owner's "Last, First"; empty when no owner has the ID.
QString pickerPreset(const dbf::TTzDbf& owners, const QString& ownerId);
// Automatic capitals in the picker: whether a lower-case letter typed at position at of text
// becomes a capital (at the start, or after a blank, ".", "-", "," or "/").
bool pickerCapital(const QString& text, int at);

// --- Registration number -------------------------------------------------------------------------
// The dog record, other than the one being edited, that already holds the registration number
// the edit buffer has: 0 when there is none, or when the number is the one the record had when
// its edit began (so dogs stored with the same number before can still be changed). A new
// record (insert state) always counts as a new number. Letter case does not tell numbers apart.
// 0 too while the table is not being changed.
int dogHoldingReg(const dbf::TTzDbf& dogs);
// The question asked when that dog exists, naming the number, the dog's registered name and its
// owner (the names the dog record carries); "No" stays, "Yes" goes to that dog.
QString regHeldQuestion(const dbf::TTzDbf& dogs, int holderRecNo);
inline const QString kRegHeldButtons = QStringLiteral("No Yes");

}  // namespace dogs
