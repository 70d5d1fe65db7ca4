#pragma once

// Controls bound to one field of a data source's table. Each shows the field of the current
// record (or of the record being edited) and writes what the user changes into the edit
// buffer. A value the table refuses (text outside the code page, a number too wide) is told
// through the Prompter and the control shows the stored value again.
//
// Every change of a control's value other than its showing the record is written, whether the
// user made it or code did (setText, setChecked, setValue, setDate, setEditText): windows set
// boxes by code the way the user would. The data source must outlive its controls.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include "ui/Udatebox.h"

#include <functional>
#include <vector>
#include <string>

class Prompter;
class TDataSource;

// Typing aids of the edit boxes.
struct EditStyle {
    bool upperCase = false;  // every letter typed is upper case
    bool autoCaps = false;   // a-z become upper case at the start of the text or after a blank or "-"
    QString inputMask;       // Qt input mask, e.g. "R-99-99999;_" ; empty for none
};

// Auto caps: does a lower-case a-z typed now become upper case? text is the box's text before
// the key, cursor where the letter goes (the selection's start when text is selected),
// allSelected whether the whole (non-empty) text is selected.
bool autoCapsAt(const QString& text, int cursor, bool allSelected);

// What a masked box stores: the text as the box shows it, literals in place, with the mask's
// blank character read as a blank ("R-  -" for "R-__-_____" under "R-99-99999;_").
QString maskedFieldText(const QString& displayText, const QString& inputMask);

// The link of one control to its field: refresh and write guards, so that showing a value
// never writes it back and writing never re-shows the half-typed value.
class TFieldLink {
public:
    TFieldLink(TDataSource& source, const QString& field, Prompter& prompter);

    TDataSource& source() const { return source_; }
    const std::string& field() const { return field_; }
    bool tableActive() const;
    // Width of the field; 0 when the table is closed or has no such field.
    int fieldWidth() const;
    char fieldType() const;

    // Runs show unless the control is writing; user-change handlers are ignored meanwhile.
    void refresh(const std::function<void()>& show);
    bool refreshing() const { return refreshing_; }
    // Asks the source for leave to change and runs write; false when the source refused or
    // the table refused the value (told through the Prompter). The caller then shows the
    // stored value again.
    bool userChange(const std::function<void()>& write);

private:
    TDataSource& source_;
    std::string field_;
    Prompter& prompter_;
    bool refreshing_ = false;
    bool writing_ = false;
};

class TDbEdit : public QLineEdit {
    Q_OBJECT
public:
    TDbEdit(TDataSource& source, const QString& field, Prompter& prompter, const EditStyle& style = {},
            QWidget* parent = nullptr);
    void setAutoCaps(bool on);
    // The text the box writes into its field.
    QString fieldText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void showValue();
    void userEdited();
    void startMaskAtFirstPlace();

    bool casing_ = false;
    QString emptyText_;   // what text() says of a masked box with nothing typed

    TFieldLink link_;
    EditStyle style_;
};

// The box of a window bound to a field (any case; its object name is the field); nullptr when
// none is.
TDbEdit* boxForField(const std::vector<TDbEdit*>& boxes, const QString& field);

class TDbCheck : public QCheckBox {
    Q_OBJECT
public:
    TDbCheck(TDataSource& source, const QString& field, Prompter& prompter, const QString& caption,
             QWidget* parent = nullptr);

private:
    void showValue();
    void userToggled(bool checked);

    TFieldLink link_;
};

class TDbSpin : public QSpinBox {
    Q_OBJECT
public:
    TDbSpin(TDataSource& source, const QString& field, Prompter& prompter, int minimum, int maximum,
            QWidget* parent = nullptr);

private:
    void showValue();
    void userChanged(int value);

    TFieldLink link_;
};

// A date box bound to a date field; a blank field shows an empty box. The field takes the
// date as soon as the text reads as one, and a blank when the box is emptied; text that is
// no date (yet) leaves the field as it was (see TDateBox).
class TDbDate : public TDateBox {
    Q_OBJECT
public:
    TDbDate(TDataSource& source, const QString& field, Prompter& prompter, QWidget* parent = nullptr);

protected:
    bool textTaken(const TypedDate& read) override;

private:
    void showValue();

    TFieldLink link_;
};

// A pick list with incremental typing over a list of texts, bound to a character field.
// Typing completes inline to the first item that begins with the typed text (without regard
// to case); a text that matches an item takes the item's spelling. Texts that are no item may
// be typed too: the window decides what to do with them.
class TDbPickList : public QComboBox {
    Q_OBJECT
public:
    TDbPickList(TDataSource& source, const QString& field, Prompter& prompter, QWidget* parent = nullptr);
    void setItems(const QStringList& items);

    void showPopup() override;

private:
    void showValue();
    void userChanged();

    TFieldLink link_;
    bool matching_ = false;
};
