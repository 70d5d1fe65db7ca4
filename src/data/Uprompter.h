#pragma once

// Every message, question, input box and file dialog the program shows goes through a
// Prompter. The windows use the Qt one; tests and the command-line companion plug in their own.
// It is declared down here because the table rules already speak to the user.

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// What an open or save dialog is asked for.
struct FileDialogRequest {
    QString title;
    QString filter;            // "Show Databases  (*.dbf)|*.dbf": description|pattern pairs
    QString defaultExtension;  // without the dot
    QString folder;            // where the dialog starts
    QString proposedName;      // proposed file name (may be a full path); empty for none
    bool mustExist = false;
};

// What a print dialog is asked for, and what the user chose in it.
struct PrintRequest {
    QString title;               // the job's title
    int pages = 0;               // pages of the document; 0 when not known
    // Chosen in the dialog:
    QString printerName;
    int copies = 1;
    int fromPage = 0;            // 0 for every page
    int toPage = 0;
    bool landscape = false;
    QString outputFile;          // a PDF file chosen instead of a printer ("Print to File")
};

class Prompter {
public:
    virtual ~Prompter() = default;

    // Standard boxes.
    virtual void information(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    // Yes/No question; true for Yes.
    virtual bool confirm(const QString& text) = 0;

    // The message dialog: ";" (and CR or LF) break lines, buttons are blank-separated words
    // ("Yes No", "Cancel Pack"), the answer is the letter of the pressed word (see
    // messageAnswerLetter). An empty buttons text shows a single "Ok". Closing the box presses
    // "Cancel" or "No" when it has one, its only button when it has one; otherwise closing it
    // answers no letter (a null QChar). The title is the program's name unless one is given.
    // Enter presses the button whose letter is defaultLetter, the first button when it is null
    // or names none: a question whose first answer cannot be taken back (a delete) defaults
    // to Cancel.
    enum class Mark { None, Information, Warning, Error, Question };
    virtual QChar message(const QString& text, const QString& buttons, Mark mark = Mark::None,
                          const QString& title = QString(), QChar defaultLetter = QChar()) = 0;

    // Input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                         const QString& value) = 0;

    // File dialogs; nullopt when cancelled.
    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest& request) = 0;
    // Folder dialog (the request's title and starting folder); nullopt when cancelled. Without
    // anybody to answer it, it is cancelled.
    virtual std::optional<QString> chooseFolder(const FileDialogRequest& request)
    {
        (void)request;
        return std::nullopt;
    }

    // Print dialog: fills in the printer, copies and pages; false when cancelled.
    virtual bool print(PrintRequest& request) = 0;

    // A list to take one line from, the first one highlighted; the index of the line taken,
    // nullopt when cancelled. Without anybody to answer, it is cancelled.
    virtual std::optional<int> choose(const QString& caption, const QString& prompt, const QStringList& lines)
    {
        (void)caption;
        (void)prompt;
        (void)lines;
        return std::nullopt;
    }
};

// The lines a message text is shown as: each ";" breaks the line, and so does a CR, an LF or
// a CR LF pair.
QStringList messageLines(const QString& text);
// The button words of a message dialog; "Ok" when none are given.
QStringList messageButtons(const QString& buttons);
// The answer a button word gives: the letter after "&" when the word has one, otherwise its
// first letter, upper-cased.
QChar messageAnswerLetter(const QString& buttonWord);

// The Prompter of the programs without a window (the command-line companion, the soak worker).
// What a window would show goes to standard error behind the prefix; nobody is there to answer,
// so a message dialog takes its first button, a confirmation No, and an input, file or print
// dialog is cancelled. With quietMessages the message dialogs answer without a word.
class StderrPrompter : public Prompter {
public:
    explicit StderrPrompter(QString prefix, bool quietMessages = false)
        : prefix_(std::move(prefix)), quietMessages_(quietMessages)
    {
    }
    // Whether an error was shown.
    bool errorShown() const { return errorShown_; }

    void information(const QString& text) override;
    void error(const QString& text) override;
    bool confirm(const QString& text) override;
    // Answers the first button, whatever the default: the command asked for it.
    QChar message(const QString& text, const QString& buttons, Mark mark = Mark::None,
                  const QString& title = QString(), QChar defaultLetter = QChar()) override;
    std::optional<QString> input(const QString& caption, const QString& prompt, const QString& value) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    bool print(PrintRequest& request) override;

private:
    void show(const QString& text) const;

    QString prefix_;
    bool quietMessages_;
    bool errorShown_ = false;
};
