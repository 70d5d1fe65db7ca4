/*
 * Tests the five show listings (e-mail addresses, confirmations sent, special notes, volunteer
 * workers and wait list) that showListing and the named builders compose from the entry table
 * TzDbf1. The tests check each line's text, point size, weight and tab stops, the RTF that
 * writeRtf makes of a listing, and the windows that newShowListForm opens. They also check that
 * building a listing leaves the table's order, deleted-record filter and position as they were.
 * The ShowLists fixture builds a seven-record show from listShow, and SetUp then sets flags and
 * notes on chosen records. Every test reads the data through the fixture's dm member.
 */
#include "comms/Ushowlists.h"
#include "paperwork/list/Ulistform.h"
#include "paperwork/list/Urtfwrite.h"
#include "ShowFixture.h"
#include "TempDocuments.h"

#include <QApplication>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Go must find the record before the field is written; a failed ASSERT_TRUE returns only from this
// helper, so the calling test keeps running with the failure recorded. Post writes the change back
// at the current record.
void setEntry(dbf::TTzDbf& t, int rec, const char* field, const QString& value)
{
    ASSERT_TRUE(t.Go(rec));
    // SetString takes a std::string, so the QString goes over as UTF-8 through toStdString.
    t.SetString(field, value.toStdString());
    t.Post();
}

// Only ever sets the logical field to true; nothing in this file clears a flag again.
void tick(dbf::TTzDbf& t, int rec, const char* field)
{
    ASSERT_TRUE(t.Go(rec));
    t.SetBoolean(field, true);
    t.Post();
}

// Every entry made here is in the one class flag D1L1AR1, so all seven records count as entered.
// The dog's name defaults to Rex unless a test needs it to differ.
EntrySpec entryOf(const QString& team, const QString& first, const QString& last, const QString& ownerId,
                  const QString& dog = QStringLiteral("Rex"))
{
    // entry() takes the team number, last name and class flags; the first name, owner number and
    // dog are then written over its defaults.
    EntrySpec e = entry(team, last, {QStringLiteral("D1L1AR1")});
    e.first = first;
    e.ownerId = ownerId;
    e.dog = dog;
    return e;
}

// Records: 1 Adams (two entries, 1 and 2), 3 Brown (no e-mail), 4 Cole (owner unknown), 5 Dunn
// {braces} \ (deleted), 6 Adams again, 7 Evans.
ShowPlan listShow()
{
    ShowPlan plan;
    plan.clubName = QStringLiteral("Club {Łódź} \\ Rally");  // a name the code page of the tables could not hold
    OwnerSpec adams = owner(QStringLiteral("00001"), QStringLiteral("Al"), QStringLiteral("Adams"));
    adams.email = QStringLiteral("al@example.com");
    // Braces and a backslash in the first and last names later show up escaped in the RTF.
    OwnerSpec dunn = owner(QStringLiteral("00005"), QStringLiteral("Di {x}"), QStringLiteral("Dunn \\"));
    dunn.email = QStringLiteral("di@example.com");
    OwnerSpec evans = owner(QStringLiteral("00007"), QStringLiteral("Ed"), QStringLiteral("Evans"));
    // The ampersand in this address must pass unchanged into the listing text.
    evans.email = QStringLiteral("ed&co@example.com");
    // Owner 00003 has no e-mail and owner 00004 has no owner record at all, which gives records 3
    // and 4 their own cases in the e-mail listing.
    plan.owners = {adams, owner(QStringLiteral("00003"), QStringLiteral("Bo"), QStringLiteral("Brown")), dunn, evans};
    plan.entries = {entryOf(QStringLiteral("101"), QStringLiteral("Al"), QStringLiteral("Adams"), QStringLiteral("00001")),
                    entryOf(QStringLiteral("102"), QStringLiteral("Al"), QStringLiteral("Adams"), QStringLiteral("00001"),
                            QStringLiteral("Zeus")),
                    entryOf(QStringLiteral("103"), QStringLiteral("Bo"), QStringLiteral("Brown"), QStringLiteral("00003")),
                    entryOf(QStringLiteral("104"), QStringLiteral("Cy"), QStringLiteral("Cole"), QStringLiteral("00004")),
                    entryOf(QStringLiteral("105"), QStringLiteral("Di {x}"), QStringLiteral("Dunn \\"), QStringLiteral("00005"),
                            QStringLiteral("\"Spot\" & Co")),
                    entryOf(QStringLiteral("106"), QStringLiteral("Al"), QStringLiteral("Adams"), QStringLiteral("00001")),
                    entryOf(QStringLiteral("107"), QStringLiteral("Ed"), QStringLiteral("Evans"), QStringLiteral("00007"))};
    // Index 4 is record 5, since entries take record numbers in order from 1.
    plan.entries[4].deleted = true;
    return plan;
}

// Drops the font, size, weight and tab stops of each line, so that the text comparisons stay
// readable.
QStringList texts(const Listing& listing)
{
    QStringList lines;
    for (const ListingLine& line : listing.lines)
        lines << line.text;
    return lines;
}

class ShowLists : public ::testing::Test {
protected:
    // Deleted records stay visible during setup so that Go(5) reaches deleted record 5. Ticking
    // emailsent on records 2, 5 and 7 gives the expected total of 3. Record 3 has a note to print
    // and record 5 a note not to print. Record 7's note is only blanks and must not be listed. The
    // workers are records 1, 5 and 7 and the wait list is records 4 and 6.
    void SetUp() override
    {
        dbf::TTzDbf& t = f.dm.TzDbf1;
        t.SetHideDeletedRecs(false);
        for (int rec : {2, 5, 7})
            tick(t, rec, "emailsent");
        setEntry(t, 3, "notes", QStringLiteral("Needs a crate {by ring} \\ 2"));
        tick(t, 3, "printit");
        setEntry(t, 5, "notes", QStringLiteral("Deleted but noted"));
        setEntry(t, 7, "notes", QStringLiteral("   "));
        for (int rec : {1, 5, 7})
            tick(t, rec, "worker");
        for (int rec : {4, 6})
            tick(t, rec, "waitlist");
        // An empty tag selects record-number order. First then puts the cursor back at record 1,
        // so every test starts from the same order and position.
        t.SetOrderToTag("");
        t.First();
    }

    // Member initialisation runs before SetUp, so the tables already hold listShow's records when
    // SetUp edits them.
    ShowFixture f{listShow()};
};

}  // namespace

TEST_F(ShowLists, EveryListingLineByLine)
{
    // The club line the dated listings carry: a leading blank, the club name as set, two dashes
    // and the show date.
    const QString club = QStringLiteral(" Club {Łódź} \\ Rally  --  March 15, 2008");
    // In record order, record 2 has the same owner as the record just before it and is not listed.
    // Record 6 appears again because other owners come between it and record 1. Record 3 shows a
    // name with no address, and records 4 and 5 are absent. The emails-sent total counts deleted
    // record 5 and also lists it. In the notes listing, record 7's blank note is left out and each
    // listed note is followed by a blank line. The workers total is 3 but only records 1 and 7
    // have lines.
    const struct {
        ShowListKind kind;
        QStringList lines;
    } cases[] = {
        {ShowListKind::Emails,
         {QStringLiteral("Email Addresses in Current Show"), QStringLiteral(" "), QStringLiteral("Full Name\tEmail Address"),
          QStringLiteral(" "), QStringLiteral("Al Adams  \tal@example.com"), QStringLiteral("Bo Brown  "),
          QStringLiteral("Al Adams  \tal@example.com"), QStringLiteral("Ed Evans  \ted&co@example.com")}},
        {ShowListKind::EmailsSent,
         {QStringLiteral("Confirmations Sent Via Email Listing      ***  Total = 3  ***"), QStringLiteral(" "), club,
          QStringLiteral(" "), QStringLiteral("Full Name\tTeam #\tDog's Name"), QStringLiteral(" "),
          QStringLiteral("Al Adams").leftJustified(30) + QStringLiteral("\t102     \tZeus"),
          QStringLiteral("Di {x} Dunn \\").leftJustified(30) + QStringLiteral("\t105     \t\"Spot\" & Co"),
          QStringLiteral("Ed Evans").leftJustified(30) + QStringLiteral("\t107     \tRex")}},
        {ShowListKind::Notes,
         {QStringLiteral("Special Notes in Database"), QStringLiteral(" "),
          QStringLiteral("Full Name\tTeam # + Printit\t            Note"), QStringLiteral(" "),
          QStringLiteral("Bo Brown").leftJustified(30) + QStringLiteral("\t103  + Yes\tNeeds a crate {by ring} \\ 2"),
          QStringLiteral(" "),
          QStringLiteral("Di {x} Dunn \\").leftJustified(30) + QStringLiteral("\t105  + No\tDeleted but noted"),
          QStringLiteral(" ")}},
        {ShowListKind::Workers,
         {QStringLiteral("Volunteer Workers        ***  Total = 3  ***"), QStringLiteral(" "), club, QStringLiteral(" "),
          QStringLiteral("Full Name\tTeam #"), QStringLiteral(" "),
          QStringLiteral("Al Adams").leftJustified(30) + QStringLiteral("\t101  "),
          QStringLiteral("Ed Evans").leftJustified(30) + QStringLiteral("\t107  ")}},
        {ShowListKind::WaitList,
         {QStringLiteral("Entries On WaitList        ***  Total = 2  ***"), QStringLiteral(" "), club, QStringLiteral(" "),
          QStringLiteral("Full Name\tRecord #"), QStringLiteral(" "),
          QStringLiteral("Cy Cole").leftJustified(30) + QStringLiteral("\tRec # 4"),
          QStringLiteral("Al Adams").leftJustified(30) + QStringLiteral("\tRec # 6")}},
    };
    // The trace names the listing by its title, so a failure says which of the five differs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.front().toStdString());
        EXPECT_EQ(texts(showListing(f.dm, c.kind)), c.lines);
    }
}

TEST_F(ShowLists, SizesWeightsAndTabStops)
{
    const struct {
        ShowListKind kind;
        int titleSize;
        int headerSize;
        std::vector<int> stops;
        int headerLine;
    } cases[] = {
        {ShowListKind::Emails, 10, 8, {150, 200, 250, 300, 400, 450}, 2},
        {ShowListKind::EmailsSent, 12, 10, {200, 255, 325}, 4},
        {ShowListKind::Notes, 12, 10, {200, 275, 350}, 2},
        {ShowListKind::Workers, 14, 12, {225, 275, 325}, 4},
    };
    for (const auto& c : cases) {
        const Listing l = showListing(f.dm, c.kind);
        SCOPED_TRACE(l.lines.front().text.toStdString());
        EXPECT_EQ(l.lines.front().pointSize, c.titleSize);
        EXPECT_TRUE(l.lines.front().bold);
        // at() throws rather than reading past the end when a listing is shorter than expected.
        const ListingLine& header = l.lines.at(static_cast<std::size_t>(c.headerLine));
        EXPECT_EQ(header.pointSize, c.headerSize);
        EXPECT_TRUE(header.bold);
        EXPECT_EQ(header.tabStopsPt, c.stops);
        for (std::size_t i = static_cast<std::size_t>(c.headerLine) + 1; i < l.lines.size(); ++i) {
            EXPECT_FALSE(l.lines[i].bold) << i;
            EXPECT_EQ(l.lines[i].family, kArial);
            EXPECT_EQ(l.lines[i].tabStopsPt, c.stops);
        }
    }
    // The sub-title of the e-mail listing is 8 point, of the workers listing 10 point.
    EXPECT_EQ(showListing(f.dm, ShowListKind::EmailsSent).lines.at(2).pointSize, 8);
    EXPECT_EQ(showListing(f.dm, ShowListKind::WaitList).lines.at(2).pointSize, 10);
}

// The NAME order puts records 1, 2 and 6 next to each other, so their shared owner appears once.
// mid(4) skips the title, the blank line, the header and the blank line after it.
TEST_F(ShowLists, AnOrderThatKeepsAnOwnersEntriesTogetherListsTheOwnerOnce)
{
    f.dm.TzDbf1.SetOrderToTag("NAME");
    const QStringList lines = texts(showEmailsListing(f.dm));
    EXPECT_EQ(lines.count(QStringLiteral("Al Adams  \tal@example.com")), 1);
    EXPECT_EQ(lines.mid(4), (QStringList{QStringLiteral("Al Adams  \tal@example.com"), QStringLiteral("Bo Brown  "),
                                         QStringLiteral("Ed Evans  \ted&co@example.com")}));
}

// The listing builders are expected to restore the caller's tag and hidden-deleted setting. They
// then leave the cursor at the first record of that order, which is record 1 here, not at record 6
// where the test left it.
TEST_F(ShowLists, TheTableIsLeftAtItsFirstRecordInItsOwnOrder)
{
    dbf::TTzDbf& t = f.dm.TzDbf1;
    t.SetOrderToTag("ARMBAND");
    t.SetHideDeletedRecs(true);
    t.Go(6);
    for (ShowListKind kind : {ShowListKind::Emails, ShowListKind::EmailsSent, ShowListKind::Notes, ShowListKind::Workers,
                              ShowListKind::WaitList}) {
        showListing(f.dm, kind);
        EXPECT_EQ(t.CurrentTag(), "ARMBAND");
        EXPECT_TRUE(t.HideDeletedRecs());
        EXPECT_EQ(t.RecNo(), 1);
    }
    // The deleted entry still counts and is listed where the listing says so.
    EXPECT_TRUE(texts(emailsSentListing(f.dm)).join(QLatin1Char('\n')).contains(QStringLiteral("Di {x} Dunn")));
}

// A fixture with no plan has no entries. The dated listings still carry a total of 0 and the
// fixture's default club line. Both workers variants, whichever value the flag takes, give no
// lines at all, not even a title.
TEST(ShowListsEmpty, AShowWithoutEntriesGivesTitlesAndHeadersOnly)
{
    ShowFixture f;
    EXPECT_EQ(texts(showEmailsListing(f.dm)),
              (QStringList{QStringLiteral("Email Addresses in Current Show"), QStringLiteral(" "),
                           QStringLiteral("Full Name\tEmail Address")}));
    EXPECT_EQ(texts(emailsSentListing(f.dm)),
              (QStringList{QStringLiteral("Confirmations Sent Via Email Listing      ***  Total = 0  ***"),
                           QStringLiteral(" "), QStringLiteral(" Rally Club of Troy  --  March 15, 2008"),
                           QStringLiteral(" "), QStringLiteral("Full Name\tTeam #\tDog's Name")}));
    EXPECT_EQ(texts(specialNotesListing(f.dm)),
              (QStringList{QStringLiteral("Special Notes in Database"), QStringLiteral(" "),
                           QStringLiteral("Full Name\tTeam # + Printit\t            Note")}));
    EXPECT_TRUE(workersListing(f.dm, false).lines.empty());
    EXPECT_TRUE(workersListing(f.dm, true).lines.empty());
}

TEST_F(ShowLists, TheRtfEscapesBracesBackslashesAndLettersOutsideTheCodePage)
{
    const QByteArray rtf = writeRtf(emailsSentListing(f.dm));
    EXPECT_TRUE(rtf.contains("Club \\{\\u321?\\'f3d\\u378?\\} \\\\ Rally")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("Di \\{x\\} Dunn \\\\"));
    EXPECT_TRUE(rtf.contains("\"Spot\" & Co"));
    for (const char c : rtf)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

// The wait list opens in the same window class, under the same caption, as the workers list. Only
// the notes list prints landscape.
TEST_F(ShowLists, TheWindowsAndTheirCaptions)
{
    const TempDocuments documents;
    const struct {
        ShowListKind kind;
        const char* name;
        const char* caption;
        bool landscape;
    } cases[] = {
        {ShowListKind::Emails, "TListEmailsForm", "Email Addresses in Current Show", false},
        {ShowListKind::EmailsSent, "TEmailSentListForm", "Email Confirmation Sent Listing", false},
        {ShowListKind::Notes, "TNotesListForm", "List Of Special Notes", true},
        {ShowListKind::Workers, "TWorkerListForm", "Volunteer Workers Listing", false},
        {ShowListKind::WaitList, "TWorkerListForm", "Volunteer Workers Listing", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        std::unique_ptr<TListForm> form = newShowListForm(f.dm, f.prompter, c.kind);
        EXPECT_EQ(form->objectName(), QString::fromLatin1(c.name));
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
        form->build();
        EXPECT_EQ(form->listing().lines, showListing(f.dm, c.kind).lines);
        // Starts as the opposite of the expected value, so a print sink that is never called fails
        // the check.
        bool landscape = !c.landscape;
        form->setPrintSink([&landscape](const PageModel& model, const PrintRequest&) {
            landscape = model.landscape;
            return true;
        });
        // The print answer is queued before PrintClick, so the window's print prompt is answered
        // without a dialog.
        f.prompter.answerPrint(PrintRequest{});
        form->PrintClick();
        EXPECT_EQ(landscape, c.landscape);
    }
}

// With the club name set to "Unknown", the prompt asking for a club name is counted across two
// builds of one window and must appear once. The name itself still appears in the club line.
TEST_F(ShowLists, AMissingClubNameIsToldOnceAWindow)
{
    ASSERT_TRUE(f.dm.settings().setClubName(QStringLiteral("Unknown")));
    std::unique_ptr<TListForm> form = newShowListForm(f.dm, f.prompter, ShowListKind::Workers);
    form->build();
    form->build();
    int told = 0;
    for (const QString& text : f.prompter.texts())
        told += text.startsWith(QStringLiteral("    You need to Enter the Club Name")) ? 1 : 0;
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(form->textArea()->toPlainText().contains(QStringLiteral(" Unknown  --  ")));
}
