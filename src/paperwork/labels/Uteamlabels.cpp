/*
 * Turns the open show's entry table into two kinds of label records, lays them on label sheets and
 * writes the result as a PDF. writeLabelsPdf drives the whole path. It builds team records with
 * buildTeamLabels or check-in records with buildCheckInLabels. It then passes them to
 * printTeamLabels or printCheckInLabels, which feed them one per slot to a LabelSheet through
 * layTeamLabel or layCheckInLabel. Both builders read the entries through walkInOrder, which
 * switches the index tag for the walk and then restores the tag and the current record. The team
 * builder also makes sure the team label table file exists before it collects anything.
 */
#include "paperwork/labels/Uteamlabels.h"

#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Uprompter.h"
#include "data/Utables.h"
#include "paperwork/print/Urender.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Entry fields read by position.
enum EntryField { Reg = 1, Dog = 2, CallName = 5, First = 7, Last = 8, Team = 9 };

// Reads one field of record recNo by its position and returns it as a QString.
QString peek(const dbf::TTzDbf& t, int field, int recNo)
{
    return QString::fromStdString(t.Peek(field, recNo));
}

// A record counts as deleted when position 0 reads "*"; both builders skip such records.
bool deleted(const dbf::TTzDbf& t, int recNo)
{
    return t.Peek(0, recNo) == "*";
}

// Visits the entries in the order of a tag and leaves the table as it found it, so the main
// window's record stays where the secretary left it.
template <typename Visit>
void walkInOrder(dbf::TTzDbf& entries, const std::string& tag, Visit visit)
{
    // The tag and record are saved before the order is switched, so both can be put back after the
    // walk.
    const std::string savedTag = entries.CurrentTag();
    const int savedRec = entries.RecNo();
    entries.SetOrderToTag(tag);
    // Each record in the tag's order is visited once, and visit receives the record number rather
    // than a position in the order.
    for (entries.First(); !entries.Eof(); entries.Next())
        visit(entries.RecNo());
    entries.SetOrderToTag(savedTag);
    // A saved record number outside 1..RecordCount, such as one taken from an empty table, cannot
    // be gone to, so the walk ends on the first record instead.
    if (savedRec >= 1 && savedRec <= entries.RecordCount())
        entries.Go(savedRec);
    else
        entries.First();
}

// True when any of the day's class flag fields is set for the record; the field positions come
// from codes::classFieldPositionsOfDay.
bool hasClassOnDay(const dbf::TTzDbf& entries, int recNo, int day)
{
    for (const int position : codes::classFieldPositionsOfDay(day)) {
        if (entries.PeekLogical(position, recNo))
            return true;
    }
    return false;
}

// Returns how many copies of a record's label to make. Under EachDayEntered, an entry with classes
// on days 1 and 3 and on no other day up to codes::kMaxDays gets 2, and an entry with no class on
// any day gets 0, so it prints no label at all.
int labelsFor(const dbf::TTzDbf& entries, int recNo, const LabelOptions& options)
{
    switch (options.count) {
    case TeamLabelCount::OnePerEntry: return 1;
    case TeamLabelCount::EachDayEntered: {
        int days = 0;
        for (int day = 1; day <= codes::kMaxDays; ++day)
            days += hasClassOnDay(entries, recNo, day) ? 1 : 0;
        return days;
    }
    case TeamLabelCount::OneDay: return hasClassOnDay(entries, recNo, options.day) ? 1 : 0;
    }
    // A count value outside the three cases yields no labels.
    return 0;
}

// Creates the team label table in the program data folder, with the fields of tables::teamLabels()
// and no records, only when no file exists at that path; an existing file is left as it is.
void makeTeamLabelTable(const Tdmod& dm)
{
    const tables::TableDef& def = tables::teamLabels();
    const QString path = fileInFolder(dm.folders().programData(), QString::fromStdString(def.fileName));
    if (QFileInfo::exists(path))
        return;
    dbf::TTzDbf table;
    table.SetDbfFileName(QFile::encodeName(path).toStdString());
    table.SetFieldDefs(def.fields);
    table.Open();
    table.Close();
}

// Arial's ascent and descent as parts of the em: a text's box is their sum high.
constexpr double kArialAscent = 0.905;
constexpr double kArialDescent = 0.212;
constexpr double kMmPerPoint = 25.4 / 72.0;

// A bold number centred both ways in a box of the label.
void addCentredNumber(Page& label, const QRectF& boxMm, const QString& text, double pointSize)
{
    // The box is one line high and is centred vertically. At 38 pt the line is (0.905 + 0.212) ×
    // 38 × 0.3528 ≈ 14.97 mm, so in the 13.8 mm box of the address label the text starts about
    // 0.59 mm above the box top. widthMm set to the box width lets AlignHCenter centre the number
    // across it.
    const double lineMm = (kArialAscent + kArialDescent) * pointSize * kMmPerPoint;
    TextItem& item = label.addText({boxMm.left(), boxMm.top() + (boxMm.height() - lineMm) / 2.0}, text,
                                   QStringLiteral("Arial"), pointSize);
    item.bold = true;
    item.align = Qt::AlignHCenter;
    item.widthMm = boxMm.width();
}

// Adds text aligned right at endMm; an empty field, such as an option left off, adds no item.
void addRightText(Page& label, QPointF endMm, const QString& text, double pointSize)
{
    if (text.isEmpty())
        return;
    label.addText(endMm, text, QStringLiteral("Arial"), pointSize).align = Qt::AlignRight;
}

// The left-aligned counterpart, where empty text likewise adds no item.
void addLeftText(Page& label, QPointF posMm, const QString& text, double pointSize)
{
    if (!text.isEmpty())
        label.addText(posMm, text, QStringLiteral("Arial"), pointSize);
}

}  // namespace

// The fields are read once per entry, and the record is pushed labelsFor times, so an entry with
// classes on two days appears twice in a row.
std::vector<TeamLabelRecord> buildTeamLabels(Tdmod& dm, const LabelOptions& options)
{
    makeTeamLabelTable(dm);
    std::vector<TeamLabelRecord> records;
    dbf::TTzDbf& entries = dm.TzDbf1;
    // Numerical order walks the ARMBAND tag and ByOwner walks the NAME tag.
    const std::string tag = options.order == TeamLabelOrder::Numerical ? "ARMBAND" : "NAME";
    walkInOrder(entries, tag, [&](int rec) {
        if (deleted(entries, rec))
            return;
        TeamLabelRecord record;
        record.armband = peek(entries, Team, rec);
        if (options.regNumber)
            record.reg = peek(entries, Reg, rec).trimmed();
        if (options.callName)
            record.callname = peek(entries, CallName, rec).trimmed();
        if (options.ownerName)
            record.owner = peek(entries, First, rec).trimmed() + QLatin1Char(' ') + peek(entries, Last, rec).trimmed();
        for (int n = labelsFor(entries, rec, options); n > 0; --n)
            records.push_back(record);
    });
    return records;
}

QString missingTeamNumbersQuestion(int recNo)
{
    return QStringLiteral(" Missing Team Numbers! Rec # ") + QString::number(recNo) + QStringLiteral("\r\n") +
           QStringLiteral("  Continue with creating Labels?");
}

std::optional<std::vector<CheckInLabelRecord>> buildCheckInLabels(Tdmod& dm)
{
    dbf::TTzDbf& entries = dm.TzDbf1;
    // Scans records in record-number order before building anything. At the first blank team
    // number the user is asked once: No returns nullopt, and Yes ends the scan so later blanks are
    // not asked about.
    for (int rec = 1; rec <= entries.RecordCount(); ++rec) {
        if (peek(entries, Team, rec).trimmed().isEmpty()) {
            if (!dm.prompter().confirm(missingTeamNumbersQuestion(rec)))
                return std::nullopt;
            break;
        }
    }

    std::vector<CheckInLabelRecord> labels;
    std::optional<CheckInLabelRecord> pending;
    int dogs = 0;
    // Grouping relies on NAME order bringing an owner's entries together. A pending label collects
    // dogs while consecutive records share the same "Last, First", and it is pushed when the owner
    // changes; owners A, A, B give two labels, with A holding two dogs.
    walkInOrder(entries, "NAME", [&](int rec) {
        if (deleted(entries, rec))
            return;
        const QString owner = peek(entries, Last, rec).trimmed() + QStringLiteral(", ") + peek(entries, First, rec).trimmed();
        if (!pending || pending->owner != owner) {
            if (pending)
                labels.push_back(*pending);
            pending = CheckInLabelRecord{owner, {}};
            // dogs counts the slots filled on the pending label and starts again at zero for each
            // new owner.
            dogs = 0;
        }
        // An owner's dogs past the fifth do not fit on the envelope label.
        if (dogs < kCheckInDogsPerLabel)
            pending->dogs[static_cast<std::size_t>(dogs++)] =
                peek(entries, Team, rec) + QStringLiteral("  ") + peek(entries, Dog, rec).trimmed();
    });
    // The last owner's label is still pending when the walk ends.
    if (pending)
        labels.push_back(*pending);
    return labels;
}

bool bigTeamNumber(const LabelOptions& options)
{
    return options.stock == LabelStockId::Avery5160 && options.order == TeamLabelOrder::Numerical &&
           !options.callName && !options.regNumber && !options.ownerName;
}

// Chooses one of three layouts. The first is the big number alone on the address stock. The second
// is the 5163 layout, with call name and registration on top, the number in the middle and the
// owner at the bottom. Otherwise the same four items go on the address stock in smaller sizes, all
// in millimetres from the label's top-left corner.
void layTeamLabel(Page& label, const TeamLabelRecord& record, const LabelOptions& options)
{
    if (bigTeamNumber(options)) {
        addCentredNumber(label, {4.8, 2.1, 53.2, 20.6}, record.armband, 54);
        return;
    }
    if (options.stock == LabelStockId::Avery5163) {
        addLeftText(label, {6.1, 2.6}, record.callname, 10);
        addRightText(label, {97.9, 2.6}, record.reg, 10);
        addCentredNumber(label, {4.0, 9.5, 95.5, 31.8}, record.armband, 90);
        addRightText(label, {95.0, 43.9}, record.owner, 10);
        return;
    }
    addLeftText(label, {2.4, 2.1}, record.callname, 8);
    addRightText(label, {63.8, 1.9}, record.reg, 8);
    addCentredNumber(label, {5.3, 6.1, 53.2, 13.8}, record.armband, 38);
    addRightText(label, {64.0, 20.1}, record.owner, 8);
}

void layCheckInLabel(Page& label, const CheckInLabelRecord& record)
{
    label.addText({4.0, 2.6}, record.owner, QStringLiteral("Arial"), 12).bold = true;
    // The y positions in millimetres of the five dog lines, one for each slot of record.dogs.
    static constexpr double kDogLinesMm[kCheckInDogsPerLabel] = {8.2, 11.4, 14.3, 17.5, 20.4};
    for (std::size_t i = 0; i < record.dogs.size(); ++i) {
        // The first line always prints; the others only when the owner has that many dogs.
        if (i > 0 && record.dogs[i].trimmed().isEmpty())
            continue;
        label.addText({5.0, kDogLinesMm[i]}, record.dogs[i], QStringLiteral("Arial"), 7).widthMm = 58.7;
    }
}

LabelRun printTeamLabels(const std::vector<TeamLabelRecord>& records, const LabelOptions& options,
                         LabelSheet& sheet)
{
    // The layout follows the sheet actually loaded, whatever the options say.
    LabelOptions laid = options;
    laid.stock = sheet.stock().id;
    sheet.setStartButton(options.startButton);
    // next is shared with the callback, which hands out records in turn and returns false once
    // they run out, so the sheet stops.
    std::size_t next = 0;
    return sheet.run([&](Page& label) {
        if (next >= records.size())
            return false;
        layTeamLabel(label, records[next++], laid);
        return true;
    });
}

LabelRun printCheckInLabels(const std::vector<CheckInLabelRecord>& records, int startButton, LabelSheet& sheet)
{
    std::size_t next = 0;
    sheet.setStartButton(startButton);
    return sheet.run([&](Page& label) {
        if (next >= records.size())
            return false;
        layCheckInLabel(label, records[next++]);
        return true;
    });
}

QString labelDocumentTitle(LabelKind kind)
{
    return kind == LabelKind::TeamNumbers ? QStringLiteral("Armband Labels") : QStringLiteral("Check-In Envelope Labels");
}

// Check-in labels always use Avery5160. Team labels use Avery5163 only when it is chosen, and any
// other stock falls back to Avery5160.
LabelStockId labelStockFor(LabelKind kind, const LabelOptions& options)
{
    if (kind == LabelKind::TeamNumbers && options.stock == LabelStockId::Avery5163)
        return LabelStockId::Avery5163;
    return LabelStockId::Avery5160;
}

QString labelRecordsText(int records)
{
    return QString::number(records) + QStringLiteral("  Records");
}

// A count of more than one reads "2 sheets" and the like; otherwise the text ends in " sheet".
QString labelSheetsText(const SheetCounts& counts)
{
    return QString::number(counts.sheets) + (counts.sheets > 1 ? QStringLiteral(" sheets") : QStringLiteral(" sheet"));
}

// Returns an error text instead of writing when no entry table is open, when the user answers No
// at the missing team number question, when building throws a DbfError, or when the path cannot be
// written. The try covers only building and laying out, and writePdf runs after it.
QString writeLabelsPdf(Tdmod& dm, LabelKind kind, const LabelOptions& options, const QString& pdfPath)
{
    if (!dm.TzDbf1.Active())
        return QStringLiteral("No show is open");
    LabelRun run;
    try {
        if (kind == LabelKind::TeamNumbers) {
            LabelSheet sheet(labelStockFor(kind, options));
            run = printTeamLabels(buildTeamLabels(dm, options), options, sheet);
        } else {
            const std::optional<std::vector<CheckInLabelRecord>> records = buildCheckInLabels(dm);
            if (!records)
                return kNoRecordsCreatedText;
            LabelSheet sheet(LabelStockId::Avery5160);
            run = printCheckInLabels(*records, options.startButton, sheet);
        }
    } catch (const dbf::DbfError& e) {
        return QString::fromStdString(e.what());
    }
    if (!writePdf(run.model, pdfPath, labelDocumentTitle(kind)))
        return pdfPath + QStringLiteral(": cannot be written");
    return {};
}
