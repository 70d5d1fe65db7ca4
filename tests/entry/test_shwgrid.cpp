/*
 * Tests the field list manager and the read-only grid window over the show's entry table. The pure
 * functions moveSelected, moveAll and reorder are checked case by case, then TDualListDlg, which
 * wraps them, through its buttons, lists and drag handler. The GridWindow fixture builds a
 * five-entry table, the window on it, and a modal runner that works the Field List Manager and
 * returns its result. Those tests cover activation and deactivation, status panels, menus, index
 * orders, Find, read-only behaviour, hiding deleted entries, choosing and resetting columns, and
 * which record stays current.
 */
#include "ShowFixture.h"
#include "data/Uentryorders.h"
#include "entry/Uduallist.h"
#include "entry/Ushwgrid.h"
#include "ui/Udatasource.h"
#include "ui/Ugridmodel.h"
#include "ui/Unavbar.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

using duallist::moveAll;
using duallist::moveSelected;
using duallist::reorder;

namespace {

// Splits on single spaces and drops empty parts, so "" gives an empty list and "A  B" gives A, B;
// the tests write every expected list this way.
QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Field numbers run from 1 to FieldCount inclusive, giving every field name in table order; tests
// use this as the full default column list.
QStringList tableFields(const dbf::TTzDbf& t)
{
    QStringList names;
    for (int i = 1; i <= t.FieldCount(); ++i)
        names << QString::fromStdString(t.Field(i));
    return names;
}

// Clears first, so only the given rows end up selected. Each row must exist, because the item is
// dereferenced without a check.
void select(QListWidget* list, const QList<int>& rows)
{
    list->clearSelection();
    for (int row : rows)
        list->item(row)->setSelected(true);
}

// Rows come back in ascending order, whatever order they were selected in.
QList<int> selectedRows(const QListWidget* list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            rows << i;
    }
    return rows;
}

// sendEvent delivers each event at once rather than queueing it, so its effect can be checked on
// the next line.
void type(QWidget* w, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

}  // namespace

// --- The Field List Manager's moves ------------------------------------------------------------

TEST(DualListMoves, SelectedItemsMoveFromLastToFirst)
{
    // select is the source row expected to be selected afterwards, with -1 meaning none. In
    // "apart", B and D leave last to first, so the target gets D then B and row 1 (C) is selected.
    // In "the first selected row past the new end", row 2 no longer exists in "A B", so the
    // selection drops to the new last row, 1.
    const struct {
        const char* what;
        const char* source;
        QList<int> selected;
        const char* target;
        const char* sourceAfter;
        const char* targetAfter;
        int select;
    } cases[] = {
        {"two at the top arrive reversed", "REG DOG BREED ARM", {0, 1}, "notes", "BREED ARM", "notes DOG REG", 0},
        {"apart", "A B C D", {1, 3}, "", "A C", "D B", 1},
        {"given out of order", "A B C D", {2, 0}, "x", "B D", "x C A", 0},
        {"the last one: the new last is selected", "A B C D", {3}, "", "A B C", "D", 2},
        {"the first selected row past the new end", "A B C D", {2, 3}, "", "A B", "D C", 1},
        {"none selected: nothing moves, the first is selected", "A B C", {}, "x", "A B C", "x", 0},
        {"every one: nothing left to select", "A B", {0, 1}, "", "", "B A", -1},
        {"an empty list", "", {}, "x", "", "x", -1},
        {"rows outside the list are ignored", "A B", {5, -1, 1}, "", "A", "B", 0},
    };
    // Each failure message names its case through what.
    for (const auto& c : cases) {
        const duallist::Moved m = moveSelected(words(c.source), c.selected, words(c.target));
        EXPECT_EQ(m.source, words(c.sourceAfter)) << c.what;
        EXPECT_EQ(m.target, words(c.targetAfter)) << c.what;
        EXPECT_EQ(m.select, c.select) << c.what;
    }
}

TEST(DualListMoves, AllItemsMoveInOrder)
{
    // moveAll keeps the source order and appends it after what the target already holds; nothing
    // is left in the source to select.
    const duallist::Moved m = moveAll(words("REG DOG BREED"), words("arm"));
    EXPECT_EQ(m.source, QStringList());
    EXPECT_EQ(m.target, words("arm REG DOG BREED"));
    EXPECT_EQ(m.select, -1);
    EXPECT_EQ(moveAll({}, words("a b")).target, words("a b"));
}

TEST(DualListMoves, DraggingReordersOneItem)
{
    // A to of -1 or past the end puts the item last; a from of -1 means no drag was in progress,
    // so the list is unchanged.
    const struct {
        const char* items;
        int from;
        int to;
        const char* after;
    } cases[] = {
        {"A B C D", 0, 2, "B C A D"},
        {"A B C D", 3, 0, "D A B C"},
        {"A B C D", 1, -1, "A C D B"},   // below the last item
        {"A B C D", 1, 9, "A C D B"},
        {"A B C D", 2, 2, "A B C D"},
        {"A B", 0, 1, "B A"},
        {"A", 0, -1, "A"},               // fewer than two items never reorder
        {"", 0, 0, ""},
        {"A B C", -1, 0, "A B C"},       // nothing was being dragged
    };
    for (const auto& c : cases)
        EXPECT_EQ(reorder(words(c.items), c.from, c.to), words(c.after)) << c.items << " " << c.from << "->" << c.to;
}

TEST(DualListDialog, ButtonsFollowTheListsAndTheSourceKeepsASelection)
{
    TDualListDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Field List Manager"));
    // Joins the texts of the enabled buttons in the order hide, hide all, show, show all, so one
    // string compare checks all four states at once.
    auto enabled = [&] {
        QString on;
        for (QPushButton* b : {dlg.hideButton(), dlg.hideAllButton(), dlg.showButton(), dlg.showAllButton()})
            on += b->isEnabled() ? b->text() + QLatin1Char(' ') : QString();
        return on.trimmed();
    };
    dlg.setLists(words("REG DOG BREED ARM"), {});
    EXPECT_EQ(enabled(), QStringLiteral("> >>"));

    // Hiding rows 0 and 1 moves DOG and then REG, so they arrive reversed, and the selection falls
    // on the new row 0, BREED.
    select(dlg.displayedList(), {0, 1});
    dlg.HideClick();
    EXPECT_EQ(dlg.displayedFields(), words("BREED ARM"));
    EXPECT_EQ(dlg.hiddenFields(), words("DOG REG"));
    EXPECT_EQ(selectedRows(dlg.displayedList()), QList<int>{0});
    EXPECT_EQ(enabled(), QStringLiteral("> >> < <<"));

    // What the other list had selected stays selected while it grows.
    select(dlg.hiddenList(), {1});
    select(dlg.displayedList(), {1});
    dlg.HideClick();
    EXPECT_EQ(dlg.hiddenFields(), words("DOG REG ARM"));
    EXPECT_EQ(selectedRows(dlg.hiddenList()), QList<int>{1});
    EXPECT_EQ(selectedRows(dlg.displayedList()), QList<int>{0});

    dlg.HideAllClick();
    EXPECT_EQ(dlg.displayedFields(), QStringList());
    EXPECT_EQ(dlg.hiddenFields(), words("DOG REG ARM BREED"));
    EXPECT_EQ(enabled(), QStringLiteral("< <<"));

    // Selection order does not matter: BREED (row 3) leaves before DOG (row 0), giving "BREED
    // DOG", and the hidden selection drops to row 0.
    select(dlg.hiddenList(), {3, 0});
    dlg.ShowClick();
    EXPECT_EQ(dlg.displayedFields(), words("BREED DOG"));
    EXPECT_EQ(dlg.hiddenFields(), words("REG ARM"));
    EXPECT_EQ(selectedRows(dlg.hiddenList()), QList<int>{0});

    dlg.hiddenList()->clearSelection();
    dlg.ShowClick();  // none selected: the first gets selected
    EXPECT_EQ(dlg.hiddenFields(), words("REG ARM"));
    EXPECT_EQ(selectedRows(dlg.hiddenList()), QList<int>{0});

    dlg.ShowAllClick();
    EXPECT_EQ(dlg.displayedFields(), words("BREED DOG REG ARM"));
    EXPECT_EQ(enabled(), QStringLiteral("> >>"));

    // Moving row 0 below the last item puts BREED at the end and selects it at row 3.
    dlg.DisplayedDragDrop(0, -1);
    EXPECT_EQ(dlg.displayedFields(), words("DOG REG ARM BREED"));
    EXPECT_EQ(selectedRows(dlg.displayedList()), QList<int>{3});
    // ARM, at row 2 of "DOG REG ARM BREED", is dragged to the top.
    dlg.DisplayedDragDrop(2, 0);
    EXPECT_EQ(dlg.displayedFields(), words("ARM DOG REG BREED"));

    // A displayed list of one item never reorders, even when the other list is not empty.
    dlg.setLists(words("REG"), words("dog"));
    dlg.DisplayedDragDrop(0, -1);
    EXPECT_EQ(dlg.displayedFields(), words("REG"));
}

// --- The grid window -----------------------------------------------------------------------------

class GridWindow : public ::testing::Test {
protected:
    // Records in last-name order: 2 Adams, 5 Brown, 4 Jones, 1 Smith, 3 Smithers (deleted).
    // Teams: 1 104, 2 101, 3 103, 4 102, 5 105.
    ShowFixture f{fiveEntries()};
    // Refers to the fixture's table, so tests can move and read it directly.
    dbf::TTzDbf& t = f.dm.TzDbf1;
    // Members are initialised in declaration order, so f exists before the window is built on its
    // data module and prompter.
    std::unique_ptr<TShwGridForm1> form = std::make_unique<TShwGridForm1>(f.dm, f.prompter);

    // Record numbers of the grid's rows, top to bottom, as the model maps them.
    std::vector<int> rows() const
    {
        std::vector<int> r;
        for (int i = 0; i < form->model()->rowCount(); ++i)
            r.push_back(form->model()->recNoAt(i));
        return r;
    }
    // Record under the grid's current cell, read through the model rather than the table, so tests
    // can check that the two agree.
    int currentRecord() const { return form->model()->recNoAt(form->grid()->currentIndex().row()); }
    // Works the Field List Manager with this, then presses OK.
    void selectFields(const std::function<void(TDualListDlg&)>& work, int result = QDialog::Accepted)
    {
        // The runner stands in for running the dialog modally. The lambda copies work and result,
        // and result is returned as the dialog's outcome. The reference dynamic_cast throws
        // std::bad_cast if any other dialog comes through.
        form->setModalRunner([work, result](QDialog& dialog) {
            work(dynamic_cast<TDualListDlg&>(dialog));
            return result;
        });
        form->SelectFieldsClick();
    }
};

TEST_F(GridWindow, ActivationShowsTheShowTheRecordAndEveryField)
{
    // Record 4 is made current before activation, to show that activation keeps it.
    t.Go(4);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Show Database"));
    EXPECT_TRUE(form->patienceLabel()->isVisibleTo(form.get()));
    EXPECT_FALSE(form->grid()->isVisibleTo(form.get()));

    // Before activation only the patience label shows; activation swaps it for the grid and fills
    // the panels.
    form->activate();
    EXPECT_FALSE(form->patienceLabel()->isVisibleTo(form.get()));
    EXPECT_TRUE(form->grid()->isVisibleTo(form.get()));
    EXPECT_EQ(form->statusText(1), QStringLiteral("Show #     1"));
    EXPECT_EQ(form->statusText(2), QStringLiteral("Rec #     4 /     5"));
    EXPECT_EQ(form->statusText(3), QStringLiteral("Current Index = Last Name"));
    EXPECT_EQ(form->columnFields(), tableFields(t));
    EXPECT_EQ(form->model()->columnCount(), 216);
    EXPECT_EQ(rows(), (std::vector<int>{2, 5, 4, 1, 3}));
    // Opening the grid does not move the entries; the grid shows where they are.
    EXPECT_EQ(t.RecNo(), 4);
    EXPECT_EQ(currentRecord(), 4);
    EXPECT_TRUE(form->command(QStringLiteral("Last Name"))->isChecked());

    // In last-name order 2, 5, 4, 1, 3, the entry after Jones (4) is Smith (1), and both the table
    // and the grid follow.
    form->navigator()->next();
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(currentRecord(), 1);
    EXPECT_EQ(form->statusText(2), QStringLiteral("Rec #     1 /     5"));
}

TEST_F(GridWindow, NotesMenusButtonsAndStatusPanels)
{
    QStringList labels;
    for (const QLabel* l : form->findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("View the Current Show Records by current index - No Editing Allowed")));
    EXPECT_TRUE(labels.contains(QStringLiteral(
        "Drag a Column Header left or right to re-arrange the displayed order of fields or use the Select Fields To "
        "View Option under View.  Column Widths can also be adjusted")));
    EXPECT_EQ(form->patienceLabel()->text(), QStringLiteral("Patience - Loading Previous Settings"));
    EXPECT_EQ(form->findButton()->text(), QStringLiteral("Find"));
    EXPECT_EQ(form->closeButton()->text(), QStringLiteral("Close"));
    // The navigator has no Delete button, in keeping with a window that allows no editing.
    EXPECT_EQ(form->navigator()->button(TDbNavigator::Button::Delete), nullptr);
    // Before activation the panels hold their captions with no values.
    EXPECT_EQ(form->statusText(1), QStringLiteral("Show #"));
    EXPECT_EQ(form->statusText(2), QStringLiteral("Rec #"));
    EXPECT_EQ(form->statusText(3), QStringLiteral("Current Index = "));

    // Separators are written as "-", so the expected Index menu also pins where they fall.
    auto captions = [](const QMenu* m) {
        QStringList texts;
        for (const QAction* a : m->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    };
    EXPECT_EQ(captions(form->menu(QStringLiteral("File"))), QStringList{QStringLiteral("Exit")});
    EXPECT_EQ(captions(form->menu(QStringLiteral("View"))),
              (QStringList{QStringLiteral("Hide Deletes"), QStringLiteral("Select Fields To View"),
                           QStringLiteral("Reset Grid To Default Order")}));
    EXPECT_TRUE(form->menu(QStringLiteral("Help"))->actions().isEmpty());
    EXPECT_EQ(captions(form->menu(QStringLiteral("Index"))),
              (QStringList{QStringLiteral("Last Name"), QStringLiteral("KSRV #"), QStringLiteral("Team #"),
                           QStringLiteral("Dog's Registered Name"), QStringLiteral("Call Name"), QStringLiteral("-"),
                           QStringLiteral("Level-Run-Food-Div Jump Heights"),
                           QStringLiteral("Level-Run-Food Jump Heights"), QStringLiteral("Level-Run-Div Jump Heights"),
                           QStringLiteral("Level-Run Jump Heights"),
                           QStringLiteral("Jump Heights Only"), QStringLiteral("-"), QStringLiteral("Input Order")}));
    // A submenu is looked up by its group caption.
    EXPECT_EQ(captions(form->menu(QStringLiteral("Level-Run Jump Heights"))),
              (QStringList{QStringLiteral("Ascending"), QStringLiteral("Descending")}));

    // Exit closes the window.
    form->show();
    form->command(QStringLiteral("Exit"))->trigger();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(GridWindow, ActivationNamesTheOrderAndOffersFindByIt)
{
    // The tags are given lower-cased, while activationOrder is called upper-cased, and both must
    // give the same panel text. Several orders show an empty name, and only the height orders,
    // plus asrtcode, turn Find off.
    const struct {
        const char* tag;
        const char* panel;
        bool find;
    } cases[] = {
        {"", "Current Index = Input Order", true},
        {"armband", "Current Index = Team #", true},
        {"ajmpht", "Current Index = Food/NoFood Ascending Jump Heights", false},
        {"asrtcode", "Current Index = ", false},
        {"ajumphts", "Current Index = ", false},
        {"dogname", "Current Index = Dog's Name", true},
        {"djmpht", "Current Index = Descending Jump Heights", false},
        {"dnfjmpht", "Current Index = ", false},
        {"name", "Current Index = Last Name", true},
        {"regnum", "Current Index = Registration #", true},
        {"callname", "Current Index = ", true},
    };
    for (const auto& c : cases) {
        // Deactivating first makes the next activation read the newly set tag.
        form->deactivate();
        t.SetOrderToTag(c.tag);
        form->activate();
        EXPECT_EQ(form->statusText(3), QLatin1String(c.panel)) << c.tag;
        EXPECT_EQ(form->findButton()->isEnabled(), c.find) << c.tag;
        const shwgrid::OrderShown shown = shwgrid::activationOrder(QString::fromLatin1(c.tag).toUpper());
        EXPECT_EQ(QStringLiteral("Current Index = ") + shown.name, QLatin1String(c.panel)) << c.tag;
    }
}

TEST_F(GridWindow, IndexItemsSetTheOrderTheStatusAndFind)
{
    form->activate();
    for (const EntryOrder& order : entryOrders()) {
        // Commands in a group are keyed "group/item", and the rest by their item text alone.
        const QString key = order.group.isEmpty() ? order.item : order.group + QLatin1Char('/') + order.item;
        QAction* item = form->command(key);
        ASSERT_NE(item, nullptr) << key.toStdString();
        item->trigger();
        // The table reports its current tag upper-cased, so the order's tag is upper-cased to
        // compare.
        EXPECT_EQ(QString::fromStdString(t.CurrentTag()), order.tag.toUpper()) << key.toStdString();
        EXPECT_EQ(form->statusText(3), order.gridStatus) << key.toStdString();
        EXPECT_EQ(form->findButton()->isEnabled(), !isHeightOrder(order.tag)) << key.toStdString();
        EXPECT_TRUE(item->isChecked()) << key.toStdString();
        if (!order.group.isEmpty()) {
            EXPECT_TRUE(form->menu(order.group)->menuAction()->isChecked()) << key.toStdString();
        }
    }
    EXPECT_FALSE(form->menu(QStringLiteral("Jump Heights Only"))->menuAction()->isChecked());

    // The rows follow the chosen order and the current entry stays current.
    t.Go(5);
    form->command(QStringLiteral("Team #"))->trigger();
    EXPECT_EQ(rows(), (std::vector<int>{2, 4, 3, 1, 5}));
    EXPECT_EQ(t.RecNo(), 5);
    EXPECT_EQ(currentRecord(), 5);
    form->command(QStringLiteral("Jump Heights Only/Descending"))->trigger();
    EXPECT_EQ(rows().front(), 2);  // the 16-inch entry
    EXPECT_TRUE(form->menu(QStringLiteral("Jump Heights Only"))->menuAction()->isChecked());
    EXPECT_EQ(currentRecord(), 5);
}

// Find is offered under every order it can search and under no other, whether the order was
// current when the window came up or chosen from the window's Index menu.
TEST_F(GridWindow, FindIsOfferedWhereverFindCanSearch)
{
    // Each order is tried both on activation and from the menu, because Find's enabling is set on
    // both paths.
    for (const EntryOrder& order : entryOrders()) {
        const QString key = order.group.isEmpty() ? order.item : order.group + QLatin1Char('/') + order.item;
        for (bool fromMenu : {false, true}) {
            SCOPED_TRACE(key.toStdString() + (fromMenu ? " from the menu" : " on activation"));
            if (fromMenu) {
                form->command(key)->trigger();
            } else {
                form->deactivate();
                t.SetOrderToTag(order.tag.toStdString());
                form->activate();
            }
            const bool offered = form->findButton()->isEnabled();
            // When Find is offered, one cancelled input is queued for its prompt; when it is not,
            // no answer is queued and only the height message may appear. allAnswersUsed then
            // shows that the prompt consumed the answer.
            f.prompter.clear();
            if (offered)
                f.prompter.answerInput(std::nullopt);
            form->FindClick();
            EXPECT_EQ(offered, f.prompter.count(kCantFindByHeight) == 0);
            EXPECT_TRUE(f.prompter.allAnswersUsed());
        }
    }
}

TEST_F(GridWindow, FindByNameAndByRecordNumberWithItsOwnLastText)
{
    form->activate();
    // The answer is padded and lower-case. The first prompt shows 20 blanks because nothing has
    // been searched yet, and in last-name order "SMI" lands on Smith (1) ahead of Smithers.
    f.prompter.answerInput(QStringLiteral(" smi "));
    form->FindClick();
    EXPECT_EQ(f.prompter.texts().back(), QStringLiteral("Enter Last Name to find: "));
    EXPECT_EQ(f.prompter.lastInputValue, QString(20, QLatin1Char(' ')));
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(currentRecord(), 1);
    EXPECT_EQ(form->statusText(2), QStringLiteral("Rec #     1 /     5"));

    form->command(QStringLiteral("Dog's Registered Name"))->trigger();
    f.prompter.answerInput(QStringLiteral("nope"));
    form->FindClick();
    // The previous search text comes back trimmed, upper-cased and padded to 20, so it was stored
    // in that form.
    EXPECT_EQ(f.prompter.lastInputValue, QStringLiteral("SMI").leftJustified(20, QLatin1Char(' ')));
    // A failed search names the order and the upper-cased text, and leaves the current record
    // alone.
    EXPECT_EQ(f.prompter.texts().back(), QStringLiteral("Could not find Registered Name NOPE"));
    EXPECT_EQ(t.RecNo(), 1);

    // Input Order searches by record number, so 4 finds record 4, while 6 is past the five records
    // and fails.
    form->command(QStringLiteral("Input Order"))->trigger();
    f.prompter.answerInput(QStringLiteral("4"));
    form->FindClick();
    EXPECT_EQ(f.prompter.count(QStringLiteral("Enter Record # to find: ")), 1);
    EXPECT_EQ(t.RecNo(), 4);
    EXPECT_EQ(currentRecord(), 4);
    f.prompter.answerInput(QStringLiteral("6"));
    form->FindClick();
    EXPECT_EQ(f.prompter.texts().back(), QStringLiteral("Could not find Record # 6"));
    EXPECT_EQ(t.RecNo(), 4);

    // Another grid window starts from a blank search text.
    TShwGridForm1 other(f.dm, f.prompter);
    other.activate();
    f.prompter.answerInput(std::nullopt);
    other.FindClick();
    EXPECT_EQ(f.prompter.lastInputValue, QString(20, QLatin1Char(' ')));
    EXPECT_TRUE(f.prompter.allAnswersUsed());
}

TEST_F(GridWindow, HeightOrdersRefuseFind)
{
    form->activate();
    // One ascending and one descending height order are sampled, in different groups.
    for (const char* key : {"Level-Run-Food-Div Jump Heights/Ascending", "Level-Run Jump Heights/Descending"}) {
        form->command(QString::fromLatin1(key))->trigger();
        EXPECT_FALSE(form->findButton()->isEnabled()) << key;
        f.prompter.clear();
        form->FindClick();
        // The refusal is the only prompt shown: no input is asked for.
        EXPECT_EQ(f.prompter.texts(), QStringList{kCantFindByHeight}) << key;
    }
}

TEST_F(GridWindow, TypingIntoTheGridChangesNothing)
{
    t.Go(1);
    form->activate();
    const QStringList fields = tableFields(t);
    // Columns are still in table order right after activation, so a field's table position is its
    // column.
    auto cell = [&](const char* field) {
        return form->model()->index(form->model()->rowOf(1), static_cast<int>(fields.indexOf(QLatin1String(field))));
    };
    const QModelIndex dog = cell("DOG");
    const QModelIndex level = cell("D1L1AR1");
    ASSERT_TRUE(dog.isValid() && level.isValid());
    EXPECT_EQ(dog.data().toString(), QStringLiteral("Zeus"));
    EXPECT_EQ(level.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    // Every way of writing is refused: the model's setData, the item flags, and the data source,
    // which stays read-only and will not begin a user change.
    EXPECT_FALSE(form->model()->setData(dog, QStringLiteral("Max")));
    EXPECT_FALSE(form->model()->setData(level, int(Qt::Unchecked), Qt::CheckStateRole));
    EXPECT_FALSE(form->model()->flags(dog) & Qt::ItemIsEditable);
    EXPECT_FALSE(form->model()->flags(level) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(form->source()->readOnly());
    EXPECT_FALSE(form->source()->beginUserChange());

    form->grid()->setCurrentIndex(dog);
    type(form->grid(), Qt::Key_R, QStringLiteral("R"));  // a search would go to the next Rex
    type(form->grid(), Qt::Key_M, QStringLiteral("M"));
    type(form->grid(), Qt::Key_F2, QString());
    EXPECT_EQ(t.RecNo(), 1);
    form->grid()->setCurrentIndex(level);
    type(form->grid(), Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(t.state(), dbf::TTzDbf::State::Browse);
    EXPECT_EQ(t.RecNo(), 1);
    // The stored value is padded, so the first five characters include a trailing blank after
    // "Zeus".
    EXPECT_EQ(t.AsString("dog").substr(0, 5), "Zeus ");
    EXPECT_TRUE(t.AsBoolean("D1L1AR1"));

    // Deactivation undoes activation: the source is writable again and no longer attached to the
    // table.
    form->deactivate();
    EXPECT_FALSE(form->source()->readOnly());
    EXPECT_FALSE(form->source()->attached());
}

TEST_F(GridWindow, HideAndShowDeletes)
{
    form->activate();
    QAction* deletes = form->command(QStringLiteral("Hide Deletes"));
    // Deleted entries are shown: the item offers to hide them.
    EXPECT_EQ(deletes->text(), QStringLiteral("Hide Deletes"));
    EXPECT_EQ(rows().size(), 5U);

    // Record 3 is the deleted entry, so hiding deletes must move the table off it, and the grid
    // follows to the same record.
    t.Go(3);
    form->DeletesClick();
    EXPECT_TRUE(t.HideDeletedRecs());
    EXPECT_EQ(deletes->text(), QStringLiteral("Show Deletes"));
    EXPECT_EQ(rows(), (std::vector<int>{2, 5, 4, 1}));
    EXPECT_NE(t.RecNo(), 3);
    EXPECT_EQ(currentRecord(), t.RecNo());

    form->DeletesClick();
    EXPECT_FALSE(t.HideDeletedRecs());
    EXPECT_EQ(deletes->text(), QStringLiteral("Hide Deletes"));
    EXPECT_EQ(rows().size(), 5U);

    // Deleted entries hidden before the window opens: the item offers to show them.
    form->deactivate();
    // Hiding set on the table before activation is read at activation, so the item's caption
    // starts as "Show Deletes".
    t.SetHideDeletedRecs(true);
    form->activate();
    EXPECT_EQ(deletes->text(), QStringLiteral("Show Deletes"));
    EXPECT_EQ(rows().size(), 4U);
    form->DeletesClick();
    EXPECT_FALSE(t.HideDeletedRecs());
    EXPECT_EQ(deletes->text(), QStringLiteral("Hide Deletes"));
}

TEST_F(GridWindow, SelectFieldsOffersTheColumnsAndTheRestLowerCased)
{
    form->activate();
    const QStringList all = tableFields(t);
    QStringList offered;
    QStringList hiddenOffered;
    selectFields([&](TDualListDlg& dlg) {
        offered = dlg.displayedFields();
        hiddenOffered = dlg.hiddenFields();
        // REG and DOG, the first two columns, are hidden, leaving every other field in table
        // order.
        select(dlg.displayedList(), {0, 1});
        dlg.HideClick();
    });
    EXPECT_EQ(offered, all);
    EXPECT_EQ(hiddenOffered, QStringList());
    EXPECT_EQ(form->columnFields(), all.mid(2));

    selectFields([&](TDualListDlg& dlg) {
        hiddenOffered = dlg.hiddenFields();
        select(dlg.hiddenList(), {1});
        dlg.ShowClick();
    });
    // The hidden list is rebuilt from the table fields missing from the columns, in table order
    // and lower-cased, not kept from the last dialog. Showing "dog" appends it as the last column,
    // named DOG again.
    EXPECT_EQ(hiddenOffered, words("reg dog"));
    EXPECT_EQ(form->columnFields().size(), all.size() - 1);
    EXPECT_EQ(form->columnFields().back(), QStringLiteral("DOG"));
    const int lastColumn = form->model()->columnCount() - 1;
    EXPECT_EQ(form->model()->headerData(lastColumn, Qt::Horizontal).toString(), QStringLiteral("DOG"));

    // Closed without OK: the columns stay.
    const QStringList before = form->columnFields();
    // Hide All runs, but the runner returns Rejected, so the columns stay as they were.
    selectFields([](TDualListDlg& dlg) { dlg.HideAllClick(); }, QDialog::Rejected);
    EXPECT_EQ(form->columnFields(), before);

    // A column without a field is offered as "Untitled" and stays one.
    selectFields([](TDualListDlg& dlg) { dlg.setLists(words("ARM Untitled LAST"), {}); });
    EXPECT_EQ(form->columnFields(), words("ARM Untitled LAST"));
    selectFields([&](TDualListDlg& dlg) { offered = dlg.displayedFields(); });
    EXPECT_EQ(offered, words("ARM Untitled LAST"));
    EXPECT_EQ(form->columnFields(), words("ARM Untitled LAST"));
}

TEST_F(GridWindow, SelectFieldsTwiceKeepsTheDraggedColumnOrder)
{
    form->activate();
    QHeaderView* header = form->grid()->horizontalHeader();
    EXPECT_TRUE(header->sectionsMovable());
    // Header moves change only the visual order; columnFields reports the fields in that visual
    // order.
    header->moveSection(1, 0);  // DOG before REG
    header->moveSection(header->visualIndex(7), 2);  // LAST third
    const QStringList dragged = form->columnFields();
    EXPECT_EQ(dragged.mid(0, 4), words("DOG REG LAST BREED"));

    QStringList offered;
    selectFields([&](TDualListDlg& dlg) { offered = dlg.displayedFields(); });
    // The dialog is offered the dragged order. After OK the columns are rebuilt in it, so logical
    // column 0 is visual column 0 and holds DOG.
    EXPECT_EQ(offered, dragged);
    EXPECT_EQ(form->columnFields(), dragged);
    selectFields([&](TDualListDlg& dlg) { offered = dlg.displayedFields(); });
    EXPECT_EQ(offered, dragged);
    EXPECT_EQ(form->columnFields(), dragged);
    // The new columns are in their own order, not dragged about.
    EXPECT_EQ(header->logicalIndex(0), 0);
    EXPECT_EQ(form->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("DOG"));
}

TEST_F(GridWindow, ResetAndReactivationRestoreEveryField)
{
    form->activate();
    const QStringList all = tableFields(t);
    selectFields([](TDualListDlg& dlg) {
        select(dlg.displayedList(), {0, 1, 2});
        dlg.HideClick();
    });
    ASSERT_EQ(form->columnFields().size(), all.size() - 3);
    // A header move is added so that Reset is seen to undo dragging as well as hidden fields.
    form->grid()->horizontalHeader()->moveSection(3, 0);
    form->ResetClick();
    EXPECT_EQ(form->columnFields(), all);
    EXPECT_EQ(form->grid()->horizontalHeader()->logicalIndex(0), 0);

    selectFields([](TDualListDlg& dlg) { dlg.setLists(words("ARM LAST"), {}); });
    ASSERT_EQ(form->columnFields(), words("ARM LAST"));
    // Reactivation rebuilds every field, so a narrowed column list does not survive a
    // deactivation.
    form->deactivate();
    form->activate();
    EXPECT_EQ(form->columnFields(), all);
}

TEST_F(GridWindow, TheEntryChosenInTheGridStaysCurrentAfterClosing)
{
    int mainWindowMoves = 0;
    TDataSource mainWindow(t);
    // Counts the main window's notifications, to check later that only the main window hears the
    // table.
    QObject::connect(&mainWindow, &TDataSource::recordChanged, [&] { ++mainWindowMoves; });
    t.Go(2);
    form->activate();
    // Picking a cell in the grid moves the table to that cell's record.
    form->grid()->setCurrentIndex(form->model()->index(form->model()->rowOf(4), 3));
    EXPECT_EQ(t.RecNo(), 4);
    // The last row in last-name order is the deleted Smithers, record 3.
    form->navigator()->last();
    EXPECT_EQ(t.RecNo(), 3);
    form->grid()->setCurrentIndex(form->model()->index(form->model()->rowOf(5), 0));
    EXPECT_EQ(form->statusText(2), QStringLiteral("Rec #     5 /     5"));
    form->close();
    form.reset();
    // Closing and destroying the window leaves the table on the grid's last choice, in Browse
    // state.
    EXPECT_EQ(t.RecNo(), 5);
    EXPECT_EQ(t.state(), dbf::TTzDbf::State::Browse);

    // The table no longer calls into the closed window; the main window follows it again.
    mainWindow.attach();
    // First moves to Adams (2), the first in last-name order, and exactly one notification
    // arrives.
    mainWindowMoves = 0;
    t.First();
    EXPECT_EQ(mainWindowMoves, 1);
    EXPECT_EQ(t.RecNo(), 2);
}

TEST_F(GridWindow, AnotherWindowInFrontDeactivatesButItsOwnDialogsDoNot)
{
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(form->isActivated());
    EXPECT_TRUE(form->source()->readOnly());
    selectFields([](TDualListDlg& dlg) { dlg.setLists(words("ARM LAST"), {}); });

    // A dialog of the grid's own (a message, the Field List Manager) keeps the selection.
    QDialog own(form.get());
    own.show();
    QApplication::setActiveWindow(&own);
    EXPECT_TRUE(form->isActivated());
    QApplication::setActiveWindow(form.get());
    EXPECT_EQ(form->columnFields(), words("ARM LAST"));

    // Another window of the program: the table is writable again and no longer followed;
    // coming back starts again from every field.
    QWidget other;
    // A separate top-level window deactivates the grid, and coming back reactivates it with every
    // field again.
    other.show();
    QApplication::setActiveWindow(&other);
    EXPECT_FALSE(form->isActivated());
    EXPECT_FALSE(form->source()->readOnly());
    EXPECT_FALSE(form->source()->attached());
    QApplication::setActiveWindow(form.get());
    EXPECT_TRUE(form->isActivated());
    EXPECT_EQ(form->columnFields(), tableFields(t));

    // Hiding the window also deactivates it.
    form->hide();
    EXPECT_FALSE(form->isActivated());
}
