#pragma once

// Carrying a show to another computer: the open show, every master table and the settings
// file written to a RallyData folder (a removable disk, a shared or synced folder) or to one
// zip archive, and read back into this computer's folders with a .BAK of every file replaced.
//
// Nothing here is half done on purpose: a file arrives under a temporary name in its folder
// and is renamed into place only once it is whole on the disk; everything that could stop a
// reading part-way (a backup that cannot be made, a folder that cannot be written, a table in
// use by another running copy) is checked before the first file is replaced; and every table
// received is opened and checked, its backup put back when it is damaged.

#include "transfer/Utransinfo.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Folders;
class Prompter;
class Tdmod;

namespace dbf {
class TTzDbf;
}

namespace transfer {

inline const QString kFolderName = QStringLiteral("RallyData");

// One file of a transfer.
struct TransferFile {
    QString name;                  // in the RallyData folder or the archive
    QString place;                 // its path on this computer
    dbf::TTzDbf* table = nullptr;  // the data module's table of the file; none for gendefs.ini
};

// The files of a show's transfer in their order, the log left out. The places are the files
// this computer has (found under any case of their names), or the names new ones get.
std::vector<TransferFile> transferFiles(Tdmod& dm, const TransferLog& log);

// The backup a file is renamed to before it is replaced: same folder, extension ".BAK".
QString backupName(const QString& path);

// The mounted removable media the drive box offers: the folders inside each of these roots
// (normally /media/$USER, /run/media/$USER and /mnt), by name.
QStringList removableDrives(const QStringList& roots);
QStringList removableDrives();

// Where a show is read from: a RallyData folder or an archive, once its log has been read.
class Source {
public:
    virtual ~Source() = default;
    // How a file of the source is named in messages.
    virtual QString label(const QString& name) const = 0;
    // When the file was last changed; nullopt when the source lacks it.
    virtual std::optional<QDateTime> modified(const QString& name) const = 0;
    // Streams the file to the sink; false with the fault when it cannot be read whole.
    virtual bool read(const QString& name, const std::function<bool(const char*, qint64)>& sink, QString& fault) = 0;
};

// How a newer file of this computer is treated when the source holds an older one.
enum class Newer { Ask, Replace, Keep };

enum class Outcome { Done, Stopped };

using Progress = std::function<void(const QString&)>;

class ShowTransfer {
public:
    // progress shows the bold line of the transfer windows ("Copying file....   owners2.dbf").
    ShowTransfer(Tdmod& dm, Prompter& prompter, Progress progress = {});
    ~ShowTransfer();
    ShowTransfer(const ShowTransfer&) = delete;
    ShowTransfer& operator=(const ShowTransfer&) = delete;

    // --- Writing the open show ------------------------------------------------------------
    // Into driveText + "RallyData"; an existing RallyData folder is emptied after the
    // question. Done once "All Done!" has been shown.
    Outcome toFolder(const QString& driveText);
    // Into one archive, replacing any file at the path once the new one is whole.
    Outcome toArchive(const QString& archivePath);

    // --- Reading a show in ---------------------------------------------------------------------
    // The RallyData folder under driveText, or an archive: its log read and checked (every
    // refusal shown, nullopt then) and the version warning given. The show is then offered.
    std::optional<TransferLog> openFolder(const QString& driveText);
    std::optional<TransferLog> openArchive(const QString& archivePath);
    // Copies the opened source in. Done once "All Done!" has been shown.
    Outcome receive(Newer newer = Newer::Ask);

    // The RallyData folder a drive text names (an existing one under any case of its name).
    static QString folderOf(const QString& driveText);

private:
    struct Received;

    void show(const QString& text);
    bool copyOut(const TransferFile& file, const QString& folder);
    bool preflight(const std::vector<TransferFile>& files);
    bool receiveFile(const TransferFile& file, Newer newer, std::vector<Received>& received);
    QStringList takeBackDamaged(const std::vector<Received>& received);
    void reopenMasters();
    void reopenShow(const QString& path);
    std::optional<TransferLog> acceptLog(const std::optional<QByteArray>& bytes, const QString& where);

    Tdmod& dm_;
    Prompter& prompter_;
    Progress progress_;
    std::unique_ptr<Source> source_;
    TransferLog log_;
};

}  // namespace transfer
