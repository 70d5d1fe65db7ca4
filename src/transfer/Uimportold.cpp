#include "transfer/Uimportold.h"

#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Uprompter.h"
#include "data/engine/Udbf.h"

#include <QFile>
#include <QFileInfo>

namespace importold {

const std::vector<OldTable>& oldTables()
{
    static const std::vector<OldTable> tables = {
        {QStringLiteral("Dog Master"), QStringLiteral("dogmaster.dbf"), &Tdmod::Dogs, &Tdmod::openDogs},
        {QStringLiteral("Owners"), QStringLiteral("owners.dbf"), &Tdmod::Owners, &Tdmod::openOwners},
        {QStringLiteral("Judges"), QStringLiteral("judges.dbf"), &Tdmod::Judges, &Tdmod::openJudges},
        {QStringLiteral("Mailing"), QStringLiteral("maildb.dbf"), &Tdmod::Mail, &Tdmod::openMail},
        {QStringLiteral("Show Dates"), QStringLiteral("shwdates.dbf"), &Tdmod::ShowDates, &Tdmod::openShowDates}};
    return tables;
}

QString ImportResult::resultLine() const
{
    return outcome == Outcome::Added ? QStringLiteral("Recs Added = %1").arg(added) : QString();
}

ImportResult importTable(Tdmod& dm, const OldTable& table, const QString& folder, Prompter& prompter)
{
    // The first version ran on Windows, so its files may come in any case of their names.
    const QString path = fileInFolder(folder, table.fileName);
    if (!QFileInfo::exists(path)) {
        prompter.information(QStringLiteral("Unable to find the [") + table.fileName
                             + QStringLiteral("] in the specified folder.  No Records Added."));
        return {ImportResult::Outcome::Missing, 0};
    }
    dbf::TTzDbf& current = dm.*table.table;
    int before = -1;
    try {
        (dm.*table.open)();
        before = current.RecordCount();
        // The engine reads and converts every record before it writes one, and keeps the open
        // table's tags in step with what it appends; a file it refuses leaves the table as it was.
        current.AppendFrom(QFile::encodeName(path).toStdString());
        current.FlushDbf();
        return {ImportResult::Outcome::Added, current.RecordCount() - before};
    } catch (const dbf::DbfError& e) {
        // Only a disk that stops taking the records half way leaves some of them behind.
        const bool untouched = before < 0 || !current.Active() || current.RecordCount() == before;
        prompter.error(QStringLiteral("Unable to import the [") + table.fileName + QStringLiteral("]: ")
                       + QString::fromStdString(e.what())
                       + (untouched ? QStringLiteral(".  No Records Added.") : QStringLiteral(".")));
        return {ImportResult::Outcome::Refused, 0};
    }
}

std::vector<ImportResult> importTables(Tdmod& dm, const QString& folder, const std::vector<bool>& ticked,
                                       Prompter& prompter, const std::function<void(const QString& fileName)>& processing)
{
    const std::vector<OldTable>& tables = oldTables();
    std::vector<ImportResult> results(tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (i >= ticked.size() || !ticked[i])
            continue;
        if (processing)
            processing(tables[i].fileName);
        results[i] = importTable(dm, tables[i], folder, prompter);
    }
    return results;
}

}  // namespace importold
