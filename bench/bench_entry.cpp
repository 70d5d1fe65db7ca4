// The entry desk's save path on a 5,000-entry show: post, dog master write-back, sort code and
// day totals, without the window. And a trial-day import of an online-entry service's export
// into a 200-entry show: the CSV read, the preview, and the entries written.

#include "data/Ucsvfile.h"
#include "data/Udatamod.h"
#include "data/Udemo.h"
#include "data/engine/Uplatform.h"
#include "BenchCsv.h"
#include "BenchFolder.h"
#include "BenchGrow.h"
#include "BenchPrompter.h"
#include "entry/Uentryrules.h"
#include "entry/Uonlineimport.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <variant>

namespace {

// Copies the show's entries, in turn, until it holds `entries`: a show larger than a sample can
// be.
void growShow(Tdmod& dm, int entries)
{
    growTable(dm.TzDbf1, entries, [](dbf::TTzDbf& t, int rec) { t.SetString("arm", std::to_string(rec + 101)); });
    dm.computeDayTotals();
}

// One entry edited and saved in a show of range(0) entries, as the entry desk saves it: what a
// secretary waits for after each Save, which should not grow with the show.
void BM_SaveEntryWithDogMaster(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    QTemporaryDir home;
    SilentPrompter prompter;
    DemoOptions options;
    options.entries = std::min(entries, kMaxDemoEntries);
    const DemoResult demo = makeDemoFolder(home.path(), options, prompter);
    if (!demo.error.isEmpty()) {
        state.SkipWithError(qPrintable(demo.error));
        return;
    }
    Tdmod dm(home.path(), prompter);
    dm.startUp();
    dm.openShowFile(demo.showFile);
    growShow(dm, entries);
    int rec = 0;
    const std::uint64_t syncsBefore = dbf::syncCount();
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
    // A save writes the entry and the dog master, each pushed to the disk.
    state.counters["syncs/save"] =
        static_cast<double>(dbf::syncCount() - syncsBefore) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// --- Online-entry import -----------------------------------------------------------------------

// A program folder with a 200-entry, two-day demo show, put back as it was made before each
// import.
DemoOptions importShowOptions()
{
    DemoOptions options;
    options.entries = 200;
    options.days = 2;
    return options;
}

const char* const kImportFirst[] = {"Alice", "Brian", "Celia", "Derek", "Elena", "Felix", "Gwen", "Harold", "Iris", "Jonas",
                                    "Kira", "Liam", "Marta", "Nolan", "Olive", "Peter", "Quinn", "Rosa", "Simon", "Zoë"};
const char* const kImportLast[] = {"Abbott", "Barker", "Castillo", "Dunn", "Ellison", "Fischer", "Grant", "Holloway",
                                   "Ingram", "Jensen", "Keller", "Lindgren", "Marsh", "Novak", "O'Connell"};
const char* const kImportBreeds[] = {"Border Collie", "Labrador Retriever", "Shetland Sheepdog", "Papillon", "Mixed Breed",
                                     "Australian Shepherd", "Poodle (Miniature)", "Beagle"};
const char* const kImportZips[] = {"43215", "43081", "45402", "44113", "46204", "15222"};
constexpr int kImportPeople = static_cast<int>(std::size(kImportFirst) * std::size(kImportLast));

// An online-entry service's export with a row for each of `dogs` dogs, each in one or two of the
// show's class runs, from kImportPeople people; one row in 50 enters a dog of the dog master
// that the show lacks. The mapping reads every column and class text of it.
struct EntryExport {
    QByteArray bytes;
    onlineimport::Mapping mapping;
};

EntryExport entryExport(Tdmod& dm, int dogs)
{
    const QStringList header = {QStringLiteral("Reg #"),     QStringLiteral("Dog's Registered Name"), QStringLiteral("Call Name"),
                                QStringLiteral("Breed"),     QStringLiteral("Jump Height"),           QStringLiteral("DOB"),
                                QStringLiteral("First Name"), QStringLiteral("Last Name"),            QStringLiteral("Address"),
                                QStringLiteral("City"),      QStringLiteral("State"),                 QStringLiteral("Zip"),
                                QStringLiteral("Phone"),     QStringLiteral("Email"),                 QStringLiteral("Class Entered"),
                                QStringLiteral("Volunteer"), QStringLiteral("Notes")};
    EntryExport file;
    file.mapping.name = QStringLiteral("Bench Service");
    file.mapping.columns = onlineimport::guessColumns(header);
    const std::vector<onlineimport::ClassTarget> targets = onlineimport::classTargets(dm);
    for (const onlineimport::ClassTarget& target : targets)
        file.mapping.classes[onlineimport::simplified(target.description)] = target.field;

    std::set<QString> entered;
    for (int rec = 1; rec <= dm.TzDbf1.RecordCount(); ++rec)
        entered.insert(QString::fromStdString(dm.TzDbf1.Peek(dm.TzDbf1.FieldNo("reg"), rec)).trimmed());
    QStringList knownDogs;
    dm.openDogs();
    for (int rec = 1; rec <= dm.Dogs.RecordCount(); ++rec) {
        const QString reg = QString::fromStdString(dm.Dogs.Peek(dm.Dogs.FieldNo("reg"), rec)).trimmed();
        if (!entered.contains(reg))
            knownDogs << reg;
    }

    const int n = static_cast<int>(targets.size());
    QStringList lines = {header.join(QLatin1Char(','))};
    for (int i = 0; i < dogs; ++i) {
        QString classes = targets[static_cast<std::size_t>(i % n)].description;
        if (const int second = (i * 7 + 3) % n; i % 3 != 0 && second != i % n)
            classes += (i % 2 ? QStringLiteral("\n") : QStringLiteral("; ")) + targets[static_cast<std::size_t>(second)].description;
        QStringList cells;
        if (i % 50 == 25 && !knownDogs.isEmpty()) {
            // The dog master has the rest of the dog and its owner.
            cells = {knownDogs.takeFirst(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                     QString(), QString(), QString(), QString(), QString(), QString(), classes, QString(), QString()};
        } else {
            const int person = (i * 37) % kImportPeople;
            const QString first = QString::fromUtf8(nth(kImportFirst, person));
            const QString last = QString::fromUtf8(nth(kImportLast, person / static_cast<int>(std::size(kImportFirst))));
            const QString call = QString::fromUtf8(nth(kImportFirst, i / 3)).left(4) + QString::number(i % 97);
            cells = {QStringLiteral("W-%1").arg(i, 6, 10, QLatin1Char('0')),
                     QStringLiteral("Ch %1 of %2 Acres").arg(call, last),
                     call,
                     QString::fromLatin1(nth(kImportBreeds, i)),
                     QString::number(4 * (1 + i % 4)),
                     QDate(2016, 1, 1).addDays(i % 2500).toString(QStringLiteral("M/d/yyyy")),
                     first,
                     last,
                     QStringLiteral("%1 Maple Ave").arg(100 + person),
                     QStringLiteral("Columbus"),
                     QStringLiteral("OH"),
                     QString::fromLatin1(nth(kImportZips, person)),
                     QStringLiteral("614-555-%1").arg(person % 10000, 4, 10, QLatin1Char('0')),
                     QStringLiteral("exhibitor%1@entries.example").arg(person),
                     classes,
                     i % 10 == 0 ? QStringLiteral("yes") : QString(),
                     i % 20 == 0 ? QStringLiteral("Crating with \"the Maple Ave group\", please") : QString()};
        }
        for (QString& cell : cells)
            cell = csvCell(cell);
        lines << cells.join(QLatin1Char(','));
    }
    file.bytes = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    return file;
}

// The export's rows as the import window reads them, or nullopt after skipping the benchmark.
// The export read and previewed against the show; nullopt after telling the run why it could not
// be read.
std::optional<onlineimport::Preview> previewExport(benchmark::State& state, DemoShowFolder& show, const EntryExport& file)
{
    std::variant<csvfile::CsvTable, QString> read = csvfile::readCsv(file.bytes);
    if (const QString* fault = std::get_if<QString>(&read)) {
        state.SkipWithError(qPrintable(QStringLiteral("the export ") + *fault));
        return std::nullopt;
    }
    return onlineimport::buildPreview(show.dm(), std::get<csvfile::CsvTable>(read), file.mapping);
}

void BM_OnlineImportPreviewAndWrite(benchmark::State& state)
{
    const int dogs = static_cast<int>(state.range(0));
    DemoShowFolder show(importShowOptions());
    if (!show.error().isEmpty()) {
        state.SkipWithError(qPrintable(show.error()));
        return;
    }
    const EntryExport file = entryExport(show.dm(), dogs);
    int imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (const QString fault = show.reopen(); !fault.isEmpty()) {
            state.SkipWithError(qPrintable(fault));
            break;
        }
        state.ResumeTiming();
        const std::optional<onlineimport::Preview> preview = previewExport(state, show, file);
        if (!preview)
            break;
        const onlineimport::Summary summary = onlineimport::importEntries(show.dm(), *preview);
        if (!summary.failure.isEmpty() || summary.entries != preview->importable() || summary.entries == 0) {
            state.SkipWithError(qPrintable(QStringLiteral("%1 of %2 importable entries imported %3")
                                               .arg(summary.entries)
                                               .arg(preview->importable())
                                               .arg(summary.failure)));
            break;
        }
        imported = summary.entries;
    }
    state.SetItemsProcessed(state.iterations() * dogs);
    state.counters["imported"] = imported;
}

void BM_OnlineImportPreview(benchmark::State& state)
{
    const int dogs = static_cast<int>(state.range(0));
    DemoShowFolder show(importShowOptions());
    if (!show.error().isEmpty()) {
        state.SkipWithError(qPrintable(show.error()));
        return;
    }
    const EntryExport file = entryExport(show.dm(), dogs);
    int importable = 0;
    for (auto _ : state) {
        const std::optional<onlineimport::Preview> preview = previewExport(state, show, file);
        if (!preview)
            break;
        importable = preview->importable();
        benchmark::DoNotOptimize(importable);
    }
    state.SetItemsProcessed(state.iterations() * dogs);
    state.counters["importable"] = importable;
}

}  // namespace

BENCHMARK(BM_SaveEntryWithDogMaster)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_OnlineImportPreviewAndWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OnlineImportPreview)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
