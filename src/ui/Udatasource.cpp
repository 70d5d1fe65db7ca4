#include "ui/Udatasource.h"

#include "data/engine/Udbf.h"

TDataSource::TDataSource(dbf::TTzDbf& table, QObject* parent) : QObject(parent), table_(table) {}

TDataSource::~TDataSource()
{
    // The table outlives its windows; left attached it would call into a destroyed object.
    detach();
}

void TDataSource::attach()
{
    if (attached_)
        return;
    savedScroll_ = table_.AfterScroll;
    savedState_ = table_.OnStateChange;
    table_.AfterScroll = [this](dbf::TTzDbf& t) {
        if (savedScroll_)
            savedScroll_(t);
        emit recordChanged();
    };
    // Append blanks the buffer and Cancel reloads it without a scroll, so every state change
    // is also a reason to show the buffer again.
    table_.OnStateChange = [this](dbf::TTzDbf& t) {
        if (savedState_)
            savedState_(t);
        emit stateChanged();
        emit recordChanged();
    };
    attached_ = true;
    emit stateChanged();
    emit recordChanged();
}

void TDataSource::detach()
{
    if (!attached_)
        return;
    table_.AfterScroll = std::move(savedScroll_);
    table_.OnStateChange = std::move(savedState_);
    savedScroll_ = nullptr;
    savedState_ = nullptr;
    attached_ = false;
}

void TDataSource::setReadOnly(bool on)
{
    if (readOnly_ == on)
        return;
    readOnly_ = on;
    emit recordChanged();
}

bool TDataSource::beginUserChange()
{
    if (readOnly_ || !table_.Active())
        return false;
    switch (table_.state()) {
    case dbf::TTzDbf::State::Edit:
    case dbf::TTzDbf::State::Insert:
        return true;
    case dbf::TTzDbf::State::Browse:
        if (!autoEdit_ || table_.RecNo() == 0)
            return false;
        table_.Edit();
        return true;
    case dbf::TTzDbf::State::Inactive:
        break;
    }
    return false;
}
