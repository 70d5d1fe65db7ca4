/*
 * Runs the main window of the show program: it builds a tool bar, a menu bar from a caption table
 * and four status panels, then routes each menu command by its caption to a handler. Most handlers
 * follow one pattern. detachEntries stops the entry data source from following the entry table, a
 * window runs through runModal_, and attachEntries plus a refresh bring the entry panel back in
 * step. The window switches between a no-show page (the title and first-start buttons) and the
 * entry panel. enterNoShowState and enterShowOpenState enable or disable buttons and menus to
 * match. Before any command that may move the entry table, entrySettled saves an entry being
 * typed.
 */
#include "shell/Umain.h"

#include "data/Uentryorders.h"

#include "data/Udatamod.h"
#include "data/Udemo.h"
#include "data/Ufolders.h"
#include "data/Uprompter.h"
#include "data/Usettings.h"
#include "data/Utexts.h"
#include "entry/Uentrypanel.h"
#include "entry/Uimportentries.h"
#include "entry/Uonlineimport.h"
#include "entry/Ushwgrid.h"
#include "comms/Uaddrlabels.h"
#include "comms/Uexhndx.h"
#include "comms/Uexhslips.h"
#include "comms/Umailing.h"
#include "comms/Ushowlists.h"
#include "comms/Uviewslips.h"
#include "masters/Ubreeds.h"
#include "masters/Udogs.h"
#include "masters/Ujudges.h"
#include "masters/Uowneredit.h"
#include "masters/Uowners.h"
#include "paperwork/labels/Uarmlab.h"
#include "paperwork/labels/Ucheckinlab.h"
#include "paperwork/labels/Uscorelab.h"
#include "paperwork/list/Ulistform.h"
#include "paperwork/reports/Uclasscounts.h"
#include "paperwork/reports/Ugatesheets.h"
#include "paperwork/reports/Ublankscore.h"
#include "paperwork/reports/Urallybook.h"
#include "paperwork/reports/Urecap.h"
#include "paperwork/reports/Uverify.h"
#include "scoring/Ucheckinform.h"
#include "scoring/Upostings.h"
#include "scoring/Urallyscore.h"
#include "scoring/Uresultscsv.h"
#include "scoring/Utitlelist.h"
#include "setup/Uaddarm.h"
#include "setup/Uassignjudge.h"
#include "setup/Udefaults.h"
#include "setup/Ujudgesched.h"
#include "setup/Ushowdates.h"
#include "tools/Uabout.h"
#include "tools/Ucalc.h"
#include "tools/Ucalendar.h"
#include "tools/Uhelpview.h"
#include "transfer/Ufromdisk.h"
#include "transfer/Uimportoldform.h"
#include "transfer/Utodisk.h"
#include "ui/Ucaptions.h"
#include "ui/Ukeyprefs.h"
#include "ui/Udatasource.h"
#include "ui/Unavbar.h"
#include "ui/Upack.h"
#include "ui/Uwinpos.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QCloseEvent>
#include <QActionGroup>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>

#include <optional>

namespace {

// Base of the window caption. afterShowOpened appends the show date to it, and enterNoShowState
// puts it back alone.
const QString kCaption = kProgramTitle;
// Shown by hasEntries whenever a command that needs entries finds the table closed or empty.
const QString kNoEntries = QStringLiteral("There are no Entries!\r\nAborting");
const QString kNeedClub = QStringLiteral("You need to Enter the Club Name;under TOOLS\\DEFAULTS first");
const QString kNeedSecretary = QStringLiteral("You need to Enter the Secretary Info;under TOOLS\\DEFAULTS first");

// Menu bar of the main window: top-level title, then its commands. A command whose caption
// starts with ">" opens a submenu holding the commands up to the next "<".
struct MenuLayout {
    // Top-level title with its mnemonic '&'. addMenu keys menus_ by this exact text, so lookups
    // must use forms such as "&Index".
    const char* title;
    // Captions in display order. "-" is a separator, ">" opens a submenu, and "<" goes back to the
    // top menu.
    std::vector<const char*> items;
};

// The table is built once, on the first call, as a function-local static. Every caller gets the
// same vector.
const std::vector<MenuLayout>& menuLayouts()
{
    // Each caption is also its key in commands_, and openTool, kNeedEntries and the hint tables
    // match it character for character, trailing blanks included ("Show Dates ", "Verify Data
    // Input "). "<" always returns to the top menu rather than to a parent submenu, so submenus
    // here are one level deep.
    static const std::vector<MenuLayout> menus = {
        {"&File", {"&New Show", "&Open Existing Show...", "Close Show", "-",
                   "Import Master Databases from Version 1x", "Import Entries (CSV)…", "Undo Last Import", "-",
                   "E&xit"}},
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
                      "Confirmations To Files (PDF + Mail Merge)...",
                      ">Labels", "Entry Address Labels", "Return Address Labels", "Team #'s",
                      "Check-In Envelopes Labels", "Score Sheet Labels", "<",
                      ">Exhibitor Index", "Booklet Format", "Full Page Format (can include Phone #'s)",
                      "Preview Info and Send To File", "<", "-",
                      "Gate Steward Sheets",
                      ">KSRV Trial Reports", "Score Reporting Sheet By Class", "Blank Score Report By Page",
                      "Recap Cover Sheet By Class", "Blank Recap Cover Sheet", "<",
                      "Print Posting Results Of Placements", "Export Results (CSV)...", "Titles earned at this trial", "-",
                      "List of Team #'s (with count) for Judging Schedule",
                      "List of Confirmations Sent Via Email", "List of Owners && Email Addresses in Show",
                      "Special Notes Listing", "Volunteer Workers List", "Entries On Wait List",
                      "Breeds Entered Listing", "-",
                      ">Verify Data Input ", "By Input Order (Record #)", "By Owner's Last Name", "<"}},
        {"&Tasks", {"Specify Judge Assignments", "Assign Team Numbers", "Input Actual Scores",
                    "Check-In at the Ring", "-",
                    "Pack/Remove Deletes"}},
        {"T&ools", {"Calendar", "Calculator", "-", "Defaults (Options && Preferences)", "-",
                    ">Transfer a Show between PC's", "To a Disk", "From a Disk", "To a File…", "From a File…", "<"}},
        {"&Help", {">&How To....", "Start A Show", "Add Owner Names", "Transfer Between Machines",
                   "Transfer To A New Secretary", "<", "&About...", "Version History"}},
    };
    return menus;
}

// Menus whose commands need an open show.
const QStringList kShowMenus = {QStringLiteral("&Index"), QStringLiteral("&View"), QStringLiteral("&Reports"),
                                QStringLiteral("&Tasks")};

// Commands that refuse a show without entries.
const QString kSaveBeforeExit = QStringLiteral("Save the entry being edited?");

// openTool only tests these captions once the commands earlier in its chain have had their turn.
// hasEntries then refuses an empty or closed table with kNoEntries.
const QStringList kNeedEntries = {QStringLiteral("Gate Steward Sheets"),
                                  QStringLiteral("List of Team #'s (with count) for Judging Schedule"),
                                  QStringLiteral("Print Posting Results Of Placements"),
                                  QStringLiteral("Score Reporting Sheet By Class"),
                                  QStringLiteral("Recap Cover Sheet By Class")};

// The exhibitor index windows: the print window in its format, or the preview (no format).
const QHash<QString, std::optional<IndexFormat>> kExhibitorIndexWindows = {
    {QStringLiteral("Booklet Format"), IndexFormat::Booklet},
    {QStringLiteral("Full Page Format (can include Phone #'s)"), IndexFormat::FullPage},
    {QStringLiteral("Preview Info and Send To File"), std::nullopt}};

// Keys carry the doubled "&&" because openTool receives the action's text, which keeps it. The
// menu shows it as a single '&'.
const QHash<QString, ShowListKind> kShowListWindows = {
    {QStringLiteral("List of Owners && Email Addresses in Show"), ShowListKind::Emails},
    {QStringLiteral("List of Confirmations Sent Via Email"), ShowListKind::EmailsSent},
    {QStringLiteral("Special Notes Listing"), ShowListKind::Notes},
    {QStringLiteral("Volunteer Workers List"), ShowListKind::Workers},
    {QStringLiteral("Entries On Wait List"), ShowListKind::WaitList}};

// How far the sample show's window stands off this one's, right and down.
constexpr int kSampleOffset = 48;

// The tool-bar buttons: caption and hint.
const std::pair<const char*, const char*> kButtons[] = {
    {"&Add", "Add a new Entry"},        {"&Edit", "Edit the current Entry"}, {"&Cancel", "Cancel the current edits"},
    {"De&lete ", "Toggle Delete/UnDelete"}, {"&Save", "Save the current data"}, {"Fi&nd", "Find by the current index"},
    {"E&xit", ""}};

}  // namespace

// Strips mnemonic marks but keeps a literal ampersand. For example, "&Open && Close" becomes
// "&Open \x01 Close", then "Open \x01 Close", then "Open & Close".
QString plainCaption(const QString& caption)
{
    QString text = caption;
    // The doubled ampersand is parked on a control character first, so the single-'&' removal that
    // follows cannot eat it.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// Every modal window in this class and the entry panel goes through runModal_. It starts as
// QDialog::exec, and setModalRunner swaps it for both at once.
TMainForm::TMainForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), dm_(dm), prompter_(prompter), runModal_([](QDialog& d) { return d.exec(); })
{
    setObjectName(QStringLiteral("TMainForm"));
    setWindowTitle(kCaption);
    resize(1040, 700);
    // entries_ follows dm_.TzDbf1, the table whose Active state decides showIsOpen. It must exist
    // before the entry panel and the navigator, which both take it.
    entries_ = new TDataSource(dm_.TzDbf1, this);

    // Page 0 is the front page and page 1 the entry panel. enterNoShowState and enterShowOpenState
    // switch by these indexes, so the addWidget order below must not change.
    centre_ = new QStackedWidget(this);
    auto* front = new QWidget(centre_);
    auto* frontLayout = new QVBoxLayout(front);
    frontLayout->addStretch(1);
    auto* picture = new QLabel(kCaption, front);
    picture->setAlignment(Qt::AlignCenter);
    QFont big = picture->font();
    // Doubles the default point size for the program title on the front page.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    picture->setFont(big);
    frontLayout->addWidget(picture);
    // The first-start box is laid out under the title. Its visibility is set by
    // showFirstStartIfEmpty, not here.
    firstStart_ = buildFirstStart(front);
    frontLayout->addWidget(firstStart_, 0, Qt::AlignHCenter);
    frontLayout->addStretch(1);
    panel_ = new TEntryPanel(dm_, prompter_, *entries_, centre_);
    // The owner dialog lives for the whole run, as the entry panel and the dog master share it.
    ownerEdit_ = new TOwnerEditForm(dm_, prompter_, this);
    panel_->setOwnerEditForm(ownerEdit_);
    // Index 0, the front page.
    centre_->addWidget(front);
    // Index 1, the entry panel.
    centre_->addWidget(panel_);
    setCentralWidget(centre_);

    // Order matters. The tool bar fills buttons_ and navigator_, the menus fill commands_, and the
    // status bar fills panels_. wireCommands and wirePanel then look these up by caption, and a
    // missing one would be a null pointer.
    buildToolBar();
    buildMenus();
    buildStatusBar();
    wireCommands();
    wirePanel();
    // Created only after the tool bar, because it is handed the Save and Cancel buttons.
    keys_ = new KeyboardPrefs(this);
    keys_->setButtons(button(QStringLiteral("&Save")), button(QStringLiteral("&Cancel")));
    // Esc asks before it throws away what was typed into the entry; the Cancel button does not.
    keys_->setCancelCheck([this] { return panel_->mayDiscard(); });
    // Reading preferences needs keys_ and the team-number label. enterNoShowState then hides that
    // label and disables everything that needs a show.
    readPreferences();
    enterNoShowState();
    // Parented to this window, so the position keeper lives and dies with it.
    new WindowPositionKeeper(this, dm_.settings(), QStringLiteral("TMainForm"));
}

TMainForm::~TMainForm()
{
    // Drops the data-source connections before the window's members go away.
    detachEntries();
}

QAction* TMainForm::command(const QString& caption) const
{
    // Returns null for a caption that is not in the menu table. Callers in this class use the
    // result directly, so every caption they pass must appear there.
    return commands_.value(caption, nullptr);
}

QMenu* TMainForm::menu(const QString& title) const
{
    return menus_.value(title, nullptr);
}

QPushButton* TMainForm::button(const QString& caption) const
{
    return buttons_.value(caption, nullptr);
}

QString TMainForm::statusText(int panel) const
{
    // QList::value returns a null pointer for an index out of range, which yields an empty string
    // rather than a crash.
    return panels_.value(panel) ? panels_.value(panel)->text() : QString();
}

QString TMainForm::teamNumberModeText() const
{
    return teamNumberMode_->text();
}

bool TMainForm::teamNumberModeShown() const
{
    // Both team-number labels are shown and hidden together, so the first one stands for the pair.
    return teamNumberLabels_.front()->isVisible();
}

QTabWidget* TMainForm::dayPages() const
{
    return panel_->dayPages();
}

bool TMainForm::showIsOpen() const
{
    return dm_.TzDbf1.Active();
}

// --- Building --------------------------------------------------------------------------------------

void TMainForm::buildToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("Main"));
    bar->setMovable(false);
    // New, Open and Close on the tool bar call their slots directly. They are not in commands_, so
    // they skip entrySettled and the first-start refresh that menu commands get.
    const std::tuple<const char*, const char*, QStyle::StandardPixmap, void (TMainForm::*)()> speed[] = {
        {"New", "Start a new show", QStyle::SP_FileIcon, &TMainForm::FileNew},
        {"Open", "Open an existing show", QStyle::SP_DialogOpenButton, &TMainForm::FileOpen},
        {"Close", "Close Current Show", QStyle::SP_DialogCloseButton, &TMainForm::FileClose}};
    for (const auto& [name, hint, icon, slot] : speed) {
        QAction* action = bar->addAction(style()->standardIcon(icon), QString::fromLatin1(name));
        action->setToolTip(QString::fromLatin1(name));
        action->setStatusTip(QString::fromLatin1(hint));
        connect(action, &QAction::triggered, this, slot);
    }
    bar->addSeparator();
    // buttons_ is keyed by the raw caption, mnemonic and trailing blank included. Lookups must say
    // "De&lete " and "E&xit" exactly.
    for (const auto& [caption, hint] : kButtons) {
        QPushButton* b = hintedButton(QString::fromLatin1(caption), QString::fromLatin1(hint), bar);
        bar->addWidget(b);
        buttons_.insert(QString::fromLatin1(caption), b);
    }
    // Closing through the button still passes closeEvent, which asks about an entry being edited.
    connect(button(QStringLiteral("E&xit")), &QPushButton::clicked, this, &QWidget::close);
    bar->addSeparator();
    // The navigator moves through entries_. wirePanel later gives it the check that runs before
    // each move.
    navigator_ = new TDbNavigator(*entries_, prompter_, false, bar);
    bar->addWidget(navigator_);
    bar->addSeparator();
    // The caption before the mode word that updateTeamNumberLabel fills in.
    teamNumberCaption_ = new QLabel(QStringLiteral("#'s assigned "), bar);
    teamNumberMode_ = new QLabel(bar);
    // A tool bar shows and hides its widgets through their actions.
    teamNumberLabels_ = {bar->addWidget(teamNumberCaption_), bar->addWidget(teamNumberMode_)};
}

void TMainForm::buildMenus()
{
    // For example, the Index entries ">Jump Heights Only", "Ascending", "Descending", "<" make a
    // submenu with two commands. Those commands are keyed as "Jump Heights Only/Ascending" and
    // "Jump Heights Only/Descending".
    for (const MenuLayout& m : menuLayouts()) {
        QMenu* top = addMenu(QString::fromUtf8(m.title));
        QMenu* current = top;
        for (const char* raw : m.items) {
            const QString item = QString::fromUtf8(raw);
            // A separator goes into whichever menu is current, top or submenu.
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
    // The menu commands with a hint of their own.
    const std::pair<const char*, const char*> hints[] = {
        {"Print Exhibitor Confirmation Slips", "3 Slips per page for Window Envelopes"},
        {"Mailing List", "Address List for Mailing Premiums"},
    };
    // These captions must match the table, as command() would otherwise return null here.
    for (const auto& [caption, hint] : hints)
        command(QString::fromLatin1(caption))->setStatusTip(QString::fromLatin1(hint));
}

void TMainForm::buildStatusBar()
{
    // panels_[0] takes the hints, [1] the show number, [2] the record position and [3] the current
    // order. Code in this class indexes up to 3.
    panels_ = addStatusPanels(*statusBar());
    panels_[1]->setText(QStringLiteral("Show #"));
    panels_[2]->setText(QStringLiteral("Rec #"));
    panels_[3]->setText(QStringLiteral("Current Index ="));
}

QMenu* TMainForm::addMenu(const QString& title)
{
    // Only top-level menus are recorded, keyed by their title with its '&'.
    QMenu* m = menuBar()->addMenu(title);
    menus_.insert(title, m);
    return m;
}

QAction* TMainForm::addCommand(QMenu* menu, const QString& caption)
{
    // Wires nothing; wireCommands connects the actions later.
    QAction* action = menu->addAction(caption);
    // A command in a submenu is also known as "submenu/caption", which tells apart the
    // "Ascending" items of the jump-height orders.
    if (!menus_.contains(menu->title()))
        commands_.insert(menu->title() + QLatin1Char('/') + caption, action);
    // The first command added under a plain caption keeps it. A plain "Ascending" therefore finds
    // the first jump-height group's item, and the others are reached only by "group/caption".
    if (!commands_.contains(caption))
        commands_.insert(caption, action);
    return action;
}

namespace {

// The help documents of the Help menu, by caption.
const QHash<QString, QString>& helpDocuments()
{
    // File names are relative. THelpForm receives them as they stand.
    static const QHash<QString, QString> documents = {
        {QStringLiteral("Start A Show"), QStringLiteral("RallyHowto.rtf")},
        {QStringLiteral("Add Owner Names"), QStringLiteral("ownerhelp.rtf")},
        {QStringLiteral("Transfer Between Machines"), QStringLiteral("Rallytransfer.rtf")},
        {QStringLiteral("Transfer To A New Secretary"), QStringLiteral("RallyNewSec.txt")},
        {QStringLiteral("Version History"), QStringLiteral("~RallyNotes.txt")}};
    return documents;
}

// Whether a command leaves the entries alone: the small tools and the help documents. Every
// other command first passes entrySettled, so that an entry being typed is saved by the panel's
// rules, never posted half made by a command moving the entry table.
bool leavesEntriesAlone(const QString& caption)
{
    // The help captions are matched by the same table openSmallTool opens them from, so a document
    // added there is exempt here too.
    return helpDocuments().contains(caption) || caption == QLatin1String("Calendar")
           || caption == QLatin1String("Calculator") || caption == QLatin1String("&About...");
}

}  // namespace

void TMainForm::wireCommands()
{
    // These handlers are called straight from the lambda below, once the entry is settled, rather
    // than through openTool.
    const std::pair<const char*, void (TMainForm::*)()> handlers[] = {
        {"&New Show", &TMainForm::FileNew},
        {"&Open Existing Show...", &TMainForm::FileOpen},
        {"Close Show", &TMainForm::FileClose},
        {"Show Dates ", &TMainForm::openShowDates},
        {"Hide Deletes", &TMainForm::HideDeletesClick},
        {"Pack/Remove Deletes", &TMainForm::PackClick}};
    // Collects each action given a handler. The generic loop below skips these, and the last loop
    // gives each one its first-start refresh exactly once.
    QSet<QAction*> wired;
    for (const auto& [caption, handler] : handlers) {
        QAction* a = command(QString::fromLatin1(caption));
        // The pointer-to-member is captured by value. When entrySettled refuses (a save that
        // fails), the entry stays in edit and the command does not run.
        connect(a, &QAction::triggered, this, [this, handler] {
            if (entrySettled())
                (this->*handler)();
        });
        wired.insert(a);
    }
    // Exit closes without entrySettled; closeEvent handles an entry being edited.
    QAction* exit = command(QStringLiteral("E&xit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
    wired.insert(exit);
    // Find is wired straight to FindClick, outside the entrySettled check.
    connect(button(QStringLiteral("Fi&nd")), &QPushButton::clicked, this, &TMainForm::FindClick);
    // The orders: radio items; a jump-height group is checked with its direction.
    auto* orders = new QActionGroup(this);
    for (const EntryOrder& order : entryOrders()) {
        // An order inside a jump-height group is found by its "group/item" key, because the plain
        // "Ascending" or "Descending" would hit only the first group.
        QAction* a = orderAction(order);
        a->setCheckable(true);
        orders->addAction(a);
        connect(a, &QAction::triggered, this, [this, order] {
            if (entrySettled())
                setEntryOrder(order);
        });
        wired.insert(a);
    }
    // Checkable submenu titles let setEntryOrder and GridClick mark the group whose direction is
    // in use.
    for (QMenu* group : menu(QStringLiteral("&Index"))->findChildren<QMenu*>())
        group->menuAction()->setCheckable(true);
    // commands_ can hold one action under two keys (plain and "submenu/caption"). The wired check
    // keeps it from being connected twice.
    for (auto it = commands_.cbegin(); it != commands_.cend(); ++it) {
        QAction* a = it.value();
        if (wired.contains(a))
            continue;
        wired.insert(a);
        // The action text is the plain caption without any submenu prefix, which is what openTool
        // dispatches on.
        const QString caption = a->text();
        connect(a, &QAction::triggered, this, [this, caption] {
            // Help, calendar, calculator and About skip the save check, so they open even while an
            // entry is half typed.
            if (leavesEntriesAlone(caption) || entrySettled())
                openTool(caption);
        });
    }
    // Whatever a command did (a show brought in from a disk, the last show data removed), the
    // first-start page follows what the folder now holds; connected last, it runs after the command.
    for (QAction* a : std::as_const(wired))
        connect(a, &QAction::triggered, this, &TMainForm::showFirstStartIfEmpty);
}

// The small tools and the help documents of the Tools and Help menus.
bool TMainForm::openSmallTool(const QString& caption)
{
    // Returns true only when the caption was one of these, telling openTool to stop.
    const QHash<QString, QString>& documents = helpDocuments();
    if (documents.contains(caption)) {
        // Each window is a local object. It runs modally and is destroyed when its branch ends.
        THelpForm help(documents.value(caption), this);
        runModal_(help);
    } else if (caption == QLatin1String("Calendar")) {
        TCalendarForm calendar(this);
        runModal_(calendar);
    } else if (caption == QLatin1String("Calculator")) {
        TCalcForm calculator(this);
        runModal_(calculator);
    } else if (caption == QLatin1String("&About...")) {
        TAboutForm about(this);
        runModal_(about);
    } else {
        return false;
    }
    return true;
}

// The commands of the menus that open a window of their own.
void TMainForm::openTool(const QString& caption)
{
    // A chain of caption tests where the first match runs and returns. A caption that matches none
    // does nothing.
    if (openSmallTool(caption))
        return;
    if (caption == QLatin1String("Mailing List")) {
        MailingListClick();
        return;
    }
    if (caption == QLatin1String("Entry Address Labels") || caption == QLatin1String("Return Address Labels")) {
        // Both address-label captions share one handler; the flag picks the return-address form.
        AddressLabelsClick(caption == QLatin1String("Return Address Labels"));
        return;
    }
    if (caption == QLatin1String("Owners")) {
        OwnersClick();
        return;
    }
    if (caption == QLatin1String("Grid Format")) {
        GridClick();
        return;
    }
    if (caption == QLatin1String("Breeds")) {
        BreedsClick();
        return;
    }
    if (caption == QLatin1String("Judges")) {
        JudgesClick();
        return;
    }
    if (caption == QLatin1String("Dog Master")) {
        DogMasterClick();
        return;
    }
    // The Databases and Tasks menus each have a caption for the same window.
    if (caption == QLatin1String("Judge Assignments") || caption == QLatin1String("Specify Judge Assignments")) {
        JudgeAssignmentsClick();
        return;
    }
    if (caption == QLatin1String("Assign Team Numbers")) {
        TeamNumbersClick();
        return;
    }
    if (caption == QLatin1String("Breeds Entered Listing")) {
        // The data source is detached while the other window moves the entry table, then attached
        // and refreshed so the panel shows the table's current record again.
        detachEntries();
        {
            // The braces end the listing window before attachEntries runs.
            auto listing = newBreedsEnteredForm(dm_, prompter_, this);
            runModal_(*listing);
        }
        attachEntries();
        entries_->refresh();
        return;
    }
    // A value with no format means the preview window; a format means the print window in that
    // format.
    if (const auto index = kExhibitorIndexWindows.find(caption); index != kExhibitorIndexWindows.end()) {
        detachEntries();
        try {
            if (!index->has_value()) {
                auto view = newViewExhibitorsForm(dm_, prompter_, this);
                runModal_(*view);
            } else {
                // The first '*' reaches the map value and the second unwraps the optional format.
                TExhibitorIndexForm print(dm_, prompter_, **index, this);
                print.setModalRunner(runModal_);
                runModal_(print);
            }
        } catch (const dbf::DbfError& e) {
            prompter_.error(QString::fromStdString(e.what()));
        }
        attachEntries();
        entries_->refresh();
        return;
    }
    if (const auto listing = kShowListWindows.find(caption); listing != kShowListWindows.end()) {
        detachEntries();
        try {
            auto window = newShowListForm(dm_, prompter_, *listing, this);
            runModal_(*window);
        } catch (const dbf::DbfError& e) {
            prompter_.error(QString::fromStdString(e.what()));
        }
        attachEntries();
        entries_->refresh();
        return;
    }
    if (caption == scoring::kTitlesCaption) {
        detachEntries();
        try {
            auto window = scoring::newTitlesListForm(dm_, prompter_, this);
            runModal_(*window);
        } catch (const dbf::DbfError& e) {
            prompter_.error(QString::fromStdString(e.what()));
        }
        attachEntries();
        entries_->refresh();
        return;
    }
    if (caption == QLatin1String("Class Counts (Summaries - with Divisions)")) {
        ClassCountsClick();
        return;
    }
    if (caption == QLatin1String("Team #'s") || caption == QLatin1String("Check-In Envelopes Labels")) {
        LabelsClick(caption == QLatin1String("Team #'s") ? LabelKind::TeamNumbers : LabelKind::CheckIn);
        return;
    }
    // Export does not detach the entries.
    if (caption == QLatin1String("Export Results (CSV)...")) {
        scoring::exportResultsInteractive(dm_, prompter_);
        return;
    }
    // The captions checked above run even with no entries. From here, the kNeedEntries reports
    // stop with hasEntries' message on a closed or empty table.
    if (kNeedEntries.contains(caption) && !hasEntries())
        return;
    if (caption == QLatin1String("Score Reporting Sheet By Class")) {
        ScoreReportClick();
        return;
    }
    if (caption == QLatin1String("Blank Score Report By Page")) {
        BlankScoreReportClick();
        return;
    }
    if (caption == QLatin1String("Gate Steward Sheets")) {
        GateSheetsClick();
        return;
    }
    if (caption == QLatin1String("Print Posting Results Of Placements")) {
        PostingClick();
        return;
    }
    if (caption == QLatin1String("Recap Cover Sheet By Class")) {
        RecapClick();
        return;
    }
    if (caption == QLatin1String("Blank Recap Cover Sheet")) {
        BlankRecapClick();
        return;
    }
    if (caption == QLatin1String("By Input Order (Record #)") || caption == QLatin1String("By Owner's Last Name")) {
        VerifyClick(caption == QLatin1String("By Owner's Last Name"));
        return;
    }
    if (caption == QLatin1String("List of Team #'s (with count) for Judging Schedule")) {
        JudgingScheduleClick();
        return;
    }
    // Both confirmation commands refuse while the club or the secretary is still "UNKNOWN". With
    // false passed, even the club only warns and refuses.
    if ((caption == QLatin1String("Print Exhibitor Confirmation Slips")
         || caption == QLatin1String("Confirmations To Files (PDF + Mail Merge)..."))
        && !clubAndSecretaryKnown(false))
        return;
    if (caption == QLatin1String("Print Exhibitor Confirmation Slips")) {
        detachEntries();
        try {
            TExhSlipsForm slips(dm_, prompter_, this);
            slips.setModalRunner(runModal_);
            runModal_(slips);
        } catch (const dbf::DbfError& e) {
            prompter_.error(QString::fromStdString(e.what()));
        }
        attachEntries();
        entries_->refresh();
        return;
    }
    if (caption == QLatin1String("Confirmations To Files (PDF + Mail Merge)...")) {
        detachEntries();
        // Unlike the other detached commands, no DbfError is caught around this call.
        writeConfirmationsInteractive(dm_, prompter_);
        attachEntries();
        entries_->refresh();
        return;
    }
    if (caption == QLatin1String("View Entry Confirmation for Current Dog")) {
        // Passing true lets an unknown club through with a warning, but an unknown secretary still
        // stops it. An empty show then stops it through hasEntries.
        if (!clubAndSecretaryKnown(true) || !hasEntries())
            return;
        detachEntries();
        try {
            auto view = newViewSlipsForm(dm_, prompter_, this);
            runModal_(*view);
        } catch (const dbf::DbfError& e) {
            prompter_.error(QString::fromStdString(e.what()));
        }
        attachEntries();
        entries_->refresh();
        return;
    }
    // Trimmed and uppercased, so " unknown " counts as unknown too. Only the club is checked for
    // these labels.
    if (caption == QLatin1String("Score Sheet Labels")
        && dm_.settings().clubName().trimmed().toUpper() == QLatin1String("UNKNOWN")) {
        prompter_.message(kNeedClub, QString(), Prompter::Mark::Information);
        return;
    }
    if (caption == QLatin1String("Score Sheet Labels")) {
        ScoreLabelsClick();
        return;
    }
    // These commands need an open show. Without one, the open-file dialog is offered first, and
    // the command runs only if a show is open afterwards.
    if ((caption == QLatin1String("Input Actual Scores") || caption == QLatin1String("To a Disk")
         || caption == QStringLiteral("To a File…") || caption == QStringLiteral("Import Entries (CSV)…")
         || caption == QLatin1String("Undo Last Import"))
        && !showIsOpen()) {
        FileOpen();
        if (!showIsOpen())
            return;
    }
    // Reached with a show open, or one just opened through FileOpen above.
    if (caption == QLatin1String("Input Actual Scores")) {
        InputScoresClick();
        return;
    }
    if (caption == QLatin1String("Check-In at the Ring")) {
        CheckInClick();
        return;
    }
    if (caption == QLatin1String("Defaults (Options && Preferences)")) {
        DefaultsClick();
        return;
    }
    if (caption == QLatin1String("Import Master Databases from Version 1x")) {
        // The owners imported are offered by the entry panel's owner list at once.
        try {
            // activate runs before the window is shown modally.
            TImportOldForm1 import(dm_, prompter_, this);
            import.setModalRunner(runModal_);
            import.activate();
            runModal_(import);
        } catch (const dbf::DbfError& e) {
            prompter_.error(QString::fromStdString(e.what()));
        }
        // Runs whether or not the import raised an error.
        panel_->loadOwnerPickList();
        if (showIsOpen())
            panel_->showEntry();
        return;
    }
    if (caption == QStringLiteral("Import Entries (CSV)…")) {
        ImportEntriesClick();
        return;
    }
    if (caption == QLatin1String("Undo Last Import")) {
        UndoImportClick();
        return;
    }
    if (caption == QLatin1String("To a Disk") || caption == QStringLiteral("To a File…")) {
        // One handler serves the disk and file variants; the medium argument tells them apart.
        TransferToClick(caption == QLatin1String("To a Disk") ? transfer::Medium::Disk : transfer::Medium::File);
        return;
    }
    if (caption == QLatin1String("From a Disk") || caption == QStringLiteral("From a File…")) {
        TransferFromClick(caption == QLatin1String("From a Disk") ? transfer::Medium::Disk : transfer::Medium::File);
        return;
    }
}

void TMainForm::TransferToClick(transfer::Medium medium)
{
    // The order tag and the hide-deleted flag are taken before the window runs, because the show
    // is closed and reopened during the copy.
    const std::string tag = dm_.TzDbf1.CurrentTag();
    const bool hideDeletes = dm_.TzDbf1.HideDeletedRecs();
    detachEntries();
    try {
        transfer::TToDiskForm window(dm_, prompter_, medium, this);
        runModal_(window);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    // The show was closed for its copy and opened again.
    afterShowReopened(tag, hideDeletes);
}

// The position is not restored; the table goes to its first record in the order it had.
void TMainForm::afterShowReopened(const std::string& tag, bool hideDeletes)
{
    // Back to the order the show was in, at its first entry.
    if (!showIsOpen()) {
        // If the show did not come back, the window drops to the no-show page instead of
        // reattaching.
        enterNoShowState();
        return;
    }
    // Restores the order remembered before the show was closed.
    dm_.TzDbf1.SetOrderToTag(tag);
    dm_.TzDbf1.SetHideDeletedRecs(hideDeletes);
    dm_.TzDbf1.First();
    attachEntries();
    entries_->refresh();
    panel_->showEntry();
    showRecordStatus();
}

void TMainForm::ImportEntriesClick()
{
    // The same tag and hide-deleted flag are kept as for a transfer, since the import may close
    // and reopen the show.
    const std::string tag = dm_.TzDbf1.CurrentTag();
    const bool hideDeletes = dm_.TzDbf1.HideDeletedRecs();
    detachEntries();
    try {
        TImportEntriesForm window(dm_, prompter_, this);
        runModal_(window);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    // The owners made by the import are offered at once; a cancelled import reopened the show.
    panel_->loadOwnerPickList();
    afterShowReopened(tag, hideDeletes);
}

void TMainForm::UndoImportClick()
{
    // A non-empty fault text explains why there is nothing to undo. It is shown, and the
    // confirmation is never asked.
    if (const QString fault = onlineimport::undoFault(dm_); !fault.isEmpty()) {
        prompter_.information(fault);
        return;
    }
    if (!prompter_.confirm(onlineimport::undoQuestion(dm_)))
        return;
    // Taken only after the user confirms, just before the undo touches the show.
    const std::string tag = dm_.TzDbf1.CurrentTag();
    const bool hideDeletes = dm_.TzDbf1.HideDeletedRecs();
    detachEntries();
    try {
        onlineimport::undoLastImport(dm_);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    // The owners the import made are gone again.
    panel_->loadOwnerPickList();
    afterShowReopened(tag, hideDeletes);
}

// The show's files may be replaced by the window.
void TMainForm::TransferFromClick(transfer::Medium medium)
{
    // Its files may be replaced: the show is closed first, and not opened again.
    if (showIsOpen())
        FileClose();
    try {
        transfer::TFromDiskForm window(dm_, prompter_, medium, this);
        runModal_(window);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    // Preferences and pick lists are read again, as the settings and master tables may have been
    // replaced along with the show.
    readPreferences();
    panel_->loadPickLists();
}

void TMainForm::ClassCountsClick()
{
    detachEntries();
    try {
        TfrmClassCounts counts(dm_, prompter_);
        // The counts object hands its preview to this window and runModal_ rather than being shown
        // itself.
        counts.preview(this, runModal_);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    attachEntries();
    entries_->refresh();
}

void TMainForm::ScoreReportClick()
{
    // Cleared before the book is built. RecapClick and JudgingScheduleClick clear it after their
    // windows instead.
    dm_.judgeMessageShown = false;
    detachEntries();
    try {
        TRallyBookForm2 book(dm_, prompter_, this);
        book.setModalRunner(runModal_);
        runModal_(book);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    attachEntries();
    entries_->refresh();
}

void TMainForm::BlankScoreReportClick()
{
    // A blank form is not detached from the entries, and its errors are not caught here.
    TBlankScoreForm1 blank(dm_, prompter_, this);
    blank.setModalRunner(runModal_);
    runModal_(blank);
}

void TMainForm::GateSheetsClick()
{
    detachEntries();
    try {
        TRallyGatePrtForm1 gate(dm_, prompter_, this);
        gate.setModalRunner(runModal_);
        runModal_(gate);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    attachEntries();
    entries_->refresh();
}

void TMainForm::InputScoresClick()
{
    detachEntries();
    {
        TRallyScoresForm1 scores(dm_, prompter_, this);
        scores.setModalRunner(runModal_);
        runModal_(scores);
    }
    attachEntries();
    entries_->refresh();
}

void TMainForm::CheckInClick()
{
    detachEntries();
    try {
        TCheckInForm checkIn(dm_, prompter_, this);
        checkIn.setModalRunner(runModal_);
        runModal_(checkIn);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    attachEntries();
    entries_->refresh();
}

void TMainForm::PostingClick()
{
    detachEntries();
    try {
        // A show never scored has no results table yet: it is made empty here, and every
        // score and place of the posting prints blank.
        dm_.openResults(showNumberText(dm_.currentShowNumber));
        TPrtPlacingsForm1 posting(dm_, prompter_, this);
        posting.setModalRunner(runModal_);
        runModal_(posting);
    } catch (const dbf::DbfError& e) {
        // On an error, the results table opened for the posting is closed again before the
        // message.
        dm_.Results.Close();
        prompter_.error(QString::fromStdString(e.what()));
    }
    attachEntries();
    entries_->refresh();
}

void TMainForm::ScoreLabelsClick()
{
    // Cleared before the labels are built, as for the score report.
    dm_.judgeMessageShown = false;
    try {
        TScoreLabels2 labels(dm_, prompter_, this);
        labels.setModalRunner(runModal_);
        runModal_(labels);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
}

void TMainForm::RecapClick()
{
    detachEntries();
    try {
        TRecapForm1 recap(dm_, prompter_, this);
        recap.setModalRunner(runModal_);
        // activate runs before the window is shown modally.
        recap.activate();
        runModal_(recap);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    dm_.judgeMessageShown = false;
    attachEntries();
    entries_->refresh();
}

void TMainForm::BlankRecapClick()
{
    TBlankRecapForm1 blank(dm_.settings(), prompter_, this);
    blank.setModalRunner(runModal_);
    runModal_(blank);
}

void TMainForm::VerifyClick(bool byOwnerName)
{
    detachEntries();
    try {
        const TfrmVerifyInput verify(dm_, prompter_, byOwnerName ? VerifyOrder::OwnerName : VerifyOrder::InputOrder);
        verify.preview(this, runModal_);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    attachEntries();
    entries_->refresh();
}

void TMainForm::JudgingScheduleClick()
{
    detachEntries();
    try {
        auto schedule = newJudgeSchedForm(dm_, prompter_, this);
        runModal_(*schedule);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    dm_.judgeMessageShown = false;
    attachEntries();
    entries_->refresh();
}

void TMainForm::LabelsClick(LabelKind kind)
{
    detachEntries();
    try {
        if (kind == LabelKind::TeamNumbers) {
            TArmbandLabForm labels(dm_, prompter_, this);
            labels.setModalRunner(runModal_);
            runModal_(labels);
        } else {
            TCheckinLabForm labels(dm_, prompter_, this);
            labels.setModalRunner(runModal_);
            runModal_(labels);
        }
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    attachEntries();
    entries_->refresh();
}

void TMainForm::DefaultsClick()
{
    // The show is closed before the defaults change. It is not reopened afterwards, and the window
    // stays on the no-show page.
    FileClose();
    // The form gets a copy of the settings. readPreferences afterwards picks up whatever the form
    // stored.
    const GenDefs settings = dm_.settings();
    TDefaultsForm2 defaults(settings, prompter_, this);
    runModal_(defaults);
    readPreferences();
}

void TMainForm::OwnersClick()
{
    // The main window steps aside while the owners are kept, and comes back as it was: a
    // window manager without a task bar would otherwise leave it minimised, the program gone
    // from sight.
    const Qt::WindowStates before = windowState();
    // Minimised before the owners window opens.
    showMinimized();
    try {
        TOwnerForm owners(dm_, prompter_, this);
        if (owners.activate())
            runModal_(owners);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    // Only the minimised bit is cleared from the earlier state, so a window that was maximised
    // comes back maximised.
    setWindowState(before & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    // Runs whether the owners window opened or not, so owners added there show in the panel's
    // list.
    panel_->loadOwnerPickList();
    if (showIsOpen())
        panel_->showEntry();
}

void TMainForm::BreedsClick()
{
    try {
        TBreedForm breeds(dm_, prompter_, this);
        if (breeds.activate())
            runModal_(breeds);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    // The breed list is reloaded only while a show is open.
    if (showIsOpen())
        panel_->loadBreedPickList();
}

void TMainForm::MailingListClick()
{
    // Taken before the mailing window, which can leave the show closed.
    const bool wasOpen = showIsOpen();
    detachEntries();
    try {
        TMailForm mail(dm_, prompter_, this);
        mail.setModalRunner(runModal_);
        if (mail.activate())
            runModal_(mail);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    // If the show is now closed, the no-show state is entered only when it had been open;
    // otherwise the window was already in that state.
    if (!showIsOpen()) {
        if (wasOpen)
            enterNoShowState();
        return;
    }
    attachEntries();
    entries_->refresh();
    panel_->showEntry();
}

void TMainForm::AddressLabelsClick(bool returnLabels)
{
    detachEntries();
    try {
        if (returnLabels) {
            TReturnAddrForm1 labels(dm_, prompter_, this);
            labels.setModalRunner(runModal_);
            runModal_(labels);
        } else {
            TMainLabelsForm labels(dm_, prompter_, this);
            labels.setModalRunner(runModal_);
            runModal_(labels);
        }
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    // With no show open, nothing is reattached.
    if (!showIsOpen())
        return;
    attachEntries();
    entries_->refresh();
}

void TMainForm::JudgesClick()
{
    try {
        // Judges are maintained without detaching the entries.
        TJudgeForm judges(dm_, prompter_, this);
        if (judges.activate())
            runModal_(judges);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
}

void TMainForm::DogMasterClick()
{
    // The window opens on the current entry's dog; afterwards the entry shows what became of it.
    const QString reg = showIsOpen() && dm_.TzDbf1.RecNo() > 0 ? QString::fromStdString(dm_.TzDbf1.AsString("reg")).trimmed()
                                                              : QString();
    // With no show open, the data source is left as it is.
    if (showIsOpen())
        detachEntries();
    try {
        TDogForm dogs(dm_, prompter_, ownerEdit_, reg, this);
        if (dogs.activate())
            runModal_(dogs);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    // An owner may have been added there through Change Owner.
    panel_->loadOwnerPickList();
    if (!showIsOpen())
        return;
    attachEntries();
    entries_->refresh();
    panel_->showEntry();
}

void TMainForm::JudgeAssignmentsClick()
{
    // Does nothing without a show. The Databases command is also disabled in that state, and the
    // Tasks menu with it.
    if (!showIsOpen())
        return;
    try {
        TAssignJudgeForm assignments(dm_, prompter_, this);
        if (assignments.activate())
            runModal_(assignments);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
}

void TMainForm::TeamNumbersClick()
{
    if (!showIsOpen())
        return;
    // The numbering window walks the entry table itself, so the data source is detached while it
    // runs.
    detachEntries();
    try {
        TAddArmForm numbers(dm_, prompter_, this);
        if (numbers.activate())
            runModal_(numbers);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    attachEntries();
    // The window may have changed the team-number preferences.
    readPreferences();
    // Back to the entries as the desk shows them: by last name, deleted ones too, from the first.
    dm_.TzDbf1.SetHideDeletedRecs(false);
    command(QStringLiteral("Hide Deletes"))->setText(QStringLiteral("Hide Deletes"));
    // Every order whose tag is "name" (any case) is applied. Each pass also checks that order's
    // menu item and writes its status text.
    for (const EntryOrder& order : entryOrders()) {
        if (order.tag.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0)
            setEntryOrder(order);
    }
    // Placed on the first entry of that order.
    dm_.TzDbf1.First();
    entries_->refresh();
    panel_->showEntry();
}

void TMainForm::GridClick()
{
    if (!showIsOpen())
        return;
    detachEntries();
    {
        // The braces end the grid before the entries are reattached and read back.
        TShwGridForm1 grid(dm_, prompter_, this);
        grid.activate();
        runModal_(grid);
    }
    attachEntries();
    // The grid may have changed the order and the hiding of deleted entries.
    const QString tag = QString::fromStdString(dm_.TzDbf1.CurrentTag());
    // The menus and status panel follow the tag the grid left. If no order has that tag, the
    // previous checks and text stay.
    for (const EntryOrder& order : entryOrders()) {
        if (order.tag.compare(tag, Qt::CaseInsensitive) == 0) {
            orderAction(order)->setChecked(true);
            for (QMenu* group : menu(QStringLiteral("&Index"))->findChildren<QMenu*>())
                group->menuAction()->setChecked(group->title() == order.group);
            panels_[3]->setText(order.mainStatus);
        }
    }
    // The caption names what the command will do next, so hidden deletes offer "Show Deletes".
    command(QStringLiteral("Hide Deletes"))
        ->setText(dm_.TzDbf1.HideDeletedRecs() ? QStringLiteral("Show Deletes") : QStringLiteral("Hide Deletes"));
    entries_->refresh();
    panel_->showEntry();
}

// Shows kNoEntries whenever it returns false, so callers just return.
bool TMainForm::hasEntries()
{
    if (dm_.TzDbf1.Active() && dm_.TzDbf1.RecordCount() > 0)
        return true;
    prompter_.information(kNoEntries);
    return false;
}

// With warnOnlyForClub false, an "UNKNOWN" club refuses. With true, it only warns and carries on.
// An "UNKNOWN" secretary always refuses.
bool TMainForm::clubAndSecretaryKnown(bool warnOnlyForClub)
{
    const GenDefs settings = dm_.settings();
    // Compared trimmed and uppercased, so any case and surrounding blanks still count as unknown.
    if (settings.clubName().trimmed().toUpper() == QLatin1String("UNKNOWN")) {
        if (!warnOnlyForClub) {
            prompter_.message(kNeedClub, QString(), Prompter::Mark::Information);
            return false;
        }
        prompter_.message(QStringLiteral("You need to Enter the Club Name;under TOOLS\\DEFAULTS;meanwhile using UNKNOWN"),
                          QString(), Prompter::Mark::Information);
    }
    if (settings.secretary().name.trimmed().toUpper() == QLatin1String("UNKNOWN")) {
        prompter_.message(kNeedSecretary, QString(), Prompter::Mark::Information);
        return false;
    }
    return true;
}

// --- Orders, find, deletes and pack ----------------------------------------------------------------

QAction* TMainForm::orderAction(const EntryOrder& order) const
{
    // An ungrouped order such as "Last Name" is found by its item alone. A grouped one such as
    // "Jump Heights Only" with item "Descending" uses the key "Jump Heights Only/Descending".
    return command(order.group.isEmpty() ? order.item : order.group + QLatin1Char('/') + order.item);
}

void TMainForm::setEntryOrder(const EntryOrder& order)
{
    if (!showIsOpen())
        return;
    // Without an open show the call is ignored, so the table is never asked to order itself while
    // closed.
    dm_.TzDbf1.SetOrderToTag(order.tag.toStdString());
    orderAction(order)->setChecked(true);
    // An order with an empty group leaves every group title unchecked.
    for (QMenu* group : menu(QStringLiteral("&Index"))->findChildren<QMenu*>())
        group->menuAction()->setChecked(group->title() == order.group);
    panels_[3]->setText(order.mainStatus);
    entries_->refresh();
}

void TMainForm::FindClick()
{
    // lastFind_ is handed to findEntry on every find. The data source is refreshed only when
    // findEntry reports success.
    if (showIsOpen() && findEntry(dm_.TzDbf1, prompter_, lastFind_, FindWindow::Main))
        entries_->refresh();
}

void TMainForm::HideDeletesClick()
{
    if (!showIsOpen())
        return;
    // Each call toggles the table's flag, so the command alternates between hiding and showing
    // deleted entries.
    const bool hide = !dm_.TzDbf1.HideDeletedRecs();
    dm_.TzDbf1.SetHideDeletedRecs(hide);
    command(QStringLiteral("Hide Deletes"))->setText(hide ? QStringLiteral("Show Deletes") : QStringLiteral("Hide Deletes"));
    entries_->refresh();
}

void TMainForm::PackClick()
{
    if (!showIsOpen())
        return;
    const PackResult packed = askAndPack(dm_.TzDbf1, prompter_);
    // On failure the table is left as it was.
    if (packed == PackResult::Failed)
        return;
    // Day totals and tab captions are recomputed only after an actual pack. Other results skip
    // that but still return to the first record.
    if (packed == PackResult::Packed) {
        dm_.computeDayTotals();
        panel_->updateDayCaptions();
    }
    dm_.TzDbf1.First();
    entries_->refresh();
}

// --- States ----------------------------------------------------------------------------------------

void TMainForm::wirePanel()
{
    // Save is left out of this table because SaveClick returns a bool, which does not fit the void
    // member-pointer type. It gets a lambda below.
    const std::pair<const char*, void (TEntryPanel::*)()> clicks[] = {{"&Add", &TEntryPanel::AddClick},
                                                                      {"&Edit", &TEntryPanel::EditClick},
                                                                      {"&Cancel", &TEntryPanel::CancelClick},
                                                                      {"De&lete ", &TEntryPanel::DeleteClick}};
    for (const auto& [caption, click] : clicks)
        connect(button(QString::fromLatin1(caption)), &QPushButton::clicked, panel_, click);
    connect(button(QStringLiteral("&Save")), &QPushButton::clicked, panel_, [this] { panel_->SaveClick(); });
    // The Delete button's caption follows the current entry's deleted mark, as the panel reports
    // it.
    connect(panel_, &TEntryPanel::deletedLookChanged, this,
            [this] { button(QStringLiteral("De&lete "))->setText(panel_->deleteButtonCaption()); });
    // The panel names a button by its caption; an unknown caption is ignored.
    connect(panel_, &TEntryPanel::focusButtonRequested, this, [this](const QString& caption) {
        if (QPushButton* b = button(caption))
            b->setFocus();
    });
    // The panel receives the Cancel button after the buttons are wired.
    panel_->setCancelButton(button(QStringLiteral("&Cancel")));
    // Moving off an entry being edited saves it the panel's way (sort code, dog master),
    // and a refused save keeps it.
    navigator_->setBeforeMove([this] { return entrySettled(); });
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // The table's edit state decides whether closing must ask about an unsaved entry.
    const auto state = dm_.TzDbf1.state();
    if (showIsOpen() && (state == dbf::TTzDbf::State::Edit || state == dbf::TTzDbf::State::Insert)) {
        const QChar answer =
            prompter_.message(kSaveBeforeExit, QStringLiteral("Save Discard Cancel"), Prompter::Mark::Question);
        // "D" discards the entry and lets the window close.
        if (answer == QLatin1Char('D')) {
            panel_->CancelClick();
        } else if (answer != QLatin1Char('S') || !panel_->SaveClick()) {
            event->ignore();
            return;
        }
    }
    // Reached after a discard, a successful save, or when nothing was being edited.
    QMainWindow::closeEvent(event);
}

// Returns true at once when no show is open or the table is browsing. Otherwise the outcome is
// whatever the panel's save returns.
bool TMainForm::entrySettled()
{
    if (!showIsOpen())
        return true;
    const auto state = dm_.TzDbf1.state();
    if (state != dbf::TTzDbf::State::Edit && state != dbf::TTzDbf::State::Insert)
        return true;
    return panel_->SaveClick();
}

void TMainForm::setModalRunner(ModalRunner runner)
{
    // A copy stays here, and the original moves into the panel, so both use the same runner.
    runModal_ = runner;
    panel_->setModalRunner(std::move(runner));
}

void TMainForm::readPreferences()
{
    panel_->readPreferences();
    // Keyboard editing preferences are read from the settings and handed to keys_.
    keys_->setPrefs(KeyboardPrefs::read(dm_.settings(), defaults::kKeyboardEditingWindows, defaults::kKeyboardEditingWindows));
    // Stored trimmed and uppercased. updateTeamNumberLabel reads it again on each window
    // activation.
    armbandsMode_ = dm_.settings().armbands(defaults::kArmbandsMode).trimmed().toUpper();
    updateTeamNumberLabel();
}

// Maps the mode to the word after "#'s assigned ". The leading blanks pad the shorter words, and
// Other leaves the label empty.
void TMainForm::updateTeamNumberLabel()
{
    switch (teamNumberMode(armbandsMode_)) {
    case TeamNumberMode::After: teamNumberMode_->setText(QStringLiteral(" Later")); break;
    case TeamNumberMode::Input: teamNumberMode_->setText(QStringLiteral("As Inputted")); break;
    case TeamNumberMode::Manual: teamNumberMode_->setText(QStringLiteral(" Manually")); break;
    case TeamNumberMode::Other: teamNumberMode_->clear(); break;
    }
}

QWidget* TMainForm::buildFirstStart(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    auto* words = new QLabel(QStringLiteral("This program folder holds no shows, dogs or owners yet.\n"
                                            "Look around in a sample show first, or start on your own trial:"),
                             box);
    words->setAlignment(Qt::AlignCenter);
    layout->addWidget(words);
    // Each button's object name is its caption, so the buttons can be found by name.
    const struct {
        const char* caption;
        void (TMainForm::*click)();
    } ways[] = {{"Open the Sample Show", &TMainForm::SampleShowClick},
                {"Enter the Club and Secretary…", &TMainForm::DefaultsClick},
                {"Define a New Show…", &TMainForm::FileNew}};
    for (const auto& way : ways) {
        auto* b = new QPushButton(QString::fromUtf8(way.caption), box);
        b->setObjectName(QString::fromUtf8(way.caption));
        // Each first-start button calls its slot directly, without entrySettled. The front page is
        // visible only when no show is open.
        connect(b, &QPushButton::clicked, this, way.click);
        layout->addWidget(b);
    }
    return box;
}

bool TMainForm::holdsNoData() const
{
    // A table that is closed counts as empty, the same as one with no records.
    const auto empty = [](const dbf::TTzDbf& t) { return !t.Active() || t.RecordCount() == 0; };
    // The folder check lists both cases of the extension, since whether QDir name filters ignore
    // case depends on the platform.
    return empty(dm_.Dogs) && empty(dm_.Owners) && empty(dm_.ShowDates)
           && QDir(dm_.folders().shows()).entryList({QStringLiteral("*.dbf"), QStringLiteral("*.DBF")}, QDir::Files).isEmpty();
}

void TMainForm::showFirstStartIfEmpty()
{
    // Only hides or shows the box. The front page itself is chosen by centre_.
    firstStart_->setVisible(holdsNoData());
}

void TMainForm::SampleShowClick()
{
    // The sample lives in a folder of its own, beside the secretary's, made on first use.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quindle-demo");
    // An existing sample show in that folder is reused; otherwise a new one is made.
    QString show = findShowFile(Folders(folder), 1);
    if (show.isEmpty()) {
        // A wait cursor stays up while the sample is built, and is restored before any error is
        // shown.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const DemoResult demo = makeDemoFolder(folder, DemoOptions{}, prompter_);
        QApplication::restoreOverrideCursor();
        if (!demo.error.isEmpty()) {
            prompter_.error(QStringLiteral("The sample show could not be made: ") + demo.error);
            return;
        }
        show = demo.showFile;
    }
    // Its window stands off this one's, which stays in view behind it.
    const QString offset = QString::number(screenOffset_ + kSampleOffset);
    // Starts this same program again on the sample folder and show file. A failure to start is
    // only reported.
    if (!startProgram_(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--home"), folder, QStringLiteral("--offset"), offset, show}))
        prompter_.error(QStringLiteral("The sample show in %1 could not be opened in a window of its own.").arg(QDir::toNativeSeparators(folder)));
}

void TMainForm::enterNoShowState()
{
    // The caption names the open show; with none, only the program.
    setWindowTitle(kCaption);
    showFirstStartIfEmpty();
    // Switches to the front page, index 0.
    centre_->setCurrentIndex(0);
    navigator_->setEnabled(false);
    // Of the entry buttons, only Exit stays enabled.
    for (QPushButton* b : buttons_)
        b->setEnabled(b == button(QStringLiteral("E&xit")));
    panels_[1]->setText(QStringLiteral("Show # "));
    panels_[2]->setText(QStringLiteral("Rec # "));
    panels_[3]->setText(QStringLiteral("Current Index = "));
    for (QAction* label : teamNumberLabels_)
        label->setVisible(false);
    // Whole menus are disabled through their menu actions, which greys the title on the menu bar.
    for (const QString& title : kShowMenus)
        menus_.value(title)->menuAction()->setEnabled(false);
    // This command sits in Databases, which stays enabled, so it is disabled on its own.
    command(QStringLiteral("Judge Assignments"))->setEnabled(false);
    command(QStringLiteral("Last Name"))->setChecked(false);
}

void TMainForm::enterShowOpenState()
{
    // Switches to the entry panel, index 1.
    centre_->setCurrentIndex(1);
    navigator_->setEnabled(true);
    // The show number is padded to five places, so show 7 reads "Show #     7".
    panels_[1]->setText(QStringLiteral("Show # ") + QStringLiteral("%1").arg(dm_.currentShowNumber, 5));
    panels_[3]->setText(QStringLiteral("Current Index = Last Name"));
    for (QAction* label : teamNumberLabels_)
        label->setVisible(true);
    for (const QString& title : kShowMenus)
        menus_.value(title)->menuAction()->setEnabled(true);
    command(QStringLiteral("Judge Assignments"))->setEnabled(true);
    // A show opens in last-name order; every jump-height group is unchecked.
    command(QStringLiteral("Last Name"))->setChecked(true);
    for (QMenu* group : menu(QStringLiteral("&Index"))->findChildren<QMenu*>())
        group->menuAction()->setChecked(false);
    command(QStringLiteral("Hide Deletes"))->setText(QStringLiteral("Hide Deletes"));
    // The entry buttons are set from the table's state, not all enabled at once.
    followEntryState();
}

// Browsing enables Add, Edit, Delete and Find; editing enables Save and Cancel.
void TMainForm::followEntryState()
{
    const bool open = showIsOpen();
    // Insert and Edit both count as editing. Any other state counts as browsing.
    const bool editing = dm_.TzDbf1.state() == dbf::TTzDbf::State::Edit || dm_.TzDbf1.state() == dbf::TTzDbf::State::Insert;
    for (const char* caption : {"&Add", "&Edit", "De&lete ", "Fi&nd"})
        button(QString::fromLatin1(caption))->setEnabled(open && !editing);
    for (const char* caption : {"&Save", "&Cancel"})
        button(QString::fromLatin1(caption))->setEnabled(open && editing);
}

void TMainForm::showRecordStatus()
{
    if (!showIsOpen())
        return;
    // Both numbers are padded to five places, for example "Rec #     3 /    12".
    panels_[2]->setText(QStringLiteral("Rec # %1 / %2").arg(dm_.TzDbf1.RecNo(), 5).arg(dm_.TzDbf1.RecordCount(), 5));
}

void TMainForm::attachEntries()
{
    // attached() guards this call, so the signals are never connected twice by a repeated call.
    if (entries_->attached())
        return;
    entries_->attach();
    connect(entries_, &TDataSource::stateChanged, this, &TMainForm::followEntryState);
    connect(entries_, &TDataSource::recordChanged, this, &TMainForm::showRecordStatus);
}

void TMainForm::detachEntries()
{
    if (!entries_->attached())
        return;
    // Removes every connection from the data source to this window, including both made in
    // attachEntries.
    disconnect(entries_, nullptr, this, nullptr);
    entries_->detach();
}

void TMainForm::afterShowOpened()
{
    // Attached first, so the state and record signals are live before the refresh below.
    attachEntries();
    enterShowOpenState();
    setWindowTitle(kCaption + QStringLiteral("  --  Show Date of ") + dm_.currentShowDate);
    entries_->setAutoEdit(dm_.entryAutoEdit);
    panel_->layoutDayPages();
    // Every show opens with deleted entries visible, on its first record.
    dm_.TzDbf1.SetHideDeletedRecs(false);
    dm_.TzDbf1.First();
    entries_->refresh();
    panel_->loadPickLists();
    panel_->showEntry();
    showRecordStatus();
    // A show with entries puts the focus on Find. An empty one shows how to start and focuses Add.
    if (dm_.TzDbf1.RecordCount() > 0) {
        button(QStringLiteral("Fi&nd"))->setFocus();
        return;
    }
    prompter_.message(QStringLiteral("         This is a New (Empty) show.;;      Click the ADD button to begin entering data.;;"
                                     "Be sure to click the SAVE button after the data is inputted."),
                      QString(), Prompter::Mark::Information);
    button(QStringLiteral("&Add"))->setFocus();
}

// --- The show lifecycle --------------------------------------------------------------------------

void TMainForm::FileNew()
{
    // Any open show is closed first, so the dates window starts from the no-show state.
    detachEntries();
    dm_.closeShow();
    enterNoShowState();
    try {
        dm_.openShowDates();
        TShowDatesForm form(dm_, prompter_, TShowDatesForm::Mode::NewShow, this);
        // The dates window in new-show mode may open the show it creates; the code below checks
        // that afterwards.
        if (form.activate())
            runModal_(form);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
    if (showIsOpen())
        afterShowOpened();
}

void TMainForm::FileOpen()
{
    const QString last = dm_.readLastShow();
    FileDialogRequest request;
    request.title = QStringLiteral("Quindle Show Databases");
    request.filter = QStringLiteral("Show Databases  (*.dbf)|*.dbf");
    request.defaultExtension = QStringLiteral("dbf");
    request.folder = dm_.folders().shows();
    // The last show is proposed unless it is recorded as GenDefs::kUnknown.
    request.proposedName = last == GenDefs::kUnknown ? QString() : last;
    request.mustExist = true;
    // The dialog is shown again after each file that is not a show. Cancelling, or any other
    // outcome, ends the loop.
    for (;;) {
        const std::optional<QString> path = prompter_.openFile(request);
        if (!path || openShowPath(*path))
            return;
    }
}

// Returns false only for a file that is not a show. Success, other results and a table error all
// return true, which stops FileOpen's loop.
bool TMainForm::openShowPath(const QString& path)
{
    try {
        const bool wasOpen = showIsOpen();
        // A show already open is detached during the attempt, so a refused file can hand it back
        // as it was.
        if (wasOpen)
            detachEntries();
        const Tdmod::OpenShow result = dm_.openShowFile(path);
        if (result == Tdmod::OpenShow::NotAShow) {
            if (wasOpen)
                attachEntries();
            return false;
        }
        // Only a newly opened show gets the full set-up. Any other result reattaches the show that
        // was open before.
        if (result == Tdmod::OpenShow::Opened)
            afterShowOpened();
        else if (wasOpen)
            attachEntries();
    } catch (const dbf::DbfError& e) {
        // After an error, the no-show state is entered only if no show is left open.
        prompter_.error(QString::fromStdString(e.what()));
        if (!showIsOpen())
            enterNoShowState();
    }
    return true;
}

void TMainForm::FileClose()
{
    // Detached before the table closes, so the data source stops following it.
    detachEntries();
    dm_.closeShow();
    enterNoShowState();
}

void TMainForm::openShowDates()
{
    try {
        dm_.openShowDates();
        // With no show dates recorded, a message is shown and the window does not open.
        if (dm_.ShowDates.RecordCount() == 0) {
            prompter_.message(QStringLiteral("You have not started any Show yet - ;Go to FILE/New Trial"), QString(),
                              Prompter::Mark::Information);
            return;
        }
        TShowDatesForm form(dm_, prompter_, TShowDatesForm::Mode::Maintenance, this);
        if (form.activate())
            runModal_(form);
    } catch (const dbf::DbfError& e) {
        prompter_.error(QString::fromStdString(e.what()));
    }
}

// --- Events --------------------------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent* event)
{
    // The window is centred each time it is shown, then moved by screenOffset_ when that is
    // positive.
    QMainWindow::showEvent(event);
    centreOnScreen(this);
    if (screenOffset_ > 0)
        shiftOnScreen(this, screenOffset_);
}

void TMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Only the window becoming active matters here, not losing focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The team-number word is shown again from armbandsMode_.
        updateTeamNumberLabel();
        // Coming back from a message or dialog in the middle of an entry leaves it as it was.
        const bool browsing = !showIsOpen() || dm_.TzDbf1.state() == dbf::TTzDbf::State::Browse;
        if (browsing) {
            // Pick lists are reloaded only while browsing, so an entry being typed keeps its lists
            // and values.
            panel_->loadPickLists();
            panel_->hideOwnerPickList();
            if (showIsOpen())
                panel_->showEntry();
        }
        // Active is tested first, so the hide flag is read only from an open table.
        command(QStringLiteral("Hide Deletes"))
            ->setText(dm_.TzDbf1.Active() && dm_.TzDbf1.HideDeletedRecs() ? QStringLiteral("Show Deletes")
                                                                            : QStringLiteral("Hide Deletes"));
    }
}

// Menu and button hints go to the first status panel.
bool TMainForm::event(QEvent* event)
{
    // Returning true keeps QMainWindow from also putting the tip in the status bar's message area;
    // the tip goes only to the first panel.
    if (event->type() == QEvent::StatusTip) {
        panels_[0]->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}
