/*
 * A modal dialog that previews a PageModel one page at a time, as an image in a scroll area, with
 * page navigation, zoom, printing and saving to PDF. Zoom is held in screen dots per millimetre.
 * Every page or zoom change ends in redraw, which renders the current page at that scale and
 * updates the page label and the navigation buttons. fitWidth_ stays true until Zoom In or Zoom
 * Out is used, and while it holds, each resize of the viewport fits the page to the width again.
 */
#include "paperwork/print/Upreview.h"

#include "data/Uprompter.h"
#include "data/Usavefile.h"
#include "paperwork/print/Urender.h"
#include "ui/Uwinpos.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each step multiplies or divides the zoom by 1.25, so two steps change it by about 1.56.
constexpr double kZoomStep = 1.25;
constexpr double kMinZoom = 0.5;   // a Letter page about 110 pixels wide
constexpr double kMaxZoom = 20.0;  // about 500 dpi; beyond that the image gets huge
// The same border is subtracted when fitting the page to the width.
constexpr int kSheetBorder = 8;    // grey around the sheet so its edge shows

}  // namespace

TPreviewForm::TPreviewForm(PageModel model, Prompter& prompter, GenDefs settings, const QString& title,
                           QWidget* parent)
    : QDialog(parent), model_(std::move(model)), prompter_(prompter), settings_(std::move(settings)), title_(title),
      printSink_([](const PageModel& m, const PrintRequest& r) { return printModel(m, r); })
{
    // With an empty title the window is called "Print Preview".
    setWindowTitle(title.isEmpty() ? QStringLiteral("Print Preview") : title);
    setModal(true);

    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("&Print"), this);
    auto* save = new QPushButton(QStringLiteral("Save as P&DF"), this);
    first_ = new QPushButton(QStringLiteral("|<"), this);
    prior_ = new QPushButton(QStringLiteral("<"), this);
    next_ = new QPushButton(QStringLiteral(">"), this);
    last_ = new QPushButton(QStringLiteral(">|"), this);
    auto* zoomIn = new QPushButton(QStringLiteral("Zoom &In"), this);
    auto* zoomOut = new QPushButton(QStringLiteral("Zoom &Out"), this);
    auto* pageWidth = new QPushButton(QStringLiteral("Page &Width"), this);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    first_->setToolTip(QStringLiteral("First page"));
    prior_->setToolTip(QStringLiteral("Previous page"));
    next_->setToolTip(QStringLiteral("Next page"));
    last_->setToolTip(QStringLiteral("Last page"));
    pageLabel_ = new QLabel(this);
    for (QPushButton* b : {print, save, first_, prior_, next_, last_, zoomIn, zoomOut, pageWidth, close})
        b->setAutoDefault(false);
    buttons->addWidget(print);
    buttons->addWidget(save);
    buttons->addSpacing(16);
    buttons->addWidget(first_);
    buttons->addWidget(prior_);
    buttons->addWidget(pageLabel_);
    buttons->addWidget(next_);
    buttons->addWidget(last_);
    buttons->addSpacing(16);
    buttons->addWidget(zoomIn);
    buttons->addWidget(zoomOut);
    buttons->addWidget(pageWidth);
    buttons->addStretch();
    buttons->addWidget(close);

    // sheet_ starts without a parent; setWidget makes the scroll area its owner.
    sheet_ = new QLabel;
    sheet_->setAlignment(Qt::AlignCenter);
    sheet_->setMargin(kSheetBorder);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(sheet_);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(scroll_, 1);
    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);
    layout->addWidget(status_);

    connect(print, &QPushButton::clicked, this, &TPreviewForm::PrintButtonClick);
    connect(save, &QPushButton::clicked, this, &TPreviewForm::SaveButtonClick);
    connect(first_, &QPushButton::clicked, this, &TPreviewForm::FirstButtonClick);
    connect(prior_, &QPushButton::clicked, this, &TPreviewForm::PriorButtonClick);
    connect(next_, &QPushButton::clicked, this, &TPreviewForm::NextButtonClick);
    connect(last_, &QPushButton::clicked, this, &TPreviewForm::LastButtonClick);
    connect(zoomIn, &QPushButton::clicked, this, &TPreviewForm::zoomIn);
    connect(zoomOut, &QPushButton::clicked, this, &TPreviewForm::zoomOut);
    connect(pageWidth, &QPushButton::clicked, this, &TPreviewForm::zoomToWidth);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // The filter sends viewport resizes to eventFilter, which fits the page again.
    scroll_->viewport()->installEventFilter(this);
    // Maximised; a desktop whose window manager does not maximise dialogs gets it filling the
    // screen inside its frame.
    fillScreen(this);
    setWindowState(windowState() | Qt::WindowMaximized);
    // Starts fitted to the width; later resizes keep it fitted until the user zooms.
    zoomToWidth();
}

QString TPreviewForm::pageText() const
{
    // An empty model shows "Page 0 of 0".
    return QStringLiteral("Page %1 of %2").arg(pageCount() == 0 ? 0 : page_ + 1).arg(pageCount());
}

void TPreviewForm::showPage(int pageIndex)
{
    // Clamped to the pages that exist: with 10 pages, index 12 shows page 10. With no pages the
    // index is 0.
    page_ = std::clamp(pageIndex, 0, std::max(0, pageCount() - 1));
    redraw();
}

void TPreviewForm::zoomToWidth()
{
    fitWidth_ = true;
    // The scroll bar is counted as if present, so fitting never makes it appear and change
    // the width it was fitted to.
    const int room = scroll_->viewport()->width() - scroll_->verticalScrollBar()->sizeHint().width()
                     - 2 * kSheetBorder;
    // Example: a viewport 1000 px wide with a 17 px scroll bar leaves 1000 - 17 - 16 = 967 px, and
    // 967 / 215.9 gives about 4.48 dots per mm. max(1, room) keeps the zoom positive in a tiny
    // window, and setZoom then raises it to 0.5.
    setZoom(std::max(1, room) / model_.paperMm().width());
}

void TPreviewForm::zoomIn()
{
    // A zoom the user chose turns fitting off, so resizing keeps it.
    fitWidth_ = false;
    setZoom(zoom_ * kZoomStep);
}

void TPreviewForm::zoomOut()
{
    fitWidth_ = false;
    setZoom(zoom_ / kZoomStep);
}

void TPreviewForm::setZoom(double dotsPerMm)
{
    // Example: 20 times 1.25 would be 25 and is held at 20. Stepping out from 0.5 stays at 0.5.
    zoom_ = std::clamp(dotsPerMm, kMinZoom, kMaxZoom);
    redraw();
}

void TPreviewForm::redraw()
{
    const double ratio = devicePixelRatioF();
    // The page is rendered in physical pixels and the image is tagged with the ratio, so it is
    // sharp on high-density screens but laid out at its logical size.
    QImage image = renderPageImage(model_, page_, zoom_ * ratio);
    image.setDevicePixelRatio(ratio);
    sheet_->setPixmap(QPixmap::fromImage(image));
    // adjustSize lets the scroll area see the new image size and update its scroll bars.
    sheet_->adjustSize();
    pageLabel_->setText(pageText());
    // Each button is off at its end of the document; with no pages, all four are off.
    first_->setEnabled(page_ > 0);
    prior_->setEnabled(page_ > 0);
    next_->setEnabled(page_ + 1 < pageCount());
    last_->setEnabled(page_ + 1 < pageCount());
}

// The viewport rather than the window is watched: it gets its final width only after the
// window's layout has run, and that is the width the page must fit.
bool TPreviewForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && fitWidth_)
        zoomToWidth();
    // The event is passed on, so the viewport still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

void TPreviewForm::PrintButtonClick()
{
    PrintRequest request;
    request.title = title_;
    request.pages = pageCount();
    request.landscape = model_.landscape;
    // When the prompter returns false, nothing is printed and no error is shown.
    if (!prompter_.print(request))
        return;
    if (!printSink_(model_, request))
        prompter_.error(kPagesNotPrintedText);
}

void TPreviewForm::SaveButtonClick()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Save as PDF");
    request.filter = QStringLiteral("PDF files (*.pdf)|*.pdf");
    request.defaultExtension = QStringLiteral("pdf");
    // A title like "Class 1/2" must not send the proposed file into another folder.
    QString name = title_;
    name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    // With an empty title, no file name is proposed.
    request.proposedName = name.isEmpty() ? QString() : name + QStringLiteral(".pdf");
    request.folder = saveDialogFolder(settings_);
    const std::optional<QString> path = prompter_.saveFile(request);
    if (!path)
        return;
    // On a failed write, the folder is not remembered.
    if (!writePdf(model_, *path, title_)) {
        prompter_.error(QStringLiteral("The file %1 could not be written.").arg(*path));
        return;
    }
    // The folder is recorded only after a successful write.
    settings_.setLastSaveFolder(QFileInfo(*path).absolutePath());
    status_->showMessage(savedFileText(*path));
}

QString TPreviewForm::statusText() const
{
    return status_->currentMessage();
}
