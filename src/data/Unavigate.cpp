/*
 * Toggles the deletion mark of a table's current record, asking through the Prompter first when
 * the given confirmations call for it.
 */
#include "data/Unavigate.h"

#include "data/Uprompter.h"
#include "data/engine/Udbf.h"

namespace {
bool okayed(Prompter& prompter, const QString& question, QChar byDefault)
{
    // Only an answer of 'O', the OK button, counts as consent.
    return prompter.message(question, QStringLiteral("OK Cancel"), Prompter::Mark::Question, QString(), byDefault)
           == QLatin1Char('O');
}
}  // namespace

bool toggleDeleteMark(dbf::TTzDbf& table, Prompter& prompter, const DeleteConfirmations& confirm)
{
    // Without a current record there is nothing to mark or restore.
    if (table.RecNo() == 0)
        return false;
    if (table.Deleted()) {
        if (confirm.confirmRestore && !okayed(prompter, kRestoreRecordQuestion, QLatin1Char('O')))
            return false;
        table.RecallRec();
        return true;
    }
    // Enter, or a Space meant for another button, does not mark a record.
    if (confirm.confirmDelete && !okayed(prompter, kDeleteRecordQuestion, QLatin1Char('C')))
        return false;
    table.DeleteRec();
    return true;
}
