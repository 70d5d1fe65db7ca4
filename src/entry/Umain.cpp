/*
 * Builds the program's main window and its menu bar from a fixed table of captions. Each command
 * is registered under its caption, and a command inside a submenu is also registered as
 * "submenu/caption". `command()` and `menu()` look commands and menus up by those captions. Every
 * command except Exit so far only tells the user it is not available. The window starts in the
 * no-show state, where the show menus and the Judge Assignments command are disabled, and it is
 * centred each time it is shown.
 */
#include "entry/Umain.h"

#include "data/Uprompter.h"
#include "ui/Uwinpos.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>

namespace {
const QString kCaption = QStringLiteral("Quindle Trial Secretary");

// Menu bar of the main window: top-level title, then its commands. A command whose caption
// starts with ">" opens a submenu holding the commands up to the next "<".
struct MenuSpec {
    const char* title;
    std::vector<const char*> items;
};

// Built once, on the first call. The captions double as lookup keys, so changing one changes the
// name `command()` needs. "&&" shows a single ampersand. Some captions keep a trailing space
// ("Show Dates ", "Verify Data Input "), and that space is part of their key.
const std::vector<MenuSpec>& menuSpecs()
{
    static const std::vector<MenuSpec> specs = {
        {"&File", {"&New Show", "&Open Existing Show...", "Close Show", "-",
                   "Import Master Databases from Version 1x", "-", "E&xit"}},
        {"&Databases", {"Mailing List", "Show Dates ", "Dog Master", "Owners", "Judges",
                        "Judge Assignments", "Breeds"}},
        {"&Index", {"Last Name", "KSRV #", "Team #", "Dog's Registered Name", "Call Name", "-",
                    ">Level-Run-Food-Div Jump Heights", "Ascending", "Descending", "<",
                    ">Level-Run-Food Jump Heights", "Ascending", "Descending", "<",
                    ">Level-Run-Div Jump Heights", "Ascending", "Descending", "<",
                    ">Level-Run Jump Heights", "Ascending", "Descending", "<",
                    ">Jump Heights Only", "Ascending", "Descending", "<", "-", "Input Order"}},
        {"&View", {"View Entry Confirmation for Current Dog", "Grid Format", "Hide Deletes"}},
        {"&Reports", {"Class Counts (Summaries - with Divisions)", "Print Exhibitor Confirmation Slips",
                      ">Labels", "Entry Address Labels", "Return Address Labels", "Team #'s",
                      "Check-In Envelopes Labels", "Score Sheet Labels", "<",
                      ">Exhibitor Index", "Booklet Format", "Full Page Format (can include Phone #'s)",
                      "Preview Info and Send To File", "<", "-",
                      "Gate Steward Sheets",
                      ">KSRV Trial Reports", "Score Reporting Sheet By Class", "Blank Score Report By Page",
                      "Recap Cover Sheet By Class", "Blank Recap Cover Sheet", "<",
                      "Print Posting Results Of Placements", "-",
                      "List of Team #'s (with count) for Judging Schedule",
                      "List of Confirmations Sent Via Email", "List of Owners && Email Addresses in Show",
                      "Special Notes Listing", "Volunteer Workers List", "Entries On Wait List",
                      "Breeds Entered Listing", "-",
                      ">Verify Data Input ", "By Input Order (Record #)", "By Owner's Last Name", "<"}},
        {"&Tasks", {"Specify Judge Assignments", "Assign Team Numbers", "Input Actual Scores", "-",
                    "Pack/Remove Deletes"}},
        {"&Tools", {"Calendar", "Calculator", "-", "Defaults (Options && Preferences)", "-",
                    ">Transfer a Show between PC's", "To a Disk", "From a Disk", "<"}},
        {"&Help", {">&How To....", "Start A Show", "Add Owner Names", "Transfer Between Machines",
                   "Transfer To A New Secretary", "<", "&About...", "Version History"}},
    };
    return specs;
}

// Menus whose commands need an open show.
const QStringList kShowMenus = {QStringLiteral("&Index"), QStringLiteral("&View"),
                                QStringLiteral("&Reports"), QStringLiteral("&Tasks")};
}  // namespace

// The caption with its accelerator marks removed. Doubled ampersands are swapped for a \x01
// placeholder first, so the single marks can be removed without touching them. Example: "Owners &&
// Email" becomes "Owners & Email", and "E&xit" becomes "Exit".
QString plainCaption(const QString& caption)
{
    QString text = caption;
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// `buildMenus` must run before `enterNoShowState`, because the latter looks up menus and commands
// by title and would find nothing to disable otherwise.
TMainForm::TMainForm(GenDefs settings, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), settings_(std::move(settings)), prompter_(prompter)
{
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(kCaption);
    resize(800, 600);
    auto* picture = new QLabel(kCaption, this);
    picture->setAlignment(Qt::AlignCenter);
    setCentralWidget(picture);
    buildMenus();
    enterNoShowState();
    new WindowPositionKeeper(this, settings_, QStringLiteral("TMainForm"));
}

QAction* TMainForm::command(const QString& caption) const
{
    // A caption that was never registered gives nullptr rather than inserting an entry.
    return commands_.value(caption, nullptr);
}

QMenu* TMainForm::menu(const QString& title) const
{
    return menus_.value(title, nullptr);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The base class handles the event first; the window is then centred again on every show, not
    // only the first one.
    centreOnScreen(this);
}

void TMainForm::buildMenus()
{
    // `current` is the menu that items go into. ">" opens a submenu under it, and "<" returns to
    // the top-level menu rather than to a parent, so the table only ever nests one level deep.
    for (const MenuSpec& spec : menuSpecs()) {
        QMenu* top = addMenu(QString::fromUtf8(spec.title));
        QMenu* current = top;
        for (const char* raw : spec.items) {
            const QString item = QString::fromUtf8(raw);
            if (item == QLatin1String("-"))
                current->addSeparator();
            else if (item.startsWith(QLatin1Char('>')))
                current = current->addMenu(item.mid(1));
            else if (item == QLatin1String("<"))
                current = top;
            else
                addCommand(current, item);
        }
    }
    // Exit is connected here, after all commands exist; `addCommand` leaves it out of the "not
    // available" handler.
    connect(command(QStringLiteral("E&xit")), &QAction::triggered, this, &QWidget::close);
}

QMenu* TMainForm::addMenu(const QString& title)
{
    QMenu* menu = menuBar()->addMenu(title);
    // Only top-level menus are recorded here, which is how `addCommand` tells a submenu item from
    // a top-level one.
    menus_.insert(title, menu);
    return menu;
}

QAction* TMainForm::addCommand(QMenu* menu, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    // A command in a submenu is also known as "submenu/caption", which tells apart the
    // "Ascending" items of the jump-height orders.
    if (!menus_.contains(menu->title()))
        commands_.insert(menu->title() + QLatin1Char('/') + caption, action);
    // The plain caption keeps the first command registered with it. For example, "Ascending" alone
    // names the item under "Level-Run-Food-Div Jump Heights"; the later "Ascending" items are
    // reachable only as "submenu/Ascending".
    if (!commands_.contains(caption))
        commands_.insert(caption, action);
    if (caption != QLatin1String("E&xit"))
        connect(action, &QAction::triggered, this, [this, caption] { notAvailable(caption); });
    return action;
}

void TMainForm::notAvailable(const QString& caption)
{
    // The trailing space of captions such as "Show Dates " is trimmed from the message.
    prompter_.information(QStringLiteral("\"%1\" is not available yet.").arg(plainCaption(caption).trimmed()));
}

void TMainForm::enterNoShowState()
{
    // This disables each whole menu through its menu action, so none of its commands can be
    // reached. Each title in `kShowMenus` is one of the top-level titles in `menuSpecs`.
    for (const QString& title : kShowMenus)
        menus_.value(title)->menuAction()->setEnabled(false);
    // This command sits in the Databases menu, which stays enabled, so it has to be disabled on
    // its own.
    command(QStringLiteral("Judge Assignments"))->setEnabled(false);
}
