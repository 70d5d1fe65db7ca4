/*
 * Asks the pack question with Cancel and Pack buttons, packs only on the 'P' answer, and restores
 * the wait cursor on both the packed and the failed path.
 */
#include "ui/Upack.h"

#include "data/Uprompter.h"
#include "data/engine/Udbf.h"

#include <QApplication>

PackResult askAndPack(dbf::TTzDbf& table, Prompter& prompter)
{
    if (prompter.message(kPackQuestion, QStringLiteral("Cancel Pack"), Prompter::Mark::Question) != QLatin1Char('P'))
        return PackResult::Cancelled;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        table.Pack();
    } catch (const dbf::DbfError& e) {
        // Restored before the error box, so that the box does not show under a busy cursor.
        QApplication::restoreOverrideCursor();
        prompter.error(QString::fromUtf8(e.what()));
        return PackResult::Failed;
    }
    QApplication::restoreOverrideCursor();
    return PackResult::Packed;
}
