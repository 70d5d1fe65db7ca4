/*
 * Rewrites the team and registration pair of result rows. The changes become a map from old pair
 * to new, and every record is matched by what it holds. Only then are the matched rows written, in
 * one batch, and the table is put back on the record it was on.
 */
#include "data/Uresultrows.h"

#include "data/engine/Udbf.h"

#include <QHash>
#include <QPair>

int moveResultRows(dbf::TTzDbf& results, const std::vector<EntryKeyChange>& changes)
{
    QHash<QPair<QString, QString>, QPair<QString, QString>> moves;
    for (const EntryKeyChange& c : changes) {
        const QPair<QString, QString> from{c.oldTeam, c.oldReg}, to{c.newTeam, c.newReg};
        // Unchanged pairs are dropped, and a second change of the same old pair is ignored.
        if (from != to && !moves.contains(from))
            moves.insert(from, to);
    }
    if (moves.isEmpty())
        return 0;
    const int teamField = results.FieldNo("armband"), regField = results.FieldNo("reg");
    std::vector<std::pair<int, QPair<QString, QString>>> rows;
    // Matching every row before writing any means a row moved from A to B is never matched again
    // as B. Records are numbered from 1.
    for (int rec = 1; rec <= results.RecordCount(); ++rec) {
        const QPair<QString, QString> held{QString::fromStdString(results.Peek(teamField, rec)).trimmed(),
                                           QString::fromStdString(results.Peek(regField, rec)).trimmed()};
        if (const auto it = moves.constFind(held); it != moves.cend())
            rows.emplace_back(rec, it.value());
    }
    if (rows.empty())
        return 0;
    const int at = results.RecNo();
    {
        dbf::TTzDbf::Batch batch(results);
        for (const auto& [rec, to] : rows) {
            results.Go(rec);
            results.SetString("armband", to.first.toStdString());
            results.SetString("reg", to.second.toStdString());
            results.ReplaceRec();
        }
        batch.finish();
    }
    // When RecNo answered 0 there was no record to go back to.
    if (at != 0)
        results.Go(at);
    return static_cast<int>(rows.size());
}
