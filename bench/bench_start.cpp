// The program's start with years of a secretary's data: the data module opened (every master
// with its tags built), the main window shown and a show opened in it, as `quindle SHOW.dbf`
// starts. Measured in this process, and from a fresh process's start to the window shown.
// Arguments: dogs in the dog master, entries in the show.

#include "BenchGrow.h"
#include "BenchPrompter.h"
#include "data/Udatamod.h"
#include "data/Udemo.h"
#include "shell/Umain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

struct StartFolder {
    QString home;
    QString show;
    QString error;
};

// A program folder with `dogs` dogs and a show of `entries` entries, made once and kept for later
// runs beside the other benchmarks' files.
StartFolder startFolder(int dogs, int entries)
{
    const fs::path dir = fs::temp_directory_path() / "quindle-bench" / ("start-" + std::to_string(dogs) + "-" + std::to_string(entries));
    StartFolder folder;
    folder.home = QString::fromStdString(dir.string());
    const QString showName = folder.home + QStringLiteral("/show-file-name");
    QFile named(showName);
    if (named.open(QIODevice::ReadOnly)) {
        folder.show = QString::fromUtf8(named.readAll());
        if (QFile::exists(folder.show))
            return folder;
    }
    fs::remove_all(dir);
    SilentPrompter prompter;
    DemoOptions options;
    options.entries = std::min(entries, kMaxDemoEntries);
    const DemoResult demo = makeDemoFolder(folder.home, options, prompter);
    if (!demo.error.isEmpty()) {
        folder.error = demo.error;
        return folder;
    }
    {
        Tdmod dm(folder.home, prompter);
        if (!dm.startUp() || dm.openShowFile(demo.showFile) != Tdmod::OpenShow::Opened) {
            folder.error = QStringLiteral("the demo show could not be opened");
            return folder;
        }
        growTable(dm.Dogs, dogs, [](dbf::TTzDbf& t, int rec) { t.SetString("reg", "B-" + std::to_string(rec)); });
        growTable(dm.TzDbf1, entries, [](dbf::TTzDbf& t, int rec) {
            t.SetString("reg", "E-" + std::to_string(rec));
            t.SetString("arm", std::to_string(rec + 101));
        });
    }
    folder.show = demo.showFile;
    if (!named.open(QIODevice::WriteOnly) || named.write(folder.show.toUtf8()) < 0)
        folder.error = QStringLiteral("could not note the show's name in ") + showName;
    return folder;
}

// What the program does from its data module to its window with the show open; shown is told
// once the window is on the screen. False when the window did not come up with the show.
bool startSequence(const StartFolder& folder, SilentPrompter& prompter, const std::function<void()>& shown = {})
{
    Tdmod dm(folder.home, prompter);
    if (!dm.startUp())
        return false;
    TMainForm window(dm, prompter);
    window.show();
    if (!window.openShowPath(folder.show))
        return false;
    QApplication::processEvents();
    if (!window.isVisible())
        return false;
    if (shown)
        shown();
    return true;
}

void BM_StartSequence(benchmark::State& state)
{
    const StartFolder folder = startFolder(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!folder.error.isEmpty()) {
        state.SkipWithError(qPrintable(folder.error));
        return;
    }
    SilentPrompter prompter;
    for (auto _ : state) {
        if (!startSequence(folder, prompter)) {
            state.SkipWithError("the window did not come up with the show");
            break;
        }
    }
}

// From a fresh process's start (the loader, Qt, the application object) to the window shown with
// the show open: what the secretary waits for after a double click.
void BM_StartProgram(benchmark::State& state)
{
    const StartFolder folder = startFolder(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!folder.error.isEmpty()) {
        state.SkipWithError(qPrintable(folder.error));
        return;
    }
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' --start-once '" + folder.home.toStdString() + "' '"
                                + folder.show.toStdString() + "'";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::FILE* child = popen(command.c_str(), "r");
        char line[16] = {};
        const bool shown = child != nullptr && std::fgets(line, sizeof line, child) != nullptr
                           && std::string(line) == "shown\n";
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (child != nullptr)
            pclose(child);
        if (!shown) {
            state.SkipWithError("the program did not come up with the show");
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_StartSequence)->Args({10000, 500})->Args({100000, 5000})->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_StartProgram)->Args({10000, 500})->Args({100000, 5000})->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::string(argv[1]) == "--start-once") {
        int appArgc = 1;
        QApplication app(appArgc, argv);
        SilentPrompter prompter;
        const StartFolder folder{QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString()};
        return startSequence(folder, prompter, [] {
            std::printf("shown\n");
            std::fflush(stdout);
        }) ? 0 : 1;
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
