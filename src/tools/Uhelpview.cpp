/*
 * Finds help documents, loads them and shows them in a modal read-only viewer. helpFolder picks a
 * folder through chooseHelpFolder. loadHelpDocument checks the name with isHelpName, finds the
 * file with a case-insensitive fallback, and reads it as RTF through readRtf or as decoded plain
 * text. THelpForm shows rich documents through writeRtfDocument and everything else, failure
 * messages included, as plain text. helpTitle only sets the window title.
 */
#include "tools/Uhelpview.h"

#include "data/engine/Ucodepage.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

// For example, with programFolder "/usr/bin" and installedFolder "../share/quindle/help", the
// result is "/usr/share/quindle/help" when "/usr/bin/help" does not exist. When no folder exists,
// the help folder beside the program is still returned, so the Missing message names that folder.
QString chooseHelpFolder(const QString& programFolder, const QString& installedFolder, const QString& fallbackFolder)
{
    const QString beside = programFolder + QStringLiteral("/help");
    if (QFileInfo(beside).isDir())
        return beside;
    if (!installedFolder.isEmpty()) {
        // Cleaned, so a missing document is reported as /usr/share/..., not /usr/bin/../share/...
        const QString installed = QDir::cleanPath(QDir(programFolder).filePath(installedFolder));
        if (QFileInfo(installed).isDir())
            return installed;
    }
    if (!fallbackFolder.isEmpty() && QFileInfo(fallbackFolder).isDir())
        return fallbackFolder;
    return beside;
}

// Both folders come from compile-time macros. When a macro is not defined, the empty string makes
// chooseHelpFolder skip that step.
QString helpFolder()
{
#ifdef QUINDLE_INSTALLED_HELP_DIR
    const QString installed = QString::fromUtf8(QUINDLE_INSTALLED_HELP_DIR);
#else
    const QString installed;
#endif
#ifdef QUINDLE_SOURCE_HELP_DIR
    const QString fallback = QString::fromUtf8(QUINDLE_SOURCE_HELP_DIR);
#else
    const QString fallback;
#endif
    return chooseHelpFolder(QCoreApplication::applicationDirPath(), installed, fallback);
}

// Rejects any name that could reach outside the folder, such as "../x", "a/b" or "a\b", and also
// any bare name that merely contains "..", such as "a..txt".
bool isHelpName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QLatin1String(".."));
}

// Names are matched without regard to case, so "rallyhowto.RTF" gets the same title.
QString helpTitle(const QString& name)
{
    static const struct {
        const char* name;
        const char* title;
    } kTitles[] = {
        {"RallyHowto.rtf", "How To Start A Show"},
        {"ownerhelp.rtf", "How To Add Owner Names"},
        {"Rallytransfer.rtf", "How To Transfer Between Machines"},
        {"RallyNewSec.txt", "How To Transfer To A New Secretary"},
        {"~RallyNotes.txt", "Version History"},
        {"RallyBreeds.rtf", "Breed Name Formats"},
    };
    for (const auto& t : kTitles) {
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t.title);
    }
    return name;
}

namespace {

// The exact name is tried first. Otherwise every file, hidden ones included, is compared without
// case, and the first match in entryList order wins. An empty string means no file was found.
QString findInFolder(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (dir.exists(name))
        return dir.filePath(name);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& file : files) {
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(file);
    }
    return {};
}

// The UTF-8 byte-order mark is dropped first. If any part of the file fails to decode as UTF-8,
// the whole file is decoded again as Windows-1252. Removing every '\r' turns CRLF line ends into
// plain newlines.
QString plainTextOf(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromStdString(dbf::cp1252ToUtf8(bytes.toStdString()));
    text.remove(QLatin1Char('\r'));
    return text;
}

}  // namespace

// Each failure returns early with its kind and a message in text, so the caller always has
// something to show. Whether a file is RTF is decided by its first bytes, not by its extension.
HelpDocument loadHelpDocument(const QString& folder, const QString& name)
{
    HelpDocument doc;
    if (!isHelpName(name)) {
        doc.kind = HelpDocument::Kind::Refused;
        doc.text = QStringLiteral("\"%1\" is not the name of a help document.").arg(name);
        return doc;
    }
    const QString path = findInFolder(folder, name);
    if (path.isEmpty()) {
        doc.kind = HelpDocument::Kind::Missing;
        doc.text = QStringLiteral("The help document %1 is not installed.\n\nIt belongs in the folder %2.")
                       .arg(name, QDir::toNativeSeparators(folder));
        return doc;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        doc.kind = HelpDocument::Kind::Unreadable;
        doc.text = QStringLiteral("The help document %1 could not be read:\n%2").arg(name, file.errorString());
        return doc;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("{\\rtf")) {
        doc.kind = HelpDocument::Kind::Rich;
        doc.rich = readRtf(bytes);
    } else {
        doc.kind = HelpDocument::Kind::Text;
        doc.text = plainTextOf(bytes);
    }
    return doc;
}

THelpForm::THelpForm(const QString& name, QWidget* parent, const QString& folder) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Help - ") + helpTitle(name));
    setModal(true);

    viewer_ = new QTextEdit;
    viewer_->setReadOnly(true);
    viewer_->document()->setDocumentMargin(12);

    const HelpDocument doc = loadHelpDocument(folder, name);
    // found_ records whether a real document was loaded, for hasDocument.
    found_ = doc.found();
    if (doc.kind == HelpDocument::Kind::Rich) {
        writeRtfDocument(doc.rich, *viewer_->document());
    } else {
        // Only real plain-text documents get the fixed-pitch font; failure messages keep the
        // edit's normal font.
        if (doc.kind == HelpDocument::Kind::Text)
            viewer_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        viewer_->setPlainText(doc.text);
    }
    // Filling the document carries the edit's cursor along to the end; a reader starts at the top.
    viewer_->moveCursor(QTextCursor::Start);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(viewer_);
    layout->addWidget(buttons);
    resize(720, 560);
}

void THelpForm::showDocument(QWidget* parent, const QString& name)
{
    // The form lives on the stack: exec blocks until the window closes, and the form is destroyed
    // on return. The folder is the default from helpFolder().
    THelpForm form(name, parent);
    form.exec();
}

QString THelpForm::text() const
{
    return viewer_->toPlainText();
}
