/*
 * Builds the pick lists for owners and breeds and settles which owner a typed name means.
 * deletedOwners and breedPickList read the tables by record without moving them. pickOwner takes
 * the live and deleted lists with the typed text and either returns an owner, asks the user to
 * choose, or reports that a new owner is wanted. undeleteOwner then moves the owners table to a
 * deleted owner and recalls it.
 */
#include "data/Upicklists.h"

#include "data/Uprompter.h"
#include "data/engine/Udbf.h"

#include <algorithm>
#include <utility>

namespace picklists {

std::vector<OwnerItem> deletedOwners(const dbf::TTzDbf& owners)
{
    std::vector<OwnerItem> items;
    const auto peek = [&owners](const char* field, int rec) {
        return QString::fromStdString(owners.Peek(owners.FieldNo(field), rec)).trimmed();
    };
    for (int rec = 1; rec <= owners.RecordCount(); ++rec) {
        // Field 0 is read as the deletion flag: only records marked "*" are collected, then sorted
        // by their "Last, First" text.
        if (owners.Peek(0, rec) == "*")
            items.push_back({peek("last", rec) + QStringLiteral(", ") + peek("first", rec), peek("owner_id", rec), true});
    }
    std::stable_sort(items.begin(), items.end(), [](const OwnerItem& a, const OwnerItem& b) { return a.text < b.text; });
    return items;
}

std::optional<PickedOwner> pickOwner(Prompter& prompter, const std::vector<OwnerItem>& live,
                                     const std::vector<OwnerItem>& deleted, const QString& typed,
                                     const std::optional<OwnerItem>& highlighted)
{
    const QString wanted = typed.trimmed();
    // A highlighted item whose text is exactly the typed text wins without a question.
    if (highlighted && !highlighted->text.isEmpty() && highlighted->text == wanted)
        return PickedOwner{false, *highlighted};
    if (wanted.isEmpty())
        return PickedOwner{true, {}};
    std::vector<OwnerItem> exact, inside;
    for (const OwnerItem& item : live) {
        if (item.text == wanted)
            exact.push_back(item);
        else if (item.text.contains(wanted, Qt::CaseSensitive))
            inside.push_back(item);
    }
    // One exact match is taken at once; two or more exact matches, or none, lead to the choice
    // below.
    if (exact.size() == 1)
        return PickedOwner{false, exact.front()};
    std::vector<OwnerItem> offered = exact;
    offered.insert(offered.end(), inside.begin(), inside.end());
    for (const OwnerItem& item : deleted) {
        if (item.text.contains(wanted, Qt::CaseSensitive))
            offered.push_back(item);
    }
    if (offered.empty())
        return PickedOwner{true, {}};

    QStringList lines;
    for (const OwnerItem& item : offered)
        lines << item.text + QStringLiteral("  (ID ") + item.number.trimmed() + QLatin1Char(')')
                     + (item.deleted ? QStringLiteral(" (deleted) - undelete and use") : QString());
    lines << QStringLiteral("New owner \"") + wanted + QLatin1Char('"');
    const QString prompt = exact.empty() ? QStringLiteral("No owner is named \"") + wanted + QStringLiteral("\" exactly. Take the owner meant, or make a new owner:")
                                         : QStringLiteral("More than one owner is named \"") + wanted + QStringLiteral("\". Take the owner meant, or make a new owner:");
    const std::optional<int> taken = prompter.choose(QStringLiteral("Select Owner"), prompt, lines);
    // A cancelled or out-of-range choice gives no answer at all, which differs from asking for a
    // new owner.
    if (!taken || *taken < 0 || *taken > int(offered.size()))
        return std::nullopt;
    // The last line is the New owner entry, one past the offered items: with three items offered,
    // index 3 means a new owner.
    if (*taken == int(offered.size()))
        return PickedOwner{true, {}};
    return PickedOwner{false, offered[std::size_t(*taken)]};
}

bool undeleteOwner(dbf::TTzDbf& owners, const QString& number)
{
    // "12" becomes "00012" and is compared with the raw field, so only an id stored in exactly
    // that form matches.
    const std::string key = number.trimmed().rightJustified(5, QLatin1Char('0')).toStdString();
    const int field = owners.FieldNo("owner_id");
    for (int rec = 1; rec <= owners.RecordCount(); ++rec) {
        if (owners.Peek(field, rec) == key) {
            owners.Go(rec);
            owners.RecallRec();
            return true;
        }
    }
    return false;
}

QStringList breedPickList(const dbf::TTzDbf& breeds)
{
    std::vector<std::pair<QString, QString>> names;
    const int field = breeds.FieldNo("breed_name");
    for (int rec = 1; rec <= breeds.RecordCount(); ++rec) {
        const QString name = QString::fromStdString(breeds.Peek(field, rec)).trimmed();
        if (!name.isEmpty() && breeds.Peek(0, rec) != "*")
            names.emplace_back(name.toUpper(), name);
    }
    // Pairs sort by the upper-cased name first, so the order ignores case while each name keeps
    // its own spelling.
    std::stable_sort(names.begin(), names.end());
    QStringList list;
    for (const auto& n : names)
        list << n.second;
    return list;
}

bool regIsBlank(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == QLatin1String("R-  -") || t == QLatin1String("R--");
}

QString regKey(const QString& text)
{
    // Trims the text, then pads it to 12 characters or cuts longer text to 12.
    return text.trimmed().leftJustified(12, QLatin1Char(' '), true);
}

}  // namespace picklists
