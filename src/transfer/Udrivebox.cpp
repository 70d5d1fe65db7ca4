/*
 * Builds the drive box of the transfer windows: an editable combo box beside a Browse button,
 * filled with the removable drives or with a proposed archive path, depending on the medium. What
 * the user types or picks lives in the combo's edit text. text() hands that text back trimmed.
 * browse() starts its dialog from that text and writes the answer back into it.
 */
#include "transfer/Udrivebox.h"

#include "data/Uprompter.h"
#include "transfer/Utransfer.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace transfer {

TDriveBox::TDriveBox(Medium medium, bool forWriting, Prompter& prompter, const QString& proposedFile, QWidget* parent)
    : QWidget(parent), medium_(medium), forWriting_(forWriting), prompter_(prompter)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    box_ = new QComboBox(this);
    box_->setObjectName(QStringLiteral("DriveBox"));
    box_->setEditable(true);
    // NoInsert keeps a typed path out of the list, so the list only holds what the constructor put
    // there.
    box_->setInsertPolicy(QComboBox::NoInsert);
    box_->setMinimumContentsLength(36);
    if (medium == Medium::Disk)
        box_->addItems(removableDrives());
    else
        box_->setEditText(QDir::toNativeSeparators(proposedFile));
    if (box_->count() > 0)
        box_->setCurrentIndex(0);
    browse_ = new QPushButton(QStringLiteral("Browse…"), this);
    row->addWidget(box_, 1);
    row->addWidget(browse_);
    connect(browse_, &QPushButton::clicked, this, &TDriveBox::browse);
}

QString TDriveBox::text() const
{
    return box_->currentText().trimmed();
}

void TDriveBox::browse()
{
    FileDialogRequest request;
    std::optional<QString> chosen;
    if (medium_ == Medium::Disk) {
        request.title = QStringLiteral("Select Drive");
        request.folder = text().isEmpty() ? QDir::homePath() : text();
        chosen = prompter_.chooseFolder(request);
    } else {
        request.title = forWriting_ ? QStringLiteral("Transfer A Show To A File") : QStringLiteral("Transfer A Show From A File");
        request.filter = QStringLiteral("Show Transfer Files  (*.zip)|*.zip");
        request.defaultExtension = QStringLiteral("zip");
        // A file dialog opens in the archive's folder; a relative path is first made absolute
        // against the current directory.
        request.folder = text().isEmpty() ? QDir::homePath() : QFileInfo(text()).absolutePath();
        request.proposedName = text();
        request.mustExist = !forWriting_;
        chosen = forWriting_ ? prompter_.saveFile(request) : prompter_.openFile(request);
    }
    if (chosen)
        box_->setEditText(QDir::toNativeSeparators(*chosen));
}

}  // namespace transfer
