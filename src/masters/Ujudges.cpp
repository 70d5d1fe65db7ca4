/*
 * Builds the judges window on TMasterForm: the menus, a record panel of bound boxes laid out from
 * a table of fields, the button row and a hidden grid over the judges table. The base form runs
 * Find, Add, Edit, Delete, Save and Cancel, and calls back here through the overrides: openTable
 * and prepare when the window opens, order, findName, seek and notFoundText for the Index menu and
 * Find, and showFields for each record shown. Both reports walk the same table, so each does
 * nothing while a record is being edited, and the record on show is refreshed once its window
 * closes. judgeAddressListing and newJudgeListForm supply the address list that the List report
 * shows.
 */
#include "masters/Ujudges.h"

#include "data/Udatamod.h"
#include "data/Uprompter.h"
#include "data/Usettings.h"
#include "masters/Ujudglabels.h"
#include "paperwork/list/Ulistform.h"
#include "ui/Ubound.h"
#include "ui/Udatasource.h"
#include "ui/Ugridmodel.h"
#include "ui/Ukeyprefs.h"
#include "ui/Uwinpos.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The typed boxes in typing order, each with its caption and where it sits: two columns of
// caption and box. The judge number is given by Add and only shown.
struct JudgeBox {
    const char* field;
    const char* caption;
    // upperCase and phone become the box's EditStyle: upper case for the first, kPhoneMask as
    // input mask for the second.
    bool upperCase;
    bool phone;
    // The caption goes in grid column column*2 and the box in column*2+1, so column 1 puts the
    // pair on the right-hand side, in grid columns 2 and 3.
    int row;
    int column;
};
// Row 0 of the left pair is kept for the read-only judge number, so the typed boxes on the left
// start at row 1.
const JudgeBox kBoxes[] = {
    {"first", "First Name", false, false, 1, 0},      {"last", "Last Name", false, false, 2, 0},
    {"address", "Address", false, false, 3, 0},       {"city", "City", false, false, 4, 0},
    {"state", "State / Province", true, false, 5, 0}, {"zip", "Zip Code", true, false, 6, 0},
    {"country", "Country", false, false, 7, 0},       {"phone", "Phone Number", false, true, 0, 1},
    {"workphone", "Work Phone ", false, true, 1, 1},  {"fax", "Fax #", false, true, 2, 1},
    {"email", "E-Mail", false, false, 3, 1},          {"notes", "Notes", false, false, 4, 1},
};
// Blanks are stored for the digits not typed.
const QString kPhoneMask = QStringLiteral("999-999-9999;_");

const QStringList kGridColumns = {
    QStringLiteral("JUDGENUM"), QStringLiteral("FIRST"),     QStringLiteral("LAST"),  QStringLiteral("ADDRESS"),
    QStringLiteral("CITY"),     QStringLiteral("STATE"),     QStringLiteral("ZIP"),   QStringLiteral("COUNTRY"),
    QStringLiteral("PHONE"),    QStringLiteral("WORKPHONE"), QStringLiteral("FAX"),   QStringLiteral("EMAIL"),
    QStringLiteral("NOTES")};

// The Index menu: caption, tag, and what Find asks for (nothing under the judge number).
struct JudgeOrder {
    const char* item;
    const char* tag;
    const char* findName;
};
const JudgeOrder kOrders[] = {
    {"Last Name", "NAME", "Last Name"},
    {"State", "STATE", "State Code"},
    {"Judge #", "JUDGNUM", ""},
};

// Matches without regard to case, so "state" gives the State entry; a tag that matches none, such
// as "ZIP", gives kOrders[0], Last Name.
const JudgeOrder& judgeOrder(const std::string& tag)
{
    for (const JudgeOrder& o : kOrders) {
        if (QString::fromStdString(tag).compare(QLatin1String(o.tag), Qt::CaseInsensitive) == 0)
            return o;
    }
    return kOrders[0];
}

// Find's text as it is searched for and as it is reported: "  smith " becomes "SMITH".
QString soughtText(const QString& answer)
{
    return answer.trimmed().toUpper();
}

}  // namespace

// A function-local static, so the text outlives each released window and is handed to TMasterForm
// by reference every time one is built.
QString& TJudgeForm::lastFindText()
{
    static QString text;
    return text;
}

TJudgeForm::TJudgeForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
    : TMasterForm(dm, dm.Judges, prompter, lastFindText(), 5, parent)
{
    setObjectName(QStringLiteral("Tjudgeform"));
    setWindowTitle(QStringLiteral("Judges Data Base"));

    QMenu* file = addMenu(QStringLiteral("&File"));
    addCommand(file, QStringLiteral("Exit"), [this] { close(); });
    QMenu* index = addMenu(QStringLiteral("&Index"));
    for (const JudgeOrder& o : kOrders)
        addOrder(index, QString::fromLatin1(o.item), QString(), o.tag);
    QMenu* view = addMenu(QStringLiteral("&View"));
    addCommand(view, QStringLiteral("Names in a Grid by Index"), [this] { GridView(true); });
    addCommand(view, QStringLiteral("Single Record"), [this] { GridView(false); });
    QMenu* reports = addMenu(QStringLiteral("&Reports"));
    addCommand(reports, QStringLiteral("List by Current Index"), [this] { ListClick(); });
    addCommand(reports, QStringLiteral("Address Labels"), [this] { LabelsClick(); });
    QMenu* tasks = addMenu(QStringLiteral("&Tasks"));
    addCommand(tasks, QStringLiteral("Pack / Remove Deletes"), [this] { PackClick(); });
    addCommand(tasks, QStringLiteral("Remove All Records From Database"), [this] { RemoveAllClick(); });

    recordPanel_ = new QWidget(this);
    auto* boxes = new QGridLayout(recordPanel_);
    numberBox_ = new QLineEdit(recordPanel_);
    numberBox_->setReadOnly(true);
    numberBox_->setFocusPolicy(Qt::NoFocus);
    boxes->addWidget(new QLabel(QStringLiteral("Judge #   (Auto Assigned)"), recordPanel_), 0, 0);
    boxes->addWidget(numberBox_, 0, 1);
    for (const JudgeBox& b : kBoxes) {
        EditStyle style;
        style.upperCase = b.upperCase;
        if (b.phone)
            style.inputMask = kPhoneMask;
        auto* box = new TDbEdit(*source_, QString::fromLatin1(b.field), prompter_, style, recordPanel_);
        // The object name is the field name, the same name that box() is given, as in box("first")
        // in AddClick.
        box->setObjectName(QString::fromLatin1(b.field));
        boxes->addWidget(new QLabel(QString::fromLatin1(b.caption), recordPanel_), b.row, b.column * 2);
        boxes->addWidget(box, b.row, b.column * 2 + 1);
        boxes_.push_back(box);
    }
    // deleted_ takes the right pair's box cell in row 6, below Notes, a cell that no entry in
    // kBoxes uses.
    boxes->addWidget(deleted_, 6, 3);
    layout_->addWidget(recordPanel_);

    layout_->addLayout(buttonRow({
        {&find_, "&Find ", "Find Record by current index"},
        {&edit_, "&Edit", "Edit Current Record"},
        {&add_, "&Add ", "Add a New Record"},
        {&delete_, "&Delete", "Delete or UnDelete current record"},
        {&save_, "&Save", "Save Changes"},
        {&cancel_, "&Cancel", "Cancel Changes"},
        {&close_, "Cl&ose", ""},
    }));

    setGridModel(new TTableModel(dm_.Judges, prompter_, kGridColumns, this));
    layout_->addWidget(grid_, 1);
    // The window opens on the single record; GridView swaps the grid and the record panel.
    grid_->hide();
    addStatusBar(true);

    keys_ = new KeyboardPrefs(this);
    // The keyboard preferences act on Save and Cancel; which preferences apply is read again in
    // prepare at each opening.
    keys_->setButtons(save_, cancel_);
    resize(760, 420);
    centreOnScreen(this);
}

void TJudgeForm::openTable()
{
    // Every opening starts on the first judge by Last Name, whatever order or record the table was
    // left in before.
    dm_.openJudges();
    dm_.Judges.SetOrderToTag("NAME");
    dm_.Judges.First();
}

void TJudgeForm::prepare()
{
    // The one built-in default is passed for both of read's default arguments.
    const bool keyDefault = defaults::kKeyboardEditingWindows;
    keys_->setPrefs(KeyboardPrefs::read(dm_.settings(), keyDefault, keyDefault));
    find_->setFocus();
}

TMasterForm::Order TJudgeForm::order(const std::string& tag) const
{
    // An unknown tag gives the Last Name entry, so the caption reads "Current Index is Last Name";
    // under JUDGNUM it reads "Current Index is Judge #".
    const JudgeOrder& o = judgeOrder(tag);
    return {o.tag, QStringLiteral("Current Index is ") + QString::fromLatin1(o.item)};
}

void TJudgeForm::GridView(bool on)
{
    // The grid takes the whole window; the record boxes come back with the single record.
    recordPanel_->setVisible(!on);
    grid_->setVisible(on);
    // The grid is reloaded each time it is shown, so it lists the table as it stands at that
    // moment.
    if (on)
        grid_->reload();
}

void TJudgeForm::ListClick()
{
    // The list walks the table; a judge half typed would be posted by the first move.
    if (!dm_.Judges.Active() || editing())
        return;
    auto list = newJudgeListForm(dm_, prompter_, this);
    runModal_(*list);
    // Brings the boxes back in step with the table once the list window has gone.
    showRecord();
}

void TJudgeForm::LabelsClick()
{
    // The label list walks the table too.
    if (!dm_.Judges.Active() || editing())
        return;
    {
        TJudgLabels labels(dm_, prompter_, this);
        labels.setModalRunner(runModal_);
        runModal_(labels);
    }
    showRecord();
}

// --- Showing -----------------------------------------------------------------------------------------

void TJudgeForm::showFields(bool marked)
{
    const dbf::TTzDbf& t = dm_.Judges;
    // While the table is closed the box stays empty.
    numberBox_->setText(t.Active() ? QString::fromStdString(t.AsString("judgenum")).trimmed() : QString());
    // The Delete button names what it will do: on a marked record it reads UnDelete.
    delete_->setText(marked ? QStringLiteral("Un&Delete") : QStringLiteral("&Delete"));
    showMarkedLook(marked, {numberBox_});
}

// --- Commands ----------------------------------------------------------------------------------------

QString TJudgeForm::findName() const
{
    // The Judge # order has an empty Find name in kOrders.
    return QString::fromLatin1(judgeOrder(dm_.Judges.CurrentTag()).findName);
}

bool TJudgeForm::seek(const QString& answer)
{
    dbf::TTzDbf& t = dm_.Judges;
    // Example: on record 7, a miss that leaves the table on record 12 goes back to 7; a hit stays
    // where Find put it, and with no record before (0) nothing is put back.
    const int before = t.RecNo();
    const bool found = t.Find(soughtText(answer).toStdString());
    // After a miss the table's position is not to be relied on.
    if (!found && before > 0 && t.RecNo() != before)
        t.Go(before);
    return found;
}

QString TJudgeForm::notFoundText(const QString& answer) const
{
    // Under State, the answer " oh" gives "Could not find State Code OH".
    return QStringLiteral("Could not find ") + findName() + QLatin1Char(' ') + soughtText(answer);
}

void TJudgeForm::AddClick()
{
    // The number comes from dm_.nextJudgeNumber at the moment of adding; the number box is
    // read-only and takes no focus, so it cannot be typed into.
    addNumbered("judgenum", [this] { return dm_.nextJudgeNumber(); }, box(QStringLiteral("first")));
}

void TJudgeForm::EditClick()
{
    editCurrent(box(QStringLiteral("first")));
}

QString TJudgeForm::removeAllQuestion() const
{
    return QStringLiteral("Are you sure you want to permanently remove all Judges?");
}

// --- The address list --------------------------------------------------------------------------------

Listing judgeAddressListing(dbf::TTzDbf& judges)
{
    Listing listing;
    // The blank line comes first even when the table is closed, and is then the whole list.
    listing.addBlank();
    if (!judges.Active())
        return listing;
    const auto field = [&judges](const char* name) { return QString::fromStdString(judges.AsString(name)).trimmed(); };
    const int recNo = judges.RecNo();
    // The walk stops at Eof or at record number 0, and the starting record is gone back to only
    // when there was one (recNo above 0).
    for (judges.First(); !judges.Eof() && judges.RecNo() != 0; judges.Next()) {
        if (judges.Deleted())
            continue;
        // Each line is "first last", two spaces and a tab, phone, a tab, "address  city, state
        // zip", a tab and e-mail, every field trimmed.
        listing.addLine(field("first") + QLatin1Char(' ') + field("last") + QStringLiteral("  \t") + field("phone")
                        + QLatin1Char('\t') + field("address") + QStringLiteral("  ") + field("city")
                        + QStringLiteral(", ") + field("state") + QStringLiteral("  ") + field("zip")
                        + QLatin1Char('\t') + field("email"));
    }
    if (recNo > 0)
        judges.Go(recNo);
    return listing;
}

std::unique_ptr<TListForm> newJudgeListForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
{
    ListFormOptions options;
    options.caption = QStringLiteral("List of Judges");
    options.filter = QStringLiteral("Text files (*.txt)|*.txt");
    options.defaultExtension = QStringLiteral("txt");
    options.richText = false;
    options.printTitle = QStringLiteral("Judge's Address List");
    options.aboutButton = true;
    options.closeCaption = QStringLiteral("Done");
    // The lambda holds dm by reference and builds the lines afresh from the table whenever the
    // list form calls it, in whatever order the table has then, so dm must outlive the form.
    return std::make_unique<TListForm>(
        options, [&dm](Listing& listing) { listing.lines = judgeAddressListing(dm.Judges).lines; }, prompter,
        dm.settings(), parent);
}
