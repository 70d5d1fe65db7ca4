/*
 * Shows a modal month calendar whose selected date is written out below it through longDateText.
 * The program's today() is marked in bold and underlined when the dialog is built. The constructor
 * ends with showToday, so the dialog opens on that date. Each change of selection, by click or by
 * showToday, runs showSelected to update the label.
 */
#include "tools/Ucalendar.h"

#include "data/Utexts.h"
#include "data/Utoday.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

TCalendarForm::TCalendarForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Calendar"));
    setModal(true);

    calendar_ = new QCalendarWidget;
    calendar_->setFirstDayOfWeek(Qt::Sunday);
    calendar_->setGridVisible(true);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The widget knows only the system clock's today; ours is marked so it stands out
    // wherever the selection has wandered.
    QTextCharFormat todayFormat;
    todayFormat.setFontWeight(QFont::Bold);
    todayFormat.setFontUnderline(true);
    // The mark is set once, on the date today() returns at construction.
    calendar_->setDateTextFormat(today(), todayFormat);

    dateLabel_ = new QLabel;
    dateLabel_->setAlignment(Qt::AlignCenter);
    QFont bold = dateLabel_->font();
    bold.setBold(true);
    dateLabel_->setFont(bold);
    dateLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox;
    QPushButton* todayButton = buttons->addButton(QStringLiteral("&Today"), QDialogButtonBox::ActionRole);
    QPushButton* closeButton = buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
    // Close is the default button, so Enter closes the dialog while Today only moves the
    // selection.
    closeButton->setDefault(true);
    connect(todayButton, &QPushButton::clicked, this, &TCalendarForm::showToday);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected before showToday runs, so the label follows every later change of selection.
    connect(calendar_, &QCalendarWidget::selectionChanged, this, &TCalendarForm::showSelected);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calendar_);
    layout->addWidget(dateLabel_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    showToday();
}

QString TCalendarForm::dateText() const
{
    return dateLabel_->text();
}

void TCalendarForm::showToday()
{
    const QDate date = today();
    calendar_->setSelectedDate(date);
    calendar_->setCurrentPage(date.year(), date.month());
    // Called directly because selectionChanged fires only when the date really changes, and the
    // widget may already have today selected.
    showSelected();
}

void TCalendarForm::showSelected()
{
    dateLabel_->setText(longDateText(calendar_->selectedDate()));
}
