/*
 * Implements the text helpers every Prompter shares for message dialogs, and the StderrPrompter
 * used where nobody can answer. Each StderrPrompter call writes its text to standard error behind
 * the prefix and returns what an unanswered dialog gives. A message is split into lines, and its
 * first button word supplies the answer letter. Only error() records that something was shown,
 * which errorShown() reports.
 */
#include "data/Uprompter.h"

#include <QRegularExpression>

#include <cstdio>

QStringList messageLines(const QString& text)
{
    QString joined = text;
    // Every kind of line break becomes ";" first, so one split handles both: "a;b\r\nc" gives "a",
    // "b" and "c".
    joined.replace(QRegularExpression(QStringLiteral("\r\n|\r|\n")), QStringLiteral(";"));
    return joined.split(QLatin1Char(';'));
}

QStringList messageButtons(const QString& buttons)
{
    QStringList words = buttons.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        words << QStringLiteral("Ok");
    return words;
}

QChar messageAnswerLetter(const QString& buttonWord)
{
    // For "&Pack" the letter is P. A trailing "&" with nothing after it falls back to the word's
    // first letter, so "Ok&" answers O.
    const qsizetype amp = buttonWord.indexOf(QLatin1Char('&'));
    if (amp >= 0 && amp + 1 < buttonWord.size())
        return buttonWord.at(amp + 1).toUpper();
    return buttonWord.isEmpty() ? QChar() : buttonWord.at(0).toUpper();
}

void StderrPrompter::show(const QString& text) const
{
    std::fprintf(stderr, "%s: %s\n", prefix_.toUtf8().constData(), text.toUtf8().constData());
}

void StderrPrompter::information(const QString& text)
{
    show(text);
}

void StderrPrompter::error(const QString& text)
{
    show(text);
    errorShown_ = true;
}

bool StderrPrompter::confirm(const QString& text)
{
    show(text);
    return false;
}

QChar StderrPrompter::message(const QString& text, const QString& buttons, Mark, const QString& title, QChar)
{
    if (!quietMessages_)
        show((title.isEmpty() ? QString() : title + QStringLiteral(": ")) + messageLines(text).join(QLatin1Char('\n')));
    // messageButtons puts "Ok" into an empty list, so front() always has a word to read. "Cancel
    // Pack" answers C.
    return messageAnswerLetter(messageButtons(buttons).front());
}

std::optional<QString> StderrPrompter::input(const QString&, const QString& prompt, const QString&)
{
    show(prompt);
    return std::nullopt;
}

std::optional<QString> StderrPrompter::openFile(const FileDialogRequest& request)
{
    show(request.title);
    return std::nullopt;
}

std::optional<QString> StderrPrompter::saveFile(const FileDialogRequest& request)
{
    show(request.title);
    return std::nullopt;
}

bool StderrPrompter::print(PrintRequest& request)
{
    show(request.title);
    return false;
}
