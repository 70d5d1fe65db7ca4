/*
 * Drives the label windows through their widgets, using a scripted prompter and a print sink that
 * only records, so no real dialog or printer takes part. The start-slot picker and the label-sheet
 * view are checked on their own first. Then come the armband form and the check-in envelope form.
 * Begin or activation builds the records and fills the count lines, and the picker chooses the
 * first slot. Print asks the prompter for a printer and hands one PageModel to the sink, while
 * Preview passes the model to a modal runner. A finished print reports 'All Done!' or 'Printing
 * aborted' and closes the window, while a cancelled dialog leaves it open with its records.
 */
#include "ShowFixture.h"
#include "paperwork/labels/Uarmlab.h"
#include "paperwork/labels/Ucheckinlab.h"
#include "paperwork/labels/Ulabelsheetview.h"
#include "paperwork/labels/Ulabelslots.h"
#include "paperwork/print/Upreview.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSpacerItem>

#include <gtest/gtest.h>

namespace {

// The end messages a window reports through the prompter after a print run.
const QString kAllDone = QStringLiteral("All Done!");
const QString kAborted = QStringLiteral("Printing aborted");

// Entries of different owners ("Own001", "Own002", ...) with team numbers 1, 2, ..., each in a
// class on day 1.
ShowPlan showOf(int entries, int days = 1)
{
    ShowPlan plan;
    plan.days = days;
    // Owners become Own001, Own002 and so on, padded to three digits with '0'.
    for (int i = 1; i <= entries; ++i)
        plan.entries.push_back(entry(QString::number(i), QStringLiteral("Own%1").arg(i, 3, 10, QLatin1Char('0')),
                                     {QStringLiteral("D1L1AR1")}));
    return plan;
}

// Remembers what the print dialog was asked with before handing it the scripted answer.
class PrintWatch : public ScriptedPrompter {
public:
    // The copy is taken before the base call, which gets the request by reference, so it shows
    // what the window asked with.
    bool print(PrintRequest& request) override
    {
        asked.push_back(request);
        return ScriptedPrompter::print(request);
    }
    std::vector<PrintRequest> asked;
};

// The print sink the windows send their jobs to in these tests.
struct Printed {
    std::vector<PageModel> jobs;
    std::vector<PrintRequest> requests;
    // The lambda captures this, so a Printed must outlive every window given its sink. It keeps a
    // copy of each model and request and always returns true.
    auto sink()
    {
        return [this](const PageModel& model, const PrintRequest& request) {
            jobs.push_back(model);
            requests.push_back(request);
            return true;
        };
    }
};

// The scripted dialog answer; its printer name is what the tests look for in the sink's request.
PrintRequest chosenPrinter()
{
    PrintRequest chosen;
    chosen.printerName = QStringLiteral("Labels");
    chosen.copies = 1;
    return chosen;
}

// The labels on a sheet: one bold 12 pt owner line starts each check-in label.
int checkInLabelsOn(const PageModel& model)
{
    int n = 0;
    for (const Page& page : model.pages)
        for (const PageItem& item : page.items)
            if (const auto* text = std::get_if<TextItem>(&item); text && text->bold && text->pointSize == 12)
                ++n;
    return n;
}

// Item texts of a combo box in display order.
QStringList itemsOf(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

}  // namespace

// --- The start-slot picker --------------------------------------------------------------------

TEST(LabelSlotPicker, ButtonsSitInTheStockRowsAndColumnsAndChooseTheirSlot)
{
    // Button positions are read back from the grid, whose rows and columns count from 0, hence the
    // + 1. One picker is reused across stocks, so every setStock must rebuild the buttons and
    // reset the start to 1. After the loop the stock is the 10-button 5163, so 11 is out of range,
    // as is 0. A start of 99 falls back to 1.
    const struct {
        LabelStockId stock;
        int buttons;
        int button;
        LabelSlot slot;
    } cases[] = {
        {LabelStockId::Avery5160, 30, 1, {1, 1}},  {LabelStockId::Avery5160, 30, 3, {1, 3}},
        {LabelStockId::Avery5160, 30, 4, {2, 1}},  {LabelStockId::Avery5160, 30, 29, {10, 2}},
        {LabelStockId::Avery5160, 30, 30, {10, 3}}, {LabelStockId::Avery5163, 10, 2, {1, 2}},
        {LabelStockId::Avery5163, 10, 3, {2, 1}},  {LabelStockId::Avery5163, 10, 10, {5, 2}},
    };
    TLabelSlotPicker picker;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " of " << c.buttons);
        picker.setStock(c.stock);
        ASSERT_EQ(picker.buttonCount(), c.buttons);
        EXPECT_EQ(picker.startButton(), 1) << "a new stock starts at its first slot";
        EXPECT_TRUE(picker.button(1)->isChecked());

        QAbstractButton* b = picker.button(c.button);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::number(c.button));
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        picker.grid()->getItemPosition(picker.grid()->indexOf(b), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ((LabelSlot{row + 1, column + 1}), c.slot) << "where the button is shown";

        // Clicking must leave only that button checked.
        b->click();
        EXPECT_EQ(picker.startButton(), c.button);
        EXPECT_EQ(picker.startSlot(), c.slot);
        int down = 0;
        for (int k = 1; k <= picker.buttonCount(); ++k)
            down += picker.button(k)->isChecked() ? 1 : 0;
        EXPECT_EQ(down, 1) << "exactly one button is down";
    }
    EXPECT_EQ(picker.button(0), nullptr);
    EXPECT_EQ(picker.button(11), nullptr);
    picker.setStartButton(99);
    EXPECT_EQ(picker.startButton(), 1);
}

// --- The label-sheet view --------------------------------------------------------------------

namespace {

// The view's column top to bottom: a label's text, a row's texts joined by "|", "[caption]" for
// a button, "--" for the fixed gap and "~~" for the stretch above the buttons.
QStringList columnOf(const TLabelSheetView& view)
{
    QStringList seen;
    // The side column is the first item of the view's top layout; items of any other kind add
    // nothing to the list.
    QLayout* side = view.layout()->itemAt(0)->layout();
    for (int i = 0; i < side->count(); ++i) {
        QLayoutItem* item = side->itemAt(i);
        // Buttons are tested before labels. Any other widget appears by its objectName, like the
        // 'sample' widget added below.
        if (auto* button = qobject_cast<QPushButton*>(item->widget())) {
            seen << QLatin1Char('[') + button->text() + QLatin1Char(']');
        } else if (auto* label = qobject_cast<QLabel*>(item->widget())) {
            seen << label->text();
        } else if (item->widget()) {
            seen << item->widget()->objectName();
        } else if (QLayout* row = item->layout()) {
            QStringList texts;
            for (int k = 0; k < row->count(); ++k) {
                if (auto* part = qobject_cast<QLabel*>(row->itemAt(k)->widget()))
                    texts << part->text();
            }
            seen << texts.join(QLatin1Char('|'));
        } else if (QSpacerItem* spacer = item->spacerItem()) {
            // Only a spacer that grows vertically counts as the stretch; a fixed one is the gap.
            seen << (spacer->expandingDirections() & Qt::Vertical ? QStringLiteral("~~") : QStringLiteral("--"));
        }
    }
    return seen;
}

}  // namespace

// named shows the stock captions above the insert line. sampled replaces them with a widget added
// through addBelowTexts and moves the insert line above the gap. counted uses the 5163, shows the
// sheets as one bare count and drops the insert line. 21 records at 10 per sheet give 3 sheets
// with 1 label on the last.
TEST(LabelSheetView, EachShapeShowsItsLinesInTheWindowsOrder)
{
    using Shape = TLabelSheetView::Shape;
    Shape named;  // the stock named, the insert line under it
    // Each button is a caption, an optional place to store the created button, and a click
    // handler; none of the last two are needed here.
    named.buttons = {{QStringLiteral("Print "), nullptr, {}}, {QStringLiteral("Cancel"), nullptr, {}}};
    Shape sampled = named;  // a sample label in place of the stock's name
    sampled.stockCaptions = false;
    Shape counted = named;  // the sheets as a bare count, no insert line
    counted.stock = LabelStockId::Avery5163;
    counted.sheets = TLabelSheetView::SheetsLine::Count;
    counted.insertLine = false;
    const struct {
        const char* name;
        Shape shape;
        int records;
        QStringList column;
        const char* sheets;
        const char* lastSheet;
    } cases[] = {
        {"named", named, 31,
         {"31 records", "You will need  2|sheets of labels", "The last sheet will use|1 label", "--",
          "Avery Labels #  5160", "3 - Across -- 30 labels per page", "Insert the labels in your printer ", "~~",
          "[Print ]", "[Cancel]"},
         "You will need  2 sheets of labels", "The last sheet will use 1 label"},
        {"named, one sheet part used", named, 29,
         {"29 records", "You will need  1|sheet of labels", "The last sheet will use|29 labels", "--",
          "Avery Labels #  5160", "3 - Across -- 30 labels per page", "Insert the labels in your printer ", "~~",
          "[Print ]", "[Cancel]"},
         "You will need  1 sheet of labels", "The last sheet will use 29 labels"},
        {"sampled", sampled, 30,
         {"30 records", "You will need  1|sheet of labels", "The last sheet will use|0 labels",
          "Insert the labels in your printer ", "--", "sample", "~~", "[Print ]", "[Cancel]"},
         "You will need  1 sheet of labels", ""},
        {"counted", counted, 21,
         {"21 records", "3 sheets", "The last sheet will use|1 label", "--", "Avery Labels #  5163",
          "2 - Across -- 10 labels per page", "~~", "[Print ]", "[Cancel]"},
         "3 sheets", "The last sheet will use 1 label"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLabelSheetView view(c.shape);
        // The sample widget takes the place of the stock captions, so it is added only when they
        // are turned off.
        if (!c.shape.stockCaptions) {
            auto* sample = new QWidget;
            sample->setObjectName(QStringLiteral("sample"));
            view.addBelowTexts(sample);
        }
        view.showCounts(QStringLiteral("%1 records").arg(c.records), c.records);
        EXPECT_EQ(columnOf(view), c.column);
        EXPECT_EQ(view.sheetsText(), QString::fromUtf8(c.sheets));
        // With 30 records the sheet is full. The column still holds '0 labels' in the last-sheet
        // row, but lastSheetText reports an empty string.
        EXPECT_EQ(view.lastSheetText(), QString::fromUtf8(c.lastSheet));
        EXPECT_EQ(view.slotPicker()->buttonCount(), labelStock(c.shape.stock).perSheet());
    }
}

TEST(LabelSheetView, NoCountsHidesTheLinesUntilTheNextCountAndButtonsCallTheirWindow)
{
    QPushButton* print = nullptr;
    int printed = 0;
    // The designated initialiser leaves the other Shape fields at their defaults, which the
    // captions below show to be the 5160.
    TLabelSheetView view({.buttons = {{QStringLiteral("Print "), &print, [&printed] { ++printed; }},
                                      {QStringLiteral("Close"), nullptr, {}}}});
    ASSERT_EQ(print, view.button(0));
    EXPECT_EQ(view.button(1)->text(), QStringLiteral("Close"));
    EXPECT_EQ(view.button(2), nullptr);
    print->click();
    EXPECT_EQ(printed, 1);

    // isHidden is used rather than isVisible because the view is never shown, and an unshown
    // widget reports isVisible() as false.
    const auto shownTexts = [&view] {
        QStringList shown;
        for (const QLabel* label : view.findChildren<QLabel*>()) {
            if (!label->isHidden())
                shown << label->text();
        }
        return shown;
    };
    // Only the records line and the two stock captions stay shown; the sheet, last-sheet and
    // insert lines are hidden.
    view.showNoCounts(QStringLiteral("No Records Created!!!!"));
    EXPECT_EQ(view.recordsText(), QStringLiteral("No Records Created!!!!"));
    EXPECT_EQ(view.sheetsText(), QString());
    EXPECT_EQ(view.lastSheetText(), QString());
    EXPECT_EQ(shownTexts(), (QStringList{QStringLiteral("No Records Created!!!!"),
                                         QStringLiteral("Avery Labels #  5160"),
                                         QStringLiteral("3 - Across -- 30 labels per page")}));

    // 61 at 30 per sheet gives 3 sheets with 1 label on the last, and all eight labels are shown
    // again.
    view.showCounts(QStringLiteral("61  Records"), 61);
    EXPECT_EQ(view.sheetsText(), QStringLiteral("You will need  3 sheets of labels"));
    EXPECT_EQ(view.lastSheetText(), QStringLiteral("The last sheet will use 1 label"));
    EXPECT_EQ(shownTexts().size(), 8) << "every line is back: " << shownTexts().join(QLatin1Char('/')).toStdString();

    // Changing the stock updates both captions and rebuilds the picker with 10 buttons.
    view.setStock(LabelStockId::Avery5163);
    EXPECT_EQ(view.stockCaption(), QStringLiteral("Avery Labels #  5163"));
    EXPECT_EQ(view.stockLayoutCaption(), QStringLiteral("2 - Across -- 10 labels per page"));
    EXPECT_EQ(view.slotPicker()->buttonCount(), 10);
}

// --- Team number labels ---------------------------------------------------------------------------

TEST(ArmbandLabelWindow, OptionsStartAtTheirDefaultsAndDayItemsFollowTheShow)
{
    // A one-day show lists these three items. The three-day show below adds one item each for days
    // 2 and 3.
    const QStringList common = {QStringLiteral("One per record (All Classes)"),
                                QStringLiteral("A label for Each Day entered"),
                                QStringLiteral("Day # 1 entries only")};
    {
        ShowFixture show(showOf(2, 1));
        TArmbandLabForm form(show.dm, show.prompter);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Armband Labels"));
        EXPECT_EQ(itemsOf(form.countBox()), common);
        const LabelOptions o = form.options();
        EXPECT_EQ(o.order, TeamLabelOrder::ByOwner);
        EXPECT_FALSE(o.callName);
        EXPECT_TRUE(o.regNumber);
        EXPECT_TRUE(o.ownerName);
        EXPECT_EQ(o.count, TeamLabelCount::OnePerEntry);
        EXPECT_EQ(o.stock, LabelStockId::Avery5160);
        EXPECT_FALSE(form.showingSlots());
    }
    // A three-day show: entries on day 1 only, on day 2 only, and on days 2 and 3.
    ShowPlan plan = showOf(0, 3);
    plan.entries = {entry(QStringLiteral("1"), QStringLiteral("Able"), {QStringLiteral("D1L1AR1")}),
                    entry(QStringLiteral("2"), QStringLiteral("Baker"), {QStringLiteral("D2L1AR1")}),
                    entry(QStringLiteral("3"), QStringLiteral("Cole"), {QStringLiteral("D2L2AR1"), QStringLiteral("D3L2AR1")})};
    ShowFixture show(plan);
    TArmbandLabForm form(show.dm, show.prompter);
    const QStringList threeDays =
        common + QStringList{QStringLiteral("Day # 2 entries only"), QStringLiteral("Day # 3 entries only")};
    EXPECT_EQ(itemsOf(form.countBox()), threeDays);
    // Day 2 only keeps Baker and Cole, and numerical order puts team 2 before team 3.
    form.countBox()->setCurrentText(QStringLiteral("Day # 2 entries only"));
    form.orderBox()->setCurrentText(QStringLiteral("Numerical Order"));
    form.beginButton()->click();
    ASSERT_TRUE(form.showingSlots());
    ASSERT_EQ(form.records().size(), 2u);
    EXPECT_EQ(form.records()[0].armband.trimmed(), QStringLiteral("2"));
    EXPECT_EQ(form.records()[1].armband.trimmed(), QStringLiteral("3"));
    EXPECT_EQ(form.recordsText(), QStringLiteral("2  Records"));
}

// Size item 0 picks the 5160 and item 1 the 5163. This window shows the sheets as a bare count,
// even '0 sheet', and shows the last-sheet line only when that sheet is partly used. So 31 on the
// 5163 is 4 sheets with 1 label left over, while 30 on the 5160 fills one sheet.
TEST(ArmbandLabelWindow, BeginCountsTheLabelsAndShowsTheChosenStock)
{
    const struct {
        int entries;
        int sizeItem;
        const char* records;
        const char* sheets;
        const char* lastSheet;
        const char* stock;
        const char* layout;
        int buttons;
    } cases[] = {
        {30, 0, "30  Records", "1 sheet", "", "Avery Labels #  5160", "3 - Across -- 30 labels per page", 30},
        {7, 1, "7  Records", "1 sheet", "The last sheet will use 7 labels", "Avery Labels #  5163",
         "2 - Across -- 10 labels per page", 10},
        {31, 0, "31  Records", "2 sheets", "The last sheet will use 1 label", "Avery Labels #  5160",
         "3 - Across -- 30 labels per page", 30},
        {31, 1, "31  Records", "4 sheets", "The last sheet will use 1 label", "Avery Labels #  5163",
         "2 - Across -- 10 labels per page", 10},
        {0, 0, "0  Records", "0 sheet", "", "Avery Labels #  5160", "3 - Across -- 30 labels per page", 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entries << " entries, size item " << c.sizeItem);
        ShowFixture show(showOf(c.entries));
        TArmbandLabForm form(show.dm, show.prompter);
        form.sizeBox()->setCurrentIndex(c.sizeItem);
        form.beginButton()->click();
        EXPECT_TRUE(form.showingSlots());
        EXPECT_EQ(form.recordsText(), QString::fromUtf8(c.records));
        EXPECT_EQ(form.sheetsText(), QString::fromUtf8(c.sheets));
        EXPECT_EQ(form.lastSheetText(), QString::fromUtf8(c.lastSheet));
        EXPECT_EQ(form.stockCaption(), QString::fromUtf8(c.stock));
        EXPECT_EQ(form.stockLayoutCaption(), QString::fromUtf8(c.layout));
        EXPECT_EQ(form.slotPicker()->buttonCount(), c.buttons);
        // Begin puts up no message in any case, not even for 0 records.
        EXPECT_TRUE(show.prompter.texts().isEmpty());
    }
}

// The first team label is laid out alone to learn its in-label offsets, then found in the printed
// model at the chosen slot's corner plus those offsets. Button 5 of the 5160 is {2, 2}, and button
// 10 of the 5163 is {5, 2}.
TEST(ArmbandLabelWindow, PrintStartsAtTheChosenSlotThenSaysAllDoneAndCloses)
{
    const struct {
        int sizeItem;
        LabelStockId stock;
        int button;
        LabelSlot slot;
    } cases[] = {
        {0, LabelStockId::Avery5160, 5, {2, 2}},
        {1, LabelStockId::Avery5163, 10, {5, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button);
        ShowFixture show(showOf(5));
        PrintWatch prompter;
        Printed printed;
        TArmbandLabForm form(show.dm, prompter);
        form.setPrintSink(printed.sink());
        form.show();
        form.sizeBox()->setCurrentIndex(c.sizeItem);
        form.beginButton()->click();
        form.slotPicker()->button(c.button)->click();

        // The first label as it is laid out alone, to be found again at the chosen slot.
        Page first;
        // Laid out on a blank Page, so its positions are relative to the label's own corner.
        layTeamLabel(first, form.records().front(), form.options());
        ASSERT_FALSE(first.items.empty());
        const auto& firstText = std::get<TextItem>(first.items.front());

        // The answer is scripted before the click because Print consults the prompter during the
        // click itself.
        prompter.answerPrint(chosenPrinter());
        form.printButton()->click();

        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].copies, 0) << "the dialog's copies start at 0";
        EXPECT_EQ(prompter.asked[0].title, QStringLiteral("Armband Labels")) << "the job, and a PDF, carry the title";
        ASSERT_EQ(printed.jobs.size(), 1u);
        EXPECT_EQ(printed.requests[0].printerName, QStringLiteral("Labels"));
        const PageModel& model = printed.jobs[0];
        ASSERT_GE(model.pageCount(), 1);
        const TextItem* placed = findText(model.pages[0], firstText.text);
        ASSERT_NE(placed, nullptr);
        const QPointF corner = labelStock(c.stock).slotRectMm(c.slot).topLeft();
        EXPECT_NEAR(placed->posMm.x(), corner.x() + firstText.posMm.x(), 0.01);
        EXPECT_NEAR(placed->posMm.y(), corner.y() + firstText.posMm.y(), 0.01);
        std::size_t items = 0;
        for (const Page& page : model.pages)
            items += page.items.size();
        // This holds while each record lays out as many items as the first, as the uniform entries
        // from showOf do here.
        EXPECT_EQ(items, 5 * first.items.size()) << "every record printed once";

        // The prompter logs the print dialog's title first, then the end message.
        EXPECT_EQ(prompter.texts(), (QStringList{QStringLiteral("Armband Labels"), kAllDone}));
        EXPECT_FALSE(form.isVisible()) << "printing closes the window";
        EXPECT_TRUE(form.records().empty());
    }
}

// --- Both windows --------------------------------------------------------------------------------

TEST(LabelWindows, CancellingThePrintDialogPrintsNothingAndSaysNothing)
{
    // One fixture and one sink serve both windows, so the final checks cover both.
    ShowFixture show(showOf(3));
    Printed printed;
    {
        TArmbandLabForm form(show.dm, show.prompter);
        form.setPrintSink(printed.sink());
        form.show();
        form.beginButton()->click();
        // nullopt scripts a cancelled print dialog.
        show.prompter.answerPrint(std::nullopt);
        form.printButton()->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.records().size(), 3u);
    }
    {
        TCheckinLabForm form(show.dm, show.prompter);
        form.setPrintSink(printed.sink());
        // The check-in form builds its records on activate() rather than from a Begin button.
        form.activate();
        form.show();
        show.prompter.answerPrint(std::nullopt);
        form.printButton()->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.abortButton()->isHidden());
        EXPECT_FALSE(form.closeButton()->isHidden());
    }
    EXPECT_TRUE(printed.jobs.empty());
    // Only the two dialog titles appear, because a cancel produces no end message.
    EXPECT_EQ(show.prompter.texts(),
              (QStringList{QStringLiteral("Armband Labels"), QStringLiteral("Check-In Envelope Labels")}));
}

TEST(LabelWindows, PreviewShowsTheSameLabelsAndLeavesTheWindowOpen)
{
    ShowFixture show(showOf(4));
    std::vector<int> previewed;
    // Stands in for running the dialog modally. It records how many items the preview's first page
    // holds and returns 0 without showing anything.
    const auto runner = [&previewed](QDialog& dialog) {
        auto* preview = dynamic_cast<TPreviewForm*>(&dialog);
        EXPECT_NE(preview, nullptr);
        if (preview)
            previewed.push_back(static_cast<int>(preview->model().pages.at(0).items.size()));
        return 0;
    };
    TArmbandLabForm armbands(show.dm, show.prompter);
    armbands.setModalRunner(runner);
    armbands.show();
    armbands.beginButton()->click();
    armbands.previewButton()->click();
    EXPECT_TRUE(armbands.isVisible());

    TCheckinLabForm checkIn(show.dm, show.prompter);
    checkIn.setModalRunner(runner);
    checkIn.activate();
    checkIn.show();
    checkIn.previewButton()->click();
    EXPECT_TRUE(checkIn.isVisible());

    // Four team labels of reg, number and owner; four envelope labels of owner and one dog.
    EXPECT_EQ(previewed, (std::vector<int>{12, 8}));
    EXPECT_TRUE(show.prompter.texts().isEmpty()) << "no print dialog, no message";
}

// --- Check-in envelope labels ---------------------------------------------------------------------

TEST(CheckInLabelWindow, CountsTheLabelsWhenFirstActivated)
{
    // activate() alone fills the counts, and the picker has the 5160's 30 buttons. Abort stays
    // hidden until printing starts.
    const struct {
        int owners;
        const char* records;
        const char* sheets;
        const char* lastSheet;
    } cases[] = {
        {2, "2  Records", "You will need  1 sheet of labels", "The last sheet will use 2 labels"},
        {30, "30  Records", "You will need  1 sheet of labels", ""},
        {31, "31  Records", "You will need  2 sheets of labels", "The last sheet will use 1 label"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        ShowFixture show(showOf(c.owners));
        TCheckinLabForm form(show.dm, show.prompter);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Check-In Envelope Labels"));
        form.activate();
        EXPECT_EQ(form.recordsText(), QString::fromUtf8(c.records));
        EXPECT_EQ(form.sheetsText(), QString::fromUtf8(c.sheets));
        EXPECT_EQ(form.lastSheetText(), QString::fromUtf8(c.lastSheet));
        EXPECT_EQ(form.slotPicker()->buttonCount(), 30);
        EXPECT_FALSE(form.printButton()->isHidden());
        EXPECT_TRUE(form.abortButton()->isHidden());
    }
}

// With entry 1's team number emptied, the form asks once whether to go on, however often it is
// activated. Yes builds all three records. No builds none and hides Print and the count lines,
// while Close stays.
TEST(CheckInLabelWindow, AMissingTeamNumberIsAskedAboutOnceAndNoBuildsNothing)
{
    // Built with the same helper the form uses, so the count below matches the exact text.
    const QString question = missingTeamNumbersQuestion(2);
    const struct {
        bool yes;
        const char* records;
        bool printShown;
    } cases[] = {
        {true, "3  Records", true},
        {false, "No Records Created!!!!", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        ShowPlan plan = showOf(3);
        plan.entries[1].team = QString();
        ShowFixture show(plan);
        show.prompter.answerConfirm(c.yes);
        TCheckinLabForm form(show.dm, show.prompter);
        // The window is activated again each time a message box over it closes.
        for (int i = 0; i < 3; ++i) {
            // sendEvent delivers the activation at once, and processEvents then runs anything its
            // handler queued.
            QEvent activation(QEvent::WindowActivate);
            QCoreApplication::sendEvent(&form, &activation);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(show.prompter.count(question), 1);
        EXPECT_EQ(show.prompter.texts().size(), 1);
        EXPECT_EQ(form.recordsText(), QString::fromUtf8(c.records));
        EXPECT_EQ(form.printButton()->isHidden(), !c.printShown);
        EXPECT_EQ(form.sheetsText().isEmpty(), !c.printShown);
        EXPECT_FALSE(form.closeButton()->isHidden());
        EXPECT_EQ(form.records().size(), c.yes ? 3u : 0u);
    }
}

// The run starts at button 2, {1, 2}, with 12 owners. In the abort case the queued click arrives
// while the window lets pending input run after the seventh label, so seven labels print. With
// abortAfter -1 it never fires and all twelve print. Either way one job reaches the sink and the
// window closes.
TEST(CheckInLabelWindow, AbortPressedWhileLabelsPrintStopsTheRun)
{
    const struct {
        const char* name;
        int abortAfter;  // labels printed when "Abort Printing" is pressed; -1 for never
        int labels;
        QString endText;
    } cases[] = {
        {"aborted after the seventh", 7, 7, kAborted},
        {"left to run", -1, 12, kAllDone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowFixture show(showOf(12));
        Printed printed;
        TCheckinLabForm form(show.dm, show.prompter);
        form.setPrintSink(printed.sink());
        form.activate();
        form.show();
        form.slotPicker()->button(2)->click();
        bool buttonsWhilePrinting = true;
        form.setBetweenLabels([&](int done) {
            // Checked at every label. The flag stays false once any call finds printing off, Abort
            // hidden or Close shown.
            buttonsWhilePrinting = buttonsWhilePrinting && form.printing() && !form.abortButton()->isHidden()
                                   && form.closeButton()->isHidden();
            // Queued like a real click, so it reaches the button only through the window
            // letting pending input run between labels.
            if (done == c.abortAfter)
                QMetaObject::invokeMethod(form.abortButton(), "click", Qt::QueuedConnection);
        });
        show.prompter.answerPrint(chosenPrinter());
        form.printButton()->click();

        EXPECT_TRUE(buttonsWhilePrinting) << "\"Abort Printing\" shows instead of \"Close\" while printing";
        // printing() is false again after the run, whether it was aborted or not.
        EXPECT_FALSE(form.printing());
        ASSERT_EQ(printed.jobs.size(), 1u);
        EXPECT_EQ(checkInLabelsOn(printed.jobs[0]), c.labels);
        // The first owner line lies on the second slot, where the run was started.
        const TextItem* owner = findText(printed.jobs[0].pages.at(0), QStringLiteral("Own001, Ann"));
        ASSERT_NE(owner, nullptr);
        const QPointF corner = labelStock(LabelStockId::Avery5160).slotRectMm({1, 2}).topLeft();
        // The owner line sits 4.0 mm in from the label's left edge and 2.6 mm down from its top.
        EXPECT_NEAR(owner->posMm.x(), corner.x() + 4.0, 0.01);
        EXPECT_NEAR(owner->posMm.y(), corner.y() + 2.6, 0.01);
        EXPECT_EQ(show.prompter.texts(), (QStringList{QStringLiteral("Check-In Envelope Labels"), c.endText}));
        EXPECT_FALSE(form.isVisible()) << "printing closes the window";
    }
}
