/*
 * Builds the class tick list for one show day: a tab bar with one tab per day, a checkable list of
 * that day's class runs, two bulk buttons and a count label. Changing the tab calls reset, which
 * rebuilds the list from offeredRuns and clears the ticks, the count and the Select All state.
 * count_ follows single ticks through itemChanged, one step at a time. filling_ mutes that handler
 * while rebuild and the bulk buttons change many items, and those methods then set count_
 * themselves. breedNamesRow puts the count label beside a Long/Short choice in a row that the
 * caller places.
 */
#include "paperwork/print/Uclassticks.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

const QString kSelectAll = QStringLiteral("Select All");
const QString kDeselectAll = QStringLiteral("De-Select All");

}  // namespace

TClassTicks::TClassTicks(const dbf::TTzDbf& showDates, int rec, Captions captions, QWidget* parent)
    : QWidget(parent), showDates_(showDates), rec_(rec)
{
    tabs_ = new QTabBar(this);
    // showDayCount is clamped to at least 1, so there is always at least one tab.
    for (int day = 1, days = showDayCount(showDates_, rec_); day <= days; ++day) {
        const QDate date = showDayDate(showDates_, rec_, day);
        tabs_->addTab(captions == Captions::Short ? shortDayCaption(day, date) : longDayCaption(day, date));
    }
    list_ = new QListWidget(this);
    selectAllButton_ = new QPushButton(kSelectAll, this);
    oppositeButton_ = new QPushButton(QStringLiteral("Select Opposite"), this);
    countLabel_ = new QLabel(this);
    // With autoDefault off, a focused button never becomes the dialog's default, so Enter does not
    // press it.
    for (QPushButton* b : {selectAllButton_, oppositeButton_})
        b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs_);
    layout->addWidget(list_);

    // Connected only after the tabs exist, so adding them fills nothing; the reset at the end of
    // the constructor fills the first day.
    connect(tabs_, &QTabBar::currentChanged, this, [this] { reset(); });
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Without this guard, each setCheckState in rebuild or a bulk click would move count_ a
        // second time, on top of the value those methods set.
        if (filling_)
            return;
        // Each user toggle moves the count by one: ticking adds one and unticking takes one away.
        count_ += item->checkState() == Qt::Checked ? 1 : -1;
        showCount();
    });
    connect(selectAllButton_, &QPushButton::clicked, this, &TClassTicks::SelectAllClick);
    connect(oppositeButton_, &QPushButton::clicked, this, &TClassTicks::SelectOppositeClick);
    reset();
}

int TClassTicks::day() const
{
    // Tab indexes start at 0 and days at 1, so tab 0 is day 1.
    return tabs_->currentIndex() + 1;
}

void TClassTicks::setDay(int day)
{
    // QTabBar emits currentChanged only when the index really changes, so setting the current day
    // keeps the ticks, while any other day clears them through reset.
    tabs_->setCurrentIndex(day - 1);
}

QStringList TClassTicks::tickedKeys() const
{
    QStringList keys;
    for (int row = 0; row < list_->count(); ++row) {
        // Row n is classes_[n], because rebuild adds one item per class in the same order.
        if (isTicked(row))
            keys << classes_[static_cast<std::size_t>(row)].code;
    }
    return keys;
}

void TClassTicks::setTicked(int row, bool ticked)
{
    // For a row out of range, item returns nullptr and nothing happens.
    if (QListWidgetItem* item = list_->item(row))
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool TClassTicks::isTicked(int row) const
{
    const QListWidgetItem* item = list_->item(row);
    return item && item->checkState() == Qt::Checked;
}

void TClassTicks::reset()
{
    rebuild();
    // The next Select All click therefore ticks every row.
    selectAll_ = false;
    selectAllButton_->setText(kSelectAll);
    count_ = 0;
    showCount();
}

void TClassTicks::rebuild()
{
    filling_ = true;
    list_->clear();
    classes_ = offeredRuns(showDates_, rec_, day());
    for (const ClassRun& c : classes_) {
        auto* item = new QListWidgetItem(c.description, list_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    filling_ = false;
}

void TClassTicks::SelectAllClick()
{
    // The toggle ignores hand-made ticks: after Select All, unticking two rows and pressing again
    // unticks all the rest rather than ticking those two.
    selectAll_ = !selectAll_;
    filling_ = true;
    for (int row = 0; row < list_->count(); ++row)
        setTicked(row, selectAll_);
    filling_ = false;
    // The count is set outright: every row or none.
    count_ = selectAll_ ? list_->count() : 0;
    selectAllButton_->setText(selectAll_ ? kDeselectAll : kSelectAll);
    showCount();
}

void TClassTicks::SelectOppositeClick()
{
    // For example, 5 rows with 2 ticked become 3 ticked. selectAll_ and the button text are left
    // unchanged.
    filling_ = true;
    int ticked = 0;
    for (int row = 0; row < list_->count(); ++row) {
        setTicked(row, !isTicked(row));
        ticked += isTicked(row) ? 1 : 0;
    }
    filling_ = false;
    count_ = ticked;
    showCount();
}

void TClassTicks::showCount()
{
    countLabel_->setText(QStringLiteral("Selected records = %1").arg(count_));
}

BreedNamesRow breedNamesRow(TClassTicks& ticks, bool longChosen, QWidget* parent)
{
    BreedNamesRow made;
    auto* breeds = new QGroupBox(QStringLiteral("Breed Names  "), parent);
    made.longNames = new QRadioButton(QStringLiteral("Long"), breeds);
    made.shortNames = new QRadioButton(QStringLiteral("Short"), breeds);
    (longChosen ? made.longNames : made.shortNames)->setChecked(true);
    auto* choice = new QHBoxLayout(breeds);
    choice->addWidget(made.longNames);
    choice->addWidget(made.shortNames);
    // The row is made without a parent and has no owner until the caller adds it to a layout. The
    // radio buttons share the group box, so choosing one clears the other.
    made.row = new QHBoxLayout;
    made.row->addWidget(ticks.countLabel());
    made.row->addStretch();
    made.row->addWidget(breeds);
    return made;
}
