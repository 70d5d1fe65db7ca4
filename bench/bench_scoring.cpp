// Trial-day scoring on a 4-day demo show whose results table already holds every class run of
// every day: Load Entries for the class nearest 200 dogs (the first load, and a load again),
// typing and saving one score through the grid's model, and Calculate Placings, in shows of
// 500 and of 5,000 entries; and a scored entry's team number changed, which moves its rows.
// Saving a score and placing a class must stay far below what a typist notices (20 ms).

#include "BenchPrompter.h"
#include "data/Udatamod.h"
#include "data/Udemo.h"
#include "data/Ufolders.h"
#include "data/Ulookups.h"
#include "scoring/Uresults.h"
#include "ui/Ugridmodel.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

constexpr int kWantedRows = 200;

struct ScoredShow {
    QTemporaryDir home;
    SilentPrompter prompter;
    std::unique_ptr<Tdmod> dm;
    int day = 0;
    QString classKey;
    int rows = 0;
    int resultRows = 0;
    QString withoutClass;  // a copy of results.dbf before the class was loaded
};

int visibleRows(dbf::TTzDbf& t)
{
    int n = 0;
    for (t.First(); !t.Eof(); t.Next())
        ++n;
    return n;
}

// Made once for each size: every class run of every day loaded, then the one nearest 200 dogs
// loaded last.
ScoredShow& show(int entries)
{
    static std::map<int, std::unique_ptr<ScoredShow>> shows;
    std::unique_ptr<ScoredShow>& made = shows[entries];
    if (made)
        return *made;
    made = std::make_unique<ScoredShow>();
    ScoredShow& s = *made;
    DemoOptions options;
    options.entries = entries;
    options.days = 4;
    const DemoResult demo = makeDemoFolder(s.home.path(), options, s.prompter);
    s.dm = std::make_unique<Tdmod>(s.home.path(), s.prompter);
    Tdmod& dm = *s.dm;
    if (!demo.error.isEmpty() || !dm.startUp() || dm.openShowFile(demo.showFile) != Tdmod::OpenShow::Opened)
        return s;
    dm.openResults(showNumberText(dm.currentShowNumber));
    const int rec = showDatesRecord(dm.ShowDates, dm.currentShowNumber);
    int best = -1;
    for (int day = 1; day <= 4; ++day) {
        for (const ClassRun& run : offeredRuns(dm.ShowDates, rec, day)) {
            const int rows = scoring::loadClassEntries(dm, day, run.code);
            if (best < 0 || std::abs(rows - kWantedRows) < std::abs(best - kWantedRows)) {
                best = rows;
                s.day = day;
                s.classKey = run.code;
            }
        }
    }
    dm.Results.ClearFilter();
    s.resultRows = dm.Results.RecordCount();
    // The chosen class's rows are taken out again, so its first load can be timed.
    for (int r = 1; r <= dm.Results.RecordCount(); ++r) {
        dm.Results.Go(r);
        if (dm.Results.CurrentKey().rfind(scoring::classFilterValue(s.day, s.classKey).toStdString(), 0) == 0)
            dm.Results.DeleteRec();
    }
    dm.Results.SetOrderToTag("");
    dm.Results.Pack();
    dm.Results.Close();
    s.withoutClass = s.home.filePath(QStringLiteral("results-without-class.dbf"));
    QFile::copy(QString::fromStdString(dm.Results.DbfFileName()), s.withoutClass);
    dm.openResults(showNumberText(dm.currentShowNumber));
    dm.Results.SetHideDeletedRecs(true);
    dm.Results.BeforePost = [](dbf::TTzDbf& t) { scoring::deriveResultRow(t); };
    scoring::loadClassEntries(dm, s.day, s.classKey);
    s.rows = visibleRows(dm.Results);
    return s;
}

// The show, or nullptr after telling the run it could not be made.
ScoredShow* ready(benchmark::State& state)
{
    ScoredShow& s = show(static_cast<int>(state.range(0)));
    if (s.dm && s.rows > 0)
        return &s;
    state.SkipWithError("the demo show could not be made");
    return nullptr;
}

void counters(benchmark::State& state, const ScoredShow& s)
{
    state.counters["class_rows"] = s.rows;
    state.counters["result_rows"] = s.resultRows;
}

void BM_LoadEntriesFirstTime(benchmark::State& state)
{
    ScoredShow* made = ready(state);
    if (!made)
        return;
    ScoredShow& s = *made;
    Tdmod& dm = *s.dm;
    const QString file = QString::fromStdString(dm.Results.DbfFileName());
    for (auto _ : state) {
        state.PauseTiming();
        dm.Results.Close();
        QFile::remove(file);
        QFile::copy(s.withoutClass, file);
        dm.openResults(showNumberText(dm.currentShowNumber));
        state.ResumeTiming();
        benchmark::DoNotOptimize(scoring::loadClassEntries(dm, s.day, s.classKey));
    }
    dm.Results.BeforePost = [](dbf::TTzDbf& t) { scoring::deriveResultRow(t); };
    counters(state, s);
}

void BM_LoadEntriesAgain(benchmark::State& state)
{
    ScoredShow* made = ready(state);
    if (!made)
        return;
    ScoredShow& s = *made;
    for (auto _ : state)
        benchmark::DoNotOptimize(scoring::loadClassEntries(*s.dm, s.day, s.classKey));
    counters(state, s);
}

// One score typed into the grid's score cell and saved: the model moves to the row, writes
// the cell and posts it through the save rules.
void BM_SaveOneScore(benchmark::State& state)
{
    ScoredShow* made = ready(state);
    if (!made)
        return;
    ScoredShow& s = *made;
    Tdmod& dm = *s.dm;
    scoring::showClass(dm.Results, s.day, s.classKey);
    TTableModel model(dm.Results, s.prompter, {QStringLiteral("runtime"), QStringLiteral("score")});
    model.setEditable(true);
    int row = 0;
    int typed = 0;
    for (auto _ : state) {
        const QString score = QString::number(170 + typed % 60);
        model.setData(model.index(row, 1), score);
        row = (row + 1) % model.rowCount();
        ++typed;
    }
    counters(state, s);
}

void BM_CalculatePlacings(benchmark::State& state)
{
    ScoredShow* made = ready(state);
    if (!made)
        return;
    ScoredShow& s = *made;
    Tdmod& dm = *s.dm;
    scoring::showClass(dm.Results, s.day, s.classKey);
    // Every dog scored, so the placings walk the whole class.
    int n = 0;
    for (dm.Results.First(); !dm.Results.Eof(); dm.Results.Next()) {
        dm.Results.SetString("score", std::to_string(150 + (n * 37) % 81));
        dm.Results.Post();
        ++n;
    }
    int round = 0;
    for (auto _ : state) {
        // A new best score each round, so places move and are written as on trial day.
        state.PauseTiming();
        dm.Results.First();
        dm.Results.SetString("score", std::to_string(200 + round % 30));
        dm.Results.Post();
        ++round;
        state.ResumeTiming();
        benchmark::DoNotOptimize(scoring::calculatePlacings(dm.Results));
    }
    counters(state, s);
}

// One entry's team number typed over on the entry desk with every class run scored: its rows
// in the results move with it. Arg 1: the results table is open (as score input has it); 0:
// closed, so the move opens the show's results of its own.
void BM_RenumberAScoredEntry(benchmark::State& state)
{
    ScoredShow& s = show(5000);
    if (!s.dm || s.rows == 0) {
        state.SkipWithError("the demo show could not be made");
        return;
    }
    Tdmod& dm = *s.dm;
    const bool open = state.range(0) == 1;
    if (!open)
        dm.Results.Close();
    dbf::TTzDbf& entries = dm.TzDbf1;
    entries.Go(1);
    const std::string first = entries.AsString("arm");
    int n = 0;
    for (auto _ : state) {
        entries.SetString("arm", (n++ % 2 == 0) ? "99999" : first);
        entries.Post();
    }
    if (n % 2 == 1) {
        entries.SetString("arm", first);
        entries.Post();
    }
    if (!open)
        dm.openResults(showNumberText(dm.currentShowNumber));
    state.counters["result_rows"] = s.resultRows;
}

}  // namespace

BENCHMARK(BM_LoadEntriesFirstTime)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LoadEntriesAgain)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOneScore)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalculatePlacings)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenumberAScoredEntry)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
