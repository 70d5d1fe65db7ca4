#pragma once

// The leaving rules of the owner boxes both owner windows share: a short state is stored in
// capitals, "usa" in any case as "USA". Installed on the two boxes, it applies a rule when the
// focus moves on to another control of the window (not when the window loses the focus).

#include <QObject>

class TDbEdit;

class OwnerBoxRules : public QObject {
public:
    OwnerBoxRules(TDbEdit* state, TDbEdit* country, QObject* parent);

    void applyState();
    void applyCountry();
    // Before a save by key: the rule of whichever of the two boxes has the focus.
    void applyFocused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDbEdit* state_;
    TDbEdit* country_;
};
