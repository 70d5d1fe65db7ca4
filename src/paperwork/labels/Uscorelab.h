#pragma once

// Score sheet labels: one label per dog per chosen class run of one show day, for the dog's
// score sheet, naming the dog, the class with its own division and the judge. Levels print both
// divisions of a run together in team-number order; classes follow one another on the sheets
// without a break. The rows are gathered into the score-label work table (vScorLab2) first, so
// the window can show the counts before the labels are laid on Avery 5160 sheets.
//
// TScoreLabels2 is the window, "Score Sheet Labels": the class selection, then the label-sheet
// view with the counts, the start slot and "Return To Classes".

#include "paperwork/labels/Ulabelsheet.h"
#include "paperwork/labels/Ulabelsheetview.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class Prompter;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TClassTicks;
class TLabelSlotPicker;
class Tdmod;
struct PrintRequest;

inline const QString kScoreLabelsTitle = QStringLiteral("Score Sheet Labels");

struct ScoreLabelChoice {
    int day = 1;
    QStringList classKeys;        // "L1R1", ... in the order of the day's class list
    bool shortBreedNames = true;
    int startButton = 1;          // the slot of the sheet the first label goes to
};

// Empties the score-label work table and fills it with a row per entry and chosen class run
// of the day (entries marked deleted left out). An entry without a team number, or a second
// row of one team number in a class run, is told through the data module's prompter and left
// out. Returns the rows; the table ends at its first row in its report order.
int buildScoreLabelRows(Tdmod& dm, const ScoreLabelChoice& choice);

// What one label shows.
struct ScoreLabelTexts {
    QString date, reg, armband, judge, breed, jumpHeight, classText, callName, club;
};

// "Level 1 - A  Run - 1" for a level, "JR Novice - Run - 2" for the other classes.
QString scoreLabelClassText(const QString& lkey, const QString& division, const QString& run);
void layScoreLabel(Page& label, const ScoreLabelTexts& texts);

// Lays the rows of the work table, in its report order, on the sheet (its start slot set by
// the caller); the day's date and the judges come from the open show.
LabelRun printScoreLabels(Tdmod& dm, int day, const QString& club, LabelSheet& sheet);

// Builds the rows and writes the labels as a PDF; an error text, or an empty text when the
// file was written.
QString writeScoreLabelsPdf(Tdmod& dm, const ScoreLabelChoice& choice, const QString& pdfPath);

class TScoreLabels2 : public QDialog {
public:
    using PrintSink = std::function<bool(const PageModel&, const PrintRequest&)>;
    using ModalRunner = std::function<int(QDialog&)>;
    // Called between labels while printing with the labels printed so far; lets a test press
    // "Abort Printing" at a chosen label.
    using BetweenLabels = std::function<void(int printed)>;

    // dm (with a show open) and prompter outlive the window. The club name is read here.
    TScoreLabels2(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
    // Re-arms the judge messages.
    ~TScoreLabels2() override;

    void setPrintSink(PrintSink sink) { printSink_ = std::move(sink); }
    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }
    void setBetweenLabels(BetweenLabels hook) { betweenLabels_ = std::move(hook); }

    ScoreLabelChoice choice() const;
    bool showingSheet() const;
    bool printing() const { return running_ != nullptr; }
    int rows() const { return rows_; }

    TClassTicks* ticks() const { return ticks_; }
    QRadioButton* longButton() const { return long_; }
    QRadioButton* shortButton() const { return short_; }
    TLabelSlotPicker* slotPicker() const { return sheet_->slotPicker(); }
    QPushButton* returnButton() const { return return_; }
    QString recordsText() const { return sheet_->recordsText(); }
    // "You will need  2 sheets of labels"
    QString sheetsText() const { return sheet_->sheetsText(); }
    // Empty while the last-sheet line is hidden.
    QString lastSheetText() const { return sheet_->lastSheetText(); }

    void GetDataClick();
    void PrintClick();
    void PreviewClick();
    // "Cancel" / "Return To Classes": back to the classes; "Abort Printing" while printing.
    void ReturnClick();

    void reject() override;

private:
    QWidget* makeSelectionView();
    QWidget* makeSheetView();

    Tdmod& dm_;
    Prompter& prompter_;
    PrintSink printSink_;
    ModalRunner runModal_;
    BetweenLabels betweenLabels_;
    QString club_;
    int rows_ = 0;
    int day_ = 1;  // of the rows gathered
    LabelSheet* running_ = nullptr;
    QStackedWidget* views_ = nullptr;
    TClassTicks* ticks_ = nullptr;
    QRadioButton* long_ = nullptr;
    QRadioButton* short_ = nullptr;
    TLabelSheetView* sheet_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* return_ = nullptr;
};
