/*
 * Implements a status window that mirrors PrintProgress reports in three labels. The constructor
 * builds the labels and shows the preparing status before any report arrives. report then
 * overwrites all three labels on each call. The text getters read the labels back.
 */
#include "paperwork/list/Uprintprogress.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

TPrintProgressForm::TPrintProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Print Progress"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setModal(false);

    // The window shows the preparing stage even if it is made visible before the first report
    // arrives.
    status_ = new QLabel(progressStatus(PrintProgress::Stage::Preparing), this);
    title_ = new QLabel(this);
    page_ = new QLabel(this);
    QFont bold = status_->font();
    bold.setBold(true);
    status_->setFont(bold);

    auto* pageRow = new QFormLayout;
    pageRow->addRow(QStringLiteral("Page Number:"), page_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(title_);
    layout->addLayout(pageRow);
    setMinimumWidth(260);
}

void TPrintProgressForm::report(const PrintProgress& progress)
{
    status_->setText(progressStatus(progress.stage));
    title_->setText(progress.title);
    // A page number of 0, meaning before the first page, is shown as empty text.
    page_->setText(progress.page > 0 ? QString::number(progress.page) : QString());
    if (isVisible()) {
        // User input stays queued: nothing may be clicked while the job is running.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Calls repaint, not update, because update would wait for an event loop that the running
        // job does not return to.
        repaint();
    }
}

QString TPrintProgressForm::statusText() const
{
    return status_->text();
}

QString TPrintProgressForm::titleText() const
{
    return title_->text();
}

QString TPrintProgressForm::pageText() const
{
    return page_->text();
}
