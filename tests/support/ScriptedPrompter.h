#pragma once

// A Prompter for tests: answers come from queues the test fills, and every text shown is
// recorded so a test can check the exact wording and how often it appeared. A question asked
// with no answer queued fails the running test.

#include "data/Uprompter.h"

#include <deque>
#include <vector>

class ScriptedPrompter : public Prompter {
public:
    enum class Kind { Information, Error, Confirm, Message, Input, OpenFile, SaveFile, Print, Folder, Choice };
    struct Shown {
        Kind kind;
        QString text;      // the message text, the input prompt, or the dialog title
        QString buttons;   // message dialog only
        Mark mark = Mark::None;
        QString title;     // message dialog only; empty for the program's name
        QChar defaultLetter = QChar();  // message dialog only; null for its first button
    };

    void answerConfirm(bool yes) { confirms_.push_back(yes); }
    void answerMessage(QChar letter) { letters_.push_back(letter); }
    void answerInput(std::optional<QString> text) { inputs_.push_back(std::move(text)); }
    void answerOpenFile(std::optional<QString> path) { openFiles_.push_back(std::move(path)); }
    void answerSaveFile(std::optional<QString> path) { saveFiles_.push_back(std::move(path)); }
    void answerFolder(std::optional<QString> path) { folders_.push_back(std::move(path)); }
    // A list's answer: the index of the line taken, or nullopt for Cancel.
    void answerChoice(std::optional<int> line) { choices_.push_back(line); }
    // A print dialog's answer: what the user chose, or nullopt for Cancel.
    void answerPrint(std::optional<PrintRequest> chosen) { prints_.push_back(std::move(chosen)); }

    const std::vector<Shown>& shown() const { return shown_; }
    // How many times exactly this text was shown (any kind).
    int count(const QString& text) const;
    // Texts shown, in order.
    QStringList texts() const;
    // The last dialog request seen by openFile / saveFile / chooseFolder.
    const FileDialogRequest& lastFileRequest() const { return lastRequest_; }
    void clear() { shown_.clear(); }
    // True when every queued answer has been used.
    bool allAnswersUsed() const;

    void information(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text) override;
    QChar message(const QString& text, const QString& buttons, Mark mark = Mark::None,
                  const QString& title = QString(), QChar defaultLetter = QChar()) override;
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& value) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    std::optional<QString> chooseFolder(const FileDialogRequest& request) override;
    bool print(PrintRequest& request) override;
    std::optional<int> choose(const QString& caption, const QString& prompt, const QStringList& lines) override;

    // The lines of the last list shown.
    QStringList lastChoiceLines;
    // The last input box's caption and initial value.
    QString lastInputCaption;
    QString lastInputValue;

private:
    template <typename T>
    T take(std::deque<T>& queue, const QString& what);

    std::vector<Shown> shown_;
    std::deque<bool> confirms_;
    std::deque<QChar> letters_;
    std::deque<std::optional<QString>> inputs_;
    std::deque<std::optional<QString>> openFiles_;
    std::deque<std::optional<QString>> saveFiles_;
    std::deque<std::optional<QString>> folders_;
    std::deque<std::optional<int>> choices_;
    std::deque<std::optional<PrintRequest>> prints_;
    FileDialogRequest lastRequest_;
};
