/*
 * Qt implementation of the Prompter: each request runs a modal QMessageBox, QInputDialog,
 * QFileDialog or QPrintDialog over parent_. Each turns the dialog's outcome into the prompter's
 * answer: a bool, a letter, an optional value, or fields written back into the print request.
 * Titles fall back to the program title. A message box builds its buttons from a word list and
 * answers with the letter of the word pressed. The file dialogs take their start path and filter
 * from helpers that convert the request.
 */
#include "ui/Uprompterqt.h"
#include "ui/Ucaptions.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {
QString programTitle()
{
    return kProgramTitle;
}
}  // namespace

void QtPrompter::information(const QString& text)
{
    QMessageBox::information(parent_, programTitle(), text);
}

void QtPrompter::error(const QString& text)
{
    QMessageBox::critical(parent_, programTitle(), text);
}

bool QtPrompter::confirm(const QString& text)
{
    return QMessageBox::question(parent_, programTitle(), text, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

QChar QtPrompter::message(const QString& text, const QString& buttons, Mark mark, const QString& title,
                          QChar defaultLetter)
{
    // Indexed by Mark's underlying value, so Mark's enumerators must keep this order starting at
    // 0.
    static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information,
                                              QMessageBox::Warning, QMessageBox::Critical,
                                              QMessageBox::Question};
    QMessageBox box(icons[static_cast<int>(mark)], title.isEmpty() ? programTitle() : title, messageLines(text).join(QLatin1Char('\n')),
                    QMessageBox::NoButton, parent_);
    const QStringList words = messageButtons(buttons);
    QAbstractButton* escape = nullptr;
    QPushButton* byDefault = nullptr;
    for (const QString& word : words) {
        // Every button gets the same role, so Qt's ordering by role leaves them in word order and
        // none is taken as the escape button by role.
        QPushButton* button = box.addButton(word, QMessageBox::ActionRole);
        // Only the first word with the default letter becomes the default; later duplicates are
        // ignored.
        if (!byDefault && !defaultLetter.isNull() && messageAnswerLetter(word) == defaultLetter)
            byDefault = button;
        // The mnemonic '&' is removed before comparing, and a later Cancel or No replaces an
        // earlier one as the escape button.
        const QString plain = QString(word).remove(QLatin1Char('&'));
        if (plain.compare(QStringLiteral("Cancel"), Qt::CaseInsensitive) == 0
            || plain.compare(QStringLiteral("No"), Qt::CaseInsensitive) == 0)
            escape = button;
    }
    const QList<QAbstractButton*> made = box.buttons();
    // With no matching default letter, the first button is the default.
    box.setDefaultButton(byDefault ? byDefault : qobject_cast<QPushButton*>(made.front()));
    // Esc and the close box press Cancel or No when the box has one, and its only button when
    // it has one. A choice between other words is not made by closing the box: that answers
    // no letter at all.
    QAbstractButton* none = nullptr;
    // The hidden Cancel is added after made was taken, so Esc on a box like "Yes;Maybe" finds no
    // index below and answers a null QChar. A single-button box escapes to that button instead.
    if (!escape && made.size() > 1) {
        none = box.addButton(QMessageBox::Cancel);
        none->hide();
    }
    box.setEscapeButton(escape ? escape : none ? none : made.back());
    box.exec();
    // The index into made is also used for words, which relies on made listing the buttons in the
    // order they were added.
    const qsizetype pressed = made.indexOf(box.clickedButton());
    if (pressed < 0)
        return QChar();
    return messageAnswerLetter(words.at(pressed));
}

namespace {
// The text offered (Find's last one) comes up selected, so what is typed replaces it, with the
// cursor at its start, so its beginning shows in the box however long it is. QInputDialog
// selects it as it shows, leaving the cursor at the end.
class InputBox : public QInputDialog {
public:
    using QInputDialog::QInputDialog;

protected:
    void showEvent(QShowEvent* event) override
    {
        QInputDialog::showEvent(event);
        // A start at the end with a negative length selects the whole text and leaves the cursor
        // at the start: for "abc", setSelection(3, -3) selects all three characters with the
        // cursor before 'a'.
        if (auto* line = findChild<QLineEdit*>())
            line->setSelection(int(line->text().size()), -int(line->text().size()));
    }
};
}  // namespace

std::optional<QString> QtPrompter::input(const QString& caption, const QString& prompt,
                                         const QString& value)
{
    InputBox box(parent_);
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(value);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

std::optional<int> QtPrompter::choose(const QString& caption, const QString& prompt, const QStringList& lines)
{
    bool ok = false;
    // The list is not editable and starts on the first line; indexOf gives the first of duplicate
    // lines.
    const QString taken = QInputDialog::getItem(parent_, caption, prompt, lines, 0, false, &ok);
    if (!ok)
        return std::nullopt;
    const qsizetype at = lines.indexOf(taken);
    // A taken text that is not in lines, as with an empty list, answers nothing.
    return at < 0 ? std::nullopt : std::optional<int>(int(at));
}

QString qtFileFilter(const QString& filter)
{
    // The filter comes in pairs of description and patterns: "Tables|*.dbf;*.DBF" becomes "Tables
    // (*.dbf *.DBF)". A trailing unpaired part is dropped, and a description that already has '('
    // is kept as it is.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString& description = parts.at(i);
        filters << (description.contains(QLatin1Char('(')) ? description
                                                            : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

QString fileDialogStartPath(const FileDialogRequest& request)
{
    if (request.proposedName.isEmpty())
        return request.folder;
    // A relative proposed name is taken inside the request's folder.
    const QString path = QFileInfo(request.proposedName).isAbsolute() ? request.proposedName
                                                                        : QDir(request.folder).filePath(request.proposedName);
    // For folder "/d", name "show" and extension "dbf": when /d/show does not exist but
    // /d/show.dbf does, the dialog starts at /d/show.dbf.
    const QString withSuffix = path + QLatin1Char('.') + request.defaultExtension;
    if (!request.defaultExtension.isEmpty() && !QFileInfo::exists(path) && QFileInfo::exists(withSuffix))
        return withSuffix;
    return path;
}

namespace {
std::optional<QString> runFileDialog(QWidget* parent, const FileDialogRequest& request,
                                     QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.title, fileDialogStartPath(request), qtFileFilter(request.filter));
    dialog.setAcceptMode(mode);
    // Only an open request can insist that the file exists; saving always allows any name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen && request.mustExist ? QFileDialog::ExistingFile
                                                                            : QFileDialog::AnyFile);
    // Leaves the dialog able to create, rename and delete entries.
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}
}  // namespace

std::optional<QString> QtPrompter::openFile(const FileDialogRequest& request)
{
    return runFileDialog(parent_, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtPrompter::saveFile(const FileDialogRequest& request)
{
    return runFileDialog(parent_, request, QFileDialog::AcceptSave);
}

std::optional<QString> QtPrompter::chooseFolder(const FileDialogRequest& request)
{
    QFileDialog dialog(parent_, request.title, request.folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

bool QtPrompter::print(PrintRequest& request)
{
    QPrinter printer;
    printer.setDocName(request.title);
    printer.setPageOrientation(request.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // A page count of 0 or less leaves the printer's own range and the dialog's limits untouched.
    if (request.pages > 0)
        printer.setFromTo(1, request.pages);
    QPrintDialog dialog(&printer, parent_);
    dialog.setWindowTitle(request.title.isEmpty() ? programTitle() : request.title);
    if (request.pages > 0)
        dialog.setMinMax(1, request.pages);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The request is in and out: the dialog's choices are written back into it only when the
    // dialog is accepted.
    request.printerName = printer.printerName();
    request.copies = printer.copyCount();
    request.fromPage = printer.fromPage();
    request.toPage = printer.toPage();
    // Read back because the dialog may change the orientation that was set above.
    request.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    // The output file is reported only for PDF output and is empty for a real printer.
    request.outputFile = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    return true;
}
