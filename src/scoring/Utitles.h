#pragma once

// Title progress: which qualifying score completes a dog's title at its level, counted over the
// results of every show of the program folder.
//
// The rule: a dog (its registration number, trimmed, without regard to case; a blank one is no
// dog) earns the title of a level (Level 1, 2 or 3, class keys L1.., L2.., L3..) with three
// qualifying scores ("Q") at that level under at least two different judges. The scores are
// taken in the order they were earned: the show's date (its Day 1), the day, the run number,
// then the show number. The Q that first meets the rule completes the title; later ones do
// not complete it again. A Q of a class run without a judge assignment counts as a Q, never as
// a judge of its own. One class run of a day counts once for a dog, whatever rows it has.
//
// Every show is read once per question set: gather the Qs of all shows, then ask the progress
// made of them about as many rows as needed. Tables are only read, never written.

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace dbf {
class TTzDbf;
}
class Folders;
class Tdmod;

namespace scoring {

inline constexpr int kTitleLevels = 3;
inline constexpr int kQsForTitle = 3;
inline constexpr int kJudgesForTitle = 2;

// "Level 1": how a title of a level is named in the CSV column and the listing.
QString titleName(int level);
// 1 to 3 for the class keys of the three levels ("L2R3" -> 2); 0 for every other class.
int titleLevelOf(const QString& classKey);

// One qualifying score as its show's results hold it.
struct QualifyingRun {
    int show = 0;
    QDate showDate;       // the show's Day 1
    QDate dayDate;        // the date of its day
    int day = 0;
    QString classKey;     // "L1R2"
    int run = 0;
    int level = 0;        // 1 to 3
    QString dog;          // the registration number trimmed and upper-cased: who earned it
    QString reg, team, callName, ownerId, score;  // as the row holds them, trimmed
    QString judgeNumber;  // empty when the class run has no judge assigned
    QString judgeName;    // "First Last", "Judge # 00007" when not in the judges, "Unknown Judge"
};

// Where the Qs are read from. The open show's tables, when given, are read as they stand in
// memory instead of their files (score input may hold them open); deleted rows never count.
struct TitleSources {
    const Folders* folders = nullptr;
    const dbf::TTzDbf* showDates = nullptr;  // each show's dates; a show without any is left out
    const dbf::TTzDbf* judges = nullptr;     // judge names; may be closed or missing
    int openShow = 0;
    const dbf::TTzDbf* openResults = nullptr;
    const dbf::TTzDbf* openAssignments = nullptr;
};

struct GatheredRuns {
    std::vector<QualifyingRun> runs;  // in no particular order
    // One line for each show left out: "Show 00007: results.dbf cannot be read (...)".
    QStringList skipped;
};

// The Qs at the three levels of every catalogue folder (catNNNNN) that holds a results table.
GatheredRuns gatherQualifyingRuns(const TitleSources& sources);

// A title earned: the Qs that made it, in the order they were earned, the last one completing it.
struct TitleEarned {
    QString dog;
    int level = 0;
    std::vector<QualifyingRun> qualifying;
    const QualifyingRun& completing() const { return qualifying.back(); }
};

class TitleProgress {
public:
    TitleProgress() = default;
    explicit TitleProgress(std::vector<QualifyingRun> runs);

    // The title the result row of this show, day and class run completes for the dog with this
    // registration number; nothing when it completes none.
    const TitleEarned* completedBy(int show, int day, const QString& classKey, const QString& reg) const;
    // The titles completed at one show, by day, then class key, then team number.
    std::vector<const TitleEarned*> earnedAt(int show) const;
    const std::vector<TitleEarned>& titles() const { return titles_; }

private:
    std::vector<TitleEarned> titles_;
    std::map<std::tuple<int, int, QString, QString>, std::size_t> byRow_;  // show, day, key, dog
};

// The progress over every show of the data module's program folder, the open show's results
// and assignments as they stand. The shows left out are told in one message through the data
// module's prompter when tellSkipped is set.
TitleProgress titleProgress(Tdmod& dm, bool tellSkipped = true);

// The text telling the shows left out; empty when none was.
QString skippedShowsText(const QStringList& skipped);

}  // namespace scoring
