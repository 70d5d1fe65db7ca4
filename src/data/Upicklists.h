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

namespace picklists {

struct OwnerItem {
    QString text;    // "Last, First"
    QString number;  // owner_id
};
// The first item containing the typed text (trimmed; case-sensitive, anywhere); none for an
// empty text, when the caller offers a new owner instead.
std::optional<OwnerItem> matchOwner(const std::vector<OwnerItem>& items, const QString& typed);

// Every breed not marked deleted that has a name, trimmed, in breed-name order; read without
// moving the table.
QStringList breedPickList(const dbf::TTzDbf& breeds);

// Nothing typed into a registration box: blank, or the empty mask "R-  -".
bool regIsBlank(const QString& text);
// The number as the tables hold it: trimmed and padded with blanks to 12 characters.
QString regKey(const QString& text);

}  // namespace picklists
