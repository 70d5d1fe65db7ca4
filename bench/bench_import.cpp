// A large trial's online entries brought in at once: an online-entry service's export of 10,000
// rows read from the disk, previewed against the show, the dog master and the owners, and
// imported, which is what the secretary waits for between choosing the file and reading the
// summary. The program folder is a real folder in the system's temporary folder, so the time
// holds what pushing the tables to the disk costs; the label names that folder's file system
// (on tmpfs a push costs next to nothing: choose another folder with TMPDIR). The syncs one
// import asks for are counted.

#include "BenchFolder.h"
#include "BenchCsv.h"
#include "data/Ucsvfile.h"
#include "data/Udatamod.h"
#include "data/Udemo.h"
#include "data/engine/Uplatform.h"
#include "entry/Uonlineimport.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <QStorageInfo>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace {

// The show the entries go into: three days, 1,500 entries made already, and a dog master that
// remembers more dogs than the show holds.
DemoOptions trialOptions()
{
    DemoOptions options;
    options.entries = 1500;
    options.days = 3;
    return options;
}

const char* const kFirst[] = {"Alice", "Brian", "Celia", "Derek", "Elena", "Felix", "Gwen",  "Harold", "Iris",  "Jonas",
                              "Kira",  "Liam",  "Marta", "Nolan", "Olive", "Peter", "Quinn", "Rosa",   "Simon", "Tess",
                              "Ursula", "Victor", "Wendy", "Xavier", "Yvonne", "Zoë", "Amos", "Bettina", "Cyrus", "Dagny"};
const char* const kLast[] = {"Abbott", "Barker",   "Castillo", "Dunn",   "Ellison", "Fischer", "Grant",  "Holloway",
                             "Ingram", "Jensen",   "Keller",   "Lindgren", "Marsh", "Novak",   "O'Connell", "Pruitt",
                             "Quade",  "Ramírez",  "Sato",     "Thorne", "Underhill", "Vance", "Whitaker", "Yoder"};
const char* const kBreeds[] = {"Border Collie", "Labrador Retriever", "Shetland Sheepdog", "Papillon", "Mixed Breed",
                               "Australian Shepherd", "Poodle (Miniature)", "Beagle", "Golden Retriever", "Corgi, Pembroke"};
const char* const kCities[] = {"Columbus", "Dayton", "Cleveland", "Indianapolis", "Pittsburgh", "Lexington"};
const char* const kStates[] = {"OH", "OH", "OH", "IN", "PA", "KY"};
const char* const kZips[] = {"43215", "45402", "44113", "46204", "15222", "40507"};

QString cell(const dbf::TTzDbf& table, const char* field, int rec)
{
    return QString::fromStdString(table.Peek(table.FieldNo(field), rec)).trimmed();
}

enum Column { Reg, Dog, Call, Breed, Height, Born, First, Last, Address, City, State, Zip, Phone, Email, Classes, Volunteer, Notes, Columns };

// An online-entry service's export of `lines` rows, as a large trial gets it: mostly new dogs of
// new exhibitors (each with one to three dogs), a fifth new dogs of owners the program knows,
// some dogs of the dog master (half of them described otherwise than the dog master has them),
// a few dogs entered again that the show holds already, and a few rows with a jump height
// no class has. One dog in three enters two class runs in one cell; one new dog in eight has a
// second row for another class run. Written to path; the mapping that reads it, or nullopt.
std::optional<onlineimport::Mapping> writeExport(Tdmod& dm, int lines, const QString& path)
{
    const QStringList header = {QStringLiteral("Reg #"),      QStringLiteral("Dog's Registered Name"), QStringLiteral("Call Name"),
                                QStringLiteral("Breed"),      QStringLiteral("Jump Height"),           QStringLiteral("DOB"),
                                QStringLiteral("First Name"), QStringLiteral("Last Name"),             QStringLiteral("Address"),
                                QStringLiteral("City"),       QStringLiteral("State"),                 QStringLiteral("Zip"),
                                QStringLiteral("Phone"),      QStringLiteral("Email"),                 QStringLiteral("Class Entered"),
                                QStringLiteral("Volunteer"),  QStringLiteral("Notes")};
    onlineimport::Mapping mapping;
    mapping.name = QStringLiteral("Bench Service");
    mapping.columns = onlineimport::guessColumns(header);
    const std::vector<onlineimport::ClassTarget> targets = onlineimport::classTargets(dm);
    if (targets.empty())
        return std::nullopt;
    for (const onlineimport::ClassTarget& target : targets)
        mapping.classes[onlineimport::simplified(target.description)] = target.field;

    dm.openDogs();
    dm.openOwners();
    const dbf::TTzDbf& show = dm.TzDbf1;
    std::set<QString> entered;
    QStringList enteredRegs;
    for (int rec = 1; rec <= show.RecordCount(); ++rec) {
        entered.insert(cell(show, "reg", rec));
        enteredRegs << cell(show, "reg", rec);
    }
    std::vector<int> knownDogs;
    for (int rec = 1; rec <= dm.Dogs.RecordCount(); ++rec) {
        if (!entered.contains(cell(dm.Dogs, "reg", rec)))
            knownDogs.push_back(rec);
    }
    const int owners = dm.Owners.RecordCount();
    if (enteredRegs.isEmpty() || knownDogs.empty() || owners == 0)
        return std::nullopt;

    const int n = static_cast<int>(targets.size());
    QStringList out = {header.join(QLatin1Char(','))};
    std::size_t knownUsed = 0;
    int newDogs = 0;
    for (int e = 0; out.size() <= lines; ++e) {
        QStringList cells(Columns);
        QString classes = targets[static_cast<std::size_t>(e % n)].description;
        const int secondClass = (e * 7 + 3) % n;
        if (e % 3 == 1 && secondClass != e % n)
            classes += (e % 2 ? QStringLiteral("\n") : QStringLiteral("; ")) + targets[static_cast<std::size_t>(secondClass)].description;
        cells[Classes] = classes;
        const int kind = e % 100;
        bool secondRow = false;
        if (kind < 2) {
            // Sent twice: the show has this dog already.
            cells[Reg] = enteredRegs.at(e % enteredRegs.size());
        } else if (kind < 5 && knownUsed < knownDogs.size()) {
            const int rec = knownDogs[knownUsed++];
            cells[Reg] = cell(dm.Dogs, "reg", rec);
            cells[Dog] = cell(dm.Dogs, "dog", rec);
            cells[Breed] = cell(dm.Dogs, "breed", rec);
            cells[Call] = knownUsed % 2 ? cell(dm.Dogs, "callname", rec) : QStringLiteral("Renamed");
            cells[Height] = cell(dm.Dogs, "jmp_ht", rec);
        } else {
            // A new dog.
            const int dog = newDogs++;
            const QString call = QString::fromUtf8(nth(kFirst, dog / 3)).left(4) + QString::number(dog % 97);
            cells[Reg] = QStringLiteral("W-%1").arg(dog, 7, 10, QLatin1Char('0'));
            cells[Call] = call;
            cells[Breed] = QString::fromUtf8(nth(kBreeds, dog));
            cells[Height] = kind == 5 ? QStringLiteral("10") : QString::number(4 * (1 + dog % 4));
            cells[Born] = QDate(2015, 1, 1).addDays(dog % 3000).toString(QStringLiteral("M/d/yyyy"));
            if (kind < 26) {
                // Of an owner the program knows.
                const int rec = 1 + (e * 13) % owners;
                for (auto [column, field] : {std::pair{First, "first"}, std::pair{Last, "last"}, std::pair{Address, "address"},
                                             std::pair{City, "city"}, std::pair{State, "state"}, std::pair{Zip, "zip"},
                                             std::pair{Phone, "phone"}, std::pair{Email, "email"}})
                    cells[column] = cell(dm.Owners, field, rec);
            } else {
                const int person = dog * 2 / 3;
                cells[First] = QString::fromUtf8(nth(kFirst, person));
                cells[Last] = QString::fromUtf8(nth(kLast, person / static_cast<int>(std::size(kFirst))));
                cells[Address] = QStringLiteral("%1 Maple Ave").arg(100 + person % 9000);
                cells[City] = QString::fromLatin1(nth(kCities, person));
                cells[State] = QString::fromLatin1(nth(kStates, person));
                cells[Zip] = QString::fromLatin1(nth(kZips, person));
                cells[Phone] = QStringLiteral("614-555-%1").arg(person % 10000, 4, 10, QLatin1Char('0'));
                cells[Email] = QStringLiteral("exhibitor%1@entries.example").arg(person);
            }
            cells[Dog] = QStringLiteral("Ch %1 of %2 Acres").arg(call, cells[Last]);
            cells[Volunteer] = dog % 10 == 0 ? QStringLiteral("yes") : QString();
            cells[Notes] = dog % 20 == 0 ? QStringLiteral("Crating with \"the Maple Ave group\", please") : QString();
            secondRow = dog % 8 == 0;
        }
        QStringList quoted;
        for (const QString& text : cells)
            quoted << csvCell(text);
        out << quoted.join(QLatin1Char(','));
        if (secondRow && out.size() <= lines) {
            QStringList again(Columns);
            again[Reg] = cells[Reg];
            again[Classes] = targets[static_cast<std::size_t>((e + n / 2) % n)].description;
            out << again.join(QLatin1Char(','));
        }
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    file.write((out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    if (!file.commit())
        return std::nullopt;
    return mapping;
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The file read, previewed and imported, with every known dog described otherwise taking the
// file's values, as a secretary who trusts the service's data ticks them.
void BM_ImportEntriesFromFile(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    DemoShowFolder folder(trialOptions());
    if (!folder.error().isEmpty()) {
        state.SkipWithError(qPrintable(folder.error()));
        return;
    }
    const QString path = folder.work() + QStringLiteral("/entries.csv");
    const std::optional<onlineimport::Mapping> mapping = writeExport(folder.dm(), lines, path);
    if (!mapping) {
        state.SkipWithError("the export could not be made");
        return;
    }
    const QStorageInfo storage(folder.work());
    state.SetLabel(QStringLiteral("%1 at %2").arg(QString::fromLatin1(storage.fileSystemType()), storage.rootPath()).toStdString());

    double readMs = 0, previewMs = 0, importMs = 0;
    std::uint64_t syncs = 0;
    int imported = 0, newDogs = 0, newOwners = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (const QString fault = folder.reopen(); !fault.isEmpty()) {
            state.SkipWithError(qPrintable(fault));
            break;
        }
        state.ResumeTiming();
        const std::uint64_t syncsBefore = dbf::syncCount();
        auto start = std::chrono::steady_clock::now();
        std::variant<csvfile::CsvTable, QString> read = csvfile::readCsvFile(path);
        if (const QString* fault = std::get_if<QString>(&read)) {
            state.SkipWithError(qPrintable(*fault));
            break;
        }
        readMs += msSince(start);
        start = std::chrono::steady_clock::now();
        onlineimport::Preview preview = onlineimport::buildPreview(folder.dm(), std::get<csvfile::CsvTable>(read), *mapping);
        for (onlineimport::PreviewRow& row : preview.rows)
            row.updateKnown = row.offersUpdate();
        previewMs += msSince(start);
        start = std::chrono::steady_clock::now();
        const onlineimport::Summary summary = onlineimport::importEntries(folder.dm(), preview);
        importMs += msSince(start);
        syncs += dbf::syncCount() - syncsBefore;
        if (!summary.failure.isEmpty() || summary.entries != preview.importable() || summary.entries == 0) {
            state.SkipWithError(qPrintable(QStringLiteral("%1 of %2 importable entries imported %3")
                                               .arg(summary.entries)
                                               .arg(preview.importable())
                                               .arg(summary.failure)));
            break;
        }
        imported = summary.entries;
        newDogs = summary.newDogs;
        newOwners = summary.newOwners;
    }
    const auto perImport = [](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["entries"] = imported;
    state.counters["new dogs"] = newDogs;
    state.counters["new owners"] = newOwners;
    state.counters["read ms"] = perImport(readMs);
    state.counters["preview ms"] = perImport(previewMs);
    state.counters["import ms"] = perImport(importMs);
    state.counters["syncs/import"] = perImport(static_cast<double>(syncs));
}

}  // namespace

BENCHMARK(BM_ImportEntriesFromFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
