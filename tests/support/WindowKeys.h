#pragma once

// Driving the transfer and import windows as a person does: the window shown and active, keys
// typed into whatever has the focus.

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

inline void showActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

inline void typeKey(Qt::Key key)
{
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key);
}

inline void typeText(const QString& text)
{
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClicks(focused, text);
}
