/*
 * Drives TDefaultsForm2 over a fresh settings store from TempHome and checks what reaches GenDefs
 * and when. Values reach the settings only through Apply or Okay; Cancel writes nothing, and
 * merely opening the dialog creates no file. typeInto and leave move the focus as real input does,
 * because the start number is padded or refused when its box is left. The other tests cover the
 * phone mask, the Enter-as-Tab preference, centring on the screen and turning pages by key.
 */
#include "ScriptedPrompter.h"
#include "TempHome.h"
#include "setup/Udefaults.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Makes the window the active one, puts the focus in a box and types there, as the secretary
// does.
void typeInto(QWidget& window, QLineEdit* box, const QString& text)
{
    window.show();
    QApplication::setActiveWindow(&window);
    // setFocus only takes effect in the active window, hence the wait before it and the check
    // after.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box);
    // Selecting all first makes the typed text replace the box's content instead of adding to it.
    box->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), text);
}

// Moves the focus on, so the box just typed in is left.
void leave(QWidget& window, QWidget* next)
{
    // Leaving the box makes the form check what was typed, as happens when the start number is
    // padded or refused.
    next->setFocus();
    QApplication::processEvents();
    Q_UNUSED(window);
}

}  // namespace

TEST(DefaultsDialog, AFreshSettingsFileShowsEveryFallback)
{
    TempHome home;
    const GenDefs settings = home.settings();
    ScriptedPrompter prompter;
    TDefaultsForm2 form(settings, prompter);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quindle Trial Secretary - Options & Default Settings"));
    for (const char* caption : {"Club Name", "Secretary's Name", "Address", "City", "State", "Zip", "Email Address"})
        EXPECT_EQ(form.box(QLatin1String(caption))->text(), QStringLiteral("Unknown")) << caption;
    // The phone box is masked: the fallback shows as an empty mask, and is kept unless typed over.
    EXPECT_EQ(form.box(QStringLiteral("Phone Number"))->displayText(), QStringLiteral("   -   -    "));
    EXPECT_TRUE(form.enterAsTabBox()->isChecked());
    EXPECT_TRUE(form.pgdnAsSaveBox()->isChecked());
    EXPECT_TRUE(form.autoCapsBox()->isChecked());
    EXPECT_EQ(form.creationChoice()->currentText(), QStringLiteral("Automatic - By Index After all Entries are inputted"));
    EXPECT_EQ(form.digitsChoice()->currentText(), QStringLiteral("3 digits  (104)"));
    EXPECT_EQ(form.box(QStringLiteral("Start Automatic Team Numbering with #"))->text(), QStringLiteral("101"));
    EXPECT_EQ(form.incrementBox()->value(), 1);
    EXPECT_EQ(form.box(QStringLiteral("Comment Line"))->text(), defaultsdlg::kDefaultComment);
    // Apply stays disabled until something changes.
    EXPECT_FALSE(form.applyButton()->isEnabled());
    QStringList pages;
    for (int i = 0; i < form.pages()->count(); ++i)
        pages << form.pages()->tabText(i);
    EXPECT_EQ(pages, (QStringList{"Club Info", "Secretary Info", "Divisions", "Data Entry", "Team #'s", "Exhibitor Slips"}));
    // Building and showing the form does not create the settings file.
    EXPECT_FALSE(QFile::exists(settings.ini().path()));  // looking writes nothing
}

TEST(DefaultsDialog, TheStartNumberIsPaddedByTheDigitsOrRefused)
{
    const struct {
        const char* typed;
        int digits;
        std::optional<QString> shown;
    } cases[] = {{"5", 4, QStringLiteral("0005")}, {"5", 3, QStringLiteral("005")}, {"5", 5, QStringLiteral("005")},
                 {"1234", 3, QStringLiteral("1234")}, {"", 3, QStringLiteral("000")}, {"1O1", 3, std::nullopt},
                 {"-5", 4, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(defaultsdlg::paddedStart(QLatin1String(c.typed), c.digits), c.shown) << c.typed << " " << c.digits;

    TempHome home;
    const GenDefs settings = home.settings();
    ScriptedPrompter prompter;
    TDefaultsForm2 form(settings, prompter);
    form.show();
    // Page 4 is "Team #'s", which holds the start box.
    form.pages()->setCurrentIndex(4);
    // Index 1 is the four-digit choice, as the padded "0005" shows.
    form.digitsChoice()->setCurrentIndex(1);
    QLineEdit* start = form.box(QStringLiteral("Start Automatic Team Numbering with #"));
    typeInto(form, start, QStringLiteral("5"));
    leave(form, form.incrementBox());
    // Padded when the box is left, not while typing.
    EXPECT_EQ(start->text(), QStringLiteral("0005"));
    EXPECT_TRUE(form.applyButton()->isEnabled());

    // Letters are refused with a message; Apply writes nothing while the box holds them.
    typeInto(form, start, QStringLiteral("1O1"));
    leave(form, form.incrementBox());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("The start number \"1O1\" is not a number.")});
    // A refused value stays in the box for the user to correct.
    EXPECT_EQ(start->text(), QStringLiteral("1O1"));
    prompter.clear();
    form.ApplyClick();
    // Apply checks the box again, repeats the message, writes nothing and stays enabled.
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("The start number \"1O1\" is not a number.")});
    EXPECT_TRUE(form.applyButton()->isEnabled());
    EXPECT_EQ(settings.armbandStart(), QStringLiteral("101"));
}

TEST(DefaultsDialog, ApplyWritesEverythingCancelWritesNothing)
{
    TempHome home;
    const GenDefs settings = home.settings();
    // Stored false here so that Apply writing true back can be seen at the end.
    settings.setCombineDivisions(false);
    const QByteArray before = home.readFile(QStringLiteral("gendefs.ini"));
    ScriptedPrompter prompter;
    {
        TDefaultsForm2 form(settings, prompter);
        form.show();
        typeInto(form, form.box(QStringLiteral("Club Name")), QStringLiteral("Troy Rally Club"));
        EXPECT_TRUE(form.applyButton()->isEnabled());
        form.cancelButton()->click();
    }
    // Cancel leaves the file byte-for-byte as before.
    EXPECT_EQ(home.readFile(QStringLiteral("gendefs.ini")), before);

    TDefaultsForm2 form(settings, prompter);
    form.show();
    typeInto(form, form.box(QStringLiteral("Club Name")), QStringLiteral("Troy Rally Club"));
    typeInto(form, form.box(QStringLiteral("State")), QStringLiteral("ny"));
    // Upper-cased as it is typed, before the box is left.
    EXPECT_EQ(form.box(QStringLiteral("State"))->text(), QStringLiteral("NY"));
    form.enterAsTabBox()->click();
    form.creationChoice()->setCurrentIndex(1);
    form.digitsChoice()->setCurrentIndex(2);
    form.incrementBox()->setValue(2);
    // Resets the comment line to kDefaultComment, which Apply then writes.
    form.ResetDefaultClick();
    form.applyButton()->click();
    EXPECT_FALSE(form.applyButton()->isEnabled());
    EXPECT_EQ(settings.clubName(), QStringLiteral("Troy Rally Club"));
    EXPECT_EQ(settings.secretary().state, QStringLiteral("NY"));
    EXPECT_FALSE(settings.enterAsTab(true));
    // Creation choice index 1 is stored as "InputAutomatic", and digits index 2 is stored as 5.
    EXPECT_EQ(settings.armbands(QString()), QStringLiteral("InputAutomatic"));
    EXPECT_EQ(settings.digits(0), 5);
    EXPECT_EQ(settings.armbandIncrement(), 2);
    EXPECT_EQ(settings.commentLine(), defaultsdlg::kDefaultComment);
    // Apply writes every setting, including the untouched combine-divisions flag.
    EXPECT_TRUE(settings.combineDivisions());
    // What was applied stays when the dialog is then cancelled.
    typeInto(form, form.box(QStringLiteral("City")), QStringLiteral("Elsewhere"));
    form.cancelButton()->click();
    // Cancel after Apply discards only the change made since the last Apply.
    EXPECT_EQ(settings.secretary().city, QStringLiteral("Unknown"));
    EXPECT_EQ(settings.clubName(), QStringLiteral("Troy Rally Club"));

    // Okay applies what is pending, and Help only says it is not written yet.
    TDefaultsForm2 again(settings, prompter);
    again.show();
    typeInto(again, again.box(QStringLiteral("City")), QStringLiteral("Troy"));
    again.helpButton()->click();
    // Help shows only a placeholder message.
    EXPECT_EQ(prompter.texts().back(), QStringLiteral("Still working on"));
    again.okayButton()->click();
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(settings.secretary().city, QStringLiteral("Troy"));
}

// Enter moves to the next box while EnterAsTab is on (as it is by default); with it stored off,
// Enter presses the default button, Okay.
TEST(DefaultsDialog, EnterFollowsTheEnterAsTabPreference)
{
    for (const bool enterAsTab : {true, false}) {
        TempHome home;
        const GenDefs settings = home.settings();
        // The first argument stores EnterAsTab off; the other two stay on.
        if (!enterAsTab)
            settings.setKeyboard(false, true, true);
        ScriptedPrompter prompter;
        TDefaultsForm2 form(settings, prompter);
        typeInto(form, form.box(QStringLiteral("Club Name")), QStringLiteral("Troy Rally Club"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        if (enterAsTab) {
            EXPECT_TRUE(form.isVisible());
            EXPECT_NE(QApplication::focusWidget(), form.box(QStringLiteral("Club Name")));
            // Enter moved the focus on without applying anything.
            EXPECT_EQ(settings.clubName(), QStringLiteral("Unknown"));
        } else {
            // With the preference off, Enter presses Okay, which applies and accepts.
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_EQ(settings.clubName(), QStringLiteral("Troy Rally Club"));
        }
    }
}

// The phone box takes digits into its 999-999-9999 mask as they are typed, and a stored number
// the mask cannot hold is shown and written back as it is.
TEST(DefaultsDialog, ThePhoneBoxIsMasked)
{
    const struct {
        const char* stored;
        const char* shown;
        // In the untouched cases another box is typed in, so Apply is enabled while the phone
        // keeps its stored value.
        const char* typed;  // nullptr: applied untouched
        const char* written;
    } cases[] = {
        {"Unknown", "   -   -    ", "6145550187", "614-555-0187"},
        {"Unknown", "   -   -    ", nullptr, "Unknown"},
        {"", "   -   -    ", "614555", "614-555-"},
        {"614-555-0187", "614-555-0187", nullptr, "614-555-0187"},
        {"(614) 555 0187", "614-555-0187", nullptr, "614-555-0187"},
        {"555-1234", "555-1234", nullptr, "555-1234"},
        {"614-555-0187 x12", "614-555-0187 x12", nullptr, "614-555-0187 x12"},
        {"614-555-0187", "614-555-0187", "61a4-555", "614-555-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + (c.typed ? c.typed : "untouched"));
        TempHome home;
        const GenDefs settings = home.settings();
        GenDefs::Secretary s = settings.secretary();
        s.phone = QString::fromUtf8(c.stored);
        ASSERT_TRUE(settings.setSecretary(s));
        ScriptedPrompter prompter;
        TDefaultsForm2 form(settings, prompter);
        QLineEdit* phone = form.box(QStringLiteral("Phone Number"));
        // The stored value is shown through the mask before the window is shown: "(614) 555 0187"
        // fits it, while a number with too few digits or an extension is shown as it is.
        EXPECT_EQ(phone->displayText(), QString::fromUtf8(c.shown));
        form.show();
        form.pages()->setCurrentIndex(1);
        if (c.typed) {
            // Typing nothing selects the whole mask; Delete clears it, and Home puts the cursor at
            // its start.
            typeInto(form, phone, QString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
            // Letters are skipped by the mask, so "61a4-555" fills in as "614-555-".
            QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(c.typed));
        } else {
            typeInto(form, form.box(QStringLiteral("City")), QStringLiteral("Troy"));
        }
        form.applyButton()->click();
        EXPECT_EQ(settings.secretary().phone, QString::fromUtf8(c.written));
    }
}

// The dialog opens on the middle of the screen, not over its parent.
TEST(DefaultsDialog, OpensCentredOnTheScreen)
{
    TempHome home;
    const GenDefs settings = home.settings();
    ScriptedPrompter prompter;
    QWidget parent;
    // A small parent at the top-left corner, so centring over the parent would fail the check
    // below.
    parent.setGeometry(0, 0, 200, 150);
    parent.show();
    TDefaultsForm2 form(settings, prompter, &parent);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    const QRect screen = form.screen()->availableGeometry();
    const QPoint centre = form.frameGeometry().center();
    // Allows 2 pixels for rounding in the frame geometry.
    EXPECT_LE(std::abs(centre.x() - screen.center().x()), 2) << centre.x() << " " << screen.center().x();
    EXPECT_LE(std::abs(centre.y() - screen.center().y()), 2) << centre.y() << " " << screen.center().y();
}

// The dialog opens with the focus in its first box, and Ctrl+Tab / Ctrl+Shift+Tab turn its
// pages wherever the focus is, the focus going to the first box of the page turned to.
TEST(DefaultsDialog, OpensInTheFirstBoxAndTurnsPagesByKeyboard)
{
    TempHome home;
    const GenDefs settings = home.settings();
    ScriptedPrompter prompter;
    TDefaultsForm2 form(settings, prompter);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // On opening, the focus is in the first box of the first page.
    ASSERT_EQ(QApplication::focusWidget(), form.box(QStringLiteral("Club Name")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" Club"));
    // End then typing appends to the stored fallback.
    EXPECT_EQ(form.box(QStringLiteral("Club Name"))->text(), QStringLiteral("Unknown Club"));

    // Ctrl+Tab turns to the next page and moves the focus to that page's first box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form.pages()->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), form.box(QStringLiteral("Secretary's Name")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.pages()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), form.box(QStringLiteral("Club Name")));
    // Backwards from the first page goes round to the last; from a button outside the pages too.
    form.okayButton()->setFocus();
    // Turning back from the first page wraps to the last. From a button outside the pages, the
    // focus stays on the button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.pages()->currentIndex(), form.pages()->count() - 1);
    EXPECT_EQ(QApplication::focusWidget(), form.okayButton());
}
