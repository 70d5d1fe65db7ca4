#pragma once

// TRallyBookForm2: "Print Rally Score Report Sheets ", where the secretary picks a day and one
// class run of it and previews (and from the preview prints or saves) the class's judge's book,
// with or without the recorded scores, the dogs marked absent at the ring struck through if asked. Opened modally from the main window for a show with
// entries; closing it closes the results table and re-arms the judge look-up's message.

#include <QDialog>

#include <functional>

class Prompter;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabBar;
class Tdmod;

class TRallyBookForm2 : public QDialog {
public:
    // Shows a modal window (the preview); exec() unless a test puts in its own.
    using ModalRunner = std::function<int(QDialog&)>;

    // dm (with a show open) and prompter outlive the window.
    TRallyBookForm2(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);

    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

    QTabBar* dayTabs() const { return days_; }
    QListWidget* classList() const { return classes_; }
    QRadioButton* resultsYes() const { return resultsYes_; }
    QCheckBox* strikeAbsentBox() const { return strike_; }
    QPushButton* previewButton() const { return preview_; }
    // The class key of the selected line; empty when none is selected.
    QString selectedClass() const;
    int selectedDay() const;

    void DayChange(int index);
    void PreviewPrintClick();
    void CloseClick();

protected:
    void done(int result) override;

private:
    Tdmod& dm_;
    Prompter& prompter_;
    ModalRunner runModal_;
    QTabBar* days_ = nullptr;
    QListWidget* classes_ = nullptr;
    QRadioButton* resultsYes_ = nullptr;
    QCheckBox* strike_ = nullptr;
    QPushButton* preview_ = nullptr;
    QLabel* busy_ = nullptr;
};
