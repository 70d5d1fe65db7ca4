/*
 * Tests how a show's exhibitors are folded into the mail table, the rules for the processed-show
 * setting and lastshow text, the printed mailing listings, and the TMailForm window that drives
 * them. Each test builds a ShowFixture from a ShowPlan and opens the mail table through the
 * fixture's data module. It then either calls the processing function through process() or clicks
 * the window's buttons, with the prompter's answers queued before the click that asks for them.
 * Records are read back into a map keyed by "First Last", so assertions check each person's
 * lastshow and city.
 */
#include "ClosingCases.h"
#include "ShowFixture.h"
#include "comms/Umailing.h"
#include "comms/Umailrules.h"
#include "paperwork/list/Urtfwrite.h"
#include "ui/Ugridmodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <QAction>

#include <gtest/gtest.h>

#include <map>

namespace {

// Builds an entry through entry() with the given team and last name and the same fixed third
// argument, then sets the first name, owner number and deleted flag. The five show entries
// therefore differ only in these fields.
EntrySpec person(const QString& team, const QString& first, const QString& last, const QString& ownerId,
                 bool deleted = false)
{
    EntrySpec e = entry(team, last, {QStringLiteral("D1L1AR1")});
    e.first = first;
    e.ownerId = ownerId;
    e.deleted = deleted;
    return e;
}

// Two entries of Ann Baker (one after the other by name), Bob Cole, a deleted entry, and an
// exhibitor whose owner number the owners table does not have; names with RTF and shell
// characters and letters beyond ASCII.
ShowPlan mailingShow(int number = 1)
{
    ShowPlan plan;
    plan.number = number;
    OwnerSpec ann = owner(QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Baker"));
    ann.email = QStringLiteral("ann@example.com");
    plan.owners = {ann, owner(QStringLiteral("00002"), QStringLiteral("Bob {\\b} $(rm)"), QStringLiteral("Cole & Söhne"))};
    plan.entries = {person("101", "Ann", "Baker", "00001"), person("102", "Bob {\\b} $(rm)", "Cole & Söhne", "00002"),
                    person("103", "Ann", "Baker", "00001"), person("104", "Cy", "Adams", "00003", true),
                    person("105", "Zoë", "O'Núñez", "00099")};
    return plan;
}

// Trimmed so that a padded field value compares equal to a plain string such as "12".
QString text(const dbf::TTzDbf& t, const char* field)
{
    return QString::fromStdString(t.AsString(field)).trimmed();
}

// Every record of the list by "First Last": its lastshow and city.
std::map<QString, std::pair<QString, QString>> mailingRecords(dbf::TTzDbf& mail)
{
    std::map<QString, std::pair<QString, QString>> records;
    // Walks records by physical number with Go, so every record is read whatever order tag is
    // current.
    for (int rec = 1; rec <= mail.RecordCount(); ++rec) {
        mail.Go(rec);
        // The key joins first and last name with one space, for example "Ann Baker"; the value is
        // the pair (lastshow, city).
        records[text(mail, "first") + QLatin1Char(' ') + text(mail, "last")] = {text(mail, "lastshow"),
                                                                               text(mail, "city")};
    }
    return records;
}

// Orders the show table by its NAME tag before processing, so exhibitors are taken alphabetically;
// the failing-run test relies on Cy Adams being handled first. The default crunch callback is
// empty.
MailingRun process(ShowFixture& f, int number, const CrunchLastShow& crunch = {})
{
    f.dm.openMail();
    f.dm.TzDbf1.SetOrderToTag("NAME");
    return processShowIntoMailingList(f.dm.Mail, f.dm.Owners, f.dm.TzDbf1, number, crunch);
}

// Every hand-made record gets the city "Albany" and no address, phone or zip, which gives the
// listing tests a fixed line to compare against.
void addMailRecord(dbf::TTzDbf& mail, const char* first, const char* last, const char* lastShow, bool stored,
                   const char* email = "")
{
    mail.Append();
    mail.SetString("first", first);
    mail.SetString("last", last);
    mail.SetString("lastshow", lastShow);
    mail.SetString("email", email);
    mail.SetString("city", "Albany");
    mail.SetBoolean("stored", stored);
    mail.Post();
}

}  // namespace

TEST(MailingList, ProcessingAddsEachExhibitorOnceAndAgainAddsNoRecords)
{
    // Five entries: two for Ann Baker, Bob's name with RTF and shell characters, a deleted Cy
    // Adams, and Zoë, whose owner number 00099 is not in the owners table.
    ShowFixture f(mailingShow());
    const MailingRun first = process(f, 1);
    // 5 entries give 4 records because Ann's two entries merge into one, while Cy's deleted entry
    // is still added.
    EXPECT_EQ(first.added, 4) << "Ann Baker's two entries make one record; the deleted entry counts";
    EXPECT_EQ(first.updated, 1);
    const auto once = mailingRecords(f.dm.Mail);
    ASSERT_EQ(once.size(), 4u);
    EXPECT_EQ(once.at(QStringLiteral("Ann Baker")), std::make_pair(QStringLiteral("1"), QStringLiteral("Troy")));
    EXPECT_EQ(once.at(QStringLiteral("Cy Adams")).first, QStringLiteral("1"));
    EXPECT_EQ(once.at(QStringLiteral("Bob {\\b} $(rm) Cole & Söhne")).second, QStringLiteral("Troy"));
    // An owner missing from the owners table: the name goes on the list without an address.
    EXPECT_EQ(once.at(QStringLiteral("Zoë O'Núñez")), std::make_pair(QStringLiteral("1"), QString()));

    // Running the same show number a second time must neither append records nor turn "1" into "1,
    // 1".
    const MailingRun again = process(f, 1);
    EXPECT_EQ(again.added, 0);
    const auto twice = mailingRecords(f.dm.Mail);
    ASSERT_EQ(twice.size(), 4u) << "no duplicates";
    EXPECT_EQ(twice.at(QStringLiteral("Ann Baker")).first, QStringLiteral("1")) << "a name holding the show gets it once";
    EXPECT_EQ(twice.at(QStringLiteral("Cy Adams")).first, QStringLiteral("1"));
    // After processing, the mail table must be back on its NAME order.
    EXPECT_EQ(f.dm.Mail.CurrentTag(), "NAME");
}

TEST(MailingList, KnownNamesAreNotedWithTheShowAndKeepTheirMarks)
{
    ShowFixture f(mailingShow(15));
    f.dm.openMail();
    // Ann is already on the list, stored, with show 12. Bob has ten shows and is then marked
    // deleted by DeleteRec on the current record.
    addMailRecord(f.dm.Mail, "Ann", "Baker", "12", true);
    addMailRecord(f.dm.Mail, "Bob {\\b} $(rm)", "Cole & Söhne", "1, 2, 3, 4, 5, 6, 7, 8, 9, 10", false);
    f.dm.Mail.DeleteRec();
    QStringList asked;
    // The crunch callback receives the lastshow text that no longer fits and returns the shortened
    // text to store. Every request is recorded so the test can check which names triggered it.
    const MailingRun run = process(f, 15, [&asked](const QString& tooLong) {
        asked << tooLong;
        return std::optional<QString>(QStringLiteral("9, 10, 15"));
    });
    // Only Cy and Zoë are new; Ann and Bob already have records, so they are updated instead,
    // giving 4 records in all.
    EXPECT_EQ(run.added, 2);
    EXPECT_EQ(f.dm.Mail.RecordCount(), 4);
    const auto records = mailingRecords(f.dm.Mail);
    EXPECT_EQ(records.at(QStringLiteral("Ann Baker")).first, QStringLiteral("12, 15"));
    EXPECT_EQ(records.at(QStringLiteral("Ann Baker")).second, QStringLiteral("Troy")) << "the owner's address copied";
    EXPECT_EQ(records.at(QStringLiteral("Zoë O'Núñez")).first, QStringLiteral("15"));
    // Only Bob's "1, …, 10" plus ", 15" is too long; Ann's "12, 15" fits, so she never reaches the
    // callback.
    EXPECT_EQ(asked, QStringList{QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15")});
    EXPECT_EQ(records.at(QStringLiteral("Bob {\\b} $(rm) Cole & Söhne")).first, QStringLiteral("9, 10, 15"));
    const MailingCounts counts = countMailing(f.dm.Mail);
    EXPECT_EQ(counts.stored, 1) << "Ann stays stored";
    EXPECT_EQ(counts.deleted, 1) << "Bob stays marked and gets no second record";

    // Cancelling the box keeps the long text, cut to the field.
    f.dm.Mail.Go(2);
    // Bob (record 2) gets his ten shows back so that show 16 overflows again, this time with a
    // callback that returns no text.
    f.dm.Mail.SetString("lastshow", "1, 2, 3, 4, 5, 6, 7, 8, 9, 10");
    f.dm.Mail.Post();
    process(f, 16, [](const QString&) { return std::optional<QString>(); });
    f.dm.Mail.Go(2);
    // The expected value is 30 characters long: nine "n, " groups make 27, plus "10,". That is
    // where the appended ", 16" text is cut.
    EXPECT_EQ(text(f.dm.Mail, "lastshow"), QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10,"));
}

TEST(MailingList, ProcessedShowRuleAndPanelText)
{
    const struct {
        const char* setting;
        int show;
        bool again;
        const char* shown;
    } cases[] = {{"Unknown", 1, false, "??"}, {"12", 12, true, "12"}, {"12", 15, false, "12"},
                 {"15", 12, true, "15"},      {"junk", 1, false, "junk"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(alreadyProcessed(QString::fromLatin1(c.setting), c.show), c.again);
        EXPECT_EQ(lastProcessedShowText(QString::fromLatin1(c.setting)), QString::fromLatin1(c.shown));
    }
    // Trailing spaces are dropped before ", 15" is appended; an empty lastshow becomes just the
    // number.
    EXPECT_EQ(appendedLastShow(QStringLiteral("12   "), 15), QStringLiteral("12, 15"));
    EXPECT_EQ(appendedLastShow(QString(), 15), QStringLiteral("15"));
}

TEST(MailingList, ListingsLeaveOutStoredAndDeletedAndEscapeRtf)
{
    ShowPlan plan;
    plan.open = false;
    ShowFixture f(plan);
    f.dm.openMail();
    // With no records the listing still has its three heading lines, and the header carries six
    // tab stops at 8 points.
    Listing empty = mailingFullListing(f.dm.Mail);
    ASSERT_EQ(empty.lines.size(), 3u) << "title, blank, header";
    EXPECT_EQ(empty.lines[2].text, QStringLiteral("Full Name\tAddress   City, State  Zip                        \tPhone\tEmail"));
    EXPECT_EQ(empty.lines[2].tabStopsPt, (std::vector<int>{150, 200, 250, 300, 400, 450}));
    EXPECT_EQ(empty.lines[2].pointSize, 8);

    // Four records: Al's first name holds RTF braces and a backslash, Stored Person is stored,
    // Gone Person is marked deleted below, and Bo Able is plain.
    addMailRecord(f.dm.Mail, "Al {x}\\", "Zed", "1", false, "al@example.com");
    addMailRecord(f.dm.Mail, "Stored", "Person", "1", true);
    addMailRecord(f.dm.Mail, "Gone", "Person", "1", false);
    f.dm.Mail.DeleteRec();
    addMailRecord(f.dm.Mail, "Bo", "Able", "1", false);
    f.dm.Mail.SetOrderToTag("NAME");
    const Listing full = mailingFullListing(f.dm.Mail);
    // Only Bo and Al appear among the data lines, ordered by last name ("Able" before "Zed"); the
    // stored and the deleted record are left out.
    ASSERT_EQ(full.lines.size(), 6u);
    EXPECT_EQ(full.lines[0].text, QStringLiteral("Address Info for Individuals in Database"));
    EXPECT_EQ(full.lines[4].text,
              QStringLiteral("Bo Able   \t") + QStringLiteral("   Albany,").leftJustified(50) + QStringLiteral("\t"));
    EXPECT_TRUE(full.lines[5].text.startsWith(QStringLiteral("Al {x}\\ Zed\t")));
    EXPECT_TRUE(full.lines[5].text.endsWith(QStringLiteral("\t   al@example.com")));
    EXPECT_FALSE(full.lines[5].bold);
    // The line text keeps braces and the backslash raw; writeRtf must escape each with a
    // backslash.
    EXPECT_TRUE(writeRtf(full).contains("Al \\{x\\}\\\\ Zed"));

    const Listing emails = mailingEmailListing(f.dm.Mail);
    ASSERT_EQ(emails.lines.size(), 6u);
    EXPECT_EQ(emails.lines[2].text, QStringLiteral("Full Name\tEmail Address"));
    // A name without an email is printed padded and with no tab after it.
    EXPECT_EQ(emails.lines[4].text, QStringLiteral("Bo Able   "));
    EXPECT_EQ(emails.lines[5].text, QStringLiteral("Al {x}\\ Zed\tal@example.com"));

    // The stored-only view leaves the listings empty below their header.
    f.dm.Mail.SetFilter("stored", "T");
    EXPECT_EQ(mailingFullListing(f.dm.Mail).lines.size(), 4u);
}

// --- The window ----------------------------------------------------------------------------------------

TEST(MailingWindow, ProcessesTheOpenShowAndLeavesItOpen)
{
    ShowFixture f(mailingShow(3));
    // The setting says show 2 while the open show is 3, so the show counts as unprocessed and the
    // window asks whether to process the current show.
    f.dm.settings().setLastMailingShow(QStringLiteral("2"));
    TMailForm form(f.dm, f.prompter);
    ASSERT_TRUE(form.activate());
    EXPECT_EQ(form.lastProcessedText(), QStringLiteral("2"));
    EXPECT_EQ(form.filterText(), QStringLiteral("No Filter - All Recs"));
    // 'Y' answers the process-current question, so the open show is used and no file dialog
    // appears.
    f.prompter.answerMessage(QLatin1Char('Y'));
    form.processButton()->click();
    EXPECT_EQ(f.prompter.count(kProcessCurrentQuestion), 1);
    EXPECT_EQ(f.prompter.count(QStringLiteral("All Done!")), 1);
    EXPECT_EQ(f.dm.Mail.RecordCount(), 4);
    EXPECT_TRUE(f.dm.TzDbf1.Active()) << "the main window's show stays open";
    EXPECT_EQ(form.lastProcessedText(), QStringLiteral("3"));
    EXPECT_EQ(f.dm.settings().lastMailingShow(), QStringLiteral("3"));

    // Again: the question, and No changes nothing.
    f.prompter.answerMessage(QLatin1Char('Y'));
    f.prompter.answerMessage(QLatin1Char('N'));
    form.processButton()->click();
    EXPECT_EQ(f.prompter.count(kProcessedAlreadyQuestion), 1);
    EXPECT_EQ(f.prompter.count(QStringLiteral("All Done!")), 1);
    f.dm.Mail.First();
    EXPECT_EQ(text(f.dm.Mail, "lastshow"), QStringLiteral("3"));
    EXPECT_TRUE(f.prompter.allAnswersUsed());
}

TEST(MailingWindow, ProcessesAnotherShowFileAndReopensTheOpenOne)
{
    ShowFixture f(mailingShow(3));
    const QString openFile = f.showFile();
    // 'N' to the process-current question leads to a file dialog, which is answered with the open
    // show's own file; the show table must be active again afterwards.
    f.prompter.answerMessage(QLatin1Char('N'));
    f.prompter.answerOpenFile(openFile);
    TMailForm form(f.dm, f.prompter);
    ASSERT_TRUE(form.activate());
    form.ProcessClick();
    EXPECT_EQ(f.prompter.lastFileRequest().title, QStringLiteral("Quindle Show Databases"));
    EXPECT_EQ(f.dm.Mail.RecordCount(), 4);
    EXPECT_TRUE(f.dm.TzDbf1.Active());

    // Cancelling the file dialog leaves everything as it was.
    f.prompter.answerMessage(QLatin1Char('N'));
    // A cancelled file dialog ends the click without processing, so no second "All Done!" appears.
    f.prompter.answerOpenFile(std::nullopt);
    form.ProcessClick();
    EXPECT_TRUE(f.dm.TzDbf1.Active());
    EXPECT_EQ(f.prompter.count(QStringLiteral("All Done!")), 1);
}

// A run that stops part way (here the secretary's shortened lastshow holds a character the
// table cannot) is not a processed show: no "All Done!", LastShow stays, and the rerun that
// follows gives no name the show twice.
TEST(MailingWindow, ARunThatFailsIsNotRecordedAndItsRerunAddsNothingTwice)
{
    ShowFixture f(mailingShow(15));
    f.dm.settings().setLastMailingShow(QStringLiteral("12"));
    f.dm.openMail();
    // Ann's ten shows make show 15 overflow her lastshow, so this run reaches the crunch prompt.
    addMailRecord(f.dm.Mail, "Ann", "Baker", "1, 2, 3, 4, 5, 6, 7, 8, 9, 10", false);
    f.dm.TzDbf1.SetOrderToTag("NAME");
    TMailForm form(f.dm, f.prompter);
    ASSERT_TRUE(form.activate());

    f.prompter.answerMessage(QLatin1Char('Y'));
    // The answer ends in a check mark, the character the table cannot hold, so the run stops at
    // Ann. Cy Adams, earlier by name, has already been written.
    f.prompter.answerInput(QStringLiteral("9, 10, 15 \u2713"));
    form.processButton()->click();
    ASSERT_EQ(f.prompter.count(kCrunchPrompt), 1);
    EXPECT_EQ(f.prompter.count(QStringLiteral("All Done!")), 0);
    EXPECT_EQ(f.dm.settings().lastMailingShow(), QStringLiteral("12"));
    EXPECT_EQ(form.lastProcessedText(), QStringLiteral("12"));
    // Records written before the stop stay written even though the setting and the panel still say
    // 12.
    EXPECT_EQ(mailingRecords(f.dm.Mail).at(QStringLiteral("Cy Adams")).first, QStringLiteral("15"))
        << "Cy Adams, first by name, went on the list before the run stopped";
    EXPECT_TRUE(f.dm.TzDbf1.Active());

    // Clears the prompter's counts and answers so the checks below see only the rerun.
    f.prompter.clear();
    f.prompter.answerMessage(QLatin1Char('Y'));
    f.prompter.answerInput(QStringLiteral("9, 10, 15"));
    form.processButton()->click();
    // Because the setting is still 12, the rerun of show 15 asks no already-processed question.
    EXPECT_EQ(f.prompter.count(kProcessedAlreadyQuestion), 0);
    EXPECT_EQ(f.prompter.count(QStringLiteral("All Done!")), 1);
    EXPECT_EQ(f.dm.settings().lastMailingShow(), QStringLiteral("15"));
    const auto records = mailingRecords(f.dm.Mail);
    ASSERT_EQ(records.size(), 4u) << "no name twice on the list";
    // Cy already holds 15 from the failed run and must not become "15, 15".
    EXPECT_EQ(records.at(QStringLiteral("Cy Adams")).first, QStringLiteral("15"));
    EXPECT_EQ(records.at(QStringLiteral("Ann Baker")).first, QStringLiteral("9, 10, 15"));
    EXPECT_EQ(records.at(QStringLiteral("Zoë O'Núñez")).first, QStringLiteral("15"));
    EXPECT_TRUE(f.prompter.allAnswersUsed());
}

TEST(MailingWindow, StoredViewsFilterAndToggleStoredCounts)
{
    ShowPlan plan;
    plan.open = false;
    ShowFixture f(plan);
    f.dm.openMail();
    addMailRecord(f.dm.Mail, "Ann", "Baker", "1", false);
    addMailRecord(f.dm.Mail, "Bob", "Cole", "1", true);
    addMailRecord(f.dm.Mail, "Cy", "Adams", "1", false);
    TMailForm form(f.dm, f.prompter);
    ASSERT_TRUE(form.activate());
    // The counts panel shows one stored record, Bob.
    EXPECT_TRUE(form.countsText().contains(QStringLiteral("Stored    1")));

    form.HideStoredClick();
    // Hiding stored records leaves Ann and Cy, and the command is renamed "Show Stored".
    EXPECT_EQ(form.gridModel()->rowCount(), 2);
    EXPECT_NE(form.command(QStringLiteral("Show Stored")), nullptr);
    form.StoredOnlyClick();
    EXPECT_EQ(form.gridModel()->rowCount(), 1) << "stored only replaces the hide-stored filter";
    EXPECT_TRUE(form.storedOnlyCaptionShown());
    EXPECT_NE(form.command(QStringLiteral("Cancel Stored Recs Only")), nullptr);
    // A second click on stored-only turns it off and shows all three records with no filter,
    // rather than restoring the hide-stored view.
    form.StoredOnlyClick();
    EXPECT_EQ(form.gridModel()->rowCount(), 3);
    EXPECT_FALSE(form.storedOnlyCaptionShown());
    EXPECT_EQ(form.filterText(), QStringLiteral("No Filter - All Recs"));

    f.dm.Mail.SetOrderToTag("NAME");
    // Under NAME order Adams sorts before Baker and Cole, so First lands on Cy.
    f.dm.Mail.First();  // Cy Adams
    form.toggleStoredButton()->click();
    EXPECT_TRUE(f.dm.Mail.AsBoolean("stored"));
    EXPECT_TRUE(form.storedBox()->isChecked());
    EXPECT_TRUE(form.countsText().contains(QStringLiteral("Stored    2")));

    // The record panel's right-click commands; Store/UnStore there takes the mark off again.
    QStringList popup;
    for (QAction* a : form.recordPanel()->actions())
        popup << a->text();
    EXPECT_EQ(popup, (QStringList{"Delete/UnDelete", "Store/UnStore", "Edit", "Add", "Save", "Cancel", "Copy", "Paste"}));
    // Action index 1 is "Store/UnStore" in the popup order checked above; it takes off the mark
    // the toggle button just set.
    form.recordPanel()->actions().at(1)->trigger();
    EXPECT_FALSE(f.dm.Mail.AsBoolean("stored"));
    EXPECT_TRUE(form.countsText().contains(QStringLiteral("Stored    1")));
}

TEST(MailingWindow, TheGridsColumnsAreTitledAsTheBoxes)
{
    ShowPlan plan;
    plan.open = false;
    ShowFixture f(plan);
    TMailForm form(f.dm, f.prompter);
    ASSERT_TRUE(form.activate());
    QStringList titles;
    for (int c = 0; c < form.gridModel()->columnCount(); ++c)
        titles << form.gridModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // Ten columns, titled in this order.
    EXPECT_EQ(titles, (QStringList{"First Name", "Last Name", "Last Show Entered", "Address", "Phone", "City", "State",
                                   "Zip Code", "Email Address", "Country"}));
}

TEST(MailingWindow, ClosingWithAChangeNotSavedAsksToSaveDiscardOrStay)
{
    // Each closing case gives an answer to the save question, whether the window then closes, and
    // whether the edit is written.
    for (const ClosingCase& c : kClosingCases) {
        SCOPED_TRACE(c.name);
        ShowPlan plan;
        plan.open = false;
        ShowFixture f(plan);
        f.dm.openMail();
        addMailRecord(f.dm.Mail, "Ann", "Baker", "1", false);
        TMailForm form(f.dm, f.prompter);
        ASSERT_TRUE(form.activate());
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // Edit puts focus in a field; End followed by "ette" turns "Ann" into "Annette", so the
        // question names "Annette Baker".
        QTest::mouseClick(form.editButton(), Qt::LeftButton);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ette"));
        f.prompter.answerMessage(c.answer);
        QTest::mouseClick(form.closeButton(), Qt::LeftButton);

        EXPECT_EQ(f.prompter.count(QStringLiteral("Save the changes to Annette Baker?")), 1);
        EXPECT_EQ(f.prompter.shown().back().buttons, kClosingButtons);
        EXPECT_EQ(form.isVisible(), !c.closes);
        // Record 1's first field in the table reads "Annette" only when the answer saved the
        // change.
        EXPECT_EQ(QString::fromStdString(f.dm.Mail.Peek(f.dm.Mail.FieldNo("first"), 1)).trimmed(),
                  c.stored ? QStringLiteral("Annette") : QStringLiteral("Ann"));
        // When the window stays open the edit is still pending, so Cancel drops it before the next
        // case builds a new fixture.
        if (!c.closes)
            QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
    }
}

TEST(MailingWindow, FindByTheCurrentOrder)
{
    ShowPlan plan;
    plan.open = false;
    ShowFixture f(plan);
    f.dm.openMail();
    addMailRecord(f.dm.Mail, "Ann", "Baker", "1", false);
    addMailRecord(f.dm.Mail, "Bob", "Cole", "1", false);
    TMailForm form(f.dm, f.prompter);
    ASSERT_TRUE(form.activate());
    // The search is lower case yet finds Cole, so the match ignores case; the prompt names Last
    // Name as the current order.
    f.prompter.answerInput(QStringLiteral("cole"));
    form.FindClick();
    EXPECT_EQ(text(f.dm.Mail, "first"), QStringLiteral("Bob"));
    f.prompter.answerInput(QStringLiteral("nobody"));
    form.FindClick();
    // A failed search reports the text in upper case and leaves the current record on Bob.
    EXPECT_EQ(f.prompter.count(QStringLiteral("Could not find Last Name NOBODY")), 1);
    EXPECT_EQ(text(f.dm.Mail, "first"), QStringLiteral("Bob"));
}

// Each kind of record in its colours, plain and highlighted: the cell's colour is read off the
// grid as it is drawn.
TEST(MailingWindow, MarkedAndStoredRecordsKeepTheirColoursWhenHighlighted)
{
    ShowPlan plan;
    plan.open = false;
    ShowFixture f(plan);
    f.dm.openMail();
    addMailRecord(f.dm.Mail, "Ann", "Baker", "1", false);
    addMailRecord(f.dm.Mail, "Bob", "Cole", "1", true);
    addMailRecord(f.dm.Mail, "Cy", "Dunn", "1", false);
    addMailRecord(f.dm.Mail, "Di", "Eve", "1", true);
    // Records 3 (Cy) and 4 (Di) are marked deleted; Di is also stored, giving the three kinds
    // tested below.
    for (const int rec : {3, 4}) {
        ASSERT_TRUE(f.dm.Mail.Go(rec));
        f.dm.Mail.DeleteRec();
    }
    TMailForm form(f.dm, f.prompter);
    ASSERT_TRUE(form.activate());
    // A fixed size gives the first column room past its short text, so the sampled spot shows only
    // the row's colour.
    form.resize(1000, 600);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTableView* grid = form.grid();

    const struct {
        const char* what;
        int rec;
        QColor plain, highlighted;
    } cases[] = {
        {"stored", 2, QColor(198, 225, 225), QColor(255, 248, 179)},
        {"marked", 3, QColor(Qt::red), QColor(0, 128, 0)},
        {"marked and stored", 4, QColor(128, 0, 0), QColor(0, 128, 0)},
    };
    // A spot of the row's first cell clear of its short text.
    const auto colourOf = [grid](int row) {
        QApplication::processEvents();
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        // Samples 3 pixels in from the cell's right edge at mid height, after pending paints are
        // processed, so the text never covers the spot.
        return grid->viewport()->grab().toImage().pixelColor(cell.right() - 3, cell.center().y());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int row = -1;
        // The grid's row order need not follow record numbers, so each row is mapped back through
        // recNoAt to find the record.
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            if (static_cast<TTableModel*>(grid->model())->recNoAt(r) == c.rec)
                row = r;
        }
        ASSERT_GE(row, 0);
        // Sampled with no selection and then with the row selected, since each kind of record has
        // its own highlight colour.
        grid->clearSelection();
        EXPECT_EQ(colourOf(row), c.plain);
        grid->selectRow(row);
        EXPECT_EQ(colourOf(row), c.highlighted);
    }
}
