/*
 * Makes a show's exhibitors' index. exhibitorIndexBlocks walks the entries in name order and folds
 * consecutive entries with the same owner key into one block of key, address details and team
 * numbers. IndexPrinter lays the blocks out in millimetres, measured as pixels at 600 dpi, on a
 * portrait full page or a landscape booklet whose two halves each count as a numbered page.
 * exhibitorIndexListing turns the same blocks into a tabbed text listing instead.
 * TExhibitorIndexForm gathers the choices and prints or previews, reading Esc between blocks;
 * newViewExhibitorsForm puts the listing in a list window that is built only after Preview is
 * pressed.
 */
#include "comms/Uexhndx.h"

#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Uprompter.h"
#include "paperwork/list/Ulistform.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/print/Urender.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The printer the index is laid out for: its resolution, and the canvas font's height.
constexpr int kDpi = 600;
constexpr double kMmPerInch = 25.4;

double pxToMm(double px)
{
    // 600 px is one inch, so pxToMm(600) is 25.4 and mmToPx(25.4) is 600; mmToPx rounds to the
    // nearest pixel.
    return px / kDpi * kMmPerInch;
}

int mmToPx(double mm)
{
    return static_cast<int>(std::lround(mm / kMmPerInch * kDpi));
}

QString trimmed(const std::string& text)
{
    return QString::fromStdString(text).trimmed();
}

QString peekText(const dbf::TTzDbf& table, const char* field, int rec)
{
    // Reads record rec by number rather than the current record, trimmed at both ends.
    return QString::fromStdString(table.Peek(table.FieldNo(field), rec)).trimmed();
}

bool isBreakChar(QChar c)
{
    // A line may end just after any of these characters.
    return c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('-') || c == QLatin1Char('.');
}

bool enteredInAnyClass(const dbf::TTzDbf& entries)
{
    // Positions in the range that are not class fields are skipped; the first checked class gives
    // true.
    for (int position = codes::kFirstClassPosition; position <= codes::kLastClassPosition; ++position) {
        if (codes::isClassFieldPosition(position) && entries.AsBoolean(position))
            return true;
    }
    return false;
}

// The key, details and team number of the current entry.
struct EntryFacts {
    QString key;
    QString details;
    QString team;
};

EntryFacts entryFacts(Tdmod& dm, bool phones, bool shortBreeds)
{
    const dbf::TTzDbf& t = dm.TzDbf1;
    EntryFacts facts;
    // The key groups entries into blocks: "Smith, Ann", or "Smith, Ann, Bob Jones" when the dog's
    // record names a second owner, so entries with different second owners make separate blocks.
    facts.key = trimmed(t.AsString("last")) + QStringLiteral(", ") + trimmed(t.AsString("first"));
    const std::string reg = QString::fromStdString(t.AsString("reg")).toUpper().toStdString();
    // A blank registration number or a closed dog table skips the second-owner lookup.
    if (dm.Dogs.Active() && !QString::fromStdString(reg).trimmed().isEmpty()) {
        if (const int dog = dm.Dogs.FindRecNo("REGNUM", reg); dog > 0) {
            const QString others = peekText(dm.Dogs, "owner2", dog);
            if (!others.isEmpty())
                facts.key += QStringLiteral(", ") + others;
        }
    }
    QString breed = trimmed(t.AsString("breed"));
    if (shortBreeds)
        breed = dm.breedShortName(breed).trimmed();
    QString details;
    const QString ownerId = QString::fromStdString(t.AsString("owner_id"));
    // Without an owner record the details hold only the bracketed breed, e.g. "  [Beagle]".
    const int owner = ownerId.trimmed().isEmpty() || !dm.Owners.Active()
                          ? 0
                          : dm.Owners.FindRecNo("OWNERID", ownerId.toStdString());
    if (owner > 0) {
        details = peekText(dm.Owners, "address", owner) + QStringLiteral("   ") + peekText(dm.Owners, "city", owner)
                  + QStringLiteral(", ") + peekText(dm.Owners, "state", owner) + QStringLiteral("  ")
                  + peekText(dm.Owners, "zip", owner);
        if (phones)
            details += QStringLiteral("  ") + peekText(dm.Owners, "phone", owner);
    }
    // e.g. "12 Elm St   Dover, DE  19901  555-1234  [Beagle]", the phone only when asked for.
    facts.details = details + QStringLiteral("  [") + breed + QLatin1Char(']');
    facts.team = trimmed(t.AsString("arm"));
    return facts;
}

QChar firstLetter(const QString& key)
{
    return key.isEmpty() ? QChar() : key.front().toUpper();
}

// The entry table in name order with deleted entries hidden for the walk; afterwards its own
// order and setting again, at the first record.
class EntryWalk {
public:
    // The current tag and hide setting are saved before being changed and restored in the
    // destructor, so every way out of the walk leaves the table as it was, at its first record.
    explicit EntryWalk(dbf::TTzDbf& t) : t_(t), tag_(t.CurrentTag()), hide_(t.HideDeletedRecs())
    {
        t_.SetHideDeletedRecs(true);
        t_.SetOrderToTag("NAME");
    }
    ~EntryWalk()
    {
        t_.SetOrderToTag(tag_);
        t_.SetHideDeletedRecs(hide_);
        t_.First();
    }
    EntryWalk(const EntryWalk&) = delete;
    EntryWalk& operator=(const EntryWalk&) = delete;

private:
    dbf::TTzDbf& t_;
    std::string tag_;
    bool hide_;
};

}  // namespace

std::vector<IndexBlock> exhibitorIndexBlocks(Tdmod& dm, bool phones, bool shortBreeds, bool enteredOnly)
{
    std::vector<IndexBlock> blocks;
    dbf::TTzDbf& t = dm.TzDbf1;
    if (!t.Active())
        return blocks;
    dm.openOwners();
    dm.openDogs();
    if (shortBreeds)
        dm.openBreeds();
    EntryWalk walk(t);
    // The walk also stops on a record number of 0.
    for (t.First(); !t.Eof() && t.RecNo() != 0; t.Next()) {
        if (t.Deleted() || (enteredOnly && !enteredInAnyClass(t)))
            continue;
        const EntryFacts facts = entryFacts(dm, phones, shortBreeds);
        // Only an entry whose key equals the previous block's joins it, adding its team number,
        // e.g. "Entries:  12, 15"; the block keeps the details of its first entry.
        if (blocks.empty() || blocks.back().key != facts.key)
            blocks.push_back({facts.key, facts.details, QStringLiteral("Entries:  ") + facts.team});
        else
            blocks.back().entries += QStringLiteral(", ") + facts.team;
    }
    return blocks;
}

IndexCut cutIndexLine(const QString& text, int limit)
{
    // With no room at all, the whole text is left for the next line.
    if (limit < 1)
        return {QString(), text};
    if (text.size() <= limit)
        return {text, QString()};
    qsizetype end = -1;
    // Searches back from the last character that fits: "Smith, Ann" with limit 8 breaks after the
    // blank at index 6, giving "Smith, " and "Ann".
    for (qsizetype i = limit - 1; i >= 0; --i) {
        if (isBreakChar(text[i])) {
            end = i + 1;
            break;
        }
    }
    if (end < 0) {
        // Nowhere to break: the text is cut where the line is full, a letter pair kept whole.
        end = limit;
        // When the cut would split a surrogate pair it moves back one; with a limit of 1 it moves
        // forward to 2, so something is always taken.
        if (text[end - 1].isHighSurrogate())
            end = end > 1 ? end - 1 : end + 1;
        return {text.left(end), text.mid(end)};
    }
    QString rest = text.mid(end);
    // One break character at the start of the rest is dropped: "Jones, Bob" with limit 6 gives
    // "Jones," and "Bob", not " Bob".
    if (!rest.isEmpty() && isBreakChar(rest.front()))
        rest.remove(0, 1);
    return {text.left(end), rest};
}

IndexGeometry indexGeometry(IndexFormat format, const PageModel& sheet)
{
    const QRectF area = sheet.printableMm();
    const int width = mmToPx(area.width());
    const int height = mmToPx(area.height());
    // 8 points at 600 dpi is 66.7 px, rounded to 67; a line is 67 + 33 = 100 px, about 4.23 mm.
    const int fontHeight = static_cast<int>(std::lround(8.0 * kDpi / 72.0));
    const int h = fontHeight + fontHeight * 4 / 8;
    IndexGeometry g;
    g.lineHeightMm = pxToMm(h);
    // The page number sits a line and a half (150 px) above the bottom of the printable area.
    const int footerY = height - static_cast<int>(1.5 * h);
    g.footerYMm = pxToMm(footerY);
    // The printer's count of lines; with the full page's deeper top offset its last lines
    // would run into the page number, so they end a line's height above it.
    const int top = format == IndexFormat::Booklet ? kDpi / 4 : kDpi / 2;
    // For a printable height of 6000 px the footer is at 5850; the full page gets min(56, (5850 -
    // 300 - 100) / 100) = 54 lines and the booklet min(56, 56) = 56.
    g.linesPerPage = std::min(height / h - 4, (footerY - top - h) / h);
    // Continuation lines are indented half an inch, and details start an eighth of an inch after
    // the name.
    g.indentMm = pxToMm(kDpi / 2);
    g.keyGapMm = pxToMm(kDpi / 8);
    if (format == IndexFormat::Booklet) {
        const int eighth3 = kDpi * 3 / 8;
        g.topMm = pxToMm(kDpi / 4);
        // The left half runs from 3/8 inch to 3/8 inch short of the middle; the right half starts
        // half an inch past the middle and ends 3/8 inch from the edge.
        g.left = {pxToMm(eighth3), pxToMm(width / 2 - eighth3)};
        g.right = {pxToMm(width / 2 + kDpi / 2), pxToMm(width - eighth3)};
    } else {
        g.topMm = pxToMm(kDpi / 2);
        // The full page uses one column from 1¼ inch to ¼ inch from the right, so half() gives the
        // same edges whichever flag is set.
        g.left = {pxToMm(kDpi * 5 / 4), pxToMm(width - kDpi / 4)};
        g.right = g.left;
    }
    return g;
}

PageModel indexSheet(IndexFormat format)
{
    PageModel sheet;
    // Only the orientation is chosen here; every other page setting keeps PageModel's default.
    sheet.landscape = format == IndexFormat::Booklet;
    return sheet;
}

namespace {

// Writes the index half page by half page.
class IndexPrinter {
public:
    IndexPrinter(IndexFormat format, const IndexChoices& choices, QString club, QString dates)
        : format_(format), choices_(choices), club_(std::move(club)), dates_(std::move(dates))
    {
        result_.model = indexSheet(format);
        g_ = indexGeometry(format, result_.model);
        result_.firstPage = choices.firstPage;
        page_ = choices.firstPage;
        // The width of one regular 8-point "x" is the unit limitFor uses to count characters.
        xWidth_ = width(QStringLiteral("x"), 8.0, false);
        // Only a booklet can start on the right half; a full page always uses the left setting.
        rightHalf_ = format == IndexFormat::Booklet && choices.startRight;
        beginHalf(true);
    }

    void print(const IndexBlock& block);
    IndexPages finish()
    {
        endHalf();
        // page_ has already moved past the last footer written, so the last page number is one
        // less.
        result_.lastPage = page_ - 1;
        return std::move(result_);
    }
    void markAborted() { result_.aborted = true; }

private:
    static double width(const QString& text, double size, bool bold)
    {
        TextItem item;
        item.text = text;
        item.pointSize = size;
        item.bold = bold;
        return measureText(item).width;
    }
    const IndexHalf& half() const { return rightHalf_ ? g_.right : g_.left; }
    double y(int line) const { return line * g_.lineHeightMm + g_.topMm; }
    TextItem& text(int line, double x, const QString& text, double size, bool bold = false)
    {
        TextItem& item = page().addText(QPointF(x, y(line)), text, kArial, size);
        item.bold = bold;
        return item;
    }
    void centred(int line, const QString& s, double size, bool bold)
    {
        TextItem& item = text(line, half().leftMm, s, size, bold);
        item.align = Qt::AlignHCenter;
        item.widthMm = half().rightMm - half().leftMm;
    }
    // Needs at least one page; the constructor's first beginHalf always adds one.
    Page& page() { return result_.model.pages.back(); }
    void beginHalf(bool first);
    void endHalf();
    // The next line for a text that goes on; a full half page makes way for the next one.
    void nextLine()
    {
        // line_ counts the lines used in the current half; on overflow the new half's header lines
        // come first and ++line_ moves past them.
        if (++line_ > g_.linesPerPage) {
            endHalf();
            beginHalf(false);
            ++line_;
        }
    }
    // How much of text fits from x to the right edge less `shortBy`, by the count of "x"
    // widths and by what the characters really take.
    int limitFor(const QString& rest, double x, double shortBy) const
    {
        const double room = half().rightMm - x - shortBy;
        // The smaller of the two limits is taken; no room gives 0, which cutIndexLine turns into a
        // cut that leaves everything for the next line.
        const int byCount = room > 0 ? static_cast<int>(room / xWidth_) : 0;
        const auto regular = [](const QString& s) { return width(s, 8.0, false); };
        const int byWidth = room > 0 ? static_cast<int>(fitPrefix(rest, room, regular).size()) : 0;
        return std::min(byCount, byWidth);
    }

    IndexFormat format_;
    IndexChoices choices_;
    QString club_;
    QString dates_;
    IndexGeometry g_;
    IndexPages result_;
    // Starts at 1.0 so the division in limitFor has a non-zero divisor before the constructor
    // measures the real width.
    double xWidth_ = 1.0;
    bool rightHalf_ = false;
    int page_ = 1;
    int line_ = 0;
    // Starts as a null character, so the first block always gets its letter separation.
    QChar lastLetter_;
};

void IndexPrinter::beginHalf(bool first)
{
    // A booklet page holds two halves, so a new page is added only for a left half or when there
    // is none yet; starting on the right leaves the first page's left half empty.
    if (!rightHalf_ || result_.model.pages.empty())
        result_.model.addPage();
    line_ = 0;
    // The club and date lines go on the first half when chosen, and on later halves only when club
    // info is wanted on each page.
    if (first || choices_.clubInfoEachPage) {
        if (choices_.clubName)
            centred(++line_, club_, 10.0, true);
        if (choices_.showDates)
            centred(++line_, dates_, 10.0, true);
    }
    if (first) {
        // The title is taller than a line: it takes the skipped line above its own, centred
        // in the two, so it keeps clear of the first letter heading under it.
        ++line_;
        centred(++line_, kExhibitorsIndexTitle, 14.0, true);
        TextItem title;
        title.pointSize = 14.0;
        title.bold = true;
        title.text = kExhibitorsIndexTitle;
        const TextMetricsMm m = measureText(title);
        auto& placed = std::get<TextItem>(page().items.back());
        // The title's top is moved so the text sits centred in the two lines, using its measured
        // ascent and descent at 14 points bold.
        placed.posMm.setY(y(line_ - 1) + (2 * g_.lineHeightMm - m.ascent - m.descent) / 2);
    }
}

void IndexPrinter::endHalf()
{
    // Each half is closed by a 7-point "Page n" centred across it at the footer height.
    TextItem& footer = page().addText(QPointF(half().leftMm, g_.footerYMm), QStringLiteral("Page %1").arg(page_), kArial, 7.0);
    footer.align = Qt::AlignHCenter;
    footer.widthMm = half().rightMm - half().leftMm;
    ++page_;
    // A booklet alternates halves; on a full page every half is its own page.
    if (format_ == IndexFormat::Booklet)
        rightHalf_ = !rightHalf_;
}

void IndexPrinter::print(const IndexBlock& block)
{
    if (line_ + 2 >= g_.linesPerPage) {
        endHalf();
        beginHalf(false);
    }
    const QChar letter = firstLetter(block.key);
    // BlankLine only skips a line and None adds nothing; blocks whose keys share a first letter
    // get no separation.
    if (letter != lastLetter_) {
        if (choices_.separation == LetterSeparation::Letters) {
            ++line_;
            centred(line_, QStringLiteral("-- ") + QString(letter) + QStringLiteral(" --"), 9.0, true);
        } else if (choices_.separation == LetterSeparation::BlankLine) {
            ++line_;
        }
    }
    lastLetter_ = letter;

    // The owner's name, on more lines only when it is wider than the half.
    const QString key = choices_.capsNames ? block.key.toUpper() : block.key;
    const double halfWidth = half().rightMm - half().leftMm;
    const auto keyWidth = [this](const QString& s) { return width(s, 8.0, choices_.boldNames); };
    nextLine();
    QString restOfKey = key;
    double keyEnd = half().leftMm;
    while (!restOfKey.isEmpty()) {
        // fitPrefix counts the characters that fit the half in the name's own font; at least one
        // is taken so a single too-wide character still moves on.
        IndexCut cut = cutIndexLine(restOfKey, std::max<int>(1, fitPrefix(restOfKey, halfWidth, keyWidth).size()));
        text(line_, half().leftMm, cut.line, 8.0, choices_.boldNames);
        // keyEnd is the end of the name's last line, where the details begin after the gap.
        keyEnd = half().leftMm + keyWidth(cut.line);
        restOfKey = cut.rest;
        if (!restOfKey.isEmpty())
            nextLine();
    }

    QString rest = block.details;
    if (choices_.teamNumbers)
        rest += QStringLiteral("   ") + block.entries;
    const double start = keyEnd + g_.keyGapMm;
    // The left half and the full page lose their left margin once more on the first line.
    const bool shortFirst = format_ == IndexFormat::FullPage || !rightHalf_;
    const IndexCut first = cutIndexLine(rest, limitFor(rest, start, shortFirst ? half().leftMm : 0.0));
    // When nothing fits beside a long name, that line gets no details and they all go to the
    // indented lines below.
    if (!first.line.isEmpty())
        text(line_, start, first.line, 8.0);
    rest = first.rest;
    while (!rest.isEmpty()) {
        nextLine();
        const double x = half().leftMm + g_.indentMm;
        // At least one character per line, so the loop always ends.
        const IndexCut cut = cutIndexLine(rest, std::max(1, limitFor(rest, x, 0.0)));
        text(line_, x, cut.line, 8.0);
        rest = cut.rest;
    }
}

}  // namespace

IndexPages exhibitorIndexPages(const std::vector<IndexBlock>& blocks, IndexFormat format, const IndexChoices& choices,
                               const QString& clubName, const QString& showDates,
                               const std::function<bool()>& keepGoing)
{
    IndexPrinter printer(format, choices, clubName, showDates);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // keepGoing is asked before each block; a false answer marks the job aborted, yet finish
        // still closes the current half with its footer.
        if (keepGoing && !keepGoing()) {
            printer.markAborted();
            break;
        }
        // The last block goes out only when it has team numbers to show.
        if (i + 1 == blocks.size() && blocks[i].entries.trimmed().isEmpty())
            break;
        printer.print(blocks[i]);
    }
    return printer.finish();
}

QString indexClubName(const Tdmod& dm)
{
    const QString name = dm.settings().clubName().trimmed();
    // A blank club name prints as "Unknown".
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

IndexPages exhibitorIndexOfShow(Tdmod& dm, IndexFormat format, const IndexChoices& choices,
                                const std::function<bool()>& keepGoing)
{
    // Phone numbers are used only on the full page; the booklet ignores the choice.
    const bool phones = format == IndexFormat::FullPage && choices.phones;
    // Entries in no class are left out of the printed index; the listing below passes false and
    // keeps them.
    const std::vector<IndexBlock> blocks = exhibitorIndexBlocks(dm, phones, choices.shortBreeds, true);
    return exhibitorIndexPages(blocks, format, choices, indexClubName(dm), dm.showDateRange(), keepGoing);
}

QString writeExhibitorIndexPdf(Tdmod& dm, IndexFormat format, const IndexChoices& choices, const QString& path)
{
    const IndexPages pages = exhibitorIndexOfShow(dm, format, choices);
    if (!writePdf(pages.model, path, kExhibitorIndexCaption))
        return QStringLiteral("%1 could not be written").arg(path);
    return QString();
}

Listing exhibitorIndexListing(const std::vector<IndexBlock>& blocks, const IndexChoices& choices,
                              const QString& clubName, const QString& showDates)
{
    Listing listing;
    listing.title = kExhibitorsIndexTitle;
    listing.setFont(kArial, 10, false);
    listing.setTabStops({50, 200});
    const auto atTop = [&listing](const QString& text, int size) {
        listing.setSize(size);
        listing.setBold(true);
        // Each top line is indented by a tab, bold at its own size, and followed by a blank
        // 8-point line.
        listing.addLine(QLatin1Char('\t') + text);
        listing.setSize(8);
        listing.setBold(false);
        listing.addLine(QString());
    };
    if (choices.clubName)
        atTop(clubName, 10);
    if (choices.showDates)
        atTop(showDates, 10);
    atTop(kExhibitorsIndexTitle, 14);

    QChar lastLetter;
    for (const IndexBlock& block : blocks) {
        const QChar letter = firstLetter(block.key);
        if (letter != lastLetter) {
            listing.setSize(8);
            listing.setBold(false);
            if (choices.separation == LetterSeparation::Letters) {
                listing.addBlank();
                listing.setSize(9);
                listing.setBold(true);
                // The letter separator is indented two tab stops and printed in 9-point bold
                // between blank lines.
                listing.addLine(QStringLiteral("\t\t-- ") + QString(letter) + QStringLiteral(" --"));
                listing.setSize(8);
                listing.setBold(false);
                listing.addBlank();
            } else if (choices.separation == LetterSeparation::BlankLine) {
                listing.addBlank();
            }
        }
        lastLetter = letter;
        listing.setSize(8);
        listing.setBold(false);
        // The listing puts name, details and optional team numbers on one line; unlike the printed
        // index it does not test for room.
        QString line = (choices.capsNames ? block.key.toUpper() : block.key) + QStringLiteral("   ") + block.details;
        if (choices.teamNumbers)
            line += QStringLiteral("   ") + block.entries;
        listing.addLine(line);
    }
    return listing;
}

Listing exhibitorIndexListingOfShow(Tdmod& dm, const IndexChoices& choices)
{
    // Unlike the printed index, phones are used whenever chosen and entries in no class are kept.
    const std::vector<IndexBlock> blocks = exhibitorIndexBlocks(dm, choices.phones, choices.shortBreeds, false);
    return exhibitorIndexListing(blocks, choices, indexClubName(dm), dm.showDateRange());
}

// ---- The windows ---------------------------------------------------------------------------

namespace {

// A row of radio buttons, the first checked unless told; their ids count from 0.
QButtonGroup* choiceRow(QFormLayout* form, const QString& caption, const QStringList& answers, const QString& name,
                        int checked = 0)
{
    auto* row = new QWidget(form->parentWidget());
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(row);
    for (qsizetype i = 0; i < answers.size(); ++i) {
        auto* button = new QRadioButton(answers[i], row);
        button->setObjectName(name + QString::number(i));
        group->addButton(button, static_cast<int>(i));
        layout->addWidget(button);
    }
    layout->addStretch();
    // checked must be below the number of answers, or button() returns no button to check.
    group->button(checked)->setChecked(true);
    form->addRow(caption, row);
    return group;
}

const QStringList kYesNo = {QStringLiteral("Yes"), QStringLiteral("No")};
const QStringList kStyles = {
    QStringLiteral("Show Alpha Letters Separation  ( like   -- A --  before the A names)"),
    QStringLiteral("Blank Line between Alpha Letters"), QStringLiteral("No separation between Alpha Letters")};

bool yes(const QButtonGroup* group)
{
    // Id 0 is "Yes" because kYesNo lists it first; a group that was never built for this format
    // counts as "No".
    return group != nullptr && group->checkedId() == 0;
}

// The style answers as radio buttons one under the other.
QButtonGroup* styleBox(QWidget* parent, const QString& name)
{
    auto* box = new QGroupBox(QStringLiteral("Format / Style of Output   "), parent);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (qsizetype i = 0; i < kStyles.size(); ++i) {
        auto* button = new QRadioButton(kStyles[i], box);
        button->setObjectName(name + QString::number(i));
        group->addButton(button, static_cast<int>(i));
        layout->addWidget(button);
    }
    group->button(0)->setChecked(true);
    return group;
}

LetterSeparation separationOf(const QButtonGroup* group)
{
    // The ids follow kStyles' order; any other id, including -1 for nothing checked, gives
    // Letters.
    switch (group->checkedId()) {
    case 1:
        return LetterSeparation::BlankLine;
    case 2:
        return LetterSeparation::None;
    default:
        return LetterSeparation::Letters;
    }
}

}  // namespace

TExhibitorIndexForm::TExhibitorIndexForm(Tdmod& dm, Prompter& prompter, IndexFormat format, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter), format_(format),
      printSink_([](const PageModel& m, const PrintRequest& r) { return printModel(m, r); }),
      runModal_([](QDialog& d) { return d.exec(); })
{
    setObjectName(QStringLiteral("TExhibitorIndexForm"));
    setWindowTitle(kExhibitorIndexCaption);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* formBox = new QWidget(this);
    auto* form = new QFormLayout(formBox);
    teamNumbers_ = choiceRow(form, QStringLiteral("Include Team Numbers ?   "), kYesNo, QStringLiteral("TeamNumbers"));
    bold_ = choiceRow(form, QStringLiteral("Bold Owner's Names ? "), kYesNo, QStringLiteral("BoldNames"), 1);
    caps_ = choiceRow(form, QStringLiteral("Owner's Names in CAPS ? "), kYesNo, QStringLiteral("CapsNames"), 1);
    firstPage_ = new QSpinBox(formBox);
    firstPage_->setObjectName(QStringLiteral("FirstPage"));
    firstPage_->setRange(1, 9999);
    firstPage_->setValue(1);
    form->addRow(QStringLiteral("Start with Page Number: "), firstPage_);
    // The side is asked only for a booklet and phones only for a full page; choices() reads a
    // missing row as "No" or the left side.
    if (format_ == IndexFormat::Booklet)
        side_ = choiceRow(form, QStringLiteral("Start Printing on  "),
                          {QStringLiteral("Left Side"), QStringLiteral("Right Side")}, QStringLiteral("Side"));
    club_ = choiceRow(form, QStringLiteral("Print Club Name    "), kYesNo, QStringLiteral("ClubName"), 1);
    dates_ = choiceRow(form, QStringLiteral("Print Show Date    "), kYesNo, QStringLiteral("ShowDate"), 1);
    clubInfo_ = choiceRow(form, QStringLiteral("Print Club Info at the top of?   "),
                          {QStringLiteral("First Page"), QStringLiteral("Each Page")}, QStringLiteral("ClubInfo"));
    if (format_ == IndexFormat::FullPage)
        phones_ = choiceRow(form, QStringLiteral("Include Phone Numbers ?  "), kYesNo, QStringLiteral("Phones"), 1);
    shortBreeds_ = choiceRow(form, QStringLiteral("Use Breed Short Names?  "), kYesNo, QStringLiteral("ShortBreeds"), 1);
    layout->addWidget(formBox);
    separation_ = styleBox(this, QStringLiteral("Style"));
    // The group box that owns the style buttons is found through the first button's parent.
    layout->addWidget(separation_->buttons().front()->parentWidget());

    auto* buttons = new QHBoxLayout;
    print_ = new QPushButton(QStringLiteral("Print"), this);
    preview_ = new QPushButton(QStringLiteral("Preview"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    for (QPushButton* button : {print_, preview_, close}) {
        // No button becomes the dialog's default, so Enter does not press Print or Preview.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(print_, &QPushButton::clicked, this, &TExhibitorIndexForm::PrintClick);
    connect(preview_, &QPushButton::clicked, this, &TExhibitorIndexForm::PreviewClick);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

TExhibitorIndexForm::~TExhibitorIndexForm() = default;

IndexChoices TExhibitorIndexForm::choices() const
{
    IndexChoices c;
    c.teamNumbers = yes(teamNumbers_);
    c.boldNames = yes(bold_);
    c.capsNames = yes(caps_);
    c.firstPage = firstPage_->value();
    c.startRight = side_ != nullptr && side_->checkedId() == 1;
    c.clubName = yes(club_);
    c.showDates = yes(dates_);
    // Id 1 is "Each Page", the second answer.
    c.clubInfoEachPage = clubInfo_->checkedId() == 1;
    c.phones = yes(phones_);
    c.shortBreeds = yes(shortBreeds_);
    c.separation = separationOf(separation_);
    return c;
}

void TExhibitorIndexForm::PrintClick()
{
    // The job lets the window's messages run; a second press of a button waits for it.
    if (printing_)
        return;
    PrintRequest request;
    request.title = kExhibitorIndexCaption;
    request.landscape = format_ == IndexFormat::Booklet;
    // If the print request is turned down, nothing is built.
    if (!prompter_.print(request))
        return;
    printing_ = true;
    abortRequested_ = false;
    // Esc is read between blocks, as the printer's own loop lets the window's messages run.
    const IndexPages pages = exhibitorIndexOfShow(dm_, format_, choices(), [this] {
        QApplication::processEvents();
        return !abortRequested_;
    });
    printing_ = false;
    // The orientation is taken from the model, which indexSheet made landscape for the booklet.
    request.landscape = pages.model.landscape;
    // An aborted job and a failed send give the same message.
    if (pages.aborted || !printSink_(pages.model, request))
        prompter_.information(QStringLiteral("The print job did not finish printing"));
    else
        prompter_.information(QStringLiteral("All Data sent to Printer"));
}

void TExhibitorIndexForm::PreviewClick()
{
    if (printing_)
        return;
    const IndexPages pages = exhibitorIndexOfShow(dm_, format_, choices());
    TPreviewForm preview(pages.model, prompter_, dm_.settings(), kExhibitorIndexCaption, this);
    preview.setPrintSink(printSink_);
    runModal_(preview);
}

void TExhibitorIndexForm::keyPressEvent(QKeyEvent* event)
{
    // Returning without QDialog's own handling keeps Esc from closing the dialog while printing;
    // the message is shown only once.
    if (printing_ && event->key() == Qt::Key_Escape) {
        if (!abortRequested_) {
            abortRequested_ = true;
            prompter_.information(QStringLiteral("Printing aborted"));
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

std::unique_ptr<TListForm> newViewExhibitorsForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
{
    ListFormOptions options;
    options.caption = kPreviewExhibitorIndexCaption;
    options.printPath = PrintPath::RichText;
    options.printTitle = kExhibitorsIndexTitle;
    options.proposedName = QStringLiteral("ExhibitorIndex.rtf");

    // The index is composed only once "Preview" has been pressed, with the choices of that
    // moment; until then the window's comings to the front leave the hidden area as it is.
    auto chosen = std::make_shared<std::optional<IndexChoices>>();
    auto form = std::make_unique<TListForm>(
        options,
        [&dm, chosen](Listing& listing) {
            if (*chosen)
                listing.lines = exhibitorIndexListingOfShow(dm, **chosen).lines;
        },
        prompter, dm.settings(), parent);
    TListForm* window = form.get();
    window->setObjectName(QStringLiteral("TViewExhibitorsForm"));
    // The toolbar is found as the close button's parent and stays hidden until Preview is pressed.
    QWidget* toolBar = window->closeButton()->parentWidget();
    toolBar->hide();
    window->textArea()->hide();

    auto* panel = new QWidget(window);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(6, 4, 6, 4);
    // Two columns of choices, so the listing keeps most of the window once it is shown.
    auto* choicesRow = new QHBoxLayout;
    const auto formColumn = [panel, choicesRow] {
        auto* box = new QWidget(panel);
        auto* rows = new QFormLayout(box);
        rows->setContentsMargins(0, 0, 12, 0);
        choicesRow->addWidget(box);
        return rows;
    };
    QFormLayout* leftColumn = formColumn();
    QFormLayout* rightColumn = formColumn();
    choicesRow->addStretch();
    QButtonGroup* teams = choiceRow(leftColumn, QStringLiteral("Include Armband Numbers ?   "), kYesNo, QStringLiteral("TeamNumbers"));
    QButtonGroup* caps = choiceRow(leftColumn, QStringLiteral("Owner's Names in CAPS ? "), kYesNo, QStringLiteral("CapsNames"), 1);
    QButtonGroup* phones = choiceRow(leftColumn, QStringLiteral("Include Phone Numbers ?  "), kYesNo, QStringLiteral("Phones"), 1);
    QButtonGroup* club = choiceRow(rightColumn, QStringLiteral("Print Club Name at Top ?   "), kYesNo, QStringLiteral("ClubName"), 1);
    QButtonGroup* dates = choiceRow(rightColumn, QStringLiteral("Print Show Date at Top ?  "), kYesNo, QStringLiteral("ShowDate"), 1);
    QButtonGroup* shortBreeds = choiceRow(rightColumn, QStringLiteral("Use Breed Short Names?  "), kYesNo, QStringLiteral("ShortBreeds"), 1);
    column->addLayout(choicesRow);
    QButtonGroup* style = styleBox(panel, QStringLiteral("Style"));
    column->addWidget(style->buttons().front()->parentWidget());
    for (const char* note : {"After the PREVIEW Button is clicked, you will have the opportunity to save the information to "
                             "a file which can then be imported into MS Word for further processing.         ",
                             "NO Page Numbers, Page Breaks or Centering will be shown in the preview."}) {
        auto* label = new QLabel(QString::fromLatin1(note), panel);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    auto* previewButton = new QPushButton(QStringLiteral("Preview"), panel);
    previewButton->setObjectName(QStringLiteral("Preview"));
    previewButton->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addWidget(previewButton);
    row->addStretch();
    column->addLayout(row);
    // The panel goes above the listing only when the window's layout is a vertical box.
    if (auto* layout = qobject_cast<QVBoxLayout*>(window->layout()))
        layout->insertWidget(0, panel);
    window->resize(900, 680);

    QObject::connect(previewButton, &QPushButton::clicked, window,
                     [window, toolBar, chosen, teams, caps, club, dates, phones, shortBreeds, style] {
                         IndexChoices c;
                         c.teamNumbers = yes(teams);
                         c.capsNames = yes(caps);
                         c.clubName = yes(club);
                         c.showDates = yes(dates);
                         c.phones = yes(phones);
                         c.shortBreeds = yes(shortBreeds);
                         c.separation = separationOf(style);
                         *chosen = c;
                         toolBar->show();
                         window->textArea()->show();
                         window->build();
                     });
    return form;
}
