// Printing a show's documents to PDF: the team-number labels (the label run over the page
// model, then the renderer) and the class counts (counting the entries into the work table,
// the report writer, the renderer), at 500 and at 5,000 entries.

#include "data/Udatamod.h"
#include "data/Udemo.h"
#include "data/Ufolders.h"
#include "BenchPrompter.h"
#include "paperwork/labels/Uteamlabels.h"
#include "paperwork/reports/Uclasscounts.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

// A program folder with a demo show of `entries` entries open.
struct DemoShow {
    QTemporaryDir home;
    SilentPrompter prompter;
    Tdmod dm{home.path(), prompter};
    QString pdf = home.path() + QStringLiteral("/out.pdf");

    explicit DemoShow(int entries)
    {
        DemoOptions options;
        options.entries = entries;
        const DemoResult demo = makeDemoFolder(home.path(), options, prompter);
        dm.startUp();
        dm.openShowFile(demo.showFile);
    }
};

void BM_TeamLabelsToPdf(benchmark::State& state)
{
    DemoShow show(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QString error = writeLabelsPdf(show.dm, LabelKind::TeamNumbers, LabelOptions{}, show.pdf);
        if (!error.isEmpty()) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    state.counters["labels"] = show.dm.TzDbf1.RecordCount();
}

void BM_ClassCountsToPdf(benchmark::State& state)
{
    DemoShow show(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QString error = writeClassCountsPdf(show.dm, show.prompter, show.pdf);
        if (!error.isEmpty()) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    state.counters["entries"] = show.dm.TzDbf1.RecordCount();
}

}  // namespace

BENCHMARK(BM_TeamLabelsToPdf)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ClassCountsToPdf)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
