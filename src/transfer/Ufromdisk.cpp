/*
 * A two-step dialog that reads one show from a disk folder or an archive file. goClick hides the
 * drive choice, makes a ShowTransfer whose progress callback fills the progress label, and opens
 * the chosen source. If that gives a log, it shows the show number and date with a Yes/No
 * question. yesClick runs receive and drops the transfer, leaving only Close. transfer_ exists
 * only from a successful Go until Yes, or until the dialog goes away after No.
 */
#include "transfer/Ufromdisk.h"

#include "transfer/Utransfer.h"
#include "ui/Ucaptions.h"
#include "ui/Uwinpos.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace transfer {

// Every section is built here at once. The question and progress parts start hidden, so at first
// only the drive row and Go/Close show.
TFromDiskForm::TFromDiskForm(Tdmod& dm, Prompter& prompter, Medium medium, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter), medium_(medium)
{
    setObjectName(QStringLiteral("TFromDiskForm"));
    const bool disk = medium == Medium::Disk;
    setWindowTitle(disk ? QStringLiteral("Transfer A Show From A Disk") : QStringLiteral("Transfer A Show From A File"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("This will transfer data for a Show to your Hard Drive from the \n"
                                           "RALLYDATA folder on the disk.  If the file dates are older \n"
                                           "than what currently exists on this machine, you will be asked \n"
                                           "to confirm the transfer before the file is copied.  All existing \n"
                                           "files will be kept in the backups folder"),
                            this);
    note->setAutoFillBackground(true);
    note->setStyleSheet(QStringLiteral("background-color: aqua; padding: 4px"));
    layout->addWidget(note);

    driveRow_ = new QWidget(this);
    auto* driveLayout = new QVBoxLayout(driveRow_);
    driveLayout->setContentsMargins(0, 0, 0, 0);
    if (disk) {
        driveLayout->addWidget(new QLabel(QStringLiteral("Insert the disk in your drive..... then"), driveRow_));
        driveLayout->addWidget(new QLabel(QStringLiteral("Select Drive"), driveRow_));
    } else {
        driveLayout->addWidget(new QLabel(QStringLiteral("Read the show from this file:"), driveRow_));
    }
    // drive_ takes the medium; goClick later reads its text as a folder for Disk and as an archive
    // path otherwise.
    drive_ = new TDriveBox(medium, false, prompter, QString(), driveRow_);
    driveLayout->addWidget(drive_);
    layout->addWidget(driveRow_);

    question_ = new QWidget(this);
    auto* questionLayout = new QVBoxLayout(question_);
    questionLayout->setContentsMargins(0, 0, 0, 0);
    questionLayout->addWidget(new QLabel(QStringLiteral("The Disk contains data for:"), question_));
    showNumber_ = boldLabel(QString(), question_);
    showDate_ = boldLabel(QString(), question_);
    questionLayout->addWidget(showNumber_);
    questionLayout->addWidget(showDate_);
    questionLayout->addWidget(new QLabel(QStringLiteral("Continue ?"), question_));
    auto* answers = new QHBoxLayout;
    yes_ = new QPushButton(QStringLiteral("Yes"), question_);
    no_ = new QPushButton(QStringLiteral("No"), question_);
    answers->addWidget(yes_);
    answers->addWidget(no_);
    answers->addStretch();
    questionLayout->addLayout(answers);
    // Stays hidden until goClick has read a show's log to fill it.
    question_->setVisible(false);
    layout->addWidget(question_);

    progress_ = boldLabel(QString(), this);
    progress_->setVisible(false);
    layout->addWidget(progress_);
    // What is hidden as the window goes from the drive to the question leaves room at the foot.
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    go_ = new QPushButton(QStringLiteral("Go"), this);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    // With auto-default off, a button that merely has focus does not become the one Return
    // presses.
    for (QPushButton* b : {go_, close_, yes_, no_})
        b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(go_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    connect(go_, &QPushButton::clicked, this, &TFromDiskForm::goClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    connect(yes_, &QPushButton::clicked, this, &TFromDiskForm::yesClick);
    // No rejects without calling receive, so nothing is copied; transfer_ is freed with the
    // dialog.
    connect(no_, &QPushButton::clicked, this, &QDialog::reject);
    go_->setFocus();
    centreOnScreen(this);
}

// Defined here, where ShowTransfer is complete, so the unique_ptr can delete it; the header only
// forward-declares it.
TFromDiskForm::~TFromDiskForm() = default;

// Go and Close come and go with the drive row, so while the question or the receive is on screen
// neither can be clicked.
void TFromDiskForm::showDriveChoice(bool on)
{
    driveRow_->setVisible(on);
    go_->setVisible(on);
    close_->setVisible(on);
}

void TFromDiskForm::goClick()
{
    showDriveChoice(false);
    transfer_ = std::make_unique<ShowTransfer>(dm_, prompter_, [this](const QString& text) {
        progress_->setText(text);
        progress_->setVisible(true);
        // Repaints the new text during a long read, while keeping clicks out of the dialog in the
        // middle of the transfer.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    const std::optional<TransferLog> log =
        medium_ == Medium::Disk ? transfer_->openFolder(drive_->text()) : transfer_->openArchive(drive_->text());
    if (!log) {
        // Nothing was read: the secretary can choose another drive or file.
        transfer_.reset();
        showDriveChoice(true);
        go_->setFocus();
        return;
    }
    // For example, number 12 gives "Show #  12".
    showNumber_->setText(QStringLiteral("Show #  %1").arg(log->number()));
    showDate_->setText(QStringLiteral("Show Date:  ") + log->showDate);
    question_->setVisible(true);
    yes_->setFocus();
}

void TFromDiskForm::yesClick()
{
    question_->setVisible(false);
    // receive reports its steps through the progress callback set in goClick, while the question
    // is hidden.
    transfer_->receive();
    transfer_.reset();
    progress_->setVisible(false);
    // Go stays hidden, so this dialog can receive at most one show.
    close_->setVisible(true);
    close_->setFocus();
}

}  // namespace transfer
