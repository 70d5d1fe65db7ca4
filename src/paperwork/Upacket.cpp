/*
 * Builds the trial packet. showClassRuns lists (day, class key) pairs for the open show.
 * writeTrialPacket checks entries and the folder, then calls each document writer through one
 * lambda that records written paths, left-out documents, and the first hard error, after which
 * later writers are skipped. The per-day documents use the class keys grouped by day.
 */
#include "paperwork/Upacket.h"

#include "data/Udatamod.h"
#include "data/Ulookups.h"
#include "paperwork/labels/Uscorelab.h"
#include "paperwork/labels/Uteamlabels.h"
#include "paperwork/print/Udayclasses.h"
#include "paperwork/reports/Uclasscounts.h"
#include "paperwork/reports/Ugatesheets.h"
#include "paperwork/reports/Ujudgesbook.h"
#include "paperwork/reports/Urecap.h"
#include "paperwork/reports/Uverify.h"

#include <QDir>
#include <QTemporaryFile>

#include <functional>

std::vector<std::pair<int, QString>> showClassRuns(Tdmod& dm)
{
    std::vector<std::pair<int, QString>> runs;
    // With no open show there are no runs, and the packet then skips the judges book and every
    // per-day document.
    if (!dm.goToOpenShowDates())
        return runs;
    const int rec = dm.ShowDates.RecNo();
    // The day count is re-read on each pass, but rec stays fixed, so it always reads the same
    // show.
    for (int day = 1; day <= showDayCount(dm.ShowDates, rec); ++day) {
        for (const ClassRun& c : offeredRuns(dm.ShowDates, rec, day))
            runs.emplace_back(day, c.code);
    }
    return runs;
}

namespace {

// Whether a file can be made in dir: checked before the first document so that a read-only
// or missing folder is told once and nothing is written.
bool writableFolder(const QString& dir)
{
    // The temporary file is deleted when probe goes out of scope, so the check leaves nothing
    // behind in dir.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".packet-XXXXXX")));
    return probe.open();
}

}  // namespace

PacketResult writeTrialPacket(Tdmod& dm, Prompter& prompter, const QString& dir)
{
    PacketResult result;
    // The entries check comes before mkpath, so a show without entries creates no folder.
    if (!dm.TzDbf1.Active() || dm.TzDbf1.RecordCount() == 0) {
        result.error = QStringLiteral("There are no Entries! Aborting");
        return result;
    }
    if (!QDir().mkpath(dir)) {
        result.error = QStringLiteral("the folder %1 cannot be made").arg(dir);
        return result;
    }
    if (!writableFolder(dir)) {
        result.error = QStringLiteral("the folder %1 cannot be written to").arg(dir);
        return result;
    }

    const QDir folder(dir);
    // Each writer answers an error text; the first one ends the packet, except the answer to a
    // question the user declined, which costs only that document.
    const auto write = [&](const QString& name, const std::function<QString(const QString&)>& writer) {
        // After the first real error, every later write call does nothing, so result.written lists
        // only the files made before it.
        if (!result.error.isEmpty())
            return;
        const QString path = folder.filePath(name);
        const QString error = writer(path);
        if (error.isEmpty())
            result.written << path;
        else if (error == kNoRecordsCreatedText)
            result.leftOut << name + QStringLiteral(": ") + error;
        else
            result.error = error;
    };

    const std::vector<std::pair<int, QString>> runs = showClassRuns(dm);
    std::vector<QStringList> dayKeys;
    // dayKeys grows to the highest day seen. Runs (1,"A") and (3,"B") give three lists with day 2
    // empty, which eachDay then skips.
    for (const auto& [day, key] : runs) {
        if (dayKeys.size() < static_cast<std::size_t>(day))
            dayKeys.resize(static_cast<std::size_t>(day));
        dayKeys[static_cast<std::size_t>(day - 1)] << key;
    }

    write(QStringLiteral("class-counts.pdf"), [&](const QString& p) { return writeClassCountsPdf(dm, prompter, p); });
    // With no class runs the judges book is left out. The blank sheets below are still written.
    if (!runs.empty())
        write(QStringLiteral("judges-book.pdf"), [&](const QString& p) { return writeJudgesBookPdf(dm, runs, false, p); });
    // The blank sheets are for classes written in by hand at this trial, so they name the host.
    write(QStringLiteral("judges-book-blank-page1.pdf"),
          [&](const QString& p) { return writeBlankScoreSheetPdf(dm, BlankSheet::FullSignatures, true, p); });
    write(QStringLiteral("judges-book-blank-page2.pdf"),
          [&](const QString& p) { return writeBlankScoreSheetPdf(dm, BlankSheet::InitialsOnly, true, p); });
    // A day without classes has nothing to hand its rings.
    const auto eachDay = [&](const QString& name, const std::function<QString(int, const QStringList&, const QString&)>& writer) {
        for (std::size_t i = 0; i < dayKeys.size(); ++i) {
            const int day = static_cast<int>(i) + 1;
            if (!dayKeys[i].isEmpty())
                write(name.arg(day), [&](const QString& p) { return writer(day, dayKeys[i], p); });
        }
    };
    eachDay(QStringLiteral("gate-sheets-day%1.pdf"), [&](int day, const QStringList& keys, const QString& p) {
        return writeGateSheetsPdf(dm, GateSheetChoice{day, keys, false}, p);
    });
    eachDay(QStringLiteral("score-labels-day%1.pdf"), [&](int day, const QStringList& keys, const QString& p) {
        return writeScoreLabelsPdf(dm, ScoreLabelChoice{day, keys, true, 1}, p);
    });
    // The recap names are read from the settings once and shared by every day's recap.
    const RecapNames names = savedRecapNames(dm.settings());
    eachDay(QStringLiteral("recap-day%1.pdf"), [&](int day, const QStringList& keys, const QString& p) {
        RecapPrint recap;
        recap.day = day;
        recap.classKeys = keys;
        return writeRecapPdf(dm, recap, names, p);
    });
    write(QStringLiteral("team-labels.pdf"),
          [&](const QString& p) { return writeLabelsPdf(dm, LabelKind::TeamNumbers, LabelOptions{}, p); });
    write(QStringLiteral("checkin-labels.pdf"),
          [&](const QString& p) { return writeLabelsPdf(dm, LabelKind::CheckIn, LabelOptions{}, p); });
    write(QStringLiteral("verify.pdf"),
          [&](const QString& p) { return writeVerifyPdf(dm, prompter, VerifyOrder::OwnerName, p); });
    return result;
}
