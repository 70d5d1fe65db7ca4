// quindle: the desktop program.

#include "Uversion.h"
#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "shell/Umain.h"
#include "ui/Upagekeys.h"
#include "ui/Uprompterqt.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--version") {
            std::printf("%s\n", kProgramVersion);
            return 0;
        }
        if (QByteArray(argv[i]) == "--help") {
            std::printf("usage: quindle [--home DIR] [--offset N] [SHOW.dbf]\n"
                        "  --home DIR     the program folder (default: $QUINDLE_HOME, else ~/.local/share/quindle)\n"
                        "  --offset N     place the window N pixels right of and below the centre of the screen\n"
                        "                 (0 to 400), so that it does not hide another program's window\n"
                        "  SHOW.dbf       open this show; one of another program folder starts there once asked\n"
                        "  --version      print the program version\n"
                        "  --help         print this text\n");
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quindle"));
    QApplication::setApplicationVersion(QString::fromUtf8(kProgramVersion));
    // The desktop entry the window belongs to, for the desktop's icon and grouping.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quindle.TrialSecretary"));
    installPageKeys(app);

    QString home = resolveProgramFolder(QApplication::arguments());
    QtPrompter prompter;
    // A show file given to open ("open with" from a file manager) starts the program in the
    // program folder it belongs to, once the secretary agrees when that is another folder.
    QString show = showFileArgument(QApplication::arguments());
    if (!show.isEmpty()) {
        const QString owner = programFolderOfShow(show);
        if (owner.isEmpty()) {
            prompter.information(QStringLiteral("%1 is not a show of a program folder: a show lies in the shows folder of "
                                                "the folder that holds its userdata.")
                                     .arg(QDir::toNativeSeparators(show)));
            show.clear();
        } else if (QFileInfo(owner).canonicalFilePath() != QFileInfo(home).canonicalFilePath()) {
            if (prompter.confirm(QStringLiteral("%1 belongs to the program folder %2, not to %3.\r\n\r\nStart in %2?")
                                     .arg(QDir::toNativeSeparators(show), QDir::toNativeSeparators(owner),
                                          QDir::toNativeSeparators(home))))
                home = owner;
            else
                show.clear();
        }
    }
    // The program folder stands in for the executable's own folder, which always exists.
    QDir().mkpath(home);
    // The data module comes first; what it cannot open it reports, and the window opens all the same.
    Tdmod dm(home, prompter);
    if (!dm.startUp() && dm.inUseElsewhere())
        return 1;

    TMainForm window(dm, prompter);
    window.setScreenOffset(windowOffsetArgument(QApplication::arguments()));
    prompter.setParent(&window);
    window.show();
    if (!show.isEmpty())
        window.openShowPath(show);
    return QApplication::exec();
}
