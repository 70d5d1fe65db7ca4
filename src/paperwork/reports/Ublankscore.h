#pragma once

// TBlankScoreForm1: "Print a Blank Score Report Sheet", a judge's book page with nothing
// filled in, for a class whose date, judge and level are written on by hand: the first page
// with the full signatures or the "Page 2" of initials, with or without the club name. Made
// for each use; it keeps its place in gendefs.ini.

#include <QDialog>

#include <functional>

class Prompter;
class QRadioButton;
class Tdmod;

class TBlankScoreForm1 : public QDialog {
public:
    // Shows a modal window (the preview); exec() unless a test puts in its own.
    using ModalRunner = std::function<int(QDialog&)>;

    // dm and prompter outlive the window.
    TBlankScoreForm1(Tdmod& dm, Prompter& prompter, QWidget* parent = nullptr);

    void setModalRunner(ModalRunner runner) { runModal_ = std::move(runner); }

    QRadioButton* initialsPage() const { return initials_; }
    QRadioButton* clubNameYes() const { return clubYes_; }

    void PreviewClick();

private:
    Tdmod& dm_;
    Prompter& prompter_;
    ModalRunner runModal_;
    QRadioButton* initials_ = nullptr;
    QRadioButton* clubYes_ = nullptr;
};
