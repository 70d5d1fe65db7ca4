/*
 * Implements the entry panel's rules over the show's entry table (dm.TzDbf1), the owners table and
 * the dog master. The pick list and look-ups only read, with Peek by record number. The one path
 * that writes is saveEntry. It checks the jump height, fills a blank automatic team number and
 * asks about a shared one. It then writes a picked owner's name, posts the entry, moves the day
 * totals by this entry's change and writes the dog master back. The EntryMemory passed along
 * carries what the panel showed and is brought up to date as the dog master is written.
 */
#include "entry/Uentryrules.h"

#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Uentryfields.h"
#include "data/Ufolders.h"
#include "data/Uprompter.h"
#include "data/Utexts.h"
#include "data/Utoday.h"

#include <algorithm>
#include <set>

namespace entryrules {

namespace {

// Reads field of record recNo as stored, whatever record is current.
QString peek(const dbf::TTzDbf& t, const char* field, int recNo)
{
    return QString::fromStdString(t.Peek(t.FieldNo(field), recNo));
}

// Reads field of the current record as it now stands, typing included; compared with peek at
// RecNo() this tells what the current edit changed.
QString text(const dbf::TTzDbf& t, const char* field)
{
    return QString::fromStdString(t.AsString(field));
}

void set(dbf::TTzDbf& t, const char* field, const QString& value)
{
    t.SetString(field, value.toStdString());
}

// The dog fields an entry and the dog master share, by name.
const char* const kDogFields[] = {"reg", "dog", "titles_pre", "titles_end", "breed", "first",
                                  "last", "owner_id", "callname", "jmp_ht"};

// The dog fields the secretary emptied in this edit of a stored entry; a blank field that was
// blank before is only something the entry never held (a Level 1 entry has no jump height).
std::set<std::string> clearedDogFields(const dbf::TTzDbf& entry, bool adding)
{
    // An added entry has no stored record to compare with, so it clears nothing.
    std::set<std::string> cleared;
    if (adding)
        return cleared;
    // Example: stored jmp_ht "12" and now blank puts "jmp_ht" in the set; blank both before and
    // now leaves it out.
    for (const char* field : kDogFields) {
        const bool blankNow = QString::fromStdString(entry.AsString(field)).trimmed().isEmpty();
        const bool blankBefore = QString::fromStdString(entry.Peek(entry.FieldNo(field), entry.RecNo())).trimmed().isEmpty();
        if (blankNow && !blankBefore)
            cleared.insert(field);
    }
    return cleared;
}

// A known dog keeps what its record holds where the entry holds nothing and the secretary
// cleared nothing.
void writeDogMaster(Tdmod& dm, EntryMemory& memory, const std::set<std::string>& cleared)
{
    dbf::TTzDbf& dogs = dm.Dogs;
    const dbf::TTzDbf& entry = dm.TzDbf1;
    // An edited entry whose number changed renames the master record that had the old number.
    const QString key = picklists::regKey(memory.reg.isEmpty() ? text(entry, "reg") : memory.reg).toUpper();
    // A new dog skips the look-up; a known dog whose number is not found (0) is appended as well.
    const int rec = memory.dogIsNew ? 0 : dogs.FindRecNo("REGNUM", key.toStdString());
    if (rec == 0) {
        dogs.Append();
    } else {
        dogs.Go(rec);
        dogs.Edit();
    }
    for (const char* field : kDogFields) {
        const std::string value = entry.AsString(field);
        // On an existing record a blank entry field that was not cleared keeps the master's value,
        // so a Level 1 entry with no height leaves the master's " 8" alone; an appended record
        // takes every field, blanks too.
        if (rec != 0 && QString::fromStdString(value).trimmed().isEmpty() && !cleared.contains(field))
            continue;
        dogs.SetString(field, value);
    }
    // Birthdate and second owners come from the memory, not from entry fields.
    dogs.SetDate("bdate", memory.birthDate.trimmed().toStdString());
    set(dogs, "owner2", memory.owners2);
    dogs.Post();  // the data module stamps modified
    // Cleared so a later save of the same entry writes the master only if the dog changes again;
    // memory.reg takes the saved number, so the next rename finds this record.
    memory.dogChanged = false;
    memory.dogIsNew = false;
    memory.reg = text(entry, "reg");
}

void writePickedOwner(Tdmod& dm, const EntryMemory& memory, const SaveRequest& request)
{
    dbf::TTzDbf& owners = dm.Owners;
    // An owner number not in the table writes nothing.
    const int rec = owners.FindRecNo("OWNERID", memory.ownerNumber.toStdString());
    if (rec == 0)
        return;
    owners.Go(rec);
    owners.Edit();
    set(owners, "first", request.ownerFirst);
    set(owners, "last", request.ownerLast);
    owners.Post();
}

}  // namespace

std::vector<picklists::OwnerItem> ownerPickList(const dbf::TTzDbf& owners)
{
    std::vector<picklists::OwnerItem> items;
    for (int rec = 1; rec <= owners.RecordCount(); ++rec) {
        // A record whose first field is "*" (the deleted mark) is left out of the list.
        if (owners.Peek(0, rec) == "*")
            continue;
        items.push_back({peek(owners, "last", rec).trimmed() + QStringLiteral(", ") + peek(owners, "first", rec).trimmed(),
                         peek(owners, "owner_id", rec)});
    }
    // Stable, so two owners with the same "Last, First" stay in record order; the comparison is
    // QString's, by code unit, so case counts.
    std::stable_sort(items.begin(), items.end(), [](const picklists::OwnerItem& a, const picklists::OwnerItem& b) { return a.text < b.text; });
    return items;
}

std::vector<int> entriesWithReg(const dbf::TTzDbf& entries, const QString& key)
{
    std::vector<int> found;
    const int field = entries.FieldNo("reg");
    const std::string wanted = key.toStdString();
    for (int rec = 1; rec <= entries.RecordCount(); ++rec) {
        // An exact match on the stored text, untrimmed, so key must be in the stored form; deleted
        // records match too.
        if (entries.Peek(field, rec) == wanted)
            found.push_back(rec);
    }
    return found;
}

void fillFromDogMaster(dbf::TTzDbf& entry, const dbf::TTzDbf& dogs, int dogRec, EntryMemory& memory)
{
    // Copied as stored; only breed is trimmed, into both the entry and the memory.
    for (const char* field : {"dog", "titles_pre", "titles_end", "first", "last", "callname", "jmp_ht", "owner_id"})
        entry.SetString(field, dogs.Peek(dogs.FieldNo(field), dogRec));
    for (const char* field : {"level_1", "level_2", "level_3"})
        entry.SetBoolean(field, dogs.PeekLogical(dogs.FieldNo(field), dogRec));
    set(entry, "breed", peek(dogs, "breed", dogRec).trimmed());
    memory.height = peek(dogs, "jmp_ht", dogRec);
    memory.birthDate = peek(dogs, "bdate", dogRec);
    memory.owners2 = peek(dogs, "owner2", dogRec).trimmed();
    memory.ownerNumber = peek(dogs, "owner_id", dogRec);
    memory.breed = peek(dogs, "breed", dogRec).trimmed();
}

bool teamNumberTooLong(const QString& text, int digits)
{
    // Counts the trimmed text: "12345" with 4 digits is too long, " 123 " with 3 is not.
    return text.trimmed().size() > digits;
}

QString teamNumberTooLongMessage(int digits)
{
    return QStringLiteral("You have specified under Tools/Options\r\nthat Team #'s will be only %1 digits.\r\n"
                          "Either change your Option or fix the number.")
        .arg(digits);
}

bool needsJumpHeight(const dbf::TTzDbf& entry)
{
    // Positions in the range that are not class fields are skipped; the ticks are read from the
    // current record, so unsaved ticks count.
    for (int position = codes::kFirstClassPosition; position <= codes::kLastClassPosition; ++position) {
        if (codes::isClassFieldPosition(position) && entry.AsBoolean(position)
            && codes::needsJumpHeight(codes::classFieldName(position)))
            return true;
    }
    return false;
}

bool jumpHeightMissing(const dbf::TTzDbf& entry, const EntryMemory& memory)
{
    return needsJumpHeight(entry) && memory.height.trimmed().isEmpty();
}

QString automaticTeamNumber(bool adding, int recNo, int recordCount, int step)
{
    // Example: adding to 40 records with step 1 gives "141"; editing record 7 gives "107".
    return QString::number(adding ? recordCount + step + 100 : recNo + 100);
}

QString freeAutomaticTeamNumber(const dbf::TTzDbf& entries, bool adding, int step)
{
    const QString wanted = automaticTeamNumber(adding, entries.RecNo(), entries.RecordCount(), step);
    const int arm = entries.FieldNo("arm");
    const int self = adding ? 0 : entries.RecNo();
    bool taken = false;
    int highest = 0;
    for (int rec = 1; rec <= entries.RecordCount(); ++rec) {
        // The entry being edited does not count as holding its own number.
        if (rec == self)
            continue;
        const QString held = QString::fromStdString(entries.Peek(arm, rec)).trimmed();
        taken = taken || held == wanted;
        // Deleted records count as holding their numbers; a non-numeric number reads as 0 and so
        // never raises the highest.
        highest = std::max(highest, held.toInt());
    }
    // Example: wanted "141" is held and the highest held is 150, so step 1 gives "151", above
    // every numeric number held.
    return taken ? QString::number(highest + step) : wanted;
}

int otherEntryWithTeamNumber(const dbf::TTzDbf& entries, bool adding)
{
    const QString wanted = text(entries, "arm").trimmed();
    if (wanted.isEmpty())
        return 0;
    const int arm = entries.FieldNo("arm");
    const int self = adding ? 0 : entries.RecNo();
    // The first holder in record order is the one reported.
    for (int rec = 1; rec <= entries.RecordCount(); ++rec) {
        if (rec != self && entries.Peek(0, rec) != "*"
            && QString::fromStdString(entries.Peek(arm, rec)).trimmed() == wanted)
            return rec;
    }
    return 0;
}

QString sharedTeamNumberQuestion(const dbf::TTzDbf& entries, int holder)
{
    const auto held = [&entries, holder](const char* field) { return peek(entries, field, holder).trimmed(); };
    return QStringLiteral("Team # %1 is already given to record %2:;%3 %4 with %5.;;Keep the same number for both "
                          "(a second handler), or Change it?")
        .arg(text(entries, "arm").trimmed(), QString::number(holder), held("first"), held("last"), held("dog"));
}

bool saveEntry(Tdmod& dm, EntryMemory& memory, const SaveRequest& request)
{
    dbf::TTzDbf& entry = dm.TzDbf1;
    // Checked before anything is written or asked.
    if (jumpHeightMissing(entry, memory)) {
        dm.prompter().information(kNoHeight);
        return false;
    }
    // Declared outside the try so the post can be paired with the adjustment after it.
    codes::DayTotals before{};
    try {
        // A typed team number is never replaced; only a blank one is filled.
        if (request.automaticTeamNumbers && text(entry, "arm").trimmed().isEmpty())
            set(entry, "arm", freeAutomaticTeamNumber(entry, request.adding, request.teamNumberStep));
        // Asked only of a number typed in this add or edit: one kept on purpose is not asked
        // about again at every later save. Nothing is written before the answer.
        const bool armTyped = request.adding || text(entry, "arm") != peek(entry, "arm", entry.RecNo());
        // Any answer but Keep ('K') returns false with the entry still unposted, so the secretary
        // can change the number.
        if (const int holder = armTyped ? otherEntryWithTeamNumber(entry, request.adding) : 0;
            holder != 0
            && dm.prompter().message(sharedTeamNumberQuestion(entry, holder), kSharedTeamNumberButtons,
                                     Prompter::Mark::Warning)
                   != QLatin1Char('K'))
            return false;
        // Only on an edit: the name boxes go to the owner record and the dog is marked changed, so
        // the master also takes the owner.
        if (!request.adding && memory.ownerPicked) {
            writePickedOwner(dm, memory, request);
            memory.dogChanged = true;
        }
        entry.SetInteger("shownum", dm.currentShowNumber);
        entry.SetBoolean("use_food", request.food);
        set(entry, "jmp_ht", memory.height);
        // The sort code goes in with the same write; an added entry will have the next number.
        const int recNo = request.adding ? entry.RecordCount() + 1 : entry.RecNo();
        set(entry, "srtkey", codes::entrySortCode(EditedEntry(entry), recNo, dm.prompter()));
        // Taken before the post, while the stored record still holds the old values to compare
        // with.
        const std::set<std::string> cleared = clearedDogFields(entry, request.adding);
        // The old totals of the stored record (none for an add), so adjustDayTotals after the post
        // counts only the difference.
        before = request.adding ? codes::DayTotals{} : dm.entryDayTotals(entry.RecNo());
        entry.Post();
        dm.adjustDayTotals(before, entry.RecNo());
        if (memory.dogChanged || memory.dogIsNew)
            writeDogMaster(dm, memory, cleared);
    } catch (const dbf::DbfError& e) {
        dm.prompter().error(QString::fromStdString(e.what()));
        return false;
    }
    // Reset only after a full save, so a failed one writes the owner again on the next try.
    memory.ownerPicked = false;
    return true;
}

}  // namespace entryrules
