/*
 * Drives QtPrompter's modal message, text-input and folder dialogs from inside their own event
 * loops and checks the answers they return. Each test queues a zero-delay timer and then calls the
 * prompter. The call blocks in the dialog's modal loop, where the timer fires, finds the active
 * modal widget, and presses keys or clicks buttons. That closes the dialog and lets the call
 * return. Cases run one after another on a single prompter, so each case must close its dialog
 * before the next call can start.
 */
#include "ui/Uprompterqt.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Works the message box once it is up: Esc, or a click on the button with this caption.
void whenTheBoxIsUp(const std::function<void(QMessageBox&)>& work)
{
    // The zero delay defers the work until the prompter's call has shown the box and entered its
    // modal loop; run any earlier, activeModalWidget would still be null.
    QTimer::singleShot(0, [work] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        work(*box);
    });
}

}  // namespace

TEST(QtPrompterMessage, ClosingTheBoxAnswersCancelNoTheOnlyButtonOrNothing)
{
    // Each answer is the first letter of the button that closed the box. Esc picks Cancel, then
    // No, then the lone button, and gives a null QChar when none of these is present. An empty
    // button list still answers 'O'.
    const struct {
        const char* buttons;
        const char* click;  // nullptr: Esc
        QChar answer;
    } cases[] = {
        {"Okay Cancel", nullptr, QLatin1Char('C')},
        {"No Yes", nullptr, QLatin1Char('N')},
        {"", nullptr, QLatin1Char('O')},
        {"Edit_Record Add_Duplicate", nullptr, QChar()},
        {"Edit_Record Add_Duplicate", "Add_Duplicate", QLatin1Char('A')},
        {"Keep Change", "Keep", QLatin1Char('K')},
    };
    QtPrompter prompter;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.buttons) + " / " + (c.click ? c.click : "Esc"));
        // Copied out so the lambda holds the pointer itself; the timer runs during the message
        // call below, while the case's string literal is still alive.
        const char* click = c.click;
        whenTheBoxIsUp([click](QMessageBox& box) {
            if (!click) {
                QTest::keyClick(&box, Qt::Key_Escape);
                return;
            }
            // Every button with a matching caption is clicked; captions within a case are
            // distinct, so at most one is.
            for (QAbstractButton* b : box.buttons()) {
                if (b->text() == QLatin1String(click))
                    b->click();
            }
        });
        // Blocks until the timer's work closes the box, then returns that button's letter.
        EXPECT_EQ(prompter.message(QStringLiteral("Found an entry for this dog!"), QString::fromLatin1(c.buttons)),
                  c.answer);
    }
}

// Enter presses the button asked for as the default, the first one otherwise.
TEST(QtPrompterMessage, EnterPressesTheDefaultButton)
{
    // A byDefault letter naming no button, as 'X' here, falls back to the first button, so "OK
    // Cancel" still answers 'O'.
    const struct {
        const char* buttons;
        QChar byDefault;
        QChar answer;
    } cases[] = {
        {"OK Cancel", QChar(), QLatin1Char('O')},
        {"OK Cancel", QLatin1Char('C'), QLatin1Char('C')},
        {"Save Discard Cancel", QLatin1Char('D'), QLatin1Char('D')},
        {"OK Cancel", QLatin1Char('X'), QLatin1Char('O')},
    };
    QtPrompter prompter;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.buttons) + " / " + QString(c.byDefault).toStdString());
        whenTheBoxIsUp([](QMessageBox& box) {
            // Return goes to whichever widget holds focus, or to the box itself when none does, as
            // a user's keypress would.
            QWidget* focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : &box, Qt::Key_Return);
        });
        EXPECT_EQ(prompter.message(QStringLiteral("Delete Record ?"), QString::fromLatin1(c.buttons),
                                   Prompter::Mark::Question, QString(), c.byDefault),
                  c.answer);
    }
}

// Find's box comes up with the last text selected from its start, so the beginning of a long
// text shows and what is typed into the focused box replaces the whole of it.
TEST(QtPrompterInput, TheTextOfferedIsSelectedWithItsStartInViewAndTypingReplacesIt)
{
    // The name is longer than 20 characters, so leftJustified leaves it unchanged; that length is
    // what could scroll its start out of the line edit's view.
    const QString last = QStringLiteral("BRIGHTWATER'S RUN LIKE THE WIND OF SUMMER HILL").leftJustified(20);
    const struct {
        const char* name;
        const char* typed;  // nullptr: Esc
        std::optional<QString> answer;
    } cases[] = {{"typed over", "smi", QStringLiteral("smi")}, {"Esc", nullptr, std::nullopt}};
    QtPrompter prompter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString selected;
        int cursor = -1;
        int cursorX = -1;
        int boxWidth = 0;
        const char* typed = c.typed;
        // Captures the locals by reference; that holds because prompter.input blocks until this
        // lambda's keys close the dialog, all within this iteration.
        QTimer::singleShot(0, [&, typed] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box)
                return;
            if (QTest::qWaitForWindowActive(box)) {
                if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
                    selected = line->selectedText();
                    // With the whole text selected, a cursor at 0 means the selection runs from
                    // the end back to the start.
                    cursor = line->cursorPosition();
                    // The centre x of the cursor rectangle in the line edit's coordinates; within
                    // an eighth of its width means the view is scrolled to the start.
                    cursorX = line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
                    boxWidth = line->width();
                    if (typed) {
                        // Typing over the selection replaces it, so the answer is just "smi".
                        QTest::keyClicks(line, QString::fromLatin1(typed));
                        QTest::keyClick(line, Qt::Key_Return);
                        return;
                    }
                    QTest::keyClick(line, Qt::Key_Escape);
                    return;
                }
            }
            // Reached when the dialog never became active or focus is not on a line edit; closing
            // it still ends the blocking call, so the checks below report the failure.
            box->close();
        });
        EXPECT_EQ(prompter.input(QStringLiteral("Find Record"), QStringLiteral("Enter Dog's Name to find: "), last),
                  c.answer);
        EXPECT_EQ(selected, last);
        EXPECT_EQ(cursor, 0);
        EXPECT_LT(cursorX, boxWidth / 8) << "the start of the text is in view";
    }
}

TEST(QtPrompterFolder, TheFolderTypedIsTheAnswerAndEscCancels)
{
    // A fresh temporary folder holds one subfolder, so typing its bare name resolves against the
    // folder the dialog opens in.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("confirmations")));
    const struct {
        const char* name;
        const char* typed;  // nullptr: Esc
        std::optional<QString> answer;
    } cases[] = {{"typed", "confirmations", QDir(dir.path()).filePath(QStringLiteral("confirmations"))},
                 {"Esc", nullptr, std::nullopt}};
    QtPrompter prompter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString title;
        const char* typed = c.typed;
        QTimer::singleShot(0, [&title, typed] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            // Read before waiting, so the title check holds even when the fallback below closes
            // the dialog.
            title = dialog->windowTitle();
            if (QTest::qWaitForWindowActive(dialog)) {
                if (auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
                    if (typed) {
                        QTest::keyClicks(line, QString::fromLatin1(typed));
                        QTest::keyClick(line, Qt::Key_Return);
                        return;
                    }
                    QTest::keyClick(line, Qt::Key_Escape);
                    return;
                }
            }
            dialog->close();
        });
        FileDialogRequest request;
        request.title = QStringLiteral("Folder for the Confirmations");
        request.folder = dir.path();
        const std::optional<QString> chosen = prompter.chooseFolder(request);
        EXPECT_EQ(title, request.title);
        EXPECT_EQ(chosen.has_value(), c.answer.has_value());
        // Both paths are compared canonically because the dialog's answer may spell the same
        // folder differently, for instance through a symbolic link in the temporary path.
        if (chosen && c.answer)
            EXPECT_EQ(QFileInfo(*chosen).canonicalFilePath(), QFileInfo(*c.answer).canonicalFilePath());
    }
}
