#pragma once

// Carrying a show to another computer: the open show, every master table and the settings
// file written to a RallyData folder (a removable disk, a shared or synced folder) or to one
// zip archive, and read back into this computer's folders.
//
// A reading is all or nothing: every file is first copied into a staging folder and checked as
// the folder check checks a table; only when all of them are sound do they take the place of
// this computer's files, which go to a dated folder under backups/. A carrier never shares a
// file with the program folder, a link inside it is never followed, and nothing but the
// transfer's own named files is ever written or removed.

#include "transfer/Utransinfo.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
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
    QString index;                 // the table's index file here, which shows a missing table was there
};

// The files of a show's transfer in their order, the log left out. The places are the files
// this computer has (found under any case of their names), or the names new ones get.
std::vector<TransferFile> transferFiles(Tdmod& dm, const TransferLog& log);

// Where the show table is among them.
inline constexpr std::size_t kShowFile = 1;

// The most a file of a transfer may hold (about 1.8 million dogs in the dog master): a larger
// one, or an archive entry that inflates past it, is refused while it is read.
inline constexpr qint64 kMaxFileSize = qint64{512} * 1024 * 1024;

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
    // Into driveText + "RallyData"; in an existing RallyData folder (after the question) the
    // files of an earlier transfer are replaced and nothing else is touched. Done once "All
    // Done!" has been shown.
    Outcome toFolder(const QString& driveText);
    // Into one archive, replacing any file at the path once the new one is whole.
    Outcome toArchive(const QString& archivePath);

    // --- Reading a show in ---------------------------------------------------------------------
    // The RallyData folder under driveText, or an archive: its log read and checked (every
    // refusal shown, nullopt then) and the version warning given. The show is then offered.
    std::optional<TransferLog> openFolder(const QString& driveText);
    std::optional<TransferLog> openArchive(const QString& archivePath);
    // Copies the opened source in, all or nothing. A show of the same number under another
    // date here is asked about (and refused without a question to ask). Done once "All Done!"
    // (naming the backup folder) has been shown.
    Outcome receive(Newer newer = Newer::Ask);

    // The RallyData folder a drive text names (an existing one under any case of its name).
    static QString folderOf(const QString& driveText);

private:
    void show(const QString& text);
    QString carrierFault(const QString& carrier) const;
    std::vector<TransferFile> sentFiles(const TransferLog& log) const;
    bool sendEach(const std::vector<TransferFile>& files, const std::function<bool(const TransferFile&)>& put);
    bool putInPlace(const QString& folder, const std::vector<std::pair<QString, QString>>& written,
                    const std::vector<TransferFile>& files, QString& fault);
    QStringList otherDates(const TransferFile& show) const;
    bool acceptOtherDates(const QStringList& others, Newer newer);
    bool chooseFiles(const std::vector<TransferFile>& files, Newer newer, std::vector<TransferFile>& chosen);
    bool preflight(const std::vector<TransferFile>& chosen, const QStringList& others);
    QStringList damagedFiles(const std::vector<std::pair<TransferFile, QString>>& staged) const;
    void reopenMasters();
    void reopenShow(const QString& path);
    std::optional<TransferLog> acceptLog(const std::optional<QByteArray>& bytes, const QString& where);
    std::optional<TransferLog> requireShow(const std::optional<TransferLog>& log, const QString& where);

    Tdmod& dm_;
    Prompter& prompter_;
    Progress progress_;
    std::unique_ptr<Source> source_;
    TransferLog log_;
};

}  // namespace transfer
