/*
 * Carries one show between a program folder and either a RallyData folder or a zip archive, and
 * reads the master tables of the first version into a program folder. transferCommand checks its
 * words and options before anything is opened. It then starts the data module with a prompter that
 * either asks or answers Yes. Sending opens the chosen show and writes it out. Receiving reads the
 * transfer log first and then copies the show in. importV1Command turns --tables into one tick per
 * table, runs the import, and reports each table added.
 */
#include "app/Utransfercli.h"

#include "app/Uclicommon.h"
#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Uprompter.h"
#include "transfer/Uimportold.h"
#include "transfer/Utransfer.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// The names --tables takes, one per first-version table in import order.
const char* const kImportTableNames[] = {"dogs", "owners", "judges", "mail", "showdates"};

// The companion's prompter when --yes answers its questions: every confirmation Yes.
class YesPrompter : public StderrPrompter {
public:
    // Gives the same program name as the plain prompter, so the questions look the same whether or
    // not --yes was given.
    YesPrompter() : StderrPrompter(QStringLiteral("quindle-cli")) {}
    bool confirm(const QString& text) override
    {
        // The base confirm still runs on the text, so whatever it shows of the question still
        // appears; its own answer is thrown away and Yes is returned.
        StderrPrompter::confirm(text);
        std::cerr << "quindle-cli: answered Yes (--yes)\n";
        return true;
    }
};

}  // namespace

int transferCommand(const QStringList& args)
{
    // Only the direction word is checked here; everything after it is options.
    if (args.isEmpty() || (args.first() != QLatin1String("to") && args.first() != QLatin1String("from")))
        return usageError(QStringLiteral("transfer: to or from?"));
    const bool sending = args.first() == QLatin1String("to");
    QStringList rest = args.mid(1);
    // --yes is a bare word with no value, so every copy of it is taken out before the rest is read
    // as name/value pairs. For example, "to --home H --yes --zip a.zip" leaves four items, an even
    // count.
    const bool yes = rest.removeAll(QStringLiteral("--yes")) > 0;
    // An odd count means some option came without its value.
    if (rest.size() % 2 != 0)
        return usageError(QStringLiteral("transfer: --name value options"));
    const QHash<QString, QString> options = namedOptions(rest, 0);
    const QStringList known{QStringLiteral("--home"), QStringLiteral("--folder"), QStringLiteral("--zip"), QStringLiteral("--show")};
    // Any name outside the four known ones is refused before a folder or show is touched.
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!known.contains(it.key()))
            return usageError(QStringLiteral("transfer: unknown option \"%1\"").arg(it.key()));
    }
    const QString home = options.value(QStringLiteral("--home"));
    const QString folder = options.value(QStringLiteral("--folder"));
    const QString zip = options.value(QStringLiteral("--zip"));
    // The two emptiness tests are equal when both --folder and --zip are given or neither is, so
    // exactly one of them must be set.
    if (home.isEmpty() || folder.isEmpty() == zip.isEmpty())
        return usageError(QStringLiteral("transfer: --home and one of --folder DIR or --zip FILE are needed"));
    int showNumber = 0;
    // A showNumber of 0 stands for "no --show"; a given value must parse and be above 0.
    if (options.contains(QStringLiteral("--show"))) {
        bool ok = false;
        showNumber = options.value(QStringLiteral("--show")).toInt(&ok);
        if (!ok || showNumber <= 0)
            return usageError(QStringLiteral("transfer: --show takes a show number"));
    }

    // Held through the base type so one variable serves both kinds; it is declared before dm and
    // transfer, which keep a reference to it, so it outlives them.
    std::unique_ptr<StderrPrompter> prompter =
        yes ? std::make_unique<YesPrompter>() : std::make_unique<StderrPrompter>(QStringLiteral("quindle-cli"));
    // A program folder this command starts holds only the empty tables made a moment ago:
    // nothing of it is worth keeping against the show read in.
    const bool newFolder = !QFileInfo(Folders(QDir(home).absolutePath()).userData()).isDir();
    Tdmod dm(QDir(home).absolutePath(), *prompter);
    if (const QString error = startUp(dm); !error.isEmpty())
        return failed(error);
    // Progress lines from the transfer are written to standard output, one per line.
    transfer::ShowTransfer transfer(dm, *prompter, [](const QString& text) { std::cout << text.toStdString() << "\n"; });
    // Exactly one of folder and zip is set (checked above); that one is made absolute.
    const QString where = QDir(folder.isEmpty() ? zip : folder).absolutePath();
    if (sending) {
        // Without --show, the show opened last, as the main window would open it.
        const int wanted = showNumber > 0 ? showNumber : showNumberFromFileName(dm.readLastShow());
        if (wanted == 0)
            return failed(QStringLiteral("no show has been opened yet: give it with --show N"));
        const QString show = findShowFile(dm.folders(), wanted);
        if (show.isEmpty())
            return failed(QStringLiteral("there is no show %1 in %2").arg(wanted).arg(dm.folders().shows()));
        // The writers below are given no show number, so the wanted show has to be the open one in
        // dm.
        if (dm.openShowFile(show) != Tdmod::OpenShow::Opened)
            return failed(QStringLiteral("the show file %1 could not be opened").arg(show));
        // An existing archive is replaced only with --yes; a target folder gets no such check
        // here.
        if (!zip.isEmpty() && QFileInfo::exists(where) && !yes)
            return failed(QStringLiteral("%1 is already there: give --yes to replace it").arg(where));
        const transfer::Outcome outcome = folder.isEmpty() ? transfer.toArchive(where) : transfer.toFolder(where);
        // No message is added here; anything said about the failure comes from the transfer
        // itself.
        if (outcome != transfer::Outcome::Done)
            return 1;
        // For a folder, the printed path is folderOf(where), the folder the show actually went
        // into, rather than the folder that was named.
        std::cout << "Show " << dm.currentShowNumber << " written to "
                  << QDir::toNativeSeparators(folder.isEmpty() ? where : transfer::ShowTransfer::folderOf(where)).toStdString()
                  << "\n";
        return 0;
    }
    // On receiving, the log is read first: it says which show the folder or archive holds. An
    // empty optional ends the command with 1.
    const std::optional<transfer::TransferLog> log = folder.isEmpty() ? transfer.openArchive(where) : transfer.openFolder(where);
    if (!log)
        return 1;
    // Here --show is only a check against the log: a mismatch stops the command before anything is
    // copied.
    if (showNumber > 0 && log->number() != showNumber)
        return failed(QStringLiteral("%1 holds show %2, not show %3; nothing was copied").arg(where).arg(log->number()).arg(showNumber));
    std::cout << "Show " << log->number() << " of " << log->showDate.toStdString() << "\n";
    // Newer data found in the program folder is replaced when --yes was given or the folder was
    // just made, and kept otherwise.
    if (transfer.receive(yes || newFolder ? transfer::Newer::Replace : transfer::Newer::Keep) != transfer::Outcome::Done)
        return 1;
    std::cout << "Show " << log->number() << " read into " << QDir::toNativeSeparators(dm.folders().program()).toStdString() << "\n";
    return 0;
}

int importV1Command(const QStringList& args)
{
    // Every option of import-v1 takes a value, so an odd count means a value is missing.
    if (args.size() % 2 != 0)
        return usageError(QStringLiteral("import-v1: --name value options"));
    const QHash<QString, QString> options = namedOptions(args, 0);
    const QStringList known{QStringLiteral("--home"), QStringLiteral("--from"), QStringLiteral("--tables")};
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!known.contains(it.key()))
            return usageError(QStringLiteral("import-v1: unknown option \"%1\"").arg(it.key()));
    }
    const QString home = options.value(QStringLiteral("--home"));
    const QString from = options.value(QStringLiteral("--from"));
    if (home.isEmpty() || from.isEmpty())
        return usageError(QStringLiteral("import-v1: --home and --from are needed"));

    const std::vector<importold::OldTable>& tables = importold::oldTables();
    // Every table is ticked by default. The slots of ticked follow kImportTableNames, one per
    // first-version table in import order.
    std::vector<bool> ticked(tables.size(), true);
    if (options.contains(QStringLiteral("--tables"))) {
        // With --tables, every table is first unticked and only the named ones are ticked again.
        // For example, "owners, mail" gives {false, true, false, true, false}.
        std::fill(ticked.begin(), ticked.end(), false);
        const QStringList names = options.value(QStringLiteral("--tables")).split(QLatin1Char(','));
        for (const QString& name : names) {
            // Each name is trimmed, so spaces after the commas are accepted; the match is
            // case-sensitive.
            const auto* const found = std::find_if(std::begin(kImportTableNames), std::end(kImportTableNames),
                                                   [&name](const char* n) { return name.trimmed() == QLatin1String(n); });
            if (found == std::end(kImportTableNames))
                return usageError(QStringLiteral("import-v1: --tables takes dogs,owners,judges,mail,showdates"));
            // A name given twice just ticks the same slot again.
            ticked[static_cast<std::size_t>(found - std::begin(kImportTableNames))] = true;
        }
    }
    // This is checked before the program folder is opened or started.
    if (!QFileInfo(from).isDir())
        return failed(QStringLiteral("import-v1: there is no folder %1").arg(from));

    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(home).absolutePath(), prompter);
    if (const QString error = startUp(dm); !error.isEmpty())
        return failed(error);
    const std::vector<importold::ImportResult> results =
        importold::importTables(dm, QDir(from).absolutePath(), ticked, prompter);
    bool allDone = true;
    // results[i] belongs to tables[i]. Only Added tables are printed. Missing or Refused ones
    // print nothing here but make the answer 1. Tables that were not ticked are silent.
    for (std::size_t i = 0; i < results.size(); ++i) {
        switch (results[i].outcome) {
        case importold::ImportResult::Outcome::Added:
            std::cout << tables[i].caption.toStdString() << ": " << results[i].resultLine().toStdString() << "\n";
            break;
        case importold::ImportResult::Outcome::Missing:
        case importold::ImportResult::Outcome::Refused:
            allDone = false;
            break;
        case importold::ImportResult::Outcome::NotTicked:
            break;
        }
    }
    return allDone ? 0 : 1;
}
