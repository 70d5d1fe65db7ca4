#pragma once

// A small table of dogs in a temporary program folder for the UI kit's tests, and a window
// that can take the focus on the offscreen platform.

#include "ScriptedPrompter.h"
#include "TempHome.h"
#include "data/engine/Udbf.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

struct DogRow {
    const char* name;
    const char* reg;
    int days;
    bool level1;
    const char* date;  // YYYYMMDD or ""
    const char* breed;
};

// Three dogs: record 1 Rex, 2 Ann (blank date and breed), 3 Bo.
inline void makeDogTable(dbf::TTzDbf& t, const QString& folder)
{
    t.SetDbfFileName((folder + QStringLiteral("/dogs.dbf")).toStdString());
    t.SetFieldDefs({{"NAME", 'C', 20, 0}, {"REG", 'C', 12, 0}, {"DAYS", 'N', 1, 0}, {"LEVEL_1", 'L', 1, 0},
                    {"D1_DATE", 'D', 8, 0}, {"BREED", 'C', 30, 0}});
    t.Open();
    const DogRow rows[] = {
        {"Rex", "R-01-00001", 2, true, "20080315", "Boxer"},
        {"Ann", "", 4, false, "", ""},
        {"Bo", "R-02-00002", 1, true, "20091201", "Beagle"},
    };
    for (const DogRow& r : rows) {
        t.Append();
        t.SetString("NAME", r.name);
        t.SetString("REG", r.reg);
        t.SetInteger("DAYS", r.days);
        t.SetBoolean("LEVEL_1", r.level1);
        t.SetDate("D1_DATE", r.date);
        t.SetString("BREED", r.breed);
        t.Post();
    }
    t.First();
}

// Trailing blanks of a stored text removed.
inline std::string stored(const dbf::TTzDbf& t, const char* field)
{
    std::string s = t.AsString(field);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

inline std::string peeked(const dbf::TTzDbf& t, const char* field, int recNo)
{
    std::string s = t.Peek(t.FieldNo(field), recNo);
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Shows a window and makes it the active one, so focus moves and completions happen.
inline void activate(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Types text one key at a time, letters outside Latin-1 included (QTest::keyClicks takes
// Latin-1 only).
inline void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}
