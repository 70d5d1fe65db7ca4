#include "scoring/Ucheckinform.h"

#include "data/Udatamod.h"
#include "data/Ulookups.h"
#include "data/Uprompter.h"
#include "paperwork/list/Ulistform.h"
#include "paperwork/list/Ulisting.h"
#include "paperwork/print/Udayclasses.h"
#include "ui/Ucaptions.h"
#include "ui/Uwinpos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QStringList kColumnTitles{QStringLiteral("Team #"), QStringLiteral("Call Name"), QStringLiteral("Breed"),
                                QStringLiteral("Owner"),  QStringLiteral("Div"),       QStringLiteral("Mark")};

}  // namespace

TCheckInForm::TCheckInForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter), runModal_([](QDialog& dialog) { return dialog.exec(); })
{
    setObjectName(QStringLiteral("TCheckInForm"));
    setWindowTitle(scoring::kCheckInTitle);
    setModal(true);

    auto* instruction = new QLabel(QStringLiteral("Select the Day and the Class, then mark each team as the steward reports "
                                                  "it:  P  Present,  A  Absent,  M  Moved,  Delete  no mark."),
                                   this);
    instruction->setWordWrap(true);
    days_ = new QTabBar(this);
    days_->setExpanding(false);
    classes_ = new QComboBox(this);
    classes_->setMinimumContentsLength(28);
    auto* classLabel = boldLabel(QStringLiteral("&Class: "), this);
    classLabel->setBuddy(classes_);
    auto* classRow = new QHBoxLayout;
    classRow->addWidget(classLabel);
    classRow->addWidget(classes_);
    classRow->addStretch();

    grid_ = new QTableWidget(0, static_cast<int>(kColumnTitles.size()), this);
    grid_->setHorizontalHeaderLabels(kColumnTitles);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the list for the buttons; the arrows move within it.
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    const int widths[] = {70, 140, 180, 180, 40};
    for (int column = 0; column < 5; ++column)
        grid_->setColumnWidth(column, widths[column]);
    grid_->installEventFilter(this);

    auto* buttons = new QHBoxLayout;
    addButtons(*buttons,
               {{&present_, "&Present", "Mark the team present (P)"},
                {&absent_, "&Absent", "Mark the team absent (A); its score becomes ABS when the class is loaded for scores"},
                {&moved_, "&Moved", "Mark the team moved (M)"},
                {&unmark_, "&No Mark", "Take the team's mark off (Delete)"},
                {&print_, "Print &List", "Show the list to print or save"},
                {&close_, "Close", ""}},
               this);
    buttons->addStretch();

    auto* bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    status_ = new QLabel(bar);
    bar->addWidget(status_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instruction);
    layout->addWidget(days_);
    layout->addLayout(classRow);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    layout->addWidget(bar);

    const int rec = showDatesRecord(dm_.ShowDates, dm_.currentShowNumber);
    for (int day = 1; day <= showDayCount(dm_.ShowDates, rec); ++day)
        days_->addTab(shortDayCaption(day, showDayDate(dm_.ShowDates, rec, day)));
    connect(days_, &QTabBar::currentChanged, this, &TCheckInForm::DayChange);
    connect(classes_, &QComboBox::currentIndexChanged, this, &TCheckInForm::ClassChange);
    connect(present_, &QPushButton::clicked, this, [this] { MarkClick(Mark::Present); });
    connect(absent_, &QPushButton::clicked, this, [this] { MarkClick(Mark::Absent); });
    connect(moved_, &QPushButton::clicked, this, [this] { MarkClick(Mark::Moved); });
    connect(unmark_, &QPushButton::clicked, this, [this] { MarkClick(Mark::None); });
    connect(print_, &QPushButton::clicked, this, &TCheckInForm::PrintListClick);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);

    setTabOrder(days_, classes_);
    setTabOrder(classes_, grid_);
    setTabOrder(grid_, present_);
    for (auto [from, to] : {std::pair{present_, absent_}, std::pair{absent_, moved_}, std::pair{moved_, unmark_},
                            std::pair{unmark_, print_}, std::pair{print_, close_}})
        setTabOrder(from, to);

    resize(760, 560);
    centreOnScreen(this);
    DayChange(days_->currentIndex());
    classes_->setFocus();
}

QPushButton* TCheckInForm::button(Mark mark) const
{
    switch (mark) {
    case Mark::Present:
        return present_;
    case Mark::Absent:
        return absent_;
    case Mark::Moved:
        return moved_;
    case Mark::None:
        break;
    }
    return unmark_;
}

QString TCheckInForm::statusText() const
{
    return status_->text();
}

int TCheckInForm::selectedDay() const
{
    return days_->currentIndex() + 1;
}

QString TCheckInForm::selectedClass() const
{
    return classes_->currentIndex() < 0 ? QString() : classes_->currentData().toString();
}

void TCheckInForm::DayChange(int index)
{
    const QSignalBlocker quiet(classes_);
    classes_->clear();
    const int rec = showDatesRecord(dm_.ShowDates, dm_.currentShowNumber);
    if (index >= 0) {
        for (const ClassRun& run : offeredRuns(dm_.ShowDates, rec, index + 1))
            classes_->addItem(run.description, run.code);
    }
    classes_->setCurrentIndex(-1);
    ClassChange();
}

void TCheckInForm::ClassChange()
{
    rows_.clear();
    const QString key = selectedClass();
    if (!key.isEmpty()) {
        try {
            rows_ = scoring::checkInList(dm_, selectedDay(), key);
        } catch (const dbf::DbfError& e) {
            prompter_.error(QString::fromStdString(e.what()));
        }
    }
    grid_->setRowCount(static_cast<int>(rows_.size()));
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row)
        showRow(row);
    if (!rows_.empty())
        grid_->setCurrentCell(0, TeamColumn);
    for (QPushButton* b : {present_, absent_, moved_, unmark_, print_})
        b->setEnabled(!key.isEmpty());
    updateStatus();
}

void TCheckInForm::showRow(int row)
{
    const scoring::CheckInRow& r = rows_.at(static_cast<std::size_t>(row));
    const QString texts[] = {r.team, r.callName, r.breed, r.owner, r.division, checkin::markWord(r.mark)};
    for (int column = 0; column < static_cast<int>(std::size(texts)); ++column) {
        auto* item = new QTableWidgetItem(texts[column]);
        // An absent team reads struck through, as the printed sheets can show it.
        QFont font = item->font();
        font.setStrikeOut(r.mark == Mark::Absent && column != MarkColumn);
        font.setBold(column == MarkColumn);
        item->setFont(font);
        grid_->setItem(row, column, item);
    }
}

void TCheckInForm::updateStatus()
{
    status_->setText(selectedClass().isEmpty() ? QStringLiteral("Select the Class") : scoring::markCountsText(rows_));
}

void TCheckInForm::MarkClick(Mark mark)
{
    const int row = grid_->currentRow();
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    scoring::CheckInRow& r = rows_[static_cast<std::size_t>(row)];
    try {
        scoring::setMark(dm_, selectedDay(), selectedClass(), r, mark);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
        return;
    }
    r.mark = mark;
    showRow(row);
    updateStatus();
    // On to the next team, as the steward works down the list.
    if (row + 1 < grid_->rowCount())
        grid_->setCurrentCell(row + 1, grid_->currentColumn() < 0 ? TeamColumn : grid_->currentColumn());
}

bool TCheckInForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return QDialog::eventFilter(watched, event);
        switch (key->key()) {
        case Qt::Key_P:
            MarkClick(Mark::Present);
            return true;
        case Qt::Key_A:
            MarkClick(Mark::Absent);
            return true;
        case Qt::Key_M:
            MarkClick(Mark::Moved);
            return true;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            MarkClick(Mark::None);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TCheckInForm::PrintListClick()
{
    const QString key = selectedClass();
    if (key.isEmpty())
        return;
    const int day = selectedDay();
    ListFormOptions options;
    options.caption = scoring::kCheckInTitle;
    options.printPath = PrintPath::RichText;
    options.printTitle = scoring::kCheckInTitle;
    options.proposedName = QStringLiteral("CheckIn-Day%1-%2.rtf").arg(day).arg(key);
    TListForm list(
        options, [this, day, key](Listing& listing) { listing = scoring::checkInListing(dm_, day, key); }, prompter_,
        dm_.settings(), this);
    list.setObjectName(QStringLiteral("TCheckInListForm"));
    runModal_(list);
    grid_->setFocus();
}
