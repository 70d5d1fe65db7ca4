#pragma once

// TPreviewForm: the print preview every report opens in. It shows the laid-out pages one at a
// time, opens maximised and zoomed to the page's width, and prints or saves the same model it
// shows. Printing and saving go through the Prompter's dialogs, so tests can answer them.
// Save as PDF starts where the last file was saved (see saveDialogFolder) and tells in the
// window's status bar where the file went.

#include "data/Usettings.h"
#include "paperwork/print/Upagemodel.h"

#include <QDialog>

#include <functional>

class Prompter;
class QLabel;
class QPushButton;
class QScrollArea;
class QStatusBar;
struct PrintRequest;

class TPreviewForm : public QDialog {
public:
    // Sends a chosen print job on its way; printModel unless a test puts in its own.
    using PrintSink = std::function<bool(const PageModel&, const PrintRequest&)>;

    // settings: where the last save folder is kept.
    TPreviewForm(PageModel model, Prompter& prompter, GenDefs settings, const QString& title,
                 QWidget* parent = nullptr);

    const PageModel& model() const { return model_; }
    int pageCount() const { return model_.pageCount(); }
    // The page shown, counted from 0.
    int currentPage() const { return page_; }
    void showPage(int pageIndex);
    // Device pixels per millimetre of the page on screen.
    double zoom() const { return zoom_; }
    bool fitsWidth() const { return fitWidth_; }
    void zoomToWidth();
    void zoomIn();
    void zoomOut();
    // "Page 2 of 3"
    QString pageText() const;
    void setPrintSink(PrintSink sink) { printSink_ = std::move(sink); }
    // What the status bar says ("Saved as /home/…/Judge's Book.pdf"); empty until a save.
    QString statusText() const;

    void FirstButtonClick() { showPage(0); }
    void PriorButtonClick() { showPage(page_ - 1); }
    void NextButtonClick() { showPage(page_ + 1); }
    void LastButtonClick() { showPage(pageCount() - 1); }
    void PrintButtonClick();
    void SaveButtonClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();
    void setZoom(double dotsPerMm);

    PageModel model_;
    Prompter& prompter_;
    GenDefs settings_;
    QString title_;
    PrintSink printSink_;
    int page_ = 0;
    double zoom_ = 2.0;
    bool fitWidth_ = true;
    QScrollArea* scroll_ = nullptr;
    QLabel* sheet_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QPushButton* first_ = nullptr;
    QPushButton* prior_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* last_ = nullptr;
    QStatusBar* status_ = nullptr;
};
