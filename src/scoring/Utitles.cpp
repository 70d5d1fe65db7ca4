/*
 * Counts titles from the Qs of every show in the program folder. Gatherer walks the catNNNNN
 * folders once, in name order, and reads each show's results, from memory for the open show and
 * from its file for the rest. It keeps one row per day, class run and dog in the level classes,
 * with the dates from the show dates table and the judge from the show's assignments and the
 * judges table. TitleProgress groups those Qs by dog and level in earned order, finds the first
 * one that meets the title rule, and indexes it for completedBy and earnedAt.
 */
#include "scoring/Utitles.h"

#include "data/Ucheck.h"
#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Ulookups.h"
#include "data/Uprompter.h"
#include "data/engine/Udbf.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace scoring {

namespace {

QString peekTrimmed(const dbf::TTzDbf& t, int field, int rec)
{
    // Field 0 is the deletion mark: a field the table lacks reads empty.
    return field > 0 ? QString::fromStdString(t.Peek(field, rec)).trimmed() : QString();
}

QDate peekDate(const dbf::TTzDbf& t, const std::string& field, int rec)
{
    const int no = t.FieldNo(field);
    return no > 0 ? QDate::fromString(QString::fromStdString(t.Peek(no, rec)).trimmed(), QStringLiteral("yyyyMMdd"))
                  : QDate();
}

// Trimmed judge number -> "First Last".
QHash<QString, QString> judgeNames(const dbf::TTzDbf* judges)
{
    // An inactive or absent judges table gives no names, so every judge number found later is
    // shown as "Judge # " plus the number.
    QHash<QString, QString> names;
    if (!judges || !judges->Active())
        return names;
    const int number = judges->FieldNo("judgenum"), first = judges->FieldNo("first"), last = judges->FieldNo("last");
    for (int rec = 1; rec <= judges->RecordCount(); ++rec) {
        const QString key = peekTrimmed(*judges, number, rec);
        // The first record wins for a judge number held more than once, and a blank number is
        // never a key.
        if (!key.isEmpty() && !names.contains(key))
            names.insert(key, peekTrimmed(*judges, first, rec) + QLatin1Char(' ') + peekTrimmed(*judges, last, rec));
    }
    return names;
}

// Day + class key -> the judge number of the first assignment that has one, as the judge
// look-up of the reports finds it.
QHash<QString, QString> assignedJudges(const dbf::TTzDbf& assignments)
{
    QHash<QString, QString> judges;
    const int day = assignments.FieldNo("day"), key = assignments.FieldNo("db_key"),
              number = assignments.FieldNo("judgenum");
    for (int rec = 1; rec <= assignments.RecordCount(); ++rec) {
        // The key is the trimmed day text followed by the trimmed class key, as "1L1R2"; readRuns
        // looks it up with the same shape.
        const QString dayKey = peekTrimmed(assignments, day, rec) + peekTrimmed(assignments, key, rec);
        const QString judge = peekTrimmed(assignments, number, rec);
        // Assignments with no judge number are passed over, so a later record of the same day and
        // class can still give one.
        if (!judge.isEmpty() && !judges.contains(dayKey))
            judges.insert(dayKey, judge);
    }
    return judges;
}

QString showLabel(int show)
{
    return QStringLiteral("Show ") + showNumberText(show);
}

class Gatherer {
public:
    // The judge names are read once per Gatherer and serve every show it reads.
    explicit Gatherer(const TitleSources& sources) : sources_(sources), judgeNames_(judgeNames(sources.judges)) {}

    GatheredRuns gather()
    {
        // Only folders named "cat" plus exactly five digits count, in any case: "CAT00012" is show
        // 12.
        static const QRegularExpression catalogue(QStringLiteral("^cat([0-9]{5})$"),
                                                  QRegularExpression::CaseInsensitiveOption);
        const QDir folder(sources_.folders->catalogues());
        const QStringList names = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        QSet<int> seen;
        for (const QString& name : names) {
            const QRegularExpressionMatch match = catalogue.match(name);
            const int show = match.hasMatch() ? match.captured(1).toInt() : 0;
            // Show 0 is never read, and the seen set keeps a show read once when two folder names
            // differ only in case.
            if (show <= 0 || seen.contains(show))
                continue;
            seen.insert(show);
            readShow(show, folder.filePath(name) + QLatin1Char('/'));
        }
        // out_ is moved out, so a Gatherer yields its runs once; gatherQualifyingRuns makes a
        // fresh one for each call.
        return std::move(out_);
    }

private:
    void readShow(int show, const QString& folder)
    {
        const bool open = show == sources_.openShow;
        const QString resultsPath = fileInFolder(folder, QStringLiteral("results.dbf"));
        // The open show's results are taken from memory only while that table is active; otherwise
        // its file is read like any other show's.
        const bool inMemory = open && sources_.openResults && sources_.openResults->Active();
        // A folder without results is passed over silently, not listed as skipped.
        if (!inMemory && !QFileInfo::exists(resultsPath))
            return;
        // A show without a show dates record is left out and told, since its Qs could not be
        // placed in earned order without its Day 1 date.
        const int datesRec = sources_.showDates ? showDatesRecord(*sources_.showDates, show) : 0;
        if (datesRec == 0) {
            out_.skipped << showLabel(show) + QStringLiteral(": the show has no dates in the show dates table");
            return;
        }
        dbf::TTzDbf fileResults;
        const dbf::TTzDbf* results = sources_.openResults;
        if (!inMemory) {
            // A file that cannot be opened is left out with the reason openShared gives.
            if (const std::optional<QString> refused = openShared(fileResults, resultsPath)) {
                out_.skipped << showLabel(show) + QStringLiteral(": ") + QFileInfo(resultsPath).fileName()
                                    + QStringLiteral(" cannot be read (") + *refused + QLatin1Char(')');
                return;
            }
            results = &fileResults;
        }
        // These four fields are needed to recognise a Q, its class run and its dog; the other
        // fields read as empty when missing, through peekTrimmed.
        for (const char* needed : {"day", "db_key", "reg", "nq"}) {
            if (results->FieldNo(needed) == 0) {
                out_.skipped << showLabel(show) + QStringLiteral(": ") + QFileInfo(resultsPath).fileName()
                                    + QStringLiteral(" has no field ") + QString::fromLatin1(needed).toUpper();
                return;
            }
        }
        readRuns(show, *results, judgesOf(show, folder), datesRec);
    }

    QHash<QString, QString> judgesOf(int show, const QString& folder)
    {
        if (show == sources_.openShow && sources_.openAssignments && sources_.openAssignments->Active())
            return assignedJudges(*sources_.openAssignments);
        dbf::TTzDbf assignments;
        // A show without assignments, or with a file that cannot be read, has its Qs counted
        // with no judge known.
        if (openShared(assignments, fileInFolder(folder, QStringLiteral("shwjudge.dbf"))))
            return {};
        // An opened assignments file goes through the same first-judge rule as the open show's
        // table.
        return assignedJudges(assignments);
    }

    void readRuns(int show, const dbf::TTzDbf& results, const QHash<QString, QString>& judges, int datesRec)
    {
        const auto no = [&results](const char* name) { return results.FieldNo(name); };
        const int day = no("day"), key = no("db_key"), reg = no("reg"), nq = no("nq"), team = no("armband"),
                  callName = no("callname"), owner = no("ownerid"), score = no("score");
        const dbf::TTzDbf& dates = *sources_.showDates;
        // The show's Day 1 date orders its Qs among other shows' in TitleProgress.
        const QDate showDate = peekDate(dates, "d1_date", datesRec);
        QSet<QString> counted;  // day + class key + dog
        for (int rec = 1; rec <= results.RecordCount(); ++rec) {
            // Deleted rows (mark "*") and rows whose nq is not "Q", in any case, are passed over.
            if (results.Peek(0, rec) == "*" || peekTrimmed(results, nq, rec).compare(QLatin1String("Q"), Qt::CaseInsensitive) != 0)
                continue;
            QualifyingRun q;
            q.classKey = peekTrimmed(results, key, rec).toUpper();
            q.level = titleLevelOf(q.classKey);
            q.reg = peekTrimmed(results, reg, rec);
            q.dog = q.reg.toUpper();
            bool dayOk = false;
            q.day = peekTrimmed(results, day, rec).toInt(&dayOk);
            // Rows of non-level classes, with a blank registration number, or with a day that is
            // no number or outside 1..kMaxDays are left out.
            if (q.level == 0 || q.dog.isEmpty() || !dayOk || q.day < 1 || q.day > codes::kMaxDays)
                continue;
            // The newline keeps the class key and the dog apart in the key; the first row of a
            // class run for a dog counts and every later one is dropped.
            if (counted.contains(QString::number(q.day) + q.classKey + QLatin1Char('\n') + q.dog))
                continue;
            counted.insert(QString::number(q.day) + q.classKey + QLatin1Char('\n') + q.dog);
            q.show = show;
            q.showDate = showDate;
            q.dayDate = peekDate(dates, "d" + std::to_string(q.day) + "_date", datesRec);
            // The run number is the text after the first three characters: "L1R2" gives 2.
            q.run = q.classKey.mid(3).toInt();
            q.team = peekTrimmed(results, team, rec);
            q.callName = peekTrimmed(results, callName, rec);
            q.ownerId = peekTrimmed(results, owner, rec);
            q.score = peekTrimmed(results, score, rec);
            // With no assignment the Q keeps an empty judgeNumber, so it counts as a Q but adds no
            // judge; a number missing from the judges table is named "Judge # " plus the number.
            q.judgeNumber = judges.value(QString::number(q.day) + q.classKey);
            if (q.judgeNumber.isEmpty())
                q.judgeName = QStringLiteral("Unknown Judge");
            else
                q.judgeName = judgeNames_.value(q.judgeNumber, QStringLiteral("Judge # ") + q.judgeNumber);
            out_.runs.push_back(std::move(q));
        }
    }

    const TitleSources& sources_;
    const QHash<QString, QString> judgeNames_;
    GatheredRuns out_;
};

}  // namespace

QString titleName(int level)
{
    return QStringLiteral("Level %1").arg(level);
}

int titleLevelOf(const QString& classKey)
{
    // The key is trimmed and upper-cased first: "l2r3 " gives 2, while "L4R1" and "L1R5" give 0.
    static const QRegularExpression levelKey(QStringLiteral("^L([1-3])R[1-4]$"));
    const QRegularExpressionMatch match = levelKey.match(classKey.trimmed().toUpper());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

GatheredRuns gatherQualifyingRuns(const TitleSources& sources)
{
    // Without folders there is nothing to walk: no runs and no skipped shows.
    if (!sources.folders)
        return {};
    return Gatherer(sources).gather();
}

TitleProgress::TitleProgress(std::vector<QualifyingRun> runs)
{
    // A blank registration number is nobody's, and only the levels have titles.
    std::erase_if(runs, [](const QualifyingRun& q) { return q.dog.trimmed().isEmpty() || q.level < 1 || q.level > kTitleLevels; });
    // Each dog's Qs at each level together, in the order they were earned.
    std::sort(runs.begin(), runs.end(), [](const QualifyingRun& a, const QualifyingRun& b) {
        // The show number comes last, only breaking ties between Qs on the same date, day and run.
        return std::tie(a.dog, a.level, a.showDate, a.day, a.run, a.show)
               < std::tie(b.dog, b.level, b.showDate, b.day, b.run, b.show);
    });
    // Each pass takes the block [from, to) of one dog's Qs at one level, already in earned order.
    for (std::size_t from = 0; from < runs.size();) {
        std::size_t to = from;
        while (to < runs.size() && runs[to].dog == runs[from].dog && runs[to].level == runs[from].level)
            ++to;
        QSet<QString> judges;
        for (std::size_t i = from; i < to; ++i) {
            if (!runs[i].judgeNumber.isEmpty())
                judges.insert(runs[i].judgeNumber);
            // The title is completed by the first Q that brings at least three Qs and two judges.
            // Judges 7, 7, 9 complete it at the third Q. Judges 7, 7, 7, 9 wait for the fourth,
            // and all four are kept as its qualifying Qs.
            if (static_cast<int>(i - from) + 1 >= kQsForTitle && judges.size() >= kJudgesForTitle) {
                TitleEarned title;
                title.dog = runs[from].dog;
                title.level = runs[from].level;
                title.qualifying.assign(runs.begin() + static_cast<std::ptrdiff_t>(from),
                                        runs.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                const QualifyingRun& last = title.completing();
                // The index holds a position in titles_, not a pointer, because push_back may move
                // the titles; the break leaves later Qs of the block completing nothing.
                byRow_[{last.show, last.day, last.classKey, last.dog}] = titles_.size();
                titles_.push_back(std::move(title));
                break;
            }
        }
        from = to;
    }
}

const TitleEarned* TitleProgress::completedBy(int show, int day, const QString& classKey, const QString& reg) const
{
    // The class key and registration are trimmed and upper-cased as the Qs were, so "l1r2 " finds
    // a title completed in "L1R2".
    const auto it = byRow_.find({show, day, classKey.trimmed().toUpper(), reg.trimmed().toUpper()});
    return it == byRow_.end() ? nullptr : &titles_[it->second];
}

std::vector<const TitleEarned*> TitleProgress::earnedAt(int show) const
{
    std::vector<const TitleEarned*> earned;
    for (const TitleEarned& title : titles_) {
        if (title.completing().show == show)
            earned.push_back(&title);
    }
    std::sort(earned.begin(), earned.end(), [](const TitleEarned* a, const TitleEarned* b) {
        const QualifyingRun& x = a->completing();
        const QualifyingRun& y = b->completing();
        // Team numbers are compared as numbers where they are numbers: 99 before 101.
        const auto team = [](const QString& t) { return std::make_pair(t.toInt(), t); };
        // The dog breaks ties between titles with the same day, class and team.
        return std::make_tuple(x.day, x.classKey, team(x.team), x.dog) < std::make_tuple(y.day, y.classKey, team(y.team), y.dog);
    });
    return earned;
}

QString skippedShowsText(const QStringList& skipped)
{
    if (skipped.isEmpty())
        return QString();
    // A heading and a blank line come first, then one line per show left out, separated with CR
    // LF.
    return QStringLiteral("Titles are counted without these shows:\r\n\r\n") + skipped.join(QStringLiteral("\r\n"));
}

TitleProgress titleProgress(Tdmod& dm, bool tellSkipped)
{
    // Judges and show dates are opened first so the sources point at open tables; a judges table
    // that stays closed is passed over by judgeNames.
    dm.openJudges();
    dm.openShowDates();
    TitleSources sources;
    sources.folders = &dm.folders();
    sources.showDates = &dm.ShowDates;
    sources.judges = &dm.Judges;
    sources.openShow = dm.currentShowNumber;
    sources.openResults = &dm.Results;
    sources.openAssignments = &dm.ShwJudges;
    GatheredRuns gathered = gatherQualifyingRuns(sources);
    if (const QString told = skippedShowsText(gathered.skipped); tellSkipped && !told.isEmpty())
        dm.prompter().information(told);
    return TitleProgress(std::move(gathered.runs));
}

}  // namespace scoring
