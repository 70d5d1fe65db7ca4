/*
 * Replaces files below the program folder as one unit, keeping what it replaces. begin makes a
 * temporary staging folder inside the backups folder. stage maps each target to a path there for
 * the caller to write, and retire marks a target for removal only. commit moves each target's
 * journal and the target itself into a new dated backup folder, then moves each staged file into
 * place. If any move fails, every finished move is undone, last first. Calls go begin, then
 * stage/retire, then commit.
 */
#include "transfer/Uswap.h"

#include "data/Ufolders.h"
#include "data/engine/Uplatform.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

namespace transfer {

namespace {

std::filesystem::path fsPath(const QString& path)
{
    // encodeName yields the local 8-bit bytes, so std::filesystem sees the same name that Qt does.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

}  // namespace

bool present(const QString& path)
{
    const QFileInfo info(path);
    // isSymLink also counts a link whose target is gone, which exists() reports as absent, so no
    // rename ever lands on such a link.
    return info.exists() || info.isSymLink();
}

QString journalOf(const QString& table)
{
    const QFileInfo info(table);
    // completeBaseName drops only the last suffix: /p/data/dogs.dbf gives /p/data/dogs.jnl, and
    // a.b.dbf gives a.b.jnl.
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".jnl");
}

FileSwap::FileSwap(const Folders& folders, QString label)
    : program_(QDir::cleanPath(folders.program())), backups_(QDir::cleanPath(folders.backups())), label_(std::move(label))
{
}

FileSwap::~FileSwap() = default;

bool FileSwap::begin(QString& fault)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(backups_)) {
        fault = QStringLiteral("%1 cannot be made").arg(native(backups_));
        return false;
    }
    // QTemporaryDir swaps the XXXXXX for a unique name. By default it removes the folder and its
    // contents when staging_ is destroyed.
    staging_ = std::make_unique<QTemporaryDir>(backups_ + QStringLiteral("/.incoming-XXXXXX"));
    if (!staging_->isValid()) {
        fault = QStringLiteral("%1 cannot be written: %2").arg(native(backups_), staging_->errorString());
        staging_.reset();
        return false;
    }
    return true;
}

QString FileSwap::stage(const QString& target, QString& fault)
{
    const QString relative = QDir(program_).relativeFilePath(target);
    // With the program folder /p, /p/data/x.dbf maps to data/x.dbf, while /q/x.dbf gives
    // ../q/x.dbf and is refused. Anything staged before begin is refused too.
    if (!staging_ || relative.startsWith(QStringLiteral("../")) || QDir::isAbsolutePath(relative)) {
        fault = QStringLiteral("%1 is not a file of this program's folder").arg(native(target));
        return QString();
    }
    const QString staged = staging_->path() + QLatin1Char('/') + relative;
    if (!QDir().mkpath(QFileInfo(staged).absolutePath())) {
        fault = QStringLiteral("%1 cannot be made").arg(native(QFileInfo(staged).absolutePath()));
        return QString();
    }
    // The caller writes the new content at the returned path before commit moves it into place.
    steps_.push_back({target, staged});
    return staged;
}

void FileSwap::retire(const QString& target)
{
    // An empty staged path means commit only moves the old file and its journal to the backups.
    steps_.push_back({target, QString()});
}

// The same place below the dated folder as the file has below the program folder.
QString FileSwap::backupPath(const QString& target) const
{
    return backupFolder_ + QLatin1Char('/') + QDir(program_).relativeFilePath(target);
}

// A rename that never writes over anything: the places moved to are new or were just emptied.
bool FileSwap::move(const QString& from, const QString& to, std::vector<Move>& done, QString& fault)
{
    // Checked first because std::filesystem::rename can replace an existing file.
    if (present(to)) {
        fault = QStringLiteral("%1 is in the way").arg(native(to));
        return false;
    }
    if (!QDir().mkpath(QFileInfo(to).absolutePath())) {
        fault = QStringLiteral("%1 cannot be made").arg(native(QFileInfo(to).absolutePath()));
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec) {
        fault = QStringLiteral("%1 could not be moved to %2 (%3)").arg(native(from), native(to), QString::fromLocal8Bit(ec.message()));
        return false;
    }
    // Recorded so takeBack can reverse it.
    done.push_back({from, to});
    return true;
}

// Every move undone, last first; what could not be undone, a line each.
QString FileSwap::takeBack(const std::vector<Move>& done)
{
    QStringList stuck;
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
        std::error_code ec;
        // A move is never undone over something that now sits at its original place; it is listed
        // as stuck instead.
        if (present(it->from))
            ec = std::make_error_code(std::errc::file_exists);
        else
            std::filesystem::rename(fsPath(it->to), fsPath(it->from), ec);
        if (ec)
            stuck << QStringLiteral("%1 could not be put back: it is %2").arg(native(it->from), native(it->to));
    }
    return stuck.join(QStringLiteral("\r\n"));
}

bool FileSwap::commit(QString& fault)
{
    // A dated folder is named only when at least one target or journal exists to be kept.
    const bool keepsAnything = std::any_of(steps_.begin(), steps_.end(), [](const Step& s) {
        return present(s.target) || present(journalOf(s.target));
    });
    if (keepsAnything) {
        const QString stamp = backups_ + QLatin1Char('/') + label_ + QLatin1Char('-')
                              + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        backupFolder_ = stamp;
        // A second commit with the same label in the same second gets "-2", then "-3", and so on.
        for (int n = 2; present(backupFolder_); ++n)
            backupFolder_ = stamp + QStringLiteral("-%1").arg(n);
    }
    std::vector<Move> done;
    bool whole = true;
    for (const Step& step : steps_) {
        // A journal belongs to the file it was written for: it goes with it.
        const QString journal = journalOf(step.target);
        // Short-circuit order per step: journal out, old target out, staged file in. The first
        // failing move stops the chain with fault already set.
        whole = (!present(journal) || move(journal, backupPath(journal), done, fault))
                && (!present(step.target) || move(step.target, backupPath(step.target), done, fault))
                && (step.staged.isEmpty() || move(step.staged, step.target, done, fault));
        if (!whole)
            break;
    }
    if (!whole) {
        const QString stuck = takeBack(done);
        fault += stuck.isEmpty() ? QStringLiteral("\r\nEvery file is back as it was.") : QStringLiteral("\r\n") + stuck;
        // Everything came back out of it, so the dated folder holds only the empty folders made for it.
        if (stuck.isEmpty() && !backupFolder_.isEmpty())
            QDir(backupFolder_).removeRecursively();
    }
    // Every folder a move touched, as source or destination, is synced, including after a
    // takeBack.
    std::set<QString> folders;
    for (const Move& m : done) {
        folders.insert(QFileInfo(m.from).absolutePath());
        folders.insert(QFileInfo(m.to).absolutePath());
    }
    for (const QString& folder : folders)
        dbf::syncFolder(QFile::encodeName(folder).toStdString());
    // backupFolder_ is left naming a folder only after a whole commit that moved something into a
    // folder that exists.
    if (!whole || done.empty() || !present(backupFolder_))
        backupFolder_.clear();
    return whole;
}

}  // namespace transfer
