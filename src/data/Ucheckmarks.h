#pragma once

// The marks of the check-in at the ring as the show keeps them (checkin.dbf in its catalogue
// folder): for a day, a class run and a dog, present, absent or moved. A dog is known by its
// registration number, so a mark stays with the dog when the teams are numbered again; its
// team number is kept beside it for reading the table.

#include <QSet>
#include <QString>

namespace dbf {
class TTzDbf;
}
class Tdmod;

namespace checkin {

enum class Mark { None, Present, Absent, Moved };

// "P", "A", "M"; a blank for None.
QString markLetter(Mark mark);
// The mark a stored letter stands for (any case, blanks around ignored); None for any other.
Mark markOfLetter(const QString& letter);
// "Present", "Absent", "Moved"; empty for None.
QString markWord(Mark mark);

// What a dog's marks are kept under: its registration number, trimmed; an entry without one
// (blank, or the empty edit mask "R-  -") by "#" + its team number.
QString dogKey(const QString& reg, const QString& team);

// The mark of a dog (its dogKey) in a class run (class key without division, "L1R2"), over the
// open table.
Mark markIn(const dbf::TTzDbf& checkIn, int day, const QString& classKey, const QString& dog);
// Stores the mark: the dog's row is written over (its team number too), or appended when it
// has none. None blanks the status. Each write is one journalled record write.
void storeMark(dbf::TTzDbf& checkIn, int day, const QString& classKey, const QString& dog, const QString& team,
               Mark mark);
// The dogs (dogKey) marked absent in a class run.
QSet<QString> absentDogsIn(const dbf::TTzDbf& checkIn, int day, const QString& classKey);
// The same for the open show, its check-in table opened when it is not.
QSet<QString> absentDogs(Tdmod& dm, int day, const QString& classKey);

}  // namespace checkin
