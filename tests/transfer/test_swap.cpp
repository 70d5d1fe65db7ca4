/*
 * Checks transfer::FileSwap, which replaces a set of files in a program folder as one step and
 * keeps the files it replaced. Calls must go in order: begin, then stage for each target, whose
 * returned path the test fills with the new bytes, and retire for files that go with nothing in
 * their place, then commit. After a successful commit, backupFolder names the dated folder under
 * backups that holds the old files and their journals. The second test locks one target folder so
 * commit fails part way, and checks that every file is put back.
 */
#include "TempHome.h"
#include "data/Ufolders.h"
#include "transfer/Uswap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using transfer::FileSwap;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file only matches an
// expected empty value.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders first, because staged paths and new targets such as catdata/cat00001
// may not exist yet. An ASSERT failing here ends only this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Makes a folder that nothing can be renamed into, as far as this user can be stopped; false
// when this user can write into any folder.
bool lockFolder(const QString& folder)
{
    // Owner read and execute without write: an ordinary user can no longer create or rename
    // entries in the folder.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile probe(folder + QStringLiteral("/probe"));
    // If the probe cannot be created, the permission bits already stop this user, so the folder
    // counts as locked.
    if (!probe.open(QIODevice::WriteOnly))
        return true;
    // The probe was created, so this user ignores the permission bits. It is removed before the
    // immutable flag goes on, so the folder keeps no stray file, and the result then depends only
    // on whether chattr +i succeeds.
    probe.close();
    probe.remove();
    return QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) == 0;
}

void unlockFolder(const QString& folder)
{
    // The immutable flag is cleared before the permissions are restored, since an immutable folder
    // refuses permission changes. The chattr result is ignored because the flag may never have
    // been set.
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace

// The new files take the places of the old ones, which go to the dated folder with their
// journals; a retired file goes there with nothing in its place.
TEST(FileSwap, SwapsEveryFileAndKeepsTheOldOnesWithTheirJournals)
{
    TempHome home;
    const Folders folders(home.path());
    writeFile(home.path() + QStringLiteral("/userdata/dogs.dbf"), "old dogs");
    writeFile(home.path() + QStringLiteral("/userdata/dogs.jnl"), "old journal");
    writeFile(home.path() + QStringLiteral("/shows/Show-00001-01-09-2027.dbf"), "old show");
    // "transfer" is the prefix of the backup folder's name, as checked below against
    // folders.backups() + "transfer-".
    FileSwap swap(folders, QStringLiteral("transfer"));
    QString fault;
    // begin has to succeed before stage gives any path; its failure text is reported through
    // fault.
    ASSERT_TRUE(swap.begin(fault)) << fault.toStdString();
    // One target already exists (dogs.dbf, which has a journal beside it), and one lies in a
    // catalogue folder that does not exist yet.
    for (const auto& [target, bytes] : {std::pair{QStringLiteral("/userdata/dogs.dbf"), QByteArray("new dogs")},
                                        std::pair{QStringLiteral("/catdata/cat00001/results.dbf"), QByteArray("new results")}}) {
        const QString staged = swap.stage(home.path() + target, fault);
        ASSERT_FALSE(staged.isEmpty()) << fault.toStdString();
        writeFile(staged, bytes);
    }
    // The show file is retired, not staged: commit removes it from its place and only keeps it in
    // the backup folder.
    swap.retire(home.path() + QStringLiteral("/shows/Show-00001-01-09-2027.dbf"));
    ASSERT_TRUE(swap.commit(fault)) << fault.toStdString();

    EXPECT_EQ(bytesOf(home.path() + QStringLiteral("/userdata/dogs.dbf")), "new dogs");
    EXPECT_EQ(bytesOf(home.path() + QStringLiteral("/catdata/cat00001/results.dbf")), "new results");
    // Only dogs.dbf was staged, yet its journal leaves with it, because the journal belongs to the
    // table it was written for.
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/userdata/dogs.jnl")));
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/shows/Show-00001-01-09-2027.dbf")));
    const QString kept = swap.backupFolder();
    ASSERT_TRUE(kept.startsWith(folders.backups() + QStringLiteral("transfer-"))) << kept.toStdString();
    EXPECT_EQ(bytesOf(kept + QStringLiteral("/userdata/dogs.dbf")), "old dogs");
    EXPECT_EQ(bytesOf(kept + QStringLiteral("/userdata/dogs.jnl")), "old journal");
    EXPECT_EQ(bytesOf(kept + QStringLiteral("/shows/Show-00001-01-09-2027.dbf")), "old show");
    // results.dbf had no earlier copy, so nothing from catdata is kept in the backups.
    EXPECT_FALSE(QFileInfo::exists(kept + QStringLiteral("/catdata")));
}

// A move that fails part way takes back every move made before it.
TEST(FileSwap, AMoveThatFailsTakesBackEveryMoveBeforeIt)
{
    TempHome home;
    const Folders folders(home.path());
    // Three targets, each with a distinct old content ("old /gendefs.ini" and so on), so every
    // file's restored bytes can be told apart; only the last lies in the folder that gets locked.
    const QStringList targets = {QStringLiteral("/gendefs.ini"), QStringLiteral("/userdata/dogs.dbf"),
                                 QStringLiteral("/catdata/cat00001/results.dbf")};
    for (const QString& target : targets)
        writeFile(home.path() + target, "old " + target.toLatin1());
    writeFile(home.path() + QStringLiteral("/userdata/dogs.jnl"), "old journal");
    const QString locked = home.path() + QStringLiteral("/catdata/cat00001");
    FileSwap swap(folders, QStringLiteral("transfer"));
    QString fault;
    ASSERT_TRUE(swap.begin(fault)) << fault.toStdString();
    for (const QString& target : targets) {
        const QString staged = swap.stage(home.path() + target, fault);
        ASSERT_FALSE(staged.isEmpty()) << fault.toStdString();
        writeFile(staged, "new " + target.toLatin1());
    }
    // The lock goes on only after staging and writing, so stage and the writes succeed and only
    // commit runs into it.
    if (!lockFolder(locked)) {
        // The folder is unlocked before skipping, so TempHome can still remove it.
        unlockFolder(locked);
        GTEST_SKIP() << "this user can write into any folder";
    }
    const bool swapped = swap.commit(fault);
    // Unlocked straight after commit, so the reads below and the clean-up of TempHome are not
    // blocked by the lock.
    unlockFolder(locked);
    EXPECT_FALSE(swapped);
    EXPECT_TRUE(fault.contains(QStringLiteral("results.dbf"))) << fault.toStdString();
    EXPECT_TRUE(fault.endsWith(QStringLiteral("Every file is back as it was."))) << fault.toStdString();
    for (const QString& target : targets)
        EXPECT_EQ(bytesOf(home.path() + target), "old " + target.toLatin1()) << target.toStdString();
    EXPECT_EQ(bytesOf(home.path() + QStringLiteral("/userdata/dogs.jnl")), "old journal");
    // After the rollback no backup folder is named and none is left on disk under the transfer-
    // prefix.
    EXPECT_TRUE(swap.backupFolder().isEmpty());
    EXPECT_TRUE(QDir(folders.backups()).entryList({QStringLiteral("transfer-*")}, QDir::Dirs).isEmpty());
}
