/*
 * Runs the health check of a program folder. checkProgramFolder walks the user-data, program-data
 * and shows folders and each "cat*" catalogue folder, and passes every .dbf file through
 * checkTable, which counts it and prefixes each fault with the file's path relative to home.
 * tableFaults opens the table read-only through openShared, then collects what opening reported, a
 * code page other than Windows-1252, field differences from the program's definition, index keys
 * that fail and values that cannot be read. Any damage found in the settings file is added last,
 * and every problem collects in one FolderCheck.
 */
#include "data/Ucheck.h"

#include "data/Ufolders.h"
#include "data/Usettings.h"
#include "data/Utables.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

// Formats a field as NAME TYPE LENGTH, adding ",decimals" only when decimals is above zero; a
// field "amount" of type N, length 8 and 2 decimals reads "AMOUNT N 8,2".
QString describe(const dbf::FieldDef& f)
{
    QString text = QStringLiteral("%1 %2 %3").arg(QString::fromStdString(f.name).toUpper()).arg(QLatin1Char(f.type)).arg(f.length);
    if (f.decimals > 0)
        text += QStringLiteral(",%1").arg(f.decimals);
    return text;
}

// Differences between a table's fields and the program's definition of it.
QStringList structureFaults(const dbf::TTzDbf& t, const tables::TableDef& def)
{
    QStringList faults;
    if (t.FieldCount() != static_cast<int>(def.fields.size()))
        faults << QStringLiteral("has %1 fields; the program expects %2").arg(t.FieldCount()).arg(def.fields.size());
    // Only the positions both sides have are compared, so a difference in field count is reported
    // once above rather than once for each missing field.
    const int n = std::min(t.FieldCount(), static_cast<int>(def.fields.size()));
    for (int i = 1; i <= n; ++i) {
        const dbf::FieldDef& want = def.fields[static_cast<std::size_t>(i - 1)];
        const dbf::Field& have = t.FieldInfo(i);
        // The definition's name is upper-cased before it is compared with the table's field name.
        dbf::FieldDef upperWant = want;
        for (char& c : upperWant.name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // A field stored as type 'F' passes where the definition asks for 'N'; name, length and
        // decimals must match exactly.
        const bool same = have.name == upperWant.name && (have.type == want.type || (have.type == 'F' && want.type == 'N'))
                          && have.length == want.length && have.decimals == want.decimals;
        if (!same)
            faults << QStringLiteral("field %1 is %2; the program expects %3").arg(i).arg(describe(have)).arg(describe(want));
    }
    return faults;
}

void checkTable(const QString& home, const QString& path, tables::Folder folder, FolderCheck& result)
{
    ++result.tables;
    // Problems name the file relative to the program folder, as FolderCheck promises.
    const QString name = QDir(home).relativeFilePath(path);
    for (const QString& fault : tableFaults(path, folder))
        result.problems << name + QStringLiteral(": ") + fault;
}

void checkFolder(const QString& home, const QString& folder, tables::Folder kind, FolderCheck& result)
{
    const QDir dir(folder);
    // Files come sorted by name, so each folder's problems are listed in file order.
    const QStringList files = dir.entryList({QStringLiteral("*.dbf"), QStringLiteral("*.DBF")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        checkTable(home, dir.filePath(file), kind, result);
}

}  // namespace

std::optional<QString> openShared(dbf::TTzDbf& t, const QString& path)
{
    // The engine makes a missing table; a reader must never leave one behind.
    if (!QFileInfo::exists(path))
        return QStringLiteral("no such file");
    t.SetDbfFileName(path.toStdString());
    // Not exclusive, so opening takes no lock.
    t.SetExclusive(false);
    try {
        t.Open();
    } catch (const dbf::DbfError& e) {
        // Only a DbfError from Open becomes the returned reason; any other exception passes to the
        // caller.
        return QString::fromStdString(e.fault());
    }
    return std::nullopt;
}

QStringList tableFaults(const QString& path, tables::Folder folder)
{
    QStringList faults;
    // def is null for a file the program has no definition for; the structure and index checks are
    // then skipped, but values are still checked.
    const tables::TableDef* def = tables::forFile(QFileInfo(path).fileName().toStdString(), folder);
    // A show table must carry its show number in its file name; 0 means it holds none. The check
    // still goes on.
    if (folder == tables::Folder::Shows && showNumberFromFileName(path) == 0)
        faults << QStringLiteral("the file name holds no show number");
    dbf::TTzDbf t;
    // A table that cannot be opened gets that one reason, added after the show-number fault if
    // there is one, and nothing more.
    if (const std::optional<QString> refused = openShared(t, path)) {
        faults << *refused;
        return faults;
    }
    for (const std::string& line : t.OpenReport())
        faults << QString::fromStdString(line);
    if (t.CodePage() != dbf::kWindows1252)
        faults << QStringLiteral("is in %1, not Windows-1252; the program converts it to Windows-1252 (keeping the original "
                                 "as .BAK) when it opens it")
                      .arg(QString::fromStdString(t.CodePageName()));
    if (def) {
        const QStringList structure = structureFaults(t, *def);
        faults << structure;
        // Index keys are tried only when the fields match the definition and the definition has
        // tags; a failure becomes a fault line instead of propagating.
        if (structure.isEmpty() && !def->tags.empty()) {
            try {
                t.MakeIndex({}, def->tags);
            } catch (const dbf::DbfError& e) {
                faults << QString::fromStdString(e.fault());
            }
        }
    }
    for (const dbf::ValueProblem& p : t.CheckValues()) {
        // A problem with no field name is located by its record alone, giving lines such as record
        // 3, field DAY: "x" followed by the fault.
        const QString where = p.field.empty() ? QStringLiteral("record %1").arg(p.recNo)
                                              : QStringLiteral("record %1, field %2").arg(p.recNo).arg(QString::fromStdString(p.field));
        faults << QStringLiteral("%1: \"%2\" %3").arg(where, QString::fromStdString(p.text), QString::fromStdString(p.fault));
    }
    return faults;
}

FolderCheck checkProgramFolder(const QString& home)
{
    FolderCheck result;
    const Folders folders(home);
    checkFolder(home, folders.userData(), tables::Folder::UserData, result);
    checkFolder(home, folders.programData(), tables::Folder::ProgramData, result);
    checkFolder(home, folders.shows(), tables::Folder::Shows, result);
    // Each catalogue folder path is formed by plain concatenation, so the catalogues path is
    // expected to end in a separator.
    const QStringList catalogues = QDir(folders.catalogues()).entryList({QStringLiteral("cat*")}, QDir::Dirs, QDir::Name);
    for (const QString& cat : catalogues)
        checkFolder(home, folders.catalogues() + cat, tables::Folder::Catalogue, result);
    // Only looked at: setting a damaged settings file aside is left to the program's start-up.
    const QString damage = IniFile(folders.settingsFile()).damage();
    if (!damage.isEmpty())
        result.problems << QDir(home).relativeFilePath(folders.settingsFile()) + QStringLiteral(": ") + damage;
    return result;
}
