#include "data/Unavigate.h"

#include "data/Uprompter.h"
#include "data/engine/Udbf.h"

namespace {
bool okayed(Prompter& prompter, const QString& question)
{
    return prompter.message(question, QStringLiteral("OK Cancel"), Prompter::Mark::Question) == QLatin1Char('O');
}
}  // namespace

bool toggleDeleteMark(dbf::TTzDbf& table, Prompter& prompter, const DeleteConfirmations& confirm)
{
    if (table.RecNo() == 0)
        return false;
    if (table.Deleted()) {
        if (confirm.confirmRestore && !okayed(prompter, kRestoreRecordQuestion))
            return false;
        table.RecallRec();
        return true;
    }
    if (confirm.confirmDelete && !okayed(prompter, kDeleteRecordQuestion))
        return false;
    table.DeleteRec();
    return true;
}
