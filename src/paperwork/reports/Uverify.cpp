/*
 * Gathers, for every entry of the open show, the texts the verify report prints, and lays them out
 * as a report with a centred title, a column header, one detail band per entry and a footer
 * holding the print date and page numbers. TfrmVerifyInput sets the entry table's order, collects
 * the rows through verifyRows and rowOf, and restores the old order and record when it is
 * destroyed. pages() feeds those rows to the layout from layVerifyReport through a RowSource. The
 * detail band's class block reads the same rows vector at the source's current position, so the
 * rows and the source must stay in step and outlive the report run.
 */
#include "paperwork/reports/Uverify.h"

#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Uentryfields.h"
#include "data/Ufolders.h"
#include "data/Uprompter.h"
#include "data/Utexts.h"
#include "data/Utoday.h"
#include "paperwork/print/Udayclasses.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/print/Ureport.h"
#include "paperwork/print/Urender.h"

#include <QLocale>

#include <algorithm>

namespace {

// The x positions in millimetres of the day columns, indexed by day minus one; the day headings
// and each day's class lines both use them, so every list sits under its own heading.
constexpr std::array<double, 4> kDayColumns{10.3, 55.3, 100.3, 145.8};
constexpr double kClassesTop = 27.0;
constexpr double kClassLineMm = 4.2;
constexpr double kDetailHeight = 40.2;


// Looks the field up by name and trims the padding the table stores around the value.
QString field(const dbf::TTzDbf& table, int rec, const char* name)
{
    return QString::fromStdString(table.Peek(table.FieldNo(name), rec)).trimmed();
}

// Levels count only as a chain starting at level 1, checked from the longest chain down: levels 1
// and 3 without 2 print "Level 1", and level 2 or 3 without level 1 prints nothing.
QString earnedLevels(const dbf::TTzDbf& entries, int rec)
{
    const auto flag = [&](const char* name) { return entries.PeekLogical(entries.FieldNo(name), rec); };
    if (flag("level_1") && flag("level_2") && flag("level_3"))
        return QStringLiteral("Earned Levels = Levels 1, 2 & 3");
    if (flag("level_1") && flag("level_2"))
        return QStringLiteral("Earned Levels = Levels 1 & 2");
    if (flag("level_1"))
        return QStringLiteral("Earned Levels = Level 1");
    return QString();
}

// For example, prefix "CH", dog "Rex" and suffix "CD" give "CH Rex, CD"; an empty prefix adds no
// leading space and an empty suffix adds no comma.
QString dogWithTitles(const dbf::TTzDbf& entries, int rec)
{
    const QString prefix = field(entries, rec, "titles_pre");
    const QString suffix = field(entries, rec, "titles_end");
    QString text = prefix.isEmpty() ? field(entries, rec, "dog") : prefix + QLatin1Char(' ') + field(entries, rec, "dog");
    if (!suffix.isEmpty())
        text += QStringLiteral(", ") + suffix;
    return text;
}

// Only the ends are trimmed, so empty inner fields leave runs of spaces, and an owner with no
// fields at all still prints "Email:".
QString addressLine(const dbf::TTzDbf& owners, int rec)
{
    const auto f = [&](const char* name) { return field(owners, rec, name); };
    return (f("address") + QStringLiteral("  ") + f("city") + QLatin1Char(' ') + f("state") + QStringLiteral("  ") +
            f("zip") + QStringLiteral("  ") + f("country") + QStringLiteral("     Email: ") + f("email"))
        .trimmed();
}

// Builds one entry's row, mostly from the entry record. The birth date and the second owner come
// from the dog master, and the address from the owners table; when a lookup fails, the prompter is
// told and those texts stay blank.
VerifyRow rowOf(Tdmod& dm, int rec, Prompter& prompter)
{
    const dbf::TTzDbf& entries = dm.TzDbf1;
    VerifyRow row;
    row.recNo = rec;
    row.reg = field(entries, rec, "reg");
    row.dog = dogWithTitles(entries, rec);
    row.breed = field(entries, rec, "breed");
    row.callName = field(entries, rec, "callname");
    row.jumpHeight = field(entries, rec, "jmp_ht");
    row.food = entries.PeekLogical(entries.FieldNo("use_food"), rec) ? QStringLiteral("Using FOOD")
                                                                      : QStringLiteral("No FOOD");
    row.team = field(entries, rec, "arm");
    row.owner = field(entries, rec, "first") + QLatin1Char(' ') + field(entries, rec, "last");
    row.earned = earnedLevels(entries, rec);

    // The day lists are copied into the row's four slots in day order; entryClassList gets the
    // prompter so that it can report on the entry itself.
    const codes::ClassList classes = codes::entryClassList(StoredEntry(entries, rec), prompter);
    std::copy(classes.days.begin(), classes.days.end(), row.classes.begin());

    // The master is found by the registration number as stored, so "R-01-0001" never stands
    // for "R-01-00012".
    const std::string storedReg = entries.Peek(entries.FieldNo("reg"), rec);
    // The search key is upper-cased, and the hit is taken only when its own trimmed registration
    // matches the entry's, ignoring case; a result of 0 means no record was found.
    const int dog = dm.Dogs.FindRecNo("REGNUM", QString::fromStdString(storedReg).toUpper().toStdString());
    if (dog != 0 && field(dm.Dogs, dog, "reg").compare(row.reg, Qt::CaseInsensitive) == 0) {
        row.birthDate = dateText(dateFromField(QString::fromStdString(dm.Dogs.Peek(dm.Dogs.FieldNo("bdate"), dog))));
        row.owner2 = field(dm.Dogs, dog, "owner2");
    } else {
        prompter.information(QStringLiteral("Reg # %1 Not found in DogMaster - skipping").arg(row.reg));
    }
    // The owner is accepted only when the found record's trimmed owner id equals the entry's
    // exactly.
    const QString ownerId = field(entries, rec, "owner_id");
    const int owner = dm.Owners.FindRecNo("OWNERID", entries.Peek(entries.FieldNo("owner_id"), rec));
    if (owner != 0 && field(dm.Owners, owner, "owner_id") == ownerId)
        row.address = addressLine(dm.Owners, owner);
    else
        prompter.information(QStringLiteral("Owner ID# %1 Not found in Owners - No Address Info").arg(ownerId));
    return row;
}

// Maps a report field name to a row member through a table of member pointers. "recno" is turned
// into text separately because it is held as an int, and an unknown name gives an empty text.
QString rowField(const VerifyRow& row, const QString& name)
{
    static const QHash<QString, QString VerifyRow::*> fields{
        {QStringLiteral("reg"), &VerifyRow::reg},           {QStringLiteral("dog"), &VerifyRow::dog},
        {QStringLiteral("bdate"), &VerifyRow::birthDate},   {QStringLiteral("breed"), &VerifyRow::breed},
        {QStringLiteral("callname"), &VerifyRow::callName}, {QStringLiteral("jmp_ht"), &VerifyRow::jumpHeight},
        {QStringLiteral("food"), &VerifyRow::food},         {QStringLiteral("arm"), &VerifyRow::team},
        {QStringLiteral("owner"), &VerifyRow::owner},       {QStringLiteral("owner2"), &VerifyRow::owner2},
        {QStringLiteral("address"), &VerifyRow::address},   {QStringLiteral("earned"), &VerifyRow::earned}};
    if (name == QLatin1String("recno"))
        return QString::number(row.recNo);
    const auto it = fields.constFind(name);
    return it == fields.cend() ? QString() : row.*(it.value());
}

// Every position and size is in millimetres from the band's top left corner. The title texts span
// the printable width so that centring works, and the detail band holds the fields at fixed spots,
// the day headings and a class block that grows with the longest day list.
void layVerifyReport(Report& report, const QString& title, const QString& subTitle, const QStringList& days,
                     const std::vector<VerifyRow>& rows, const ReportSource& source)
{
    report.layout.marginsMm = QMarginsF(12.7, 7.6, 6.35, 7.6);
    const double width = report.layout.printableMm().width();

    report.title.heightMm = 13.0;
    ReportItem& t = report.title.addText(QStringLiteral("TitleText"), {0, 0.5}, title, arial(12, true));
    t.sizeMm = QSizeF(width, 0);
    t.align = Qt::AlignHCenter;
    ReportItem& s = report.title.addText(QStringLiteral("SubTitle"), {0, 6.5}, subTitle, arial(11, true));
    s.sizeMm = QSizeF(width, 0);
    s.align = Qt::AlignHCenter;

    ReportBand& head = report.pageHeader;
    head.heightMm = 7.4;
    const std::pair<double, const char*> headings[] = {
        {0, "Rec #"}, {13.0, "Reg #"}, {32.3, "Dog Info"}, {118.3, "Birthdate"}, {140.0, "Breed (Variety)"}};
    for (const auto& [x, text] : headings)
        head.addText(QString::fromLatin1(text), {x, 1.5}, QString::fromLatin1(text), arial(10, true));
    head.addLine(QStringLiteral("HeaderRule"), {0, 6.6}, {width, 6.6});

    ReportBand& d = report.detail;
    d.heightMm = kDetailHeight;
    // clip becomes the item's width; fields given no clip get a zero width.
    const auto addField = [&d](const char* name, QPointF at, double clip = 0) {
        ReportItem& item = d.addField(QString::fromLatin1(name), at, QString::fromLatin1(name));
        item.sizeMm = QSizeF(clip, 0);
        return &item;
    };
    const auto addLabel = [&d](const char* text, QPointF at) {
        d.addText(QString::fromLatin1(text), at, QString::fromLatin1(text), arial(10, true));
    };
    addField("recno", {0, 1.0});
    addField("reg", {9.8, 1.0});
    addField("dog", {32.3, 1.0}, 83.3);
    addField("bdate", {118.3, 1.0});
    addField("breed", {140.0, 1.0}, 56.6);
    addLabel("Call Name:", {32.3, 5.5});
    addField("callname", {51.1, 5.5});
    addLabel("Jump Height:", {118.5, 5.5});
    addField("jmp_ht", {140.8, 5.5});
    addField("food", {152.7, 5.5});
    addField("arm", {10.3, 10.0});
    addLabel("Owner (s):", {32.3, 10.0});
    addField("owner", {50.0, 10.0});
    // Computed per row from the source, so the label prints only beside a second owner and never
    // stands alone.
    d.addComputed(QStringLiteral("Owner2Label"), {109.5, 10.0},
                      [&source] { return source.text(QStringLiteral("owner2")).isEmpty() ? QString() : QStringLiteral("Owner2:"); },
                      arial(10, true));
    addField("owner2", {123.8, 10.0}, 73.0);
    addField("address", {32.3, 14.5}, 164.3);
    addLabel("Classes Entered:", {10.3, 19.0});
    addField("earned", {78.6, 19.0});
    // One underlined heading per day, capped both by the headings supplied and by codes::kMaxDays;
    // with no show dates there are no headings.
    for (int day = 1; day <= static_cast<int>(days.size()) && day <= codes::kMaxDays; ++day) {
        ReportItem& heading = d.addText(QStringLiteral("Day%1Heading").arg(day), {kDayColumns[std::size_t(day - 1)], 23.0},
                                        days.at(day - 1), arial(10, true));
        heading.font.underline = true;
    }
    // The same cap limits the class columns, so no class is printed under a day that has no
    // heading.
    const int showDays = std::min(static_cast<int>(days.size()), codes::kMaxDays);
    // The block is built for the row at the source's current position; rows is captured by
    // reference and must outlive the report run.
    d.addBlock(QStringLiteral("Classes"), {0, kClassesTop}, [&rows, &source, showDays] {
        ReportBlock block;
        const VerifyRow& row = rows[static_cast<std::size_t>(source.position())];
        int lines = 0;
        for (int day = 0; day < showDays; ++day) {
            const QStringList& list = row.classes[static_cast<std::size_t>(day)];
            for (int i = 0; i < list.size(); ++i) {
                TextItem item;
                item.posMm = QPointF(kDayColumns[static_cast<std::size_t>(day)], i * kClassLineMm);
                item.text = list.at(i);
                block.items.emplace_back(item);
            }
            lines = std::max(lines, static_cast<int>(list.size()));
        }
        // The block has at least the height the band leaves below kClassesTop: 3 lines give 3 ×
        // 4.2 + 2 = 14.6 mm, while 1 line gives 6.2 mm and is raised to 40.2 − 27 = 13.2 mm.
        block.heightMm = std::max(lines * kClassLineMm + 2.0, kDetailHeight - kClassesTop);
        return block;
    });
    // A line at the top of each detail band separates one entry from the next.
    d.addLine(QStringLiteral("Separator"), {0, 0}, {width, 0});

    report.pageFooter.heightMm = 5.0;
    report.pageFooter.addText(QStringLiteral("PrintedOnLabel"), {5.3, 0.8}, QStringLiteral("Printed On:"), arial(10));
    // The footer date is taken when the report is laid out.
    report.pageFooter.addText(QStringLiteral("PrintedOn"), {24.6, 0.8}, dateText(today()), arial(10));
    report.pageFooter.addPageSet(QStringLiteral("PageSet"), {171.2, 0.8}, arial(10));
}

// The source's rows are the gathered ones; the report reads them by field name.
class RowSource : public FedSource {
public:
    // The row count and field names come from the gathered rows; the field reader captures rows by
    // reference, so the vector must outlive the source.
    explicit RowSource(const std::vector<VerifyRow>& rows)
        : FedSource(static_cast<int>(rows.size()),
                    {QStringLiteral("recno"), QStringLiteral("reg"), QStringLiteral("dog"), QStringLiteral("bdate"),
                     QStringLiteral("breed"), QStringLiteral("callname"), QStringLiteral("jmp_ht"), QStringLiteral("food"),
                     QStringLiteral("arm"), QStringLiteral("owner"), QStringLiteral("owner2"), QStringLiteral("address"),
                     QStringLiteral("earned")},
                    [&rows](const QString& name, int row) { return rowField(rows[static_cast<std::size_t>(row)], name); })
    {
    }
};

}  // namespace

// Any order other than OwnerName gets the input-order title.
QString verifyTitle(VerifyOrder order)
{
    return order == VerifyOrder::OwnerName
               ? QStringLiteral("Verify Data Input of Entries - Sort Order is by Owner's Last Name")
               : QStringLiteral("Verify Data Input of Entries - Sort Order is by Input Record #");
}

// The dog and owner tables are opened before any lookup. The walk also stops when the table
// reports record 0, which covers a table with no current record.
std::vector<VerifyRow> verifyRows(Tdmod& dm, Prompter& prompter)
{
    dm.openDogs();
    dm.openOwners();
    std::vector<VerifyRow> rows;
    dbf::TTzDbf& entries = dm.TzDbf1;
    for (entries.First(); !entries.Eof() && entries.RecNo() != 0; entries.Next())
        rows.push_back(rowOf(dm, entries.RecNo(), prompter));
    return rows;
}

// The old tag and record are stored in the initialiser list, before the constructor body changes
// the order.
TfrmVerifyInput::TfrmVerifyInput(Tdmod& dm, Prompter& prompter, VerifyOrder order)
    : dm_(dm), prompter_(prompter), order_(order), oldTag_(dm.TzDbf1.CurrentTag()), oldRecNo_(dm.TzDbf1.RecNo())
{
    // The "NAME" tag gives owner order; an empty tag name is used for input order.
    dm_.TzDbf1.SetOrderToTag(order == VerifyOrder::OwnerName ? "NAME" : "");
    rows_ = verifyRows(dm_, prompter_);
    subTitle_ = dm_.clubName() + QStringLiteral(" - ") + dm_.showDateRange();
    // Without open show dates, days_ stays empty and the report prints no day headings or classes.
    // A day with an invalid date is headed "Day n" instead of its English weekday name.
    if (dm_.goToOpenShowDates()) {
        const int rec = dm_.ShowDates.RecNo();
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        for (int day = 1; day <= showDayCount(dm_.ShowDates, rec); ++day) {
            const QDate date = showDayDate(dm_.ShowDates, rec, day);
            days_ << (date.isValid() ? english.dayName(date.dayOfWeek()) : QStringLiteral("Day %1").arg(day));
        }
    }
}

// Exceptions are caught here because a destructor must not throw.
TfrmVerifyInput::~TfrmVerifyInput()
{
    try {
        dm_.TzDbf1.SetOrderToTag(oldTag_);
        // Record 0 means there was no current record, so there is nowhere to go back to.
        if (oldRecNo_ > 0)
            dm_.TzDbf1.Go(oldRecNo_);
    } catch (const std::exception&) {
        // The table went while the report ran; there is no order left to put back.
    }
}

// The source and report are local, and they read rows_, which belongs to this object and outlives
// them both.
PageModel TfrmVerifyInput::pages() const
{
    RowSource source(rows_);
    Report report;
    layVerifyReport(report, verifyTitle(order_), subTitle_, days_, rows_, source);
    return report.run(source);
}

// The preview is given freshly laid pages each time it opens.
void TfrmVerifyInput::preview(QWidget* parent, const std::function<int(QDialog&)>& runModal) const
{
    TPreviewForm form(pages(), prompter_, dm_.settings(), verifyTitle(order_), parent);
    runModal(form);
}

// The temporary object is destroyed when the expression inside the callback ends, so the entry
// table's order is restored as soon as the pages are laid out.
QString writeVerifyPdf(Tdmod& dm, Prompter& prompter, VerifyOrder order, const QString& pdfPath)
{
    return writeLaidOutPdf([&] { return TfrmVerifyInput(dm, prompter, order).pages(); }, pdfPath, verifyTitle(order));
}
