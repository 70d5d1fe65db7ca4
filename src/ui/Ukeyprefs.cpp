#include "ui/Ukeyprefs.h"

#include "data/Usettings.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

KeyAction keyAction(const KeyboardPrefs::Settings& prefs, int key, Qt::KeyboardModifiers modifiers,
                    KeyControl control)
{
    // Shift, Ctrl and Alt combinations keep their own meanings (Shift+Up selects, ...).
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return KeyAction::None;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A button too is passed, not pressed: Enter after the last box must not reach Cancel
        // or "Clear Jmp Hts" and press it. Space presses a button.
        if (!prefs.enterAsTab || control == KeyControl::MultiLine || control == KeyControl::Grid)
            return KeyAction::None;
        return KeyAction::NextControl;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return prefs.pgdnAsSave ? KeyAction::Save : KeyAction::None;
    case Qt::Key_Escape:
        return prefs.pgdnAsSave ? KeyAction::Cancel : KeyAction::None;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Pick lists, spin boxes and date boxes move on too; their lists open with Alt+Down.
        if (!prefs.pgdnAsSave || control == KeyControl::MultiLine || control == KeyControl::Grid)
            return KeyAction::None;
        return key == Qt::Key_Up ? KeyAction::NextControl : KeyAction::PriorControl;
    default:
        return KeyAction::None;
    }
}

KeyControl keyControlOf(const QWidget* widget)
{
    if (qobject_cast<const QPushButton*>(widget) || qobject_cast<const QToolButton*>(widget))
        return KeyControl::Button;
    // The line edit inside a spin box or an editable pick list, the editor inside a grid.
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(w))
            return KeyControl::Grid;
        if (qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
            return KeyControl::MultiLine;
        if (qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w))
            return KeyControl::Stepper;
    }
    return KeyControl::Plain;
}

KeyboardPrefs::Settings KeyboardPrefs::read(const GenDefs& settings, bool enterAsTabDefault, bool pgdnAsSaveDefault)
{
    return {settings.enterAsTab(enterAsTabDefault), settings.pgdnAsSave(pgdnAsSaveDefault)};
}

KeyboardPrefs::KeyboardPrefs(QWidget* window, const Settings& prefs)
    : QObject(window), window_(window), prefs_(prefs)
{
    qApp->installEventFilter(this);
}

void KeyboardPrefs::setButtons(QAbstractButton* save, QAbstractButton* cancel)
{
    save_ = save;
    cancel_ = cancel;
}

namespace {

// Tab and Backtab move the focus along the window's tab order the way Qt itself does it.
void moveFocus(QWidget* from, bool forward)
{
    focusNextTabStop(from, forward);
}

bool pressIfEnabled(QAbstractButton* button)
{
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

}  // namespace

bool focusNextTabStop(QWidget* from, bool forward)
{
    // The control's parent moves the focus on as the window's Tab does, past the control's own
    // insides (the line edit of a pick list).
    QWidget* parent = from->parentWidget();
    if (!parent)
        return false;
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(parent, &tab);
    return true;
}

bool KeyboardPrefs::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Only the key as it reaches the focus widget: a key a control ignores travels on to its
    // parents, and a pick list hands keys on to its line edit; neither is a second key press.
    if (widget != window_->window()->focusWidget() || !(widget == window_ || window_->isAncestorOf(widget)))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (keyAction(prefs_, key->key(), key->modifiers(), keyControlOf(widget))) {
    case KeyAction::None:
        return false;
    case KeyAction::NextControl:
        moveFocus(widget, true);
        return true;
    case KeyAction::PriorControl:
        moveFocus(widget, false);
        return true;
    case KeyAction::Save:
        return pressIfEnabled(save_);
    case KeyAction::Cancel:
        if (!cancel_ || !cancel_->isEnabled())
            return false;
        // The check may ask a question; "No" takes the key and leaves everything as it was.
        if (cancelCheck_ && !cancelCheck_())
            return true;
        return pressIfEnabled(cancel_);
    }
    return false;
}
