#pragma once

// TJudgLabels: "Judge Labels", address labels for the judges ticked in a check list of every
// judge record. The list follows the judges table's order (Last Name or State from the Index
// menu); each line ends with the record number at character 72, which is how a ticked line is
// matched back to its judge. Labels print from the chosen slot of an address label sheet, or
// go to the preview (which prints and saves PDF). Opened modally from the judges window.
//
// The rules the window follows are plain functions below, shared with the command line.

#include "paperwork/labels/Ulabelsheet.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <set>
#include <string>
#include <vector>

class Prompter;
class QAction;
class QLabel;
class QListWidget;
class QPushButton;
class TLabelSlotPicker;
class Tdmod;
struct PrintRequest;

namespace dbf {
class TTzDbf;
}

// The record number of a check-list line starts at this character, counted from 1.
inline constexpr int kJudgeLabelNumberColumn = 72;

// The check-list line of the judges table's current record, laid out for the order tag (any
// case): by state the state comes first, by name (and by judge number, which leads with the
// number instead) the name does; a name too long for its room is cut so the record number
// still starts at kJudgeLabelNumberColumn.
QString judgeLabelLine(const dbf::TTzDbf& judges, const std::string& tag);
// The record number a line carries; 0 when it carries none.
int judgeLabelRecordNumber(const QString& line);

struct JudgeLabelRecord {
    QString name;     // "First Last"
    QString address;
    QString cityLine; // "City, ST       zip"
    QString country;
    friend bool operator==(const JudgeLabelRecord&, const JudgeLabelRecord&) = default;
};

// The labels of the ticked record numbers, walking the table from its first record in its
// current order and leaving out judges marked deleted. The table is back on its record after.
std::vector<JudgeLabelRecord> judgeLabelRecords(dbf::TTzDbf& judges, const std::set<int>& ticked);
void layJudgeLabel(Page& label, const JudgeLabelRecord& record);
LabelRun printJudgeLabels(const std::vector<JudgeLabelRecord>& records, int startButton, LabelSheet& sheet);

// The labels of the judges with these numbers (every judge not marked deleted when the list is
// empty), in the order of tag, written as a PDF from start slot startButton. An error text, or
// empty when the file was written; a number no judge has is an error.
QString writeJudgeLabelsPdf(Tdmod& dm, const std::string& tag, const QStringList& judgeNumbers, int startButton,
                            const QString& pdfPath);

inline const QString kJudgeLabelsDoneText = QStringLiteral("All done");
// The window's caption, and the title of its print job and PDF.
inline const QString kJudgeLabelsTitle = QStringLiteral("Judge Labels");

class TJudgLabels : public QDialog {
public:
    using PrintSink = std::function<bool(const PageModel&, const PrintRequest&)>;
    using ModalRunner = std::function<int(QDialog&)>;

    // dm and prompter outlive the window. The judges table is opened when it is not (throws
    // dbf::DbfError when it cannot be); its order and record are put back when the window goes.
    TJudgLabels(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
    ~TJudgLabels() override;

    void setPrintSink(PrintSink sink) { printSink_ = std::move(sink); }
    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

    // The window's controls, for the tests that work them.
    QListWidget* checkList() const { return list_; }
    TLabelSlotPicker* slotPicker() const { return picker_; }
    QPushButton* selectAllButton() const { return selectAll_; }
    QPushButton* selectOppositeButton() const { return opposite_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* previewButton() const { return preview_; }
    QPushButton* cancelButton() const { return cancel_; }
    // "Selected records = 3"
    QString selectedText() const;
    // A menu command by its caption; nullptr if none.
    QAction* command(const QString& caption) const;

    // What the buttons and menu commands do.
    void OrderClick(const std::string& tag);
    void SelectAllClick();
    void SelectOppositeClick();
    void PrintClick();
    void PreviewClick();

private:
    void fillList();
    void countSelected();
    std::set<int> tickedRecords() const;
    LabelRun layOut();

    Tdmod& dm_;
    Prompter& prompter_;
    PrintSink printSink_;
    ModalRunner runModal_;
    std::string savedTag_;
    int savedRecNo_ = 0;
    QListWidget* list_ = nullptr;
    TLabelSlotPicker* picker_ = nullptr;
    QLabel* selected_ = nullptr;
    QPushButton* selectAll_ = nullptr;
    QPushButton* opposite_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::vector<QAction*> commands_;
};
