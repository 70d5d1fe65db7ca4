#pragma once

// The posting of placements: for each chosen class of one day, every dog by team number with
// call name, division, owner, breed, its score and its place 1 to 5 as stored in the show's
// results, each class on new pages padded with blank ruled rows to whole pages of 36. The
// sheet prints what Calculate Placings stored; it ranks nothing itself. A dog whose qualifying
// score completes its title (Utitles.h) has kTitleMark beside its place, and a page with such a
// mark says at its foot what it means.
//
// TPrtPlacingsForm1 is the window of the main menu; score input prints its loaded class
// through postingClassPages. The builders below serve both, the command line and the tests.

#include "paperwork/print/Upagemodel.h"
#include "paperwork/reports/Uclasssheetform.h"

#include <QStringList>

class Prompter;
class Tdmod;

inline constexpr int kPostingRowsPerPage = 36;
inline const QString kPostingTitle = QStringLiteral("Posting Results Of Placements");
// Beside the place of a dog whose qualifying score completes its title at the class's level.
inline const QString kTitleMark = QStringLiteral("TITLE");

// What the window's choices come to.
struct PostingChoice {
    int day = 1;
    QStringList classKeys;  // "L1R1", ... in the order of the day's class list
    bool shortBreedNames = false;
};

// Reads the club name, empties vrallybk and fills it class after class with the entries and
// their results, each class padded to whole pages, then lays out the pages. The show's results
// are opened when they are not open; when they are, they are used as they stand (a filter on
// them restricts the scores found) and left in the order they were in. Builder and judge
// messages, and the shows title progress had to leave out, go to the data module's prompter. Throws dbf::DbfError when a table cannot be opened.
PageModel postingPages(Tdmod& dm, const PostingChoice& choice);

// The posting of one class run of a day ("L1R3") with long breed names, as score input prints
// its loaded class; the same rules as postingPages.
PageModel postingClassPages(Tdmod& dm, int day, const QString& classKey);

// Writes the posting as a PDF; an error text, or an empty text when the file was written.
QString writePostingPdf(Tdmod& dm, const PostingChoice& choice, const QString& pdfPath);

class TPrtPlacingsForm1 : public TClassSheetForm {
public:
    // dm (with a show open) and prompter outlive the window.
    TPrtPlacingsForm1(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);

    PostingChoice choice() const;

private:
    PageModel tickedPages() override;
};
