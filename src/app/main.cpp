// quindle: the desktop program.

#include "Uversion.h"
#include "data/Ufolders.h"
#include "data/Usettings.h"
#include "entry/Umain.h"
#include "ui/Uprompterqt.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--version") {
            std::printf("%s\n", kProgramVersion);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quindle"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(kProgramName));
    QApplication::setApplicationVersion(QString::fromUtf8(kProgramVersion));

    const QString home = resolveProgramFolder(QApplication::arguments());
    // The program folder stands in for the executable's own folder, which always exists.
    QDir().mkpath(home);
    const Folders folders(home);
    QtPrompter prompter;
    // A folder that cannot be made is reported; the window opens all the same.
    if (const auto failure = folders.createStartupFolders())
        prompter.error(*failure);

    TMainForm window(GenDefs(folders.settingsFile()), prompter);
    prompter.setParent(&window);
    window.show();
    return QApplication::exec();
}
