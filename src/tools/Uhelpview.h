#pragma once

// The help viewer: shows one of the program's help documents, read from the help/ folder
// beside the program. An .rtf document (one starting "{\rtf") is shown formatted, any other
// as plain text in a fixed-pitch font. A document that cannot be shown is explained in the
// window itself, so the window is never empty.

#include "tools/Urtfread.h"

#include <QDialog>
#include <QString>

class QTextEdit;

// The help/ folder beside the program; else, for an installed program, the help folder of
// the installation (share/quindle/help beside its bin folder); when there is neither (running
// from a build folder that has no copy), the source tree's help/ folder the build was made from.
QString helpFolder();
// The rule behind helpFolder(): programFolder + "/help" when that folder exists, otherwise
// installedFolder (a path relative to programFolder, ignored when empty) when it exists,
// otherwise fallbackFolder when it exists, otherwise programFolder + "/help" all the same.
QString chooseHelpFolder(const QString& programFolder, const QString& installedFolder, const QString& fallbackFolder);

// A bare file name that stays inside the help folder: not empty, no "/" or "\", no "..".
bool isHelpName(const QString& name);

// The title a help document is shown under ("How To Start A Show"); the name itself for a
// document the program does not know.
QString helpTitle(const QString& name);

struct HelpDocument {
    enum class Kind { Text, Rich, Missing, Unreadable, Refused };
    Kind kind = Kind::Missing;
    QString text;  // the document (Text), or the message saying why there is none
    RtfText rich;  // the document (Rich)

    bool found() const { return kind == Kind::Text || kind == Kind::Rich; }
};

// Reads a document from the folder. The name is looked up exactly, then without regard to
// case, so documents copied from a Windows machine in other capitals are found too. Plain
// text is read as UTF-8, or as Windows-1252 when it is not valid UTF-8.
HelpDocument loadHelpDocument(const QString& folder, const QString& name);

class THelpForm : public QDialog {
public:
    explicit THelpForm(const QString& name, QWidget* parent = nullptr, const QString& folder = helpFolder());

    // Opens the document modally and returns when the window is closed.
    static void showDocument(QWidget* parent, const QString& name);

    bool hasDocument() const { return found_; }
    // The text as shown (a message when there is no document).
    QString text() const;
    QTextEdit* viewer() const { return viewer_; }

private:
    QTextEdit* viewer_ = nullptr;
    bool found_ = false;
};
