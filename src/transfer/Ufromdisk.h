#pragma once

// TFromDiskForm, "Transfer A Show From A Disk": reads the show of a RallyData folder (or, the
// File medium, of one archive) into this computer's folders once the secretary has seen which
// show it is and said Yes.

#include "transfer/Udrivebox.h"

#include <QDialog>

#include <memory>

class Prompter;
class QLabel;
class QPushButton;
class Tdmod;

namespace transfer {

class ShowTransfer;

class TFromDiskForm : public QDialog {
public:
    // The show is to be closed before: its files may be replaced.
    TFromDiskForm(Tdmod& dm, Prompter& prompter, Medium medium, QWidget* parent = nullptr);
    ~TFromDiskForm() override;

    TDriveBox* driveBox() const { return drive_; }
    QPushButton* goButton() const { return go_; }
    QPushButton* yesButton() const { return yes_; }
    QPushButton* noButton() const { return no_; }
    QPushButton* closeButton() const { return close_; }
    QLabel* showLine() const { return showNumber_; }
    QLabel* dateLine() const { return showDate_; }

private:
    void goClick();
    void yesClick();
    void showDriveChoice(bool on);

    Tdmod& dm_;
    Prompter& prompter_;
    Medium medium_;
    std::unique_ptr<ShowTransfer> transfer_;
    QWidget* driveRow_;
    TDriveBox* drive_;
    QWidget* question_;
    QLabel* showNumber_;
    QLabel* showDate_;
    QLabel* progress_;
    QPushButton* go_;
    QPushButton* close_;
    QPushButton* yes_;
    QPushButton* no_;
};

}  // namespace transfer
