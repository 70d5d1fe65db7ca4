#pragma once

// The banded report writer: the ruled trial documents (judge's books, gate sheets, recap
// sheets, class counts, the verify report, placements) are described as bands of items and
// laid out here, record after record of a report source, into a page model.
//
// Bands: title (first page only, under nothing), page header, the group headers, detail (one
// per record), the group footers, summary (after the last record) and page footer (at the
// bottom of every page). A group breaks when its field's text changes; a group on a field the
// source does not carry never breaks, so it only prints its header once. A group may start
// each of its groups on a new page, restart the page numbers there, repeat its header on the
// pages it continues on and be kept together on one page.
//
// Items sit at millimetres from their band's top-left corner, which is at the left edge of
// the printable area. Every item and band has a name, so a window can show or hide it by name
// before or while the report runs. A report that prints "Page n of m" runs twice: the first
// pass counts the pages of each page set, the second lays them out.

#include "paperwork/print/Upagemodel.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace dbf {
class TTzDbf;
}

// Where a report's records come from. first() and next() move; the field answers are those
// of the current record.
class ReportSource {
public:
    virtual ~ReportSource() = default;
    // False when there is no record.
    virtual bool first() = 0;
    // False when the source is past its last record.
    virtual bool next() = 0;
    virtual bool hasField(const QString& field) const = 0;
    // The field's text, trailing blanks cut; an unknown field reads empty.
    virtual QString text(const QString& field) const = 0;
    // A place to come back to, for looking ahead (groups kept together).
    virtual int position() const = 0;
    virtual void setPosition(int position) = 0;
};

// A table in its current order from its first record. Deleted records are passed over when
// the table hides them, as the table's own browsing does.
class TableSource : public ReportSource {
public:
    explicit TableSource(dbf::TTzDbf& table) : table_(table) {}
    bool first() override;
    bool next() override;
    bool hasField(const QString& field) const override;
    QString text(const QString& field) const override;
    int position() const override;
    void setPosition(int position) override;

private:
    dbf::TTzDbf& table_;
};

// Rows the program feeds: a row count and an answer per field name and row (from 0).
class FedSource : public ReportSource {
public:
    using Answer = std::function<QString(const QString& field, int row)>;
    FedSource(int rows, QStringList fields, Answer answer)
        : rows_(rows), fields_(std::move(fields)), answer_(std::move(answer)) {}
    bool first() override;
    bool next() override;
    bool hasField(const QString& field) const override;
    QString text(const QString& field) const override;
    int position() const override { return row_; }
    void setPosition(int position) override { row_ = position; }

private:
    int rows_;
    QStringList fields_;
    Answer answer_;
    int row_ = 0;
};

struct ReportFont {
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// Arial, the face every document prints in, at a size and style.
inline ReportFont arial(double size, bool bold = false, bool italic = false, bool underline = false)
{
    return {QStringLiteral("Arial"), size, bold, italic, underline};
}

enum class ItemKind {
    Text,      // a fixed text
    Field,     // a field of the current record, through the item's text hook when it has one
    Computed,  // a text the item's compute hook makes each time the band is generated
    Sum,       // the sum of a numeric field over the item's group, or the whole report
    PageSet,   // "Page n of m" of the current page set
    Line,
    Rect,
    Circle,    // an ellipse in the box at pos, size
    Block,     // a sub-report: items the block hook lays out inside the band
};

// What a sub-report block lays out: items from the block's own top-left corner, and the
// height they take (the band grows to hold it).
struct ReportBlock {
    std::vector<PageItem> items;
    double heightMm = 0.0;
};

struct ReportItem {
    QString name;
    ItemKind kind = ItemKind::Text;
    bool visible = true;
    QPointF posMm;
    // Text: width of the box the text is aligned and cut in; 0 for none (see TextItem).
    // Line: the far end is posMm + size. Rect and Circle: the box.
    QSizeF sizeMm;
    double lineWidthMm = kHairlineMm;
    bool filled = false;
    ReportFont font;
    Qt::Alignment align = Qt::AlignLeft;
    QString text;   // Text
    QString field;  // Field and Sum
    QString group;  // Sum: the group summed over; empty for the whole report
    int decimals = 0;  // Sum
    std::function<QString(const QString& value)> textHook;  // Field
    std::function<QString()> compute;                       // Computed
    std::function<ReportBlock()> block;                     // Block
};

enum class BandKind { Title, PageHeader, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

class ReportBand {
public:
    ReportBand(BandKind kind, QString name) : kind_(kind), name_(std::move(name)) {}

    BandKind kind() const { return kind_; }
    const QString& name() const { return name_; }
    double heightMm = 0.0;
    bool visible = true;
    std::vector<ReportItem> items;

    // Each returns the added item for the caller to finish; valid until the next add.
    ReportItem& addText(const QString& name, QPointF posMm, const QString& text, ReportFont font = {});
    ReportItem& addField(const QString& name, QPointF posMm, const QString& field, ReportFont font = {});
    ReportItem& addComputed(const QString& name, QPointF posMm, std::function<QString()> compute,
                            ReportFont font = {});
    ReportItem& addSum(const QString& name, QPointF posMm, const QString& field, const QString& group,
                       ReportFont font = {});
    ReportItem& addPageSet(const QString& name, QPointF posMm, ReportFont font = {});
    ReportItem& addLine(const QString& name, QPointF fromMm, QPointF toMm, double widthMm = kHairlineMm);
    ReportItem& addRect(const QString& name, const QRectF& boxMm, double widthMm = kHairlineMm);
    ReportItem& addCircle(const QString& name, const QRectF& boxMm, double widthMm = kHairlineMm);
    ReportItem& addBlock(const QString& name, QPointF posMm, std::function<ReportBlock()> block);

    // nullptr when the band has no item of that name.
    ReportItem* item(const QString& name);

private:
    BandKind kind_;
    QString name_;
};

struct ReportGroup {
    ReportGroup(QString groupName, QString breakField)
        : name(std::move(groupName)), field(std::move(breakField)),
          header(BandKind::GroupHeader, name + QStringLiteral("Header")),
          footer(BandKind::GroupFooter, name + QStringLiteral("Footer")) {}

    QString name;
    QString field;
    bool newPage = false;          // each group after the first starts on a new page
    bool restartPageNumbers = false;  // each group is a page set of its own
    bool repeatHeader = true;      // the header heads every page the group continues on
    bool keepTogether = false;     // a group that would not fit the rest of the page starts a new one
    ReportBand header;
    ReportBand footer;
};

class Report {
public:
    Report();

    // Paper and margins of the pages made; Letter with 6.35 mm margins to begin with.
    PageModel layout;

    ReportBand title{BandKind::Title, QStringLiteral("Title")};
    ReportBand pageHeader{BandKind::PageHeader, QStringLiteral("PageHeader")};
    ReportBand detail{BandKind::Detail, QStringLiteral("Detail")};
    ReportBand summary{BandKind::Summary, QStringLiteral("Summary")};
    ReportBand pageFooter{BandKind::PageFooter, QStringLiteral("PageFooter")};

    // Groups, outermost first.
    ReportGroup& addGroup(const QString& name, const QString& field);
    ReportGroup* group(const QString& name);

    // Any band or item by name; nullptr when there is none.
    ReportBand* band(const QString& name);
    ReportItem* item(const QString& name);
    // Shows or hides an item or, failing that, a band of that name. False when neither exists.
    bool setVisible(const QString& name, bool visible);

    // --- Hooks ---------------------------------------------------------------------------------
    // At the start of each pass, before anything is laid out.
    std::function<void()> onStartPass;
    // Before a band is generated; it may hide or show items, change the band, or set the
    // detail capacity.
    std::function<void(ReportBand&)> beforeBand;
    std::function<void()> afterDetail;
    std::function<void(ReportGroup&)> beforeGroupHeader;

    // How many detail bands the current page takes (and the pages after it, until changed);
    // 0 for as many as fit.
    void setDetailCapacity(int details) { capacity_ = details < 0 ? 0 : details; }
    int detailCapacity() const { return capacity_; }

    // While running: pages counted from 1 in the whole report and within the current page set,
    // and the pages of the current page set (0 in a first pass).
    int pageNumber() const { return pageNo_; }
    int pageInSet() const { return pageInSet_; }
    int pagesInSet() const;
    int pass() const { return pass_; }
    // The page set's description: "Page 2 of 3" ("Page 2" when the count is not known yet).
    QString pageSetText() const;

    // Lays the report out from the source's first record.
    PageModel run(ReportSource& source);

    // The same report as fixed-length text: one line per detail band, the band's visible texts
    // at columns taken from their positions (charWidthMm to a column), no ruling. Every line has
    // the width of the printable area in columns.
    QStringList runText(ReportSource& source, double charWidthMm = 2.54);

private:
    struct Pass;
    void runPass(ReportSource& source, Pass& pass);

    std::vector<std::unique_ptr<ReportGroup>> groups_;
    int capacity_ = 0;
    int pageNo_ = 0;
    int pageInSet_ = 0;
    int setIndex_ = 0;
    int pass_ = 0;
    std::vector<int> setPages_;  // pages of each page set, from the first pass

    friend struct ReportRunner;
};

// Strikes through every text of the detail band on the records struck() answers true for,
// asked as each detail band is generated (the source stands on its record then). It wraps the
// report's beforeBand hook, so it is set once the layout has set its own hooks.
void strikeThroughDetails(Report& report, std::function<bool()> struck);
