#pragma once

// The trial packet: every document the secretary takes to a trial, each written as its own PDF
// into one folder, so the whole show's paperwork can be printed in one go or mailed to the
// host club. The documents are those of the paperwork menus with the choices their windows
// open with; the day documents (gate sheets, score sheet labels, recap sheets) get a file per
// day, as their windows print one day at a time.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class Prompter;
class Tdmod;

// Every class run of every day of the open show, day by day in the order of the day's class
// list: (day, class key).
std::vector<std::pair<int, QString>> showClassRuns(Tdmod& dm);

struct PacketResult {
    QStringList written;  // full paths of the files written, in the order they were written
    QStringList leftOut;  // "checkin-labels.pdf: No Records Created!!!!": declined at a question
    QString error;        // empty unless the packet stopped
};

// Writes the packet of dm's open show into dir (made when missing). A folder that cannot be
// made or written to is refused before anything is written; a show without entries gets
// "There are no Entries! Aborting". The documents' own messages (missing team numbers, unknown
// judges) go to the prompter and do not stop the packet; a document whose question the
// prompter declines (the check-in labels' "Continue with creating Labels?") is left out and
// the rest written. A document that cannot be written stops the packet, naming its file, with
// the files written before it still listed.
PacketResult writeTrialPacket(Tdmod& dm, Prompter& prompter, const QString& dir);
