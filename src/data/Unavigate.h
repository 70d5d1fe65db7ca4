#pragma once

// The record navigator's Delete button: it toggles the deletion mark of the current record,
// asking first.

#include <QString>

namespace dbf {
class TTzDbf;
}
class Prompter;

struct DeleteConfirmations {
    bool confirmDelete = true;    // "Delete Record ?" before marking
    bool confirmRestore = false;  // "Restore Record ?" before unmarking
};

inline const QString kDeleteRecordQuestion = QStringLiteral("Delete Record ?");
inline const QString kRestoreRecordQuestion = QStringLiteral("Restore Record ?");

// Marks the current record, or restores it when it is marked. Returns true when the mark
// changed; false when there is no current record or the user cancelled.
bool toggleDeleteMark(dbf::TTzDbf& table, Prompter& prompter, const DeleteConfirmations& confirm = {});
