/*
 * A dialog that finds a first-version data folder and imports its ticked tables. activate resets
 * it: no import folder, Import Data disabled, results hidden. BrowseClick runs the folder chooser
 * through runModal_ and records the choice only when it is a directory, which enables Import Data.
 * ImportDataClick passes the tick flags to importold::importTables, shows a count for each table
 * that gained records, then disables itself and turns Cancel into Close.
 */
#include "transfer/Uimportoldform.h"

#include "data/Udatamod.h"
#include "transfer/Ufolderbrowse.h"
#include "transfer/Uimportold.h"
#include "ui/Ucaptions.h"
#include "ui/Uwinpos.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shown in black once Browse has found a folder; kNoSetPlace is the red text activate shows.
const QString kFound = QStringLiteral("Version 1x has been found on this machine in this folder.");
// The first version's installer put its data in one folder on Windows; here it has no set place.
const QString kNoSetPlace =
    QStringLiteral("Version 1x has no set folder on this computer: find the folder that holds its data with Browse.");
const QString kImportNow = QStringLiteral("Click the IMPORT DATA button to convert the data.");
const QString kBrowseNow = QStringLiteral("Click the Browse button to find the correct folder.");

}  // namespace

// runModal_ defaults to exec(); setModalRunner can swap it so the chooser runs without a real
// modal loop.
TImportOldForm1::TImportOldForm1(Tdmod& dm, Prompter& prompter, QWidget* parent, const QString& startFolder)
    : QDialog(parent), dm_(dm), prompter_(prompter), runModal_([](QDialog& dialog) { return dialog.exec(); }),
      startFolder_(startFolder)
{
    setObjectName(QStringLiteral("TImportOldForm1"));
    setWindowTitle(QStringLiteral("Import Master Databases From Version 1x"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral("This Option will Import data from Version 1x for specific databases only as "
                                           "indicated below.  \nIndividual Shows CANNOT be converted.    "),
                            this);
    note->setStyleSheet(QStringLiteral("background: aqua; color: black; padding: 4px;"));
    note->setWordWrap(true);
    layout->addWidget(note);

    layout->addWidget(new QLabel(QStringLiteral("Quindle Trial Secretary Version 1x Folder:"), this));
    auto* folderRow = new QHBoxLayout;
    folderBox_ = new QLineEdit(this);
    // The folder is chosen with Browse only, so what is shown is always what is imported from.
    folderBox_->setReadOnly(true);
    folderBox_->setFocusPolicy(Qt::ClickFocus);
    browse_ = new QPushButton(QStringLiteral("Browse"), this);
    folderRow->addWidget(folderBox_, 1);
    folderRow->addWidget(browse_);
    layout->addLayout(folderRow);

    status_ = boldLabel(QString(), this);
    status_->setWordWrap(true);
    layout->addWidget(status_);
    instruction_ = new QLabel(this);
    layout->addWidget(instruction_);

    auto* which = new QLabel(
        QStringLiteral("The following Databases from Quindle Trial Secretary Version 1x will be Imported (unless not checked):"),
        this);
    which->setWordWrap(true);
    layout->addWidget(which);
    auto* grid = new QGridLayout;
    int row = 0;
    // One tick box and one hidden result label per oldTables() entry, in the same order. Index i
    // in ticks_, results_ and the import results therefore always names the same table.
    for (const importold::OldTable& table : importold::oldTables()) {
        auto* tick = new QCheckBox(table.caption, this);
        tick->setChecked(true);
        auto* result = new QLabel(QStringLiteral("Recs Added = "), this);
        result->hide();
        grid->addWidget(tick, row, 0);
        grid->addWidget(result, row, 1);
        ticks_.push_back(tick);
        results_.push_back(result);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    grid->setContentsMargins(24, 0, 0, 0);
    layout->addLayout(grid);

    // The placeholder is shown only until the callback in ImportDataClick writes the first file
    // name.
    processing_ = boldLabel(QStringLiteral("Processing XXXX"), this);
    processing_->hide();
    layout->addWidget(processing_);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    import_ = new QPushButton(QStringLiteral("Import Data"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton* b : {browse_, import_, cancel_})
        b->setAutoDefault(false);
    buttons->addWidget(import_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    connect(browse_, &QPushButton::clicked, this, &TImportOldForm1::BrowseClick);
    connect(import_, &QPushButton::clicked, this, &TImportOldForm1::ImportDataClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 440);
    // objectName must be set before this line, because it is passed here along with the settings.
    new WindowPositionKeeper(this, dm_.settings(), objectName());
}

void TImportOldForm1::setStatus(const QString& text, bool red)
{
    status_->setText(text);
    QPalette look = status_->palette();
    // Red for the no-folder prompt, black once a folder is found.
    look.setColor(QPalette::WindowText, red ? QColor(Qt::red) : QColor(Qt::black));
    status_->setPalette(look);
}

void TImportOldForm1::activate()
{
    // With importFolder_ empty, ImportDataClick returns at once, so nothing can be imported before
    // Browse.
    importFolder_.clear();
    folderBox_->setText(QDir::toNativeSeparators(startFolder_));
    import_->setEnabled(false);
    for (QLabel* result : results_)
        result->hide();
    setStatus(kNoSetPlace, true);
    instruction_->setText(kBrowseNow);
    browse_->setFocus();
}

void TImportOldForm1::BrowseClick()
{
    // The chooser starts at the last folder found, or at startFolder_ before any.
    TFolderBrowseForm1 chooser(dm_.settings(), importFolder_.isEmpty() ? startFolder_ : importFolder_, this);
    chooser.setCaptionLine(QStringLiteral("Version 1x of Quindle Trial Secretary"));
    if (runModal_(chooser) != QDialog::Accepted)
        return;
    const QString folder = chooser.currentFolder();
    folderBox_->setText(QDir::toNativeSeparators(folder));
    // The box shows the chosen path either way. A path that is not a directory leaves
    // importFolder_, the status and the button as they were.
    if (!QFileInfo(folder).isDir())
        return;
    importFolder_ = folder;
    setStatus(kFound, false);
    instruction_->setText(kImportNow);
    import_->setEnabled(true);
    import_->setFocus();
}

void TImportOldForm1::ImportDataClick()
{
    if (importFolder_.isEmpty())
        return;
    // Flags follow the tick boxes in order. Unticking Judges gives {true, true, false, true,
    // true}, so importTables skips index 2 and its result stays NotTicked.
    std::vector<bool> ticked;
    for (const QCheckBox* tick : ticks_)
        ticked.push_back(tick->isChecked());
    processing_->show();
    const auto processing = [this](const QString& fileName) {
        processing_->setText(QStringLiteral("Processing ") + fileName);
        // Repaints the label between tables, with user input held back while the import runs.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const std::vector<importold::ImportResult> outcome =
        importold::importTables(dm_, importFolder_, ticked, prompter_, processing);
    for (std::size_t i = 0; i < outcome.size() && i < results_.size(); ++i) {
        // Missing and Refused tables were already reported through the prompter, so their result
        // lines stay hidden.
        if (outcome[i].outcome != importold::ImportResult::Outcome::Added)
            continue;
        results_[i]->setText(outcome[i].resultLine());
        results_[i]->show();
    }
    processing_->hide();
    // A second run would append the same records again, so Import Data stays off after one run.
    import_->setEnabled(false);
    cancel_->setText(QStringLiteral("Close"));
    cancel_->setFocus();
}
