// The entry desk's save path on a 5,000-entry show: post, dog master write-back, sort code and
// day totals, without the window.

#include "data/Udatamod.h"
#include "data/Udemo.h"
#include "BenchPrompter.h"
#include "entry/Uentryrules.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

void BM_SaveEntryWithDogMaster(benchmark::State& state)
{
    QTemporaryDir home;
    SilentPrompter prompter;
    DemoOptions options;
    options.entries = 5000;
    const DemoResult demo = makeDemoFolder(home.path(), options, prompter);
    if (!demo.error.isEmpty()) {
        state.SkipWithError(qPrintable(demo.error));
        return;
    }
    Tdmod dm(home.path(), prompter);
    dm.startUp();
    dm.openShowFile(demo.showFile);
    int rec = 0;
    for (auto _ : state) {
        rec = rec % dm.TzDbf1.RecordCount() + 1;
        dm.TzDbf1.Go(rec);
        EntryMemory memory;
        memory.reg = QString::fromStdString(dm.TzDbf1.AsString("reg"));
        memory.height = QString::fromStdString(dm.TzDbf1.AsString("jmp_ht"));
        memory.dogChanged = true;
        dm.TzDbf1.SetString("notes", "Saved " + std::to_string(state.iterations()));
        entryrules::SaveRequest request;
        request.food = rec % 2 == 0;
        if (!entryrules::saveEntry(dm, memory, request)) {
            state.SkipWithError("the save was refused");
            break;
        }
    }
    state.counters["entries"] = dm.TzDbf1.RecordCount();
}

}  // namespace

BENCHMARK(BM_SaveEntryWithDogMaster)->Unit(benchmark::kMillisecond)->MinTime(3);

BENCHMARK_MAIN();
