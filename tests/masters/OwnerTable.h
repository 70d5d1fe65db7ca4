#pragma once

// A program folder with owners and judges tables of a few rows, built through the data module,
// for the master windows' tests.

#include "ScriptedPrompter.h"
#include "TempHome.h"
#include "data/Udatamod.h"
#include "data/Utoday.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

struct OwnerRow {
    const char* id;
    const char* first;
    const char* last;
    const char* zip = "";
    const char* email = "";
    bool deleted = false;
};

struct JudgeRow {
    const char* number;
    const char* first;
    const char* last;
    const char* state = "";
    bool deleted = false;
    const char* address = "";
    const char* city = "";
    const char* zip = "";
};

// A program folder of its own with the tables opened.
class OwnerHome {
public:
    OwnerHome() { EXPECT_TRUE(dm.startUp()); }

    TempHome home;
    ScriptedPrompter prompter;
    Tdmod dm{home.path(), prompter};

    void addOwners(std::initializer_list<OwnerRow> rows)
    {
        dbf::TTzDbf& t = dm.Owners;
        for (const OwnerRow& r : rows) {
            t.Append();
            t.SetString("owner_id", r.id);
            t.SetString("first", r.first);
            t.SetString("last", r.last);
            t.SetString("zip", r.zip);
            t.SetString("email", r.email);
            t.Post();
            if (r.deleted)
                t.DeleteRec();
        }
        t.First();
    }

    // The judges table opened, with these rows; it ends on its first record.
    void addJudges(const std::vector<JudgeRow>& rows)
    {
        dm.openJudges();
        dbf::TTzDbf& t = dm.Judges;
        for (const JudgeRow& r : rows) {
            t.Append();
            t.SetString("judgenum", r.number);
            t.SetString("first", r.first);
            t.SetString("last", r.last);
            t.SetString("state", r.state);
            t.SetString("address", r.address);
            t.SetString("city", r.city);
            t.SetString("zip", r.zip);
            t.Post();
            if (r.deleted)
                t.DeleteRec();
        }
        t.First();
    }

    // Owners 00001 to 00007, the last of them marked deleted.
    void addSevenOwners()
    {
        addOwners({{"00001", "Ann", "Baker"},
                   {"00002", "Bob", "Cole"},
                   {"00003", "Cy", "Dunn"},
                   {"00004", "Di", "Eades"},
                   {"00005", "Ed", "Frost"},
                   {"00006", "Flo", "Grant"},
                   {"00007", "Gus", "Hale", "", "", true}});
    }

    void addDogs(int count)
    {
        for (int i = 1; i <= count; ++i) {
            dm.Dogs.Append();
            dm.Dogs.SetString("reg", QStringLiteral("R-01-%1").arg(i, 5, 10, QLatin1Char('0')).toStdString());
            dm.Dogs.SetString("owner_id", "00001");
            dm.Dogs.Post();
        }
    }

    // A stored field of a record, trailing blanks removed.
    QString stored(int recNo, const char* field) const
    {
        QString s = QString::fromStdString(dm.Owners.Peek(dm.Owners.FieldNo(field), recNo));
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s;
    }
    QString current(const char* field) const { return QString::fromStdString(dm.Owners.AsString(field)).trimmed(); }
    int recordOf(const char* ownerId) const { return dm.Owners.FindRecNo("OWNERID", ownerId); }
};

// The same as a test fixture, on a fixed date.
class OwnerTable : public ::testing::Test, public OwnerHome {
protected:
    static inline const QDate kToday{2008, 3, 15};

    void SetUp() override { setToday(kToday); }
    void TearDown() override { setToday(std::nullopt); }
};

// Shows a window and makes it the active one, so that the focus really moves.
inline void showActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}
