#pragma once

// The Prompter the program's windows use: Qt message boxes, input boxes and file dialogs,
// each modal to the given parent window.

#include "data/Uprompter.h"

class QWidget;

class QtPrompter : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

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

private:
    QWidget* parent_;
};

// "Show Databases  (*.dbf)|*.dbf" (description|pattern pairs) as a Qt dialog filter.
QString qtFileFilter(const QString& filter);

// Where a file dialog opens: the proposed name in the request's folder (the folder alone
// when nothing is proposed). A name kept without its extension is given the default one
// when only that file exists, since the dialog offers Open only for a name it can see.
QString fileDialogStartPath(const FileDialogRequest& request);
