/*
 * Tests the three small tool dialogs: the calendar, the about box and the calculator. Each dialog
 * must be modal. The tests find buttons and labels by their text or object name, click them or
 * send keys with QTest, then read the form's own accessors such as dateText() and display(). The
 * calendar tests set the program's notion of today with setToday in SetUp and clear it in
 * TearDown, so the expected texts hold whenever the tests run and later tests see the real clock.
 */
#include "Uversion.h"
#include "data/Utoday.h"
#include "tools/Uabout.h"
#include "tools/Ucalc.h"
#include "tools/Ucalendar.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextCharFormat>

#include <gtest/gtest.h>

namespace {

class CalendarForm : public ::testing::Test {
protected:
    void SetUp() override { setToday(QDate(2008, 3, 15)); }
    void TearDown() override { setToday(std::nullopt); }

    // Finds a push button by its exact text, mnemonic ampersand included, or returns null when
    // none matches. Callers assert against null before clicking.
    QPushButton* button(const QDialog& form, const QString& text)
    {
        for (QPushButton* b : form.findChildren<QPushButton*>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }
};

}  // namespace

TEST_F(CalendarForm, OpensOnTodayWithWeeksFromSunday)
{
    TCalendarForm form;
    EXPECT_TRUE(form.isModal());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Calendar"));
    EXPECT_EQ(form.calendar()->selectedDate(), QDate(2008, 3, 15));
    EXPECT_EQ(form.calendar()->yearShown(), 2008);
    EXPECT_EQ(form.calendar()->monthShown(), 3);
    EXPECT_EQ(form.calendar()->firstDayOfWeek(), Qt::Sunday);
    // The date text spells out the weekday and month and gives the day an ordinal suffix.
    EXPECT_EQ(form.dateText(), QStringLiteral("Saturday, March 15th, 2008"));
    // Today is drawn in bold in the calendar.
    EXPECT_EQ(form.calendar()->dateTextFormat(QDate(2008, 3, 15)).fontWeight(), QFont::Bold);
}

TEST_F(CalendarForm, FollowsTheSelectionAndComesBackToToday)
{
    TCalendarForm form;
    form.calendar()->setSelectedDate(QDate(2009, 4, 1));
    // The shown page is turned as well, so the Today button must bring back both the selection and
    // the shown month.
    form.calendar()->setCurrentPage(2009, 4);
    EXPECT_EQ(form.dateText(), QStringLiteral("Wednesday, April 1st, 2009"));

    QPushButton* today = button(form, QStringLiteral("&Today"));
    ASSERT_NE(today, nullptr);
    today->click();
    EXPECT_EQ(form.calendar()->selectedDate(), QDate(2008, 3, 15));
    EXPECT_EQ(form.calendar()->monthShown(), 3);
    EXPECT_EQ(form.calendar()->yearShown(), 2008);
    EXPECT_EQ(form.dateText(), QStringLiteral("Saturday, March 15th, 2008"));

    QPushButton* close = button(form, QStringLiteral("&Close"));
    ASSERT_NE(close, nullptr);
    form.show();
    // The form is shown first, so isVisible can tell whether Close hid it.
    close->click();
    EXPECT_FALSE(form.isVisible());
}

TEST(AboutForm, ShowsNameAndVersion)
{
    TAboutForm form;
    EXPECT_TRUE(form.isModal());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("About Quindle Trial Secretary"));
    // Labels are looked up by object name, so these names must match the ones the form gives its
    // labels.
    const auto* name = form.findChild<QLabel*>(QStringLiteral("name"));
    const auto* version = form.findChild<QLabel*>(QStringLiteral("version"));
    const auto* description = form.findChild<QLabel*>(QStringLiteral("description"));
    ASSERT_TRUE(name && version && description);
    EXPECT_EQ(name->text(), QStringLiteral("Quindle Trial Secretary"));
    EXPECT_EQ(version->text(), QStringLiteral("Version ") + QString::fromUtf8(kProgramVersion));
    EXPECT_EQ(QString::fromUtf8(kProgramVersion).count(QLatin1Char('.')), 3);  // four dotted parts
    EXPECT_FALSE(description->text().isEmpty());

    auto* buttons = form.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(QDialogButtonBox::Ok), nullptr);
    form.show();
    buttons->button(QDialogButtonBox::Ok)->click();
    // Ok accepts the dialog and hides it.
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
}

TEST(CalcForm, ButtonsWorkTheCalculator)
{
    TCalcForm form;
    EXPECT_TRUE(form.isModal());
    EXPECT_EQ(form.display(), QStringLiteral("0"));
    // Buttons are found by their captions, so multiply, sign, minus, divide and backspace use
    // their Unicode symbols.
    for (const char* text : {"7", "\u00D7", "6", "=", "\u00B1", "\u2212", "8", "=", "%", "CE", "9", "\u2190", "5",
                             "\u00F7", "2", "=", ".", "5", "+", "0", "."}) {
        QPushButton* b = form.button(QString::fromUtf8(text));
        ASSERT_NE(b, nullptr) << text;
        b->click();
    }
    // 7×6=42, ± gives -42, −8= -50, % makes -0.5, CE 9 ← 5 ÷2= 2.5, then .5+0 still typing.
    EXPECT_EQ(form.display(), QStringLiteral("0."));
    // = finishes the pending addition: 0.5 + 0 = 0.5.
    form.button(QStringLiteral("="))->click();
    EXPECT_EQ(form.display(), QStringLiteral("0.5"));
    // C clears everything back to 0.
    form.button(QStringLiteral("C"))->click();
    EXPECT_EQ(form.display(), QStringLiteral("0"));
}

TEST(CalcForm, TakesTheKeyboard)
{
    TCalcForm form;
    form.show();
    // While an operand is typed, the display shows it alone, so after 12+7 it reads 7 until Return
    // gives 19.
    QTest::keyClicks(&form, QStringLiteral("12+7"));
    EXPECT_EQ(form.display(), QStringLiteral("7"));
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.display(), QStringLiteral("19"));
    // A comma is taken as the decimal point.
    QTest::keyClicks(&form, QStringLiteral("3,25"));
    EXPECT_EQ(form.display(), QStringLiteral("3.25"));
    QTest::keyClick(&form, Qt::Key_Backspace);
    EXPECT_EQ(form.display(), QStringLiteral("3.2"));
    // F9 changes the sign, x serves as multiply, and keypad Enter works like Return: -3.2 × 2 =
    // -6.4.
    QTest::keyClick(&form, Qt::Key_F9);
    EXPECT_EQ(form.display(), QStringLiteral("-3.2"));
    QTest::keyClicks(&form, QStringLiteral("x2"));
    QTest::keyClick(&form, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(form.display(), QStringLiteral("-6.4"));
    QTest::keyClicks(&form, QStringLiteral("/0="));
    // Dividing by zero shows Error, and Delete then clears it.
    EXPECT_EQ(form.display(), QStringLiteral("Error"));
    QTest::keyClick(&form, Qt::Key_Delete);
    EXPECT_EQ(form.display(), QStringLiteral("0"));

    // Esc clears first; only a second Esc closes the window.
    QTest::keyClicks(&form, QStringLiteral("5+"));
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(form.display(), QStringLiteral("0"));
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}
