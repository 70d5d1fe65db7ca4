#pragma once

// Closing a master window with a change not saved: the answers to "Save the changes to ...?"
// and what each leaves behind. Save stores the change and closes, Discard drops it and closes,
// Cancel keeps the window open with the change still being made.

#include <QChar>
#include <QString>

struct ClosingCase {
    const char* name;
    QChar answer;
    bool closes;
    bool stored;
};

inline const ClosingCase kClosingCases[] = {
    {"Save", QLatin1Char('S'), true, true},
    {"Discard", QLatin1Char('D'), true, false},
    {"Cancel", QLatin1Char('C'), false, false},
};

inline const QString kClosingButtons = QStringLiteral("Save Discard Cancel");
