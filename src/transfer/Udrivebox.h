#pragma once

// The drive box of the transfer windows: an editable list of the mounted removable media and a
// "Browse…" button for any other folder (a shared network folder, a synced cloud folder), or,
// when a show travels as one file, the archive's path and a "Browse…" button that asks for it.

#include <QString>
#include <QWidget>

class Prompter;
class QComboBox;
class QPushButton;

namespace transfer {

enum class Medium { Disk, File };

class TDriveBox : public QWidget {
public:
    // forWriting: the file dialog asks where to save an archive rather than which to open.
    // proposedFile: the archive name offered (File only).
    TDriveBox(Medium medium, bool forWriting, Prompter& prompter, const QString& proposedFile, QWidget* parent = nullptr);

    QString text() const;
    QComboBox* box() const { return box_; }
    QPushButton* browseButton() const { return browse_; }

private:
    void browse();

    Medium medium_;
    bool forWriting_;
    Prompter& prompter_;
    QComboBox* box_;
    QPushButton* browse_;
};

}  // namespace transfer
