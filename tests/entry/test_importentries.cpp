/*
 * Drives the CSV import window from start to finish against a fixture show. Each test writes a
 * file to a temporary directory and reaches it through the scripted prompter's open-file answer or
 * through openFile(). The file then goes through the column and class mapping tables, the preview
 * tab and the import. The tests check where keyboard focus lands after each step, since they move
 * on by pressing Space. They also check how the status and detail lines follow the ticks in the
 * preview, and that a saved mapping is offered again by name. Finally they check that a cancelled
 * import leaves the show file byte for byte as it was, and that a stray non-UTF-8 byte is reported
 * and stored as read.
 */
#include "ShowFixture.h"
#include "WindowKeys.h"
#include "entry/Uimportentries.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A Saturday-Sunday show with Rex (R-01-00001) entered and in the dog master.
ShowPlan weekend()
{
    // day1 is a Saturday, so with days = 2 every "Saturday" class text belongs to day 1 and every
    // "Sunday" one to day 2.
    ShowPlan plan;
    plan.day1 = QDate(2027, 1, 9);
    plan.days = 2;
    plan.owners = {owner(QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Lee"))};
    plan.dogs = {{QStringLiteral("R-01-00001"), QStringLiteral("Rex"), QStringLiteral("Border Collie"), QStringLiteral("Rex"),
                  QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Lee")}};
    // The one fixture entry is armband 101 in day 1's Level 1 A Run 1. A file row with the same
    // registration number therefore previews as already in the show, as record 1.
    EntrySpec rex = entry(QStringLiteral("101"), QStringLiteral("Lee"), {QStringLiteral("D1L1AR1")});
    rex.ownerId = QStringLiteral("00001");
    plan.entries = {rex};
    return plan;
}

// A semicolon-separated, CRLF-ended export of three dogs. The first row's quoted Classes cell
// holds two class texts split by " | ", the second row is the dog already entered, and the third
// has an empty Jump cell. Eight header names give the column table eight rows, and the four
// distinct class texts give the class table four rows.
const char kExport[] =
    "AKC No.;Dog's Name;Breed;Jump;First;Last;E-mail;Classes\r\n"
    "R-09-00009;Nova;Poodle;12;Cy;Dunn;cy@example.com;\"L2B - Saturday - Run 1 | Rally Games\"\r\n"
    "R-01-00001;Rex;Border Collie;8;Ann;Lee;ann@example.com;L1A - Sunday - Run 2\r\n"
    "R-08-00008;Pip;Pug;;Cy;Dunn;cy@example.com;Puppy - Sunday\r\n";

// A file of the test's own, as an entry service would send it.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a void function. A failed open
    // is reported and the path is still returned.
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The QFile closes when it leaves scope on return, so the bytes are in the file before the
    // caller opens it.
    return path;
}

// Returns the first row whose column-0 item reads text, or -1 when none does. Every row is
// expected to hold an item in column 0. The tests look rows up by text rather than by index.
int rowOf(const QTableWidget* table, const QString& text)
{
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->item(r, 0)->text() == text)
            return r;
    }
    return -1;
}

}  // namespace

// One pass through the whole window, then a second form on the same data module to show that the
// named mapping and its class choices come back.
TEST(ImportEntriesWindow, FromTheFileThroughTheMappingAndThePreviewToTheShow)
{
    ShowFixture f(weekend());
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("entries.csv"), kExport);
    {
        // The first form lives in this inner block, so it is destroyed before the second form is
        // built on the same data module and prompter.
        TImportEntriesForm form(f.dm, f.prompter);
        showActive(form);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Import Entries (CSV)"));
        EXPECT_EQ(QApplication::focusWidget(), form.chooseButton());
        EXPECT_FALSE(form.previewButton()->isEnabled());

        // The scripted prompter hands this path to the next open-file question. Space then presses
        // the choose button, which holds focus.
        f.prompter.answerOpenFile(path);
        typeKey(Qt::Key_Space);
        EXPECT_EQ(form.fileBox()->text(), path);
        // The columns as their names read; the classes as the show's runs where they can be.
        const QTableWidget* columns = form.columnTable();
        // One row per header column. Column 0's "AKC No." and column 7's "Classes" are guessed as
        // the registration number and the class.
        ASSERT_EQ(columns->rowCount(), 8);
        EXPECT_EQ(form.columnChoice(0)->currentText(), QStringLiteral("Registration Number"));
        EXPECT_EQ(form.columnChoice(7)->currentText(), QStringLiteral("Class"));
        const QTableWidget* classes = form.classTable();
        ASSERT_EQ(classes->rowCount(), 4);
        // The pipe-split first cell gives two class rows. The day comes from the weekday, so
        // "Saturday" maps to D1L2BR1 and "Puppy - Sunday" to D2LPR1. "Rally Games" matches no run
        // of the show and stays not entered.
        EXPECT_EQ(form.classChoice(rowOf(classes, QStringLiteral("L2B - Saturday - Run 1")))->currentData().toString(),
                  QStringLiteral("D1L2BR1"));
        EXPECT_EQ(form.classChoice(rowOf(classes, QStringLiteral("Puppy - Sunday")))->currentData().toString(), QStringLiteral("D2LPR1"));
        const int games = rowOf(classes, QStringLiteral("Rally Games"));
        EXPECT_EQ(form.classChoice(games)->currentText(), QStringLiteral("(not entered)"));
        // Once a file is read, focus moves to Preview, so a second Space goes straight on.
        EXPECT_EQ(QApplication::focusWidget(), form.previewButton());

        // Preview: Rex is in the show already; the secretary enters him again.
        typeKey(Qt::Key_Space);
        // Tab index 2 is the preview tab. The preview model has one row per dog, and column 5
        // holds its status.
        EXPECT_EQ(form.tabs()->currentIndex(), 2);
        QAbstractItemModel* preview = form.previewTable()->model();
        ASSERT_NE(preview, nullptr);
        ASSERT_EQ(preview->rowCount(), 3);
        EXPECT_EQ(preview->index(0, 5).data().toString(), QStringLiteral("New dog, new owner"));
        EXPECT_EQ(preview->index(1, 5).data().toString(), QStringLiteral("In the show already (record 1): skipped"));
        // Two of three go in: the new poodle and pug, which share one new owner. That gives 2 new
        // dogs and 1 new owner, while the dog already entered is skipped.
        EXPECT_TRUE(form.statusLine()->text().startsWith(QStringLiteral("2 of 3 entries will be imported (2 new dogs, 1 new owner)")))
            << form.statusLine()->text().toStdString();
        // Ticking column 6 on the skipped row enters the dog again, and the status line then
        // counts 3 of 3.
        ASSERT_TRUE(preview->setData(preview->index(1, 6), Qt::Checked, Qt::CheckStateRole));
        EXPECT_EQ(form.statusLine()->text(), QStringLiteral("3 of 3 entries will be imported."));

        // Import wants a name for the mapping first.
        f.prompter.clear();
        // With the mapping box empty, Import only asks for a name and moves focus to the mapping
        // box, so the name can be typed at once.
        QTest::mouseClick(form.importButton(), Qt::LeftButton);
        EXPECT_EQ(f.prompter.texts(), QStringList({QStringLiteral("Give the mapping a name, such as the entry service's.")}));
        EXPECT_EQ(QApplication::focusWidget(), form.mappingBox());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Entry Service"));
        f.prompter.clear();
        QTest::mouseClick(form.importButton(), Qt::LeftButton);
        ASSERT_EQ(f.prompter.shown().size(), 1u);
        // The summary lines are joined by CRLF. Three entries include the re-entered dog; the new
        // dogs and new owner are the same as the preview counted.
        EXPECT_TRUE(f.prompter.shown().front().text.startsWith(QStringLiteral("Entries imported: 3\r\nNew dogs: 2\r\nNew owners: 1")))
            << f.prompter.shown().front().text.toStdString();
        EXPECT_FALSE(form.importButton()->isEnabled());
        // The show's entry table held 1 record before and takes the 3 imported entries.
        EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 4);
    }

    // The next file of the same service: the saved mapping offered by name, the class the
    // secretary left out left out again.
    TImportEntriesForm again(f.dm, f.prompter);
    showActive(again);
    ASSERT_EQ(again.mappingBox()->count(), 1);
    EXPECT_EQ(again.mappingBox()->itemText(0), QStringLiteral("Entry Service"));
    again.mappingBox()->setCurrentIndex(0);
    // With the saved mapping selected, opening the same file applies its column and class choices
    // again, so "Rally Games" stays not entered.
    ASSERT_TRUE(again.openFile(path));
    EXPECT_EQ(again.classChoice(rowOf(again.classTable(), QStringLiteral("Rally Games")))->currentText(), QStringLiteral("(not entered)"));
    EXPECT_EQ(again.columnChoice(0)->currentText(), QStringLiteral("Registration Number"));
    QTest::mouseClick(again.previewButton(), Qt::LeftButton);
    // The file's first dog went in as record 2 on the first import, so it now previews as already
    // in the show under that record.
    EXPECT_EQ(again.previewTable()->model()->index(0, 5).data().toString(),
              QStringLiteral("In the show already (record 2): skipped"));
}

// A file with no separator and a single line is refused with an Error prompt. The file box stays
// empty and Preview stays disabled.
TEST(ImportEntriesWindow, AFileThatIsNoExportIsRefusedWithItsFault)
{
    ShowFixture f(weekend());
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("notes.csv"), "just a line of text\n");
    TImportEntriesForm form(f.dm, f.prompter);
    showActive(form);
    f.prompter.answerOpenFile(path);
    QTest::mouseClick(form.chooseButton(), Qt::LeftButton);
    ASSERT_FALSE(f.prompter.shown().empty());
    EXPECT_EQ(f.prompter.shown().back().kind, ScriptedPrompter::Kind::Error);
    EXPECT_TRUE(f.prompter.shown().back().text.contains(QStringLiteral("has no header row"))) << f.prompter.shown().back().text.toStdString();
    EXPECT_TRUE(form.fileBox()->text().isEmpty());
    EXPECT_FALSE(form.previewButton()->isEnabled());
}

// A cancel pressed from inside a running import must leave the show file with the same bytes and
// the entry table at its one record.
TEST(ImportEntriesWindow, CancelDuringTheImportLeavesTheShowAsItWas)
{
    ShowFixture f(weekend());
    QTemporaryDir dir;
    QByteArray rows = "AKC No.;Dog's Name;Breed;First;Last;E-mail;Classes\r\n";
    for (int i = 0; i < 40; ++i)
        rows += QStringLiteral("R-30-%1;Dog %1;Pug;Al;Bo;al@example.com;Puppy - Sunday\r\n").arg(i, 5, 10, QLatin1Char('0')).toUtf8();
    const QString path = writeFile(dir, QStringLiteral("many.csv"), rows);
    // The show file is read and closed before the import, so the same QFile can be opened again
    // afterwards to compare.
    QFile show(f.showFile());
    ASSERT_TRUE(show.open(QIODevice::ReadOnly));
    const QByteArray before = show.readAll();
    show.close();

    TImportEntriesForm form(f.dm, f.prompter);
    showActive(form);
    ASSERT_TRUE(form.openFile(path));
    form.mappingBox()->setEditText(QStringLiteral("Many"));
    QTest::mouseClick(form.previewButton(), Qt::LeftButton);
    ASSERT_TRUE(form.importButton()->isEnabled());
    // The secretary presses Cancel while the entries go in.
    QTimer::singleShot(0, &form, [&form] {
        EXPECT_TRUE(form.cancelButton()->isVisible());
        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    });
    f.prompter.clear();
    QTest::mouseClick(form.importButton(), Qt::LeftButton);
    // lastSummary() holds the summary lines of the finished or cancelled import; the first line
    // says the tables were kept as they were.
    ASSERT_FALSE(form.lastSummary().isEmpty());
    EXPECT_EQ(form.lastSummary().front(), QStringLiteral("The import was cancelled.  The show, the dog master and the owners "
                                                         "table are as they were before it."));
    ASSERT_TRUE(show.open(QIODevice::ReadOnly));
    EXPECT_EQ(show.readAll(), before);
    // Only the fixture's entry is left, and Cancel hides again once the import has ended.
    EXPECT_EQ(f.dm.TzDbf1.RecordCount(), 1);
    EXPECT_FALSE(form.cancelButton()->isVisible());
}

TEST(ImportEntriesWindow, AKnownDogTakesTheFilesValuesOnlyWhenTickedAndBytesReadAsWindows1252AreShown)
{
    // A second dog-master dog is added so that a file row can match a known dog whose values
    // differ from the file's.
    ShowPlan plan = weekend();
    plan.dogs.push_back({QStringLiteral("R-02-00002"), QStringLiteral("Zeus"), QStringLiteral("Beagle"), QStringLiteral("Zeus"),
                         QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Lee")});
    ShowFixture f(plan);
    QTemporaryDir dir;
    // UTF-8 but for the first "é" of line 3, typed in another program.
    const QString path = writeFile(dir, QStringLiteral("entries.csv"),
                                   "AKC No.;Dog's Name;Breed;Jump;First;Last;E-mail;Classes\r\n"
                                   "R-02-00002;Zeus of Troy;Beagle;8;Ann;Lee;ann@example.com;Puppy - Sunday\r\n"
                                   "R-09-00009;Ren\xE9\x65's Caf\xC3\xA9;Poodle;12;Cy;Dunn;cy@example.com;Puppy - Sunday\r\n");
    TImportEntriesForm form(f.dm, f.prompter);
    showActive(form);
    ASSERT_TRUE(form.openFile(path));
    EXPECT_EQ(form.fileInfoLine()->text(),
              QStringLiteral("2 rows, 8 columns, UTF-8 except 1 byte on line 3, read as Windows-1252, separated by semicolons"));
    form.mappingBox()->setEditText(QStringLiteral("Service"));
    // Naming the mapping by setEditText does not take focus, so Space still presses Preview.
    EXPECT_EQ(QApplication::focusWidget(), form.previewButton());
    typeKey(Qt::Key_Space);

    const QAbstractItemModel* preview = form.previewTable()->model();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->rowCount(), 2);
    // The known beagle differs from the dog master only in its registered name, and its owner is
    // found. The new row carries one note, the encoding one.
    EXPECT_EQ(preview->index(0, 5).data().toString(), QStringLiteral("Known dog (1 difference), known owner"));
    EXPECT_EQ(preview->index(1, 5).data().toString(), QStringLiteral("New dog, new owner (1 note)"));
    EXPECT_EQ(preview->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Update Dog Master"));
    // Only a known dog that differs gets a check box in the "Update Dog Master" column. Row 1 has
    // no check state at all, not an unchecked one.
    EXPECT_EQ(preview->index(0, 7).data(Qt::CheckStateRole), QVariant(Qt::Unchecked));
    EXPECT_FALSE(preview->index(1, 7).data(Qt::CheckStateRole).isValid());
    EXPECT_TRUE(form.statusLine()->text().endsWith(
        QStringLiteral("1 known dog differs from the dog master: each is left as it is there unless you tick Update Dog "
                       "Master.  The file is UTF-8 except 1 byte on line 3, read as Windows-1252: check the entries with notes.")))
        << form.statusLine()->text().toStdString();
    EXPECT_TRUE(form.detailLine()->text().contains(QStringLiteral("The dog master is left as it is")));

    // Down to the note of the second row and back; then to the last column of Zeus's row, ticked.
    typeKey(Qt::Key_Down);
    EXPECT_TRUE(form.detailLine()->text().contains(
        QStringLiteral("Note: line 3 holds a byte that is not UTF-8, read as \"é\" (Windows-1252)")))
        << form.detailLine()->text().toStdString();
    typeKey(Qt::Key_Up);
    typeKey(Qt::Key_End);
    typeKey(Qt::Key_Space);
    EXPECT_EQ(preview->index(0, 7).data(Qt::CheckStateRole), QVariant(Qt::Checked));
    // With the box ticked, the status line drops the warning and tells that the one known dog will
    // take the file's values.
    EXPECT_EQ(form.statusLine()->text(),
              QStringLiteral("2 of 2 entries will be imported.  1 known dog will take the file's values in the dog master."));
    EXPECT_TRUE(form.detailLine()->text().contains(QStringLiteral("The dog master takes the file's values.")));

    QTest::mouseClick(form.importButton(), Qt::LeftButton);
    ASSERT_FALSE(form.lastSummary().isEmpty());
    EXPECT_TRUE(form.lastSummary().contains(QStringLiteral("Known dogs updated: 1"))) << form.lastSummary().join(QLatin1Char('|')).toStdString();
    // The search key carries trailing blanks out to the stored width of the registration field.
    const int zeus = f.dm.Dogs.FindRecNo("REGNUM", "R-02-00002  ");
    ASSERT_NE(zeus, 0);
    // Ticked, so the dog master takes the file's longer name. The new dog is stored with the stray
    // byte read as Windows-1252.
    EXPECT_EQ(QString::fromStdString(f.dm.Dogs.Peek(f.dm.Dogs.FieldNo("dog"), zeus)).trimmed(), QStringLiteral("Zeus of Troy"));
    const int renee = f.dm.Dogs.FindRecNo("REGNUM", "R-09-00009  ");
    ASSERT_NE(renee, 0);
    EXPECT_EQ(QString::fromStdString(f.dm.Dogs.Peek(f.dm.Dogs.FieldNo("dog"), renee)).trimmed(), QStringLiteral("Renée's Café"));
}
