#pragma once

// TListForm: the modal window every text listing is shown in. The listing is composed by the
// window's builder each time the window comes to the front, shown read-only-looking but
// editable in a rich-text area, and saved (RTF or text), copied or printed from what the area
// holds at that moment, so the secretary's edits go out with it. Save As starts where the last
// file was saved (see saveDialogFolder) and tells in the window's status bar where the file went.
//
// A window prints by one of two paths. The line printer: one listing line per printed line in
// Arial 10, the title repeated at the top of every page; its arithmetic is done in printer
// pixels at 600 dpi and then turned into a page model, so every printer gets the same pages.
// The rich-text printer (Urichprint.h): the listing with its fonts and tab stops under a header
// and a footer, with a progress window while the job runs.

#include "data/Usettings.h"
#include "paperwork/list/Ulisting.h"
#include "paperwork/list/Urichprint.h"
#include "paperwork/print/Upagemodel.h"

#include <QDialog>

#include <functional>

class Prompter;
class QAction;
class QPushButton;
class QStatusBar;
class QTextDocument;
class QTextEdit;
struct PrintRequest;

// Fills the document with the listing: one block per line with its font, size, weight and tab
// stops. dpi is the document's pixels per inch, which tab positions are measured in.
void showListing(const Listing& listing, QTextDocument& document, double dpi);
// The listing a document holds now: the text of each block with the attributes of its first
// character and its tab stops. A line edited into several formats keeps only its first one.
Listing listingFromDocument(const QTextDocument& document, double dpi, const QString& title);

// The line printer's arithmetic, in printer pixels.
struct LinePrinterMetrics {
    int lineHeight = 0;     // h: the font height plus four tenths of it
    int linesPerPage = 0;   // L: the page height in whole lines
    int unit = 0;           // u: 1/300 inch in printer pixels
    int titleX = 0;         // 250u
    int lineX = 0;          // 150u
};
LinePrinterMetrics linePrinterMetrics(double pageHeightMm, int dpiX = 600, int dpiY = 600);

// The listing as the line printer prints it: the title (Arial 10) on line 3 of every page, the
// lines from line 5 on the first page and line 4 on later ones, a new page when the next line
// would be line L - 4. Columns after a tab start at the line's tab stops. The model's margins
// stand for the printer's unprintable border, which the line printer's canvas starts inside.
PageModel linePrinterModel(const Listing& listing, const QString& title, int dpiX = 600, int dpiY = 600);

enum class PrintPath { LinePrinter, RichText };

struct ListFormOptions {
    QString caption;
    QString filter = QStringLiteral("Text files (*.rtf)|*.rtf");
    QString defaultExtension = QStringLiteral("rtf");  // without the dot
    QString proposedName;
    // A rich-text area saves RTF whatever the extension chosen; a plain one saves text.
    bool richText = true;
    PrintPath printPath = PrintPath::LinePrinter;
    // The job's title and the title printed on every page. The rich-text path falls back to
    // the listing's first line when it is empty.
    QString printTitle;
    // When set, the rich-text path prints landscape whatever the print dialog chose.
    bool landscape = false;
    QString closeCaption = QStringLiteral("Close");
    // A Help menu opening the program's help; the tool bar's About button does the same.
    bool helpMenu = true;
    bool aboutButton = false;
    // Menu captions with their accelerators ("&File", "&Save As", "Select &All", ...).
    bool accelerators = false;
    bool horizontalScrollBar = true;
};

class TListForm : public QDialog {
public:
    using Builder = std::function<void(Listing&)>;
    // Sends a chosen print job on its way; printModel unless a test puts in its own.
    using PrintSink = std::function<bool(const PageModel&, const PrintRequest&)>;
    // Runs the print preview; exec() unless a test puts in its own.
    using ModalRunner = std::function<int(QDialog&)>;

    // prompter outlives the window; settings is where the last save folder is kept.
    TListForm(ListFormOptions options, Builder builder, Prompter& prompter, GenDefs settings,
              QWidget* parent = nullptr);

    // Composes the listing afresh and shows it; edits in the text area are lost.
    void build();
    // What the text area holds now.
    Listing listing() const;

    QTextEdit* textArea() const { return text_; }
    QPushButton* closeButton() const { return close_; }
    // What the status bar says ("Saved as /home/…/Judges.txt"); empty until a save.
    QString statusText() const;
    // A menu command by its caption ("Save As", "Copy", ...); nullptr if none.
    QAction* command(const QString& caption) const;
    void setPrintSink(PrintSink sink) { printSink_ = std::move(sink); }
    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }
    // The window's rich-text printer; its title and orientation are set by each print.
    const TRichPrinter& richPrinter() const { return richPrinter_; }

    void SaveAsClick();
    void PrintClick();
    // The pages as they would print, in the preview window, which prints and saves PDF too.
    void PreviewClick();
    void ExitClick() { close(); }
    void SelectAllClick();
    void CopyClick();
    void CutClick();
    // The program's help, opened on its how-to document.
    void HelpClick();
    void PasteClick();
    void UndoClick();

protected:
    bool event(QEvent* event) override;

private:
    double dpi() const;
    void printLines();
    void printRich();

    ListFormOptions options_;
    Builder builder_;
    Prompter& prompter_;
    GenDefs settings_;
    PrintSink printSink_;
    ModalRunner runModal_ = [](QDialog& dialog) { return dialog.exec(); };
    TRichPrinter richPrinter_;
    QTextEdit* text_ = nullptr;
    QPushButton* close_ = nullptr;
    QStatusBar* status_ = nullptr;
    QList<QAction*> commands_;
};
