/*
 * Lays out entry slips from the open show's table, with details from the owners and dogs tables,
 * and runs them through a LabelSheet to print, preview or write a PDF; it also writes one
 * confirmation PDF per exhibitor plus a mail-merge list. runSlips does the shared work: it orders
 * the show table, feeds the sheet one record at a time, and lays each wanted, undeleted record
 * with laySlip, while KeepPlace puts the table's order and record back. printSlips and
 * writeSlipsPdf build the filter from a SlipChoice, and writeConfirmations first groups entries by
 * exhibitor and then runs one sheet per exhibitor. TExhSlipsForm is the modal window: the radio
 * choice reorders the show table, a grid picks the owner or dog, Print and Preview take the
 * current record as the choice, and the destructor restores the tables' orders.
 */
#include "comms/Uexhslips.h"

#include "comms/Uconfirm.h"
#include "data/Ucsvfile.h"
#include "data/Udatamod.h"
#include "data/Uentryorders.h"
#include "data/Ufolders.h"
#include "data/Uprompter.h"
#include "data/Usettings.h"
#include "data/Utexts.h"
#include "data/engine/Udbf.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/print/Urender.h"
#include "ui/Udatasource.h"
#include "ui/Ugridmodel.h"
#include "ui/Unavbar.h"
#include "ui/Urecordgrid.h"
#include "ui/Uwinpos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QVBoxLayout>

#include <array>

namespace {

using confirm::findWhole;
using confirm::peek;
using confirm::peekLogical;
using confirm::rtrim;

// --- Layout ------------------------------------------------------------------------------------

// The slip is laid out in 1/96-inch design pixels.
constexpr double kMmPerPx = 25.4 / 96.0;

// Converts design pixels to millimetres, for example 96 px gives 25.4 mm and 25 px about 6.61 mm.
QPointF px(double x, double y)
{
    return {x * kMmPerPx, y * kMmPerPx};
}

// An empty text adds no item, so a blank optional field leaves nothing on the slip. The width is
// converted like the position, and a widthPx of 0 gives a widthMm of 0.
void put(Page& slip, double x, double y, const QString& text, double points, bool bold = false, double widthPx = 0,
         Qt::Alignment align = Qt::AlignLeft)
{
    if (text.isEmpty())
        return;
    TextItem& item = slip.addText(px(x, y), text, QStringLiteral("Arial"), points);
    item.bold = bold;
    item.widthMm = widthPx * kMmPerPx;
    item.align = align;
}

// Holds one day's heading position, the x of its class column and the y of up to seven class
// lines. Classes beyond the seventh are not placed.
struct DayPlace {
    double headingX, headingY, classesX;
    std::array<double, 7> classY;
};

// Days 1 and 2 side by side at the top, 3 and 4 under them; the uneven steps of day 4 are
// those of the printed form.
constexpr std::array<DayPlace, 4> kDays{{
    {434, 50, 435, {64, 78, 92, 106, 120, 134, 148}},
    {591, 50, 591, {64, 78, 92, 106, 120, 134, 148}},
    {436, 168, 436, {182, 196, 210, 224, 238, 252, 266}},
    {590, 168, 590, {182, 197, 210, 224, 237, 252, 265}},
}};

// Finds the owners record whose OWNERID key equals ownerId. Callers treat a result above 0 as
// found.
int ownerRecord(Tdmod& dm, const QString& ownerId)
{
    return findWhole(dm.Owners, "OWNERID", "owner_id", ownerId);
}

// Gives the show table back its order and record however a run ends.
class KeepPlace {
public:
    // Takes the tag and record number at construction, so the destructor restores the place the
    // table had before the run moved it.
    explicit KeepPlace(dbf::TTzDbf& table) : table_(table), tag_(table.CurrentTag()), rec_(table.RecNo()) {}
    ~KeepPlace()
    {
        try {
            table_.SetOrderToTag(tag_);
            // A record number of 0 or less means there was no current record, so only the order is
            // put back.
            if (rec_ > 0)
                table_.Go(rec_);
        } catch (const dbf::DbfError&) {
            // The run's own error is the one worth telling.
        }
    }
    KeepPlace(const KeepPlace&) = delete;
    KeepPlace& operator=(const KeepPlace&) = delete;

private:
    dbf::TTzDbf& table_;
    std::string tag_;
    int rec_;
};

// The slips of the entries `wanted` accepts, walking the show table in name order (or
// registration-number order) from its first record.
LabelRun runSlips(Tdmod& dm, LabelSheet& sheet, bool regOrder, const std::function<bool(int rec)>& wanted)
{
    // KeepPlace is declared before the order change, so the table's own order and record come back
    // even when a DbfError leaves this function.
    dbf::TTzDbf& show = dm.TzDbf1;
    KeepPlace keep(show);
    show.SetOrderToTag(regOrder ? "REGNUM" : "NAME");
    dm.openOwners();
    dm.openDogs();
    // The club, correction and secretary texts are read from the settings once per run rather than
    // once per slip.
    const SlipTexts texts = slipTexts(dm.settings());
    bool started = false;
    // Called with the table on the record the feed below just reached. Deleted records and those
    // the filter rejects return Skip, and every other record is laid out on the slip page.
    sheet.setBeforeLabel([&](Page& slip) {
        const int rec = show.RecNo();
        if (show.Deleted() || !wanted(rec))
            return LabelAction::Skip;
        laySlip(slip, dm, rec, texts);
        return LabelAction::Print;
    });
    // The feed goes to the first record on its first call and to the next one after that. It
    // returns false at end of file or when there is no current record, which ends the run.
    const LabelRun run = sheet.run([&](Page&) {
        if (started)
            show.Next();
        else
            show.First();
        started = true;
        return !show.Eof() && show.RecNo() > 0;
    });
    // The callback captures this function's locals by reference (show, texts, wanted), so it is
    // cleared before they go out of scope.
    sheet.setBeforeLabel({});
    return run;
}

// The Owner filter compares the trimmed owner_id with the trimmed choice, so " 12 " matches a
// field holding "12  ". The Dog filter compares right-trimmed reg values. The lambdas hold show by
// reference, so the table must outlive the filter.
std::function<bool(int)> choiceFilter(const dbf::TTzDbf& show, const SlipChoice& choice)
{
    switch (choice.which) {
    case SlipChoice::Which::Owner: {
        const QString id = choice.ownerId.trimmed();
        return [&show, id](int rec) { return peek(show, "owner_id", rec).trimmed() == id; };
    }
    case SlipChoice::Which::Dog: {
        const QString reg = rtrim(choice.reg);
        return [&show, reg](int rec) { return rtrim(peek(show, "reg", rec)) == reg; };
    }
    case SlipChoice::Which::All:
        break;
    }
    return [](int) { return true; };
}

// Gives the message used when a run placed no slip, worded for the kind of choice made.
QString nothingToPrint(const SlipChoice& choice)
{
    switch (choice.which) {
    case SlipChoice::Which::Owner:
        return QStringLiteral("No entry of the show has the owner number \"%1\".").arg(choice.ownerId.trimmed());
    case SlipChoice::Which::Dog:
        return QStringLiteral("No entry of the show has the KSRV # \"%1\".").arg(choice.reg.trimmed());
    case SlipChoice::Which::All:
        break;
    }
    return QStringLiteral("The show has no entries.");
}

}  // namespace

// The correction line falls back to kDefaultCorrectionLine when the settings' comment line,
// right-trimmed, equals GenDefs::kUnknown.
SlipTexts slipTexts(const GenDefs& settings)
{
    SlipTexts texts;
    texts.clubName = settings.clubName();
    const QString line1 = settings.commentLine();
    texts.correctionLine = rtrim(line1) == GenDefs::kUnknown ? kDefaultCorrectionLine : line1;
    const GenDefs::Secretary s = settings.secretary();
    const QString gap = QStringLiteral("   ");
    texts.secretaryLine = rtrim(s.name) + gap + rtrim(s.email) + gap + rtrim(s.phone) + gap + rtrim(s.address)
                          + QStringLiteral(",  ") + rtrim(s.city) + QStringLiteral(", ") + rtrim(s.state)
                          + QStringLiteral("  ") + rtrim(s.zip);
    return texts;
}

void laySlip(Page& slip, Tdmod& dm, int recNo, const SlipTexts& texts)
{
    const dbf::TTzDbf& show = dm.TzDbf1;
    // The form's box for the club name (730 pixels from 25) runs past the slip's right edge,
    // where the sheet cuts it; a box as far in on both sides keeps the name in the middle.
    const double slipPx = labelStock(LabelStockId::Slip).labelMm.width() / kMmPerPx;
    put(slip, 25, 15, texts.clubName, 14, true, slipPx - 2 * 25, Qt::AlignHCenter);
    put(slip, 15, 43, dm.dogTitleLine(recNo), 10, true, 365);
    put(slip, 484, 34, QStringLiteral("Classes Entered:"), 10, true);

    // Only the first four days are placed, one per kDays position, and each day shows at most
    // seven classes.
    const std::vector<ConfirmationDay> days = confirmationDays(dm, recNo);
    for (std::size_t d = 0; d < days.size() && d < kDays.size(); ++d) {
        const DayPlace& place = kDays[d];
        put(slip, place.headingX, place.headingY, days[d].heading, 8, true);
        for (qsizetype c = 0; c < days[d].classes.size() && c < qsizetype(place.classY.size()); ++c)
            put(slip, place.classesX, place.classY[std::size_t(c)], days[d].classes.at(c), 8);
    }

    // The dog master adds what the entry does not hold.
    const QString reg = peek(show, "reg", recNo);
    // The dog is looked up by its reg in the dogs table. When it is not found, owner2 and the
    // birth date stay empty, and the birth line right-trims to just "Birthdate:".
    const int dogRec = findWhole(dm.Dogs, "REGNUM", "reg", reg);
    const QString owner2 = dogRec > 0 ? rtrim(peek(dm.Dogs, "owner2", dogRec)) : QString();
    const QString birth = dogRec > 0 ? dateText(dateFromField(peek(dm.Dogs, "bdate", dogRec))) : QString();

    put(slip, 19, 62, rtrim(QStringLiteral("Birthdate:  ") + birth), 8, false, 165);
    put(slip, 217, 62, QStringLiteral("Call Name: "), 9);
    put(slip, 286, 62, rtrim(peek(show, "callname", recNo)), 9, true);
    put(slip, 17, 81, QStringLiteral("KSRV #:"), 8, false, 42);
    put(slip, 64, 81, rtrim(reg), 9, false, 65);
    put(slip, 164, 81, rtrim(QStringLiteral("Breed: ") + peek(show, "breed", recNo)), 8, false, 243);
    if (!owner2.trimmed().isEmpty())
        put(slip, 18, 100, QStringLiteral("Other Owners: ") + owner2, 8, false, 407);
    // The notes go on the slip only when the entry's printit flag is set.
    if (peekLogical(show, "printit", recNo))
        put(slip, 18, 117, rtrim(peek(show, "notes", recNo)), 9, true, 386);
    put(slip, 131, 134,
        peekLogical(show, "use_food", recNo) ? QStringLiteral("Using FOOD") : QStringLiteral("NOT Using Food"), 9);
    put(slip, 33, 138, QStringLiteral("Team #"), 8, false, 56);
    put(slip, 34, 153, rtrim(peek(show, "arm", recNo)), 10, true, 59, Qt::AlignHCenter);
    const QString height = rtrim(peek(show, "jmp_ht", recNo));
    if (!height.trimmed().isEmpty())
        put(slip, 129, 153, QStringLiteral("Jump Ht: ") + height, 9, false, 192);

    put(slip, 125, 200, rtrim(peek(show, "first", recNo)) + QLatin1Char(' ') + rtrim(peek(show, "last", recNo)), 9,
        false, 500);
    // The address, city line and country are drawn only when the entry's owner_id finds an owners
    // record.
    if (const int ownerRec = ownerRecord(dm, peek(show, "owner_id", recNo)); ownerRec > 0) {
        put(slip, 125, 217, rtrim(peek(dm.Owners, "address", ownerRec)), 9, false, 500);
        put(slip, 125, 232,
            rtrim(rtrim(peek(dm.Owners, "city", ownerRec)) + QStringLiteral(", ") + rtrim(peek(dm.Owners, "state", ownerRec))
                  + QStringLiteral("     ") + peek(dm.Owners, "zip", ownerRec)),
            9, false, 500);
        // As wide as the lines above it: a country squeezed into the form's narrow box would
        // be set smaller than the rest of the address.
        put(slip, 124, 254, addressCountry(peek(dm.Owners, "country", ownerRec)), 9, false, 500);
    }

    put(slip, 2, 280, texts.correctionLine, 9, false, 720, Qt::AlignHCenter);
    put(slip, 2, 295, texts.secretaryLine, 9, false, 720);
    // Draws the bottom rule 730 px long at y 324.
    slip.addLine(px(2, 324), px(2 + 730, 324));
}

// Every run starts at label position 1 with one copy, centred. A Dog choice walks the table in
// REGNUM order and every other choice in NAME order.
LabelRun printSlips(Tdmod& dm, const SlipChoice& choice, LabelSheet& sheet)
{
    sheet.setStartButton(1);
    sheet.setCopies(1);
    sheet.setCentred(true);
    return runSlips(dm, sheet, choice.which == SlipChoice::Which::Dog, choiceFilter(dm.TzDbf1, choice));
}

// Returns an error text, or an empty string when the PDF was written.
QString writeSlipsPdf(Tdmod& dm, const SlipChoice& choice, const QString& pdfPath)
{
    if (!dm.TzDbf1.Active())
        return kNoShowOpenText;
    LabelRun run;
    try {
        LabelSheet sheet(LabelStockId::Slip);
        run = printSlips(dm, choice, sheet);
    } catch (const dbf::DbfError& e) {
        return QString::fromStdString(e.what());
    }
    // A run that placed no slip returns the choice's message and writes no PDF.
    if (run.placed.empty())
        return nothingToPrint(choice);
    if (!writePdf(run.model, pdfPath, kSlipsTitle))
        return pdfPath + QStringLiteral(": cannot be written");
    return {};
}

// --- Confirmations in bulk ---------------------------------------------------------------------

QString safeFileStem(const QString& text)
{
    // Blanks become '_', letters, digits, '-' and '_' are kept, and everything else is dropped.
    // For example "O'Brien  Ann 12" gives "OBrien__Ann_12", which the next step turns into
    // "OBrien_Ann_12".
    QString stem;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isSpace(c))
            stem += QLatin1Char('_');
        else if (QChar::isLetterOrNumber(c) || c == U'-' || c == U'_')
            stem += QString::fromUcs4(&c, 1);
    }
    stem.replace(QRegularExpression(QStringLiteral("_{2,}")), QStringLiteral("_"));
    // Leading '-' and '_' are stripped, but only trailing '_' is, so a stem may still end in '-'.
    while (stem.startsWith(QLatin1Char('-')) || stem.startsWith(QLatin1Char('_')))
        stem.remove(0, 1);
    while (stem.endsWith(QLatin1Char('_')))
        stem.chop(1);
    // The cut is at 60 UTF-16 units, and a high surrogate left without its pair is dropped so the
    // name stays valid.
    if (stem.size() > 60) {
        stem.truncate(60);
        if (stem.back().isHighSurrogate())
            stem.chop(1);
    }
    // A text with no usable character gives "owner".
    return stem.isEmpty() ? QStringLiteral("owner") : stem;
}

namespace {

// A plausible address: one "@" with something before it and a dotted domain after it, no
// blanks, commas or angle brackets that would make a mail program read more than one.
bool looksLikeEmail(const QString& address)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s,;<>\"]+@[^@\\s,;<>\"]+\\.[^@\\s,;<>\".]+$"));
    return pattern.match(address).hasMatch();
}

// One exhibitor of the show. entries holds the show record numbers of that exhibitor's entries.
struct Exhibitor {
    QString key;      // the owner number, or the name of an entry without one
    QString ownerId;  // trimmed; empty when the entries carry none
    QString first, last;
    QString email;
    bool inOwners = false;
    QSet<int> entries;
};

// Exhibitors come out in the order they first appear in name order. Each lookup is a linear search
// of those found so far.
std::vector<Exhibitor> exhibitorsOf(Tdmod& dm)
{
    dbf::TTzDbf& show = dm.TzDbf1;
    KeepPlace keep(show);
    show.SetOrderToTag("NAME");
    dm.openOwners();
    std::vector<Exhibitor> found;
    for (show.First(); !show.Eof() && show.RecNo() > 0; show.Next()) {
        if (show.Deleted())
            continue;
        const int rec = show.RecNo();
        const QString id = peek(show, "owner_id", rec).trimmed();
        const QString first = peek(show, "first", rec).trimmed();
        const QString last = peek(show, "last", rec).trimmed();
        // Entries without an owner number are told apart by name, so two strangers never share
        // one confirmation.
        const QString key = id.isEmpty() ? QStringLiteral("name:") + last.toUpper() + QLatin1Char('|') + first.toUpper()
                                         : QStringLiteral("id:") + id;
        auto it = std::find_if(found.begin(), found.end(), [&key](const Exhibitor& e) { return e.key == key; });
        if (it == found.end()) {
            Exhibitor e;
            e.key = key;
            e.ownerId = id;
            e.first = first;
            e.last = last;
            // When the id finds an owners record, that record's names replace the entry's names
            // and its e-mail is taken. Otherwise the e-mail stays empty.
            if (const int ownerRec = ownerRecord(dm, id); ownerRec > 0) {
                e.inOwners = true;
                e.first = peek(dm.Owners, "first", ownerRec).trimmed();
                e.last = peek(dm.Owners, "last", ownerRec).trimmed();
                e.email = peek(dm.Owners, "email", ownerRec).trimmed();
            }
            found.push_back(std::move(e));
            it = std::prev(found.end());
        }
        it->entries.insert(rec);
    }
    return found;
}

// Gives for example "Ann Smith (12)", or just "Ann Smith" when there is no owner number.
QString displayName(const Exhibitor& e)
{
    const QString name = (e.first + QLatin1Char(' ') + e.last).trimmed();
    return e.ownerId.isEmpty() ? name : name + QStringLiteral(" (") + e.ownerId + QLatin1Char(')');
}

}  // namespace

// Returns at the first failure with error set. written then still lists the files already made,
// and the mail-merge list is not written.
ConfirmationFiles writeConfirmations(Tdmod& dm, const QString& outDir)
{
    ConfirmationFiles result;
    if (!dm.TzDbf1.Active()) {
        result.error = kNoShowOpenText;
        return result;
    }
    const QString folder = QDir(outDir).absolutePath();
    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("The folder %1 could not be made.").arg(folder);
        return result;
    }
    std::vector<Exhibitor> exhibitors;
    try {
        exhibitors = exhibitorsOf(dm);
    } catch (const dbf::DbfError& e) {
        result.error = QString::fromStdString(e.what());
        return result;
    }
    if (exhibitors.empty()) {
        result.error = QStringLiteral("The show has no entries: no confirmations were written.");
        return result;
    }

    QSet<QString> taken;  // lower-cased: some file systems do not tell case apart
    // The mail-merge file's name is reserved first, so no confirmation PDF can take it.
    taken.insert(kMailMergeFile.toLower());
    std::vector<QStringList> mailMerge;
    for (const Exhibitor& e : exhibitors) {
        const QString stem = safeFileStem(e.last + QLatin1Char(' ') + e.first + QLatin1Char(' ') + e.ownerId);
        QString name = stem + QStringLiteral(".pdf");
        // Repeated stems get a number, so two "Smith_Ann" exhibitors get "Smith_Ann.pdf" and
        // "Smith_Ann_2.pdf", compared without case.
        for (int n = 2; taken.contains(name.toLower()); ++n)
            name = stem + QStringLiteral("_%1.pdf").arg(n);
        taken.insert(name.toLower());
        const QString path = QDir(folder).filePath(name);

        LabelRun run;
        try {
            LabelSheet sheet(LabelStockId::Slip);
            sheet.setCentred(true);
            // Each exhibitor runs a fresh sheet that walks the whole show table in name order and
            // keeps only that exhibitor's record numbers.
            run = runSlips(dm, sheet, false, [&e](int rec) { return e.entries.contains(rec); });
        } catch (const dbf::DbfError& error) {
            result.error = QString::fromStdString(error.what());
            return result;
        }
        if (!writePdf(run.model, path, QStringLiteral("Entry Confirmation - ") + (e.first + QLatin1Char(' ') + e.last).trimmed())) {
            result.error = path + QStringLiteral(": cannot be written");
            return result;
        }
        result.written << path;

        // An exhibitor with no e-mail or an implausible one goes into withoutEmail, and only a
        // plausible address gets a mail-merge row.
        if (e.email.isEmpty())
            result.withoutEmail << displayName(e) + (e.inOwners ? QString() : QStringLiteral(", not in the owners table"));
        else if (!looksLikeEmail(e.email))
            result.withoutEmail << displayName(e) + QStringLiteral(", \"") + e.email
                                       + QStringLiteral("\" is not an e-mail address");
        else
            mailMerge.push_back({(e.first + QLatin1Char(' ') + e.last).trimmed(), e.email, path});
    }
    const QString csvPath = QDir(folder).filePath(kMailMergeFile);
    // The list is written with its three-column header even when no exhibitor had a usable
    // address.
    if (!csvfile::writeCsvFile(csvPath, {QStringLiteral("owner"), QStringLiteral("email"), QStringLiteral("file")}, mailMerge)) {
        result.error = csvPath + QStringLiteral(": cannot be written");
        return result;
    }
    // The CSV path is added last, after every PDF.
    result.written << csvPath;
    return result;
}

void writeConfirmationsInteractive(Tdmod& dm, Prompter& prompter)
{
    if (!dm.TzDbf1.Active()) {
        prompter.information(kNoShowOpenText);
        return;
    }
    const GenDefs settings = dm.settings();
    FileDialogRequest request;
    request.title = QStringLiteral("Folder for the Confirmations");
    request.folder = saveDialogFolder(settings);
    const std::optional<QString> folder = prompter.chooseFolder(request);
    if (!folder)
        return;
    const ConfirmationFiles files = writeConfirmations(dm, *folder);
    if (!files.error.isEmpty()) {
        prompter.error(files.error);
        return;
    }
    // The folder is remembered as the last save folder only after everything was written.
    settings.setLastSaveFolder(QDir(*folder).absolutePath());
    // written holds every PDF plus the CSV, so 3 exhibitors give 4 paths and the text reads "3
    // confirmations".
    const qsizetype pdfs = files.written.size() - 1;
    QString text = QStringLiteral("%1 confirmation%2 (PDF) and the mail merge list %3 written to\n%4")
                       .arg(pdfs)
                       .arg(pdfs == 1 ? QString() : QStringLiteral("s"))
                       .arg(kMailMergeFile)
                       .arg(QDir::toNativeSeparators(QDir(*folder).absolutePath()));
    if (files.withoutEmail.isEmpty())
        text += QStringLiteral("\n\nEvery exhibitor has an e-mail address.");
    else
        text += QStringLiteral("\n\nNo e-mail address (mail these by post):\n") + files.withoutEmail.join(QLatin1Char('\n'));
    prompter.information(text);
}

// --- The print window --------------------------------------------------------------------------

QString& TExhSlipsForm::lastFindText()
{
    // Being static, the last find text is kept for the whole program run and shared by every
    // window of this class.
    static QString text;
    return text;
}

// By default pages go to printModel and the preview runs through exec(). Both are kept as members
// so they can be replaced.
TExhSlipsForm::TExhSlipsForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter),
      printSink_([](const PageModel& model, const PrintRequest& request) { return printModel(model, request); }),
      runModal_([](QDialog& dialog) { return dialog.exec(); })
{
    setObjectName(QStringLiteral("TExhSlipsForm"));
    setWindowTitle(kSlipsTitle);
    setModal(true);

    dbf::TTzDbf& show = dm_.TzDbf1;
    // Whether a show was open, and its tag, are saved so the destructor can put that order back.
    showWasOpen_ = show.Active();
    if (showWasOpen_)
        showTag_ = show.CurrentTag();
    dm_.openOwners();
    ownersTag_ = dm_.Owners.CurrentTag();
    // The owners table stays in OWNERID order while the window is open. ownersTag_ keeps the order
    // to restore.
    dm_.Owners.SetOrderToTag("OWNERID");
    dm_.Owners.First();
    source_ = new TDataSource(show, this);

    auto* layout = new QVBoxLayout(this);
    auto* upper = new QHBoxLayout;
    choices_ = new QGroupBox(QStringLiteral("Which Slips"), this);
    auto* choiceColumn = new QVBoxLayout(choices_);
    all_ = new QRadioButton(QStringLiteral("All Entries for the Show"), choices_);
    owner_ = new QRadioButton(QStringLiteral("Entries for One Owner"), choices_);
    dog_ = new QRadioButton(QStringLiteral("One Dog"), choices_);
    for (QRadioButton* r : {all_, owner_, dog_})
        choiceColumn->addWidget(r);
    upper->addWidget(choices_, 1);
    auto* buttons = new QVBoxLayout;
    print_ = new QPushButton(QStringLiteral("Print "), this);
    preview_ = new QPushButton(QStringLiteral("Pre&view"), this);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    for (QPushButton* b : {print_, preview_, close_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    upper->addLayout(buttons);
    layout->addLayout(upper);

    lower_ = new QWidget(this);
    auto* lower = new QVBoxLayout(lower_);
    lower->setContentsMargins(0, 0, 0, 0);
    caption_ = new QLabel(lower_);
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    caption_->setStyleSheet(QStringLiteral("color: maroon"));
    hint_ = new QLabel(lower_);
    lower->addWidget(caption_);
    lower->addWidget(hint_);
    auto* row = new QHBoxLayout;
    navigator_ = new TDbNavigator(*source_, prompter_, false, lower_);
    find_ = new QPushButton(QStringLiteral("Find"), lower_);
    find_->setAutoDefault(false);
    row->addWidget(navigator_);
    row->addStretch();
    row->addWidget(find_);
    lower->addLayout(row);
    model_ = new TTableModel(show, prompter_, {QStringLiteral("last"), QStringLiteral("first"), QStringLiteral("reg"),
                                               QStringLiteral("dog")},
                             this);
    grid_ = new TRecordGrid(model_, show, prompter_, lower_);
    grid_->setMinimumHeight(220);
    grid_->horizontalHeader()->setStretchLastSection(true);
    lower->addWidget(grid_, 1);
    layout->addWidget(lower_, 1);
    // The selection panel stays hidden until Owner or Dog is chosen.
    lower_->hide();

    connect(all_, &QRadioButton::toggled, this, [this](bool on) { if (on) choose(SlipChoice::Which::All); });
    connect(owner_, &QRadioButton::toggled, this, [this](bool on) { if (on) choose(SlipChoice::Which::Owner); });
    connect(dog_, &QRadioButton::toggled, this, [this](bool on) { if (on) choose(SlipChoice::Which::Dog); });
    connect(print_, &QPushButton::clicked, this, &TExhSlipsForm::PrintClick);
    connect(preview_, &QPushButton::clicked, this, &TExhSlipsForm::PreviewClick);
    connect(close_, &QPushButton::clicked, this, &TExhSlipsForm::CloseClick);
    connect(find_, &QPushButton::clicked, this, &TExhSlipsForm::FindClick);
    connect(source_, &TDataSource::recordChanged, this, [this] {
        // While slips print the table runs through every record; the grid waits for the end.
        if (!running_ && lower_->isVisible())
            grid_->selectCurrentRow();
    });

    // The data source is attached only when a show was open at construction.
    if (showWasOpen_)
        source_->attach();
    all_->setChecked(true);
    // choose also sets the show table to NAME order on its first record and hides the selection
    // panel.
    choose(SlipChoice::Which::All);
    resize(560, 180);
    centreOnScreen(this);
    choices_->setFocus();
    all_->setFocus();
}

// The source is detached before the tables move, so the grid does not follow the restore. The
// show's order comes back only if it was open at construction and is still active.
TExhSlipsForm::~TExhSlipsForm()
{
    source_->detach();
    try {
        if (showWasOpen_ && dm_.TzDbf1.Active()) {
            dm_.TzDbf1.SetOrderToTag(showTag_);
            dm_.TzDbf1.First();
        }
        if (dm_.Owners.Active()) {
            dm_.Owners.SetOrderToTag(ownersTag_);
            dm_.Owners.First();
        }
    } catch (const dbf::DbfError&) {
        // The orders were the tables' own; a table that lost its tags keeps record order.
    }
}

QRadioButton* TExhSlipsForm::choiceButton(SlipChoice::Which which) const
{
    switch (which) {
    case SlipChoice::Which::Owner: return owner_;
    case SlipChoice::Which::Dog: return dog_;
    case SlipChoice::Which::All: break;
    }
    return all_;
}

bool TExhSlipsForm::showOpen()
{
    if (dm_.TzDbf1.Active())
        return true;
    prompter_.information(kNoShowOpenText);
    return false;
}

// The choice is stored first and the matching radio button checked, so calling this directly keeps
// the buttons in step. The show table is reordered and put on its first record, REGNUM for Dog and
// NAME otherwise.
void TExhSlipsForm::choose(SlipChoice::Which which)
{
    which_ = which;
    if (!choiceButton(which)->isChecked())
        choiceButton(which)->setChecked(true);
    const bool byDog = which == SlipChoice::Which::Dog;
    if (dm_.TzDbf1.Active()) {
        try {
            dm_.TzDbf1.SetOrderToTag(byDog ? "REGNUM" : "NAME");
            dm_.TzDbf1.First();
        } catch (const dbf::DbfError& e) {
            prompter_.error(QString::fromStdString(e.what()));
        }
    }
    if (which == SlipChoice::Which::All) {
        lower_->hide();
        adjustSize();
        return;
    }
    caption_->setText(byDog ? QStringLiteral("Select Dog") : QStringLiteral("Select Owner"));
    hint_->setText(byDog ? QStringLiteral("Highlight the Dog Name Cell") : QStringLiteral("Highlight the Last Name Cell"));
    // The grid's first column follows the sort order: reg first for dogs and last name first for
    // owners.
    model_->setFields(byDog ? QStringList{QStringLiteral("reg"), QStringLiteral("dog"), QStringLiteral("last"),
                                          QStringLiteral("first")}
                            : QStringList{QStringLiteral("last"), QStringLiteral("first"), QStringLiteral("reg"),
                                          QStringLiteral("dog")});
    lower_->show();
    // The window grows to at least 620 by 460 only when it is shorter than 460.
    if (height() < 460)
        resize(std::max(width(), 620), 460);
    grid_->reload();
    navigator_->updateButtons();
}

void TExhSlipsForm::FindClick()
{
    // Does nothing while slips print, since the table is then being walked.
    if (running_ || !showOpen())
        return;
    try {
        findEntry(dm_.TzDbf1, prompter_, lastFindText(), FindWindow::Main);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    // The grid is put back on the current record even when the search failed.
    grid_->selectCurrentRow();
    grid_->setFocus();
}

SlipChoice TExhSlipsForm::captureChoice() const
{
    SlipChoice choice;
    choice.which = which_;
    const dbf::TTzDbf& show = dm_.TzDbf1;
    // With no record to take the owner or dog from, nothing matches and nothing prints.
    const bool onRecord = show.RecNo() > 0 && !show.Eof();
    if (which_ == SlipChoice::Which::Owner)
        choice.ownerId = onRecord ? QString::fromStdString(show.AsString("owner_id")) : QStringLiteral("\x01");
    else if (which_ == SlipChoice::Which::Dog)
        choice.reg = onRecord ? rtrim(QString::fromStdString(show.AsString("reg"))) : QStringLiteral("\x01");
    return choice;
}

void TExhSlipsForm::PrintClick()
{
    // Pending input runs between slips, so a second press could arrive mid-run.
    if (running_ || !showOpen())
        return;
    PrintRequest request;
    request.title = kSlipsTitle;
    request.copies = 0;
    if (!prompter_.print(request))
        return;
    const SlipChoice choice = captureChoice();

    LabelSheet sheet(LabelStockId::Slip);
    int printed = 0;
    // Each printed slip raises the count. Between slips the optional callback gets the count, and
    // pending events run, so a Close press can abort the run.
    sheet.setAfterLabel([&printed] { ++printed; });
    sheet.setBetweenLabels([this, &printed] {
        if (betweenSlips_)
            betweenSlips_(printed);
        QCoreApplication::processEvents();
    });
    // running_ points at this local sheet only while printSlips runs. It is cleared before any
    // return, because the sheet goes out of scope at the end.
    running_ = &sheet;
    close_->setText(QStringLiteral("Abort Printing"));
    print_->setEnabled(false);
    preview_->setEnabled(false);
    choices_->setEnabled(false);
    find_->setEnabled(false);
    LabelRun run;
    QString error;
    try {
        run = printSlips(dm_, choice, sheet);
    } catch (const dbf::DbfError& e) {
        error = QString::fromStdString(e.what());
    }
    running_ = nullptr;
    print_->setEnabled(true);
    preview_->setEnabled(true);
    choices_->setEnabled(true);
    find_->setEnabled(true);
    close_->setText(QStringLiteral("Close"));
    if (!error.isEmpty()) {
        prompter_.error(error);
        return;
    }
    // With nothing to print, an empty job would still feed a blank sheet of slips.
    if (!run.placed.empty() && !printSink_(run.model, request)) {
        prompter_.error(kPagesNotPrintedText);
        return;
    }
    // On success the run's closing text is shown and the window is accepted.
    prompter_.information(run.endText());
    close_->setText(QStringLiteral("Cancel"));
    accept();
}

void TExhSlipsForm::PreviewClick()
{
    if (running_ || !showOpen())
        return;
    LabelRun run;
    try {
        LabelSheet sheet(LabelStockId::Slip);
        run = printSlips(dm_, captureChoice(), sheet);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        return;
    }
    // After the run the grid is put back on the table's current record.
    if (lower_->isVisible())
        grid_->selectCurrentRow();
    // The preview gets the same print sink, so printing from it goes where this window prints.
    TPreviewForm preview(run.model, prompter_, dm_.settings(), kSlipsTitle, this);
    preview.setPrintSink(printSink_);
    runModal_(preview);
}

void TExhSlipsForm::CloseClick()
{
    // During a run the Close button, now labelled "Abort Printing", stops the run instead of
    // closing the window.
    if (running_) {
        running_->abort();
        return;
    }
    reject();
}

// Escape and closing the window abort a running print instead of closing the dialog while the
// local sheet is still in use.
void TExhSlipsForm::reject()
{
    if (running_)
        running_->abort();
    else
        QDialog::reject();
}
