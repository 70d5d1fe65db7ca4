/*
 * Stands in for the program's dialogs: each call first appends what it showed to shown_, then, for
 * a question, takes the next answer from that question's own queue through take. The text is
 * recorded before the answer is taken, so an unscripted question still shows up in texts() and
 * count().
 */
#include "ScriptedPrompter.h"

#include <gtest/gtest.h>

// An empty queue adds a non-fatal failure naming the text and returns a value-initialized T, so
// the code under test goes on as if it got false, a null letter or nullopt (the same as Cancel).
template <typename T>
T ScriptedPrompter::take(std::deque<T>& queue, const QString& what)
{
    if (queue.empty()) {
        ADD_FAILURE() << "unscripted question: " << what.toStdString();
        return T{};
    }
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

// Texts are compared whole and exactly, across every kind, so a text shown twice counts 2; after
// clear() every count is 0.
int ScriptedPrompter::count(const QString& text) const
{
    int n = 0;
    for (const Shown& s : shown_)
        n += s.text == text ? 1 : 0;
    return n;
}

QStringList ScriptedPrompter::texts() const
{
    QStringList all;
    for (const Shown& s : shown_)
        all << s.text;
    return all;
}

// All eight answer queues are checked; clear() empties only the record of texts, so answers left
// over still make this false.
bool ScriptedPrompter::allAnswersUsed() const
{
    return confirms_.empty() && letters_.empty() && inputs_.empty() && openFiles_.empty() && saveFiles_.empty()
           && folders_.empty() && prints_.empty() && choices_.empty();
}

void ScriptedPrompter::information(const QString& text)
{
    shown_.push_back({Kind::Information, text, {}, Mark::Information, {}});
}

void ScriptedPrompter::error(const QString& text)
{
    shown_.push_back({Kind::Error, text, {}, Mark::Error, {}});
}

bool ScriptedPrompter::confirm(const QString& text)
{
    shown_.push_back({Kind::Confirm, text, {}, Mark::Question, {}});
    return take(confirms_, text);
}

QChar ScriptedPrompter::message(const QString& text, const QString& buttons, Mark mark, const QString& title,
                                QChar defaultLetter)
{
    // The default letter is kept as given, so a null one stays null in the record.
    shown_.push_back({Kind::Message, text, buttons, mark, title, defaultLetter});
    // A message with one button needs no scripted answer: it can only be acknowledged.
    const QStringList words = messageButtons(buttons);
    // A single button word is answered with its own letter and takes nothing from letters_, so the
    // queued letters stay in order for the next message with several buttons.
    if (words.size() == 1)
        return messageAnswerLetter(words.front());
    return take(letters_, text);
}

std::optional<QString> ScriptedPrompter::input(const QString& caption, const QString& prompt,
                                               const QString& value)
{
    // The prompt, not the caption, is the recorded text.
    shown_.push_back({Kind::Input, prompt, {}, Mark::None, {}});
    lastInputCaption = caption;
    lastInputValue = value;
    return take(inputs_, prompt);
}

std::optional<QString> ScriptedPrompter::openFile(const FileDialogRequest& request)
{
    shown_.push_back({Kind::OpenFile, request.title, {}, Mark::None, {}});
    lastRequest_ = request;
    return take(openFiles_, request.title);
}

std::optional<QString> ScriptedPrompter::saveFile(const FileDialogRequest& request)
{
    shown_.push_back({Kind::SaveFile, request.title, {}, Mark::None, {}});
    lastRequest_ = request;
    return take(saveFiles_, request.title);
}

std::optional<int> ScriptedPrompter::choose(const QString& caption, const QString& prompt, const QStringList& lines)
{
    shown_.push_back({Kind::Choice, prompt, {}, Mark::None, caption});
    lastChoiceLines = lines;
    return take(choices_, prompt);
}

std::optional<QString> ScriptedPrompter::chooseFolder(const FileDialogRequest& request)
{
    shown_.push_back({Kind::Folder, request.title, {}, Mark::None, {}});
    lastRequest_ = request;
    return take(folders_, request.title);
}

bool ScriptedPrompter::print(PrintRequest& request)
{
    shown_.push_back({Kind::Print, request.title, {}, Mark::None, {}});
    const std::optional<PrintRequest> chosen = take(prints_, request.title);
    // A queued nullopt, or an empty queue, returns false and leaves request as it was.
    if (!chosen)
        return false;
    // Every field is taken from the scripted answer except title and pages, which stay as the
    // caller set them.
    const QString title = request.title;
    const int pages = request.pages;
    request = *chosen;
    request.title = title;
    request.pages = pages;
    return true;
}
