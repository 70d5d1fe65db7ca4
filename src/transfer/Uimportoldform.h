#pragma once

// TImportOldForm1: "Import Master Databases From Version 1x". The first version's data folder
// is found with Browse (it has no fixed place on this computer); Import Data then appends the
// ticked first-version tables to the current ones and shows how many records each gained.
// Made for each use; it keeps its place in gendefs.ini.

#include <QDialog>
#include <QDir>

#include <functional>
#include <vector>

class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Tdmod;

class TImportOldForm1 : public QDialog {
public:
    // Runs the folder chooser; exec() unless a test puts in its own.
    using ModalRunner = std::function<int(QDialog&)>;

    // dm and prompter outlive the window. Browse starts looking in startFolder.
    TImportOldForm1(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr,
                    const QString& startFolder = QDir::homePath());

    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

    // Opening: no folder to import from yet, so Import Data waits for Browse, which has the
    // focus; every table ticked, no result shown.
    void activate();

    void BrowseClick();
    void ImportDataClick();

    // The folder the tables are imported from; empty until Browse found one.
    QString importFolder() const { return importFolder_; }

    QLineEdit* folderBox() const { return folderBox_; }
    QLabel* statusLine() const { return status_; }
    QLabel* instructionLine() const { return instruction_; }
    QLabel* processingLine() const { return processing_; }
    QPushButton* browseButton() const { return browse_; }
    QPushButton* importButton() const { return import_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The tick box and result line of each table, in import order.
    const std::vector<QCheckBox*>& tickBoxes() const { return ticks_; }
    const std::vector<QLabel*>& resultLines() const { return results_; }

private:
    void setStatus(const QString& text, bool red);

    Tdmod& dm_;
    Prompter& prompter_;
    ModalRunner runModal_;
    QString startFolder_;
    QString importFolder_;
    QLineEdit* folderBox_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* instruction_ = nullptr;
    QLabel* processing_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::vector<QCheckBox*> ticks_;
    std::vector<QLabel*> results_;
};
