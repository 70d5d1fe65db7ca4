/*
 * Reads an online-entry CSV export and imports its entries into one show through a named column
 * mapping. importEntriesCommand parses the call, reads the CSV and opens the show; mappingFor then
 * completes the mapping, and buildPreview checks the rows against it. Only with a preview without
 * faults and no --dry-run are the mapping saved and importEntries run. What each step finds is
 * printed to stdout.
 */
#include "app/Uentrycli.h"

#include "app/Uclicommon.h"
#include "data/Ucsvfile.h"
#include "data/Udatamod.h"
#include "data/Uprompter.h"
#include "data/Usettings.h"
#include "entry/Uonlineimport.h"

#include <QDir>

#include <algorithm>
#include <iostream>

namespace {

void print(const QStringList& lines)
{
    for (const QString& line : lines)
        std::cout << line.toStdString() << "\n";
}

// The saved mapping, or one made from the file's column names when there is none; class
// texts the mapping does not know yet are guessed against the show. What was added is told.
onlineimport::Mapping mappingFor(Tdmod& dm, const QString& name, const csvfile::CsvTable& table)
{
    using namespace onlineimport;
    // A saved mapping is used as it stands; without one the columns are guessed from the header
    // and the class map starts empty.
    std::optional<Mapping> saved = loadMapping(dm.settings(), name);
    Mapping mapping = saved ? *saved : Mapping{name.trimmed(), guessColumns(table.header), {}};
    // The guessed columns are printed only for a new mapping, each header column with the caption
    // of the field it went to, or the Ignore caption.
    if (!saved) {
        std::cout << "Mapping \"" << mapping.name.toStdString() << "\" made from the file's column names:\n";
        for (const QString& column : table.header) {
            const auto it = mapping.columns.find(simplified(column));
            std::cout << "    " << column.toStdString() << " -> "
                      << fieldInfo(it == mapping.columns.end() ? Field::Ignore : it->second).caption.toStdString() << "\n";
        }
    }
    const std::vector<ClassTarget> targets = classTargets(dm);
    // Class texts already in the mapping are kept; each new one is guessed against the show's
    // class targets, and one that cannot be read is told and left out of the mapping.
    for (const ClassText& named : classTexts(table, mapping)) {
        const QString& text = named.text;
        if (mapping.classes.contains(text))
            continue;
        const QString field = guessClass(text, dm, targets);
        if (field.isEmpty()) {
            std::cout << "Class \"" << text.toStdString() << "\" could not be read as a class run of this show\n";
            continue;
        }
        mapping.classes[text] = field;
        const auto target = std::find_if(targets.begin(), targets.end(), [&field](const ClassTarget& t) { return t.field == field; });
        std::cout << "Class \"" << text.toStdString() << "\" -> " << target->description.toStdString() << "\n";
    }
    // The mapping returned carries the new classes but is saved only later, after a preview
    // without faults and outside a dry run.
    return mapping;
}

}  // namespace

int importEntriesCommand(const QStringList& args)
{
    QStringList rest = args;
    // The two flags are taken out wherever they stand, so the rest is pairs plus the file: --home
    // h --show 3 --mapping m e.csv is seven items, an odd count.
    const bool dryRun = rest.removeAll(QStringLiteral("--dry-run")) > 0;
    const bool updateKnown = rest.removeAll(QStringLiteral("--update-known")) > 0;
    if (rest.size() % 2 != 1)
        return usageError(QStringLiteral("import-entries: --name value options and the CSV file"));
    const QString file = rest.takeLast();
    const QHash<QString, QString> options = namedOptions(rest, 0);
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (it.key() != QLatin1String("--home") && it.key() != QLatin1String("--show") && it.key() != QLatin1String("--mapping"))
            return usageError(QStringLiteral("import-entries: unknown option \"%1\"").arg(it.key()));
    }
    const QString name = options.value(QStringLiteral("--mapping"));
    // The last item is the file and must not look like an option.
    if (options.value(QStringLiteral("--home")).isEmpty() || !options.contains(QStringLiteral("--show")) || file.startsWith(QLatin1String("--")))
        return usageError(QStringLiteral("import-entries: --home H --show N --mapping NAME and the CSV file are needed"));
    if (const QString fault = onlineimport::mappingNameFault(name); !fault.isEmpty())
        return usageError(QStringLiteral("import-entries: --mapping: ") + fault);

    const std::variant<csvfile::CsvTable, QString> read = csvfile::readCsvFile(file);
    if (const QString* why = std::get_if<QString>(&read))
        return failed(*why);
    const csvfile::CsvTable& table = std::get<csvfile::CsvTable>(read);

    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(options.value(QStringLiteral("--home"))).absolutePath(), prompter);
    if (const QString error = openShow(dm, options); !error.isEmpty())
        return failed(error);
    std::cout << QDir::toNativeSeparators(file).toStdString() << ": " << table.rows.size() << " rows, "
              << csvfile::encodingText(table).toStdString() << ", separated by "
              << (table.separator == QLatin1Char('\t') ? "tabs" : table.separator == QLatin1Char(';') ? "semicolons" : "commas")
              << "\n";
    const onlineimport::Mapping mapping = mappingFor(dm, name, table);
    onlineimport::Preview preview = onlineimport::buildPreview(dm, table, mapping);
    // --update-known is set on every row of the preview alike.
    for (onlineimport::PreviewRow& row : preview.rows)
        row.updateKnown = updateKnown;
    print(onlineimport::previewLines(preview));
    // Any fault stops the command with 1 before anything is written, the mapping included.
    if (!preview.faults.isEmpty())
        return failed(QStringLiteral("nothing was imported: the mapping \"%1\" does not fit the file").arg(mapping.name));
    // A dry run prints the planned summary and answers 0 without saving the mapping.
    if (dryRun) {
        print(onlineimport::plannedSummary(preview).lines());
        std::cout << "Dry run: nothing was written.\n";
        return 0;
    }
    // The mapping is saved before the import, so it is kept even when importing then reports a
    // failure.
    if (!onlineimport::saveMapping(dm.settings(), mapping))
        return failed(QStringLiteral("the mapping could not be saved in %1").arg(dm.settings().ini().path()));
    const onlineimport::Summary summary = onlineimport::importEntries(dm, preview);
    print(summary.lines());
    // summary.failure decides the answer: 1 when the import reported a failure.
    return summary.failure.isEmpty() ? 0 : 1;
}
