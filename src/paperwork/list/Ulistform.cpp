/*
 * Moves a listing between three forms: the Listing structure, the QTextDocument of TListForm's
 * editable area, and page models for printing. TListForm composes a Listing through its builder
 * and shows it with showListing. Each save, print or preview first reads the listing back with
 * listingFromDocument, so what goes out is what the area holds. The line printer path turns that
 * Listing into a page model through linePrinterMetrics and linePrinterModel, while the rich-text
 * path hands it to the window's TRichPrinter. Both paths send their jobs through the window's
 * print sink, which tests can replace, as they can the runner of the preview window.
 */
#include "paperwork/list/Ulistform.h"

#include "data/Uprompter.h"
#include "data/Usavefile.h"
#include "paperwork/list/Uprintprogress.h"
#include "paperwork/list/Urtfwrite.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/print/Urender.h"
#include "tools/Uhelpview.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double kMmPerInch = 25.4;
constexpr int kDefaultTabPt = 36;  // where tabs past the last stop go: every half inch

double ptToMm(double pt) { return pt * kMmPerInch / 72.0; }
double pxToMm(int px, int dpi) { return px * kMmPerInch / dpi; }

// Where column n (n >= 1, after the n-th tab) of a line starts, in points from its left edge.
int tabColumnPt(const std::vector<int>& stops, qsizetype n)
{
    // Column n uses the n-th stop when the line has one, and past the last stop it takes the
    // following multiples of 36 pt. With stops {72, 144}, column 3 is (144/36 + 1) × 36 = 180 pt
    // and column 4 is 216 pt. A last stop of 100 pt puts the next column at (2 + 1) × 36 = 108 pt,
    // and with no stops column 1 is 36 pt.
    const auto count = static_cast<qsizetype>(stops.size());
    if (n <= count)
        return stops[static_cast<size_t>(n - 1)];
    const int last = stops.empty() ? 0 : stops.back();
    return (last / kDefaultTabPt + static_cast<int>(n - count)) * kDefaultTabPt;
}

}  // namespace

namespace {

// A block's keepWithNext, kept in the document so it goes out with what the area holds.
constexpr int kKeepWithNextProperty = QTextFormat::UserProperty + 1;

}  // namespace

void showListing(const Listing& listing, QTextDocument& document, double dpi)
{
    // Clearing leaves the document with a single empty block, which the first line below reuses.
    document.clear();
    QTextCursor cursor(&document);
    bool first = true;
    for (const ListingLine& line : listing.lines) {
        QTextBlockFormat block;
        QList<QTextOption::Tab> tabs;
        // Stops are kept in points and converted to the document's pixels, so 72 pt at 96 dpi
        // becomes a tab at 96 px.
        for (int stop : line.tabStopsPt)
            tabs << QTextOption::Tab(stop * dpi / 72.0, QTextOption::LeftTab);
        block.setTabPositions(tabs);
        // The property is only set when true, so an unset one reads back as false in
        // listingFromDocument.
        if (line.keepWithNext)
            block.setProperty(kKeepWithNextProperty, true);
        QTextCharFormat chars;
        chars.setFontFamilies(QStringList{line.family});
        chars.setFontPointSize(line.pointSize);
        chars.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
        // The cleared document already holds one block, so the first line formats it; inserting a
        // new block instead would leave a blank first line.
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(chars);
            first = false;
        } else {
            cursor.insertBlock(block, chars);
        }
        cursor.insertText(line.text, chars);
    }
}

Listing listingFromDocument(const QTextDocument& document, double dpi, const QString& title)
{
    Listing listing;
    listing.title = title;
    // An empty document yields a listing that has a title and no lines, rather than one empty
    // line.
    if (document.isEmpty())
        return listing;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCharFormat chars = block.charFormat();
        // The first fragment's format is what the line was shown in; an empty block has no
        // fragment and falls back to the block's own char format.
        if (QTextBlock::iterator it = block.begin(); !it.atEnd())
            chars = it.fragment().charFormat();
        ListingLine line;
        line.text = block.text();
        const QStringList families = chars.fontFamilies().toStringList();
        // A line without a family reads as kArial, and the point size keeps ListingLine's own
        // value when the format sets none.
        line.family = families.value(0, kArial);
        if (chars.fontPointSize() > 0)
            line.pointSize = static_cast<int>(std::lround(chars.fontPointSize()));
        line.bold = chars.fontWeight() > QFont::Normal;
        for (const QTextOption::Tab& tab : block.blockFormat().tabPositions())
            line.tabStopsPt.push_back(static_cast<int>(std::lround(tab.position * 72.0 / dpi)));
        line.keepWithNext = block.blockFormat().boolProperty(kKeepWithNextProperty);
        listing.lines.push_back(std::move(line));
    }
    return listing;
}

// At 600 dpi the font height is lround(83.33) = 83 px and the line height is 83 + 83×4/10 = 116
// px. The unit is lround(2.0) = 2 px, so titleX is 500 px and lineX is 300 px. A 250 mm page
// height is lround(5905.5) = 5906 px, which gives 5906 / 116 = 50 lines per page.
LinePrinterMetrics linePrinterMetrics(double pageHeightMm, int dpiX, int dpiY)
{
    LinePrinterMetrics m;
    // The canvas font height: 10 points in pixels, rounded the way the printer's font is made.
    const int fontHeight = static_cast<int>(std::lround(10.0 * dpiY / 72.0));
    m.lineHeight = fontHeight + fontHeight * 4 / 10;
    const int pageHeight = static_cast<int>(std::lround(pageHeightMm / kMmPerInch * dpiY));
    // A zero line height gives zero lines per page rather than a division by zero.
    m.linesPerPage = m.lineHeight > 0 ? pageHeight / m.lineHeight : 0;
    m.unit = static_cast<int>(std::lround(dpiX / 300.0));
    m.titleX = 250 * m.unit;
    m.lineX = 150 * m.unit;
    return m;
}

PageModel linePrinterModel(const Listing& listing, const QString& title, int dpiX, int dpiY)
{
    PageModel model;
    // Pages are measured from the model's printable height, not from the full sheet.
    const LinePrinterMetrics m = linePrinterMetrics(model.printableMm().height(), dpiX, dpiY);
    const auto y = [&](int lineNo) { return pxToMm(lineNo * m.lineHeight, dpiY); };

    const auto newPage = [&]() -> Page& {
        Page& page = model.addPage();
        page.addText(QPointF(pxToMm(m.titleX, dpiX), y(3)), title, kArial, 10.0);
        return page;
    };

    Page* page = &newPage();
    int lineNo = 4;
    for (const ListingLine& line : listing.lines) {
        ++lineNo;
        if (lineNo == m.linesPerPage - 4) {
            page = &newPage();
            lineNo = 4;
        }
        const double left = pxToMm(m.lineX, dpiX);
        const QStringList columns = line.text.split(QLatin1Char('\t'));
        // Text is split at tabs, with column 0 at lineX and column c at tab column c. Empty
        // columns are skipped but still count, so two tabs in a row move the next text to the
        // second stop.
        for (qsizetype c = 0; c < columns.size(); ++c) {
            if (columns[c].isEmpty())
                continue;
            const double x = left + (c == 0 ? 0.0 : ptToMm(tabColumnPt(line.tabStopsPt, c)));
            page->addText(QPointF(x, y(lineNo)), columns[c], kArial, 10.0);
        }
    }
    return model;
}

// Builds the menus, tool bar, text area and status bar only; the listing is composed later, when
// event() sees the window activated.
TListForm::TListForm(ListFormOptions options, Builder builder, Prompter& prompter, GenDefs settings, QWidget* parent)
    : QDialog(parent), options_(std::move(options)), builder_(std::move(builder)), prompter_(prompter),
      settings_(std::move(settings)),
      printSink_([](const PageModel& m, const PrintRequest& r) { return printModel(m, r); })
{
    setWindowTitle(options_.caption);
    setModal(true);
    resize(760, 540);

    // Each command is a QAction kept in commands_ so that command() can find it, and its tooltip
    // drops the '&' of an accelerator caption.
    const auto add = [this](const QString& caption, void (TListForm::*handler)(), QStyle::StandardPixmap icon) {
        auto* action = new QAction(style()->standardIcon(icon), caption, this);
        action->setToolTip(QString(caption).remove(QLatin1Char('&')));
        connect(action, &QAction::triggered, this, handler);
        commands_ << action;
        return action;
    };
    const bool keys = options_.accelerators;
    // Picks the caption with or without its accelerator; command() strips '&', so lookups work
    // either way.
    const auto caption = [keys](const char* plain, const char* withKey) {
        return QString::fromLatin1(keys ? withKey : plain);
    };
    QAction* saveAs = add(caption("Save As", "&Save As"), &TListForm::SaveAsClick, QStyle::SP_DialogSaveButton);
    QAction* print = add(caption("Print", "&Print"), &TListForm::PrintClick, QStyle::SP_FileDialogDetailedView);
    QAction* preview = add(caption("Print Preview", "Print Pre&view"), &TListForm::PreviewClick,
                           QStyle::SP_FileDialogContentsView);
    QAction* exitCmd = add(caption("Exit", "E&xit"), &TListForm::ExitClick, QStyle::SP_DialogCloseButton);
    QAction* selectAll = add(caption("Select All", "Select &All"), &TListForm::SelectAllClick, QStyle::SP_CustomBase);
    QAction* undo = add(caption("Undo", "&Undo"), &TListForm::UndoClick, QStyle::SP_ArrowBack);
    QAction* copy = add(caption("Copy", "&Copy"), &TListForm::CopyClick, QStyle::SP_FileIcon);
    QAction* paste = add(caption("Paste", "&Paste"), &TListForm::PasteClick, QStyle::SP_FileLinkIcon);
    QAction* cut = add(caption("Cut", "C&ut"), &TListForm::CutClick, QStyle::SP_TrashIcon);
    // Help has the same caption in both modes, and it is also what the About button triggers.
    QAction* help = add(QStringLiteral("Help"), &TListForm::HelpClick, QStyle::SP_MessageBoxQuestion);

    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(caption("File", "&File"));
    file->addActions({saveAs, print, preview, exitCmd});
    QMenu* edit = menus->addMenu(caption("Edit", "&Edit"));
    edit->addActions({selectAll, undo, copy, paste, cut});
    if (options_.helpMenu)
        menus->addMenu(QStringLiteral("Help"))->addAction(help);

    auto* bar = new QWidget(this);
    bar->setFixedHeight(33);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    barLayout->setSpacing(2);
    // Select All appears in the Edit menu only; the tool bar shows the other commands, plus About
    // when asked for.
    QList<QAction*> buttons = {saveAs, print, preview, exitCmd, copy, paste, cut, undo};
    if (options_.aboutButton) {
        auto* about = new QAction(style()->standardIcon(QStyle::SP_MessageBoxQuestion), QStringLiteral("About"), this);
        about->setToolTip(QStringLiteral("About"));
        connect(about, &QAction::triggered, this, &TListForm::HelpClick);
        buttons << about;
    }
    for (QAction* action : buttons) {
        auto* button = new QToolButton(bar);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        barLayout->addWidget(button);
    }
    barLayout->addStretch();
    close_ = new QPushButton(options_.closeCaption, bar);
    // Not auto-default, so pressing Return in the dialog does not trigger Close.
    close_->setAutoDefault(false);
    connect(close_, &QPushButton::clicked, this, &TListForm::ExitClick);
    barLayout->addWidget(close_);

    text_ = new QTextEdit(this);
    text_->setAcceptRichText(options_.richText);
    // Wrapping is off, and Tab types a tab into the text instead of moving focus, because listing
    // columns are laid out on tab stops.
    text_->setLineWrapMode(QTextEdit::NoWrap);
    text_->setTabChangesFocus(false);
    text_->setHorizontalScrollBarPolicy(options_.horizontalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menus);
    layout->addWidget(bar);
    layout->addWidget(text_, 1);
    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);
    layout->addWidget(status_);
}

// The same horizontal logical dpi is used to show and to read back tab stops, so a round trip
// keeps them in place.
double TListForm::dpi() const
{
    return text_->logicalDpiX();
}

// Starts from the print title, so a builder that sets none still leaves one; without a builder the
// area is emptied. Clearing the undo stacks keeps Undo from going back to the previous listing or
// the empty area.
void TListForm::build()
{
    Listing listing;
    listing.title = options_.printTitle;
    if (builder_)
        builder_(listing);
    showListing(listing, *text_->document(), dpi());
    text_->document()->clearUndoRedoStacks();
    text_->moveCursor(QTextCursor::Start);
}

Listing TListForm::listing() const
{
    return listingFromDocument(*text_->document(), dpi(), options_.printTitle);
}

QAction* TListForm::command(const QString& caption) const
{
    // Compares captions with '&' removed, so "Save As" finds "&Save As" when accelerators are on.
    for (QAction* action : commands_)
        if (QString(action->text()).remove(QLatin1Char('&')) == caption)
            return action;
    return nullptr;
}

bool TListForm::event(QEvent* event)
{
    // Coming back to the front composes the listing again, so it shows the tables as they are.
    if (event->type() == QEvent::WindowActivate)
        build();
    return QDialog::event(event);
}

// A cancelled dialog writes nothing. A failed write reports the path and leaves the remembered
// folder and the status bar as they were.
void TListForm::SaveAsClick()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Save As");
    request.filter = options_.filter;
    request.defaultExtension = options_.defaultExtension;
    request.proposedName = options_.proposedName;
    request.folder = saveDialogFolder(settings_);
    const std::optional<QString> path = prompter_.saveFile(request);
    if (!path)
        return;
    const Listing now = listing();
    // A rich-text area writes RTF and a plain one writes plain text, whatever extension the user
    // picked.
    if (!saveWholeFile(*path, options_.richText ? writeRtf(now) : writePlainText(now))) {
        prompter_.error(QStringLiteral("The file %1 could not be written.").arg(*path));
        return;
    }
    settings_.setLastSaveFolder(QFileInfo(*path).absolutePath());
    status_->showMessage(savedFileText(*path));
}

QString TListForm::statusText() const
{
    return status_->currentMessage();
}

void TListForm::PrintClick()
{
    if (options_.printPath == PrintPath::RichText)
        printRich();
    else
        printLines();
}

void TListForm::printLines()
{
    // The line printer path uses the default 600 dpi, and the print dialog is given the page count
    // before it is shown.
    const PageModel model = linePrinterModel(listing(), options_.printTitle);
    PrintRequest request;
    request.title = options_.printTitle;
    request.pages = model.pageCount();
    request.landscape = options_.landscape;
    if (!prompter_.print(request))
        return;
    // The sink's result decides which of the two messages the user sees.
    if (printSink_(model, request))
        prompter_.information(QStringLiteral("All Data sent to Printer"));
    else
        prompter_.information(QStringLiteral("The print job did not finish printing"));
}

void TListForm::printRich()
{
    const Listing now = listing();
    PrintRequest request;
    request.title = jobTitleOf(now);
    request.landscape = options_.landscape;
    if (!prompter_.print(request))
        return;
    // No job runs here, so neither change can be refused.
    richPrinter_.setTitle(request.title);
    // Prints landscape when the options demand it or the dialog chose it.
    richPrinter_.setLandscape(options_.landscape || request.landscape);

    TPrintProgressForm progress(this);
    // The progress window lives on this stack frame, so its callback is removed right after the
    // job, before the window goes away.
    richPrinter_.setProgress([&progress](const PrintProgress& report) { progress.report(report); });
    progress.show();
    const std::optional<QString> error = richPrinter_.print(now, request, printSink_);
    richPrinter_.setProgress({});
    progress.close();
    if (error)
        prompter_.error(*error);
}

void TListForm::PreviewClick()
{
    const Listing now = listing();
    PageModel model;
    QString title;
    // The preview follows the print path. It shows either the rich-text printer's layout with its
    // title and the options' orientation, or the line printer's model with the print title.
    if (options_.printPath == PrintPath::RichText) {
        title = jobTitleOf(now);
        richPrinter_.setTitle(title);
        richPrinter_.setLandscape(options_.landscape);
        model = richPrinter_.layout(now, 1).model;
    } else {
        title = options_.printTitle;
        model = linePrinterModel(now, title);
        model.landscape = options_.landscape;
    }
    TPreviewForm preview(std::move(model), prompter_, settings_, title, this);
    // The preview gets this window's print sink, so a test's sink also sees prints made from the
    // preview.
    preview.setPrintSink(printSink_);
    runModal_(preview);
}

void TListForm::SelectAllClick()
{
    text_->selectAll();
}

void TListForm::CopyClick()
{
    // Selects everything first, so Copy always takes the whole listing rather than the current
    // selection.
    text_->selectAll();
    text_->copy();
}

void TListForm::HelpClick()
{
    THelpForm::showDocument(this, QStringLiteral("RallyHowto.rtf"));
}

void TListForm::CutClick()
{
    text_->cut();
}

void TListForm::PasteClick()
{
    text_->paste();
}

void TListForm::UndoClick()
{
    text_->undo();
}
