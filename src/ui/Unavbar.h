#pragma once

// TDbNavigator: the record navigator of a window, a row of tool buttons that move the data
// source's table and, when asked for, toggle the deletion mark of its current record. The
// buttons follow the table: all off when it is closed or shows no record, First and Prior off
// at the beginning, Next and Last off at the end. Moving while editing posts the edit, as the
// table does on every move.

#include "data/Unavigate.h"

#include <QWidget>

#include <functional>

class Prompter;
class QToolButton;
class TDataSource;

class TDbNavigator : public QWidget {
    Q_OBJECT
public:
    enum class Button { First, Prior, Next, Last, Delete };

    // The source and the prompter must outlive the navigator.
    TDbNavigator(TDataSource& source, Prompter& prompter, bool withDelete = false, QWidget* parent = nullptr);

    void setConfirmations(const DeleteConfirmations& confirm) { confirm_ = confirm; }
    // Asked before every move; false keeps the table where it is (and no moved() follows).
    void setBeforeMove(std::function<bool()> check) { beforeMove_ = std::move(check); }
    const DeleteConfirmations& confirmations() const { return confirm_; }
    // nullptr for Delete on a navigator made without it.
    QToolButton* button(Button which) const;

    // The buttons' actions, for windows that press them by code.
    void first();
    void prior();
    void next();
    void last();
    // Delete is off while editing: marking would post the half-made record first.
    void toggleDelete();

    // Sets the buttons by the table (done on every scroll and state change of the source; a
    // window that opens or closes the table calls it, or the source's refresh()).
    void updateButtons();

signals:
    // After every press of a move button (also one that found no further record).
    void moved();
    // After Delete changed the mark of the current record.
    void deleteToggled();

private:
    void move(void (*step)(dbf::TTzDbf&));

    TDataSource& source_;
    Prompter& prompter_;
    DeleteConfirmations confirm_;
    std::function<bool()> beforeMove_;
    QToolButton* buttons_[5] = {};
};
