#include "ui/Ubound.h"

#include "ui/Ukeyprefs.h"

#include "data/Uprompter.h"
#include "data/Utexts.h"
#include "data/engine/Udbf.h"
#include "ui/Udatasource.h"

#include <QCompleter>
#include <QKeyEvent>

#include <algorithm>

namespace {

QString rightTrimmed(const std::string& utf8)
{
    QString s = QString::fromStdString(utf8);
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    s.truncate(n);
    return s;
}

bool isAsciiLower(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

// The same key with other text, so the line edit's own handling (masks, selection, undo) runs.
QKeyEvent withText(const QKeyEvent& e, const QString& text)
{
    return QKeyEvent(e.type(), e.key(), e.modifiers(), e.nativeScanCode(), e.nativeVirtualKey(),
                     e.nativeModifiers(), text, e.isAutoRepeat(), e.count());
}

}  // namespace

bool autoCapsAt(const QString& text, int cursor, bool allSelected)
{
    if (text.isEmpty())
        return true;
    if (allSelected && cursor == 0)
        return true;
    const QChar last = text.back();
    return last == QLatin1Char(' ') || last == QLatin1Char('-');
}

QString maskedFieldText(const QString& displayText, const QString& inputMask)
{
    // Qt takes the character after the first ";" as the blank, a space when there is none.
    const qsizetype semi = inputMask.indexOf(QLatin1Char(';'));
    const QChar blank = semi >= 0 && semi + 1 < inputMask.size() ? inputMask.at(semi + 1) : QLatin1Char(' ');
    QString s = displayText;
    if (blank != QLatin1Char(' '))
        s.replace(blank, QLatin1Char(' '));
    return s;
}

// --- TFieldLink ------------------------------------------------------------------------------------

TFieldLink::TFieldLink(TDataSource& source, const QString& field, Prompter& prompter)
    : source_(source), field_(field.toStdString()), prompter_(prompter)
{
}

bool TFieldLink::tableActive() const
{
    return source_.table().Active();
}

int TFieldLink::fieldWidth() const
{
    const dbf::TTzDbf& t = source_.table();
    const int no = t.Active() ? t.FieldNo(field_) : 0;
    return no > 0 ? t.FieldInfo(no).length : 0;
}

char TFieldLink::fieldType() const
{
    const dbf::TTzDbf& t = source_.table();
    const int no = t.Active() ? t.FieldNo(field_) : 0;
    return no > 0 ? t.FieldInfo(no).type : 'C';
}

void TFieldLink::refresh(const std::function<void()>& show)
{
    if (writing_ || refreshing_)
        return;
    refreshing_ = true;
    try {
        show();
    } catch (const dbf::DbfError& e) {
        // A misspelt field name is a programming fault; say so instead of ending the program.
        refreshing_ = false;
        prompter_.error(QString::fromUtf8(e.what()));
        return;
    }
    refreshing_ = false;
}

bool TFieldLink::userChange(const std::function<void()>& write)
{
    if (refreshing_ || writing_)
        return true;
    writing_ = true;
    try {
        if (!source_.beginUserChange()) {
            writing_ = false;
            return false;
        }
        write();
    } catch (const dbf::DbfError& e) {
        writing_ = false;
        prompter_.error(QString::fromUtf8(e.what()));
        return false;
    }
    writing_ = false;
    return true;
}

// --- TDbEdit ----------------------------------------------------------------------------------------

TDbEdit::TDbEdit(TDataSource& source, const QString& field, Prompter& prompter, const EditStyle& style,
                 QWidget* parent)
    : QLineEdit(parent), link_(source, field, prompter), style_(style)
{
    if (!style_.inputMask.isEmpty()) {
        setInputMask(style_.inputMask);
        emptyText_ = text();
    }
    connect(&source, &TDataSource::recordChanged, this, &TDbEdit::showValue);
    connect(this, &QLineEdit::textChanged, this, &TDbEdit::userEdited);
    showValue();
}

void TDbEdit::setAutoCaps(bool on)
{
    style_.autoCaps = on;
}

QString TDbEdit::fieldText() const
{
    return style_.inputMask.isEmpty() ? text() : maskedFieldText(displayText(), inputMask());
}

void TDbEdit::showValue()
{
    link_.refresh([this] {
        setReadOnly(link_.source().readOnly());
        QString value;
        if (link_.tableActive()) {
            const int width = link_.fieldWidth();
            if (style_.inputMask.isEmpty() && width > 0)
                setMaxLength(width);
            value = rightTrimmed(link_.source().table().AsString(link_.field()));
            if (link_.fieldType() == 'N' || link_.fieldType() == 'F')
                value = value.trimmed();
        }
        // Setting the same text again would throw away the cursor position and the undo steps.
        if (rightTrimmed(fieldText().toStdString()) != value) {
            setText(value);
            // The box may have had the focus before the record changed (the focus leaves a
            // button that a new record disables for the first box): emptied, it starts at its
            // first place as it does when the focus comes to it.
            if (hasFocus())
                startMaskAtFirstPlace();
        }
    });
}

void TDbEdit::userEdited()
{
    if (link_.refreshing() || casing_)
        return;
    if (style_.upperCase && style_.inputMask.isEmpty()) {
        // Pasted, composed or code-set text does not pass keyPressEvent. (A mask has its own
        // ">" for that, and setting a masked box's text would move what was typed.)
        const QString shown = text();
        const QString upper = shown.toUpper();
        if (upper != shown) {
            const int at = cursorPosition();
            casing_ = true;
            setText(upper);
            casing_ = false;
            setCursorPosition(at);
        }
    }
    const QString value = fieldText();
    if (!link_.userChange([&] { link_.source().table().SetString(link_.field(), value.toStdString()); }))
        showValue();
}

void TDbEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // A masked box with nothing typed in it starts at its first place, so the digits typed go
    // where they belong whatever brought the focus here.
    startMaskAtFirstPlace();
}

void TDbEdit::startMaskAtFirstPlace()
{
    if (!style_.inputMask.isEmpty() && text() == emptyText_) {
        deselect();
        setCursorPosition(0);
    }
}

void TDbEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (typed.size() == 1 && !isReadOnly()) {
        const QChar c = typed.at(0);
        bool upper = style_.upperCase && c.isLower();
        if (!upper && style_.autoCaps && isAsciiLower(c)) {
            const bool selected = hasSelectedText();
            const bool allSelected = selected && selectedText().size() == text().size();
            upper = autoCapsAt(text(), selected ? selectionStart() : cursorPosition(), allSelected);
        }
        if (upper) {
            QKeyEvent changed = withText(*event, QString(c.toUpper()));
            QLineEdit::keyPressEvent(&changed);
            event->setAccepted(changed.isAccepted());
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

// --- TDbCheck ---------------------------------------------------------------------------------------

TDbCheck::TDbCheck(TDataSource& source, const QString& field, Prompter& prompter, const QString& caption,
                   QWidget* parent)
    : QCheckBox(caption, parent), link_(source, field, prompter)
{
    connect(&source, &TDataSource::recordChanged, this, &TDbCheck::showValue);
    connect(this, &QCheckBox::toggled, this, &TDbCheck::userToggled);
    showValue();
}

void TDbCheck::showValue()
{
    link_.refresh([this] {
        setChecked(link_.tableActive() && link_.source().table().AsBoolean(link_.field()));
    });
}

void TDbCheck::userToggled(bool checked)
{
    if (link_.refreshing())
        return;
    if (!link_.userChange([&] { link_.source().table().SetBoolean(link_.field(), checked); }))
        showValue();
}

// --- TDbSpin ----------------------------------------------------------------------------------------

TDbSpin::TDbSpin(TDataSource& source, const QString& field, Prompter& prompter, int minimum, int maximum,
                 QWidget* parent)
    : QSpinBox(parent), link_(source, field, prompter)
{
    setRange(minimum, maximum);
    connect(&source, &TDataSource::recordChanged, this, &TDbSpin::showValue);
    connect(this, &QSpinBox::valueChanged, this, &TDbSpin::userChanged);
    showValue();
}

void TDbSpin::showValue()
{
    link_.refresh([this] {
        setReadOnly(link_.source().readOnly());
        const long long stored = link_.tableActive() ? link_.source().table().AsInteger(link_.field()) : 0;
        setValue(static_cast<int>(std::clamp<long long>(stored, minimum(), maximum())));
    });
}

void TDbSpin::userChanged(int value)
{
    if (link_.refreshing())
        return;
    if (!link_.userChange([&] { link_.source().table().SetInteger(link_.field(), value); }))
        showValue();
}

// --- TDbDate ----------------------------------------------------------------------------------------

TDbDate::TDbDate(TDataSource& source, const QString& field, Prompter& prompter, QWidget* parent)
    : TDateBox(prompter, parent), link_(source, field, prompter)
{
    connect(&source, &TDataSource::recordChanged, this, &TDbDate::showValue);
    showValue();
}

void TDbDate::showValue()
{
    link_.refresh([this] {
        setReadOnly(link_.source().readOnly());
        QDate stored;
        if (link_.tableActive())
            stored = dateFromField(QString::fromStdString(link_.source().table().AsDate(link_.field())));
        setDate(stored);
    });
}

bool TDbDate::textTaken(const TypedDate& read)
{
    if (link_.refreshing())
        return true;
    // Every keystroke asks leave to change (a box that may not be changed takes none); the
    // field is written once the text reads as a date or is emptied.
    const bool whole = read.kind == TypedDate::Kind::Blank || (read.kind == TypedDate::Kind::Date && !read.shortYear);
    const std::string value = read.kind == TypedDate::Kind::Blank ? std::string() : dateToField(read.date).toStdString();
    if (link_.userChange([&] {
            if (whole)
                link_.source().table().SetDate(link_.field(), value);
        }))
        return true;
    showValue();
    return false;
}

// --- TDbPickList ------------------------------------------------------------------------------------

TDbPickList::TDbPickList(TDataSource& source, const QString& field, Prompter& prompter, QWidget* parent)
    : QComboBox(parent), link_(source, field, prompter)
{
    setEditable(true);
    // The items come from setItems only; Enter must not add what was typed.
    setInsertPolicy(QComboBox::NoInsert);
    auto* completer = new QCompleter(model(), this);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    setCompleter(completer);
    connect(&source, &TDataSource::recordChanged, this, &TDbPickList::showValue);
    connect(this, &QComboBox::editTextChanged, this, &TDbPickList::userChanged);
    showValue();
}

void TDbPickList::setItems(const QStringList& items)
{
    // clear() and the first item added change the text; none of that is the user's.
    link_.refresh([&] {
        clear();
        addItems(items);
        setCurrentIndex(-1);
        setEditText(QString());
    });
    showValue();
}

void TDbPickList::showPopup()
{
    if (link_.source().readOnly())
        return;
    QComboBox::showPopup();
}

void TDbPickList::showValue()
{
    link_.refresh([this] {
        lineEdit()->setReadOnly(link_.source().readOnly());
        QString value;
        if (link_.tableActive()) {
            const int width = link_.fieldWidth();
            if (width > 0)
                lineEdit()->setMaxLength(width);
            value = rightTrimmed(link_.source().table().AsString(link_.field()));
        }
        if (currentText() != value) {
            setCurrentIndex(findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
            setEditText(value);
        }
    });
}

void TDbPickList::userChanged()
{
    if (link_.refreshing() || matching_)
        return;
    // The inline completion keeps the case typed ("border Collie"); a text that is an item is
    // shown and stored with the item's spelling, keeping the completed part selected.
    const QString shown = currentText();
    const int item = findText(shown, Qt::MatchFixedString);
    if (item >= 0 && itemText(item) != shown) {
        QLineEdit* edit = lineEdit();
        const int start = edit->selectionStart();
        const auto length = edit->selectedText().size();
        const int cursor = edit->cursorPosition();
        matching_ = true;
        edit->setText(itemText(item));
        if (length > 0)
            edit->setSelection(start, static_cast<int>(length));
        else
            edit->setCursorPosition(cursor);
        matching_ = false;
    }
    const QString value = currentText();
    if (!link_.userChange([&] { link_.source().table().SetString(link_.field(), value.toStdString()); }))
        showValue();
}

TDbEdit* boxForField(const std::vector<TDbEdit*>& boxes, const QString& field)
{
    for (TDbEdit* b : boxes) {
        if (b->objectName().compare(field, Qt::CaseInsensitive) == 0)
            return b;
    }
    return nullptr;
}
