/*
 * Checks the text helpers behind message dialogs and the ScriptedPrompter used in their place by
 * tests. messageLines breaks text on semicolons and on every kind of line end. messageButtons
 * splits a blank-separated caption list, defaulting to a single Ok. messageAnswerLetter picks the
 * answer letter for a caption. The prompter hands out queued answers in the order they were queued
 * and records each text it shows.
 */
#include "ScriptedPrompter.h"
#include "data/Uprompter.h"

#include <gtest/gtest.h>

TEST(MessageDialog, SemicolonsAndLineEndsBreakLines)
{
    EXPECT_EQ(messageLines(QStringLiteral("You need to Enter the Club Name;under TOOLS\\DEFAULTS first")),
              (QStringList{QStringLiteral("You need to Enter the Club Name"),
                           QStringLiteral("under TOOLS\\DEFAULTS first")}));
    // Two semicolons in a row keep an empty line between them.
    EXPECT_EQ(messageLines(QStringLiteral("a;;b")), (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    // CR LF counts as one break, so no empty line appears between "a" and "b".
    EXPECT_EQ(messageLines(QStringLiteral("a\r\nb\rc\nd")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
}

TEST(MessageDialog, ButtonsAndAnswerLetters)
{
    EXPECT_EQ(messageButtons(QStringLiteral("Yes No Cancel")),
              (QStringList{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")}));
    EXPECT_EQ(messageButtons(QString()), QStringList{QStringLiteral("Ok")});
    // Leading, trailing and repeated blanks give no empty buttons, so two captions remain.
    EXPECT_EQ(messageButtons(QStringLiteral("  Save   Cancel ")).size(), 2);

    // The letter after '&' wins ("E&xit" gives X), lower case is raised ("&save" gives S), and a
    // trailing '&' with nothing after it falls back to the first letter ("Trailing&" gives T).
    const struct {
        const char* word;
        char letter;
    } letters[] = {{"Yes", 'Y'}, {"no", 'N'}, {"Cancel", 'C'}, {"Pack", 'P'}, {"Okay", 'O'},
                   {"E&xit", 'X'}, {"&save", 'S'}, {"Trailing&", 'T'}};
    for (const auto& l : letters)
        EXPECT_EQ(messageAnswerLetter(QString::fromLatin1(l.word)), QLatin1Char(l.letter)) << l.word;
}

TEST(ScriptedPrompterSeam, RecordsTextsAndAnswersInOrder)
{
    ScriptedPrompter p;
    p.answerMessage(QLatin1Char('P'));
    p.answerConfirm(true);
    p.answerInput(QStringLiteral("smith"));
    p.information(QStringLiteral("Done"));
    // The message, confirm and input answers are consumed in the order they were queued above.
    EXPECT_EQ(p.message(QStringLiteral("Pack?"), QStringLiteral("Cancel Pack"), Prompter::Mark::Question), QLatin1Char('P'));
    EXPECT_TRUE(p.confirm(QStringLiteral("Sure?")));
    EXPECT_EQ(p.input(QStringLiteral("Find Record"), QStringLiteral("Enter Last Name to find: "), QString()),
              std::optional<QString>(QStringLiteral("smith")));
    // A one-button message needs no answer.
    EXPECT_EQ(p.message(QStringLiteral("Done"), QString(), Prompter::Mark::Information), QLatin1Char('O'));
    // One count comes from information and one from the one-button message.
    EXPECT_EQ(p.count(QStringLiteral("Done")), 2);
    EXPECT_EQ(p.lastInputCaption, QStringLiteral("Find Record"));
    EXPECT_TRUE(p.allAnswersUsed());
}

TEST(ScriptedPrompterSeam, PrintDialogAnswersKeepTheRequestsTitleAndPages)
{
    ScriptedPrompter p;
    PrintRequest chosen;
    chosen.copies = 2;
    chosen.fromPage = 3;
    chosen.toPage = 4;
    // The second answer, nullopt, stands for a cancelled print dialog.
    p.answerPrint(chosen);
    p.answerPrint(std::nullopt);
    PrintRequest request;
    request.title = QStringLiteral("Judge's Book");
    request.pages = 9;
    // The chosen copies and pages are copied into the request, while its title and page count stay
    // as the caller set them.
    EXPECT_TRUE(p.print(request));
    EXPECT_EQ(request.copies, 2);
    EXPECT_EQ(request.fromPage, 3);
    EXPECT_EQ(request.title, QStringLiteral("Judge's Book"));
    EXPECT_EQ(request.pages, 9);
    EXPECT_FALSE(p.print(request));
    // The request's title is what gets recorded for each print dialog shown.
    EXPECT_EQ(p.count(QStringLiteral("Judge's Book")), 2);
}
