/*
 * Generates a banded report from a record source, either as a PageModel of drawn pages or as
 * fixed-width text lines. TableSource walks a table cursor and FedSource asks a callback for each
 * row and field. ReportBand's add methods append items, and Report holds the fixed bands plus
 * groups, found by name. Report::run hands a Pass to a ReportRunner, which for each record closes
 * and opens groups when their values change, prints the detail band, adds to running sums and
 * breaks pages, repeating headers and drawing footers. When any band holds a page-set item the
 * source is run twice: the first pass counts the pages of each set, so the second can print "Page
 * x of y". Hooks such as beforeBand, beforeGroupHeader, afterDetail and onStartPass can change
 * bands while they are generated.
 */
#include "paperwork/print/Ureport.h"

#include "data/engine/Udbf.h"

#include <algorithm>
#include <cmath>
#include <map>

// --- Sources -------------------------------------------------------------------------------------

bool TableSource::first()
{
    table_.First();
    // A RecNo of 0 after First is taken as no record, as for an empty table.
    return !table_.Eof() && table_.RecNo() > 0;
}

bool TableSource::next()
{
    table_.Next();
    return !table_.Eof();
}

bool TableSource::hasField(const QString& field) const
{
    return table_.FieldNo(field.toStdString()) > 0;
}

QString TableSource::text(const QString& field) const
{
    // An unknown field, or no current record, gives empty text.
    if (!hasField(field) || table_.RecNo() == 0)
        return QString();
    QString value = QString::fromStdString(table_.AsString(field.toStdString()));
    // Only trailing spaces are chopped; leading spaces stay.
    while (value.endsWith(QLatin1Char(' ')))
        value.chop(1);
    return value;
}

int TableSource::position() const
{
    // -1 stands for "past the end", which setPosition turns back into Eof by going to the last
    // record and stepping past it.
    return table_.Eof() ? -1 : table_.RecNo();
}

void TableSource::setPosition(int position)
{
    if (position < 0) {
        table_.Last();
        table_.Next();
    } else {
        table_.Go(position);
    }
}

bool FedSource::first()
{
    // row_ counts from 0 up to rows_, and answer_ is asked for one field of one row.
    row_ = 0;
    return rows_ > 0;
}

bool FedSource::next()
{
    ++row_;
    return row_ < rows_;
}

bool FedSource::hasField(const QString& field) const
{
    // Field names match without regard to case.
    return fields_.contains(field, Qt::CaseInsensitive);
}

QString FedSource::text(const QString& field) const
{
    if (row_ < 0 || row_ >= rows_ || !hasField(field))
        return QString();
    return answer_(field, row_);
}

// --- Bands ---------------------------------------------------------------------------------------

namespace {

// The returned reference points into the vector and stays valid only until the next item is added
// to that band.
ReportItem& added(std::vector<ReportItem>& items, ReportItem item)
{
    return items.emplace_back(std::move(item));
}

ReportItem textLike(ItemKind kind, const QString& name, QPointF posMm, const ReportFont& font)
{
    ReportItem item;
    item.kind = kind;
    item.name = name;
    item.posMm = posMm;
    item.font = font;
    return item;
}

}  // namespace

ReportItem& ReportBand::addText(const QString& name, QPointF posMm, const QString& text, ReportFont font)
{
    ReportItem item = textLike(ItemKind::Text, name, posMm, font);
    item.text = text;
    return added(items, std::move(item));
}

ReportItem& ReportBand::addField(const QString& name, QPointF posMm, const QString& field, ReportFont font)
{
    ReportItem item = textLike(ItemKind::Field, name, posMm, font);
    item.field = field;
    return added(items, std::move(item));
}

ReportItem& ReportBand::addComputed(const QString& name, QPointF posMm, std::function<QString()> compute,
                                    ReportFont font)
{
    ReportItem item = textLike(ItemKind::Computed, name, posMm, font);
    item.compute = std::move(compute);
    return added(items, std::move(item));
}

ReportItem& ReportBand::addSum(const QString& name, QPointF posMm, const QString& field, const QString& group,
                               ReportFont font)
{
    ReportItem item = textLike(ItemKind::Sum, name, posMm, font);
    item.field = field;
    item.group = group;
    return added(items, std::move(item));
}

ReportItem& ReportBand::addPageSet(const QString& name, QPointF posMm, ReportFont font)
{
    return added(items, textLike(ItemKind::PageSet, name, posMm, font));
}

ReportItem& ReportBand::addLine(const QString& name, QPointF fromMm, QPointF toMm, double widthMm)
{
    ReportItem item;
    item.kind = ItemKind::Line;
    item.name = name;
    item.posMm = fromMm;
    // A line keeps its start in posMm and the offset to its end in sizeMm; the offset may be
    // negative.
    item.sizeMm = QSizeF(toMm.x() - fromMm.x(), toMm.y() - fromMm.y());
    item.lineWidthMm = widthMm;
    return added(items, std::move(item));
}

ReportItem& ReportBand::addRect(const QString& name, const QRectF& boxMm, double widthMm)
{
    ReportItem item;
    item.kind = ItemKind::Rect;
    item.name = name;
    item.posMm = boxMm.topLeft();
    item.sizeMm = boxMm.size();
    item.lineWidthMm = widthMm;
    return added(items, std::move(item));
}

ReportItem& ReportBand::addCircle(const QString& name, const QRectF& boxMm, double widthMm)
{
    // A circle is stored like a rectangle; the box's width and height become the diameters when it
    // is drawn.
    ReportItem& item = addRect(name, boxMm, widthMm);
    item.kind = ItemKind::Circle;
    return item;
}

ReportItem& ReportBand::addBlock(const QString& name, QPointF posMm, std::function<ReportBlock()> block)
{
    ReportItem item;
    item.kind = ItemKind::Block;
    item.name = name;
    item.posMm = posMm;
    item.block = std::move(block);
    return added(items, std::move(item));
}

ReportItem* ReportBand::item(const QString& name)
{
    // The first item with the name wins, so a later item with the same name cannot be found.
    const auto found = std::find_if(items.begin(), items.end(), [&](const ReportItem& i) { return i.name == name; });
    return found == items.end() ? nullptr : &*found;
}

// --- Report --------------------------------------------------------------------------------------

Report::Report()
{
    // layout is used only for its paper size, orientation and margins, which runPass copies into
    // each pass.
    layout.pages.clear();
}

ReportGroup& Report::addGroup(const QString& name, const QString& field)
{
    // Groups keep the order they were added in; the first one added is the outermost.
    return *groups_.emplace_back(std::make_unique<ReportGroup>(name, field));
}

ReportGroup* Report::group(const QString& name)
{
    for (auto& g : groups_) {
        if (g->name == name)
            return g.get();
    }
    return nullptr;
}

ReportBand* Report::band(const QString& name)
{
    // Fixed bands are searched before group bands, and the first match wins.
    for (ReportBand* b : {&title, &pageHeader, &detail, &summary, &pageFooter}) {
        if (b->name() == name)
            return b;
    }
    for (auto& g : groups_) {
        if (g->header.name() == name)
            return &g->header;
        if (g->footer.name() == name)
            return &g->footer;
    }
    return nullptr;
}

ReportItem* Report::item(const QString& name)
{
    for (ReportBand* b : {&title, &pageHeader, &detail, &summary, &pageFooter}) {
        if (ReportItem* i = b->item(name))
            return i;
    }
    for (auto& g : groups_) {
        if (ReportItem* i = g->header.item(name))
            return i;
        if (ReportItem* i = g->footer.item(name))
            return i;
    }
    return nullptr;
}

bool Report::setVisible(const QString& name, bool visible)
{
    // Items are searched before bands, so a name used by both refers to the item.
    if (ReportItem* i = item(name)) {
        i->visible = visible;
        return true;
    }
    if (ReportBand* b = band(name)) {
        b->visible = visible;
        return true;
    }
    return false;
}

int Report::pagesInSet() const
{
    // Before the counting pass has run (or in a single pass) no totals are known, which gives 0
    // and then just "Page N".
    return setIndex_ < static_cast<int>(setPages_.size()) ? setPages_[static_cast<std::size_t>(setIndex_)] : 0;
}

QString Report::pageSetText() const
{
    const int of = pagesInSet();
    return of > 0 ? QStringLiteral("Page %1 of %2").arg(pageInSet_).arg(of) : QStringLiteral("Page %1").arg(pageInSet_);
}

// One pass over the source. Pages are only started when something is to be drawn on them,
// so a pass that draws nothing still leaves one page (the report has been asked for).
struct Report::Pass {
    // The pages drawn in this pass; runPass copies the paper settings in.
    PageModel model;
    std::vector<int> setPages;  // pages counted per page set in this pass
    bool textOnly = false;
    QStringList lines;
    // 2.54 mm is ten characters to the inch.
    double charWidthMm = 2.54;
};

struct ReportRunner {
    ReportRunner(Report& r, ReportSource& s, Report::Pass& p) : report(r), source(s), pass(p), groups(r.groups_) {}

    Report& report;
    ReportSource& source;
    Report::Pass& pass;
    std::vector<std::unique_ptr<ReportGroup>>& groups;

    // Current page, or null before the first; y is the next band's top in mm, measured from the
    // printable area's top.
    Page* page = nullptr;
    double y = 0;
    int detailsOnPage = 0;
    // Stays false until a detail, group footer or summary is placed. Page breaks wait for it, so a
    // title or header alone never ends up on a page of its own.
    bool bodyOnPage = false;
    std::vector<QString> groupValues;
    std::vector<bool> groupOpen;
    // Field names are stored in lower case; the "" scope is never reset, so it holds report
    // totals.
    std::map<QString, std::map<QString, double>> sums;  // group ("" for the report) -> field -> sum

    double printableHeight() const { return pass.model.printableMm().height(); }
    double footerHeight() const { return report.pageFooter.visible ? report.pageFooter.heightMm : 0.0; }
    // The lowest point a body band may reach, above the page footer's space.
    double bottom() const { return printableHeight() - footerHeight(); }

    // --- generating a band -----------------------------------------------------------------

    struct Generated {
        std::vector<std::pair<const ReportItem*, ReportBlock>> blocks;
        double height = 0;
    };

    // beforeBand runs first and may hide the band or change its items. Blocks are built once here
    // and kept for draw. The band's height is the larger of its design height and each block's
    // bottom: a 10 mm band with a 15 mm block at y 4 is 19 mm tall.
    Generated prepare(ReportBand& band)
    {
        if (report.beforeBand)
            report.beforeBand(band);
        Generated g;
        g.height = band.heightMm;
        for (const ReportItem& item : band.items) {
            if (item.kind != ItemKind::Block || !item.visible || !item.block)
                continue;
            ReportBlock block = item.block();
            g.height = std::max(g.height, item.posMm.y() + block.heightMm);
            g.blocks.emplace_back(&item, std::move(block));
        }
        return g;
    }

    QString textOf(const ReportItem& item) const
    {
        switch (item.kind) {
        case ItemKind::Text: return item.text;
        case ItemKind::Field: {
            const QString value = source.text(item.field);
            // textHook, when set, rewrites the field's value before it is printed.
            return item.textHook ? item.textHook(value) : value;
        }
        case ItemKind::Computed: return item.compute ? item.compute() : QString();
        case ItemKind::Sum: {
            const auto scope = sums.find(item.group);
            double value = 0;
            if (scope != sums.end()) {
                const auto field = scope->second.find(item.field.toLower());
                if (field != scope->second.end())
                    value = field->second;
            }
            // Sums have no value until collectSums registers them; an unregistered sum shows 0.
            return QString::number(value, 'f', std::max(0, item.decimals));
        }
        case ItemKind::PageSet: return report.pageSetText();
        default: return QString();
        }
    }

    static bool isText(ItemKind kind)
    {
        return kind == ItemKind::Text || kind == ItemKind::Field || kind == ItemKind::Computed
               || kind == ItemKind::Sum || kind == ItemKind::PageSet;
    }

    void draw(const ReportBand& band, const Generated& g, double top)
    {
        const QPointF origin(0, top);
        for (const ReportItem& item : band.items) {
            if (!item.visible)
                continue;
            // Item positions are relative to the band's top, which becomes top on the page.
            const QPointF at = item.posMm + origin;
            if (isText(item.kind)) {
                TextItem& text = page->addText(at, textOf(item), item.font.family, item.font.pointSize);
                text.bold = item.font.bold;
                text.italic = item.font.italic;
                text.underline = item.font.underline;
                text.strikeOut = item.font.strikeOut;
                text.align = item.align;
                text.widthMm = std::max(0.0, item.sizeMm.width());
            } else if (item.kind == ItemKind::Line) {
                page->addLine(at, at + QPointF(item.sizeMm.width(), item.sizeMm.height()), item.lineWidthMm);
            } else if (item.kind == ItemKind::Rect) {
                page->addRect(QRectF(at, item.sizeMm), item.lineWidthMm, item.filled);
            } else if (item.kind == ItemKind::Circle) {
                CircleItem& circle = page->addCircle(QRectF(at, item.sizeMm).center(), item.sizeMm.width() / 2.0,
                                                     item.lineWidthMm);
                circle.radiusYMm = item.sizeMm.height() / 2.0;
                circle.filled = item.filled;
            }
        }
        for (const auto& [item, block] : g.blocks) {
            // Block items are shifted by the block item's position plus the band's top.
            for (const PageItem& blockItem : block.items)
                page->items.push_back(movedBy(blockItem, item->posMm + origin));
        }
    }

    // The band's visible texts as one fixed-length line.
    void writeLine(const ReportBand& band)
    {
        // Line length in characters: 190 mm at 2.54 mm gives 74.
        const int width = std::max(1, static_cast<int>(pass.model.printableMm().width() / pass.charWidthMm));
        QString line(width, QLatin1Char(' '));
        std::vector<const ReportItem*> texts;
        for (const ReportItem& item : band.items) {
            if (item.visible && isText(item.kind))
                texts.push_back(&item);
        }
        std::sort(texts.begin(), texts.end(),
                  [](const ReportItem* a, const ReportItem* b) { return a->posMm.x() < b->posMm.x(); });
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Texts are sorted by x and each one starts at its rounded column. Items at 0 and 25.4
            // mm give columns 0 and 10, so the first text is cut to 9 characters.
            const int column = std::clamp(static_cast<int>(std::lround(texts[i]->posMm.x() / pass.charWidthMm)), 0, width);
            // A text runs up to the next item's column, so columns never run into each other.
            int end = width;
            if (i + 1 < texts.size())
                end = std::clamp(static_cast<int>(std::lround(texts[i + 1]->posMm.x() / pass.charWidthMm)) - 1, column, width);
            const QString text = textOf(*texts[i]).left(end - column);
            // replace keeps the line's length, because the text never reaches past width.
            line.replace(column, text.size(), text);
        }
        pass.lines << line;
    }

    // Draws a band that has been prepared at the current position and moves down.
    void place(ReportBand& band, const Generated& g)
    {
        draw(band, g, y);
        y += g.height;
    }

    // Prepares the band, starts a new page when it does not fit (once), then places it.
    void print(ReportBand& band, bool isDetail = false)
    {
        if (!band.visible)
            return;
        // Text output writes detail bands only; headers, footers and pages are left out.
        if (pass.textOnly) {
            if (isDetail) {
                if (report.beforeBand)
                    report.beforeBand(band);
                if (band.visible)
                    writeLine(band);
            }
            return;
        }
        Generated g = prepare(band);
        // Checked again because beforeBand, called in prepare, may have hidden the band.
        if (!band.visible)
            return;
        // A page breaks when its detail capacity is reached or the band would pass bottom (with a
        // tolerance for rounding), but only once body is on the page. A band too tall for an empty
        // page is placed anyway and runs past the bottom.
        const bool full = isDetail && report.detailCapacity() > 0 && detailsOnPage >= report.detailCapacity();
        if ((full || y + g.height > bottom() + 1e-6) && bodyOnPage)
            newPage(static_cast<int>(groups.size()));
        place(band, g);
        if (isDetail)
            ++detailsOnPage;
        if (band.kind() == BandKind::Detail || band.kind() == BandKind::GroupFooter || band.kind() == BandKind::Summary)
            bodyOnPage = true;
    }

    // --- pages -----------------------------------------------------------------------------

    void finishPage()
    {
        // The footer is drawn at a fixed place, its height above the printable bottom, wherever
        // the body ended.
        if (!page || !report.pageFooter.visible || pass.textOnly)
            return;
        Generated g = prepare(report.pageFooter);
        if (report.pageFooter.visible)
            draw(report.pageFooter, g, printableHeight() - report.pageFooter.heightMm);
    }

    void printGroupHeader(ReportGroup& group)
    {
        if (report.beforeGroupHeader)
            report.beforeGroupHeader(group);
        print(group.header);
    }

    // A new page; the open groups before `upTo` head it again. A new page set begins when asked.
    void newPage(int upTo, bool newSet = false)
    {
        finishPage();
        if (pass.textOnly)
            return;
        // The first page opens page set 0; each newSet opens the next set with its count at 1, and
        // any other page adds one to the current set.
        const bool firstPage = page == nullptr;
        page = &pass.model.addPage();
        y = 0;
        detailsOnPage = 0;
        bodyOnPage = false;
        // pageNo_ counts every page of the pass and is never reset by a new page set.
        ++report.pageNo_;
        if (firstPage || newSet) {
            report.setIndex_ = firstPage ? 0 : report.setIndex_ + 1;
            report.pageInSet_ = 1;
            pass.setPages.push_back(1);
        } else {
            ++report.pageInSet_;
            ++pass.setPages.back();
        }
        // The title appears on the first page only, above the page header.
        if (firstPage)
            print(report.title);
        print(report.pageHeader);
        // Open groups with repeatHeader, up to upTo, head the new page again, outermost first.
        for (int i = 0; i < upTo && i < static_cast<int>(groups.size()); ++i) {
            ReportGroup& group = *groups[static_cast<std::size_t>(i)];
            if (groupOpen[static_cast<std::size_t>(i)] && group.repeatHeader)
                printGroupHeader(group);
        }
    }

    // --- groups ----------------------------------------------------------------------------

    QString groupValue(const ReportGroup& group) const
    {
        return source.hasField(group.field) ? source.text(group.field) : QString();
    }

    // The first group (outermost) whose value differs from the last record's; groups.size()
    // when none does.
    int firstBreak() const
    {
        for (std::size_t i = 0; i < groups.size(); ++i) {
            // A group that is not open counts as a break, so the first record opens every group.
            if (!groupOpen[i] || groupValue(*groups[i]) != groupValues[i])
                return static_cast<int>(i);
        }
        return static_cast<int>(groups.size());
    }

    void closeGroups(int from)
    {
        // Footers close innermost first.
        for (int i = static_cast<int>(groups.size()) - 1; i >= from; --i) {
            if (!groupOpen[static_cast<std::size_t>(i)])
                continue;
            print(groups[static_cast<std::size_t>(i)]->footer);
            groupOpen[static_cast<std::size_t>(i)] = false;
        }
    }

    // Height the group starting at the current record will take, measured with the bands'
    // designed heights; the source is put back where it was.
    double measureGroup(int index)
    {
        // Uses design heights only; blocks and beforeBand changes are not counted. The source is
        // read ahead to the end of the group and then put back with setPosition. A group with an
        // inner group changing once over 3 details counts its own header and footer, two inner
        // header/footer pairs and 3 detail heights.
        const ReportGroup& group = *groups[static_cast<std::size_t>(index)];
        const int back = source.position();
        const QString value = groupValue(group);
        double height = group.header.heightMm + group.footer.heightMm;
        bool more = true;
        std::vector<QString> inner;
        for (std::size_t i = static_cast<std::size_t>(index) + 1; i < groups.size(); ++i)
            inner.push_back(QString());
        bool firstRecord = true;
        while (more && groupValue(group) == value) {
            for (std::size_t i = 0; i < inner.size(); ++i) {
                const ReportGroup& g = *groups[static_cast<std::size_t>(index) + 1 + i];
                const QString v = groupValue(g);
                if (firstRecord || v != inner[i])
                    height += g.header.heightMm + g.footer.heightMm;
                inner[i] = v;
            }
            height += report.detail.visible ? report.detail.heightMm : 0.0;
            firstRecord = false;
            more = source.next();
        }
        source.setPosition(back);
        return height;
    }

    void openGroups(int from, bool firstRecord)
    {
        for (int i = from; i < static_cast<int>(groups.size()); ++i) {
            ReportGroup& group = *groups[static_cast<std::size_t>(i)];
            // Page numbering never restarts for the first record.
            const bool newSet = group.restartPageNumbers && !firstRecord;
            if (!pass.textOnly) {
                // The order of checks: a forced new page or new set first, then keepTogether with
                // the measured height, then a header with no room for one detail under it.
                if ((group.newPage || newSet) && !firstRecord && bodyOnPage)
                    newPage(i, newSet);
                else if (group.keepTogether && bodyOnPage && y + measureGroup(i) > bottom() + 1e-6)
                    newPage(i);
                // A header needs its first record under it on the same page.
                else if (bodyOnPage && y + group.header.heightMm + report.detail.heightMm > bottom() + 1e-6)
                    newPage(i);
            }
            // Sums scoped to this group restart at zero whenever it opens.
            for (auto& [field, sum] : sums[group.name])
                sum = 0;
            groupValues[static_cast<std::size_t>(i)] = groupValue(group);
            groupOpen[static_cast<std::size_t>(i)] = true;
            printGroupHeader(group);
        }
    }

    void addToSums()
    {
        // Every scope gets every record's value; text that is not a number adds 0. The detail band
        // prints before addToSums runs, so a sum shown in it leaves out the current record.
        for (auto& [scope, fields] : sums) {
            for (auto& [field, sum] : fields)
                sum += source.text(field).trimmed().toDouble();
        }
    }

    void collectSums(const ReportBand& band)
    {
        // Only the (group, field) pairs some Sum item uses are summed.
        for (const ReportItem& item : band.items) {
            if (item.kind == ItemKind::Sum)
                sums[item.group][item.field.toLower()] = 0;
        }
    }

    void run()
    {
        for (ReportBand* band : {&report.title, &report.pageHeader, &report.detail, &report.summary, &report.pageFooter})
            collectSums(*band);
        for (auto& group : groups) {
            collectSums(group->header);
            collectSums(group->footer);
        }
        groupValues.assign(groups.size(), QString());
        groupOpen.assign(groups.size(), false);
        report.pageNo_ = 0;
        report.pageInSet_ = 0;
        report.setIndex_ = 0;

        // The first page is opened before the source is read, so the title and page header come
        // first even when there are no records.
        newPage(0);
        bool more = source.first();
        bool firstRecord = true;
        while (more) {
            const int breakAt = firstBreak();
            closeGroups(breakAt);
            openGroups(breakAt, firstRecord);
            print(report.detail, true);
            addToSums();
            if (report.afterDetail)
                report.afterDetail();
            firstRecord = false;
            more = source.next();
        }
        // At the end all groups close, the summary follows, and the last page's footer is drawn.
        closeGroups(0);
        print(report.summary);
        finishPage();
    }
};

void Report::runPass(ReportSource& source, Pass& pass)
{
    pass.model.pageMm = layout.pageMm;
    pass.model.landscape = layout.landscape;
    pass.model.marginsMm = layout.marginsMm;
    // Called before each pass, so hooks can reset their own state between the counting and the
    // drawing pass.
    if (onStartPass)
        onStartPass();
    ReportRunner runner(*this, source, pass);
    runner.run();
}

namespace {

bool hasPageSet(const ReportBand& band)
{
    return std::any_of(band.items.begin(), band.items.end(),
                       [](const ReportItem& item) { return item.kind == ItemKind::PageSet; });
}

}  // namespace

PageModel Report::run(ReportSource& source)
{
    // Two passes only when some band holds a page-set item; the source is read from first() each
    // time.
    bool twoPasses = hasPageSet(title) || hasPageSet(pageHeader) || hasPageSet(detail) || hasPageSet(summary)
                     || hasPageSet(pageFooter);
    for (const auto& g : groups_)
        twoPasses = twoPasses || hasPageSet(g->header) || hasPageSet(g->footer);

    setPages_.clear();
    if (twoPasses) {
        pass_ = 1;
        Pass counting;
        runPass(source, counting);
        // The counting pass's totals per set feed pageSetText in the drawing pass.
        setPages_ = counting.setPages;
    }
    pass_ = twoPasses ? 2 : 1;
    Pass drawing;
    runPass(source, drawing);
    // pass_ is 1 or 2 while a pass runs and 0 afterwards.
    pass_ = 0;
    return std::move(drawing.model);
}

QStringList Report::runText(ReportSource& source, double charWidthMm)
{
    setPages_.clear();
    // One text pass with no page-set totals, so a page-set item reads "Page" followed by its
    // number.
    pass_ = 1;
    Pass text;
    text.textOnly = true;
    text.charWidthMm = charWidthMm > 0 ? charWidthMm : 2.54;
    runPass(source, text);
    pass_ = 0;
    return text.lines;
}

void strikeThroughDetails(Report& report, std::function<bool()> struck)
{
    // Chains onto any beforeBand already set, which runs first. For each detail record, struck()
    // decides strikeOut on its plain text, field and computed items, and sets it true or false
    // each time, so one struck record does not carry over to the next. Sum and page-set items are
    // left as they are.
    report.beforeBand = [layoutHook = std::move(report.beforeBand), struck = std::move(struck)](ReportBand& band) {
        if (layoutHook)
            layoutHook(band);
        if (band.kind() != BandKind::Detail)
            return;
        const bool strike = struck();
        for (ReportItem& item : band.items) {
            if (item.kind == ItemKind::Text || item.kind == ItemKind::Field || item.kind == ItemKind::Computed)
                item.font.strikeOut = strike;
        }
    };
}
