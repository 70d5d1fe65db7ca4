// Printing a 5,000-entry show's team-number labels to PDF: the label run over the page model,
// then the renderer.

#include "data/Udatamod.h"
#include "data/Udemo.h"
#include "data/Ufolders.h"
#include "BenchPrompter.h"
#include "paperwork/labels/Uteamlabels.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

void BM_TeamLabelsToPdf(benchmark::State& state)
{
    QTemporaryDir home;
    SilentPrompter prompter;
    DemoOptions options;
    options.entries = 5000;
    const DemoResult demo = makeDemoFolder(home.path(), options, prompter);
    Tdmod dm(home.path(), prompter);
    dm.startUp();
    dm.openShowFile(demo.showFile);
    const QString pdf = home.path() + QStringLiteral("/team.pdf");
    for (auto _ : state) {
        const QString error = writeLabelsPdf(dm, LabelKind::TeamNumbers, LabelOptions{}, pdf);
        if (!error.isEmpty()) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    state.counters["labels"] = dm.TzDbf1.RecordCount();
}

}  // namespace

BENCHMARK(BM_TeamLabelsToPdf)->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
