#pragma once

// TDefaultsForm2: "Options & Default Settings", the dialog in which the club's and the
// secretary's details and the working preferences of gendefs.ini are kept. Apply writes them
// all; Okay applies and closes; Cancel closes without writing what was not applied.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class GenDefs;
class Prompter;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace defaultsdlg {

inline const QString kDefaultComment =
    QStringLiteral("Any Errors?  Please CONTACT the Show Secretary as soon as possible.");
// The "Team # Creation" items, in the order of the stored values AfterAutomatic, InputAutomatic,
// Manual; and the "Team Numbers" items for 3, 4 and 5 digits.
inline const QStringList kCreationItems{QStringLiteral("Automatic - By Index After all Entries are inputted"),
                                        QStringLiteral("Automatic - as Entries are inputted   "),
                                        QStringLiteral("Manual - after all Entries are inputted")};
inline const QStringList kDigitsItems{QStringLiteral("3 digits  (104)"), QStringLiteral("4 digits  (1004)"),
                                      QStringLiteral("5 digits  (16004  = Jmp Ht + #)")};

// The start number as the box shows it once left: zero-padded to 4 digits with 4-digit team
// numbers, to 3 otherwise; nothing for a text that is no number.
std::optional<QString> paddedStart(const QString& text, int digits);
// The same, for the windows that keep the start: a text that is no number is refused with a
// message through the prompter, and nothing comes back.
std::optional<QString> checkedStart(const QString& text, int digits, Prompter& prompter);
// Leaving a start box: its text padded in place, or, refused, the focus back in the box.
bool checkStartBox(QLineEdit& box, int digits, Prompter& prompter);

// The secretary's stored phone put in the phone box. Ten digits ("614-555-0187",
// "(614) 555 0187") go into the 999-999-9999 mask, and so does nothing ("Unknown", blank), as
// an empty mask. Anything else (seven digits, an extension) is shown as it is, without the
// mask, so opening the dialog and applying never changes a number it cannot hold.
void showPhone(QLineEdit& box, const QString& stored);
// What the phone box writes back: the masked number with the dashes and blanks for missing
// digits; a mask with no digit keeps a stored value that held none ("Unknown"); an unmasked
// box, its text.
QString phoneToStore(const QLineEdit& box, const QString& stored);

}  // namespace defaultsdlg

class TDefaultsForm2 : public QDialog {
public:
    // The settings file is read now and written by Apply; prompter outlives the window.
    TDefaultsForm2(const GenDefs& settings, Prompter& prompter, QWidget* parent = nullptr);
    ~TDefaultsForm2() override;

    // Controls, for the tests that work them: boxes by their caption ("Club Name",
    // "Secretary's Name", "Address", "City", "State", "Zip", "Phone Number", "Email Address",
    // "Start Automatic Team Numbering with #", "Comment Line").
    QLineEdit* box(const QString& caption) const;
    QCheckBox* enterAsTabBox() const { return enterAsTab_; }
    QCheckBox* pgdnAsSaveBox() const { return pgdnAsSave_; }
    QCheckBox* autoCapsBox() const { return autoCaps_; }
    QComboBox* creationChoice() const { return creation_; }
    QComboBox* digitsChoice() const { return digits_; }
    QSpinBox* incrementBox() const { return increment_; }
    QTabWidget* pages() const { return pages_; }
    QPushButton* okayButton() const { return okay_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* helpButton() const { return help_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* resetDefaultButton() const { return resetDefault_; }

    void ApplyClick();
    void OkayClick();
    void HelpClick();
    void ResetDefaultClick();
    // Leaving the start box: padded, or refused (told, and the box keeps the focus). False when
    // refused.
    bool StartExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void changed();
    int chosenDigits() const;

    const GenDefs& settings_;
    Prompter& prompter_;
    QTabWidget* pages_;
    QLineEdit* club_;
    QLineEdit* name_;
    QLineEdit* address_;
    QLineEdit* city_;
    QLineEdit* state_;
    QLineEdit* zip_;
    QLineEdit* phone_;
    QString storedPhone_;  // as loaded, for phoneToStore
    QLineEdit* email_;
    QCheckBox* enterAsTab_;
    QCheckBox* pgdnAsSave_;
    QCheckBox* autoCaps_;
    QComboBox* creation_;
    QComboBox* digits_;
    QLineEdit* start_;
    QSpinBox* increment_;
    QLineEdit* comment_;
    QPushButton* resetDefault_;
    QPushButton* okay_;
    QPushButton* cancel_;
    QPushButton* help_;
    QPushButton* apply_;
};
