#pragma once

// KeyboardPrefs: the keyboard preferences of an editing window.
//   Enter as Tab: Enter moves the focus to the next control and goes no further, from a button
//     too (Space presses it); a multi-line text and a grid keep their Enter.
//   PgDn as Save: Page Up and Page Down press the Save button and Esc the Cancel button, each
//     only while that button is enabled (otherwise the key goes on as usual); the Up arrow
//     moves the focus to the next control and the Down arrow to the previous one, in spin
//     boxes, date boxes and pick lists too, but not in multi-line texts and grids. In a group
//     of radio buttons too, Up and Down move on from the group as from any control, while the
//     Left and Right arrows, untouched, still pick its choices.
//   A window may run a check before Esc presses Cancel (the entry panel asks before it throws
//     away what was typed); when the check says no, Cancel is not pressed and the key goes no
//     further. The Cancel button itself is never checked.
//
// The window must see its keys before its controls do, whichever control has the focus and
// whenever that control was made, so the filter sits on the application and takes the key
// presses meant for the focus widget when that widget lies in the given window (or panel);
// pop-ups (calendar, pick list) are windows of their own and keep their keys. It is a child
// of the window and goes with it.

#include <QObject>
#include <QPointer>

#include <functional>

class GenDefs;
class QAbstractButton;
class QWidget;

// What a key does under the preferences.
enum class KeyControl { Plain, Button, MultiLine, Stepper, Grid };
enum class KeyAction { None, NextControl, PriorControl, Save, Cancel };

struct KeyboardSettings {
    bool enterAsTab = false;
    bool pgdnAsSave = false;
};

class KeyboardPrefs : public QObject {
    Q_OBJECT
public:
    using Settings = KeyboardSettings;
    // The stored preferences; windows differ in the defaults they read them with.
    static Settings read(const GenDefs& settings, bool enterAsTabDefault, bool pgdnAsSaveDefault);

    explicit KeyboardPrefs(QWidget* window, const Settings& prefs = {});

    // After the defaults dialog.
    void setPrefs(const Settings& prefs) { prefs_ = prefs; }
    const Settings& prefs() const { return prefs_; }
    // The buttons Page Up/Down and Esc press; either may be null.
    void setButtons(QAbstractButton* save, QAbstractButton* cancel);
    // Run when Esc is about to press the enabled Cancel button; false keeps it unpressed.
    void setCancelCheck(std::function<bool()> check) { cancelCheck_ = std::move(check); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    Settings prefs_;
    QPointer<QAbstractButton> save_;
    QPointer<QAbstractButton> cancel_;
    std::function<bool()> cancelCheck_;
};

// The rule itself: what key (a Qt::Key with its modifiers) does on a kind of control.
KeyAction keyAction(const KeyboardPrefs::Settings& prefs, int key, Qt::KeyboardModifiers modifiers,
                    KeyControl control);
// The kind of control a widget is for the keys: the widget itself or what it is part of.
KeyControl keyControlOf(const QWidget* widget);

// Moves the focus from a control to the next (or previous) one that takes it by Tab, passing
// over the control's own insides; false when there is none.
bool focusNextTabStop(QWidget* from, bool forward);
