#pragma once

// TFolderBrowseForm1: "Browse for Folder", a small folder chooser. A drive box (the root, the
// home folder and the mounted drives) and the current folder's subfolders, where a double
// click goes into a folder and ".." goes up; "Okay" accepts the current folder. It
// keeps its place in gendefs.ini.

#include "data/Usettings.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

// The drives offered: "/", the home folder, then the mounted removable media, each once.
QStringList browseDrives(const QString& home, const QStringList& removableMedia);

class TFolderBrowseForm1 : public QDialog {
public:
    // Starts in startFolder (the home folder when it does not exist).
    TFolderBrowseForm1(const GenDefs& settings, const QString& startFolder, QWidget* parent = nullptr);

    // The line above the folders, naming what is looked for.
    void setCaptionLine(const QString& text);
    // Absolute, without a trailing "/" (except the root).
    QString currentFolder() const { return folder_; }
    // Shows a folder's subfolders; false (nothing changes) when it is not a folder.
    bool setCurrentFolder(const QString& folder);

    QComboBox* driveBox() const { return drives_; }
    QListWidget* folderList() const { return list_; }
    QLabel* captionLine() const { return caption_; }

private:
    void FolderDblClick(QListWidgetItem* item);
    void DriveChange(const QString& drive);

    QString folder_;
    QLabel* caption_ = nullptr;
    QLabel* path_ = nullptr;
    QComboBox* drives_ = nullptr;
    QListWidget* list_ = nullptr;
};
