/*
 * Tdmod holds the program's tables and opens each one from its definition and the program folder's
 * layout. Master tables come from the user or program data folder, a show's own tables from its
 * catalogue folder, and work tables are emptied on every open. The constructor wires table events:
 * durable writes, a modified date on dogs and owners, and keeping the highest owner and judge
 * number before removals. For the show's entries it notes a change of Team # or KSRV # before a
 * post and moves that entry's result rows after it, unless resultMovesHeld_ is above zero; the
 * last HeldResultMoves to end then moves them. startUp opens the masters, and openShowFile or
 * createShowFiles open a show's entry table.
 */
#include "data/Udatamod.h"

#include "data/Uentryfields.h"
#include "data/Ulookups.h"
#include "data/Umissing.h"
#include "data/Uprompter.h"
#include "data/Utables.h"
#include "data/Utexts.h"
#include "data/Utoday.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Shown by checkShowFile when a show file's record length differs from the entry table's.
const QString kFirstVersionShow = QStringLiteral(
    "SORRY!!!  I CANNOT open a Version 1x show file.;;If you need to access this data, you must use your;"
    "old version of the program.;;If you want to use this version for processing, then you;will need to create a New "
    "Show and re-input all the entries.");

// Converts the path to the file system's encoding, the form the tables are opened with and the
// form DbfFileName is compared against.
std::string local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The file name without its last suffix, used to name a show's index file: "a.b.dbf" gives "a.b".
QString baseName(const QString& path)
{
    return QFileInfo(path).completeBaseName();
}

}  // namespace

Tdmod::Tdmod(const QString& programFolder, Prompter& prompter)
    : folders_(programFolder), prompter_(prompter)
{
    // Events are attached once here, so every later open of these tables keeps them.
    attachEvents();
}

Tdmod::~Tdmod() = default;

void Tdmod::attachEvents()
{
    // Every write to a kept table reaches the disk at once, whatever a window hooks onto it.
    for (dbf::TTzDbf* t : {&Dogs, &Owners, &Judges, &Mail, &Breeds, &ShowDates, &ShwJudges, &Results, &CheckIn, &TzDbf1})
        t->SetDurable(true);
    // Each posted dog or owner record gets today's date in its modified field.
    for (dbf::TTzDbf* t : {&Dogs, &Owners})
        t->BeforePost = [](dbf::TTzDbf& table) { table.SetDate("modified", dateToField(today()).toStdString()); };
    // Entries of every show and the dog master name owners by number, judge assignments name
    // judges: before Pack or Remove All takes numbers away, the highest is kept.
    Owners.BeforeRemove = [this](dbf::TTzDbf& owners) { keepHighestNumber(owners, GenDefs::Numbered::Owner); };
    Judges.BeforeRemove = [this](dbf::TTzDbf& judges) { keepHighestNumber(judges, GenDefs::Numbered::Judge); };
    // Before the post the stored record still holds the old keys, and AfterPost runs only once the
    // new ones are written.
    TzDbf1.BeforePost = [this](dbf::TTzDbf& entries) { noteEntryKeys(entries); };
    TzDbf1.AfterPost = [this](dbf::TTzDbf& entries) { entryPosted(entries); };
}

void Tdmod::keepHighestNumber(const dbf::TTzDbf& table, GenDefs::Numbered kind)
{
    const bool owners = kind == GenDefs::Numbered::Owner;
    // The highest number now in the table is written to the settings only when it is above the one
    // kept there. A failed settings write throws a DbfError that names the settings file.
    const int onFile = highestNumberIn(table, owners ? "owner_id" : "judgenum");
    const GenDefs ini = settings();
    if (onFile > ini.highestNumberGiven(kind) && !ini.setHighestNumberGiven(kind, onFile))
        throw dbf::DbfError(table.DbfFileName(),
                            "nothing was removed: the highest " + std::string(owners ? "owner" : "judge")
                                + " number could not be kept in " + QFile::encodeName(ini.ini().path()).toStdString());
}

// --- Result rows follow their entry ------------------------------------------------------------

void Tdmod::noteEntryKeys(const dbf::TTzDbf& entries)
{
    // Cleared first, so a change noted for a post that never completed cannot carry over to a
    // later one.
    posting_.reset();
    const int rec = entries.RecNo();
    // Only an edit of a stored record can change keys; a new record has no result rows yet.
    if (entries.state() != dbf::TTzDbf::State::Edit || rec == 0)
        return;
    const auto now = [&entries](const char* field) { return QString::fromStdString(entries.AsString(field)).trimmed(); };
    // was reads the record on disk by number, as it stood before this post; now reads the values
    // being posted.
    const auto was = [&entries, rec](const char* field) {
        return QString::fromStdString(entries.Peek(entries.FieldNo(field), rec)).trimmed();
    };
    const EntryKeyChange change{was("arm"), was("reg"), now("arm"), now("reg")};
    // Only a change of team ("arm") or registration ("reg") is noted.
    if (change.oldTeam != change.newTeam || change.oldReg != change.newReg)
        posting_ = std::make_pair(rec, change);
}

void Tdmod::entryPosted(const dbf::TTzDbf&)
{
    if (!posting_)
        return;
    // exchange also clears posting_, so a later post without a key change moves nothing.
    const auto [rec, change] = *std::exchange(posting_, std::nullopt);
    // An entry changed twice before the rows move: its rows still hold the first pair.
    if (const auto it = heldKeyChanges_.find(rec); it != heldKeyChanges_.end()) {
        // The old pair from the first change is kept and the new pair is taken from the latest
        // one; A→B followed by B→C is held as A→C.
        it->newTeam = change.newTeam;
        it->newReg = change.newReg;
    } else {
        heldKeyChanges_.insert(rec, change);
    }
    // With no hold in place, the rows move at once.
    if (resultMovesHeld_ == 0)
        moveHeldResultRows();
}

Tdmod::HeldResultMoves::~HeldResultMoves()
{
    // Only the end of the last hold moves everything that was held.
    if (--dm_.resultMovesHeld_ == 0)
        dm_.moveHeldResultRows();
}

void Tdmod::moveHeldResultRows()
{
    if (heldKeyChanges_.isEmpty())
        return;
    // The changes are copied and the held set cleared before anything is moved, so a failed move
    // is never tried again with the same changes.
    const std::vector<EntryKeyChange> changes(heldKeyChanges_.cbegin(), heldKeyChanges_.cend());
    heldKeyChanges_.clear();
    // With no show open, the held changes are dropped.
    if (currentShowNumber <= 0)
        return;
    const QString number = showNumberText(currentShowNumber);
    const QString folder = folders_.catalogues() + QStringLiteral("cat") + number + QLatin1Char('/');
    const QString file = fileInFolder(folder, QString::fromStdString(tables::results().fileName));
    try {
        // The open Results table is used only when it is this show's results file.
        if (Results.Active() && Results.DbfFileName() == local(file)) {
            moveResultRows(Results, changes);
        } else if (QFileInfo::exists(file)) {
            // Whatever Results holds open stays as it is; the show's rows are moved through a
            // table of their own.
            dbf::TTzDbf results;
            results.SetDurable(true);
            openCatalogueTable(results, tables::results(), number);
            moveResultRows(results, changes);
            results.Close();
        }
    } catch (const dbf::DbfError& e) {
        // Only DbfError is caught here; the entry itself stays saved.
        prompter_.error(QStringLiteral("The entry is saved, but the scores already typed for it could not be moved "
                                       "to its new Team # or KSRV #:\r\n%1\r\n\r\nLoad Entries in Input Actual "
                                       "Scores finds them again.")
                            .arg(QString::fromStdString(e.what())));
    }
}

bool Tdmod::startUp()
{
    // createStartupFolders returns failure text when a folder cannot be made, and nothing is
    // opened after that.
    if (const auto failure = folders_.createStartupFolders()) {
        prompter_.error(*failure);
        return false;
    }
    // The master and program-data folders come with an installation; a new program folder
    // gets them here, so its tables can be created on first use.
    createFolderLevel(folders_.userData());
    createFolderLevel(folders_.programData());
    // These tables are closed because openTable returns early on a table already active, and the
    // opens below must read each file anew.
    for (dbf::TTzDbf* t : {&Dogs, &Breeds, &Owners, &ShowDates, &Show, &TzDbf1})
        t->Close();
    // Whatever cannot be opened is told in one box. A table held by another running copy means
    // that copy owns the whole folder: that is said once, and nothing stays open here.
    QStringList failures;
    inUseElsewhere_ = false;
    // While gatherReports_ is set, reportOpen collects its text into gatheredReports_ instead of
    // showing a box for each table.
    gatherReports_ = true;
    gatheredReports_.clear();
    for (void (Tdmod::*open)() : {&Tdmod::openDogs, &Tdmod::openOwners, &Tdmod::openBreeds, &Tdmod::openShowDates,
                                   &Tdmod::openTemplate}) {
        try {
            (this->*open)();
        } catch (const dbf::TableInUse&) {
            inUseElsewhere_ = true;
            // One table in use elsewhere stops the remaining opens.
            break;
        } catch (const dbf::DbfError& e) {
            failures << QString::fromStdString(e.what());
        }
    }
    gatherReports_ = false;
    if (inUseElsewhere_) {
        // The masters opened before the table in use was met are closed again.
        for (dbf::TTzDbf* t : {&Dogs, &Breeds, &Owners, &ShowDates, &Show})
            t->Close();
        prompter_.error(QStringLiteral("Another copy of Quindle Trial Secretary is already working with the program "
                                       "folder %1.\nOnly one copy at a time can use its tables; this one closes now.")
                            .arg(QDir::toNativeSeparators(QDir::cleanPath(folders_.program()))));
        return false;
    }
    if (!failures.isEmpty())
        prompter_.error(failures.join(QLatin1Char('\n')));
    // What the opens worked around (on a full disk: every index file) comes in one box too.
    if (!gatheredReports_.isEmpty())
        prompter_.information(gatheredReports_.join(QStringLiteral("\n\n")));
    // A damaged settings file is set aside now, before a window's first write could lose what
    // it still holds, and the user is told where it went.
    if (const std::optional<SetAside> aside = settings().setAsideIfDamaged())
        prompter_.error(aside->message());
    return true;
}

// --- Opening -------------------------------------------------------------------------------------

// What the open found and worked around, in one box naming the file once.
void Tdmod::reportOpen(const dbf::TTzDbf& table)
{
    // A table whose open found nothing to report gives no box.
    if (table.OpenReport().empty())
        return;
    QStringList lines;
    for (const std::string& line : table.OpenReport())
        lines << QString::fromStdString(line);
    const QString text = QFileInfo(QString::fromStdString(table.DbfFileName())).fileName() + QStringLiteral(": ")
                         + lines.join(QStringLiteral("\n"));
    if (gatherReports_)
        gatheredReports_ << text;
    else
        prompter_.information(text);
}

void Tdmod::openTable(dbf::TTzDbf& table, const tables::TableDef& def, const QString& file, const QString& indexFile)
{
    // A table that is already active is left as it is, whatever file it holds.
    if (table.Active())
        return;
    const QStringList traces = tracesOfMissingTable(folders_, file, indexFile.isEmpty() ? QString() : folders_.indexes() + indexFile);
    // When traces of a missing table are found, an empty table is made only if the user agrees; a
    // refusal throws, naming the file.
    if (!traces.isEmpty() && !prompter_.confirm(missingTableQuestion(file, traces)))
        throw dbf::DbfError(local(QDir::toNativeSeparators(file)), "is missing; no empty table was made in its place");
    // The file counts as newly made only when it is neither present nor a symbolic link, dangling
    // ones included; only then is it dated by dateAsMade.
    const bool made = !QFileInfo::exists(file) && !QFileInfo(file).isSymLink();
    table.SetDbfFileName(local(file));
    table.SetFieldDefs(def.fields);
    table.SetExclusive(true);
    table.Open();
    if (made)
        dateAsMade(file);
    // A table another program wrote in another code page is rewritten in Windows-1252 before
    // anything is indexed or changed in it; the open report tells the secretary.
    try {
        table.ConvertToWindows1252();
    } catch (const dbf::DbfError&) {
        // A failed conversion closes the table before the error is passed on, so it is not left
        // open unconverted.
        table.Close();
        throw;
    }
    // The index is built only when the definition has tags and an index file is named; otherwise
    // the table stays in record order.
    if (!def.tags.empty() && !indexFile.isEmpty()) {
        const std::string index = local(folders_.indexes() + indexFile);
        table.MakeIndex(index, def.tags);
        table.SetIndexTo(index);
        table.SetOrderToTag(def.order);
    }
    reportOpen(table);
    table.First();
}

void Tdmod::openMaster(dbf::TTzDbf& table, const tables::TableDef& def)
{
    // The definition's folder chooses between the user data folder and the program data folder.
    const QString folder = def.folder == tables::Folder::UserData ? folders_.userData() : folders_.programData();
    openTable(table, def, fileInFolder(folder, QString::fromStdString(def.fileName)), QString::fromStdString(def.indexFile));
}

void Tdmod::openJudges()
{
    openMaster(Judges, tables::judges());
}

void Tdmod::openMail()
{
    openMaster(Mail, tables::mail());
}

void Tdmod::openDogs()
{
    openMaster(Dogs, tables::dogs());
}

void Tdmod::openOwners()
{
    openMaster(Owners, tables::owners());
}

void Tdmod::openBreeds()
{
    openMaster(Breeds, tables::breeds());
}

void Tdmod::openShowDates()
{
    openMaster(ShowDates, tables::showDates());
}

void Tdmod::openTemplate()
{
    openMaster(Show, tables::entryTemplate());
}

void Tdmod::openCatalogueTable(dbf::TTzDbf& table, const tables::TableDef& def, const QString& showNumberText)
{
    // Show number text "12" gives catalogues() + "cat12/".
    const QString folder = folders_.catalogues() + QStringLiteral("cat") + showNumberText + QLatin1Char('/');
    const QString file = fileInFolder(folder, QString::fromStdString(def.fileName));
    // The same file already open is kept; a table open on another show's file is closed first.
    if (table.Active() && table.DbfFileName() == local(file))
        return;
    table.Close();
    if (!createFolderLevel(folders_.catalogues()))
        throw dbf::DbfError(("Cannot create " + folders_.catalogues()).toStdString());
    if (!createFolderLevel(folder))
        throw dbf::DbfError(("Cannot create Special Data Folder" + folder).toStdString());
    // The index name is the definition's index file name followed by the show number and ".mdx".
    openTable(table, def, file, QString::fromStdString(def.indexFile) + showNumberText + QStringLiteral(".mdx"));
}

void Tdmod::openJudgeAssignments(const QString& showNumberText)
{
    openCatalogueTable(ShwJudges, tables::judgeAssignments(), showNumberText);
}

void Tdmod::openResults(const QString& showNumberText)
{
    openCatalogueTable(Results, tables::results(), showNumberText);
}

void Tdmod::openCheckIn(const QString& showNumberText)
{
    openCatalogueTable(CheckIn, tables::checkIn(), showNumberText);
}

void Tdmod::openWorkTable(dbf::TTzDbf& table, const tables::TableDef& def)
{
    // A work table is closed, reopened and emptied on every open, so it never holds rows from an
    // earlier use.
    table.Close();
    openMaster(table, def);
    table.Zap();
}

void Tdmod::openJudgesBook()
{
    openWorkTable(vRallybk, tables::judgesBook());
}

void Tdmod::openScoreLabels()
{
    openWorkTable(vScoreLabs, tables::scoreLabels());
}

void Tdmod::openRibbons()
{
    openWorkTable(Ribbons, tables::ribbons());
}

// --- Shows ---------------------------------------------------------------------------------------

bool Tdmod::checkShowFile(const QString& path)
{
    // A file of the first version is a sound table with records of another length; a damaged
    // one is told what is wrong with it.
    int recordLength = 0;
    try {
        // Only the header is read here; a file that cannot be read as a table reports why and is
        // refused.
        recordLength = dbf::readStructure(local(path)).recordLength;
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        return false;
    }
    if (recordLength == tables::kEntryRecordLength)
        return true;
    // Any other record length gets this message and is refused.
    prompter_.message(kFirstVersionShow, QString(), Prompter::Mark::Information, QStringLiteral("Opening Existing Show"));
    return false;
}

QString Tdmod::readLastShow() const
{
    const QString stored = settings().lastOpenedShow();
    // A blank or unknown stored path is returned as it is.
    if (stored.trimmed().isEmpty() || stored == GenDefs::kUnknown)
        return stored;
    // Written by this program folder, or by another one (a copied folder, a transfer, the old
    // program's "C:\..." paths): only the file name counts, and only in this folder's shows.
    QString path = stored;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // For example, "C:\Shows\show12.dbf" gives "show12.dbf", which is looked for in this folder's
    // shows.
    const QString name = path.section(QLatin1Char('/'), -1);
    const QString here = folders_.shows() + name;
    if (path == here)
        return stored;
    // Checking with ".dbf" added finds a path stored without its suffix, as createShowFiles stores
    // it.
    if (!name.isEmpty() && (QFileInfo::exists(here) || QFileInfo::exists(here + QStringLiteral(".dbf"))))
        return here;
    return GenDefs::kUnknown;
}

void Tdmod::writeLastShow(const QString& path) const
{
    settings().setLastOpenedShow(path);
}

Tdmod::OpenShow Tdmod::openShowFile(const QString& path)
{
    if (!checkShowFile(path))
        return OpenShow::Refused;
    // Cleared before any check, so a refused file leaves no totals from the earlier show.
    dayTotals = {};
    const int number = showNumberFromFileName(path);
    openShowDates();
    // The show number is right-aligned in five characters to find its record: 12 becomes "   12".
    if (number == 0 || !ShowDates.Find(QStringLiteral("%1").arg(number, 5).toStdString())) {
        prompter_.information(QStringLiteral("This file does not contain a valid Show #.  Please try again."));
        return OpenShow::NotAShow;
    }
    // The earlier show's tables are closed only after the new show's number has been found.
    closeShow();
    currentShowNumber = number;
    currentShowDate = showDateOfDayIn(ShowDates, 1);
    const tables::TableDef& def = tables::showEntries();
    openTable(TzDbf1, def, path, baseName(path) + QStringLiteral(".mdx"));
    writeLastShow(path);
    entryAutoEdit = true;
    // Deleted entries stay visible in the table.
    TzDbf1.SetHideDeletedRecs(false);
    TzDbf1.First();
    // Counted once here; every change of an entry keeps them in step from now on.
    computeDayTotals();
    return OpenShow::Opened;
}

bool Tdmod::createShowFiles(int showNumber, const QDate& day1)
{
    const QString base = showBaseName(showNumber, dateText(day1));
    currentShowNumber = showNumber;
    currentShowDate = dateText(day1);
    const QString catalogue = folders_.catalogue(showNumber);
    // The folders are created in this order, each inside the one before it, and the first failure
    // is reported and stops the rest.
    const std::pair<QString, QString> levels[] = {
        {folders_.shows(), QStringLiteral("Cannot create ") + folders_.shows()},
        {folders_.catalogues(), QStringLiteral("Cannot create ") + folders_.catalogues()},
        {catalogue, QStringLiteral("Cannot create Special Data Folder") + catalogue},
        {folders_.catalogueIndexes(showNumber), QStringLiteral("Cannot create ") + folders_.catalogueIndexes(showNumber)}};
    for (const auto& [folder, failure] : levels) {
        if (!createFolderLevel(folder)) {
            prompter_.error(failure);
            return false;
        }
    }
    const QString path = folders_.shows() + base + QStringLiteral(".dbf");
    closeShow();
    try {
        openTemplate();
        // A show file already there is opened as it is, never replaced by an empty one.
        if (!QFileInfo::exists(path))
            Show.CopyStruTo(local(path));
        // Stored without ".dbf"; readLastShow finds it again by adding the suffix.
        writeLastShow(folders_.shows() + base);
        openTable(TzDbf1, tables::showEntries(), path, base + QStringLiteral(".mdx"));
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        return false;
    }
    // A new show starts with entryAutoEdit off, where an opened show has it on.
    entryAutoEdit = false;
    return true;
}

void Tdmod::closeShow()
{
    TzDbf1.Close();
    ShwJudges.Close();
    Results.Close();
    CheckIn.Close();
}

void Tdmod::computeDayTotals()
{
    dayTotals = {};
    if (!TzDbf1.Active())
        return;
    // One StoredEntry is moved from record to record instead of being made once per record.
    StoredEntry entry(TzDbf1, 0);
    for (int rec = 1; rec <= TzDbf1.RecordCount(); ++rec) {
        // A first byte of "*" marks a deleted record, which adds nothing to the totals.
        if (TzDbf1.Peek(0, rec) == "*")
            continue;
        entry.setRecNo(rec);
        codes::addToDayTotals(entry, dayTotals);
    }
}

codes::DayTotals Tdmod::entryDayTotals(int recNo) const
{
    codes::DayTotals totals{};
    // A record number out of range, a deleted record or a closed table gives all zeros.
    if (TzDbf1.Active() && recNo >= 1 && recNo <= TzDbf1.RecordCount() && TzDbf1.Peek(0, recNo) != "*")
        codes::addToDayTotals(StoredEntry(TzDbf1, recNo), totals);
    return totals;
}

void Tdmod::adjustDayTotals(const codes::DayTotals& before, int recNo)
{
    // before is taken by the caller with entryDayTotals before the change. If day 1 held 3 classes
    // before and 1 after, that day's total drops by 2.
    const codes::DayTotals after = entryDayTotals(recNo);
    for (std::size_t day = 0; day < dayTotals.size(); ++day)
        dayTotals[day] += after[day] - before[day];
}

// --- Look-ups ------------------------------------------------------------------------------------

QString Tdmod::clubName()
{
    const QString name = settings().clubName().trimmed();
    // "UNKNOWN" is matched in any case; the user is told, and the name is still returned.
    if (name.toUpper() == QLatin1String("UNKNOWN"))
        prompter_.message(QStringLiteral("    You need to Enter the Club Name;from the Main Screen under TOOLS\\DEFAULTS;    "
                                         "meanwhile using UNKNOWN"),
                          QString(), Prompter::Mark::Information);
    return name;
}

QString Tdmod::judgeDescription(int day, const QString& classKey)
{
    // This opens the current show's judge assignments and the judges table before the look-up.
    openJudgeAssignments(showNumberText(currentShowNumber));
    openJudges();
    return judgeDescriptionIn(ShwJudges, Judges, day, classKey, judgeMessageShown, prompter_);
}

QString Tdmod::ownerName(const QString& ownerNumber)
{
    openOwners();
    return ownerNameIn(Owners, ownerNumber);
}

bool Tdmod::goToOpenShowDates()
{
    // Moves ShowDates to the current show's record; false when the show has no record or the move
    // fails.
    const int rec = showDatesRecord(ShowDates, currentShowNumber);
    return rec > 0 && ShowDates.Go(rec);
}

QString Tdmod::showDateOfDay(int day)
{
    return goToOpenShowDates() ? showDateOfDayIn(ShowDates, day) : QString();
}

QString Tdmod::showDateRange()
{
    return goToOpenShowDates() ? showDateRangeIn(ShowDates) : QString();
}

QString Tdmod::dogTitleLine(int recNo)
{
    return dogTitleLineIn(TzDbf1, recNo);
}

QString Tdmod::breedShortName(const QString& breed)
{
    openBreeds();
    return breedShortNameIn(Breeds, breed);
}

QString Tdmod::nextOwnerNumber()
{
    openOwners();
    // The highest number kept in the settings is passed along with the table, so numbers taken
    // away by a removal still count.
    return nextNumberIn(Owners, "owner_id", settings().highestNumberGiven(GenDefs::Numbered::Owner));
}

QString Tdmod::nextJudgeNumber()
{
    openJudges();
    return nextNumberIn(Judges, "judgenum", settings().highestNumberGiven(GenDefs::Numbered::Judge));
}
