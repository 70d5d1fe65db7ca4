// Table engine speed and memory: opening the dog master and a show with their tags rebuilt,
// Find on every tag, a full scan of a show; and SQLite building the same four indexes over the
// same dogs, for comparison. Each runs at two sizes ten times apart: 100,000 and 1,000,000 dogs,
// shows of 5,000 and 50,000 entries.

#include "data/Utables.h"
#include "data/engine/Udbf.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

// Returns one folder under the system's temporary folder, made on the first call and kept for the
// rest of the process; the lambda runs once because the static is initialised only once, and
// create_directories does nothing when the folder exists.
fs::path workDir()
{
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / "quindle-bench";
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// Each size in a folder of its own, made once and kept for later runs.
fs::path sizeDir(int records)
{
    const fs::path d = workDir() / std::to_string(records);
    fs::create_directories(d);
    return d;
}

// Each table sits in the folder of its own size, e.g. dogsFile(100000) is
// quindle-bench/100000/dogmaster2.dbf; the SQLite copy of those dogs sits beside it.
std::string dogsFile(int dogs) { return (sizeDir(dogs) / "dogmaster2.dbf").string(); }
std::string showFile(int entries) { return (sizeDir(entries) / "Show-00001-03-15-2008.dbf").string(); }
std::string sqliteFile(int dogs) { return (sizeDir(dogs) / "dogs.sqlite").string(); }

// makeDog picks from these with rng() % 10 and % 8, so a list's length and its modulus must change
// together.
const char* const kFirst[] = {"Ann", "Bob", "Carol", "Dave", "Eve", "Frank", "Grace", "Heidi", "Ivan", "Judy"};
const char* const kLast[] = {"Smith", "Jones", "Miller", "Brown", "Davis", "Garcia", "Wilson", "Moore", "Taylor", "Clark"};
const char* const kBreeds[] = {"Border Collie", "Labrador Retriever", "Golden Retriever", "Shetland Sheepdog",
                               "Australian Shepherd", "Poodle (Standard)", "Papillon", "Mixed Breed"};

struct Dog {
    std::string reg, dog, breed, first, last, call;
};

// The registration number ends in i, so every dog of one table has a different one: i = 42 with a
// draw of 7 gives "R07-0000042", 11 characters, which fits the 16-byte buffer up to i = 9,999,999.
Dog makeDog(std::mt19937& rng, int i)
{
    char reg[16];
    std::snprintf(reg, sizeof reg, "R%02d-%07d", static_cast<int>(rng() % 100), i);
    const std::string call = std::string(kFirst[rng() % 10]) + "ie" + std::to_string(rng() % 1000);
    return {reg, "Ch " + call + " of " + kLast[rng() % 10] + " Acres", kBreeds[rng() % 8], kFirst[rng() % 10],
            kLast[rng() % 10] + std::to_string(rng() % 500), call};
}

// The dog's fields both the dog master and an entry have.
void setDog(dbf::TTzDbf& t, const Dog& d)
{
    t.SetString("reg", d.reg);
    t.SetString("dog", d.dog);
    t.SetString("breed", d.breed);
    t.SetString("first", d.first);
    t.SetString("last", d.last);
    t.SetString("callname", d.call);
}

// Base sizes; each benchmark is registered at the base and at ten times it.
constexpr int kDogs = 100000;
constexpr int kEntries = 5000;

// Rebuilds both files when either is missing, so the dbf and SQLite tables always come from the
// same seeded run; every insert goes into one transaction, and SQLITE_TRANSIENT makes SQLite copy
// each text because d is gone after the loop step.
void makeDogs(int dogs)
{
    if (fs::exists(dogsFile(dogs)) && fs::exists(sqliteFile(dogs)))
        return;
    fs::remove(dogsFile(dogs));
    fs::remove(sqliteFile(dogs));
    std::mt19937 rng(1);
    dbf::TTzDbf t;
    t.SetDbfFileName(dogsFile(dogs));
    t.SetFieldDefs(tables::dogs().fields);
    t.Open();
    sqlite3* db = nullptr;
    sqlite3_open(sqliteFile(dogs).c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE dogs(reg TEXT, dog TEXT, breed TEXT, first TEXT, last TEXT, callname TEXT);"
                     "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO dogs VALUES(?,?,?,?,?,?)", -1, &insert, nullptr);
    for (int i = 1; i <= dogs; ++i) {
        const Dog d = makeDog(rng, i);
        t.ClearRecord();
        setDog(t, d);
        t.SetDate("modified", "20080315");
        t.AppendRec();
        const std::string* values[] = {&d.reg, &d.dog, &d.breed, &d.first, &d.last, &d.call};
        for (int c = 0; c < 6; ++c)
            sqlite3_bind_text(insert, c + 1, values[c]->c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A different seed from the dog master's, and only the .dbf is checked, because openWithTags
// builds the index on every open.
void makeShow(int entries)
{
    if (fs::exists(showFile(entries)))
        return;
    std::mt19937 rng(2);
    dbf::TTzDbf t;
    t.SetDbfFileName(showFile(entries));
    t.SetFieldDefs(tables::showEntries().fields);
    t.Open();
    const char* heights[] = {" 4", " 8", "12", "16", "  "};
    for (int i = 1; i <= entries; ++i) {
        const Dog d = makeDog(rng, i);
        t.ClearRecord();
        setDog(t, d);
        t.SetString("jmp_ht", heights[rng() % 5]);
        t.SetString("arm", std::to_string(100 + rng() % 900));
        t.SetString("srtkey", std::string("L") + std::to_string(1 + rng() % 3) + std::to_string(1 + rng() % 4) + "A");
        t.SetBoolean("use_food", rng() % 2 == 0);
        // Sets four fields chosen by number between 21 and 116; the same one can be drawn twice,
        // leaving fewer than four set.
        for (int k = 0; k < 4; ++k)
            t.SetBoolean(static_cast<int>(21 + rng() % 96), true);
        t.AppendRec();
    }
}

// The index goes beside the table with the .mdx extension, e.g. dogmaster2.mdx, and all of
// def.tags are built on each call; that building is what the open benchmarks measure.
void openWithTags(dbf::TTzDbf& t, const std::string& file, const tables::TableDef& def)
{
    const std::string index = (fs::path(file).parent_path() / (fs::path(file).stem().string() + ".mdx")).string();
    t.SetDbfFileName(file);
    t.Open();
    t.MakeIndex(index, def.tags);
    t.SetIndexTo(index);
    t.SetOrderToTag(def.order);
    t.First();
}

// The clock stops before t leaves scope, so only opening and tag building are timed, not closing.
void BM_OpenDogMaster(benchmark::State& state)
{
    const int dogs = static_cast<int>(state.range(0));
    makeDogs(dogs);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        dbf::TTzDbf t;
        openWithTags(t, dogsFile(dogs), tables::dogs());
        benchmark::DoNotOptimize(t.RecNo());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["file_MB"] = static_cast<double>(fs::file_size(dogsFile(dogs))) / 1e6;
}

// Dropping the indexes is outside the timed span, so each iteration times only building all four
// from nothing.
void BM_SqliteSameFourIndexes(benchmark::State& state)
{
    const int dogs = static_cast<int>(state.range(0));
    makeDogs(dogs);
    sqlite3* db = nullptr;
    sqlite3_open(sqliteFile(dogs).c_str(), &db);
    const char* drop = "DROP INDEX IF EXISTS i1; DROP INDEX IF EXISTS i2; DROP INDEX IF EXISTS i3; DROP INDEX IF EXISTS i4;";
    const char* create = "CREATE INDEX i1 ON dogs(upper(reg)); CREATE INDEX i2 ON dogs(upper(last || first));"
                         "CREATE INDEX i3 ON dogs(upper(dog)); CREATE INDEX i4 ON dogs(upper(callname));";
    for (auto _ : state) {
        sqlite3_exec(db, drop, nullptr, nullptr, nullptr);
        const auto start = std::chrono::steady_clock::now();
        sqlite3_exec(db, create, nullptr, nullptr, nullptr);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    sqlite3_close(db);
}

// Timed by the library itself, so here the destruction of t at the end of each loop body is
// counted too.
void BM_OpenShow(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    makeShow(entries);
    for (auto _ : state) {
        dbf::TTzDbf t;
        openWithTags(t, showFile(entries), tables::showEntries());
        benchmark::DoNotOptimize(t.RecNo());
    }
}

// The probe keys are taken before the timed loop: for each tag, the first four characters of the
// key at record entries / 2, so only choosing the tag and Find are timed.
void BM_FindOnEveryShowTag(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    makeShow(entries);
    dbf::TTzDbf t;
    openWithTags(t, showFile(entries), tables::showEntries());
    std::vector<std::pair<std::string, std::string>> probes;
    for (const dbf::TagDef& tag : tables::showEntries().tags) {
        t.SetOrderToTag(tag.name);
        t.Go(entries / 2);
        probes.emplace_back(tag.name, t.CurrentKey().substr(0, 4));
    }
    for (auto _ : state) {
        for (const auto& [tag, key] : probes) {
            t.SetOrderToTag(tag);
            benchmark::DoNotOptimize(t.Find(key));
        }
    }
    // Items are finds, one per tag per iteration, so the items rate is finds per second.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(probes.size()));
}

// The same as the show probe but at record dogs / 3 with six-character keys.
void BM_FindOnEveryDogTag(benchmark::State& state)
{
    const int dogs = static_cast<int>(state.range(0));
    makeDogs(dogs);
    dbf::TTzDbf t;
    openWithTags(t, dogsFile(dogs), tables::dogs());
    std::vector<std::pair<std::string, std::string>> probes;
    for (const dbf::TagDef& tag : tables::dogs().tags) {
        t.SetOrderToTag(tag.name);
        t.Go(dogs / 3);
        probes.emplace_back(tag.name, t.CurrentKey().substr(0, 6));
    }
    for (auto _ : state) {
        for (const auto& [tag, key] : probes) {
            t.SetOrderToTag(tag);
            benchmark::DoNotOptimize(t.Find(key));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(probes.size()));
}

void BM_FullScanOfShow(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    makeShow(entries);
    dbf::TTzDbf t;
    openWithTags(t, showFile(entries), tables::showEntries());
    // The scan runs with the order set to an empty tag name.
    t.SetOrderToTag("");
    for (auto _ : state) {
        std::size_t bytes = 0;
        // Summing the length of every field's text reads each value and gives DoNotOptimize a
        // result that depends on them all.
        for (t.First(); !t.Eof(); t.Next())
            for (int f = 1; f <= t.FieldCount(); ++f)
                bytes += t.AsString(f).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * entries);
}

// Peak memory of opening the dog master, measured in a fresh process so nothing else counts.
void BM_OpenDogMasterPeakMemory(benchmark::State& state)
{
    const int dogs = static_cast<int>(state.range(0));
    makeDogs(dogs);
    double ratio = 0;
    for (auto _ : state) {
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        std::FILE* child = popen(("'" + self + "' --measure-open " + std::to_string(dogs)).c_str(), "r");
        // A child that cannot start, or prints no number, skips the benchmark.
        if (child == nullptr || std::fscanf(child, "%lf", &ratio) != 1) {
            state.SkipWithError("could not start the measuring process");
            break;
        }
        pclose(child);
    }
    state.counters["peak_over_file_size"] = ratio;
}

}  // namespace

// A million dogs take seconds a run: long enough runs that a busy moment of the machine does not
// make the figure.
BENCHMARK(BM_OpenDogMaster)->Arg(kDogs)->Arg(10 * kDogs)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(6);
BENCHMARK(BM_SqliteSameFourIndexes)->Arg(kDogs)->Arg(10 * kDogs)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(6);
BENCHMARK(BM_OpenDogMasterPeakMemory)->Arg(kDogs)->Arg(10 * kDogs)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenShow)->Arg(kEntries)->Arg(10 * kEntries)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FindOnEveryShowTag)->Arg(kEntries)->Arg(10 * kEntries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindOnEveryDogTag)->Arg(kDogs)->Arg(10 * kDogs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullScanOfShow)->Arg(kEntries)->Arg(10 * kEntries)->Unit(benchmark::kMillisecond)->MinTime(2);

// Run with --measure-open N, the program opens the N-dog master, prints the ratio of peak memory
// to file size and exits without running any benchmark; it relies on the parent's makeDogs having
// made the file.
int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--measure-open") {
        const int dogs = std::stoi(argv[2]);
        // ru_maxrss survives exec, so the high-water mark of this process's own memory is read.
        auto highWater = [] {
            // The VmHWM line reads like "VmHWM:   2048 kB"; stod skips the spaces and stops at "
            // kB", and times 1024 gives bytes, here 2,097,152; no such line gives 0.
            std::ifstream status("/proc/self/status");
            std::string line;
            while (std::getline(status, line))
                if (line.rfind("VmHWM:", 0) == 0)
                    return std::stod(line.substr(6)) * 1024.0;
            return 0.0;
        };
        const double before = highWater();
        {
            dbf::TTzDbf t;
            openWithTags(t, dogsFile(dogs), tables::dogs());
        }
        // The growth of the high-water mark during the open: 150 MB more for a 60 MB file prints
        // 2.500; closing t first changes nothing because the mark keeps the peak.
        const double peak = highWater() - before;
        std::printf("%.3f\n", peak / static_cast<double>(fs::file_size(dogsFile(dogs))));
        return 0;
    }
    // The library reads its own flags only in the normal path, after the child mode has been ruled
    // out.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
