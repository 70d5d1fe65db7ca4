#pragma once

// TImportEntriesForm, "Import Entries (CSV)": an online-entry service's export read into the
// open show. The file's columns beside our fields and its class texts beside the show's class
// runs (first guessed, or as a saved mapping has them), a preview of every entry with what is
// new, known, skipped or wrong, and nothing written until Import; then the summary.

#include "data/Ucsvfile.h"
#include "entry/Uonlineimport.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class Prompter;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;
class Tdmod;

class TImportEntriesForm : public QDialog {
public:
    // A show must be open.
    TImportEntriesForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
    ~TImportEntriesForm() override;

    // Reads a file as Choose File… does; false (told) when it is no CSV export.
    bool openFile(const QString& path);

    QLineEdit* fileBox() const { return fileBox_; }
    QLabel* fileInfoLine() const { return fileInfo_; }
    QPushButton* chooseButton() const { return choose_; }
    QComboBox* mappingBox() const { return mappingBox_; }
    QTabWidget* tabs() const { return tabs_; }
    QTableWidget* columnTable() const { return columns_; }
    QTableWidget* classTable() const { return classes_; }
    QTableView* previewTable() const { return previewView_; }
    QLabel* detailLine() const { return detail_; }
    QLabel* statusLine() const { return status_; }
    QPushButton* previewButton() const { return previewButton_; }
    QPushButton* importButton() const { return import_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The summary of the last import; empty before one.
    QStringList lastSummary() const { return summary_; }
    // Combos of the two mapping tables, row by row.
    QComboBox* columnChoice(int row) const;
    QComboBox* classChoice(int row) const;

private:
    class PreviewModel;

    void ChooseFileClick();
    void MappingChosen(const QString& name);
    void PreviewClick();
    void ImportClick();
    // The mapping as the two tables show it, under the name in the mapping box.
    onlineimport::Mapping currentMapping() const;
    void fillColumns(const onlineimport::Mapping& mapping);
    void fillClasses(const onlineimport::Mapping& mapping);
    void mappingChanged();
    void showDetail();
    bool progress(int done, int total);
    void setBusy(bool busy);

    Tdmod& dm_;
    Prompter& prompter_;
    std::optional<csvfile::CsvTable> table_;
    std::vector<onlineimport::ClassTarget> targets_;
    std::unique_ptr<PreviewModel> model_;
    QStringList summary_;
    bool cancelRequested_ = false;
    bool filling_ = false;

    QLineEdit* fileBox_;
    QPushButton* choose_;
    QLabel* fileInfo_;
    QComboBox* mappingBox_;
    QTabWidget* tabs_;
    QTableWidget* columns_;
    QTableWidget* classes_;
    QTableView* previewView_;
    QLabel* detail_;
    QLabel* status_;
    QProgressBar* progress_;
    QPushButton* previewButton_;
    QPushButton* import_;
    QPushButton* cancel_;
    QPushButton* close_;
};
