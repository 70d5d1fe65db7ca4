/*
 * Provides a modal folder picker: a list of the current folder's subfolders, a label showing its
 * path, and an editable box of drives to jump between. setCurrentFolder is the one place this
 * state changes: it refills the list, with each item carrying the full folder it leads to, and
 * selects the drive that holds the folder. A double-click on an item and a chosen or typed drive
 * both go through it. A rejected folder leaves everything as it was.
 */
#include "transfer/Ufolderbrowse.h"

#include "transfer/Utransfer.h"
#include "ui/Uwinpos.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QString cleanFolder(const QString& folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

// Whether folder is drive or lies below it.
bool onDrive(const QString& folder, const QString& drive)
{
    // The root holds every absolute path; any other drive needs a separator after it, so
    // /media/usb does not hold /media/usb2.
    if (drive == QLatin1String("/"))
        return folder.startsWith(QLatin1Char('/'));
    return folder == drive || folder.startsWith(drive + QLatin1Char('/'));
}

}  // namespace

QStringList browseDrives(const QString& home, const QStringList& removableMedia)
{
    QStringList drives{QStringLiteral("/")};
    if (!home.isEmpty())
        drives << cleanFolder(home);
    for (const QString& medium : removableMedia)
        drives << cleanFolder(medium);
    // removeDuplicates keeps the first copy, so the root stays first and a home folder that is
    // also a medium appears once.
    drives.removeDuplicates();
    return drives;
}

TFolderBrowseForm1::TFolderBrowseForm1(const GenDefs& settings, const QString& startFolder, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFolderBrowseForm1"));
    setWindowTitle(QStringLiteral("Browse for Folder"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    caption_ = new QLabel(this);
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    layout->addWidget(caption_);
    layout->addWidget(new QLabel(QStringLiteral("Double Click to Select Folder"), this));
    path_ = new QLabel(this);
    path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(path_);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(list_, 1);
    // The drive box takes a typed folder too, for a drive mounted somewhere else.
    drives_ = new QComboBox(this);
    drives_->setEditable(true);
    drives_->setInsertPolicy(QComboBox::NoInsert);
    drives_->addItems(browseDrives(QDir::homePath(), transfer::removableDrives()));
    layout->addWidget(drives_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* okay = new QPushButton(QStringLiteral("Okay"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // Enter is for the drive box; only a click (or Space) on a button closes the window.
    for (QPushButton* b : {okay, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(list_, &QListWidget::itemDoubleClicked, this, &TFolderBrowseForm1::FolderDblClick);
    connect(drives_, &QComboBox::textActivated, this, &TFolderBrowseForm1::DriveChange);
    connect(okay, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // A start folder that is missing or is not a folder falls back to the home folder.
    if (!setCurrentFolder(startFolder))
        setCurrentFolder(QDir::homePath());
    list_->setFocus();
    resize(360, 380);
    new WindowPositionKeeper(this, settings, objectName());
}

void TFolderBrowseForm1::setCaptionLine(const QString& text)
{
    caption_->setText(text);
}

bool TFolderBrowseForm1::setCurrentFolder(const QString& folder)
{
    // Returns false before touching any state, which DriveChange relies on to put the box back.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    folder_ = cleanFolder(folder);
    path_->setText(QDir::toNativeSeparators(folder_));
    list_->clear();
    const QDir dir(folder_);
    if (!dir.isRoot()) {
        auto* up = new QListWidgetItem(QStringLiteral(".."), list_);
        // Each item keeps its absolute, cleaned target in UserRole, so a double-click needs no
        // path joining.
        up->setData(Qt::UserRole, cleanFolder(dir.filePath(QStringLiteral(".."))));
    }
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(name, list_);
        item->setData(Qt::UserRole, cleanFolder(dir.filePath(name)));
    }
    if (list_->count() > 0)
        list_->setCurrentRow(0);
    // The drive box shows the drive the folder is on: the longest one that holds it.
    int best = -1;
    // For example, /home/ann/docs with the drives / and /home/ann is held by both, and /home/ann
    // wins because it is longer.
    for (int i = 0; i < drives_->count(); ++i) {
        const QString drive = drives_->itemText(i);
        if (onDrive(folder_, drive) && (best < 0 || drive.size() > drives_->itemText(best).size()))
            best = i;
    }
    // Signals of the box are blocked while the code sets it, so no change made here reaches its
    // listeners.
    const QSignalBlocker quiet(drives_);
    drives_->setCurrentIndex(best);
    // When no drive holds the folder, the index is -1 and the folder itself is shown as the typed
    // text.
    if (best < 0)
        drives_->setEditText(folder_);
    return true;
}

void TFolderBrowseForm1::FolderDblClick(QListWidgetItem* item)
{
    if (item)
        setCurrentFolder(item->data(Qt::UserRole).toString());
}

void TFolderBrowseForm1::DriveChange(const QString& drive)
{
    if (!setCurrentFolder(drive.trimmed()))
        setCurrentFolder(folder_);   // puts the drive box back as it was
}
