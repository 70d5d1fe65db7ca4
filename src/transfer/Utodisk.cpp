/*
 * Gathers where the open show is to be written and runs the transfer. The constructor builds a
 * drive box whose starting text is a zip file in the home folder named after the open show, with
 * notes that differ between the Disk and File media. goClick checks a File medium's name, locks
 * both buttons and runs a ShowTransfer. The transfer's progress callback writes each step into the
 * progress line. When the transfer returns, whatever its outcome, the line is hidden again, the
 * buttons are freed and focus moves to Close.
 */
#include "transfer/Utodisk.h"

#include "data/Udatamod.h"
#include "data/Uprompter.h"
#include "transfer/Utransfer.h"
#include "ui/Ucaptions.h"
#include "ui/Uwinpos.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace transfer {

TToDiskForm::TToDiskForm(Tdmod& dm, Prompter& prompter, Medium medium, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter), medium_(medium)
{
    setObjectName(QStringLiteral("TToDiskForm"));
    const bool disk = medium == Medium::Disk;
    setWindowTitle(disk ? QStringLiteral("Transfer A Show To Disk") : QStringLiteral("Transfer A Show To A File"));
    const QString base = showBaseName(dm.currentShowNumber, dm.currentShowDate);
    // The home-folder zip path is only the box's starting text; goClick reads whatever the box
    // holds when Go is pressed.
    drive_ = new TDriveBox(medium, true, prompter, QDir::home().filePath(base + QStringLiteral(".zip")), this);

    auto* layout = new QVBoxLayout(this);
    if (disk) {
        auto* warning = boldLabel(QStringLiteral("This program CANNOT write to a CD or DVD!"), this);
        warning->setStyleSheet(QStringLiteral("color: red"));
        layout->addWidget(warning);
        layout->addWidget(new QLabel(QStringLiteral("Insert the disk in your drive..... then"), this));
        layout->addWidget(new QLabel(QStringLiteral("Select Drive"), this));
    } else {
        layout->addWidget(new QLabel(QStringLiteral("Write the show to this file (it can travel by e-mail, a cloud folder or any disk):"), this));
    }
    layout->addWidget(drive_);
    auto* note = new QLabel(QStringLiteral("Data for the following Show will be copied to the disk.  If this is not correct, then "
                                           "Close this screen and Open the correct Show from the Main Screen."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addWidget(boldLabel(QStringLiteral("Show #  %1").arg(dm.currentShowNumber), this));
    layout->addWidget(boldLabel(QStringLiteral("Show Date:  ") + dm.currentShowDate, this));
    if (disk) {
        auto* removable = new QLabel(QStringLiteral("If you do not have a Floppy Disk drive, then some other type of REMOVABLE DRIVE "
                                                    "is needed (like a USB Drive.)"),
                                     this);
        removable->setWordWrap(true);
        layout->addWidget(removable);
        layout->addWidget(new QLabel(QStringLiteral("All data will be written to  the Folder:  RALLYDATA"), this));
    }
    // Hidden until the transfer sends its first message, and hidden again once it ends.
    progress_ = boldLabel(QString(), this);
    progress_->setVisible(false);
    layout->addWidget(progress_);
    auto* buttons = new QHBoxLayout;
    go_ = new QPushButton(QStringLiteral("Go"), this);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    // With auto-default off on both buttons, Enter typed in the drive box neither starts a
    // transfer nor closes the dialog.
    go_->setAutoDefault(false);
    close_->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(go_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    connect(go_, &QPushButton::clicked, this, &TToDiskForm::goClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    centreOnScreen(this);
}

void TToDiskForm::goClick()
{
    // For the Disk medium the text goes on unchecked, and is read again at the call below; only a
    // File name gets the checks that follow.
    QString archive = drive_->text();
    if (medium_ == Medium::File) {
        if (archive.isEmpty()) {
            prompter_.information(QStringLiteral("Type the name of the file to write, or choose it with Browse…"));
            return;
        }
        // "show.ZIP" is kept as it is, since the test ignores case; "show" becomes "show.zip".
        if (!archive.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
            archive += QStringLiteral(".zip");
        // An existing file is replaced only after the user agrees; a refusal returns before the
        // buttons are touched, so the dialog stays usable.
        if (QFileInfo::exists(archive)
            && !prompter_.confirm(QDir::toNativeSeparators(archive) + QStringLiteral(" already exists.  Replace it?")))
            return;
    }
    go_->setEnabled(false);
    close_->setEnabled(false);
    // processEvents lets the label repaint during the long copy, which runs on this thread; user
    // input is excluded, so no click or key is handled mid-transfer.
    ShowTransfer transfer(dm_, prompter_, [this](const QString& text) {
        progress_->setText(text);
        progress_->setVisible(true);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // The Outcome is not used here: the transfer tells the user of success or failure itself.
    if (medium_ == Medium::Disk)
        transfer.toFolder(drive_->text());
    else
        transfer.toArchive(archive);
    progress_->setVisible(false);
    go_->setEnabled(true);
    close_->setEnabled(true);
    close_->setFocus();
}

}  // namespace transfer
