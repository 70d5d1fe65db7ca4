#pragma once

// The leaving rules of the owner boxes both owner windows share: a short state is stored in
// capitals, "usa" in any case as "USA". Installed on the two boxes, it applies a rule when the
// focus moves on to another control of the window (not when the window loses the focus).

#include <QObject>

#include <array>
#include <vector>

class Prompter;
class QWidget;
class TDataSource;
class TDbEdit;

// A typed box of the owner windows: its field, caption, and how it takes text.
struct OwnerBoxDesign {
    const char* field;
    const char* caption;
    bool autoCaps;
    bool upperCase;
    const char* mask;
};

// The boxes both owner windows show, in the order they are typed in; the owners window adds
// the notes box.
inline constexpr std::array<OwnerBoxDesign, 9> kOwnerBoxes{{
    {"first", "First Name", true, false, ""},
    {"last", "Last Name", true, false, ""},
    {"address", "Address", true, false, ""},
    {"city", "City", true, false, ""},
    {"state", "State", false, false, ""},
    {"zip", "Zip Code", false, true, ""},
    {"country", "Country", true, false, ""},
    {"phone", "Phone Number", false, false, "999-999-9999;_"},
    {"email", "Email Address", false, false, ""},
}};
inline constexpr OwnerBoxDesign kOwnerNotesBox{"notes", "Notes", false, false, ""};

// The box of a design, bound to its field and named after it.
TDbEdit* makeOwnerBox(const OwnerBoxDesign& design, TDataSource& source, Prompter& prompter, QWidget* parent);
// Turns automatic capitals on or off for the boxes (made by makeOwnerBox) whose design takes them.
void setOwnerAutoCaps(const std::vector<TDbEdit*>& boxes, bool on);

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
