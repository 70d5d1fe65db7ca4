/*
 * Carries the scoring commands: a class's results table filled and placed, check-in marks, ribbon
 * labels, score imports, and the results and titles exports. Each command checks its options
 * first, most of them --day and --class through classOptions, and answers 2 for a call it does not
 * understand. It then opens the show in a Tdmod on the absolute --home folder and answers 1 when
 * that or the work fails. Flags without values (--calculate, --list) are taken out of the
 * arguments before the rest is read as --name value pairs; scores import reads its own arguments
 * because it takes a file among its options.
 */
#include "app/Uscorecli.h"

#include "app/Uclicommon.h"
#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Ulookups.h"
#include "data/Uprompter.h"
#include "data/Usavefile.h"
#include "paperwork/labels/Ulabelstock.h"
#include "paperwork/list/Ulisting.h"
#include "paperwork/list/Urtfwrite.h"
#include "paperwork/print/Udayclasses.h"
#include "scoring/Ucheckin.h"
#include "scoring/Uresults.h"
#include "scoring/Uresultscsv.h"
#include "scoring/Uribbons.h"
#include "scoring/Uscoreimport.h"
#include "scoring/Utitlelist.h"

#include <QDir>

#include <iostream>

// Fills day and classKey from --day and --class; a missing --day reads as empty text, fails toInt
// and answers the range error.
QString classOptions(const QHash<QString, QString>& options, int& day, QString& classKey)
{
    bool ok = false;
    day = options.value(QStringLiteral("--day")).toInt(&ok);
    if (!ok || day < 1 || day > codes::kMaxDays)
        return QStringLiteral("--day takes 1 to %1").arg(codes::kMaxDays);
    // The key is trimmed and upper-cased before the lookup, so " l1r1" matches L1R1.
    classKey = options.value(QStringLiteral("--class")).trimmed().toUpper();
    if (!codes::allClassKeys().contains(classKey))
        return QStringLiteral("--class takes a class key without division, L1R1 to JPR4");
    return QString();
}

int scoreCommand(const QStringList& args)
{
    QStringList rest = args;
    // --calculate is taken out wherever it stands, before the pairs are counted.
    const bool calculate = rest.removeAll(QStringLiteral("--calculate")) > 0;
    if (rest.size() % 2 != 0)
        return usageError(QStringLiteral("score: --name value options"));
    const QHash<QString, QString> options = namedOptions(rest, 0);
    const QStringList known{QStringLiteral("--home"), QStringLiteral("--show"), QStringLiteral("--day"),
                            QStringLiteral("--class")};
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!known.contains(it.key()))
            return usageError(QStringLiteral("score: unknown option \"%1\"").arg(it.key()));
    }
    const QString home = options.value(QStringLiteral("--home"));
    if (home.isEmpty())
        return usageError(QStringLiteral("score: --home, --show, --day and --class are needed"));
    int day = 0;
    QString classKey;
    if (const QString error = classOptions(options, day, classKey); !error.isEmpty())
        return usageError(QStringLiteral("score: ") + error);

    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(home).absolutePath(), prompter);
    if (const QString error = openShow(dm, options); !error.isEmpty())
        return failed(error);
    // The results table is opened for the current show before any class work and closed at the end
    // of the command.
    dm.openResults(showNumberText(dm.currentShowNumber));
    const int added = scoring::loadClassEntries(dm, day, classKey);
    int rows = 0;
    // Counts every row of the results table as opened, after the class entries were added.
    for (dm.Results.First(); !dm.Results.Eof(); dm.Results.Next())
        ++rows;
    // scoreAbsentTeams answers how many teams it scored ABS; that line is printed only when there
    // were some.
    const int absent = scoring::scoreAbsentTeams(dm, day, classKey);
    std::cout << "Day " << day << " " << classKey.toStdString() << ": " << rows << (rows == 1 ? " row, " : " rows, ")
              << added << " added\n";
    if (absent > 0)
        std::cout << absent << (absent == 1 ? " team" : " teams") << " absent at the ring scored ABS\n";
    if (calculate) {
        const scoring::PlacingsOutcome outcome = scoring::calculatePlacings(dm.Results);
        std::cout << outcome.placed << (outcome.placed == 1 ? " dog placed\n" : " dogs placed\n");
        if (!outcome.ties.isEmpty())
            std::cout << outcome.tieText().remove(QLatin1Char('\r')).toStdString() << "\n";
    }
    dm.Results.Close();
    return 0;
}

int checkInCommand(const QStringList& args)
{
    QStringList rest = args;
    const bool list = rest.removeAll(QStringLiteral("--list")) > 0;
    if (rest.size() % 2 != 0)
        return usageError(QStringLiteral("checkin: --name value options"));
    const QHash<QString, QString> options = namedOptions(rest, 0);
    // Each option a team list may come under, with the mark it sets; marks is filled in this
    // order.
    const std::pair<QString, checkin::Mark> markOptions[] = {{QStringLiteral("--present"), checkin::Mark::Present},
                                                              {QStringLiteral("--absent"), checkin::Mark::Absent},
                                                              {QStringLiteral("--moved"), checkin::Mark::Moved},
                                                              {QStringLiteral("--unmark"), checkin::Mark::None}};
    QStringList known{QStringLiteral("--home"), QStringLiteral("--show"), QStringLiteral("--day"), QStringLiteral("--class")};
    std::vector<scoring::TeamMarks> marks;
    for (const auto& [name, mark] : markOptions) {
        known << name;
        // A value is split at commas with empty parts dropped: --present 12,,15 gives teams 12 and
        // 15.
        if (options.contains(name))
            marks.push_back({options.value(name).split(QLatin1Char(','), Qt::SkipEmptyParts), mark});
    }
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!known.contains(it.key()))
            return usageError(QStringLiteral("checkin: unknown option \"%1\"").arg(it.key()));
    }
    if (options.value(QStringLiteral("--home")).isEmpty())
        return usageError(QStringLiteral("checkin: --home, --show, --day and --class are needed"));
    // At least one mark option or --list is needed; both may be given, and then the marks are made
    // before the list is printed.
    if (marks.empty() && !list)
        return usageError(QStringLiteral("checkin: --present, --absent, --moved, --unmark or --list is needed"));
    int day = 0;
    QString classKey;
    if (const QString error = classOptions(options, day, classKey); !error.isEmpty())
        return usageError(QStringLiteral("checkin: ") + error);

    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(options.value(QStringLiteral("--home"))).absolutePath(), prompter);
    if (const QString error = openShow(dm, options); !error.isEmpty())
        return failed(error);
    QStringList offered;
    // Only class runs the show's dates offer on that day are accepted, which can be checked only
    // once the show is open.
    for (const ClassRun& run : offeredRuns(dm.ShowDates, showDatesRecord(dm.ShowDates, dm.currentShowNumber), day))
        offered << run.code;
    if (!offered.contains(classKey))
        return failed(QStringLiteral("day %1 offers no class %2").arg(day).arg(classKey));
    // With --list alone, marks is empty when markTeams is called.
    if (const QString error = scoring::markTeams(dm, day, classKey, marks); !error.isEmpty())
        return failed(error);
    // --list prints the whole check-in listing; otherwise only the counts by mark are printed.
    if (list) {
        std::cout << writePlainText(scoring::checkInListing(dm, day, classKey)).toStdString();
        return 0;
    }
    std::cout << "Day " << day << " " << classKey.toStdString() << ": "
              << scoring::markCountsText(scoring::checkInList(dm, day, classKey)).toStdString() << "\n";
    return 0;
}

int printRibbonLabelsCommand(const QHash<QString, QString>& options)
{
    const QStringList known{QStringLiteral("--home"), QStringLiteral("--show"),  QStringLiteral("--day"),
                            QStringLiteral("--class"), QStringLiteral("--labels"), QStringLiteral("--start"),
                            QStringLiteral("--pdf")};
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!known.contains(it.key()))
            return usageError(QStringLiteral("print ribbon-labels: unknown option \"%1\"").arg(it.key()));
    }
    const QString home = options.value(QStringLiteral("--home"));
    const QString pdf = options.value(QStringLiteral("--pdf"));
    if (home.isEmpty() || pdf.isEmpty())
        return usageError(QStringLiteral("print ribbon-labels: --home, --show, --day, --class and --pdf are needed"));
    int day = 0;
    QString classKey;
    if (const QString error = classOptions(options, day, classKey); !error.isEmpty())
        return usageError(QStringLiteral("print ribbon-labels: ") + error);
    const QString labels = options.value(QStringLiteral("--labels"), QStringLiteral("one"));
    if (labels != QLatin1String("one") && labels != QLatin1String("two"))
        return usageError(QStringLiteral("print ribbon-labels: --labels takes one|two"));
    bool ok = false;
    // A missing --start reads as 1; the upper bound is the Avery5160 stock's labels per sheet.
    const int start = options.value(QStringLiteral("--start"), QStringLiteral("1")).toInt(&ok);
    const int perSheet = labelStock(LabelStockId::Avery5160).perSheet();
    if (!ok || start < 1 || start > perSheet)
        return usageError(QStringLiteral("print ribbon-labels: --start takes 1 to %1").arg(perSheet));

    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(home).absolutePath(), prompter);
    if (const QString error = openShow(dm, options); !error.isEmpty())
        return failed(error);
    // The day is checked against the show's own day count only once the show is open, and answers
    // 2 like the other option checks.
    if (day > showDayCount(dm.ShowDates, showDatesRecord(dm.ShowDates, dm.currentShowNumber)))
        return usageError(QStringLiteral("print ribbon-labels: the show has no day %1").arg(day));
    const QString error = writeRibbonLabelsPdf(dm, day, classKey, labels == QLatin1String("two"), start, pdf);
    return error.isEmpty() ? 0 : failed(error);
}

int scoresCommand(const QStringList& args)
{
    if (args.isEmpty() || args.front() != QLatin1String("import"))
        return usageError(QStringLiteral("scores: the only task is import"));
    QHash<QString, QString> options;
    QStringList files;
    // Anything not starting with -- is a file; an option takes the next item as its value even
    // when that item starts with --, and an option at the end with nothing after answers 2.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (!args.at(i).startsWith(QLatin1String("--"))) {
            files << args.at(i);
            continue;
        }
        if (i + 1 >= args.size())
            return usageError(QStringLiteral("scores import: %1 needs a value").arg(args.at(i)));
        options.insert(args.at(i), args.at(i + 1));
        ++i;
    }
    const QStringList known{QStringLiteral("--home"), QStringLiteral("--show"), QStringLiteral("--day"),
                            QStringLiteral("--class")};
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!known.contains(it.key()))
            return usageError(QStringLiteral("scores import: unknown option \"%1\"").arg(it.key()));
    }
    const QString home = options.value(QStringLiteral("--home"));
    // Exactly one file is taken: none or two answer 2.
    if (home.isEmpty() || files.size() != 1)
        return usageError(QStringLiteral("scores import: --home, --show, --day, --class and one CSV file are needed"));
    int day = 0;
    QString classKey;
    if (const QString error = classOptions(options, day, classKey); !error.isEmpty())
        return usageError(QStringLiteral("scores import: ") + error);

    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(home).absolutePath(), prompter);
    if (const QString error = openShow(dm, options); !error.isEmpty())
        return failed(error);
    if (day > showDayCount(dm.ShowDates, showDatesRecord(dm.ShowDates, dm.currentShowNumber)))
        return usageError(QStringLiteral("scores import: the show has no day %1").arg(day));
    const scoring::ScoreImportReport report = scoring::importScores(dm, day, classKey, files.front());
    // Line breaks in the error text become spaces, so failed prints one line.
    if (!report.error.isEmpty())
        return failed(QString(report.error).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    // Refused lines go to stderr, each with the program's prefix, before the summary on stdout.
    for (const scoring::RefusedLine& refused : report.refused)
        std::cerr << "quindle-cli: " << refused.text().toStdString() << "\n";
    std::cout << "Day " << day << " " << classKey.toStdString() << ": " << report.summaryText().toStdString() << "\n";
    // Answers 1 when any line was refused, after the summary has been printed.
    return report.allTaken() ? 0 : 1;
}

int resultsCommand(const QStringList& args)
{
    if (args.size() % 2 != 0)
        return usageError(QStringLiteral("results: --name value options"));
    const QHash<QString, QString> options = namedOptions(args, 0);
    const QStringList known{QStringLiteral("--home"), QStringLiteral("--show"), QStringLiteral("--csv"),
                            QStringLiteral("--summary")};
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!known.contains(it.key()))
            return usageError(QStringLiteral("results: unknown option \"%1\"").arg(it.key()));
    }
    const QString home = options.value(QStringLiteral("--home"));
    const QString csv = options.value(QStringLiteral("--csv"));
    if (home.isEmpty() || csv.isEmpty())
        return usageError(QStringLiteral("results: --home, --show and --csv are needed"));

    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(home).absolutePath(), prompter);
    if (const QString error = openShow(dm, options); !error.isEmpty())
        return failed(error);
    int rows = 0;
    // writeResultsCsv reports the number of rows written through rows.
    if (const QString error = scoring::writeResultsCsv(dm, csv, &rows); !error.isEmpty())
        return failed(error);
    std::cout << rows << (rows == 1 ? " result" : " results") << " written to " << csv.toStdString() << "\n";
    // --summary is optional and written only after the main CSV; if it fails, the command answers
    // 1 with the main file already written.
    if (options.contains(QStringLiteral("--summary"))) {
        const QString summary = options.value(QStringLiteral("--summary"));
        if (const QString error = scoring::writeResultsSummaryCsv(dm, summary); !error.isEmpty())
            return failed(error);
        std::cout << "summary written to " << summary.toStdString() << "\n";
    }
    return 0;
}

int listTitlesCommand(const QHash<QString, QString>& options)
{
    const QStringList known{QStringLiteral("--home"), QStringLiteral("--show"), QStringLiteral("--rtf"), QStringLiteral("--txt")};
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!known.contains(it.key()))
            return usageError(QStringLiteral("list titles: unknown option \"%1\"").arg(it.key()));
    }
    const QString rtf = options.value(QStringLiteral("--rtf"));
    const QString txt = options.value(QStringLiteral("--txt"));
    // As in the other listings, exactly one of --rtf or --txt must be given.
    if (options.value(QStringLiteral("--home")).isEmpty() || rtf.isEmpty() == txt.isEmpty())
        return usageError(QStringLiteral("list titles: --home, --show and one of --rtf or --txt are needed"));
    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(options.value(QStringLiteral("--home"))).absolutePath(), prompter);
    if (const QString error = openShow(dm, options); !error.isEmpty())
        return failed(error);
    const Listing listing = scoring::titlesEarnedListing(dm);
    const QString out = rtf.isEmpty() ? txt : rtf;
    if (!saveWholeFile(out, rtf.isEmpty() ? writePlainText(listing) : writeRtf(listing)))
        return failed(QStringLiteral("%1 could not be written").arg(out));
    return 0;
}
