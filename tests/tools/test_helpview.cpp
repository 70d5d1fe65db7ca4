/*
 * Tests the help viewer: which folder help documents come from, which names may be opened, how a
 * document's bytes decide between plain and rich reading, and what THelpForm shows for present,
 * missing and refused documents. Most tests build a throwaway program folder with HelpFixture and
 * pass its help/ path to THelpForm or loadHelpDocument, so the shipped documents stay untouched.
 * The tests that use the shipped set rely on helpFolder() resolving to the source tree. The modal
 * test inspects THelpForm::showDocument from a zero-delay timer, because the call does not come
 * back until the window is closed.
 */
#include "tools/Uhelpview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The documents the program ships. Each one must open, read without leftover RTF markup and carry
// a title of its own.
const char* const kShipped[] = {"RallyHowto.rtf",  "ownerhelp.rtf",   "Rallytransfer.rtf",
                                "RallyNewSec.txt", "~RallyNotes.txt", "RallyBreeds.rtf"};

// Writes the bytes to the file, replacing any earlier contents. The path goes into the failure
// message, so a failed open says which file it was.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A program folder with an empty help/ folder and a file beside it that must stay unread.
struct HelpFixture {
    // root is built before this body runs, so help/ and secret.txt go into a fresh temporary
    // folder that is deleted with the fixture. secret.txt sits one level above help/, where a name
    // with .. or an absolute path would reach it.
    HelpFixture()
    {
        EXPECT_TRUE(QDir(root.path()).mkdir(QStringLiteral("help")));
        writeFile(root.filePath(QStringLiteral("secret.txt")), "SECRET CONTENTS");
    }
    // The folder handed to THelpForm and loadHelpDocument. It stays empty unless a test writes
    // into it.
    QString help() const { return root.filePath(QStringLiteral("help")); }

    QTemporaryDir root;
};

}  // namespace

// Canonical paths are compared, so a relative source path, a trailing slash or a symbolic link
// cannot make the same folder look different.
TEST(HelpDocuments, TheTestProgramReadsTheShippedFolder)
{
    // Test programs have no help/ beside them, so they read the source tree's.
    EXPECT_EQ(QDir(helpFolder()).canonicalPath(), QDir(QStringLiteral(QUINDLE_SHIPPED_HELP_DIR)).canonicalPath());
}

TEST(HelpDocuments, EveryShippedDocumentShowsAsText)
{
    // Any backslash followed by lower-case letters counts as an RTF control word that leaked into
    // the shown text.
    const QRegularExpression controlWord(QStringLiteral(R"(\\[a-z]+)"));
    for (const char* n : kShipped) {
        const QString name = QString::fromLatin1(n);
        THelpForm form(name);
        EXPECT_TRUE(form.hasDocument()) << n;
        const QString text = form.text();
        EXPECT_GT(text.size(), 500) << n;
        EXPECT_FALSE(text.contains(QLatin1String("\\par"))) << n;
        EXPECT_FALSE(text.contains(controlWord)) << n << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char('{')) || text.contains(QLatin1Char('}'))) << n;
        // The title must differ from the file name, and the window title is "Help - " followed by
        // it.
        EXPECT_NE(helpTitle(name), name) << n;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Help - ") + helpTitle(name));
        EXPECT_EQ(form.viewer()->textCursor().position(), 0) << n << " opens at its top";
        EXPECT_TRUE(form.viewer()->isReadOnly());

        // The same file is loaded again without the form, to check its kind. The .rtf files must
        // come back as parsed runs and the others as plain text shown in the system monospace
        // font.
        const HelpDocument doc = loadHelpDocument(helpFolder(), name);
        if (name.endsWith(QLatin1String(".rtf"))) {
            ASSERT_EQ(doc.kind, HelpDocument::Kind::Rich) << n;
            // Each rich document opens with its bold title.
            ASSERT_FALSE(doc.rich.paragraphs.empty()) << n;
            // Both checks are fatal, so front() is never reached on an empty list.
            ASSERT_FALSE(doc.rich.paragraphs.front().empty()) << n;
            EXPECT_TRUE(doc.rich.paragraphs.front().front().bold) << n;
        } else {
            EXPECT_EQ(doc.kind, HelpDocument::Kind::Text) << n;
            EXPECT_EQ(form.viewer()->font(), QFontDatabase::systemFont(QFontDatabase::FixedFont)) << n;
        }
    }
}

TEST(HelpDocuments, NamesThatLeaveTheFolderAreRefused)
{
    // Each name is paired with whether isHelpName accepts it. Only a bare file name passes; empty
    // names, .., either kind of slash and absolute paths are refused.
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"RallyHowto.rtf", true},   {"~RallyNotes.txt", true}, {"", false},
        {"../secret.txt", false},   {"..", false},             {"help/../x.rtf", false},
        {"a/b.rtf", false},         {"a\\b.rtf", false},       {"..\\secret.txt", false},
        {"/etc/passwd", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isHelpName(QString::fromLatin1(c.name)), c.ok) << c.name;

    HelpFixture fixture;
    const QString outside = fixture.root.filePath(QStringLiteral("secret.txt"));
    // Refused names go through THelpForm as well, including the absolute path of secret.txt, which
    // does exist. The form must show only the refusal message built from the name, and nothing of
    // the file.
    for (const QString& name : {QStringLiteral("../secret.txt"), outside, QStringLiteral("..")}) {
        THelpForm form(name, nullptr, fixture.help());
        EXPECT_FALSE(form.hasDocument()) << name.toStdString();
        EXPECT_FALSE(form.text().contains(QLatin1String("SECRET"))) << name.toStdString();
        EXPECT_EQ(form.text(), QStringLiteral("\"%1\" is not the name of a help document.").arg(name));
    }
}

TEST(HelpDocuments, AMissingDocumentIsExplainedInTheWindow)
{
    HelpFixture fixture;
    // The fixture's help folder is empty, so this valid shipped name has no file here.
    THelpForm form(QStringLiteral("RallyHowto.rtf"), nullptr, fixture.help());
    EXPECT_FALSE(form.hasDocument());
    EXPECT_TRUE(form.text().startsWith(QLatin1String("The help document RallyHowto.rtf is not installed.")))
        << form.text().toStdString();
    // The message names the folder in native separators, so the user can see where the document
    // was looked for.
    EXPECT_TRUE(form.text().contains(QDir::toNativeSeparators(fixture.help())));
    // The title still comes from the name, so it does not depend on the file being present.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Help - How To Start A Show"));
}

TEST(HelpDocuments, ContentsDecideHowADocumentIsRead)
{
    // Each case gives the file name as stored, its bytes, the kind expected and the text expected.
    // The extension does not decide the kind: plain.rtf without braces reads as text, and rich.txt
    // starting with {\rtf1 reads as rich.
    const struct {
        const char* file;  // as stored in the folder
        QByteArray bytes;
        HelpDocument::Kind kind;
        const char* text;
    } cases[] = {
        {"notes.txt", "Caf\xe9 au lait\r\nline two\r\n", HelpDocument::Kind::Text, "Caf\u00e9 au lait\nline two\n"},
        {"utf8.txt", "\xEF\xBB\xBF" "Caf\xc3\xa9", HelpDocument::Kind::Text, "Caf\u00e9"},
        {"plain.rtf", "no braces here", HelpDocument::Kind::Text, "no braces here"},
        {"rich.txt", "{\\rtf1 {\\b Bold} text\\par}", HelpDocument::Kind::Rich, "Bold text"},
    };
    // In notes.txt a lone byte that is not UTF-8 still comes out as é, and CRLF becomes LF. In
    // utf8.txt the byte-order mark is dropped and the rest is read as UTF-8.
    HelpFixture fixture;
    for (const auto& c : cases) {
        writeFile(QDir(fixture.help()).filePath(QString::fromLatin1(c.file)), c.bytes);
        const HelpDocument doc = loadHelpDocument(fixture.help(), QString::fromLatin1(c.file));
        EXPECT_EQ(doc.kind, c.kind) << c.file;
        // Rich documents are compared through plainText(), so one text column serves both kinds.
        const QString text = doc.kind == HelpDocument::Kind::Rich ? doc.rich.plainText() : doc.text;
        EXPECT_EQ(text.toStdString(), c.text) << c.file;
    }
}

TEST(HelpDocuments, NamesAreFoundWhateverTheirCapitals)
{
    HelpFixture fixture;
    // The file is stored in capitals and asked for in lower case; loading must still find it.
    writeFile(QDir(fixture.help()).filePath(QStringLiteral("OWNERHELP.RTF")), "{\\rtf1 Owners\\par}");
    const HelpDocument doc = loadHelpDocument(fixture.help(), QStringLiteral("ownerhelp.rtf"));
    EXPECT_EQ(doc.kind, HelpDocument::Kind::Rich);
    EXPECT_EQ(doc.rich.plainText(), QStringLiteral("Owners"));
}

TEST(HelpDocuments, TheFolderBesideTheProgramComesFirst)
{
    QTemporaryDir program;
    QTemporaryDir source;
    const QString beside = program.filePath(QStringLiteral("help"));
    // chooseHelpFolder takes the program folder, an installed path relative to it (empty here) and
    // the source-tree folder. With no help/ beside the program, an existing source folder is
    // taken. A missing or empty source path falls back to help/ beside the program, even though
    // that folder does not exist yet.
    EXPECT_EQ(chooseHelpFolder(program.path(), QString(), source.path()), source.path());
    EXPECT_EQ(chooseHelpFolder(program.path(), QString(), source.filePath(QStringLiteral("gone"))), beside);
    EXPECT_EQ(chooseHelpFolder(program.path(), QString(), QString()), beside);
    ASSERT_TRUE(QDir(program.path()).mkdir(QStringLiteral("help")));
    // Once help/ exists beside the program, it wins over the existing source folder.
    EXPECT_EQ(chooseHelpFolder(program.path(), QString(), source.path()), beside);
}

TEST(HelpDocuments, AnInstalledProgramReadsTheFolderOfItsInstallation)
{
    // prefix/bin/quindle with its documents in prefix/share/quindle/help.
    enum class Found { Beside, Installed, Source };
    const struct {
        const char* what;
        bool beside;
        bool installed;
        Found found;
    } cases[] = {
        {"installed, before the source tree", false, true, Found::Installed},
        {"a copy beside the program first", true, true, Found::Beside},
        {"no installation: the source tree", false, false, Found::Source},
    };
    for (const auto& c : cases) {
        QTemporaryDir prefix;
        QTemporaryDir source;
        const QString bin = prefix.filePath(QStringLiteral("bin"));
        const QString installed = prefix.filePath(QStringLiteral("share/quindle/help"));
        ASSERT_TRUE(QDir().mkpath(bin));
        if (c.beside)
            ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/help")));
        if (c.installed)
            ASSERT_TRUE(QDir().mkpath(installed));
        // The folder expected for this case: help/ beside bin when it exists, then the installed
        // folder, then the source tree.
        const QString expected = c.found == Found::Beside      ? bin + QStringLiteral("/help")
                                 : c.found == Found::Installed ? installed
                                                               : source.path();
        // The installed path is given relative to bin, so it resolves to the folder made under the
        // same prefix.
        EXPECT_EQ(chooseHelpFolder(bin, QStringLiteral("../share/quindle/help"), source.path()), expected) << c.what;
    }
}

TEST(HelpDocuments, ShowDocumentRunsAModalWindow)
{
    QString title;
    bool modal = false;
    // Queued with zero delay, this runs once the modal loop inside showDocument processes events,
    // while the window is open.
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        title = window ? window->windowTitle() : QString();
        modal = window && window->isModal();
        // Close whatever opened, so a failure cannot leave the test waiting on the window.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                w->close();
        }
    });
    // This comes back only after the timer closes the window, so title and modal are already
    // filled in below.
    THelpForm::showDocument(nullptr, QStringLiteral("ownerhelp.rtf"));
    EXPECT_EQ(title, QStringLiteral("Help - How To Add Owner Names"));
    EXPECT_TRUE(modal);
}
