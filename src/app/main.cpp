// quindle: the desktop program.

#include "Uversion.h"
#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "shell/Umain.h"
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
    QApplication::setApplicationVersion(QString::fromUtf8(kProgramVersion));

    const QString home = resolveProgramFolder(QApplication::arguments());
    // The program folder stands in for the executable's own folder, which always exists.
    QDir().mkpath(home);
    QtPrompter prompter;
    // The data module comes first; what it cannot open it reports, and the window opens all the same.
    Tdmod dm(home, prompter);
    if (!dm.startUp() && dm.inUseElsewhere())
        return 1;

    TMainForm window(dm, prompter);
    prompter.setParent(&window);
    window.show();
    return QApplication::exec();
}
