#pragma once

// TToDiskForm, "Transfer A Show To Disk": writes the open show, the master tables and the
// settings to a RallyData folder on the drive chosen, or (the File medium) to one archive.

#include "transfer/Udrivebox.h"

#include <QDialog>

class Prompter;
class QLabel;
class QPushButton;
class Tdmod;

namespace transfer {

class TToDiskForm : public QDialog {
public:
    // A show must be open.
    TToDiskForm(Tdmod& dm, Prompter& prompter, Medium medium, QWidget* parent = nullptr);

    TDriveBox* driveBox() const { return drive_; }
    QLabel* progressLine() const { return progress_; }
    QPushButton* goButton() const { return go_; }

private:
    void goClick();

    Tdmod& dm_;
    Prompter& prompter_;
    Medium medium_;
    TDriveBox* drive_;
    QLabel* progress_;
    QPushButton* go_;
    QPushButton* close_;
};

}  // namespace transfer
