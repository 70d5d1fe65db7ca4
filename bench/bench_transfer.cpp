// Reading a carried show into a program folder, all or nothing: every file copied aside and
// pushed to the disk, every table checked as the folder check checks it (opened, indexed, every
// value read), then swapped in with this computer's files kept in a backup folder. Beside it, the
// least any reading must do: the same files copied and pushed to the disk, nothing checked.
// Arguments: dogs in the dog master, entries in the show.

#include "BenchGrow.h"
#include "BenchPrompter.h"
#include "data/Udatamod.h"
#include "data/Udemo.h"
#include "data/engine/Uplatform.h"
#include "transfer/Utransfer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// A show of `entries` entries with a dog master of `dogs` dogs, carried to a RallyData folder:
// made once and kept for later runs beside the other benchmarks' files. The drive holding
// RallyData, or empty with the error.
QString carrier(int dogs, int entries, QString& error)
{
    const fs::path dir = fs::temp_directory_path() / "quindle-bench" / ("transfer-" + std::to_string(dogs) + "-" + std::to_string(entries));
    const QString drive = QString::fromStdString((dir / "stick").string());
    if (QFile::exists(drive + QStringLiteral("/RallyData/transinfo.txt")))
        return drive;
    fs::remove_all(dir);
    SilentPrompter prompter;
    DemoOptions options;
    options.entries = std::min(entries, kMaxDemoEntries);
    const QString home = QString::fromStdString((dir / "home").string());
    const DemoResult demo = makeDemoFolder(home, options, prompter);
    if (!demo.error.isEmpty()) {
        error = demo.error;
        return QString();
    }
    Tdmod dm(home, prompter);
    if (!dm.startUp() || dm.openShowFile(demo.showFile) != Tdmod::OpenShow::Opened) {
        error = QStringLiteral("the demo show could not be opened");
        return QString();
    }
    growTable(dm.Dogs, dogs, [](dbf::TTzDbf& t, int rec) { t.SetString("reg", "B-" + std::to_string(rec)); });
    growTable(dm.TzDbf1, entries, [](dbf::TTzDbf& t, int rec) {
        t.SetString("reg", "E-" + std::to_string(rec));
        t.SetString("arm", std::to_string(rec + 101));
    });
    QDir().mkpath(drive);
    if (transfer::ShowTransfer(dm, prompter).toFolder(drive) != transfer::Outcome::Done) {
        error = QStringLiteral("the show could not be carried");
        return QString();
    }
    return drive;
}

// The benchmark's carrier by its arguments; empty (the benchmark skipped) when it cannot be made.
QString carrierFor(benchmark::State& state)
{
    QString error;
    const QString drive = carrier(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), error);
    if (drive.isEmpty())
        state.SkipWithError(qPrintable(error));
    return drive;
}

void BM_ReceiveAllOrNothing(benchmark::State& state)
{
    const QString drive = carrierFor(state);
    if (drive.isEmpty())
        return;
    SilentPrompter prompter;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir work;
        Tdmod dm(work.path(), prompter);
        dm.startUp();
        state.ResumeTiming();
        transfer::ShowTransfer reading(dm, prompter);
        if (!reading.openFolder(drive) || reading.receive(transfer::Newer::Replace) != transfer::Outcome::Done) {
            state.SkipWithError("the show was not read in");
            return;
        }
    }
}

// Each file copied whole and pushed to the disk: the floor under any reading that survives a
// power cut.
void BM_CopyOnly(benchmark::State& state)
{
    const QString drive = carrierFor(state);
    if (drive.isEmpty())
        return;
    const QDir from(drive + QStringLiteral("/RallyData"));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir work;
        state.ResumeTiming();
        for (const QString& name : from.entryList(QDir::Files)) {
            QFile in(from.filePath(name));
            QFile out(work.filePath(name));
            if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) < 0 || !out.flush()
                || !dbf::syncToDisk(out.handle())) {
                state.SkipWithError("a file could not be copied");
                return;
            }
        }
        dbf::syncFolder(QFile::encodeName(work.path()).toStdString());
    }
}

}  // namespace

BENCHMARK(BM_ReceiveAllOrNothing)->Args({10000, 500})->Args({100000, 5000})->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_CopyOnly)->Args({10000, 500})->Args({100000, 5000})->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
