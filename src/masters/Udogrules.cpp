/*
 * Keeps the dog master's rules that need no window, reading the dogs and owners tables directly. A
 * fixed table of orders supplies the Index menu captions, the status text and the Find prompts,
 * and any lookup by tag falls back to the first order. Owner lines and presets are read by record
 * number through Peek, so the owners table keeps its place. The picker walks the owners table in
 * NAME order and leaves it on the first record. The registration check compares numbers in
 * capitals without trailing blanks, scanning the dogs by record number.
 */
#include "masters/Udogrules.h"

#include "data/Ufolders.h"
#include "data/engine/Udbf.h"

namespace dogs {

namespace {

// Reads a field of any record by its number without moving the table, with the surrounding blanks
// dropped.
QString peekTrimmed(const dbf::TTzDbf& t, const char* field, int recNo)
{
    return QString::fromStdString(t.Peek(t.FieldNo(field), recNo)).trimmed();
}

// The same read for the current record, by field name.
QString fieldTrimmed(const dbf::TTzDbf& t, const char* field)
{
    return QString::fromStdString(t.AsString(field)).trimmed();
}

// A registration number as its index key compares it: trailing blanks and letter case aside.
QString regCompared(const QString& text)
{
    // Only trailing blanks go, so "r-12" and "R-12  " match, but " R-12" does not match either.
    QString s = text.toUpper();
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

}  // namespace

const std::vector<DogOrder>& dogOrders()
{
    // The table is built once, on the first call, so the references that dogOrder hands out stay
    // valid for the whole run.
    static const std::vector<DogOrder> orders = {
        {QStringLiteral("Registration #"), "REGNUM", QStringLiteral("Registration #"),
         QStringLiteral("Registration #")},
        {QStringLiteral("Owner's Last name"), "OWNERNAME", QStringLiteral("Owner's Last Name"),
         QStringLiteral("Owner's Last Name")},
        {QStringLiteral("Dog's Registered Name"), "DOGNAME", QStringLiteral("Dog's Name"),
         QStringLiteral("Dog's Name")},
        {QStringLiteral("Call Name"), "CALLNAME", QStringLiteral("Call Name"), QStringLiteral("Call Name")},
        // Record order has no key to seek; a record number is what the user can name.
        {QStringLiteral("Input Order"), "", QStringLiteral("Input Order"), QStringLiteral("Record #")},
    };
    return orders;
}

const DogOrder& dogOrder(const std::string& tag)
{
    const QString wanted = QString::fromStdString(tag);
    for (const DogOrder& o : dogOrders()) {
        // Tags match in any case, so "regnum" finds the first order; the empty tag matches only
        // Input Order.
        if (wanted.compare(QString::fromStdString(o.tag), Qt::CaseInsensitive) == 0)
            return o;
    }
    // An unknown tag gives the Registration # order.
    return dogOrders().front();
}

QString notFoundText(const std::string& tag, const QString& answer)
{
    // For example, tag "CALLNAME" with answer " rex " gives "Could not find Call Name REX".
    return QStringLiteral("Could not find ") + dogOrder(tag).findName + QLatin1Char(' ') + answer.trimmed().toUpper();
}

// --- Owner panel ---------------------------------------------------------------------------------

int ownerRecNo(const dbf::TTzDbf& owners, const QString& ownerId)
{
    // A blank ID would find the first owner of all, as every key begins with nothing.
    if (!owners.Active() || ownerId.trimmed().isEmpty())
        return 0;
    return owners.FindRecNo("OWNERID", ownerId.toStdString());
}

OwnerPanelLines ownerPanelLines(const dbf::TTzDbf& owners, const QString& ownerId)
{
    const int rec = ownerRecNo(owners, ownerId);
    if (rec == 0)
        return {QStringLiteral("Owner Unknown for ID= ") + ownerId.trimmed(), QString(), QStringLiteral("Email:"),
                QStringLiteral("Phone:")};
    // Every field is read from record rec, not from the current record.
    const auto field = [&owners, rec](const char* name) { return peekTrimmed(owners, name, rec); };
    return {
        (field("first") + QLatin1Char(' ') + field("last")).trimmed(),
        field("address") + QStringLiteral("  ") + field("city") + QStringLiteral(", ") + field("state")
            + QStringLiteral("  ") + field("zip"),
        QStringLiteral("Email: ") + field("email"),
        QStringLiteral("Phone: ") + field("phone"),
    };
}

// --- Owner picker --------------------------------------------------------------------------------

std::vector<picklists::OwnerItem> ownerPicker(dbf::TTzDbf& owners)
{
    std::vector<picklists::OwnerItem> items;
    if (!owners.Active())
        return items;
    owners.SetOrderToTag("NAME");
    // The loop also stops as soon as the table reports record number 0.
    for (owners.First(); !owners.Eof() && owners.RecNo() != 0; owners.Next()) {
        if (owners.Deleted())
            continue;
        items.push_back({fieldTrimmed(owners, "last") + QStringLiteral(", ") + fieldTrimmed(owners, "first"),
                         fieldTrimmed(owners, "owner_id")});
    }
    // The table is left on its first record in name order, whatever record it was on before.
    owners.First();
    return items;
}

QString pickerPreset(const dbf::TTzDbf& owners, const QString& ownerId)
{
    const int rec = ownerRecNo(owners, ownerId);
    if (rec == 0)
        return {};
    return peekTrimmed(owners, "last", rec) + QStringLiteral(", ") + peekTrimmed(owners, "first", rec);
}

bool pickerCapital(const QString& text, int at)
{
    // A position of 0 or less always capitalises, and a position past the end never does. For
    // example, "smith,j" at 6 looks at ',' and gives true, while "o'brien" at 2 looks at the
    // apostrophe and gives false.
    return at <= 0 || (at <= text.size() && QStringLiteral(" .-,/").contains(text.at(at - 1)));
}

// --- Registration number -------------------------------------------------------------------------

int dogHoldingReg(const dbf::TTzDbf& dogs)
{
    const dbf::TTzDbf::State state = dogs.state();
    // Outside edit or insert state, no number is being changed.
    if (state != dbf::TTzDbf::State::Edit && state != dbf::TTzDbf::State::Insert)
        return 0;
    const QString wanted = regCompared(QString::fromStdString(dogs.AsString("reg")));
    // A blank number is left to the check that demands one.
    if (wanted.trimmed().isEmpty())
        return 0;
    const int regField = dogs.FieldNo("reg");
    // In insert state own is 0, so every stored record is compared.
    const int own = state == dbf::TTzDbf::State::Edit ? dogs.RecNo() : 0;
    // Peek reads the stored number, not the edit buffer. An unchanged number therefore returns 0
    // even when other records share it.
    if (own > 0 && regCompared(QString::fromStdString(dogs.Peek(regField, own))) == wanted)
        return 0;
    // Records are visited by number from 1 to RecordCount, regardless of the current index order.
    for (int rec = 1; rec <= dogs.RecordCount(); ++rec) {
        if (rec != own && regCompared(QString::fromStdString(dogs.Peek(regField, rec))) == wanted)
            return rec;
    }
    return 0;
}

QString regHeldQuestion(const dbf::TTzDbf& dogs, int holderRecNo)
{
    const auto field = [&dogs, holderRecNo](const char* name) { return peekTrimmed(dogs, name, holderRecNo); };
    QString dog = field("dog");
    if (dog.isEmpty())
        dog = QStringLiteral("(no registered name)");
    const QString owner = (field("first") + QLatin1Char(' ') + field("last")).trimmed();
    // Without an owner name, only the dog's name is given.
    const QString held = owner.isEmpty() ? dog : dog + QStringLiteral(", owned by ") + owner;
    return QStringLiteral("Registration # ") + field("reg") + QStringLiteral(" already belongs to another dog:;   ")
           + held + QStringLiteral(";;Yes goes to that dog and drops the changes made here.")
           + QStringLiteral(";No stays here so the number can be corrected.");
}

}  // namespace dogs
