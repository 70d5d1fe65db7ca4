// Ctrl+Tab and Ctrl+Shift+Tab turn a window's tabs from wherever the focus is in it.

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

void press(int key, Qt::KeyboardModifiers mods)
{
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), mods);
}

void forward() { press(Qt::Key_Tab, Qt::ControlModifier); }
void back() { press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); }

void showActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

}  // namespace

// A day bar above a box, as the day-by-day windows have it: the box keeps the focus while the
// days turn, round at either end, past a day that cannot be chosen.
TEST(PageKeys, TurnTheDaysOfABarFromABoxBesideIt)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* days = new QTabBar;
    for (const char* day : {"Saturday", "Sunday", "Monday"})
        days->addTab(QString::fromLatin1(day));
    days->setTabEnabled(1, false);
    auto* box = new QLineEdit;
    layout->addWidget(days);
    layout->addWidget(box);
    showActive(window);
    box->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box);

    const struct {
        bool forwards;
        int day;
    } steps[] = {{true, 2}, {true, 0}, {false, 2}, {false, 0}};
    for (const auto& s : steps) {
        s.forwards ? forward() : back();
        EXPECT_EQ(days->currentIndex(), s.day);
        EXPECT_EQ(QApplication::focusWidget(), box);
    }
    EXPECT_TRUE(box->text().isEmpty());  // the keys typed nothing
}

// Of two tab widgets, the one holding the focus turns, and its new page takes the focus.
TEST(PageKeys, TheTabsHoldingTheFocusTurn)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QTabWidget* tabs[2];
    QLineEdit* boxes[2][2];
    for (int t = 0; t < 2; ++t) {
        tabs[t] = new QTabWidget;
        for (int p = 0; p < 2; ++p) {
            auto* page = new QWidget;
            auto* pageLayout = new QVBoxLayout(page);
            pageLayout->addWidget(boxes[t][p] = new QLineEdit);
            tabs[t]->addTab(page, QStringLiteral("Page %1").arg(p + 1));
        }
        layout->addWidget(tabs[t]);
    }
    showActive(window);
    boxes[1][0]->setFocus();
    QApplication::processEvents();
    forward();
    EXPECT_EQ(tabs[0]->currentIndex(), 0);
    EXPECT_EQ(tabs[1]->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), boxes[1][1]);
    back();
    EXPECT_EQ(tabs[1]->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), boxes[1][0]);
}
