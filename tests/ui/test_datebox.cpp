/*
 * Tests how typed month/day/year text is read and how the date box behaves in a window. The first
 * test calls readTypedDate directly with a fixed "today". The DateBox fixture pins today with
 * setToday and lays out a TDateBox followed by a plain QLineEdit, so leaving the box has somewhere
 * to go. Its helpers send keys to whichever widget holds the focus. The tests cover the date
 * written out on leaving, dateChanged firing only for whole dates, an impossible date reported
 * through the scripted prompter while the focus stays, the calendar popup, and Up/Down stepping.
 */
#include "UiTable.h"
#include "data/Utoday.h"
#include "ui/Udatebox.h"
#include "ui/Ukeyprefs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using Kind = TypedDate::Kind;

TEST(TypedDates, AreReadWithOrWithoutSeparators)
{
    // Two-digit years are judged against this day. Per the cases below, 46 (twenty years ahead of
    // 2026) gives 2046, while 47 falls back to 1947.
    const QDate today(2026, 12, 13);
    const struct {
        const char* text;
        Kind kind;
        QDate date;
        // Compared only for Kind::Date results; blank and not-a-date cases leave it unchecked.
        bool shortYear;
    } cases[] = {
        {"03/15/2022", Kind::Date, QDate(2022, 3, 15), false},
        {"3/15/2022", Kind::Date, QDate(2022, 3, 15), false},
        {"03152022", Kind::Date, QDate(2022, 3, 15), false},
        {"3-5-2022", Kind::Date, QDate(2022, 3, 5), false},
        {"03.15.2022", Kind::Date, QDate(2022, 3, 15), false},
        {" 03/15/2022 ", Kind::Date, QDate(2022, 3, 15), false},
        {"02/29/2024", Kind::Date, QDate(2024, 2, 29), false},
        // Two-digit years: up to twenty years ahead is this century.
        {"3/15/22", Kind::Date, QDate(2022, 3, 15), true},
        {"031522", Kind::Date, QDate(2022, 3, 15), true},
        {"01/01/46", Kind::Date, QDate(2046, 1, 1), true},
        {"01/01/47", Kind::Date, QDate(1947, 1, 1), true},
        // Blank.
        {"", Kind::Blank, QDate(), false},
        {"  /  /    ", Kind::Blank, QDate(), false},
        // No date.
        {"02/30/2027", Kind::NotADate, QDate(), false},
        {"02/29/2023", Kind::NotADate, QDate(), false},
        {"13/01/2022", Kind::NotADate, QDate(), false},
        {"0315202", Kind::NotADate, QDate(), false},
        {"03/15/202", Kind::NotADate, QDate(), false},
        {"3152022", Kind::NotADate, QDate(), false},
        {"2022-03-15", Kind::NotADate, QDate(), false},
        {"03/15/0000", Kind::NotADate, QDate(), false},
        {"March 15", Kind::NotADate, QDate(), false},
    };
    for (const auto& c : cases) {
        // Labels any failed expectation with the input text, so one bad case among many is easy to
        // find.
        SCOPED_TRACE(c.text);
        const TypedDate read = readTypedDate(QString::fromLatin1(c.text), today);
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(read.date, c.date);
        // A shortYear flag on a blank or failed read carries no meaning, so it is not compared.
        if (c.kind == Kind::Date) {
            EXPECT_EQ(read.shortYear, c.shortYear);
        }
    }
}

class DateBox : public ::testing::Test {
protected:
    // The box is given this prompter, so every message it shows is recorded and can be counted.
    ScriptedPrompter prompter;
    QWidget window;
    TDateBox* box = nullptr;
    QLineEdit* next = nullptr;

    void SetUp() override
    {
        // A fixed today makes the calendar's opening date and the first Up on a blank box
        // predictable; TearDown clears it again.
        setToday(QDate(2026, 12, 13));
        auto* layout = new QVBoxLayout(&window);
        box = new TDateBox(prompter, &window);
        next = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(next);
        // The window is activated before the box takes the focus, and events are processed, so
        // focusWidget() is the box when typing starts.
        activate(window);
        box->setFocus();
        QApplication::processEvents();
    }
    void TearDown() override { setToday(std::nullopt); }

    // Types into whatever has the focus, as the secretary does.
    void type(const char* keys) { QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(keys)); }
    // Unlike type, this processes events after the key, so focus moves and any queued work have
    // settled before the test checks.
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        QApplication::processEvents();
    }
};

// Each case clears the box, types, and tabs out. Focus must reach the next box, the date must be
// read, and the text must be rewritten zero-padded with a four-digit year ("3/5/2022" becomes
// "03/05/2022").
TEST_F(DateBox, TypedDatesAreTakenWholeAndWrittenOutOnLeaving)
{
    const struct {
        const char* typed;
        QDate date;
        const char* shown;
    } cases[] = {
        {"03/15/2022", QDate(2022, 3, 15), "03/15/2022"},
        {"03152022", QDate(2022, 3, 15), "03/15/2022"},
        {"3/5/2022", QDate(2022, 3, 5), "03/05/2022"},
        {"3/15/22", QDate(2022, 3, 15), "03/15/2022"},
        {"", QDate(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        box->setFocus();
        box->selectAll();
        // Clearing first means each case starts from empty text, not from the previous case's
        // rewritten date.
        press(Qt::Key_Delete);
        type(c.typed);
        press(Qt::Key_Tab);
        EXPECT_TRUE(next->hasFocus());
        EXPECT_EQ(box->shownDate(), c.date);
        EXPECT_EQ(box->text(), QLatin1String(c.shown));
    }
    // Neither valid dates nor a blank box raise any message.
    EXPECT_TRUE(prompter.shown().empty());
    EXPECT_TRUE(next->text().isEmpty());  // not a keystroke spilt into the next box
}

TEST_F(DateBox, ADateChangesOnlyWhenTheTextReadsAsOne)
{
    // Each emission carries the new date as its first argument, which the checks below read with
    // at(n).at(0).
    QSignalSpy changes(box, &TDateBox::dateChanged);
    type("02/14/2027");
    // Half-typed text ("02/14/20" reads as 2020 only once settled) changes nothing.
    ASSERT_EQ(changes.count(), 1);
    // Ten keystrokes give exactly one emission, carrying only the finished date.
    EXPECT_EQ(changes.at(0).at(0).toDate(), QDate(2027, 2, 14));
    box->selectAll();
    press(Qt::Key_Backspace);
    ASSERT_EQ(changes.count(), 2);
    // Clearing the text emits again, with an invalid QDate for the now blank box.
    EXPECT_FALSE(changes.at(1).at(0).toDate().isValid());
}

TEST_F(DateBox, AnImpossibleDateIsToldAndKeptWhereverItIsLeftFrom)
{
    // The exact message text, so prompter.count can tell how many times this message was shown.
    const QString told = QStringLiteral("\"02/30/2027\" is not a date. Type the month, day and year as 03/15/2022 or 03152022.");
    // Starting from a valid date shows that impossible text leaves shownDate invalid rather than
    // keeping the old value.
    box->setDate(QDate(2026, 1, 2));
    box->selectAll();
    type("02/30/2027");
    EXPECT_FALSE(box->shownDate().isValid());

    // Tab, Enter as Tab, and a Save that settles the window's boxes.
    new KeyboardPrefs(&window, {true, false});
    for (const char* how : {"Tab", "Enter", "Save"}) {
        SCOPED_TRACE(how);
        box->setFocus();
        QApplication::processEvents();
        // Counting before each attempt checks that every way of leaving shows the message exactly
        // once more.
        const int before = prompter.count(told);
        // The "Save" path calls dateBoxesSettled on the whole window; it returns false while a box
        // holds an impossible date.
        if (QLatin1String(how) == QLatin1String("Tab"))
            press(Qt::Key_Tab);
        else if (QLatin1String(how) == QLatin1String("Enter"))
            press(Qt::Key_Return);
        else
            EXPECT_FALSE(dateBoxesSettled(&window));
        QApplication::processEvents();
        EXPECT_EQ(prompter.count(told), before + 1);
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(box->text(), QStringLiteral("02/30/2027"));
    }
    box->selectAll();
    type("02/28/2027");
    // Once the text reads as a real date, the window's boxes count as settled.
    EXPECT_TRUE(dateBoxesSettled(&window));
    EXPECT_EQ(box->shownDate(), QDate(2027, 2, 28));
}

// A blank box opens the calendar at today; a box with a date opens it at that date, with both the
// selection and the month shown matching.
TEST_F(DateBox, TheCalendarOpensAtTheDateOrTodayAndPicksADate)
{
    const struct {
        QDate shown;
        QDate opensAt;
    } cases[] = {{QDate(), QDate(2026, 12, 13)}, {QDate(2008, 3, 15), QDate(2008, 3, 15)}};
    for (const auto& c : cases) {
        box->setDate(c.shown);
        box->setFocus();
        // Alt+Down opens the calendar; calendar() returns it only while it is open.
        press(Qt::Key_Down, Qt::AltModifier);
        QCalendarWidget* calendar = box->calendar();
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selectedDate(), c.opensAt);
        EXPECT_EQ(calendar->yearShown(), c.opensAt.year());
        EXPECT_EQ(calendar->monthShown(), c.opensAt.month());
        // Emitting activated stands for a pick. The box takes the date and the calendar closes, so
        // calendar() is null again.
        emit calendar->activated(QDate(2027, 2, 14));
        QApplication::processEvents();
        EXPECT_EQ(box->shownDate(), QDate(2027, 2, 14));
        EXPECT_EQ(box->calendar(), nullptr);
    }
}

TEST_F(DateBox, UpAndDownStepADayFromTodayWhenBlank)
{
    // The first Up on a blank box gives today itself, not today plus one; later presses step one
    // day, and two Downs from the 14th reach the 12th.
    press(Qt::Key_Up);
    EXPECT_EQ(box->shownDate(), QDate(2026, 12, 13));
    press(Qt::Key_Up);
    EXPECT_EQ(box->shownDate(), QDate(2026, 12, 14));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(box->shownDate(), QDate(2026, 12, 12));
}
