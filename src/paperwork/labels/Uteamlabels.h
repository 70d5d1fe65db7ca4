#pragma once

// Team number labels and check-in envelope labels for the check-in desk. Each is built in two
// steps so a window can show its counts between them: the records are gathered from the open
// show's entries into an in-memory table (a vector here), then laid out on a label sheet.
//
// The builders walk the show's entry table in the order they need and put its order and
// current record back afterwards. They throw dbf::DbfError only for a damaged table file.

#include "paperwork/labels/Ulabelsheet.h"
#include "paperwork/labels/Ulabelstock.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

class Tdmod;

enum class LabelKind { TeamNumbers, CheckIn };

enum class TeamLabelOrder { ByOwner, Numerical };
// One label per entry, one for each day the entry has a class, or one per entry of one day.
enum class TeamLabelCount { OnePerEntry, EachDayEntered, OneDay };

// The choices of both label windows; the check-in labels use only startButton (they always
// print on the address stock).
struct LabelOptions {
    LabelStockId stock = LabelStockId::Avery5160;  // Avery5160 or Avery5163
    TeamLabelOrder order = TeamLabelOrder::ByOwner;
    bool callName = false;
    bool regNumber = true;
    bool ownerName = true;
    TeamLabelCount count = TeamLabelCount::OnePerEntry;
    int day = 1;          // for TeamLabelCount::OneDay
    int startButton = 1;  // slot of the stock the first label goes to, in reading order
};

// A record of the team label table (virtarm.dbf); a field not chosen stays empty.
struct TeamLabelRecord {
    QString armband;
    QString reg;
    QString callname;
    QString owner;  // "First Last"
    friend bool operator==(const TeamLabelRecord&, const TeamLabelRecord&) = default;
};

// A record of the check-in label table (vcheck.dbf).
struct CheckInLabelRecord {
    QString owner;               // "Last, First"
    std::array<QString, 5> dogs; // team number + two blanks + registered name; blank when unused
    friend bool operator==(const CheckInLabelRecord&, const CheckInLabelRecord&) = default;
};

inline constexpr int kCheckInDogsPerLabel = 5;
inline const QString kNoRecordsCreatedText = QStringLiteral("No Records Created!!!!");

// The team labels of the open show's entries not marked deleted, in the chosen order. Makes
// virtarm.dbf in the program data folder, empty, when it is missing.
std::vector<TeamLabelRecord> buildTeamLabels(Tdmod& dm, const LabelOptions& options);

// " Missing Team Numbers! Rec # 7\r\n  Continue with creating Labels?"
QString missingTeamNumbersQuestion(int recNo);
// The check-in labels: one per run of consecutive entries (name order, deleted ones left out)
// with the same "Last, First", listing its first five dogs. When an entry has no team number
// the user is asked whether to go on; nullopt when the answer is No.
std::optional<std::vector<CheckInLabelRecord>> buildCheckInLabels(Tdmod& dm);

// The label layouts, one label from its top-left corner.
void layTeamLabel(Page& label, const TeamLabelRecord& record, const LabelOptions& options);
void layCheckInLabel(Page& label, const CheckInLabelRecord& record);
// The number alone, printed larger: only on the address stock in numerical order with no
// other field on the label.
bool bigTeamNumber(const LabelOptions& options);

// The label runs on a sheet made for labelStockFor(kind, options); the caller may set its hooks
// beforehand (a window's abort and event pumping through setBetweenLabels). The start slot is
// set here; the team label layout follows the sheet's stock.
LabelRun printTeamLabels(const std::vector<TeamLabelRecord>& records, const LabelOptions& options,
                         LabelSheet& sheet);
LabelRun printCheckInLabels(const std::vector<CheckInLabelRecord>& records, int startButton, LabelSheet& sheet);

// The title of a kind of label's document: its window's caption, its print job's and PDF's
// title.
QString labelDocumentTitle(LabelKind kind);
// The stock a kind of label prints on with these options.
LabelStockId labelStockFor(LabelKind kind, const LabelOptions& options);
// The count lines of the windows: "12  Records", "2 sheets" ("1 sheet").
QString labelRecordsText(int records);
QString labelSheetsText(const SheetCounts& counts);

// Builds the labels of the open show and writes them as a PDF. Returns an error text, or an
// empty text when the file was written. A check-in run the user stopped at the missing team
// number question gives kNoRecordsCreatedText.
QString writeLabelsPdf(Tdmod& dm, LabelKind kind, const LabelOptions& options, const QString& pdfPath);
