#pragma once

// The exhibitor index at the back of the catalogue: every owner of the show in name order with
// address, breed in brackets and team numbers, grouped under letter headings. It is printed in
// two formats (a booklet of two half pages to a landscape sheet, or a full portrait page) and
// can be composed as rich text for a word processor.
//
// The printed pages follow the printer's own arithmetic at 600 dpi (line height, lines per
// page, the halves' edges, wrapping by the width of "x") and are then placed in a page model,
// so the printer, the preview and a PDF get the same pages. A few things are added to keep the
// sheet clean: a wrapped line is also kept to the width its characters really take, an owner's
// name wider than the half goes on as many lines as it needs, the title is centred in its line
// and the skipped line above it, and no line of the full page runs into the page number.

#include "paperwork/list/Ulisting.h"
#include "paperwork/print/Upagemodel.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Prompter;
class QButtonGroup;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;
class TListForm;
class Tdmod;
struct PrintRequest;

inline const QString kExhibitorIndexCaption = QStringLiteral("Exhibitor Index");
inline const QString kPreviewExhibitorIndexCaption = QStringLiteral("Preview Exhibitor Index");
inline const QString kExhibitorsIndexTitle = QStringLiteral("Exhibitors Index");

enum class IndexFormat { Booklet, FullPage };
enum class LetterSeparation { Letters, BlankLine, None };

// One owner's block: the key ("Smith, Ann" or, when the dog has co-owners, "Smith, Ann, Bob
// Smith"), the details (address, city, state, zip, the phone when asked for, "[breed]") and
// "Entries:  " with the team numbers.
struct IndexBlock {
    QString key;
    QString details;
    QString entries;

    bool operator==(const IndexBlock&) const = default;
};

// The choices of the two windows. The last four are the print window's alone.
struct IndexChoices {
    bool teamNumbers = true;
    bool phones = false;
    bool shortBreeds = false;
    bool capsNames = false;
    bool clubName = false;
    bool showDates = false;
    LetterSeparation separation = LetterSeparation::Letters;
    bool boldNames = false;
    int firstPage = 1;
    bool startRight = false;       // booklet: the first page is the first sheet's right half
    bool clubInfoEachPage = false; // repeat the club name and dates at the top of every page
};

// The open show's blocks: entries in name order, deleted ones passed by, consecutive entries
// with the same key forming one block. With enteredOnly, entries without any class ticked are
// left out. The entry table's order, record and hidden-deletes setting are put back and it is
// left at its first record; the owners table is not moved.
std::vector<IndexBlock> exhibitorIndexBlocks(Tdmod& dm, bool phones, bool shortBreeds, bool enteredOnly);

// The front of a text that goes on one line of at most limit characters: it ends after the
// last blank, comma, hyphen or full stop within the limit, and a further one of these right
// after the break is dropped. A text with none of them within the limit is cut at the limit.
// A limit below 1 gives an empty line and the whole text as the rest.
struct IndexCut {
    QString line;
    QString rest;

    bool operator==(const IndexCut&) const = default;
};
IndexCut cutIndexLine(const QString& text, int limit);

// Where the printed index goes on a sheet, in millimetres from the printable area's corner.
struct IndexHalf {
    double leftMm = 0.0;
    double rightMm = 0.0;
};
struct IndexGeometry {
    double lineHeightMm = 0.0;  // h
    int linesPerPage = 0;       // L: the last line a text goes on
    double topMm = 0.0;         // line n is drawn at n x h + top
    double footerYMm = 0.0;     // where "Page n" goes
    IndexHalf left;             // the full page's text area in full-page format
    IndexHalf right;            // booklet only
    double indentMm = 0.0;      // continuation lines start this far in from the half's left edge
    double keyGapMm = 0.0;      // from the end of the owner's name to the text
};
IndexGeometry indexGeometry(IndexFormat format, const PageModel& sheet);
// An empty sheet of the format: Letter, landscape for the booklet.
PageModel indexSheet(IndexFormat format);

struct IndexPages {
    PageModel model;
    int firstPage = 1;
    int lastPage = 1;   // the number of the last half (or page) printed
    bool aborted = false;
};

// Lays the blocks out on pages. keepGoing is asked before every block; answering false stops
// the run there (aborted).
IndexPages exhibitorIndexPages(const std::vector<IndexBlock>& blocks, IndexFormat format, const IndexChoices& choices,
                               const QString& clubName, const QString& showDates,
                               const std::function<bool()>& keepGoing = {});

// The club name the index prints ("Unknown" when the settings have none) and the show's dates.
QString indexClubName(const Tdmod& dm);

// The open show's index as printed; the entry table is left as exhibitorIndexBlocks leaves it.
IndexPages exhibitorIndexOfShow(Tdmod& dm, IndexFormat format, const IndexChoices& choices,
                                const std::function<bool()>& keepGoing = {});
// Writes it as a PDF; an error text, or empty when written.
QString writeExhibitorIndexPdf(Tdmod& dm, IndexFormat format, const IndexChoices& choices, const QString& path);

// The rich-text index: no pages, no class filter. Used by the preview window and the command
// line.
Listing exhibitorIndexListing(const std::vector<IndexBlock>& blocks, const IndexChoices& choices,
                              const QString& clubName, const QString& showDates);
Listing exhibitorIndexListingOfShow(Tdmod& dm, const IndexChoices& choices);

// TExhibitorIndexForm: the print window, in booklet or full-page mode.
class TExhibitorIndexForm : public QDialog {
public:
    using PrintSink = std::function<bool(const PageModel&, const PrintRequest&)>;
    using ModalRunner = std::function<int(QDialog&)>;

    // dm (with a show open) and prompter outlive the window.
    TExhibitorIndexForm(Tdmod& dm, Prompter& prompter, IndexFormat format, QWidget* parent = nullptr);
    ~TExhibitorIndexForm() override;

    void setPrintSink(PrintSink sink) { printSink_ = std::move(sink); }
    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

    IndexFormat format() const { return format_; }
    IndexChoices choices() const;
    bool printing() const { return printing_; }

    QPushButton* printButton() const { return print_; }
    QPushButton* previewButton() const { return preview_; }
    QSpinBox* firstPageBox() const { return firstPage_; }

    void PrintClick();
    void PreviewClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Tdmod& dm_;
    Prompter& prompter_;
    IndexFormat format_;
    PrintSink printSink_;
    ModalRunner runModal_;
    bool printing_ = false;
    bool abortRequested_ = false;
    QButtonGroup* teamNumbers_ = nullptr;
    QButtonGroup* bold_ = nullptr;
    QButtonGroup* caps_ = nullptr;
    QSpinBox* firstPage_ = nullptr;
    QButtonGroup* side_ = nullptr;
    QButtonGroup* club_ = nullptr;
    QButtonGroup* dates_ = nullptr;
    QButtonGroup* clubInfo_ = nullptr;
    QButtonGroup* phones_ = nullptr;
    QButtonGroup* shortBreeds_ = nullptr;
    QButtonGroup* separation_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* preview_ = nullptr;
};

// TViewExhibitorsForm: the list window whose tool bar and text area appear once "Preview" is
// pressed; the index is then composed with the window's choices.
std::unique_ptr<TListForm> newViewExhibitorsForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
