// The whole trial packet of a 4-day demo show to PDF, at 500, 1,000 and 5,000 entries: every
// report builder, label run and the renderer in turn, as `quindle-cli print trial-packet` runs
// them. The sizes show how the packet grows with the show.

#include "data/Udatamod.h"
#include "data/Udemo.h"
#include "BenchPrompter.h"
#include "paperwork/Upacket.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

void BM_TrialPacketToPdf(benchmark::State& state)
{
    QTemporaryDir home;
    SilentPrompter prompter;
    DemoOptions options;
    options.entries = static_cast<int>(state.range(0));
    options.days = 4;
    const DemoResult demo = makeDemoFolder(home.path(), options, prompter);
    Tdmod dm(home.path(), prompter);
    if (!demo.error.isEmpty() || !dm.startUp() || dm.openShowFile(demo.showFile) != Tdmod::OpenShow::Opened) {
        state.SkipWithError("the demo show could not be made");
        return;
    }
    const QString out = home.filePath(QStringLiteral("packet"));
    qsizetype files = 0;
    for (auto _ : state) {
        const PacketResult packet = writeTrialPacket(dm, prompter, out);
        if (!packet.error.isEmpty()) {
            state.SkipWithError(qPrintable(packet.error));
            break;
        }
        files = packet.written.size();
    }
    state.counters["entries"] = dm.TzDbf1.RecordCount();
    state.counters["files"] = static_cast<double>(files);
}

}  // namespace

BENCHMARK(BM_TrialPacketToPdf)->Arg(500)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
