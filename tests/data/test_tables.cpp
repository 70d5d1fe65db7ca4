/*
 * Checks the tables:: definitions against the dbf engine. The entries table has a fixed field
 * order, record length and tag count, and its class fields match the names from codes. The show
 * dates table has a fixed run-field layout. Every definition opens as an empty table with its
 * indexes and accepts a record in every field. forFile maps a file name and folder to its
 * definition.
 */
#include "TempHome.h"
#include "data/Ucodes.h"
#include "data/Utables.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(Tables, EntryTableHas216FieldsInTheFixedOrderAndLength523)
{
    const tables::TableDef& t = tables::showEntries();
    ASSERT_EQ(t.fields.size(), 216U);
    EXPECT_EQ(t.recordLength(), tables::kEntryRecordLength);
    EXPECT_EQ(tables::entryTemplate().recordLength(), tables::kEntryRecordLength);
    EXPECT_EQ(t.fields[0].name, "reg");
    EXPECT_EQ(t.fields[19].name, "srtkey");
    EXPECT_EQ(t.fields[116].name, "use_food");
    EXPECT_EQ(t.fields[119].name, "level_3");
    for (int position = codes::kFirstClassPosition; position <= codes::kLastClassPosition; ++position) {
        if (codes::isClassFieldPosition(position)) {
            // Class positions count from 1, so field index = position - 1.
            EXPECT_EQ(t.fields[static_cast<std::size_t>(position - 1)].name, codes::classFieldName(position).toStdString());
        }
    }
    EXPECT_EQ(t.tags.size(), 16U);
}

TEST(Tables, ShowDatesHoldTheRunsOfferedInTheirOrder)
{
    const auto& f = tables::showDates().fields;
    // Six leading fields, then 36 run counts, day by day within each level group. For example,
    // d1_l1 to d4_l3 fill indexes 6..17, the j group starts at 18, lv at 30, lp at 34, and the
    // last is d4_jp at 41.
    ASSERT_EQ(f.size(), 6U + 36U);
    EXPECT_EQ(f[6].name, "d1_l1_runs");
    EXPECT_EQ(f[9].name, "d2_l1_runs");
    EXPECT_EQ(f[17].name, "d4_l3_runs");
    EXPECT_EQ(f[18].name, "d1_j1_runs");
    EXPECT_EQ(f[30].name, "d1_lv_runs");
    EXPECT_EQ(f[34].name, "d1_lp_runs");
    EXPECT_EQ(f[41].name, "d4_jp_runs");
}

TEST(Tables, EveryTableOpensEmptyWithAllItsTags)
{
    TempHome home;
    QDir().mkpath(home.path() + QStringLiteral("/t"));
    std::vector<const tables::TableDef*> every = tables::all();
    // The entries table is added so it goes through the same checks.
    every.push_back(&tables::showEntries());
    int n = 0;
    for (const tables::TableDef* def : every) {
        // Each definition gets its own numbered file, so no test run reopens another table's file.
        const std::string base = home.path().toStdString() + "/t/table" + std::to_string(++n);
        dbf::TTzDbf t;
        t.SetDbfFileName(base + ".dbf");
        t.SetFieldDefs(def->fields);
        ASSERT_NO_THROW(t.Open()) << def->object;
        EXPECT_EQ(t.FieldCount(), static_cast<int>(def->fields.size())) << def->object;
        if (!def->tags.empty()) {
            ASSERT_NO_THROW(t.MakeIndex(base + ".mdx", def->tags)) << def->object;
            t.SetIndexTo(base + ".mdx");
            EXPECT_NO_THROW(t.SetOrderToTag(def->order)) << def->object;
        }
        // Every field takes a value and every tag keeps it in order.
        t.Append();
        // A value is chosen by field type; any type other than C, N and D is treated as a boolean.
        for (const dbf::FieldDef& f : def->fields) {
            if (f.type == 'C')
                t.SetString(f.name, "x");
            else if (f.type == 'N')
                t.SetInteger(f.name, 1);
            else if (f.type == 'D')
                t.SetDate(f.name, "20080315");
            else
                t.SetBoolean(f.name, true);
        }
        EXPECT_NO_THROW(t.Post()) << def->object;
        EXPECT_EQ(t.RecordCount(), 1);
    }
}

TEST(Tables, FilesAreRecognisedByNameAndFolder)
{
    using tables::Folder;
    // Name case is ignored, but the folder must match: the same name in ProgramData gives nullptr.
    EXPECT_EQ(tables::forFile("OWNERS2.DBF", Folder::UserData), &tables::owners());
    EXPECT_EQ(tables::forFile("vscorlab2.dbf", Folder::ProgramData), &tables::scoreLabels());
    EXPECT_EQ(tables::forFile("results.dbf", Folder::Catalogue), &tables::results());
    EXPECT_EQ(tables::forFile("CheckIn.dbf", Folder::Catalogue), &tables::checkIn());
    // Show files are recognised by their name pattern in the Shows folder; other names there are
    // not.
    EXPECT_EQ(tables::forFile("Show-00012-03-15-2008.dbf", Folder::Shows), &tables::showEntries());
    EXPECT_EQ(tables::forFile("owners2.dbf", Folder::ProgramData), nullptr);
    EXPECT_EQ(tables::forFile("notes.dbf", Folder::Shows), nullptr);
    EXPECT_EQ(tables::forFile("other.dbf", Folder::UserData), nullptr);
}
