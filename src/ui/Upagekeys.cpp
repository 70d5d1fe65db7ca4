/*
 * Turns Ctrl+Tab and Ctrl+Shift+Tab into page turns for the whole application. The filter claims
 * the key at ShortcutOverride so no shortcut takes it, then on the key press turns the tabs. It
 * looks first for the tab widget or tab bar that holds the focus, and otherwise for the first
 * visible one in the window. It moves to the next enabled tab, wrapping at the ends. When the
 * focus was inside the old page of a tab widget, it goes to the first Tab-focusable control of the
 * new page.
 */
#include "ui/Upagekeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>

#include <functional>

namespace {

// The next enabled tab from current, one way round, wrapping; -1 when there is none.
int nextTab(int current, int count, int step, const std::function<bool(int)>& enabled)
{
    // Starting at 1 skips the current tab, so at most count-1 tabs are tried; with 0 or 1 tabs
    // nothing is tried. The double modulo keeps a negative sum in range: current 0, count 3, step
    // -1 gives (-1 % 3 + 3) % 3 = 2, the last tab.
    for (int i = 1; i < count; ++i) {
        const int at = ((current + step * i) % count + count) % count;
        if (enabled(at))
            return at;
    }
    return -1;
}

// The first control of the page that takes the focus by Tab.
QWidget* firstBoxOf(QWidget* page)
{
    // Walks the focus chain from the page until it comes back round to the page, taking only the
    // page's own descendants that accept Tab focus and are shown and enabled.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(page) && w->isEnabled())
            return w;
    }
    return nullptr;
}

bool turnTabWidget(QTabWidget* tabs, int step, QWidget* focus)
{
    const int to = nextTab(tabs->currentIndex(), tabs->count(), step, [tabs](int i) { return tabs->isTabEnabled(i); });
    if (to < 0)
        return false;
    // Worked out before the index changes, because afterwards currentWidget() is already the new
    // page.
    const bool inside = focus && tabs->currentWidget() && tabs->currentWidget()->isAncestorOf(focus);
    tabs->setCurrentIndex(to);
    if (inside) {
        if (QWidget* box = firstBoxOf(tabs->currentWidget()))
            box->setFocus(Qt::TabFocusReason);
    }
    return true;
}

bool turnTabBar(QTabBar* bar, int step)
{
    const int to = nextTab(bar->currentIndex(), bar->count(), step, [bar](int i) { return bar->isTabEnabled(i); });
    if (to < 0)
        return false;
    bar->setCurrentIndex(to);
    return true;
}

bool turnPages(QWidget* focus, int step)
{
    QWidget* window = focus->window();
    // The tabs the focus is in...
    for (QWidget* w = focus; w && w != window; w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && tabs->isVisible())
            return turnTabWidget(tabs, step, focus);
        if (auto* bar = qobject_cast<QTabBar*>(w); bar && bar->isVisible())
            return turnTabBar(bar, step);
    }
    // ...or the window's first that are shown.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // findChildren also reaches widgets in child windows such as dialogs; those are skipped.
        if (!w->isVisible() || w->window() != window)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            return turnTabWidget(tabs, step, focus);
        // A bar that belongs to a QTabWidget is left to that tab widget's own branch.
        if (auto* bar = qobject_cast<QTabBar*>(w); bar && !qobject_cast<QTabWidget*>(bar->parentWidget()))
            return turnTabBar(bar, step);
    }
    return false;
}

class PageKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Keypad is stripped so the modifiers compare exactly; Ctrl+Shift+Tab arrives as Backtab
        // with Shift held.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        int step = 0;
        if (key->key() == Qt::Key_Tab && mods == Qt::ControlModifier)
            step = 1;
        else if (key->key() == Qt::Key_Backtab && (mods == (Qt::ControlModifier | Qt::ShiftModifier)))
            step = -1;
        auto* widget = qobject_cast<QWidget*>(watched);
        // A key the focus widget does not take is delivered again to each of its parents; acting
        // only at the focus widget turns the page once.
        if (step == 0 || !widget || widget != QApplication::focusWidget())
            return false;
        // Claimed before any shortcut, then turned on the key press itself.
        if (event->type() == QEvent::ShortcutOverride) {
            // Accepting the override makes Qt deliver the key as a normal key press instead of
            // firing a shortcut.
            event->accept();
            return true;
        }
        // False when the window has no tabs to turn, so the key goes on as usual.
        return turnPages(widget, step);
    }
};

}  // namespace

void installPageKeys(QApplication& app)
{
    // Parented to the application, the filter lives as long as the application does.
    app.installEventFilter(new PageKeys(&app));
}
