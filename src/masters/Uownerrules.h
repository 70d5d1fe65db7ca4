#pragma once

// The rules both owner windows follow: how state and country are stored when their box is
// left, how a new owner's typed name is split, and the orders of the owners table with the way
// Find reads its answer under each of them. None of them needs a window.

#include <QString>
#include <qnamespace.h>

#include <optional>
#include <string>
#include <vector>

namespace dbf {
class TTzDbf;
}

namespace owners {

// A state of one or two characters (after trimming) is stored in capitals; a longer state or
// province name is kept as typed.
QString stateOnLeaving(const QString& typed);
// "usa" in any letter case (blanks around it ignored) is stored "USA"; anything else as typed.
QString countryOnLeaving(const QString& typed);
// Whether losing the focus for this reason leaves a box: a move to another control of the
// window does; the window itself losing the focus (a message box, another program) does not.
bool leavesBox(Qt::FocusReason reason);

// A new owner's name as typed: "Last" or "Last, First". Everything before the first comma is
// the last name; after it, less one leading blank, the first name.
struct TypedName {
    QString last;
    QString first;
    bool hasComma = false;
};
TypedName splitTypedName(const QString& typed);

// An order of the owners window's Index menu.
struct OwnerOrder {
    QString item;      // menu caption
    QString hint;      // status tip; empty for none
    std::string tag;   // index tag; empty for record order
    QString status;    // what "Current Index = " names
    QString findName;  // what Find asks for
};
// Last Name, Zip Code, Email Address, Owner ID, Input Order, in menu order.
const std::vector<OwnerOrder>& ownerOrders();
// The order with this tag (any case; "" for record order); the first order for an unknown tag.
const OwnerOrder& ownerOrder(const std::string& tag);

// What Find seeks for an answer under an order: the owner ID order takes the answer as a
// number and seeks its 5-digit ID (nullopt when it is no number); the other tag orders seek the
// trimmed answer in capitals. Under record order the key is the trimmed answer, a record number.
std::optional<QString> findKey(const std::string& tag, const QString& answer);

// Goes to the owner the answer names in the table's current order (record order: that record
// number). A miss leaves the table on the record it was on and returns false.
bool seekOwner(dbf::TTzDbf& owners, const QString& answer);

// The text of the information box after a miss: "Could not find " + name + " " + the text
// that was sought.
QString notFoundText(const std::string& tag, const QString& answer);

}  // namespace owners
