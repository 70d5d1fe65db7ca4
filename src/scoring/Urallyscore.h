#pragma once

// TRallyScoresForm1, "Input/Update Rally Scores": the secretary picks a day and a class run,
// loads its entries as result rows, types each dog's run time, run-off marks and score (every
// cell saved as it is left, through the save rules of Uresults), calculates the placings and
// prints the judge's book with results, the posting of placements and the ribbon labels.
//
// The window holds the show's results table open while it is shown, restricted to the loaded
// class, and the windows it opens itself (previews, the ribbon labels) read those same rows;
// the class stays loaded when they close. Closing the window posts a pending edit and closes
// the results table.

#include <QDialog>
#include <QString>

#include <functional>

class Prompter;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTableView;
class TDataSource;
class TDbNavigator;
class TScoreGrid;
class TScoreModel;
class Tdmod;
struct PageModel;
struct PrintRequest;

inline const QString kScoreWindowTitle = QStringLiteral("Input/Update Rally Scores");
inline const QString kNoClassLoadedText = QStringLiteral("You must Select A Class and Load the Entries!");
inline const QString kFindByPlacingsText = QStringLiteral("Sorry - can't do a find by Placings");

class TRallyScoresForm1 : public QDialog {
public:
    using ModalRunner = std::function<int(QDialog&)>;
    using PrintSink = std::function<bool(const PageModel&, const PrintRequest&)>;

    enum class Index { TeamNumber, Placings, RegNumber };
    // The grid's columns, in order.
    enum Column { RegColumn, BreedColumn, TeamColumn, DivisionColumn, TieColumn, RunTimeColumn, ScoreColumn,
                  QualifiedColumn, PlaceColumn };

    // dm has a show open; dm and prompter outlive the window.
    TRallyScoresForm1(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);
    ~TRallyScoresForm1() override;

    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }
    void setPrintSink(PrintSink sink) { printSink_ = std::move(sink); }

    // Starts over: results table open for the show with the save rules attached, day 1, no
    // class loaded, the first instructions. Done when the window is first shown.
    void startOver();

    bool classLoaded() const { return loaded_; }
    int loadedDay() const { return loadedDay_; }
    QString loadedClassKey() const { return loadedKey_; }
    Index index() const { return index_; }

    QTabBar* dayTabs() const { return tabs_; }
    QComboBox* classBox() const { return classes_; }
    QPushButton* loadButton() const { return load_; }
    QTableView* grid() const;
    QPlainTextEdit* instructions() const { return instructions_; }
    QLabel* selectLabel() const { return select_; }
    // The three panels of the status bar: "Show # ...", "Rec # ... / ...", "Current Index = ...".
    QString showText() const;
    QString recordText() const;
    QString indexText() const;
    QAction* action(const QString& caption) const;

    void LoadEntriesClick();
    void FindClick();
    void GoToArmbandClick();
    void CalculatePlacingsClick();
    void PrintTrialReportClick();
    void PrintPlacingsClick();
    void PrintRibbonLabelsClick();
    void ExportResultsClick();
    void ImportScoresClick();
    void setIndex(Index index);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void makeMenus();
    void dayChosen(int tab);
    void setLoaded(bool loaded);
    void attachRules();
    void detachRules();
    void finish();
    void updateStatus();
    void reloadGrid();
    void showPendingMessage();
    // Finds the input in the current order (Team # or KSRV #); false after telling the miss.
    bool findIn(Index order, const QString& subject);
    // Lays out a document of the loaded class and previews it; then back to team-number order.
    void printClass(const std::function<PageModel()>& lay, const QString& title);

    Tdmod& dm_;
    Prompter& prompter_;
    ModalRunner runModal_;
    PrintSink printSink_;
    bool started_ = false;
    bool loaded_ = false;
    int loadedDay_ = 0;
    QString loadedKey_;
    Index index_ = Index::TeamNumber;
    QString pendingMessage_;
    bool rulesAttached_ = false;

    TDataSource* source_ = nullptr;
    TDbNavigator* navigator_ = nullptr;
    TScoreModel* model_ = nullptr;
    TScoreGrid* grid_ = nullptr;
    QWidget* noGrid_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QComboBox* classes_ = nullptr;
    QPushButton* load_ = nullptr;
    QLabel* select_ = nullptr;
    QPlainTextEdit* instructions_ = nullptr;
    QList<QLabel*> panels_;
    QPushButton* find_ = nullptr;
    QPushButton* goTo_ = nullptr;
    QPushButton* calculate_ = nullptr;
    QPushButton* printReport_ = nullptr;
    QPushButton* printPlacings_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QMenu* reports_ = nullptr;
    QMenu* tasks_ = nullptr;
    QAction* indexActions_[3] = {};
};
