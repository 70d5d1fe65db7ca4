/*
 * Tests how address labels are built and printed. Entry labels are drawn from a show's exhibitors
 * and mailing labels from the mail file, and both are checked for which records get a label and
 * which country is printed. The labels windows are checked for their counts and their printing
 * from the chosen start label, and return labels for their sizes, limits and start position.
 * ShowFixture supplies the data and a prompter whose answers and messages each test sets and
 * counts. setPrintSink catches the printed PageModel, so no printer is used.
 */
#include "ShowFixture.h"
#include "comms/Uaddrlabels.h"
#include "paperwork/labels/Ulabelsheetview.h"
#include "paperwork/labels/Ulabelslots.h"
#include "../paperwork/PdfWords.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds an entry for a team and last name with one fixed code string. It then sets the first
// name, owner number and deleted flag that the label tests vary.
EntrySpec exhibitor(const QString& team, const QString& first, const QString& last, const QString& ownerId,
                    bool deleted = false)
{
    EntrySpec e = entry(team, last, {QStringLiteral("D1L1AR1")});
    e.first = first;
    e.ownerId = ownerId;
    e.deleted = deleted;
    return e;
}

// Names in label order, so a whole result can be compared with one expected list.
QStringList names(const std::vector<AddressLabel>& labels)
{
    QStringList out;
    for (const AddressLabel& l : labels)
        out << l.name;
    return out;
}

// Only text items are kept: get_if gives null for any other kind of page item.
QStringList textsOf(const Page& page)
{
    QStringList out;
    for (const PageItem& item : page.items) {
        if (const auto* t = std::get_if<TextItem>(&item))
            out << t->text;
    }
    return out;
}

// Every mail record gets the same street, city, state and zip, so only the names, email and stored
// flag differ. Post commits the record, so a field set after this needs another Post.
void addMail(dbf::TTzDbf& mail, const char* first, const char* last, const char* email, bool stored)
{
    mail.Append();
    mail.SetString("first", first);
    mail.SetString("last", last);
    mail.SetString("email", email);
    mail.SetString("address", "1 Main St");
    mail.SetString("city", "Troy");
    mail.SetString("state", "NY");
    mail.SetString("zip", "12180");
    mail.SetBoolean("stored", stored);
    mail.Post();
}

}  // namespace

TEST(EntryAddressLabels, OneLabelPerExhibitorInNameOrder)
{
    ShowPlan plan;
    // The braces, backslash, ampersand and dollar sign must reach the label and the printed page
    // unchanged.
    plan.owners = {owner(QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Baker")),
                   owner(QStringLiteral("00002"), QStringLiteral("Bob"), QStringLiteral("Cole {\\par} & $HOME"))};
    // Ann Baker's three entries make one label, and so do two owners both named Ann Baker; the
    // deleted entry gets none; Zoë's owner number is in no owner record.
    plan.entries = {exhibitor("1", "Ann", "Baker", "00001"), exhibitor("2", "Bob", "Cole {\\par} & $HOME", "00002"),
                    exhibitor("3", "Ann", "Baker", "00001"), exhibitor("4", "Ann", "Baker", "00007"),
                    exhibitor("5", "Cy", "Adams", "00001", true), exhibitor("6", "Zoë", "Ünal", "00099"),
                    exhibitor("7", "Ann", "Baker", "00001")};
    ShowFixture f(plan);
    // A non-default order and position are set here, so the checks below prove that building the
    // labels puts the table back the way it was.
    f.dm.TzDbf1.SetOrderToTag("ARMBAND");
    f.dm.TzDbf1.Go(4);
    const std::vector<AddressLabel> labels = entryAddressLabels(f.dm);
    EXPECT_EQ(names(labels), (QStringList{QStringLiteral("Ann Baker"), QStringLiteral("Bob Cole {\\par} & $HOME"),
                                          QStringLiteral("Zoë Ünal")}));
    EXPECT_EQ(labels[0].cityLine, QStringLiteral("Troy, NY"));
    // An owner number with no owner record still gives a label, but with the name alone.
    EXPECT_EQ(labels[2], (AddressLabel{QStringLiteral("Zoë Ünal"), {}, {}, {}})) << "no owner, no address";
    EXPECT_EQ(f.dm.TzDbf1.CurrentTag(), "ARMBAND");
    EXPECT_EQ(f.dm.TzDbf1.RecNo(), 4);

    LabelSheet sheet(LabelStockId::Avery5160);
    // The labels start at label 5. On this sheet, with three across, label 5 is (5-1)/3+1 = row 2
    // and (5-1)%3+1 = column 2, so the next label is at (2,3) and the third wraps to (3,1).
    const LabelRun run = printEntryAddressLabels(labels, 5, sheet);
    ASSERT_EQ(run.placed.size(), 3u);
    EXPECT_EQ(run.placed[0].slot, (LabelSlot{2, 2})) << "button 5 is row 2, column 2";
    EXPECT_EQ(run.placed[1].slot, (LabelSlot{2, 3}));
    EXPECT_EQ(run.placed[2].slot, (LabelSlot{3, 1}));
    const QStringList texts = textsOf(run.model.pages.at(0));
    EXPECT_TRUE(texts.contains(QStringLiteral("Bob Cole {\\par} & $HOME")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Zoë Ünal")));
}

// Both kinds of address label print the country on the last line unless it is the club's own.
TEST(AddressLabels, TheCountryPrintsUnlessItIsTheClubsOwn)
{
    // Each case pairs a stored country with the one the label should print. A leading space is
    // trimmed, and the spellings of the club's own country, a cut-off one among them, print
    // nothing, as does an empty one.
    const struct {
        const char* stored;
        const char* printed;
    } cases[] = {{"Canada", "Canada"}, {" Japan", "Japan"}, {"USA", ""}, {"u.s.a.", ""}, {"US", ""},
                 {"United Sta", ""}, {"", ""}};
    ShowPlan plan;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The owner numbers are padded to five digits, for example i = 0 gives "00001".
        const QString id = QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        const QString last = QStringLiteral("Own%1").arg(i + 1);
        plan.owners.push_back(owner(id, QStringLiteral("Ann"), last));
        plan.entries.push_back(exhibitor(QString::number(i + 1), QStringLiteral("Ann"), last, id));
    }
    ShowFixture f(plan);
    f.dm.openMail();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // This assumes the owner records are numbered in the order the plan listed them.
        ASSERT_TRUE(f.dm.Owners.Go(int(i) + 1));
        f.dm.Owners.SetString("country", cases[i].stored);
        f.dm.Owners.Post();
        // addMail has already posted the record, so the country set next needs a Post of its own.
        addMail(f.dm.Mail, "Ann", QStringLiteral("Own%1").arg(i + 1).toLatin1().constData(), "", false);
        f.dm.Mail.SetString("country", cases[i].stored);
        f.dm.Mail.Post();
    }
    const std::vector<AddressLabel> entryLabels = entryAddressLabels(f.dm);
    const std::vector<AddressLabel> mailLabels = mailingLabels(f.dm.Mail, MailingLabelMode::AllActive);
    // One label of each kind for each case, in case order, so the indexes below line up with the
    // cases.
    ASSERT_EQ(entryLabels.size(), std::size(cases));
    ASSERT_EQ(mailLabels.size(), std::size(cases));
    QStringList shown;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].stored);
        EXPECT_EQ(entryLabels[i].country, QString::fromLatin1(cases[i].printed));
        EXPECT_EQ(mailLabels[i].country, QString::fromLatin1(cases[i].printed));
        if (*cases[i].printed)
            shown << QString::fromLatin1(cases[i].printed);
    }

    // What the windows and the command line print.
    if (!pdfToolsPresent())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString entryPdf = dir.filePath(QStringLiteral("entry.pdf"));
    const QString mailPdf = dir.filePath(QStringLiteral("mail.pdf"));
    // An empty string means the PDF was written.
    ASSERT_EQ(writeEntryAddressLabelsPdf(f.dm, 1, entryPdf), QString());
    ASSERT_EQ(writeMailingLabelsPdf(f.dm, MailingLabelMode::AllActive, 1, mailPdf), QString());
    for (const QString& pdf : {entryPdf, mailPdf}) {
        SCOPED_TRACE(pdf.toStdString());
        QStringList countries;
        // The name and address words are dropped, so only the printed countries remain. Both lists
        // are sorted before comparing, so the order in which words come out of the PDF does not
        // matter.
        for (const PdfWord& w : pdfWords(pdf))
            if (!w.text.startsWith(QLatin1String("Own")) && w.text != QLatin1String("Ann")
                && !QStringList{QStringLiteral("Troy,"), QStringLiteral("NY"), QStringLiteral("1"), QStringLiteral("Main"),
                                QStringLiteral("St"), QStringLiteral("12180")}
                        .contains(w.text))
                countries << w.text;
        countries.sort();
        shown.sort();
        EXPECT_EQ(countries, shown);
    }
}

TEST(EntryAddressLabels, AShowWithoutEntriesCountsNothing)
{
    // The default fixture gives a show with no entries.
    ShowFixture f;
    TMainLabelsForm form(f.dm, f.prompter);
    EXPECT_EQ(form.sheetView()->recordsText(), QStringLiteral("Your Database contains  0  unique Records"));
    EXPECT_EQ(form.sheetView()->sheetsText(), QStringLiteral("You will need  0 sheet of labels"));
    f.prompter.answerPrint(PrintRequest{});
    int jobs = 0;
    // The sink counts jobs, so the check below shows that it was never called.
    form.setPrintSink([&jobs](const PageModel&, const PrintRequest&) { return ++jobs > 0; });
    form.PrintClick();
    EXPECT_EQ(jobs, 0) << "no blank sheet fed";
    // The closing message still appears once, even though nothing was printed.
    EXPECT_EQ(f.prompter.count(QStringLiteral("All Done!")), 1);
}

TEST(EntryAddressLabels, WindowCountsSheetsAndPrintsFromTheChosenLabel)
{
    ShowPlan plan;
    // The entries have no owner number, and the last names are padded to two digits, so the name
    // order follows i.
    for (int i = 0; i < 31; ++i)
        plan.entries.push_back(exhibitor(QString::number(100 + i), QStringLiteral("First%1").arg(i),
                                         QStringLiteral("Last%1").arg(i, 2, 10, QLatin1Char('0')), {}));
    ShowFixture f(plan);
    TMainLabelsForm form(f.dm, f.prompter);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Address Mailing Labels"));
    EXPECT_EQ(form.sheetView()->recordsText(), QStringLiteral("Your Database contains  31  unique Records"));
    // 31 labels on a 30-label sheet need 2 sheets, and the last sheet uses 31 - 30 = 1 label.
    EXPECT_EQ(form.sheetView()->sheetsText(), QStringLiteral("You will need  2 sheets of labels"));
    EXPECT_EQ(form.sheetView()->lastSheetText(), QStringLiteral("The last sheet will use 1 label"));
    EXPECT_EQ(form.sheetView()->stockCaption(), QStringLiteral("Avery Labels #  5160"));
    EXPECT_EQ(form.sheetView()->pickerCaption(), QStringLiteral("Select the Label to start printing with"));

    // Starting at label 29 leaves only labels 29 and 30 on the first sheet; the other 29 labels go
    // on a second sheet.
    form.slotPicker()->button(29)->click();
    PageModel printed;
    form.setPrintSink([&printed](const PageModel& model, const PrintRequest&) {
        printed = model;
        return true;
    });
    // A null answer stands for the print dialog being cancelled, so the sink is never reached.
    f.prompter.answerPrint(std::nullopt);
    form.PrintClick();
    EXPECT_TRUE(printed.pages.empty()) << "the print dialog was cancelled";
    f.prompter.answerPrint(PrintRequest{});
    form.PrintClick();
    EXPECT_EQ(printed.pages.size(), 2u) << "labels 29 and 30 of the first sheet, then a second sheet";
    // One closing message after both clicks shows that the cancelled attempt gave none.
    EXPECT_EQ(f.prompter.count(QStringLiteral("All Done!")), 1);
}

TEST(MailingLabels, ActiveRecordsOrSnailMailOnlyCentredOnTheSheet)
{
    ShowPlan plan;
    // Only the mail file is opened.
    plan.open = false;
    ShowFixture f(plan);
    f.dm.openMail();
    addMail(f.dm.Mail, "Cy", "Cole", "cy@example.com", false);
    addMail(f.dm.Mail, "Al", "Able", "", false);
    addMail(f.dm.Mail, "Stu", "Stored", "", true);
    addMail(f.dm.Mail, "Del", "Deleted", "", false);
    // This deletes the record just posted, so Del counts as deleted and gets no label in either
    // mode.
    f.dm.Mail.DeleteRec();
    // An email of spaces counts as none, so Bea is kept in snail-mail mode. Stu is marked stored
    // and appears in neither list.
    addMail(f.dm.Mail, "Bea", "Brown", "  ", false);

    EXPECT_EQ(names(mailingLabels(f.dm.Mail, MailingLabelMode::AllActive)),
              (QStringList{QStringLiteral("Al Able"), QStringLiteral("Bea Brown"), QStringLiteral("Cy Cole")}));
    const std::vector<AddressLabel> snail = mailingLabels(f.dm.Mail, MailingLabelMode::SnailMailOnly);
    EXPECT_EQ(names(snail), (QStringList{QStringLiteral("Al Able"), QStringLiteral("Bea Brown")}));
    // Mailing labels put the zip on the city line; entry labels end at the state.
    EXPECT_EQ(snail[0].cityLine, QStringLiteral("Troy, NY   12180"));

    TMailLabForm form(f.dm, f.prompter, MailingLabelMode::SnailMailOnly);
    EXPECT_EQ(form.sheetView()->recordsText(), QStringLiteral("You have  2  records to print"));
    EXPECT_EQ(form.sheetView()->sheetsText(), QStringLiteral("You will need  1 sheet of labels"));
    // The last-sheet line is shown even when the whole run fits on one sheet.
    EXPECT_EQ(form.sheetView()->lastSheetText(), QStringLiteral("The last sheet will use 2 labels"))
        << "a part-used single sheet is told too";

    LabelSheet sheet(LabelStockId::Avery5160);
    const LabelRun run = printMailingLabels(snail, 1, sheet);
    const LabelStock& stock = labelStock(LabelStockId::Avery5160);
    ASSERT_EQ(run.placed.size(), 2u);
    const QRectF first = stock.slotRectMm(run.placed[0].slot, true);
    // The left edge of the first label is half of what the label block leaves of the 215.9 mm page
    // width, so the block sits centred.
    EXPECT_NEAR(first.left(), (215.9 - stock.blockWidthMm()) / 2, 0.01);
}

TEST(ReturnLabels, SizesLimitsAndStartPosition)
{
    // The small stock holds 80 labels as 20 rows by 4 columns, the large one 30 as 10 by 3. The
    // cases pass at each limit and fail one step past it. Zero is not refused.
    const ReturnLabelSize small = returnLabelSize(LabelStockId::Avery5267);
    const ReturnLabelSize large = returnLabelSize(LabelStockId::Avery5160);
    EXPECT_EQ(small.count, 80);
    EXPECT_EQ(large.count, 30);
    const struct {
        int row, column;
        const ReturnLabelSize& size;
        const char* rowProblem;
        const char* columnProblem;
    } cases[] = {{20, 4, small, "", ""},
                 {21, 5, small, "Max Rows exceeded - Try again", "Max Columns exceeded - Try again"},
                 {10, 3, large, "", ""},
                 {11, 4, large, "Max Rows exceeded - Try again", "Max Columns exceeded - Try again"},
                 {0, 0, large, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "/" << c.column);
        EXPECT_EQ(startRowProblem(c.row, c.size), QString::fromLatin1(c.rowProblem));
        EXPECT_EQ(startColumnProblem(c.column, c.size), QString::fromLatin1(c.columnProblem));
    }
    // The text is trimmed, and text that is empty or not a number gives 0.
    EXPECT_EQ(labelBoxNumber(QStringLiteral(" 3 ")), 3);
    EXPECT_EQ(labelBoxNumber(QString()), 0);
    EXPECT_EQ(labelBoxNumber(QStringLiteral("x")), 0);

    const ReturnAddress address{QStringLiteral("Sue {Sec}"), QStringLiteral("1 Elm"), QStringLiteral("Troy, NY    12180")};
    LabelSheet sheet(LabelStockId::Avery5267);
    // With 4 columns, a start at (2,3) puts the second label at (2,4) and wraps the third to
    // (3,1).
    const LabelRun run = printReturnLabels(address, LabelStockId::Avery5267, 10, 2, 3, sheet);
    ASSERT_EQ(run.placed.size(), 10u);
    EXPECT_EQ(run.placed[0].slot, (LabelSlot{2, 3}));
    EXPECT_EQ(run.placed[2].slot, (LabelSlot{3, 1}));
    LabelSheet beyond(LabelStockId::Avery5160);
    // Row 0 and a column past the 3 on the large stock start at the first slot.
    EXPECT_EQ(printReturnLabels(address, LabelStockId::Avery5160, 1, 0, 9, beyond).placed[0].slot, (LabelSlot{1, 1}));
}

TEST(ReturnLabels, WindowReadsTheSecretaryAndRefusesAColumnPastTheSheet)
{
    ShowPlan plan;
    plan.open = false;
    ShowFixture f(plan);
    GenDefs::Secretary s;
    s.name = QStringLiteral("Sue & \"Sec\" {x}");
    s.address = QStringLiteral("1 Elm St");
    // The trailing spaces of the city are dropped in the sample's last line.
    s.city = QStringLiteral("Troy  ");
    s.state = QStringLiteral("NY");
    s.zip = QStringLiteral("12180");
    f.dm.settings().setSecretary(s);
    TReturnAddrForm1 form(f.dm, f.prompter);
    EXPECT_EQ(form.sampleLines(), (QStringList{s.name, s.address, QStringLiteral("Troy, NY    12180")}));
    EXPECT_EQ(form.countBox()->text(), QStringLiteral("80"));
    EXPECT_EQ(form.maxRowsText(), QStringLiteral("Max Rows = 20"));
    EXPECT_EQ(form.maxColumnsText(), QStringLiteral("Max Clumns = 4"));
    EXPECT_EQ(form.stockText(), QStringLiteral("Avery Labels #  5267"));
    // Switching to the large stock resets the count and the limits to those of that sheet.
    form.largeSizeButton()->click();
    EXPECT_EQ(form.countBox()->text(), QStringLiteral("30"));
    EXPECT_EQ(form.maxRowsText(), QStringLiteral("Max Rows = 10"));
    EXPECT_EQ(form.maxColumnsText(), QStringLiteral("Max Clumns = 3"));

    // Typing and Return need a shown, active window with real keyboard focus.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.columnBox()->setFocus();
    form.columnBox()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
    // Column 4 is past the large stock's 3 columns, so this Return brings up the column warning.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f.prompter.count(kMaxColumnsExceeded), 1);
    EXPECT_EQ(QApplication::focusWidget(), form.columnBox()) << "back to the column box";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.printButton());

    // A count of 4 makes four copies of the return address on one page.
    form.countBox()->setText(QStringLiteral("4"));
    PageModel printed;
    form.setPrintSink([&printed](const PageModel& model, const PrintRequest&) {
        printed = model;
        return true;
    });
    form.printButton()->click();
    ASSERT_EQ(printed.pages.size(), 1u);
    EXPECT_EQ(textsOf(printed.pages[0]).count(s.name), 4);
    EXPECT_EQ(f.prompter.count(QStringLiteral("All Done!")), 1);
}
