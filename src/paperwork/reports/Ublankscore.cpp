/*
 * A modal dialog that asks two questions about a blank judge's book page and then previews it. The
 * constructor builds two radio groups through addChoice and keeps only the one button of each that
 * PreviewClick reads: "Initials only" from the page format group and "Yes" from the club group.
 * PreviewClick turns those two answers into a BlankSheet and a flag, has blankScoreSheetPages lay
 * the pages out, and shows them through runModal_, which runs exec() unless setModalRunner
 * replaced it.
 */
#include "paperwork/reports/Ublankscore.h"

#include "data/Udatamod.h"
#include "paperwork/print/Upreview.h"
#include "paperwork/reports/Ujudgesbook.h"
#include "ui/Uwinpos.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// A radio group of two choices with `checked` set; returns the two buttons.
std::pair<QRadioButton*, QRadioButton*> addChoice(QVBoxLayout& layout, const QString& caption, const QString& first,
                                                  const QString& second, int checked, QWidget* parent)
{
    auto* group = new QGroupBox(caption, parent);
    auto* one = new QRadioButton(first, group);
    auto* other = new QRadioButton(second, group);
    (checked == 0 ? one : other)->setChecked(true);
    auto* column = new QVBoxLayout(group);
    column->addWidget(one);
    column->addWidget(other);
    layout.addWidget(group);
    return {one, other};
}

}  // namespace

TBlankScoreForm1::TBlankScoreForm1(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), dm_(dm), prompter_(prompter), runModal_([](QDialog& dialog) { return dialog.exec(); })
{
    setObjectName(QStringLiteral("TBlankScoreForm1"));
    setWindowTitle(QStringLiteral("Print a Blank Score Report Sheet"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("Show Date, Class and Judge Info must be manually entered onto the form when used."), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    // Only the second button is kept: the two sit in one group, so "Full Signatures" is simply the
    // case where "Initials only" is not checked.
    initials_ = addChoice(*layout, QStringLiteral("Which Page Format?  "), QStringLiteral("Page 1  (Full Signatures)"),
                          QStringLiteral("Page 2  (Initials only)"), 0, this)
                    .second;
    // The club question starts at "No" (checked is 1), and only "Yes" is kept for PreviewClick to
    // test.
    clubYes_ = addChoice(*layout, QStringLiteral("Include Club Name?  "), QStringLiteral("Yes"), QStringLiteral("No"), 1, this)
                   .first;

    auto* buttons = new QHBoxLayout;
    auto* preview = new QPushButton(QStringLiteral("Preview"), this);
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    for (QPushButton* b : {preview, done}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(preview, &QPushButton::clicked, this, &TBlankScoreForm1::PreviewClick);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    resize(380, 260);
    // The keeper is parented to the dialog and keyed by objectName(), so setObjectName above must
    // run before this line.
    new WindowPositionKeeper(this, dm_.settings(), objectName());
}

void TBlankScoreForm1::PreviewClick()
{
    const BlankSheet sheet = initials_->isChecked() ? BlankSheet::InitialsOnly : BlankSheet::FullSignatures;
    TPreviewForm preview(blankScoreSheetPages(dm_, sheet, clubYes_->isChecked()), prompter_, dm_.settings(),
                         kJudgesBookTitle, this);
    // The preview is a local, so runModal_ must block until it closes; it is destroyed when
    // PreviewClick returns.
    runModal_(preview);
}
