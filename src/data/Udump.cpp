/*
 * Lists a table's records as tab-separated text. dumpTable opens the file in shared mode and, when
 * an order is asked for, builds an index first: from the caller's own key expression, or from the
 * tags of the file's definition. definitionOf finds that definition from the folder the file lies
 * in, or else by trying every folder. Each record kept becomes one line: its number, optionally
 * its mark, then its cleaned fields.
 */
#include "data/Udump.h"

#include "data/Utables.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Which of the program's folders a file lies in, from the name of its folder.
std::optional<tables::Folder> folderOf(const QString& path)
{
    const QString parent = QFileInfo(path).absoluteDir().dirName().toLower();
    if (parent == QLatin1String("userdata"))
        return tables::Folder::UserData;
    if (parent == QLatin1String("pgmdata"))
        return tables::Folder::ProgramData;
    if (parent == QLatin1String("shows"))
        return tables::Folder::Shows;
    // The name is already lowercased, so "Cat00042" matches too; five digits exactly, so "cat123"
    // does not.
    if (QRegularExpression(QStringLiteral("^cat\\d{5}$")).match(parent).hasMatch())
        return tables::Folder::Catalogue;
    return std::nullopt;
}

const tables::TableDef* definitionOf(const QString& path)
{
    const std::string name = QFileInfo(path).fileName().toStdString();
    if (const auto folder = folderOf(path))
        return tables::forFile(name, *folder);
    // When the folder name is not recognised, the first folder in this order whose definitions
    // know the file name wins.
    for (tables::Folder f : {tables::Folder::Shows, tables::Folder::UserData, tables::Folder::ProgramData,
                             tables::Folder::Catalogue}) {
        if (const tables::TableDef* def = tables::forFile(name, f))
            return def;
    }
    return nullptr;
}

std::string cleaned(std::string text)
{
    for (char& c : text) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    const auto end = text.find_last_not_of(' ');
    // When every character is a blank, find_last_not_of gives npos and the whole string is erased;
    // "ab  " becomes "ab".
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

}  // namespace

void dumpTable(const QString& path, const DumpOptions& options, std::ostream& out)
{
    dbf::TTzDbf t;
    t.SetDbfFileName(path.toStdString());
    t.SetExclusive(false);
    if (!QFileInfo::exists(path))
        throw dbf::DbfError(QFileInfo(path).fileName().toStdString() + ": no such file");
    t.Open();
    if (!options.key.isEmpty()) {
        t.MakeIndex({}, {{"KEY", options.key.toStdString(), options.descending}});
        t.SetOrderToTag("KEY");
    } else if (!options.order.isEmpty()) {
        const tables::TableDef* def = definitionOf(path);
        // When no definition matches, no tags are built, yet the requested tag is still set below.
        if (def)
            t.MakeIndex({}, def->tags);
        t.SetOrderToTag(options.order.toStdString());
    }
    for (t.First(); !t.Eof(); t.Next()) {
        const int rec = t.RecNo();
        // Position 0 holds the deletion mark; a record marked "*" is skipped unless deleted was
        // asked for.
        const std::string mark = t.Peek(0, rec);
        if (mark == "*" && !options.deleted)
            continue;
        out << rec;
        if (options.deleted)
            out << '\t' << mark;
        for (int f = 1; f <= t.FieldCount(); ++f)
            out << '\t' << cleaned(t.Peek(f, rec));
        out << '\n';
    }
}
