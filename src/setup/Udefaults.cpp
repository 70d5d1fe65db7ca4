/*
 * Builds and runs the options dialog over a GenDefs settings object. The constructor lays out six
 * tab pages, load() copies the stored values into the controls, and each user edit calls changed()
 * to enable Apply. ApplyClick first checks and pads the team-number start through checkStartBox,
 * then writes every setting, and leaves Apply enabled if the start is refused or any write fails;
 * OkayClick reads that state to decide whether to close. The start-number padding and the
 * phone-mask round trip are free functions in defaultsdlg that take the box or text as arguments,
 * and the phone value as loaded is kept in storedPhone_ between load and apply.
 */
#include "setup/Udefaults.h"

#include "data/Uprompter.h"
#include "data/Usettings.h"
#include "data/Utexts.h"
#include "setup/Uteamnumbers.h"
#include "ui/Ukeyprefs.h"
#include "ui/Uwinpos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace defaultsdlg {

// A start read as 7 comes back as "0007" with 4 digits and as "007" with 3 or 5 digits, because
// any digits value other than 4 pads to 3. The width is only a minimum, so 16004 stays "16004".
std::optional<QString> paddedStart(const QString& text, int digits)
{
    const std::optional<int> start = teamNumberStart(text);
    if (!start)
        return std::nullopt;
    return QStringLiteral("%1").arg(*start, digits == 4 ? 4 : 3, 10, QLatin1Char('0'));
}

std::optional<QString> checkedStart(const QString& text, int digits, Prompter& prompter)
{
    std::optional<QString> padded = paddedStart(text, digits);
    // The message quotes the trimmed text, and nothing is shown when padding succeeds.
    if (!padded)
        prompter.information(QStringLiteral("The start number \"%1\" is not a number.").arg(text.trimmed()));
    return padded;
}

// On refusal the box keeps the text as typed and takes the focus back. On success the padded text
// replaces it, so a start read as 5 shows as "005" with 3 digits.
bool checkStartBox(QLineEdit& box, int digits, Prompter& prompter)
{
    const std::optional<QString> padded = checkedStart(box.text(), digits, prompter);
    if (!padded) {
        box.setFocus();
        return false;
    }
    box.setText(*padded);
    return true;
}

namespace {

// Keeps every character that QChar::isDigit accepts and drops the rest, so "(123) 456-7890" gives
// "1234567890".
QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

}  // namespace

void showPhone(QLineEdit& box, const QString& stored)
{
    const QString digits = digitsOf(stored);
    // Only an empty digit string or exactly ten digits fit the mask. "Unknown" has no digits, so
    // it opens as an empty masked box, while "x12" has two digits and is shown unmasked, as
    // stored.
    if (digits.isEmpty() || digits.size() == 10) {
        box.setInputMask(kPhoneMask);
        box.setText(digits);
    } else {
        // Clearing the mask lets the free-form text stand, and it tells phoneToStore to return the
        // box text unchanged.
        box.setInputMask(QString());
        box.setText(stored);
    }
}

QString phoneToStore(const QLineEdit& box, const QString& stored)
{
    if (box.inputMask().isEmpty())
        return box.text();
    // A masked box with no digits typed: a stored value that had no digits either, such as
    // "Unknown", is written back unchanged, but a stored number the user erased becomes an empty
    // string.
    if (digitsOf(box.text()).isEmpty())
        return digitsOf(stored).isEmpty() ? stored : QString();
    // displayText keeps the mask's literal characters. The loop cuts the blanks that unfilled
    // positions leave at the end, so a partly typed number is written without them.
    QString shown = box.displayText();
    while (!shown.isEmpty() && shown.back().isSpace())
        shown.chop(1);
    return shown;
}

}  // namespace defaultsdlg

namespace {

// load compares the stored comment line against this marker and shows the default comment instead
// of it.
const QString kUnknown = GenDefs::kUnknown;

// Creates a word-wrapped label with no parent; the layout it is added to takes ownership of it.
QLabel* note(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// Upper case as it is typed, for the state and zip boxes.
void upperCaseAsTyped(QLineEdit* box)
{
    // textEdited fires only when the user types, not on setText, so the upper-casing does not
    // re-enter this handler. The cursor is saved and restored because setText moves it to the end.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        if (text != text.toUpper()) {
            const int cursor = box->cursorPosition();
            box->setText(text.toUpper());
            box->setCursorPosition(cursor);
        }
    });
}

}  // namespace

// The tabs are Club Info, Secretary Info, Divisions, Data Entry, Team #'s and Exhibitor Slips, in
// that order. Every widget is owned through its layout and page, so the member pointers are never
// deleted here.
TDefaultsForm2::TDefaultsForm2(const GenDefs& settings, Prompter& prompter, QWidget* parent)
    : QDialog(parent), settings_(settings), prompter_(prompter)
{
    setWindowTitle(QStringLiteral("Quindle Trial Secretary - Options & Default Settings"));
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget;
    layout->addWidget(pages_);

    auto* club = new QWidget;
    auto* clubLayout = new QFormLayout(club);
    clubLayout->addRow(note(QStringLiteral("This info will be printed on the Reports")));
    clubLayout->addRow(QStringLiteral("Club Name"), club_ = new QLineEdit);
    pages_->addTab(club, QStringLiteral("Club Info"));

    auto* secretary = new QWidget;
    auto* secretaryLayout = new QFormLayout(secretary);
    secretaryLayout->addRow(QStringLiteral("Secretary's Name"), name_ = new QLineEdit);
    secretaryLayout->addRow(QStringLiteral("Address"), address_ = new QLineEdit);
    secretaryLayout->addRow(QStringLiteral("City"), city_ = new QLineEdit);
    secretaryLayout->addRow(QStringLiteral("State"), state_ = new QLineEdit);
    secretaryLayout->addRow(QStringLiteral("Zip"), zip_ = new QLineEdit);
    secretaryLayout->addRow(QStringLiteral("Phone Number"), phone_ = new QLineEdit);
    secretaryLayout->addRow(QStringLiteral("Email Address"), email_ = new QLineEdit);
    upperCaseAsTyped(state_);
    upperCaseAsTyped(zip_);
    pages_->addTab(secretary, QStringLiteral("Secretary Info"));

    auto* divisions = new QWidget;
    auto* divisionsLayout = new QVBoxLayout(divisions);
    // The Divisions page only shows text. The behaviour it describes is written by ApplyClick as
    // setCombineDivisions(true), whatever the other controls hold.
    for (const char* line : {"Although all Levels have Divisions of A or B,   KSRV  REQUIRES the following:",
                             "Score Sheets be separated by Division A or B", "Gate Sheets have Divisions COMBINED",
                             "Trial ReCap Sheets have Divisions COMBINED",
                             "Therefore, the program will automatically do the above."})
        divisionsLayout->addWidget(note(QString::fromLatin1(line)));
    divisionsLayout->addStretch();
    pages_->addTab(divisions, QStringLiteral("Divisions"));

    auto* entry = new QWidget;
    auto* entryLayout = new QVBoxLayout(entry);
    auto* editing = new QGroupBox(QStringLiteral("Editing"));
    auto* editingLayout = new QVBoxLayout(editing);
    editingLayout->addWidget(enterAsTab_ = new QCheckBox(QStringLiteral("Enter same as Tab")));
    editingLayout->addWidget(pgdnAsSave_ = new QCheckBox(QStringLiteral("PageDown Key same as Save")));
    editingLayout->addWidget(autoCaps_ = new QCheckBox(QStringLiteral("Auto Caps")));
    editingLayout->addWidget(note(QStringLiteral("(This will make the first letter of each word a capital letter - you will "
                                                 "not need to use the shift key.)")));
    entryLayout->addWidget(editing);
    entryLayout->addStretch();
    pages_->addTab(entry, QStringLiteral("Data Entry"));

    auto* teams = new QWidget;
    auto* teamsLayout = new QFormLayout(teams);
    teamsLayout->addRow(QStringLiteral("Team # Creation"), creation_ = new QComboBox);
    // The item order of both lists matters: load and ApplyClick map indexes 0 to 2 to the After,
    // Input and Manual modes and to 3, 4 and 5 digits.
    creation_->addItems(defaultsdlg::kCreationItems);
    teamsLayout->addRow(QStringLiteral("Team Numbers"), digits_ = new QComboBox);
    digits_->addItems(defaultsdlg::kDigitsItems);
    teamsLayout->addRow(QStringLiteral("Start Automatic Team Numbering with #"), start_ = new QLineEdit);
    teamsLayout->addRow(QStringLiteral("Increment Team #'s by"), increment_ = new QSpinBox);
    // Only steps from 1 through 10 can be chosen.
    increment_->setRange(1, 10);
    teamsLayout->addRow(note(QStringLiteral("Team Numbers can always be modified manually under any Option.")));
    pages_->addTab(teams, QStringLiteral("Team #'s"));

    auto* slips = new QWidget;
    auto* slipsLayout = new QVBoxLayout(slips);
    slipsLayout->addWidget(note(QStringLiteral(
        "Currently, at the bottom of each Exhibitor Slip, there is a comment line and a line showing the Secretary's "
        "information.   The Secretary line is automatically created from the Secretary Info page.  The Comment Line "
        "can be modified.    ")));
    slipsLayout->addWidget(note(QStringLiteral("Feel free to modify here")));
    slipsLayout->addWidget(comment_ = new QLineEdit);
    // Longer text, whether typed or set, is cut to 105 characters.
    comment_->setMaxLength(105);
    comment_->setAccessibleName(QStringLiteral("Comment Line"));
    slipsLayout->addWidget(resetDefault_ = new QPushButton(QStringLiteral("Reset Default")), 0, Qt::AlignLeft);
    slipsLayout->addStretch();
    pages_->addTab(slips, QStringLiteral("Exhibitor Slips"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okay_ = new QPushButton(QStringLiteral("Okay ")));
    buttons->addWidget(cancel_ = new QPushButton(QStringLiteral("Cancel ")));
    buttons->addWidget(help_ = new QPushButton(QStringLiteral("Help ")));
    buttons->addWidget(apply_ = new QPushButton(QStringLiteral("Apply")));
    layout->addLayout(buttons);
    okay_->setDefault(true);

    // load runs before any signal is connected, so filling the controls does not call changed. It
    // also ends with Apply disabled.
    load();
    // The first box takes what is typed as the dialog opens.
    club_->setFocus();
    // Enter moves on and Page Down applies as in the other editing windows, by the stored
    // preferences as the dialog opens.
    auto* keys = new KeyboardPrefs(this, KeyboardPrefs::read(settings_, defaults::kKeyboardEditingWindows,
                                                             defaults::kKeyboardEditingWindows));
    keys->setButtons(apply_, cancel_);
    // textEdited, clicked and activated fire only for user actions, so setting values in code does
    // not enable Apply. The spin box uses valueChanged, which also fires when its value is set in
    // code.
    for (QLineEdit* box : {club_, name_, address_, city_, state_, zip_, phone_, email_, start_, comment_})
        connect(box, &QLineEdit::textEdited, this, &TDefaultsForm2::changed);
    for (QCheckBox* box : {enterAsTab_, pgdnAsSave_, autoCaps_})
        connect(box, &QCheckBox::clicked, this, &TDefaultsForm2::changed);
    for (QComboBox* choice : {creation_, digits_})
        connect(choice, &QComboBox::activated, this, &TDefaultsForm2::changed);
    connect(increment_, &QSpinBox::valueChanged, this, &TDefaultsForm2::changed);
    // The filter watches the start box for losing focus and the comment box for gaining it.
    start_->installEventFilter(this);
    comment_->installEventFilter(this);
    connect(resetDefault_, &QPushButton::clicked, this, &TDefaultsForm2::ResetDefaultClick);
    connect(okay_, &QPushButton::clicked, this, &TDefaultsForm2::OkayClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(help_, &QPushButton::clicked, this, &TDefaultsForm2::HelpClick);
    connect(apply_, &QPushButton::clicked, this, &TDefaultsForm2::ApplyClick);
    // On the screen's middle, wherever the main window stands.
    centreOnScreen(this);
}

TDefaultsForm2::~TDefaultsForm2() = default;

void TDefaultsForm2::load()
{
    club_->setText(settings_.clubName());
    const GenDefs::Secretary s = settings_.secretary();
    name_->setText(s.name);
    address_->setText(s.address);
    city_->setText(s.city);
    state_->setText(s.state);
    zip_->setText(s.zip);
    // The stored text is kept beside the box so phoneToStore can tell a value that was never set
    // from one the user erased.
    storedPhone_ = s.phone;
    defaultsdlg::showPhone(*phone_, s.phone);
    email_->setText(s.email);
    enterAsTab_->setChecked(settings_.enterAsTab(true));
    pgdnAsSave_->setChecked(settings_.pgdnAsSave(true));
    autoCaps_->setChecked(settings_.autoCaps(true));
    // Input maps to index 1, Manual to 2, and any other mode to 0. This is the same order in which
    // ApplyClick's modes array writes the mode back.
    switch (teamNumberMode(settings_.armbands(defaults::kArmbandsMode))) {
    case TeamNumberMode::Input: creation_->setCurrentIndex(1); break;
    case TeamNumberMode::Manual: creation_->setCurrentIndex(2); break;
    default: creation_->setCurrentIndex(0); break;
    }
    const int digits = settings_.digits(defaults::kDigits);
    // Digits 3, 4 and 5 select items 0, 1 and 2. Any other stored count, such as 7, shows as 3
    // digits, and chosenDigits reverses the mapping by adding 3.
    digits_->setCurrentIndex(digits >= 3 && digits <= 5 ? digits - 3 : 0);
    start_->setText(settings_.armbandStart());
    increment_->setValue(settings_.armbandIncrement());
    const QString comment = settings_.commentLine();
    // A comment line that reads as the unknown marker shows the default comment, and Apply will
    // then write that default.
    comment_->setText(comment == kUnknown ? defaultsdlg::kDefaultComment : comment);
    // Apply is disabled last so the dialog opens with nothing to apply.
    apply_->setEnabled(false);
    pages_->setCurrentIndex(0);
}

// Looks the caption up in a fixed table by an exact, case-sensitive match, and returns nullptr for
// any caption not listed.
QLineEdit* TDefaultsForm2::box(const QString& caption) const
{
    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"Club Name", club_}, {"Secretary's Name", name_}, {"Address", address_}, {"City", city_},
        {"State", state_}, {"Zip", zip_}, {"Phone Number", phone_}, {"Email Address", email_},
        {"Start Automatic Team Numbering with #", start_}, {"Comment Line", comment_}};
    for (const auto& [name, widget] : boxes) {
        if (caption == QLatin1String(name))
            return widget;
    }
    return nullptr;
}

void TDefaultsForm2::changed()
{
    apply_->setEnabled(true);
}

int TDefaultsForm2::chosenDigits() const
{
    return digits_->currentIndex() + 3;
}

bool TDefaultsForm2::eventFilter(QObject* watched, QEvent* event)
{
    // Apply and Okay check the start themselves, and Cancel throws it away: leaving the box for
    // one of them must not tell of a bad start twice, or at all.
    // Another window coming up (the message itself, a menu) is not leaving the box either.
    const QWidget* next = QApplication::focusWidget();
    // The focus widget is read while the start box is losing focus. A move to Apply, Okay or
    // Cancel skips the check here.
    if (watched == start_ && event->type() == QEvent::FocusOut && next != apply_ && next != okay_ && next != cancel_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // StartExit's result is ignored because on refusal it has already reported the problem and
        // put the focus back in the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            StartExit();
    }
    // Just entering the comment box enables Apply, without any edit.
    if (watched == comment_ && event->type() == QEvent::FocusIn)
        changed();
    // Nothing here consumes the event; the base filter's result is returned.
    return QDialog::eventFilter(watched, event);
}

bool TDefaultsForm2::StartExit()
{
    return defaultsdlg::checkStartBox(*start_, chosenDigits(), prompter_);
}

void TDefaultsForm2::ApplyClick()
{
    // A start that is no number is not written: the team numbers would start from 0.
    if (!StartExit()) {
        // start_'s parent is the Team #'s page widget, because the form layout reparented the box
        // to it.
        pages_->setCurrentWidget(start_->parentWidget());
        start_->setFocus();
        return;
    }
    // Indexed by creation_'s current item, so its order must match kCreationItems and the switch
    // in load.
    const QString modes[] = {QStringLiteral("AfterAutomatic"), QStringLiteral("InputAutomatic"), QStringLiteral("Manual")};
    // interpretText commits a value that was typed but not yet confirmed, so value() below reads
    // what the box shows.
    increment_->interpretText();
    // Every setter runs, in order, even after one fails, because all of them are evaluated to fill
    // the array before it is checked.
    const bool written[] = {
        settings_.setClubName(club_->text()),
        settings_.setSecretary({name_->text(), address_->text(), city_->text(), state_->text(), zip_->text(),
                                defaultsdlg::phoneToStore(*phone_, storedPhone_), email_->text()}),
        settings_.setKeyboard(enterAsTab_->isChecked(), pgdnAsSave_->isChecked(), autoCaps_->isChecked()),
        settings_.setArmbands(modes[creation_->currentIndex()]),
        settings_.setDigits(chosenDigits()),
        settings_.setArmbandStart(start_->text()),
        settings_.setArmbandIncrement(increment_->value()),
        settings_.setCommentLine(comment_->text().section(QLatin1Char('\n'), 0, 0)),
        settings_.setCombineDivisions(true)};
    // A false entry means at least one write failed. The user is shown the ini path, and Apply
    // stays enabled so the values can be applied again.
    if (std::find(std::begin(written), std::end(written), false) != std::end(written)) {
        prompter_.error(QStringLiteral("The settings could not all be saved in %1.").arg(settings_.ini().path()));
        return;  // Apply stays offered
    }
    apply_->setEnabled(false);
}

void TDefaultsForm2::OkayClick()
{
    // With nothing changed, Okay closes without writing and without rechecking the start.
    if (apply_->isEnabled()) {
        ApplyClick();
        // ApplyClick leaves Apply enabled both when the start is refused and when a write fails,
        // so the dialog stays open in either case.
        if (apply_->isEnabled())
            return;  // the start number was refused
    }
    accept();
}

void TDefaultsForm2::HelpClick()
{
    prompter_.information(QStringLiteral("Still working on"));
}

void TDefaultsForm2::ResetDefaultClick()
{
    // setText does not emit textEdited, so changed is called directly to enable Apply. Focusing
    // the box then also runs the filter's focus-in path.
    comment_->setText(defaultsdlg::kDefaultComment);
    changed();
    comment_->setFocus();
}
