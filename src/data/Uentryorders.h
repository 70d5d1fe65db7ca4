#pragma once

// The orders of a show's entries as the Index menus offer them, and Find in the current order.

#include <QString>

#include <vector>

namespace dbf {
class TTzDbf;
}
class Prompter;

struct EntryOrder {
    QString group;       // the jump-height submenu an item is in; empty for a plain item
    QString item;        // menu caption
    QString tag;         // index tag; empty for record order
    QString mainStatus;  // status text in the main window
    QString gridStatus;  // status text in the grid window
};

// Every order in menu order: the five name orders, the ten jump-height orders, "Input Order".
const std::vector<EntryOrder>& entryOrders();

// The jump-height orders cannot be searched.
bool isHeightOrder(const QString& tag);

// What Find asks for under an order, by the first letter of its tag: "Team #", "Call Name",
// "Dog's Name" (the grid says "Registered Name"), "Last Name", "KSRV #"; otherwise "Record #",
// which searches by record number.
enum class FindWindow { Main, Grid };
QString findLabel(const QString& tag, FindWindow window);

// Find in the table's current order: asks for the text (starting from the last one, padded to
// 20), goes to the first entry whose key begins with it (upper-cased), or to the record number
// under record order. A miss goes back to where the table was and says so. lastText keeps the
// search text between finds. Returns true when an entry was found.
bool findEntry(dbf::TTzDbf& table, Prompter& prompter, QString& lastText, FindWindow window);

inline const QString kCantFindByHeight = QStringLiteral("Sorry. Can't Find by Height");
