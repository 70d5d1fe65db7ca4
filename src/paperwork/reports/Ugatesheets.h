#pragma once

// The gate steward sheets: for each chosen class of one day, the entered dogs by team number
// with call name, jump height, food, division, owner and breed and an empty Score column, each
// class on new pages padded with blank ruled rows to whole pages of 36. The same rows, without
// blank rows and without ruling, can be sent to GateInfo.txt in the shows folder.
//
// TRallyGatePrtForm1 is the window: made for each use from the main menu, shown modally. The
// builders and writers below serve it, the command line and the tests alike.

#include "paperwork/print/Upagemodel.h"
#include "paperwork/reports/Uclasssheetform.h"

#include <QStringList>

class Prompter;
class QCheckBox;
class QPushButton;
class Report;
class Tdmod;

inline constexpr int kGateRowsPerPage = 36;
inline const QString kGateInfoFileName = QStringLiteral("GateInfo.txt");
inline const QString kGateSheetsTitle = QStringLiteral("Gate Steward Sheets");

// What the window's choices come to.
struct GateSheetChoice {
    int day = 1;
    QStringList classKeys;  // "L1R1", ... in the order of the day's class list
    bool shortBreedNames = false;
    // The dogs marked absent at the check-in at the ring struck through (not in the text form).
    bool strikeAbsent = false;
};

// Empties the judge's book work table and fills it class after class; with filler rows each
// class is padded to whole pages. Entries without a team number or with one listed already
// are told through the data module's prompter and left out. Returns the rows of entries
// (fillers not counted); the table ends at its first row in its report order.
int buildGateSheetRows(Tdmod& dm, const GateSheetChoice& choice, bool withFillers);

// The report over the rows in dm.vRallybk. The club name is given; the date, the class and
// its judge are taken from each row (the judge look-ups tell a missing judge once, through
// the data module).
void layGateSheetReport(Report& report, Tdmod& dm, const QString& clubName);

// Builds the rows (with fillers) and lays out the pages; reads the club name.
PageModel gateSheetPages(Tdmod& dm, const GateSheetChoice& choice);
// The plain-text form: one fixed-length line per entry (class key, then the printed fields at
// the columns of their positions), no blank rows, no ruling.
QStringList gateSheetLines(Tdmod& dm, const GateSheetChoice& choice);

// Writes the plain-text form to path through a temporary file. An error text naming the file,
// or an empty text when it was written.
QString writeGateInfo(Tdmod& dm, const GateSheetChoice& choice, const QString& path);
// GateInfo.txt in the shows folder.
QString gateInfoPath(const Tdmod& dm);
// "        All Done!\r\nData (without lines) is in File: ..." naming the file written.
QString gateInfoDoneText(const Tdmod& dm);

// Writes the sheets as a PDF; an error text, or an empty text when the file was written.
QString writeGateSheetsPdf(Tdmod& dm, const GateSheetChoice& choice, const QString& pdfPath);

class TRallyGatePrtForm1 : public TClassSheetForm {
public:
    // dm (with a show open) and prompter outlive the window.
    TRallyGatePrtForm1(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);

    GateSheetChoice choice() const;
    QPushButton* sendButton() const { return send_; }
    QCheckBox* strikeAbsentBox() const { return strike_; }

    void SendToFileClick();

private:
    PageModel tickedPages() override;

    QPushButton* send_ = nullptr;
    QCheckBox* strike_ = nullptr;
};
