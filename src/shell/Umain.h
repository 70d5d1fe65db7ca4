#pragma once

// TMainForm: the program's only top-level window. It holds the open show, shows its entries,
// and opens every other window from its menu.

#include <QHash>
#include <QMainWindow>
#include <QProcess>

#include <functional>

class Prompter;
class QAction;
class QDialog;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class TDataSource;
class KeyboardPrefs;
struct EntryOrder;
class TDbNavigator;
class TEntryPanel;
class TOwnerEditForm;
class Tdmod;
enum class LabelKind;
namespace transfer {
enum class Medium;
}

class TMainForm : public QMainWindow {
public:
    TMainForm(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The command with this caption ("&New Show", "Gate Steward Sheets"), or with its submenu
    // in front ("Jump Heights Only/Descending"); nullptr when none.
    QAction* command(const QString& caption) const;
    // The top-level menus, by title ("&File", "&Index", ...).
    QMenu* menu(const QString& title) const;
    // The buttons of the tool bar by caption ("&Add", "&Save", "E&xit", ...).
    QPushButton* button(const QString& caption) const;
    // Text of a status-bar panel (0 hints, 1 show, 2 record, 3 order).
    QString statusText(int panel) const;
    QTabWidget* dayPages() const;
    TEntryPanel* panel() const { return panel_; }
    // The team-number mode as shown beside "#'s assigned ", and whether it is shown.
    QString teamNumberModeText() const;
    bool teamNumberModeShown() const;
    bool showIsOpen() const;

    // How a modal window is run. The program runs it with exec(); tests put in a runner that
    // works the window's controls and closes it.
    using ModalRunner = std::function<int(QDialog&)>;
    void setModalRunner(ModalRunner runner);

    // The show lifecycle.
    void FileNew();
    void FileOpen();
    // Starts another program ("Open the Sample Show" starts the program on the sample folder);
    // false when it could not be started. Tests put in one that records the call.
    using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
    void setProgramStarter(ProgramStarter starter) { startProgram_ = std::move(starter); }
    // How far the window stands right of and below the centre of the screen, where it puts
    // itself each time it is shown: a second program (the sample show) does not hide the first.
    void setScreenOffset(int pixels) { screenOffset_ = pixels; }
    // The first start: what a program folder without a secretary's data shows.
    QWidget* firstStartPanel() const { return firstStart_; }
    // Opens a show file as Open Existing Show does once one is chosen. False when it is not a
    // show this folder's show dates define (told), so that another can be chosen.
    bool openShowPath(const QString& path);
    void FileClose();
    // Orders, find, deletes and pack.
    void FindClick();
    void HideDeletesClick();
    void PackClick();
    // Tools > Defaults: the show is closed first; the preferences are read again afterwards.
    void DefaultsClick();
    void OwnersClick();
    void ClassCountsClick();
    // Reports > KSRV Trial Reports: the judge's book of a class, or a blank sheet.
    void ScoreReportClick();
    void BlankScoreReportClick();
    void GateSheetsClick();
    // Reports > Print Posting Results Of Placements: the show's results are open while the
    // window is.
    void PostingClick();
    // Reports > Labels > Score Sheet Labels, once the club name is known.
    void ScoreLabelsClick();
    // Tasks > Input Actual Scores, once a show is open.
    void InputScoresClick();
    // Tasks > Check-In at the Ring: the steward's marks of each class run.
    void CheckInClick();
    // Reports > KSRV Trial Reports: the recap sheet of a class, with the saved names put back,
    // or a blank one.
    void RecapClick();
    void BlankRecapClick();
    // Reports > Verify Data Input: the report in that order; the entries' order is kept.
    void VerifyClick(bool byOwnerName);
    // Reports > List of Team #'s (with count) for Judging Schedule.
    void JudgingScheduleClick();
    void LabelsClick(LabelKind kind);
    void GridClick();
    void BreedsClick();
    void JudgesClick();
    // Databases > Mailing List; processing a show there may close and reopen the open show.
    void MailingListClick();
    // Reports > Labels > Entry Address Labels, Return Address Labels.
    void AddressLabelsClick(bool returnLabels);
    // Databases > Dog Master: on the current entry's dog; the entry is shown again afterwards.
    void DogMasterClick();
    // Databases > Judge Assignments and Tasks > Specify Judge Assignments, for the open show.
    void JudgeAssignmentsClick();
    // Tasks > Assign Team Numbers; afterwards the entries in Last Name order from the first.
    void TeamNumbersClick();
    // Tools > Transfer a Show between PC's: To a Disk / To a File… write the open show (opened
    // first when none is); From a Disk / From a File… close the show and read one in.
    void TransferToClick(transfer::Medium medium);
    void TransferFromClick(transfer::Medium medium);
    void ImportEntriesClick();
    void UndoImportClick();
    // After a command closed the show and opened it again: the entries shown as before.
    void afterShowReopened(const std::string& tag, bool hideDeletes);

protected:
    void showEvent(QShowEvent* event) override;
    // Exit, however it is asked for, first settles an entry being typed: saved by the panel's
    // rules, thrown away, or the program stays.
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildToolBar();
    void buildMenus();
    void buildStatusBar();
    QMenu* addMenu(const QString& title);
    QAction* addCommand(QMenu* menu, const QString& caption);
    void wireCommands();

    void enterNoShowState();
    void enterShowOpenState();
    void attachEntries();
    void detachEntries();
    void followEntryState();
    void showRecordStatus();
    void wirePanel();
    void afterShowOpened();
    void readPreferences();
    void updateTeamNumberLabel();

    void openShowDates();
    void openTool(const QString& caption);
    bool openSmallTool(const QString& caption);
    QAction* orderAction(const EntryOrder& order) const;
    void setEntryOrder(const EntryOrder& order);
    // Every command that moves the entry table passes here first: an entry being typed is saved
    // the panel's way, and false (the command does not run) when that save is refused.
    bool entrySettled();
    // Commands that need entries; false (after telling the user) when the show has none.
    bool hasEntries();
    // The three ways on from a first start: the sample show, the defaults, a new show.
    QWidget* buildFirstStart(QWidget* parent);
    // No show, dog, owner or show date yet.
    bool holdsNoData() const;
    // The first-start page shows while the folder holds no data, and goes once it does.
    void showFirstStartIfEmpty();
    void SampleShowClick();
    // Commands that print for exhibitors need the club and secretary in the defaults.
    bool clubAndSecretaryKnown(bool warnOnlyForClub);

    Tdmod& dm_;
    Prompter& prompter_;
    ModalRunner runModal_;
    TDataSource* entries_ = nullptr;
    TDbNavigator* navigator_ = nullptr;
    KeyboardPrefs* keys_ = nullptr;
    QHash<QString, QAction*> commands_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QPushButton*> buttons_;
    QList<QLabel*> panels_;
    QLabel* teamNumberCaption_ = nullptr;
    QLabel* teamNumberMode_ = nullptr;
    QList<QAction*> teamNumberLabels_;
    QStackedWidget* centre_ = nullptr;
    QWidget* firstStart_ = nullptr;
    ProgramStarter startProgram_ = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    TEntryPanel* panel_ = nullptr;
    TOwnerEditForm* ownerEdit_ = nullptr;
    int screenOffset_ = 0;
    QString armbandsMode_;
    QString lastFind_;   // the last text Find looked for
};

// A command's caption as the user reads it: "&&" shows "&", a single "&" marks the accelerator.
QString plainCaption(const QString& caption);
