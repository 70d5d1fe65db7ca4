#include "ui/Uprompterqt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Works the message box once it is up: Esc, or a click on the button with this caption.
void whenTheBoxIsUp(const std::function<void(QMessageBox&)>& work)
{
    QTimer::singleShot(0, [work] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        work(*box);
    });
}

}  // namespace

TEST(QtPrompterMessage, ClosingTheBoxAnswersCancelNoTheOnlyButtonOrNothing)
{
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
        const char* click = c.click;
        whenTheBoxIsUp([click](QMessageBox& box) {
            if (!click) {
                QTest::keyClick(&box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* b : box.buttons()) {
                if (b->text() == QLatin1String(click))
                    b->click();
            }
        });
        EXPECT_EQ(prompter.message(QStringLiteral("Found an entry for this dog!"), QString::fromLatin1(c.buttons)),
                  c.answer);
    }
}
