#pragma once

// Exhibitor confirmation slips: three to a Letter sheet for window envelopes, for the whole
// open show, one owner or one dog; the print window TExhSlipsForm; and confirmations in bulk,
// one PDF per exhibitor with a mail-merge list beside them.

#include "paperwork/labels/Ulabelsheet.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class GenDefs;
class Prompter;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TDataSource;
class TDbNavigator;
class TRecordGrid;
class TTableModel;
class Tdmod;
struct PrintRequest;

struct SlipChoice {
    enum class Which { All, Owner, Dog };
    Which which = Which::All;
    QString ownerId;  // with Owner: the owner number as stored
    QString reg;      // with Dog: the registration number, trimmed
};

// The slips of the open show as one PDF (all entries, one owner's, or one dog's); an
// error text, or empty when written.
// The show table is walked meanwhile and given back its order and record afterwards; nothing
// matching the choice is an error and writes no file.
QString writeSlipsPdf(Tdmod& dm, const SlipChoice& choice, const QString& pdfPath);

inline const QString kSlipsTitle = QStringLiteral("Print Exhibitor Slips");
inline const QString kDefaultCorrectionLine =
    QStringLiteral("Any Errors?  Please CONTACT the Show Secretary  as soon as possible.");
inline const QString kNoShowOpenText = QStringLiteral("No show is open.");

// The texts every slip of a run shares, from the settings.
struct SlipTexts {
    QString clubName;
    QString correctionLine;  // Line1, or kDefaultCorrectionLine while it is "Unknown"
    QString secretaryLine;   // name, e-mail, phone, address, city, state and zip
};
SlipTexts slipTexts(const GenDefs& settings);

// Entry recNo of the open show as a slip, laid out from the slip's top-left corner: the dog
// from the entry and the dog master, the address from the owners table, its country on a line
// of its own unless it is the club's own (all left blank when the entry's owner is not there:
// a stranger's address would send the slip to the wrong house).
void laySlip(Page& slip, Tdmod& dm, int recNo, const SlipTexts& texts);

// The slips of a choice, one per entry not marked deleted, walking the show table from its
// first record in name order (registration-number order for one dog) from the sheet's first
// slot. The caller may set the sheet's between-labels hook (and abort the sheet from it);
// the before-label hook is set here. The table's order and position are given back.
LabelRun printSlips(Tdmod& dm, const SlipChoice& choice, LabelSheet& sheet);

// --- Confirmations in bulk ---------------------------------------------------------------------

struct ConfirmationFiles {
    QString error;              // empty when everything was written
    QStringList written;        // full paths: one PDF per exhibitor, then mailmerge.csv
    QStringList withoutEmail;   // "Ann Smith (00012)" of exhibitors with no usable address
};

inline const QString kMailMergeFile = QStringLiteral("mailmerge.csv");

// A file name (without extension) made only of letters, digits, blanks turned to '_', '-'
// and '_', never empty, never starting with '-', at most 60 characters.
QString safeFileStem(const QString& text);

// One PDF per exhibitor (owner number) of the open show holding all that exhibitor's slips,
// named by the owner's name and number, and mailmerge.csv (owner, email, file: the exhibitors
// with an e-mail address) into outDir, which is made when missing.
ConfirmationFiles writeConfirmations(Tdmod& dm, const QString& outDir);

// The main window's command: asks for the folder, writes, and tells what was written and
// who has no e-mail address.
void writeConfirmationsInteractive(Tdmod& dm, Prompter& prompter);

// --- The print window --------------------------------------------------------------------------

class TExhSlipsForm : public QDialog {
public:
    using PrintSink = std::function<bool(const PageModel&, const PrintRequest&)>;
    using ModalRunner = std::function<int(QDialog&)>;
    // Called between slips while printing with the slips printed so far; lets a test press
    // "Abort Printing" at a chosen slip.
    using BetweenSlips = std::function<void(int printed)>;

    // dm and prompter outlive the window. The show table's and owners table's orders are
    // given back when the window goes.
    TExhSlipsForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
    ~TExhSlipsForm() override;

    void setPrintSink(PrintSink sink) { printSink_ = std::move(sink); }
    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }
    void setBetweenSlips(BetweenSlips hook) { betweenSlips_ = std::move(hook); }

    SlipChoice::Which which() const { return which_; }
    void choose(SlipChoice::Which which);
    bool printing() const { return running_ != nullptr; }

    // The last text searched for by Find, kept while the program runs.
    static QString& lastFindText();

    QRadioButton* choiceButton(SlipChoice::Which which) const;
    QPushButton* printButton() const { return print_; }
    QPushButton* previewButton() const { return preview_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* findButton() const { return find_; }
    QWidget* lowerPanel() const { return lower_; }
    QLabel* selectCaption() const { return caption_; }
    QLabel* selectHint() const { return hint_; }
    TRecordGrid* grid() const { return grid_; }
    TTableModel* gridModel() const { return model_; }

    void PrintClick();
    void PreviewClick();
    void CloseClick();
    void FindClick();

    void reject() override;

private:
    SlipChoice captureChoice() const;
    bool showOpen();

    Tdmod& dm_;
    Prompter& prompter_;
    PrintSink printSink_;
    ModalRunner runModal_;
    BetweenSlips betweenSlips_;
    SlipChoice::Which which_ = SlipChoice::Which::All;
    LabelSheet* running_ = nullptr;
    std::string showTag_;
    std::string ownersTag_;
    bool showWasOpen_ = false;
    TDataSource* source_ = nullptr;
    QGroupBox* choices_ = nullptr;
    QRadioButton* all_ = nullptr;
    QRadioButton* owner_ = nullptr;
    QRadioButton* dog_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* close_ = nullptr;
    QWidget* lower_ = nullptr;
    QLabel* caption_ = nullptr;
    QLabel* hint_ = nullptr;
    TDbNavigator* navigator_ = nullptr;
    TTableModel* model_ = nullptr;
    TRecordGrid* grid_ = nullptr;
    QPushButton* find_ = nullptr;
};
