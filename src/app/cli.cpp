// quindle-cli: the headless companion of the desktop program.

#include "Uversion.h"
#include "data/Ucheck.h"
#include "data/Udump.h"
#include "data/engine/Ufield.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <iostream>

namespace {

const char* const kUsage =
    "usage: quindle-cli COMMAND [options]\n"
    "\n"
    "  dump FILE.dbf [--order TAG | --key EXPR [--desc]] [--deleted]\n"
    "                 print the records, one a line: record number, then the fields, tab-separated\n"
    "  check [HOME]   open every table of a program folder and report what is wrong\n"
    "  --version      print the program version\n"
    "  --help         print this text\n";

int usageError(const QString& why)
{
    std::cerr << "quindle-cli: " << why.toStdString() << "\n" << kUsage;
    return 2;
}

int dump(const QStringList& args)
{
    QString file;
    DumpOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if ((a == QLatin1String("--order") || a == QLatin1String("--key")) && i + 1 < args.size())
            (a == QLatin1String("--order") ? options.order : options.key) = args.at(++i);
        else if (a == QLatin1String("--desc"))
            options.descending = true;
        else if (a == QLatin1String("--deleted"))
            options.deleted = true;
        else if (file.isEmpty() && !a.startsWith(QLatin1String("--")))
            file = a;
        else
            return usageError(QStringLiteral("dump: unexpected \"%1\"").arg(a));
    }
    if (file.isEmpty())
        return usageError(QStringLiteral("dump: no table given"));
    if (!options.order.isEmpty() && !options.key.isEmpty())
        return usageError(QStringLiteral("dump: give --order or --key, not both"));
    try {
        dumpTable(file, options, std::cout);
    } catch (const dbf::DbfError& e) {
        std::cerr << "quindle-cli: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

int check(const QStringList& args)
{
    if (args.size() > 1)
        return usageError(QStringLiteral("check: one program folder at most"));
    const QString home = args.isEmpty() ? QDir::currentPath() : args.front();
    if (!QDir(home).exists()) {
        std::cerr << "quindle-cli: no such folder: " << home.toStdString() << "\n";
        return 1;
    }
    const FolderCheck result = checkProgramFolder(home);
    for (const QString& problem : result.problems)
        std::cout << problem.toStdString() << "\n";
    std::cout << result.tables << " tables checked, " << result.problems.size() << " problems found\n";
    return result.problems.isEmpty() ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty())
        return usageError(QStringLiteral("no command given"));
    const QString command = args.takeFirst();
    if (command == QLatin1String("--version")) {
        std::printf("%s\n", kProgramVersion);
        return 0;
    }
    if (command == QLatin1String("--help")) {
        std::cout << kUsage;
        return 0;
    }
    if (command == QLatin1String("dump"))
        return dump(args);
    if (command == QLatin1String("check"))
        return check(args);
    return usageError(QStringLiteral("unknown command \"%1\"").arg(command));
}
