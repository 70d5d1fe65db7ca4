/*
 * Rules for the owner windows that need no window: how state and country text is stored when their
 * box is left, how a typed new-owner name is split, and how Find turns an answer into a key.
 * ownerOrders() is the single list that both ownerOrder() and notFoundText() read. seekOwner()
 * joins findKey() to the table's current tag and puts the table back on its old record after a
 * miss.
 */
#include "masters/Uownerrules.h"

#include "data/Ufolders.h"
#include "data/engine/Udbf.h"

namespace owners {

QString stateOnLeaving(const QString& typed)
{
    const QString trimmed = typed.trimmed();
    // Text is trimmed only for the length test, so an empty or long value comes back untouched,
    // blanks included: " on " becomes "ON", while "Ontario" stays as typed.
    if (trimmed.isEmpty() || trimmed.size() > 2)
        return typed;
    return trimmed.toUpper();
}

QString countryOnLeaving(const QString& typed)
{
    // Only a trimmed match is rewritten: " usa " becomes "USA", but "US" or "U.S.A." is returned
    // exactly as typed.
    return typed.trimmed().compare(QLatin1String("USA"), Qt::CaseInsensitive) == 0 ? QStringLiteral("USA") : typed;
}

bool leavesBox(Qt::FocusReason reason)
{
    // Every other reason counts as leaving, including Tab, a mouse click on another control and
    // other reasons.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

TypedName splitTypedName(const QString& typed)
{
    const qsizetype comma = typed.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {typed, QString(), false};
    QString first = typed.mid(comma + 1);
    // Only one blank is dropped: "Smith,  Jo" gives first " Jo". For "Smith," the first name is
    // empty but hasComma is still true.
    if (first.startsWith(QLatin1Char(' ')))
        first.remove(0, 1);
    return {typed.left(comma), first, true};
}

const std::vector<OwnerOrder>& ownerOrders()
{
    static const std::vector<OwnerOrder> orders = {
        {QStringLiteral("Last Name"), QStringLiteral("Sort by Last Name"), "NAME", QStringLiteral("Last Name"),
         QStringLiteral("Last Name")},
        {QStringLiteral("Zip Code"), QStringLiteral("Sort by Zip Code, Last Name"), "ZIP", QStringLiteral("Zip Code"),
         QStringLiteral("Zip Code")},
        {QStringLiteral("Email Address"), QString(), "EMAILSRT", QStringLiteral("Email Address"),
         QStringLiteral("Email Address")},
        {QStringLiteral("Owner ID"), QString(), "OWNERID", QStringLiteral("Owner ID"), QStringLiteral("ID #")},
        // Record order has no key to seek; a record number is the one thing the user can name.
        {QStringLiteral("Input Order"), QString(), "", QStringLiteral("Input Order"), QStringLiteral("Record #")},
    };
    return orders;
}

const OwnerOrder& ownerOrder(const std::string& tag)
{
    const QString wanted = QString::fromStdString(tag);
    for (const OwnerOrder& o : ownerOrders()) {
        if (wanted.compare(QString::fromStdString(o.tag), Qt::CaseInsensitive) == 0)
            return o;
    }
    // An unknown tag falls back to the Last Name order, so callers always get a caption to show.
    return ownerOrders().front();
}

namespace {

bool isOwnerIdTag(const std::string& tag)
{
    return QString::fromStdString(tag).compare(QLatin1String("OWNERID"), Qt::CaseInsensitive) == 0;
}

// The text a search names: capitals where the key is in capitals.
QString soughtText(const std::string& tag, const QString& answer)
{
    // Record numbers and owner IDs have no letter case, so only the other tags are upper-cased.
    if (tag.empty() || isOwnerIdTag(tag))
        return answer.trimmed();
    return answer.trimmed().toUpper();
}

}  // namespace

std::optional<QString> findKey(const std::string& tag, const QString& answer)
{
    if (isOwnerIdTag(tag)) {
        bool number = false;
        // "12" becomes showNumberText(12). Text that is not a number, or a negative number, gives
        // nullopt, and seekOwner then returns false without moving the table.
        const int id = answer.trimmed().toInt(&number);
        if (!number || id < 0)
            return std::nullopt;
        return showNumberText(id);
    }
    return soughtText(tag, answer);
}

bool seekOwner(dbf::TTzDbf& owners, const QString& answer)
{
    const std::string tag = owners.CurrentTag();
    const std::optional<QString> key = findKey(tag, answer);
    if (!key)
        return false;
    const int before = owners.RecNo();
    bool found = false;
    if (tag.empty()) {
        bool number = false;
        const int recNo = key->toInt(&number);
        // Under record order the key is the trimmed answer, so "abc" fails toInt and counts as a
        // miss without calling Go.
        found = number && owners.Go(recNo);
    } else {
        found = owners.Find(key->toStdString());
    }
    // After a miss the table's position is not to be relied on.
    if (!found && before > 0 && owners.RecNo() != before)
        owners.Go(before);
    return found;
}

QString notFoundText(const std::string& tag, const QString& answer)
{
    return QStringLiteral("Could not find ") + ownerOrder(tag).findName + QLatin1Char(' ') + soughtText(tag, answer);
}

}  // namespace owners
