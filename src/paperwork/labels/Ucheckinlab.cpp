/*
 * Builds the check-in envelope label window around a TLabelSheetView, with four buttons and a
 * sample label. The first window activation gathers the records through a queued call, and Print
 * runs them through a LabelSheet from the picker's start button. While a run lasts, running_
 * points at that stack-local sheet. The between-labels hook lets pending input run, so Abort,
 * Escape or the close box can set the sheet's abort flag, and the sheet stops before its next
 * record.
 */
#include "paperwork/labels/Ucheckinlab.h"

#include "data/Udatamod.h"
#include "data/Uprompter.h"
#include "paperwork/labels/Ulabelslots.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/print/Urender.h"
#include "ui/Ucaptions.h"
#include "ui/Uwinpos.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What an envelope label will look like.
QFrame* sampleLabel(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Box);
    auto* lines = new QVBoxLayout(frame);
    lines->setSpacing(0);
    lines->addWidget(boldLabel(QStringLiteral("Last Name, First Name"), frame));
    for (int i = 0; i < kCheckInDogsPerLabel; ++i)
        lines->addWidget(new QLabel(QStringLiteral("Team #    Dog's Name"), frame));
    return frame;
}

}  // namespace

TCheckinLabForm::TCheckinLabForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter),
      printSink_([](const PageModel& model, const PrintRequest& request) { return printModel(model, request); }),
      runModal_([](QDialog& dialog) { return dialog.exec(); })
{
    setObjectName(QStringLiteral("TCheckinLabForm"));
    setWindowTitle(labelDocumentTitle(LabelKind::CheckIn));
    setModal(true);

    TLabelSheetView::Shape shape;
    // Each entry gives a caption, the member the view writes the new button into, and its click
    // action, so abort_ and the others are only usable once TLabelSheetView is built.
    shape.buttons = {{QStringLiteral("Print "), &print_, [this] { PrintClick(); }},
                     {QStringLiteral("Pre&view"), &preview_, [this] { PreviewClick(); }},
                     {QStringLiteral("Abort Printing"), &abort_, [this] { AbortClick(); }},
                     {QStringLiteral("Close"), &close_, [this] { close(); }}};
    shape.stockCaptions = false;
    sheet_ = new TLabelSheetView(shape, this);
    sheet_->addBelowTexts(sampleLabel(sheet_));
    abort_->hide();
    // The view fills the window, whose own margins are enough.
    sheet_->layout()->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sheet_);
    centreOnScreen(this);
}

bool TCheckinLabForm::event(QEvent* event)
{
    // Gathering may ask a question; it waits until the activation has been dealt with, so the
    // question's box does not open in the middle of the window coming up.
    if (event->type() == QEvent::WindowActivate && !activated_)
        QMetaObject::invokeMethod(this, [this] { activate(); }, Qt::QueuedConnection);
    return QDialog::event(event);
}

void TCheckinLabForm::activate()
{
    if (activated_)
        return;
    // Set before gathering, so a re-activation caused by a box that the gathering opens does
    // nothing.
    activated_ = true;
    std::optional<std::vector<CheckInLabelRecord>> built;
    try {
        // With the table not active the list is just empty, which shows zero counts rather than
        // the no-records text.
        built = dm_.TzDbf1.Active() ? buildCheckInLabels(dm_) : std::vector<CheckInLabelRecord>{};
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        built.reset();
    }
    // No list at all, from a read error or from buildCheckInLabels giving none, hides Print and
    // Preview and leaves only Close.
    if (!built) {
        showNoRecords();
        return;
    }
    records_ = std::move(*built);
    showCounts();
}

void TCheckinLabForm::showCounts()
{
    const int records = static_cast<int>(records_.size());
    sheet_->showCounts(labelRecordsText(records), records);
}

void TCheckinLabForm::showNoRecords()
{
    sheet_->showNoCounts(kNoRecordsCreatedText);
    print_->hide();
    preview_->hide();
    close_->setFocus();
}

void TCheckinLabForm::PrintClick()
{
    // Pending input runs between labels, so a second press could arrive mid-run.
    if (running_)
        return;
    PrintRequest request;
    request.title = windowTitle();
    request.copies = 0;
    if (!prompter_.print(request))
        return;

    LabelSheet sheet(LabelStockId::Avery5160);
    int printed = 0;
    sheet.setAfterLabel([&printed] { ++printed; });
    // The hook hears the count before processEvents, so a test can press Abort at an exact label
    // and the sheet stops before the next record.
    sheet.setBetweenLabels([this, &printed] {
        if (betweenLabels_)
            betweenLabels_(printed);
        QCoreApplication::processEvents();
    });
    // Points at this stack-local sheet only until run returns; AbortClick and reject reach the
    // sheet through it.
    running_ = &sheet;
    abort_->show();
    close_->hide();
    print_->setEnabled(false);
    preview_->setEnabled(false);
    const LabelRun run = printCheckInLabels(records_, slotPicker()->startButton(), sheet);
    running_ = nullptr;
    // Restores the buttons whether the run finished or was aborted, showing Print again after
    // AbortClick hid it.
    endPrinting();

    // With nothing to print, an empty job would still feed a blank sheet of labels.
    if (!run.placed.empty() && !printSink_(run.model, request)) {
        prompter_.error(kPagesNotPrintedText);
        return;
    }
    prompter_.information(run.endText());
    close();
}

void TCheckinLabForm::AbortClick()
{
    if (running_)
        running_->abort();
    abort_->hide();
    print_->hide();
    close_->show();
}

void TCheckinLabForm::endPrinting()
{
    abort_->hide();
    close_->show();
    print_->show();
    print_->setEnabled(true);
    preview_->setEnabled(true);
}

void TCheckinLabForm::reject()
{
    // Escape during a run aborts it and keeps the window open; PrintClick closes it once the run
    // returns.
    if (running_)
        AbortClick();
    else
        QDialog::reject();
}

void TCheckinLabForm::PreviewClick()
{
    if (running_)
        return;
    // A fresh sheet without hooks, so the preview's run never lets pending input in and cannot be
    // aborted.
    LabelSheet sheet(LabelStockId::Avery5160);
    TPreviewForm preview(printCheckInLabels(records_, slotPicker()->startButton(), sheet).model, prompter_, dm_.settings(),
                         windowTitle(), this);
    // Printing from the preview goes through the same sink as the Print button.
    preview.setPrintSink(printSink_);
    runModal_(preview);
}
