/*
 * Tests transfer::ArchiveWriter and ArchiveReader, which write and read zip archives. A writer
 * collects entries with addBytes and addFile and produces the archive only on commit(), replacing
 * any old one at that path. The tests check that refused calls, an uncommitted writer and a failed
 * rename all leave the old archive byte for byte, with no stray file beside it. A reader open()s
 * an archive, lists entries() in the order written, and hands an entry over whole through readAll
 * or in pieces to a sink through extract, both under a size limit. Failures are reported through
 * errorText(), which the tests expect to name the file and the fault.
 */
#include "transfer/Uarchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

using transfer::ArchiveReader;
using transfer::ArchiveWriter;

namespace {

// A limit of 1 GiB, far above any entry here, for reads where the limit must not come into play.
constexpr qint64 kLarge = qint64{1} << 30;

// Reads a whole file; a file that cannot be opened reads as empty.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The file is opened first, and only its modification time is changed.
bool setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

// Every entry in the folder, hidden ones included, sorted by name. Comparing it with the expected
// names catches any temporary file left behind.
QStringList listing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Table-like bytes: rows of digits from a simple generator, which deflate shrinks but cannot
// reduce to a pattern, so damage in the middle lands in real compressed data.
QByteArray tableBytes(qint64 size, quint32 seed)
{
    QByteArray bytes;
    bytes.reserve(size);
    quint32 x = seed;
    while (bytes.size() < size) {
        // A linear congruential step. The digit comes from the top byte, 0 to 255, taken modulo
        // 10.
        x = x * 1664525u + 1013904223u;
        bytes.append(static_cast<char>('0' + (x >> 24) % 10));
        // A newline follows every 79 digits, so each row is 80 bytes. The final truncate drops a
        // newline that overshoots size.
        if (bytes.size() % 80 == 79)
            bytes.append('\n');
    }
    bytes.truncate(size);
    return bytes;
}

std::string str(const QString& text)
{
    return text.toStdString();
}

class ArchiveTest : public ::testing::Test {
protected:
    // A path inside the test's temporary folder, which is removed with the fixture.
    QString at(const QString& relative) const { return dir_.filePath(relative); }

    // An archive of these bytes at the path, committed; false when it could not be written.
    static bool writeArchive(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries)
    {
        ArchiveWriter writer(path);
        for (const auto& [name, bytes] : entries)
            if (!writer.addBytes(name, bytes))
                return false;
        return writer.commit();
    }

    QTemporaryDir dir_;
};

// ---------------------------------------------------------------------------------------------

TEST_F(ArchiveTest, BytesAndFilesComeBackWithTheirSizesAndTimes)
{
    struct Item {
        QString name;
        QByteArray bytes;
        bool fromFile;
    };
    // A set modification time given to the source files. Entries added from bytes carry the time
    // of writing instead.
    const QDateTime showDay(QDate(2008, 3, 15), QTime(10, 20, 31));
    const std::vector<Item> items = {
        {QStringLiteral("transinfo.txt"), "ShowNumber=00012\r\nShowDate=03-15-2008\r\nProgramVersion=2.0.0.0\r\n",
         false},
        {QStringLiteral("Show-00012-03-15-2008.dbf"), tableBytes(200 * 1024, 12), true},
        {QStringLiteral("dogmaster2.dbf"), QByteArray("\x03\x6c\x03\x0f\0\0\0\x1a", 8), true},
        {QStringLiteral("empty.dbf"), QByteArray(), true},
        {QStringLiteral("gendefs.ini"), QByteArray(), false},
        {QStringLiteral("Hündin Ärger.txt"), "Bella", false},
    };
    const QString archive = at(QStringLiteral("show.zip"));
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("src")));

    // before and after bracket the writing, so the times of the byte entries can be checked.
    const QDateTime before = QDateTime::currentDateTime();
    {
        ArchiveWriter writer(archive);
        for (const Item& item : items) {
            if (item.fromFile) {
                const QString source = at(QStringLiteral("src/") + item.name);
                ASSERT_TRUE(writeBytes(source, item.bytes));
                ASSERT_TRUE(setModified(source, showDay));
                ASSERT_TRUE(writer.addFile(item.name, source)) << str(writer.errorText());
            } else {
                ASSERT_TRUE(writer.addBytes(item.name, item.bytes)) << str(writer.errorText());
            }
        }
        ASSERT_TRUE(writer.commit()) << str(writer.errorText());
    }
    const QDateTime after = QDateTime::currentDateTime();
    // Only the archive and the source folder remain, so the writer left no working file beside the
    // archive.
    EXPECT_EQ(listing(dir_.path()), QStringList({QStringLiteral("show.zip"), QStringLiteral("src")}));
    // Stored with deflate: the 200 KiB of digits take far less room.
    EXPECT_LT(QFileInfo(archive).size(), 150 * 1024);

    ArchiveReader reader;
    ASSERT_TRUE(reader.open(archive)) << str(reader.errorText());
    ASSERT_EQ(reader.entries().size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        const transfer::ArchiveEntry& entry = reader.entries()[i];
        SCOPED_TRACE(str(item.name));
        EXPECT_EQ(entry.name, item.name);
        // Entries come back in the order they were added.
        EXPECT_EQ(entry.size, item.bytes.size());
        if (item.fromFile) {
            // Zip stores times in two-second steps, so two seconds of difference are allowed.
            EXPECT_LE(std::abs(entry.modified.secsTo(showDay)), 2) << str(entry.modified.toString(Qt::ISODate));
        } else {
            EXPECT_GE(entry.modified, before.addSecs(-2)) << str(entry.modified.toString(Qt::ISODate));
            EXPECT_LE(entry.modified, after.addSecs(2)) << str(entry.modified.toString(Qt::ISODate));
        }
        // A limit equal to the entry's size is enough, and an empty entry reads with a limit of 0.
        const std::optional<QByteArray> back = reader.readAll(item.name, item.bytes.size());
        ASSERT_TRUE(back.has_value()) << str(reader.errorText());
        EXPECT_EQ(*back, item.bytes);

        QByteArray streamed;
        // The streamed copy must match the original bytes just as readAll's did.
        EXPECT_TRUE(reader.extract(item.name, kLarge, [&](const char* data, qint64 size) {
            streamed.append(data, size);
            return true;
        })) << str(reader.errorText());
        EXPECT_EQ(streamed, item.bytes);
    }
}

// Another zip reader sees the same archive: deflated entries, the UTF-8 mark on the name that
// needs it and on no other, and every checksum right.
TEST_F(ArchiveTest, PythonsZipfileReadsItAsWritten)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    // The test is skipped where no python3 is installed at that path.
    if (!QFileInfo(python).isExecutable())
        GTEST_SKIP() << "python3 is not installed";
    const QString archive = at(QStringLiteral("show.zip"));
    ASSERT_TRUE(writeArchive(archive, {{QStringLiteral("transinfo.txt"), "ShowNumber=00012\r\n"},
                                       {QStringLiteral("Hündin.txt"), tableBytes(5000, 3)}}));

    QProcess process;
    // The script prints each entry's name, whether bit 0x800 (the UTF-8 name flag) is set and
    // whether the entry is deflated. It then prints testzip's verdict, which is None when every
    // stored checksum matches.
    process.start(python, {QStringLiteral("-c"), QStringLiteral(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for i in z.infolist():
        print(i.filename, bool(i.flag_bits & 0x800), i.compress_type == zipfile.ZIP_DEFLATED, sep='|')
    print('bad:', z.testzip())
)"),
                           archive});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Only the name with ü carries the UTF-8 flag; the plain ASCII name does not.
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()),
              QStringLiteral("transinfo.txt|False|True\nHündin.txt|True|True\nbad: None\n"));
}

// ---------------------------------------------------------------------------------------------

TEST_F(ArchiveTest, CommitReplacesAnOldArchive)
{
    const QString archive = at(QStringLiteral("show.zip"));
    ASSERT_TRUE(writeArchive(archive, {{QStringLiteral("Show-00011-01-05-2008.dbf"), tableBytes(3000, 11)},
                                       {QStringLiteral("transinfo.txt"), "old"}}));
    // The second archive holds one entry, so any entry of the first one still found would show a
    // merge instead of a replacement.
    ASSERT_TRUE(writeArchive(archive, {{QStringLiteral("transinfo.txt"), "new"}}));

    ArchiveReader reader;
    ASSERT_TRUE(reader.open(archive)) << str(reader.errorText());
    ASSERT_EQ(reader.entries().size(), 1u);
    EXPECT_EQ(reader.entries()[0].name, QStringLiteral("transinfo.txt"));
    EXPECT_EQ(reader.readAll(QStringLiteral("transinfo.txt"), 10), QByteArray("new"));
    EXPECT_EQ(listing(dir_.path()), QStringList{QStringLiteral("show.zip")});
}

TEST_F(ArchiveTest, AWriterNeverCommittedLeavesTheOldArchiveAndNothingElse)
{
    const QString archive = at(QStringLiteral("show.zip"));
    ASSERT_TRUE(writeArchive(archive, {{QStringLiteral("transinfo.txt"), "old"}}));
    const QByteArray old = readBytes(archive);
    const QString source = at(QStringLiteral("dogmaster2.dbf"));
    ASSERT_TRUE(writeBytes(source, tableBytes(4000, 2)));
    {
        // The writer is destroyed without commit(). The old archive must stay, and only the source
        // file and the archive may remain in the folder.
        ArchiveWriter writer(archive);
        ASSERT_TRUE(writer.addBytes(QStringLiteral("transinfo.txt"), "new"));
        ASSERT_TRUE(writer.addFile(QStringLiteral("dogmaster2.dbf"), source));
    }
    EXPECT_EQ(readBytes(archive), old);
    EXPECT_EQ(listing(dir_.path()), QStringList({QStringLiteral("dogmaster2.dbf"), QStringLiteral("show.zip")}));
}

// Whatever stops a writer, the old archive stays byte for byte and no half-written file is
// left beside it; the reason names what went wrong.
TEST_F(ArchiveTest, AFailedWriteLeavesTheOldArchiveAsItWas)
{
    struct Case {
        const char* what;
        std::function<bool(ArchiveWriter&, const QString& sources)> act;  // answers the refused call
        QString fault;
    };
    // act returns true when its own setup fails, so EXPECT_FALSE reports that. Otherwise it
    // returns the result of the call that must be refused.
    const std::vector<Case> cases = {
        {"source missing",
         [](ArchiveWriter& w, const QString& sources) {
             return w.addFile(QStringLiteral("dogmaster2.dbf"), sources + QStringLiteral("/missing.dbf"));
         },
         QStringLiteral("missing.dbf cannot be read")},
        {"source gone before commit",
         [](ArchiveWriter& w, const QString& sources) {
             // addFile accepts the file while it exists, yet removing it afterwards makes commit
             // fail, so the source is read when committing.
             const QString source = sources + QStringLiteral("/dogmaster2.dbf");
             if (!writeBytes(source, "dogs") || !w.addFile(QStringLiteral("dogmaster2.dbf"), source))
                 return true;
             QFile::remove(source);
             return w.commit();
         },
         QStringLiteral("show.zip could not be written")},
        {"name twice",
         [](ArchiveWriter& w, const QString&) {
             // This gives false only when the first addBytes is accepted and the second, with the
             // same name, is refused.
             return !w.addBytes(QStringLiteral("transinfo.txt"), "a")
                    || w.addBytes(QStringLiteral("transinfo.txt"), "b");
         },
         QStringLiteral("already holds an entry transinfo.txt")},
        {"nothing to write", [](ArchiveWriter& w, const QString&) { return w.commit(); },
         QStringLiteral("nothing to put in it")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        const QString out = root.filePath(QStringLiteral("out"));
        const QString sources = root.filePath(QStringLiteral("src"));
        ASSERT_TRUE(QDir().mkpath(out) && QDir().mkpath(sources));
        const QString archive = out + QStringLiteral("/show.zip");
        ASSERT_TRUE(writeArchive(archive, {{QStringLiteral("transinfo.txt"), "old"}}));
        const QByteArray old = readBytes(archive);
        {
            // A new writer for the same path. It is destroyed at the end of the block, before the
            // old bytes and the listing are checked.
            ArchiveWriter writer(archive);
            EXPECT_FALSE(c.act(writer, sources));
            EXPECT_TRUE(writer.errorText().contains(c.fault)) << str(writer.errorText());
        }
        EXPECT_EQ(readBytes(archive), old);
        EXPECT_EQ(listing(out), QStringList{QStringLiteral("show.zip")});
    }
}

// The last step, the rename, can fail too: a folder in the archive's place stays, and the
// finished archive written beside it is taken away.
TEST_F(ArchiveTest, ARenameThatFailsLeavesNoFileBehind)
{
    const QString archive = at(QStringLiteral("show.zip"));
    // A folder that is not empty stands at the archive's path, so the rename onto it cannot
    // succeed.
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("show.zip/inner")));
    ArchiveWriter writer(archive);
    ASSERT_TRUE(writer.addBytes(QStringLiteral("transinfo.txt"), "new"));
    EXPECT_FALSE(writer.commit());
    EXPECT_TRUE(writer.errorText().contains(QDir::toNativeSeparators(archive))) << str(writer.errorText());
    EXPECT_TRUE(QFileInfo(archive).isDir());
    // Only the folder remains; the finished archive written beside it was removed.
    EXPECT_EQ(listing(dir_.path()), QStringList{QStringLiteral("show.zip")});
}

TEST_F(ArchiveTest, AFolderThatCannotBeWrittenKeepsTheOldArchive)
{
    const QString out = at(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    const QString archive = out + QStringLiteral("/show.zip");
    ASSERT_TRUE(writeArchive(archive, {{QStringLiteral("transinfo.txt"), "old"}}));
    const QByteArray old = readBytes(archive);
    // The folder loses its write permission, so no new file can be created in it.
    ASSERT_TRUE(QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Permissions do not stop the superuser: try a write before trusting the folder to refuse.
    if (::geteuid() == 0 || writeBytes(out + QStringLiteral("/probe"), "x")) {
        QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }

    ArchiveWriter writer(archive);
    ASSERT_TRUE(writer.addBytes(QStringLiteral("transinfo.txt"), "new"));
    const bool committed = writer.commit();
    // Rights are restored right after the commit and before the checks, so the old archive can be
    // read and the folder removed.
    QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(committed);
    EXPECT_TRUE(writer.errorText().contains(QDir::toNativeSeparators(archive))) << str(writer.errorText());
    EXPECT_EQ(readBytes(archive), old);
    EXPECT_EQ(listing(out), QStringList{QStringLiteral("show.zip")});
}

// ---------------------------------------------------------------------------------------------

// Each refusal names the file and what is wrong with it, and leaves no archive open from
// before.
TEST_F(ArchiveTest, OpenRefusesWhatIsNotAWholeArchive)
{
    const QString good = at(QStringLiteral("good.zip"));
    ASSERT_TRUE(writeArchive(good, {{QStringLiteral("Show-00012-03-15-2008.dbf"), tableBytes(20000, 5)},
                                    {QStringLiteral("transinfo.txt"), "ShowNumber=00012\r\n"}}));
    // The bytes of a good archive, cut up for the damaged cases below.
    const QByteArray whole = readBytes(good);

    struct Case {
        const char* what;
        std::optional<QByteArray> bytes;  // nullopt: no file at all
        QString fault;
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, QStringLiteral("does not exist")},
        {"text", QByteArray("ShowNumber=00012\r\nShowDate=03-15-2008\r\n"), QStringLiteral("is not a zip archive")},
        {"empty", QByteArray(), QStringLiteral("is empty")},
        {"first half", whole.left(whole.size() / 2), QStringLiteral("its end is missing")},
        {"last byte cut", whole.chopped(1), QStringLiteral("show.zip")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = at(QStringLiteral("show.zip"));
        // Each case starts with no file at the path, then writes the case's bytes if it has any.
        QFile::remove(path);
        if (c.bytes) {
            ASSERT_TRUE(writeBytes(path, *c.bytes));
        }
        ArchiveReader reader;
        // The reader holds a good archive first, so the checks below also show that a failed open
        // drops the old entries.
        ASSERT_TRUE(reader.open(good));
        EXPECT_FALSE(reader.open(path));
        EXPECT_TRUE(reader.errorText().contains(QDir::toNativeSeparators(path))) << str(reader.errorText());
        EXPECT_TRUE(reader.errorText().contains(c.fault)) << str(reader.errorText());
        EXPECT_TRUE(reader.entries().empty());
        EXPECT_FALSE(reader.readAll(QStringLiteral("transinfo.txt"), 100).has_value());
    }

    ArchiveReader reader;
    // A folder given as the archive is refused as not a file.
    EXPECT_FALSE(reader.open(dir_.path()));
    EXPECT_TRUE(reader.errorText().contains(QStringLiteral("is not a file"))) << str(reader.errorText());
}

TEST_F(ArchiveTest, ReadAllTakesOnlyAnEntryWithinTheLimitByItsExactName)
{
    const QString archive = at(QStringLiteral("show.zip"));
    ASSERT_TRUE(writeArchive(archive, {{QStringLiteral("transinfo.txt"), QByteArray(100, 'x')},
                                       {QStringLiteral("empty.txt"), QByteArray()}}));
    ArchiveReader reader;
    ASSERT_TRUE(reader.open(archive)) << str(reader.errorText());

    struct Case {
        QString name;
        qint64 maxSize;
        QString fault;  // empty: read whole
    };
    // A limit equal to the size is enough, and one byte less is refused with both numbers in the
    // message. An empty entry fits a limit of 0. Names must match exactly: another case or the
    // name without its extension is not found.
    const Case cases[] = {
        {QStringLiteral("transinfo.txt"), 100, {}},
        {QStringLiteral("transinfo.txt"), 99, QStringLiteral("100 bytes, more than the 99")},
        {QStringLiteral("transinfo.txt"), 0, QStringLiteral("more than the 0")},
        {QStringLiteral("empty.txt"), 0, {}},
        {QStringLiteral("TRANSINFO.TXT"), 1000, QStringLiteral("holds no entry TRANSINFO.TXT")},
        {QStringLiteral("transinfo"), 1000, QStringLiteral("holds no entry transinfo")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.name) + " " + std::to_string(c.maxSize));
        const std::optional<QByteArray> bytes = reader.readAll(c.name, c.maxSize);
        if (c.fault.isEmpty()) {
            ASSERT_TRUE(bytes.has_value()) << str(reader.errorText());
            // A whole read gives exactly the size the archive records for the entry.
            EXPECT_EQ(bytes->size(), reader.entry(c.name)->size);
        } else {
            EXPECT_FALSE(bytes.has_value());
            EXPECT_TRUE(reader.errorText().contains(c.fault)) << str(reader.errorText());
            EXPECT_TRUE(reader.errorText().contains(QDir::toNativeSeparators(archive))) << str(reader.errorText());
        }
    }
}

// ---------------------------------------------------------------------------------------------

TEST_F(ArchiveTest, ExtractStreamsALargeEntryWholeInPieces)
{
    const QString archive = at(QStringLiteral("show.zip"));
    // More than 1.5 MiB, so extract must call the sink more than once.
    const QByteArray table = tableBytes(1536 * 1024 + 7, 42);
    ASSERT_TRUE(writeArchive(archive, {{QStringLiteral("Show-00012-03-15-2008.dbf"), table}}));

    ArchiveReader reader;
    ASSERT_TRUE(reader.open(archive)) << str(reader.errorText());
    QByteArray back;
    int pieces = 0;
    ASSERT_TRUE(reader.extract(QStringLiteral("Show-00012-03-15-2008.dbf"), kLarge, [&](const char* data, qint64 size) {
        ++pieces;
        back.append(data, size);
        return true;
    })) << str(reader.errorText());
    EXPECT_EQ(back.size(), table.size());
    // Compared inside EXPECT_TRUE, so a mismatch does not print 1.5 MiB of bytes.
    EXPECT_TRUE(back == table);
    EXPECT_GT(pieces, 1);
}

TEST_F(ArchiveTest, ExtractStopsWhenTheSinkRefuses)
{
    const QString archive = at(QStringLiteral("show.zip"));
    ASSERT_TRUE(writeArchive(archive, {{QStringLiteral("Show-00012-03-15-2008.dbf"), tableBytes(512 * 1024, 8)}}));
    ArchiveReader reader;
    ASSERT_TRUE(reader.open(archive)) << str(reader.errorText());
    int calls = 0;
    EXPECT_FALSE(reader.extract(QStringLiteral("Show-00012-03-15-2008.dbf"), kLarge, [&](const char*, qint64) {
        // The sink accepts the first piece and refuses the second. extract must then stop at once,
        // so calls stays at 2.
        return ++calls < 2;
    }));
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(reader.errorText().contains(QStringLiteral("Show-00012-03-15-2008.dbf"))) << str(reader.errorText());
    // Names are matched with their case, so the lower-case name is not found.
    EXPECT_FALSE(reader.extract(QStringLiteral("show-00012-03-15-2008.dbf"), kLarge, [](const char*, qint64) { return true; }));
}

// Bytes changed inside the compressed data leave the directory intact, so the archive opens;
// reading the entry must then fail rather than hand over wrong bytes.
TEST_F(ArchiveTest, ADamagedEntryIsRefusedWhenRead)
{
    const QString archive = at(QStringLiteral("show.zip"));
    const QString name = QStringLiteral("Show-00012-03-15-2008.dbf");
    ASSERT_TRUE(writeArchive(archive, {{name, tableBytes(300 * 1024, 9)}}));
    QByteArray bytes = readBytes(archive);
    // Sixteen bytes at the file's middle are flipped with 0x5a. The digits make up nearly all of
    // the file, so these bytes land in the deflated data, not in the headers or the directory.
    for (qsizetype i = bytes.size() / 2; i < bytes.size() / 2 + 16; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    ASSERT_TRUE(writeBytes(archive, bytes));

    const std::vector<std::pair<const char*, std::function<bool(ArchiveReader&)>>> reads = {
        {"extract", [&](ArchiveReader& r) { return r.extract(name, kLarge, [](const char*, qint64) { return true; }); }},
        {"readAll", [&](ArchiveReader& r) { return r.readAll(name, 1 << 20).has_value(); }},
    };
    // Each way of reading gets a fresh reader on the same damaged file. Both must fail, and the
    // message must name the entry, the archive and the damage.
    for (const auto& [what, read] : reads) {
        SCOPED_TRACE(what);
        ArchiveReader reader;
        ASSERT_TRUE(reader.open(archive)) << str(reader.errorText());
        EXPECT_FALSE(read(reader));
        EXPECT_TRUE(reader.errorText().contains(name + QStringLiteral(" in ") + QDir::toNativeSeparators(archive)))
            << str(reader.errorText());
        EXPECT_TRUE(reader.errorText().contains(QStringLiteral("damaged"))) << str(reader.errorText());
    }
}

// An entry may inflate to far more than the archive's directory says (a "zip bomb"), or say
// honestly that it is too large: both are refused while inflating, having handed over no more
// than the size allowed.
TEST_F(ArchiveTest, AnEntryLargerThanItsLimitOrItsDirectorySaysIsRefused)
{
    const QString archive = at(QStringLiteral("show.zip"));
    const QString name = QStringLiteral("Show-00012-03-15-2008.dbf");
    // 4 MiB of spaces deflate to a small fraction of that size, so the archive is small but
    // inflates far beyond 300 bytes.
    const QByteArray table(4 * 1024 * 1024, ' ');
    ASSERT_TRUE(writeArchive(archive, {{name, table}}));
    QByteArray understated = readBytes(archive);
    // The uncompressed size in the local header (offset 22) and in the directory (offset 24).
    const auto setSize = [&](qsizetype at, quint32 size) {
        for (int i = 0; i < 4; ++i)
            understated[at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    };
    // The archive starts with the one entry's local header, so that field sits 22 bytes from the
    // start. The directory header is found by its PK\x01\x02 signature.
    setSize(22, 300);
    setSize(understated.indexOf(QByteArray("PK\x01\x02", 4)) + 24, 300);
    const QString bomb = at(QStringLiteral("bomb.zip"));
    ASSERT_TRUE(writeBytes(bomb, understated));

    const struct {
        const char* what;
        QString path;
        qint64 limit;
        const char* fault;
    } cases[] = {
        {"a size the directory understates", bomb, kLarge, "more than the 300 bytes its archive says"},
        {"a size over the limit", archive, 1024 * 1024, "more than the 1048576 it may hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ArchiveReader reader;
        ASSERT_TRUE(reader.open(c.path)) << str(reader.errorText());
        qint64 handed = 0;
        // The sink counts what it receives; in neither case may more than 300 bytes reach it
        // before extract fails.
        EXPECT_FALSE(reader.extract(name, c.limit, [&](const char*, qint64 size) {
            handed += size;
            return true;
        }));
        EXPECT_LE(handed, 300);
        EXPECT_TRUE(reader.errorText().contains(QString::fromLatin1(c.fault))) << str(reader.errorText());
        // readAll is refused too, for the same entry and limit.
        EXPECT_FALSE(reader.readAll(name, c.limit).has_value());
    }
}

}  // namespace
