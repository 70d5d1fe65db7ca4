// crashsim: cuts the power at every point of a scripted day of a secretary's work and checks
// what each cut leaves. A sample show is made; then, through the data module and the rules the
// windows use, entries are added, one is corrected twice, entries are marked and unmarked, the
// show is packed, a dog is changed in the master, the teams are numbered again, a class is
// loaded, scores are typed (one twice) and placed, and a setting is written. Every change the
// engine and the save helper make to the files is recorded on the way.
//
// Then, state after state, a disk a power cut could have left at some point of that run is built
// (see CrashDisk.h), opened through the data module as the program would open it after the cut,
// and checked:
//   - every table opens: none is refused, no error is shown;
//   - every table holds, record by record, what the program had reported saved by that point,
//     or what the step under way was writing (of records it adds one by one, any first few):
//     nothing saved is missing or rolled back, and no record holds bytes that were never
//     written to it as a whole;
//   - gendefs.ini is the old file or the new one, never a mixture or nothing.
// The first pass over the points keeps every change (what a kill leaves); the others cut at
// random. The first failure stops the run; its disk is kept and named. With --keep-going every
// state is tried and each failure told in a line.
//
// usage: crashsim [--states N] [--seed S] [--entries E] [--work DIR] [--keep-going]

#include "CrashDisk.h"

#include "data/Udatamod.h"
#include "data/Udemo.h"
#include "data/Ufolders.h"
#include "data/Unavigate.h"
#include "data/Uprompter.h"
#include "data/Ucodes.h"
#include "scoring/Uresults.h"
#include "setup/Uteamnumbers.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::string>;

// What the program held as saved after a step: each table's records, field by field, and the
// settings file.
struct Saved {
    std::map<std::string, Rows> tables;
    std::string settings;
};

struct Step {
    std::string name;
    std::size_t begin = 0;  // the changes it made are [begin, end)
    std::size_t end = 0;
    Saved after;
};

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Rows rowsOf(const dbf::TTzDbf& t)
{
    Rows rows;
    if (!t.Active())
        return rows;
    for (int rec = 1; rec <= t.RecordCount(); ++rec) {
        std::string row;
        for (int f = 0; f <= t.FieldCount(); ++f)
            row += t.Peek(f, rec) + '\x1f';
        rows.push_back(std::move(row));
    }
    return rows;
}

std::map<std::string, const dbf::TTzDbf*> watchedTables(const Tdmod& dm)
{
    return {{"entries", &dm.TzDbf1}, {"results", &dm.Results}, {"dogs", &dm.Dogs},
            {"owners", &dm.Owners},  {"show dates", &dm.ShowDates}, {"judge assignments", &dm.ShwJudges}};
}

Saved savedBy(const Tdmod& dm, const QString& home)
{
    Saved s;
    for (const auto& [name, table] : watchedTables(dm))
        s.tables[name] = rowsOf(*table);
    s.settings = readAll(QFile::encodeName(QDir(home).filePath(QStringLiteral("gendefs.ini"))).toStdString());
    return s;
}

// Opens what a secretary's day works with: the show, the masters and the show's results.
void openAll(Tdmod& dm, const QString& showFile, int show)
{
    if (!dm.startUp())
        throw dbf::DbfError("the program folder did not open");
    if (dm.openShowFile(showFile) != Tdmod::OpenShow::Opened)
        throw dbf::DbfError("the show did not open");
    dm.openDogs();
    dm.openOwners();
    dm.openResults(showNumberText(show));
}

class Run {
public:
    Run(Tdmod& dm, crash::Recorder& recorder, const QString& home) : dm_(dm), recorder_(recorder), home_(home) {}

    void step(const std::string& name, const std::function<void()>& work)
    {
        Step s{name, recorder_.now(), 0, {}};
        work();
        s.end = recorder_.now();
        s.after = savedBy(dm_, home_);
        // A closed table holds what it held when it closed.
        for (auto& [table, rows] : s.after.tables)
            if (rows.empty() && !steps.empty() && !dmTable(table).Active())
                rows = steps.back().after.tables.at(table);
        steps.push_back(std::move(s));
    }

    std::vector<Step> steps;

private:
    const dbf::TTzDbf& dmTable(const std::string& name) const { return *watchedTables(dm_).at(name); }

    Tdmod& dm_;
    crash::Recorder& recorder_;
    QString home_;
};

void setText(dbf::TTzDbf& t, const char* field, const std::string& value)
{
    t.SetString(field, value);
}

// The day's work. Each step is one thing the program reports done.
void workADay(Run& run, Tdmod& dm, Prompter& prompter, const QString& showFile, int show)
{
    dbf::TTzDbf& entries = dm.TzDbf1;
    run.step("open the show", [&] { openAll(dm, showFile, show); });
    for (const char* reg : {"CRASH0000001", "CRASH0000002"}) {
        run.step(std::string("add entry ") + reg, [&] {
            entries.Append();
            setText(entries, "reg", reg);
            setText(entries, "dog", std::string("Dog of ") + reg);
            setText(entries, "last", "Cutter");
            entries.SetInteger("shownum", show);
            entries.Post();
        });
    }
    for (const char* name : {"Corrected Once", "Corrected Twice"}) {
        run.step(std::string("correct entry 2: ") + name, [&] {
            entries.Go(2);
            entries.Edit();
            setText(entries, "dog", name);
            entries.Post();
        });
    }
    const auto toggle = [&](int rec) {
        entries.Go(rec);
        if (!toggleDeleteMark(entries, prompter))
            throw dbf::DbfError("the deletion mark did not change");
        dm.computeDayTotals();
    };
    run.step("mark entry 3", [&] { toggle(3); });
    run.step("unmark entry 3", [&] { toggle(3); });
    run.step("mark entry 4", [&] { toggle(4); });
    run.step("pack the show", [&] {
        entries.Pack();
        dm.computeDayTotals();
    });
    run.step("change a dog in the master", [&] {
        dm.Dogs.Go(1);
        dm.Dogs.Edit();
        setText(dm.Dogs, "callname", "Blackout");
        dm.Dogs.Post();
    });
    run.step("number the teams", [&] { autoAssignTeamNumbers(entries, TeamNumbering{}, prompter); });
    QString classKey;
    run.step("load a class", [&] {
        for (const QString& key : codes::allClassKeys())
            if (scoring::loadClassEntries(dm, 1, key) > 0) {
                classKey = key;
                break;
            }
        if (classKey.isEmpty())
            throw dbf::DbfError("no class of day 1 has entries");
    });
    dbf::TTzDbf& results = dm.Results;
    results.BeforePost = [](dbf::TTzDbf& t) { scoring::deriveResultRow(t); };
    const char* scores[] = {"191", "185.5", "200", "177", "203"};  // the last corrects the first
    for (int i = 0; i < 5; ++i) {
        run.step(std::string("type score ") + scores[i], [&] {
            scoring::showClass(results, 1, classKey);
            for (int n = 0; n < i % 4; ++n)
                results.Next();
            if (results.Eof())
                results.First();
            results.Edit();
            setText(results, "runtime", "1.0" + std::to_string(i) + ".5");
            setText(results, "score", scores[i]);
            results.Post();
        });
    }
    run.step("calculate placings", [&] { scoring::calculatePlacings(results); });
    run.step("write a setting", [&] {
        if (!dm.settings().setClubName(QStringLiteral("Power Cut Rally Club")))
            throw dbf::DbfError("the setting was not written");
    });
}

// Errors count; what the program only tells (a write completed on opening) is not printed.
class CheckPrompter : public StderrPrompter {
public:
    CheckPrompter() : StderrPrompter(QStringLiteral("crashsim"), /*quietMessages*/ true) {}
    void information(const QString&) override {}
};

struct Outcome {
    bool ok = true;
    std::string why;
};

Outcome fail(std::string why)
{
    return {false, std::move(why)};
}

// Opens a rebuilt disk as the program would after the cut and compares it with what was saved.
Outcome check(const QString& home, const QString& showFile, int show, const Saved& before, const Saved* during)
{
    const std::string settings = readAll(QFile::encodeName(QDir(home).filePath(QStringLiteral("gendefs.ini"))).toStdString());
    if (settings != before.settings && !(during && settings == during->settings))
        return fail("gendefs.ini is neither the file saved nor the one being written (" + std::to_string(settings.size())
                    + " bytes)");
    CheckPrompter prompter;
    Tdmod dm(home, prompter);
    try {
        openAll(dm, showFile, show);
    } catch (const dbf::DbfError& e) {
        return fail(std::string("unreadable: ") + e.what());
    }
    if (prompter.errorShown())
        return fail("unreadable: an error was shown while the show opened");
    for (const auto& [name, table] : watchedTables(dm)) {
        const Rows now = rowsOf(*table);
        const Rows& was = before.tables.at(name);
        const Rows* maybe = during ? &during->tables.at(name) : nullptr;
        // A step under way that adds records one by one may have added some of them.
        const std::size_t fewest = maybe ? std::min(was.size(), maybe->size()) : was.size();
        const std::size_t most = maybe ? std::max(was.size(), maybe->size()) : was.size();
        if (now.size() < fewest || now.size() > most)
            return fail(name + " holds " + std::to_string(now.size()) + " records, not " + std::to_string(was.size())
                        + (maybe ? " or " + std::to_string(maybe->size()) : std::string()));
        for (std::size_t r = 0; r < now.size(); ++r) {
            const bool saved = r < was.size() && now[r] == was[r];
            const bool writing = maybe && r < maybe->size() && now[r] == (*maybe)[r];
            if (!saved && !writing)
                return fail(name + " record " + std::to_string(r + 1) + " holds \"" + now[r] + "\", saved as \""
                            + (r < was.size() ? was[r] : std::string("(none)")) + "\"");
        }
    }
    return {};
}

long option(int argc, char* argv[], const char* name, long fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name)
            return std::strtol(argv[i + 1], nullptr, 10);
    return fallback;
}

std::string textOption(int argc, char* argv[], const char* name)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name)
            return argv[i + 1];
    return {};
}

}  // namespace

int main(int argc, char* argv[])
{
    const long states = option(argc, argv, "--states", 1000);
    const long seed = option(argc, argv, "--seed", 1);
    const long entries = option(argc, argv, "--entries", 24);
    std::string work = textOption(argc, argv, "--work");
    const bool keepGoing = std::find_if(argv + 1, argv + argc, [](const char* a) {
                               return std::string(a) == "--keep-going";
                           }) != argv + argc;
    if (states < 1 || entries < 4 || entries > kMaxDemoEntries) {
        std::fputs("usage: crashsim [--states N] [--seed S] [--entries E] [--work DIR] [--keep-going]\n", stderr);
        return 2;
    }
    if (work.empty()) {
        const fs::path shm("/dev/shm");
        std::string pattern = ((fs::is_directory(shm) ? shm : fs::temp_directory_path()) / "quindle-crash.XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("crashsim");
            return 1;
        }
        work = pattern;
    }
    const QString home = QString::fromStdString((fs::path(work) / "run").string());
    CheckPrompter prompter;
    DemoOptions demo;
    demo.entries = static_cast<int>(entries);
    demo.seed = static_cast<unsigned>(seed);
    const DemoResult made = makeDemoFolder(home, demo, prompter);
    if (!made.error.isEmpty()) {
        std::fprintf(stderr, "crashsim: the sample show could not be made: %s\n", qPrintable(made.error));
        return 1;
    }
    const QString showPath = QDir(home).relativeFilePath(made.showFile);

    // The run, recorded.
    crash::Recorder recorder(home.toStdString());
    std::vector<Step> steps;
    Saved start;
    {
        dbf::disk::watch(&recorder);
        Tdmod dm(home, prompter);
        start = savedBy(dm, home);
        Run run(dm, recorder, home);
        try {
            workADay(run, dm, prompter, made.showFile, made.showNumber);
            run.step("close the program", [&] { dm.closeShow(); });
        } catch (const dbf::DbfError& e) {
            dbf::disk::watch(nullptr);
            std::fprintf(stderr, "crashsim: the scripted run failed: %s\n", e.what());
            return 1;
        }
        steps = std::move(run.steps);
        // No table is open before the show opens: its records are those the first step found.
        start.tables = steps.front().after.tables;
    }
    dbf::disk::watch(nullptr);
    const std::size_t points = recorder.now() + 1;
    std::printf("crashsim: %zu steps made %zu changes to the files; %ld states to try\n", steps.size(),
                recorder.now(), states);

    // The states.
    std::mt19937_64 random(static_cast<std::uint64_t>(seed));
    const fs::path stateFolder = fs::path(work) / "state";
    long tried = 0, failed = 0, lost = 0, unreadable = 0;
    for (long n = 0; n < states; ++n) {
        const std::size_t point = static_cast<std::size_t>(n) % points;
        const bool killed = static_cast<std::size_t>(n) < points;
        // What was saved by the point, and the step under way at it, if any.
        const Saved* before = &start;
        const Saved* during = nullptr;
        const Step* under = nullptr;
        for (const Step& s : steps) {
            if (s.end <= point) {
                before = &s.after;
            } else {
                if (s.begin <= point) {
                    during = &s.after;
                    under = &s;
                }
                break;
            }
        }
        const Saved* was = before;
        const crash::Disk disk = killed ? recorder.keptAt(point) : recorder.cutAt(point, random);
        fs::remove_all(stateFolder);
        fs::create_directories(stateFolder);
        Outcome outcome;
        {
            crash::DiskOnFolder onFolder(disk, stateFolder.string());
            dbf::disk::watch(&onFolder);
            const QString stateHome = QString::fromStdString(stateFolder.string());
            outcome = check(stateHome, QDir(stateHome).filePath(showPath), made.showNumber, *was, during);
            dbf::disk::watch(nullptr);
        }
        ++tried;
        if (!outcome.ok) {
            ++failed;
            (outcome.why.rfind("unreadable", 0) == 0 ? unreadable : lost)++;
            std::printf("crashsim: state %ld (%s, after %zu of %zu changes, %s): %s\n", n + 1,
                        killed ? "a kill" : "a power cut", point, recorder.now(),
                        under ? ("during \"" + under->name + "\"").c_str() : "between steps",
                        keepGoing ? outcome.why.substr(0, 160).c_str() : outcome.why.c_str());
            if (!keepGoing) {
                std::printf("crashsim: the disk is kept in %s\n", stateFolder.c_str());
                break;
            }
        }
    }
    std::printf("crashsim: %ld states tried (%zu points, each kept whole once), %ld lost, %ld unreadable\n", tried,
                points, lost, unreadable);
    if (failed > 0 && !keepGoing)
        return 1;
    fs::remove_all(work);
    return failed > 0 ? 1 : 0;
}
