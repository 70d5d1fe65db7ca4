#pragma once

// TPrintProgressForm: the small window that stays on top while a rich-text job is made and
// sent, showing where the job is. It listens to the printer's progress reports and is shown
// without taking the focus, so the window it prints from is not made to compose its listing
// afresh when the job ends.

#include "paperwork/list/Urichprint.h"

#include <QDialog>

class QLabel;

class TPrintProgressForm : public QDialog {
public:
    explicit TPrintProgressForm(QWidget* parent = nullptr);

    // Shows the report and paints it at once: the job holds the event loop while it runs.
    void report(const PrintProgress& progress);

    QString statusText() const;
    QString titleText() const;
    // The page number shown; empty before the first page.
    QString pageText() const;

private:
    QLabel* status_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* page_ = nullptr;
};
