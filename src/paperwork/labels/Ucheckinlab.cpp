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
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>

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

    auto* side = new QVBoxLayout;
    recordsLabel_ = boldLabel(QString(), this);
    need_ = new QLabel(this);
    sheetsWord_ = new QLabel(this);
    lastSheetCaption_ = new QLabel(SheetCounts::lastSheetCaption(), this);
    lastSheetCount_ = new QLabel(this);
    insert_ = new QLabel(QStringLiteral("Insert the labels in your printer "), this);
    side->addWidget(recordsLabel_);
    auto* sheets = new QHBoxLayout;
    sheets->addWidget(need_);
    sheets->addWidget(sheetsWord_);
    sheets->addStretch();
    side->addLayout(sheets);
    auto* lastSheet = new QHBoxLayout;
    lastSheet->addWidget(lastSheetCaption_);
    lastSheet->addWidget(lastSheetCount_);
    lastSheet->addStretch();
    side->addLayout(lastSheet);
    side->addWidget(insert_);
    side->addSpacing(12);
    side->addWidget(sampleLabel(this));
    side->addStretch();
    print_ = new QPushButton(QStringLiteral("Print "), this);
    preview_ = new QPushButton(QStringLiteral("Pre&view"), this);
    abort_ = new QPushButton(QStringLiteral("Abort Printing"), this);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    for (QPushButton* b : {print_, preview_, abort_, close_}) {
        b->setAutoDefault(false);
        side->addWidget(b);
    }
    abort_->hide();

    picker_ = new TLabelSlotPicker(LabelStockId::Avery5160, this);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(side);
    layout->addWidget(picker_, 0, Qt::AlignTop);

    connect(print_, &QPushButton::clicked, this, &TCheckinLabForm::PrintClick);
    connect(preview_, &QPushButton::clicked, this, &TCheckinLabForm::PreviewClick);
    connect(abort_, &QPushButton::clicked, this, &TCheckinLabForm::AbortClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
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
    activated_ = true;
    std::optional<std::vector<CheckInLabelRecord>> built;
    try {
        built = dm_.TzDbf1.Active() ? buildCheckInLabels(dm_) : std::vector<CheckInLabelRecord>{};
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        built.reset();
    }
    if (!built) {
        showNoRecords();
        return;
    }
    records_ = std::move(*built);
    showCounts();
}

void TCheckinLabForm::showCounts()
{
    const SheetCounts counts = countSheets(static_cast<int>(records_.size()), labelStock(LabelStockId::Avery5160).perSheet());
    recordsLabel_->setText(labelRecordsText(counts.records));
    need_->setText(counts.needText());
    sheetsWord_->setText(counts.sheetsWord());
    lastSheetCount_->setText(counts.lastSheetCount());
    lastSheetCaption_->setVisible(counts.showLastSheet());
    lastSheetCount_->setVisible(counts.showLastSheet());
}

void TCheckinLabForm::showNoRecords()
{
    recordsLabel_->setText(kNoRecordsCreatedText);
    for (QWidget* w : std::initializer_list<QWidget*>{need_, sheetsWord_, lastSheetCaption_, lastSheetCount_, insert_,
                                                      print_, preview_})
        w->hide();
    close_->setFocus();
}

QString TCheckinLabForm::recordsText() const
{
    return recordsLabel_->text();
}

QString TCheckinLabForm::sheetsText() const
{
    if (need_->isHidden())
        return {};
    return need_->text() + QLatin1Char(' ') + sheetsWord_->text();
}

QString TCheckinLabForm::lastSheetText() const
{
    if (lastSheetCount_->isHidden())
        return {};
    return lastSheetCaption_->text() + QLatin1Char(' ') + lastSheetCount_->text();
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
    sheet.setBetweenLabels([this, &printed] {
        if (betweenLabels_)
            betweenLabels_(printed);
        QCoreApplication::processEvents();
    });
    running_ = &sheet;
    abort_->show();
    close_->hide();
    print_->setEnabled(false);
    preview_->setEnabled(false);
    const LabelRun run = printCheckInLabels(records_, picker_->startButton(), sheet);
    running_ = nullptr;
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
    if (running_)
        AbortClick();
    else
        QDialog::reject();
}

void TCheckinLabForm::PreviewClick()
{
    if (running_)
        return;
    LabelSheet sheet(LabelStockId::Avery5160);
    TPreviewForm preview(printCheckInLabels(records_, picker_->startButton(), sheet).model, prompter_, dm_.settings(),
                         windowTitle(), this);
    preview.setPrintSink(printSink_);
    runModal_(preview);
}
