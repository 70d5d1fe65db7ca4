#include "data/Upicklists.h"

#include "data/engine/Udbf.h"

#include <algorithm>
#include <utility>

namespace picklists {

std::optional<OwnerItem> matchOwner(const std::vector<OwnerItem>& items, const QString& typed)
{
    const QString wanted = typed.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    for (const OwnerItem& item : items) {
        if (item.text.contains(wanted, Qt::CaseSensitive))
            return item;
    }
    return std::nullopt;
}

QStringList breedPickList(const dbf::TTzDbf& breeds)
{
    std::vector<std::pair<QString, QString>> names;
    const int field = breeds.FieldNo("breed_name");
    for (int rec = 1; rec <= breeds.RecordCount(); ++rec) {
        const QString name = QString::fromStdString(breeds.Peek(field, rec)).trimmed();
        if (!name.isEmpty() && breeds.Peek(0, rec) != "*")
            names.emplace_back(name.toUpper(), name);
    }
    std::stable_sort(names.begin(), names.end());
    QStringList list;
    for (const auto& n : names)
        list << n.second;
    return list;
}

bool regIsBlank(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() || t == QLatin1String("R-  -") || t == QLatin1String("R--");
}

QString regKey(const QString& text)
{
    return text.trimmed().leftJustified(12, QLatin1Char(' '), true);
}

}  // namespace picklists
