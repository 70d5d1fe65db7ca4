#pragma once

// The benchmarks' Prompter: nobody is there to answer, so a question gets its first button, a
// confirmation Yes (so runs go through to the end), and dialogs are cancelled.

#include "data/Uprompter.h"

class SilentPrompter : public Prompter {
public:
    void information(const QString&) override {}
    void error(const QString& text) override { qWarning("%s", qPrintable(text)); }
    bool confirm(const QString&) override { return true; }
    QChar message(const QString&, const QString& buttons, Mark, const QString&) override
    {
        return messageAnswerLetter(messageButtons(buttons).front());
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return std::nullopt; }
    bool print(PrintRequest&) override { return false; }
};
