/*
 * Tests TTableModel, the grid model over a dog table that makeDogTable writes into a temporary
 * home. The fixture also builds a NAME index on upper(NAME). The rows helper lists the record
 * number behind each model row, and cell reads one role as text. The tests check that rows follow
 * the table's current order, deleted-record visibility and record pointer without firing scroll
 * events; that columns render each field by type; and that an editable model posts each change or
 * refuses it with one message.
 */
#include "UiTable.h"
#include "ui/Ugridmodel.h"

class Grid : public ::testing::Test {
protected:
    TempHome home;
    ScriptedPrompter prompter;
    dbf::TTzDbf table;

    void SetUp() override
    {
        makeDogTable(table, home.path());
        // A case-insensitive NAME tag, used by the first test to reorder the rows.
        table.MakeIndex("", {{"NAME", "upper(NAME)", false}});
    }

    static std::vector<int> rows(const TTableModel& m)
    {
        std::vector<int> r;
        for (int i = 0; i < m.rowCount(); ++i)
            r.push_back(m.recNoAt(i));
        return r;
    }
    static QString cell(const TTableModel& m, int row, int column, int role = Qt::DisplayRole)
    {
        return m.data(m.index(row, column), role).toString();
    }
};

TEST_F(Grid, RowsFollowTheCurrentOrderWithoutMovingTheTable)
{
    int scrolls = 0;
    // AfterScroll counts record moves, which shows whether building the rows walked the table
    // visibly.
    table.AfterScroll = [&](dbf::TTzDbf&) { ++scrolls; };
    table.SetOrderToTag("NAME");
    table.Go(3);
    TTableModel model(table, prompter);
    // In NAME order the rows hold records 2, 3, 1. rowOf maps a record back to its row, -1 when
    // absent, and recNoAt past the last row (three rows, index 3) gives 0.
    EXPECT_EQ(rows(model), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(model.rowOf(1), 2);
    EXPECT_EQ(model.rowOf(4), -1);
    EXPECT_EQ(model.recNoAt(3), 0);
    // Building the model leaves the table on the record it was on before.
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_EQ(scrolls, 1);  // only the Go above: the walk is not seen
    // The vertical header shows the record number of row 0, which is 2 here, not the row number.
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toInt(), 2);

    table.SetOrderToTag("");
    // The model picks up the order change only on reload.
    model.reload();
    EXPECT_EQ(rows(model), (std::vector<int>{1, 2, 3}));

    // The ends are kept for a navigator.
    table.Last();
    model.reload();
    // After reload the table is still at its end, with Eof set, so a navigator can still tell it
    // is at the last record.
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.RecNo(), 3);
    table.First();
    model.reload();
    EXPECT_TRUE(table.Bof());

    // Deleted records are shown or hidden as the table does.
    table.Go(2);
    table.DeleteRec();
    model.reload();
    // A deleted record stays in the rows while the table does not hide deleted records.
    EXPECT_EQ(rows(model), (std::vector<int>{1, 2, 3}));
    table.SetHideDeletedRecs(true);
    model.reload();
    EXPECT_EQ(rows(model), (std::vector<int>{1, 3}));

    // An edit in progress is not posted by a reload.
    table.Edit();
    table.SetString("NAME", "Zed");
    model.reload();
    // The table is still in Edit after the reload, and the unposted name has not reordered the
    // rows.
    EXPECT_EQ(table.state(), dbf::TTzDbf::State::Edit);
    EXPECT_EQ(rows(model), (std::vector<int>{1, 3}));
    table.Cancel();
}

TEST_F(Grid, ColumnsShowFieldsByType)
{
    TTableModel model(table, prompter);
    // By default the columns are every field in table order.
    EXPECT_EQ(model.fields(),
              (QStringList{"NAME", "REG", "DAYS", "LEVEL_1", "D1_DATE", "BREED"}));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("LEVEL_1"));

    // Known field names are matched regardless of case and stored in upper case; an unknown name
    // such as "Untitled" is kept as given.
    model.setFields({QStringLiteral("level_1"), QStringLiteral("d1_date"), QStringLiteral("days"),
                     QStringLiteral("Untitled"), QStringLiteral("name")});
    EXPECT_EQ(model.fields(), (QStringList{"LEVEL_1", "D1_DATE", "DAYS", "Untitled", "NAME"}));
    // A logical field shows as a check state and gives no display text.
    EXPECT_EQ(model.data(model.index(0, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.data(model.index(1, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::DisplayRole).isValid());
    // Dates show as MM/DD/YYYY, and a blank date shows as an empty string.
    EXPECT_EQ(cell(model, 0, 1), QStringLiteral("03/15/2008"));
    EXPECT_EQ(cell(model, 1, 1), QString());
    EXPECT_EQ(cell(model, 0, 2), QStringLiteral("2"));
    // Numbers are right-aligned and vertically centred.
    EXPECT_EQ(model.data(model.index(0, 2), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // A column with no matching field yields no data.
    EXPECT_FALSE(model.data(model.index(0, 3)).isValid());
    EXPECT_EQ(cell(model, 2, 4), QStringLiteral("Bo"));

    // Read-only unless asked.
    EXPECT_FALSE(model.flags(model.index(0, 4)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 4), QStringLiteral("Max")));
    EXPECT_EQ(peeked(table, "NAME", 1), "Rex");
}

TEST_F(Grid, EditableGridPostsEachChange)
{
    // The model can be built with a field list directly instead of calling setFields.
    TTableModel model(table, prompter, {QStringLiteral("NAME"), QStringLiteral("LEVEL_1"), QStringLiteral("D1_DATE"),
                                        QStringLiteral("Untitled")});
    model.setEditable(true);
    // Text fields become editable; logical fields become checkable but not editable; an unknown
    // column gets neither flag.
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 3)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));

    EXPECT_TRUE(model.setData(model.index(1, 0), QStringLiteral("Annie")));
    // Editing a cell moves the table to that row's record first.
    EXPECT_EQ(table.RecNo(), 2);  // the grid's row is the current record
    EXPECT_TRUE(model.setData(model.index(1, 1), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.setData(model.index(1, 2), QStringLiteral("07/04/2010")));
    // Each setData posts its change, so the table is back in Browse after all three.
    EXPECT_EQ(table.state(), dbf::TTzDbf::State::Browse);
    EXPECT_EQ(peeked(table, "NAME", 2), "Annie");
    EXPECT_TRUE(table.PeekLogical(table.FieldNo("LEVEL_1"), 2));
    // Dates are stored as YYYYMMDD while the cell shows MM/DD/YYYY.
    EXPECT_EQ(peeked(table, "D1_DATE", 2), "20100704");
    EXPECT_EQ(cell(model, 1, 2), QStringLiteral("07/04/2010"));

    // A refused value: one message, the edit cancelled, nothing stored.
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("Ωmega")));
    EXPECT_FALSE(model.setData(model.index(0, 2), QStringLiteral("tomorrow")));
    // The non-Latin name and the unreadable date each raised exactly one message.
    EXPECT_EQ(prompter.shown().size(), 2u);
    EXPECT_EQ(table.state(), dbf::TTzDbf::State::Browse);
    EXPECT_EQ(peeked(table, "NAME", 1), "Rex");
    EXPECT_EQ(peeked(table, "D1_DATE", 1), "20080315");
}
