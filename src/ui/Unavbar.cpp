/*
 * Builds the navigator's row of tool buttons from a fixed look table and sends every move press
 * through one helper. That helper runs the before-move check, steps the data source's table and
 * reports a refused post through the prompter. The enabled state of the buttons is recomputed from
 * the table after each press and on every record or state signal of the source. The Delete button
 * is made only on request; it toggles the mark through toggleDeleteMark and then refreshes the
 * source.
 */
#include "ui/Unavbar.h"

#include "data/Uprompter.h"
#include "data/engine/Udbf.h"
#include "ui/Udatasource.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace {

struct ButtonLook {
    const char* name;
    const char* tip;
    QStyle::StandardPixmap icon;
};

// The order matches the Button enum, so indexOf gives the same slot in kLooks and in buttons_;
// Delete comes last so a four-button navigator simply stops before it.
constexpr ButtonLook kLooks[] = {
    {"First", "First record", QStyle::SP_MediaSkipBackward},
    {"Prior", "Prior record", QStyle::SP_MediaSeekBackward},
    {"Next", "Next record", QStyle::SP_MediaSeekForward},
    {"Last", "Last record", QStyle::SP_MediaSkipForward},
    {"Delete", "Delete/restore record", QStyle::SP_TrashIcon},
};

int indexOf(TDbNavigator::Button b)
{
    return static_cast<int>(b);
}

}  // namespace

TDbNavigator::TDbNavigator(TDataSource& source, Prompter& prompter, bool withDelete, QWidget* parent)
    : QWidget(parent), source_(source), prompter_(prompter)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Without Delete, buttons_[4] stays null, which button() passes on and updateButtons tests
    // for.
    const int count = withDelete ? 5 : 4;
    for (int i = 0; i < count; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(kLooks[i].name));
        b->setAccessibleName(QString::fromLatin1(kLooks[i].name));
        b->setToolTip(QString::fromLatin1(kLooks[i].tip));
        b->setIcon(style()->standardIcon(kLooks[i].icon));
        b->setAutoRaise(false);
        row->addWidget(b);
        buttons_[i] = b;
    }
    row->addStretch();

    connect(buttons_[0], &QToolButton::clicked, this, &TDbNavigator::first);
    connect(buttons_[1], &QToolButton::clicked, this, &TDbNavigator::prior);
    connect(buttons_[2], &QToolButton::clicked, this, &TDbNavigator::next);
    connect(buttons_[3], &QToolButton::clicked, this, &TDbNavigator::last);
    if (withDelete)
        connect(buttons_[4], &QToolButton::clicked, this, &TDbNavigator::toggleDelete);

    connect(&source_, &TDataSource::recordChanged, this, &TDbNavigator::updateButtons);
    connect(&source_, &TDataSource::stateChanged, this, &TDbNavigator::updateButtons);
    updateButtons();
}

QToolButton* TDbNavigator::button(Button which) const
{
    return buttons_[indexOf(which)];
}

// The move lambdas capture nothing, so each converts to this plain function pointer.
void TDbNavigator::move(void (*step)(dbf::TTzDbf&))
{
    // A refused check returns before updateButtons and moved(), so the buttons and listeners stay
    // as they were.
    if (beforeMove_ && !beforeMove_())
        return;
    dbf::TTzDbf& t = source_.table();
    // A closed table takes no step, but the buttons are still set and moved() is still emitted.
    if (t.Active()) {
        try {
            step(t);
        } catch (const dbf::DbfError& e) {
            // The edit that a move posts could not be written.
            prompter_.error(QString::fromUtf8(e.what()));
        }
    }
    // Next at the last record only sets Eof: no scroll tells the buttons.
    updateButtons();
    emit moved();
}

void TDbNavigator::first()
{
    move([](dbf::TTzDbf& t) { t.First(); });
}

void TDbNavigator::prior()
{
    move([](dbf::TTzDbf& t) { t.Prior(); });
}

void TDbNavigator::next()
{
    move([](dbf::TTzDbf& t) { t.Next(); });
}

void TDbNavigator::last()
{
    move([](dbf::TTzDbf& t) { t.Last(); });
}

void TDbNavigator::toggleDelete()
{
    dbf::TTzDbf& t = source_.table();
    // Only a browsing table of a writable source is marked: Edit or Insert state, or a read-only
    // source, leaves the press without effect.
    if (!t.Active() || t.state() != dbf::TTzDbf::State::Browse || source_.readOnly())
        return;
    bool changed = false;
    try {
        changed = toggleDeleteMark(t, prompter_, confirm_);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromUtf8(e.what()));
    }
    // The refresh and the button update run whether the toggle succeeded, was declined or threw.
    source_.refresh();
    updateButtons();
    if (changed)
        emit deleteToggled();
}

void TDbNavigator::updateButtons()
{
    const dbf::TTzDbf& t = source_.table();
    // A record number of 0 means there is no current record, so every move button goes off.
    const bool onRecord = t.Active() && t.RecNo() != 0;
    buttons_[0]->setEnabled(onRecord && !t.Bof());
    buttons_[1]->setEnabled(onRecord && !t.Bof());
    buttons_[2]->setEnabled(onRecord && !t.Eof());
    buttons_[3]->setEnabled(onRecord && !t.Eof());
    if (buttons_[4])
        buttons_[4]->setEnabled(onRecord && t.state() == dbf::TTzDbf::State::Browse && !source_.readOnly());
}
