#pragma once

// The trial recap sheet: one page per class that goes with the class's score reporting sheets
// to the sanctioning organisation. TRecapForm1 fills it for one class of one day from the open
// show; TBlankRecapForm1 prints it empty for filling in by hand.
//
// The officials' names come from gendefs.ini each time the window is opened from the main
// menu; what is typed over them prints on every sheet of that visit and is kept only by the
// window's Save buttons.

#include "data/Usettings.h"
#include "data/Ulookups.h"
#include "paperwork/print/Udayclasses.h"
#include "paperwork/print/Upagemodel.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class Prompter;
class QButtonGroup;
class QLineEdit;
class QListWidget;
class QTabBar;
class Tdmod;

// "Judge's Class?": Yes circles Y and leaves the judge and the count blank; Blank circles
// neither letter.
enum class JudgesClass { Yes, No, Blank };

// The officials printed on the sheet, in the order the window shows them.
struct RecapNames {
    QString contact, representative, secretary, desk, timer, scorer;
};

// The settings keys of the names the window can save (the secretary's is kept in the defaults).
inline const QString kRecapContactKey = QStringLiteral("ContactName");
inline const QString kRecapRepKey = QStringLiteral("RepName");
inline const QString kRecapDeskKey = QStringLiteral("DeskName");
inline const QString kRecapTimerKey = QStringLiteral("TimerName");
inline const QString kRecapScorerKey = QStringLiteral("ScorerName");

// The names as gendefs.ini holds them now: the saved recap names trimmed, the secretary's
// name ("Unknown" when never entered).
RecapNames savedRecapNames(const GenDefs& settings);

// Every text the sheet prints, blank where nothing is to be written in.
struct RecapSheet {
    QString trialDate, trialNumber, level, host, judge, totalTeams;
    RecapNames names;
    // Which letter is circled: 'Y', 'N' or none (a null QChar).
    QChar circled;
};

// "Day 1 - Sat": the caption of a day's tab.
QString recapDayCaption(Tdmod& dm, int day);

// The message for an entry of the class that has no team number, which the count leaves out.
QString uncountedEntryMessage(int day, int recNo);
// Entries of the open show (not marked deleted) in the class on that day, divisions combined,
// with a team number; each one without is told through the prompter and not counted.
int countClassEntries(Tdmod& dm, int day, const QString& classKey, Prompter& prompter);

// The sheet of one class: date, run, level, host, judge (blank for the judge's own class) and
// the count (blank unless wanted and not the judge's class).
RecapSheet classRecapSheet(Tdmod& dm, int day, const QString& classKey, const RecapNames& names, bool counts,
                           JudgesClass judgesClass);
// The blank sheet: nothing but, when asked for, the club's and the secretary's names as the
// settings hold them now.
RecapSheet blankRecapSheet(const GenDefs& settings, bool clubName, bool secretaryName);

// The sheet laid out on one Letter page.
PageModel recapPages(const RecapSheet& sheet);

inline const QString kRecapTitle = QStringLiteral("Trial Recap Sheets");

// TRecapForm1, "Trial Recap Sheet By Class".
class TRecapForm1 : public QDialog {
public:
    using ModalRunner = std::function<int(QDialog&)>;

    // dm (with a show open) and prompter outlive the window.
    TRecapForm1(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

    // Opening from the main menu: the saved names back in the boxes, the first day's classes.
    void activate();

    // The names as the boxes show them now.
    RecapNames names() const;
    QLineEdit* nameBox(int index) const { return boxes_[static_cast<std::size_t>(index)]; }
    QTabBar* dayTabs() const { return days_; }
    QListWidget* classList() const { return classes_; }
    void setCounts(bool counts);
    void setJudgesClass(JudgesClass choice);
    // The class of the list at row, selected.
    void selectClass(int row);

    // Saves one name box (0 contact, 1 representative, 3 desk, 4 timer, 5 scorer).
    void SaveNameClick(int index);
    // The sheet of the selected class to the preview; the one laid out last stays for tests.
    void PreviewClick();
    const PageModel& lastPages() const { return last_; }

private:
    void fillClasses(int day);

    Tdmod& dm_;
    Prompter& prompter_;
    ModalRunner runModal_;
    std::array<QLineEdit*, 6> boxes_{};
    QButtonGroup* counts_ = nullptr;
    QButtonGroup* judgesClass_ = nullptr;
    QTabBar* days_ = nullptr;
    QListWidget* classes_ = nullptr;
    std::vector<ClassRun> offered_;
    PageModel last_;
};

// TBlankRecapForm1, "Print a Blank Recap Sheet". Made for each use; it keeps its place in
// gendefs.ini under its class name.
class TBlankRecapForm1 : public QDialog {
public:
    using ModalRunner = std::function<int(QDialog&)>;

    TBlankRecapForm1(GenDefs settings, Prompter& prompter, QWidget* parent = nullptr);
    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

    void setClubName(bool yes);
    void setSecretaryName(bool yes);
    void PreviewClick();
    const PageModel& lastPages() const { return last_; }

private:
    GenDefs settings_;
    Prompter& prompter_;
    ModalRunner runModal_;
    QButtonGroup* club_ = nullptr;
    QButtonGroup* secretary_ = nullptr;
    PageModel last_;
};

// The recap sheets of the classes of one day of the open show (every class of the day when
// none are given) as one PDF, with the saved names; a blank sheet instead when blank is set.
struct RecapPrint {
    int day = 1;
    QStringList classKeys;
    bool counts = true;
    JudgesClass judgesClass = JudgesClass::No;
    bool blank = false;
    bool blankClub = false;
    bool blankSecretary = false;
};
// An error text, or an empty text when the file was written. Class keys not offered that day
// are refused before anything is written. Messages go to the data module's prompter.
QString writeRecapPdf(Tdmod& dm, const RecapPrint& print, const RecapNames& names, const QString& pdfPath);
