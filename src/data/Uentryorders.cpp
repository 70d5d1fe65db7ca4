/*
 * Builds the fixed list of index orders the Index menus show, each with its tag and two status
 * texts, and uses that list to run Find in a table's current order. entryOrders builds the list
 * once. isHeightOrder reads it to tell jump-height tags from searchable ones. findEntry checks
 * that first, then asks findLabel what to prompt for, reads the text through the Prompter and
 * positions the table.
 */
#include "data/Uentryorders.h"

#include "data/Uprompter.h"
#include "data/engine/Udbf.h"

const std::vector<EntryOrder>& entryOrders()
{
    // Makes an item that belongs to no submenu; the empty group is what isHeightOrder relies on to
    // treat its tag as searchable.
    auto plain = [](const char* item, const char* tag, const char* mainStatus, const char* gridStatus) {
        return EntryOrder{QString(), QString::fromLatin1(item), QString::fromLatin1(tag), QString::fromLatin1(mainStatus),
                          QString::fromLatin1(gridStatus)};
    };
    // Built once, on the first call, and then returned by reference. It holds five plain orders,
    // eight from the groups below, two Jump Heights Only orders and Input Order: sixteen in all,
    // in menu order.
    static const std::vector<EntryOrder> orders = [&] {
        std::vector<EntryOrder> o = {
            plain("Last Name", "name", "Current Index = Last Name", "Current Index = Last Name"),
            plain("KSRV #", "regnum", "Current Index = KSRV #", "Current Index = KSRV #"),
            plain("Team #", "armband", "Current Index = Team #", "Current Index = Team #"),
            plain("Dog's Registered Name", "dogname", "Current Index = Dog's Name", "Current Index = Dog's Registered Name"),
            plain("Call Name", "callname", "Current Index = Dog's Call Name", "Current Index = Dog's Call Name")};
        // Each jump-height group: its submenu, the two tags, and the words of its status texts.
        const struct {
            const char* group;
            const char* ascending;
            const char* descending;
            const char* mainWords;   // "Current Index " + words + " Ascending ..."
            const char* gridWords;
        } groups[] = {
            {"Level-Run-Food-Div Jump Heights", "ajmpht", "djmpht", "Level-Run-Food-Div", "is Level-Run-Food-Div"},
            {"Level-Run-Food Jump Heights", "asrtcode", "dsrtcode", "Level-Run-Food", "is Level-Run-Food"},
            {"Level-Run-Div Jump Heights", "anfdjmpht", "dnfdjmpht", "is Level-Run-Div", "is Level-Run-Div"},
            {"Level-Run Jump Heights", "anfjmpht", "dnfjmpht", "is Level-Run", "is Level-Run"},
        };
        for (const auto& g : groups) {
            for (bool up : {true, false}) {
                const QString direction = up ? QStringLiteral("Ascending") : QStringLiteral("Descending");
                // The %1 takes the group's words. For the Level-Run group going up, the main text
                // becomes "Current Index is Level-Run Ascending Jump Heights".
                const QString words = QStringLiteral(" %1 ") + direction + QStringLiteral(" Jump Heights");
                o.push_back({QString::fromLatin1(g.group), direction, QString::fromLatin1(up ? g.ascending : g.descending),
                             QStringLiteral("Current Index") + words.arg(QLatin1String(g.mainWords)),
                             QStringLiteral("Current Index") + words.arg(QLatin1String(g.gridWords))});
            }
        }
        o.push_back({QStringLiteral("Jump Heights Only"), QStringLiteral("Ascending"), QStringLiteral("ajumphts"),
                     QStringLiteral("Current Index is Ascending Jump Heights Only"),
                     QStringLiteral("Current Index Ascending Jump Heights Only")});
        o.push_back({QStringLiteral("Jump Heights Only"), QStringLiteral("Descending"), QStringLiteral("djumphts"),
                     QStringLiteral("Current Index is Descending Jump Heights Only"),
                     QStringLiteral("Current Index is Descending Jump Heights Only")});
        // The empty tag stands for record order, which findLabel turns into "Record #".
        o.push_back(plain("Input Order", "", "Current Index = Input Order", "Current Index = Input Order"));
        return o;
    }();
    return orders;
}

bool isHeightOrder(const QString& tag)
{
    // Only entries with a group count, so a plain tag or the empty tag of Input Order gives false;
    // the comparison ignores case, so "AJMPHT" matches.
    for (const EntryOrder& o : entryOrders()) {
        if (!o.group.isEmpty() && o.tag.compare(tag, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString findLabel(const QString& tag, FindWindow window)
{
    // Only the first letter matters: "regnum" gives KSRV # and "dogname" gives the dog's name,
    // while an empty tag or an unlisted letter gives Record #. Height tags also begin with A or D,
    // but findEntry turns those away before asking.
    switch (tag.isEmpty() ? char16_t(0) : tag.at(0).toUpper().unicode()) {
    case 'A': return QStringLiteral("Team #");
    case 'C': return QStringLiteral("Call Name");
    case 'D': return window == FindWindow::Main ? QStringLiteral("Dog's Name") : QStringLiteral("Registered Name");
    case 'N': return QStringLiteral("Last Name");
    case 'R': return QStringLiteral("KSRV #");
    default: return QStringLiteral("Record #");
    }
}

bool findEntry(dbf::TTzDbf& table, Prompter& prompter, QString& lastText, FindWindow window)
{
    const QString tag = QString::fromStdString(table.CurrentTag());
    // This check must come first, because findLabel alone would label an "a..." or "d..." height
    // tag as Team # or Dog's Name.
    if (isHeightOrder(tag)) {
        prompter.information(kCantFindByHeight);
        return false;
    }
    const QString label = findLabel(tag, window);
    const std::optional<QString> answer = prompter.input(QStringLiteral("Find Record"),
                                                         QStringLiteral("Enter ") + label + QStringLiteral(" to find: "),
                                                         lastText.leftJustified(20, QLatin1Char(' ')));
    if (!answer)
        return false;
    // Remembered so that a missed key search can put the table back where it was; 0 means there
    // was no current record, and nothing is restored.
    const int was = table.RecNo();
    lastText = answer->trimmed().toUpper();
    bool found = false;
    if (label == QLatin1String("Record #")) {
        bool number = false;
        const int rec = lastText.toInt(&number);
        // Text that is not a whole number never moves the table; otherwise the result of Go
        // decides.
        found = number && table.Go(rec);
    } else {
        found = table.Find(lastText.toStdString());
        if (!found && was > 0)
            table.Go(was);
    }
    if (!found)
        prompter.message(QStringLiteral("Could not find ") + label + QLatin1Char(' ') + lastText, QString(),
                         Prompter::Mark::Information);
    return found;
}
