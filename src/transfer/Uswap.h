#pragma once

// Replacing a set of the program folder's files all together. The new files are written into a
// staging folder inside the program folder (so every later move is a rename on one file
// system) and checked by the caller; only then are they swapped in: each file this computer
// had goes to a dated backup folder together with its journal, and the new one takes its place.
// When any step of the swap fails, every step already made is taken back, so the folder holds
// either all of the new files or none of them. Nothing outside the named files is touched.

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class Folders;

namespace transfer {

class FileSwap {
public:
    // label starts the backup folder's name: backups/<label>-YYYYMMDD-HHMMSS.
    FileSwap(const Folders& folders, QString label);
    // Removes the staging folder and whatever is still in it.
    ~FileSwap();
    FileSwap(const FileSwap&) = delete;
    FileSwap& operator=(const FileSwap&) = delete;

    // Makes the staging folder; false with the fault.
    bool begin(QString& fault);
    // Where the new copy of a file of the program folder is to be written (its folder made);
    // the target is then replaced by it at commit. Empty (with the fault) when it cannot be.
    QString stage(const QString& target, QString& fault);
    // A file of the program folder that goes to the backup folder with nothing in its place.
    void retire(const QString& target);

    // Moves every target this computer has (and its journal) to the backup folder and every
    // staged file into its place, then pushes the folders to the disk. False with the fault when
    // any move fails; every move made is then taken back, and the fault says so, or names what
    // could not be put back and where it is.
    bool commit(QString& fault);
    // The dated folder the old files went to; empty when none had to be kept.
    QString backupFolder() const { return backupFolder_; }

private:
    struct Step {
        QString target;
        QString staged;  // empty for a retired file
    };
    struct Move {
        QString from;
        QString to;
    };

    QString backupPath(const QString& target) const;
    bool move(const QString& from, const QString& to, std::vector<Move>& done, QString& fault);
    QString takeBack(const std::vector<Move>& done);

    QString program_;
    QString backups_;
    QString label_;
    std::unique_ptr<QTemporaryDir> staging_;
    std::vector<Step> steps_;
    QString backupFolder_;
};

// There under its name, as a file or as a link (a link to nothing counts).
bool present(const QString& path);

// The journal the table engine keeps beside a table while it is open: name.jnl.
QString journalOf(const QString& table);

}  // namespace transfer
