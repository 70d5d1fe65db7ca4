#pragma once

// TClassSheetForm: the window a class sheet (the gate steward sheets, the posting of
// placements) is printed from: the day's classes ticked under a row of buttons, the breed
// names long or short, and "Preview && Print", which lays out the ticked classes and shows
// them in the preview. Each sheet's window gives its pages and any buttons or options of its own.

#include "paperwork/print/Upagemodel.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <vector>

class Prompter;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class TClassTicks;
class Tdmod;
struct PrintRequest;

class TClassSheetForm : public QDialog {
public:
    // Shows a modal window (the preview); exec() unless a test puts in its own.
    using ModalRunner = std::function<int(QDialog&)>;
    using PrintSink = std::function<bool(const PageModel&, const PrintRequest&)>;

    // Re-arms the judge messages and closes the results table.
    ~TClassSheetForm() override;

    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }
    // Where the preview's print button sends its job.
    void setPrintSink(PrintSink sink) { printSink_ = std::move(sink); }

    TClassTicks* ticks() const { return ticks_; }
    QRadioButton* longButton() const { return long_; }
    QRadioButton* shortButton() const { return short_; }
    QPushButton* previewButton() const { return preview_; }

    void PreviewPrintClick();

protected:
    // dm (with a show open) and prompter outlive the window. The preview is titled
    // reportTitle; ownButtons stand in the top row between "Preview && Print" and "Close".
    TClassSheetForm(Tdmod& dm, Prompter& prompter, const QString& reportTitle, const QStringList& ownButtons,
                    QWidget* parent);

    // The window's own buttons, in the order given, from 0.
    QPushButton* ownButton(int index) const { return own_.at(static_cast<size_t>(index)); }
    // Puts an option of the window's own under the breed names.
    void addOption(QWidget* option);
    // Tells when no class is ticked.
    bool anyTicked();
    // The sheet of the ticked classes; may throw dbf::DbfError.
    virtual PageModel tickedPages() = 0;

    Tdmod& dm_;
    Prompter& prompter_;

private:
    QString reportTitle_;
    ModalRunner runModal_;
    PrintSink printSink_;
    TClassTicks* ticks_ = nullptr;
    QRadioButton* long_ = nullptr;
    QRadioButton* short_ = nullptr;
    QPushButton* preview_ = nullptr;
    std::vector<QPushButton*> own_;
    QVBoxLayout* panel_ = nullptr;
    QLabel* busy_ = nullptr;
};
