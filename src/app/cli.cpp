// quindle-cli: the headless companion of the desktop program.

#include "Uversion.h"
#include "app/Uclicommon.h"
#include "app/Ucommscli.h"
#include "app/Uscorecli.h"
#include "app/Uentrycli.h"
#include "app/Utransfercli.h"
#include "data/Ucheck.h"
#include "data/Ucodes.h"
#include "data/Udemo.h"
#include "data/Udump.h"
#include "data/Uentryorders.h"
#include "data/Ulookups.h"
#include "data/Uprompter.h"
#include "data/Udatamod.h"
#include "data/Usavefile.h"
#include "data/Usettings.h"
#include "data/engine/Ufield.h"
#include "masters/Ubreeds.h"
#include "masters/Ujudges.h"
#include "masters/Ujudglabels.h"
#include "paperwork/Upacket.h"
#include "paperwork/labels/Uscorelab.h"
#include "paperwork/labels/Uteamlabels.h"
#include "paperwork/list/Urtfwrite.h"
#include "paperwork/print/Udayclasses.h"
#include "paperwork/reports/Uclasscounts.h"
#include "paperwork/reports/Ujudgesbook.h"
#include "paperwork/reports/Ugatesheets.h"
#include "paperwork/reports/Urecap.h"
#include "paperwork/reports/Uverify.h"
#include "scoring/Upostings.h"
#include "setup/Ujudgesched.h"
#include "setup/Uteamnumbers.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>

namespace {

// The judge list and labels are in the orders the judges window offers: name, state or judge number.
const QHash<QString, std::string> kJudgeOrders{
    {QStringLiteral("name"), "NAME"}, {QStringLiteral("state"), "STATE"}, {QStringLiteral("number"), "JUDGNUM"}};

// Reads the table named by the one bare word, with an order, key, descending or deleted-records
// choice, and writes its rows to standard output.
int dump(const QStringList& args)
{
    QString file;
    DumpOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // --order and --key take the next word only when there is one. A trailing "--order" falls
        // through to the last branch: it starts with "--", so it is reported as unexpected.
        if ((a == QLatin1String("--order") || a == QLatin1String("--key")) && i + 1 < args.size())
            (a == QLatin1String("--order") ? options.order : options.key) = args.at(++i);
        else if (a == QLatin1String("--desc"))
            options.descending = true;
        else if (a == QLatin1String("--deleted"))
            options.deleted = true;
        else if (file.isEmpty() && !a.startsWith(QLatin1String("--")))
            file = a;
        else
            return usageError(QStringLiteral("dump: unexpected \"%1\"").arg(a));
    }
    if (file.isEmpty())
        return usageError(QStringLiteral("dump: no table given"));
    // A named order and a key are two ways of choosing row order, and only one may be given.
    if (!options.order.isEmpty() && !options.key.isEmpty())
        return usageError(QStringLiteral("dump: give --order or --key, not both"));
    // A DbfError from reading becomes answer 1 with its message; any other std::exception goes on
    // to main's catch.
    try {
        dumpTable(file, options, std::cout);
    } catch (const dbf::DbfError& e) {
        std::cerr << "quindle-cli: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// check [HOME] or check --home HOME, as every other command names its folder.
int check(const QStringList& args)
{
    // With no argument, the current folder is checked.
    QString home = QDir::currentPath();
    // When the first word is an option it must be --home, followed by exactly one folder. "check
    // --home H extra" is refused, naming "extra".
    if (!args.isEmpty() && args.front().startsWith(QLatin1String("--"))) {
        if (args.front() != QLatin1String("--home"))
            return usageError(QStringLiteral("check: unknown option \"%1\"").arg(args.front()));
        if (args.size() < 2)
            return usageError(QStringLiteral("check: --home needs a program folder"));
        home = args.at(1);
        if (args.size() > 2)
            return usageError(QStringLiteral("check: unexpected \"%1\" after --home %2").arg(args.at(2), home));
    } else if (!args.isEmpty()) {
        home = args.front();
        if (args.size() > 1)
            return usageError(QStringLiteral("check: one program folder at most, \"%1\" is another").arg(args.at(1)));
    }
    // A missing folder answers 1 before checkProgramFolder is called.
    if (!QDir(home).exists()) {
        std::cerr << "quindle-cli: no such folder: " << home.toStdString() << "\n";
        return 1;
    }
    const FolderCheck result = checkProgramFolder(home);
    for (const QString& problem : result.problems)
        std::cout << problem.toStdString() << "\n";
    std::cout << result.tables << " tables checked, " << result.problems.size() << " problems found\n";
    // Every problem is printed, then the count line; any problem at all makes the answer 1.
    return result.problems.isEmpty() ? 0 : 1;
}

int demo(const QStringList& args)
{
    QString home;
    DemoOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // The three numeric options each take the next word. A missing value reads as an empty
        // string, which fails to parse and gives the usage error. --seed is read as unsigned, the
        // other two as int.
        if (a == QLatin1String("--entries") || a == QLatin1String("--days") || a == QLatin1String("--seed")) {
            bool ok = false;
            const QString value = i + 1 < args.size() ? args.at(++i) : QString();
            if (a == QLatin1String("--seed"))
                options.seed = value.toUInt(&ok);
            else
                (a == QLatin1String("--entries") ? options.entries : options.days) = value.toInt(&ok);
            if (!ok)
                return usageError(QStringLiteral("demo: %1 needs a whole number").arg(a));
        } else if (home.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            // The first bare word is the program folder; a second one is unexpected.
            home = a;
        } else {
            return usageError(QStringLiteral("demo: unexpected \"%1\"").arg(a));
        }
    }
    if (home.isEmpty())
        return usageError(QStringLiteral("demo: no program folder given"));
    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    // The folder is made absolute before the sample show is built in it.
    const DemoResult result = makeDemoFolder(QFileInfo(home).absoluteFilePath(), options, prompter);
    if (!result.error.isEmpty()) {
        std::cerr << "quindle-cli: demo: " << result.error.toStdString() << "\n";
        return 1;
    }
    // The numbers printed are those in options, which keep DemoOptions' own values for any option
    // not given.
    std::cout << "Sample show " << result.showNumber << " with " << options.entries << " entries over " << options.days
              << (options.days == 1 ? " day: " : " days: ") << result.showFile.toStdString() << "\n";
    return 0;
}





// The team-number window's choices as options: --order owner|number, --size address|shipping,
// --labels one|each-day|day:N, --call-name/--reg/--owner yes|no, --start K. An error text for
// a value that is not one of these.
QString labelOptions(const QHash<QString, QString>& options, LabelOptions& labels)
{
    // choice reads one option, falling back to the first allowed word, and returns an error text
    // when the value is not allowed. For example, --size big gives "--size takes
    // address|shipping", and a missing --order reads as "owner".
    const auto choice = [&](const QString& name, const QStringList& allowed, QString& value) {
        value = options.value(name, allowed.front());
        return allowed.contains(value) ? QString() : QStringLiteral("%1 takes %2").arg(name, allowed.join(QLatin1Char('|')));
    };
    const QStringList yesNo{QStringLiteral("yes"), QStringLiteral("no")};
    QString value;
    if (QString e = choice(QStringLiteral("--order"), {QStringLiteral("owner"), QStringLiteral("number")}, value); !e.isEmpty())
        return e;
    // Any value other than "number" has already passed the check, so it can only be "owner".
    labels.order = value == QLatin1String("number") ? TeamLabelOrder::Numerical : TeamLabelOrder::ByOwner;
    if (QString e = choice(QStringLiteral("--size"), {QStringLiteral("address"), QStringLiteral("shipping")}, value); !e.isEmpty())
        return e;
    // The two label sizes map to the two Avery stocks.
    labels.stock = value == QLatin1String("shipping") ? LabelStockId::Avery5163 : LabelStockId::Avery5160;
    const std::array<std::pair<QString, bool*>, 3> fields{{{QStringLiteral("--call-name"), &labels.callName},
                                                           {QStringLiteral("--reg"), &labels.regNumber},
                                                           {QStringLiteral("--owner"), &labels.ownerName}}};
    // Only the yes/no fields actually given are read. Otherwise choice would fall back to "yes",
    // its first allowed word, and overwrite LabelOptions' own setting.
    for (const auto& [name, flag] : fields) {
        if (!options.contains(name))
            continue;
        if (QString e = choice(name, yesNo, value); !e.isEmpty())
            return e;
        *flag = value == QLatin1String("yes");
    }
    const QString count = options.value(QStringLiteral("--labels"), QStringLiteral("one"));
    bool dayOk = false;
    // The day is parsed only after the "day:" prefix, so "day:3" gives 3 with dayOk true; any
    // other value leaves day at 0 and dayOk false.
    const int day = count.startsWith(QLatin1String("day:")) ? count.mid(4).toInt(&dayOk) : 0;
    if (count == QLatin1String("one")) {
        labels.count = TeamLabelCount::OnePerEntry;
    } else if (count == QLatin1String("each-day")) {
        labels.count = TeamLabelCount::EachDayEntered;
    } else if (dayOk && day >= 1 && day <= codes::kMaxDays) {
        labels.count = TeamLabelCount::OneDay;
        labels.day = day;
    } else {
        return QStringLiteral("--labels takes one|each-day|day:N (N from 1 to %1)").arg(codes::kMaxDays);
    }
    // --start is given to startButton as read; without it, LabelOptions keeps its own start.
    if (options.contains(QStringLiteral("--start")))
        labels.startButton = options.value(QStringLiteral("--start")).toInt();
    return QString();
}

// The class documents of one day (gate sheets, score sheet labels, posting of placements) with
// the choices of their windows: --day D (1), --classes K,K,... or all (all), --breeds long|short;
// gate-sheets writes --pdf OUT and/or the plain-text form to --text OUT, score-labels --pdf OUT
// from --start K, posting --pdf OUT.
int printDayClasses(const QString& document, const QHash<QString, QString>& options)
{
    // Three documents share this path; score-labels is the one that is neither gate sheets nor
    // posting.
    const bool gate = document == QLatin1String("gate-sheets");
    const bool posting = document == QLatin1String("posting");
    QStringList known{QStringLiteral("--home"), QStringLiteral("--show"), QStringLiteral("--day"),
                      QStringLiteral("--classes"), QStringLiteral("--breeds"), QStringLiteral("--pdf")};
    // --text and --absent are known only for gate sheets, and --start only for score labels, so
    // each document refuses the others' options.
    if (gate)
        known << QStringLiteral("--text") << QStringLiteral("--absent");
    else if (!posting)
        known << QStringLiteral("--start");
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!known.contains(it.key()))
            return usageError(QStringLiteral("print %1: unknown option \"%2\"").arg(document, it.key()));
    }
    const QString pdf = options.value(QStringLiteral("--pdf"));
    const QString text = options.value(QStringLiteral("--text"));
    // Only gate sheets know --text, so the other documents always need --pdf; gate sheets need at
    // least one of the two outputs.
    if (options.value(QStringLiteral("--home")).isEmpty() || (pdf.isEmpty() && text.isEmpty()))
        return usageError(QStringLiteral("print %1: --home and %2 are needed")
                              .arg(document, gate ? QStringLiteral("--pdf or --text") : QStringLiteral("--pdf")));
    bool ok = true;
    // The day defaults to 1 and is checked against the largest possible day here; the show's own
    // day count is checked after it is opened.
    const int day = options.value(QStringLiteral("--day"), QStringLiteral("1")).toInt(&ok);
    if (!ok || day < 1 || day > codes::kMaxDays)
        return usageError(QStringLiteral("print %1: --day takes 1 to %2").arg(document).arg(codes::kMaxDays));
    // Breed names default to long on gate sheets and postings and to short on score labels.
    const QString breeds =
        options.value(QStringLiteral("--breeds"), gate || posting ? QStringLiteral("long") : QStringLiteral("short"));
    if (breeds != QLatin1String("long") && breeds != QLatin1String("short"))
        return usageError(QStringLiteral("print %1: --breeds takes long|short").arg(document));
    // --start defaults to 1, so documents that do not know --start always pass this check. A given
    // value must fall within one sheet of Avery 5160 labels.
    const int start = options.value(QStringLiteral("--start"), QStringLiteral("1")).toInt(&ok);
    if (!ok || start < 1 || start > labelStock(LabelStockId::Avery5160).perSheet())
        return usageError(QStringLiteral("print %1: --start takes 1 to 30").arg(document));
    const QString absent = options.value(QStringLiteral("--absent"), QStringLiteral("plain"));
    if (absent != QLatin1String("plain") && absent != QLatin1String("strike"))
        return usageError(QStringLiteral("print %1: --absent takes plain|strike").arg(document));

    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(options.value(QStringLiteral("--home"))).absolutePath(), prompter);
    if (const QString error = openShow(dm, options); !error.isEmpty())
        return failed(error);
    // The show-dates record of the open show gives both its day count and the classes each day
    // offers.
    const int rec = showDatesRecord(dm.ShowDates, dm.currentShowNumber);
    if (day > showDayCount(dm.ShowDates, rec))
        return usageError(QStringLiteral("print %1: the show has no day %2").arg(document).arg(day));
    QStringList offered;
    // offered keeps the day's class list order; the selection below is built from it.
    for (const ClassRun& c : offeredRuns(dm.ShowDates, rec, day))
        offered << c.code;
    const QString asked = options.value(QStringLiteral("--classes"), QStringLiteral("all"));
    QStringList keys;
    if (asked == QLatin1String("all")) {
        keys = offered;
    } else {
        // The keys are upper-cased and empty parts dropped, so "l1r1,,l2r1" asks for L1R1 and
        // L2R1. Every asked key must be offered that day, or nothing is printed.
        const QStringList wanted = asked.toUpper().split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& key : wanted) {
            if (!offered.contains(key))
                return usageError(QStringLiteral("print %1: day %2 offers no class \"%3\" (it offers %4)")
                                      .arg(document)
                                      .arg(day)
                                      .arg(key, offered.join(QLatin1Char(','))));
        }
        // In the order of the day's class list, as the window ticks them.
        for (const QString& key : offered) {
            // For example, asking for L2R1,L1R1 on a day whose list runs L1R1, L2R1 prints L1R1
            // first.
            if (wanted.contains(key))
                keys << key;
        }
    }
    // The selection is empty when the day offers no class at all.
    if (keys.isEmpty())
        return failed(QStringLiteral("No Classes have been selected"));
    // An open show with no entry records has nothing to print.
    if (dm.TzDbf1.RecordCount() == 0)
        return failed(QStringLiteral("There are no Entries! Aborting"));
    if (posting) {
        const QString error = writePostingPdf(dm, {day, keys, breeds == QLatin1String("short")}, pdf);
        return error.isEmpty() ? 0 : failed(error);
    }
    if (!gate) {
        const QString error = writeScoreLabelsPdf(dm, {day, keys, breeds == QLatin1String("short"), start}, pdf);
        return error.isEmpty() ? 0 : failed(error);
    }
    // Gate sheets write the text form first; if it fails, the PDF is not written either.
    const GateSheetChoice choice{day, keys, breeds == QLatin1String("short"), absent == QLatin1String("strike")};
    if (!text.isEmpty()) {
        if (const QString error = writeGateInfo(dm, choice, text); !error.isEmpty())
            return failed(error);
    }
    if (!pdf.isEmpty()) {
        if (const QString error = writeGateSheetsPdf(dm, choice, pdf); !error.isEmpty())
            return failed(error);
    }
    return 0;
}

// print judges-book: the options of the score report window (day, class, results) or of the
// blank-sheet dialog (page, club name).
int printJudgesBook(const QStringList& args)
{
    // Every option here takes a value; --blank carries the page choice.
    const QHash<QString, QString> options = namedOptions(args, 0);
    const QStringList known{QStringLiteral("--home"), QStringLiteral("--show"),    QStringLiteral("--day"),
                            QStringLiteral("--classes"), QStringLiteral("--results"), QStringLiteral("--blank"),
                            QStringLiteral("--club-name"), QStringLiteral("--pdf"), QStringLiteral("--absent")};
    if (args.size() % 2 != 0)
        return usageError(QStringLiteral("print judges-book: --name value options"));
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!known.contains(it.key()))
            return usageError(QStringLiteral("print judges-book: unknown option \"%1\"").arg(it.key()));
    }
    const QString pdf = options.value(QStringLiteral("--pdf"));
    const QString home = options.value(QStringLiteral("--home"));
    if (pdf.isEmpty() || home.isEmpty())
        return usageError(QStringLiteral("print judges-book: --home and --pdf are needed"));
    const QStringList yesNo{QStringLiteral("yes"), QStringLiteral("no")};
    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(home).absolutePath(), prompter);

    // The blank sheet needs no show. --club-name defaults to no, and every per-class option is
    // refused alongside it.
    if (options.contains(QStringLiteral("--blank"))) {
        const QString page = options.value(QStringLiteral("--blank"));
        const QString club = options.value(QStringLiteral("--club-name"), QStringLiteral("no"));
        if (page != QLatin1String("page1") && page != QLatin1String("page2"))
            return usageError(QStringLiteral("print judges-book: --blank takes page1|page2"));
        if (!yesNo.contains(club))
            return usageError(QStringLiteral("print judges-book: --club-name takes yes|no"));
        for (const char* classOption : {"--show", "--day", "--classes", "--results", "--absent"}) {
            if (options.contains(QLatin1String(classOption)))
                return usageError(QStringLiteral("print judges-book: --blank takes no %1").arg(QLatin1String(classOption)));
        }
        // Only startUp runs here, not openShow, because the blank sheet reads nothing of a show.
        if (const QString error = startUp(dm); !error.isEmpty())
            return failed(error);
        const QString error = writeBlankScoreSheetPdf(
            dm, page == QLatin1String("page1") ? BlankSheet::FullSignatures : BlankSheet::InitialsOnly,
            club == QLatin1String("yes"), pdf);
        return error.isEmpty() ? 0 : failed(error);
    }

    // --club-name belongs to the blank sheet and is refused with a class report.
    if (options.contains(QStringLiteral("--club-name")))
        return usageError(QStringLiteral("print judges-book: --club-name goes with --blank"));
    const QString results = options.value(QStringLiteral("--results"), QStringLiteral("no"));
    if (!yesNo.contains(results))
        return usageError(QStringLiteral("print judges-book: --results takes yes|no"));
    const QString absent = options.value(QStringLiteral("--absent"), QStringLiteral("plain"));
    if (absent != QLatin1String("plain") && absent != QLatin1String("strike"))
        return usageError(QStringLiteral("print judges-book: --absent takes plain|strike"));
    // A wantedDay of 0 means every day of the show.
    int wantedDay = 0;
    if (options.contains(QStringLiteral("--day"))) {
        bool ok = false;
        wantedDay = options.value(QStringLiteral("--day")).toInt(&ok);
        if (!ok || wantedDay < 1 || wantedDay > codes::kMaxDays)
            return usageError(QStringLiteral("print judges-book: --day takes 1 to %1").arg(codes::kMaxDays));
    }
    const QStringList wantedClasses =
        options.value(QStringLiteral("--classes")).toUpper().split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Class keys are checked against every known key before the show is opened, so a mistyped key
    // is a usage error rather than a failure.
    const QStringList allKeys = codes::allClassKeys();
    for (const QString& key : wantedClasses) {
        if (!allKeys.contains(key))
            return usageError(QStringLiteral("print judges-book: \"%1\" is not a class key (L1R1 to JPR4)").arg(key));
    }
    if (const QString error = openShow(dm, options); !error.isEmpty())
        return failed(error);
    if (dm.TzDbf1.RecordCount() == 0)
        return failed(QStringLiteral("There are no Entries! Aborting"));
    // When the show's dates record cannot be reached, showDays is 0, and any asked day then fails
    // below.
    const int showDays = dm.goToOpenShowDates() ? static_cast<int>(dm.ShowDates.AsInteger("num_days")) : 0;
    if (wantedDay > showDays)
        return failed(QStringLiteral("show %1 has no day %2").arg(dm.currentShowNumber).arg(wantedDay));
    std::vector<std::pair<int, QString>> classes;
    QStringList printed;
    // showClassRuns gives (day, key) pairs. A run is kept when it matches the asked day, or any
    // day, and the asked classes, or all classes.
    for (const auto& [day, key] : showClassRuns(dm)) {
        if ((wantedDay == 0 || day == wantedDay) && (wantedClasses.isEmpty() || wantedClasses.contains(key))) {
            classes.emplace_back(day, key);
            printed << key;
        }
    }
    // A key that matched no run on the chosen days fails by name. For example, --day 2 --classes
    // L1R1, when L1R1 runs only on day 1, gives "L1R1 is not offered on day 2".
    for (const QString& key : wantedClasses) {
        if (!printed.contains(key))
            return failed(QStringLiteral("%1 is not offered on %2").arg(key, wantedDay == 0 ? QStringLiteral("any day of the show")
                                                                                              : QStringLiteral("day %1").arg(wantedDay)));
    }
    if (classes.empty())
        return failed(QStringLiteral("no class is offered on the days asked for"));
    const QString error = writeJudgesBookPdf(dm, classes, results == QLatin1String("yes"), pdf, absent == QLatin1String("strike"));
    return error.isEmpty() ? 0 : failed(error);
}

// print recap: the recap window's choices (day, classes, counts, judge's class, the names as
// typed over the saved ones) or the blank dialog's (club and secretary names). --blank is a
// word on its own; every other option takes a value.
int printRecap(const QStringList& args)
{
    QStringList pairs = args;
    // --blank is the one bare word, so every copy is taken out before the rest is read as pairs.
    const bool blank = pairs.removeAll(QStringLiteral("--blank")) > 0;
    if (pairs.size() % 2 != 0)
        return usageError(QStringLiteral("print recap: --name value options"));
    const QHash<QString, QString> options = namedOptions(pairs, 0);
    const QStringList classOptions{QStringLiteral("--show"), QStringLiteral("--day"), QStringLiteral("--classes"),
                                   QStringLiteral("--counts"), QStringLiteral("--judges-class"),
                                   QStringLiteral("--contact"), QStringLiteral("--rep"), QStringLiteral("--desk"),
                                   QStringLiteral("--timer"), QStringLiteral("--scorer")};
    const QStringList blankOptions{QStringLiteral("--club"), QStringLiteral("--secretary")};
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        // --home and --pdf are always allowed; the rest depend on the mode, so a class option with
        // --blank, or a blank option without it, is unknown.
        const bool known = it.key() == QLatin1String("--home") || it.key() == QLatin1String("--pdf")
                           || (blank ? blankOptions : classOptions).contains(it.key());
        if (!known)
            return usageError(QStringLiteral("print recap: unknown option \"%1\"%2")
                                  .arg(it.key(), blank ? QStringLiteral(" with --blank") : QString()));
    }
    const QString pdf = options.value(QStringLiteral("--pdf"));
    const QString home = options.value(QStringLiteral("--home"));
    if (pdf.isEmpty() || home.isEmpty())
        return usageError(QStringLiteral("print recap: --home and --pdf are needed"));
    const QStringList yesNo{QStringLiteral("yes"), QStringLiteral("no")};
    RecapPrint recap;
    recap.blank = blank;
    // Each flag defaults to the value RecapPrint starts with. Options not allowed in the current
    // mode were refused above, so those flags keep their start values.
    for (const auto& [name, flag] : {std::pair{QStringLiteral("--club"), &recap.blankClub},
                                     std::pair{QStringLiteral("--secretary"), &recap.blankSecretary},
                                     std::pair{QStringLiteral("--counts"), &recap.counts}}) {
        const QString value = options.value(name, *flag ? QStringLiteral("yes") : QStringLiteral("no"));
        if (!yesNo.contains(value))
            return usageError(QStringLiteral("print recap: %1 takes yes|no").arg(name));
        *flag = value == QLatin1String("yes");
    }
    const QString judges = options.value(QStringLiteral("--judges-class"), QStringLiteral("no"));
    if (judges != QLatin1String("yes") && judges != QLatin1String("no") && judges != QLatin1String("blank"))
        return usageError(QStringLiteral("print recap: --judges-class takes yes|no|blank"));
    // The three accepted words map one to one onto JudgesClass; anything else was refused just
    // above.
    recap.judgesClass = judges == QLatin1String("yes") ? JudgesClass::Yes
                        : judges == QLatin1String("no") ? JudgesClass::No
                                                        : JudgesClass::Blank;
    bool ok = true;
    // The day is checked in both modes, defaulting to 1.
    recap.day = options.value(QStringLiteral("--day"), QStringLiteral("1")).toInt(&ok);
    if (!ok || recap.day < 1 || recap.day > codes::kMaxDays)
        return usageError(QStringLiteral("print recap: --day takes 1 to %1").arg(codes::kMaxDays));
    // The class keys are only upper-cased and split here; an empty list is passed on as it is.
    recap.classKeys = options.value(QStringLiteral("--classes")).toUpper().split(QLatin1Char(','), Qt::SkipEmptyParts);

    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(home).absolutePath(), prompter);
    // A blank recap only needs the program folder started; a class recap needs the show open and
    // at least one entry.
    if (blank) {
        if (const QString error = startUp(dm); !error.isEmpty())
            return failed(error);
    } else {
        if (const QString error = openShow(dm, options); !error.isEmpty())
            return failed(error);
        if (dm.TzDbf1.RecordCount() == 0)
            return failed(QStringLiteral("There are no Entries! Aborting"));
    }
    // The names start from the saved settings; each one given on the command line replaces its
    // saved name for this print only, trimmed of surrounding spaces.
    RecapNames names = savedRecapNames(dm.settings());
    for (const auto& [name, value] : {std::pair{QStringLiteral("--contact"), &names.contact},
                                      std::pair{QStringLiteral("--rep"), &names.representative},
                                      std::pair{QStringLiteral("--desk"), &names.desk},
                                      std::pair{QStringLiteral("--timer"), &names.timer},
                                      std::pair{QStringLiteral("--scorer"), &names.scorer}}) {
        if (options.contains(name))
            *value = options.value(name).trimmed();
    }
    const QString error = writeRecapPdf(dm, recap, names, pdf);
    return error.isEmpty() ? 0 : failed(error);
}

// print verify --order owner|input: the two commands of the Verify Data Input menu.
int printVerify(const QHash<QString, QString>& options)
{
    const QStringList known{QStringLiteral("--home"), QStringLiteral("--show"), QStringLiteral("--order"),
                            QStringLiteral("--pdf")};
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!known.contains(it.key()))
            return usageError(QStringLiteral("print verify: unknown option \"%1\"").arg(it.key()));
    }
    const QString pdf = options.value(QStringLiteral("--pdf"));
    if (pdf.isEmpty() || options.value(QStringLiteral("--home")).isEmpty())
        return usageError(QStringLiteral("print verify: --home and --pdf are needed"));
    // Owner-name order is the default; input order is the other choice.
    const QString order = options.value(QStringLiteral("--order"), QStringLiteral("owner"));
    if (order != QLatin1String("owner") && order != QLatin1String("input"))
        return usageError(QStringLiteral("print verify: --order takes owner|input"));
    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(options.value(QStringLiteral("--home"))).absolutePath(), prompter);
    if (const QString error = openShow(dm, options); !error.isEmpty())
        return failed(error);
    const QString error =
        writeVerifyPdf(dm, prompter, order == QLatin1String("owner") ? VerifyOrder::OwnerName : VerifyOrder::InputOrder, pdf);
    return error.isEmpty() ? 0 : failed(error);
}

// print trial-packet: the whole show's paperwork, one PDF per document, into one folder.
int printTrialPacket(const QHash<QString, QString>& options)
{
    const QStringList known{QStringLiteral("--home"), QStringLiteral("--show"), QStringLiteral("--out")};
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!known.contains(it.key()))
            return usageError(QStringLiteral("print trial-packet: unknown option \"%1\"").arg(it.key()));
    }
    const QString out = options.value(QStringLiteral("--out"));
    // Only --out and --home are checked here; the show is chosen by openShow from the options.
    if (out.isEmpty() || options.value(QStringLiteral("--home")).isEmpty())
        return usageError(QStringLiteral("print trial-packet: --home, --show and --out are needed"));
    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(options.value(QStringLiteral("--home"))).absolutePath(), prompter);
    if (const QString error = openShow(dm, options); !error.isEmpty())
        return failed(error);
    // The packet folder is made absolute before any document is written into it.
    const PacketResult packet = writeTrialPacket(dm, prompter, QFileInfo(out).absoluteFilePath());
    // Files already written are listed even when the packet stops with an error.
    for (const QString& file : packet.written)
        std::cout << file.toStdString() << "\n";
    if (!packet.error.isEmpty())
        return failed(packet.error);
    // failed's answer is ignored here; it only reports each document left out. Any such document
    // makes the answer 1 even though the rest were written. For example, two left out give two
    // messages and answer 1.
    for (const QString& left : packet.leftOut)
        failed(QStringLiteral("left out of the packet: ") + left);
    return packet.leftOut.isEmpty() ? 0 : 1;
}

// list judging-schedule: the schedule window's one choice, the day number in the day titles.
int listJudgingSchedule(const QHash<QString, QString>& options)
{
    const QStringList known{QStringLiteral("--home"), QStringLiteral("--show"), QStringLiteral("--day-in-title"),
                            QStringLiteral("--rtf"), QStringLiteral("--txt")};
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!known.contains(it.key()))
            return usageError(QStringLiteral("list judging-schedule: unknown option \"%1\"").arg(it.key()));
    }
    const QString rtf = options.value(QStringLiteral("--rtf"));
    const QString txt = options.value(QStringLiteral("--txt"));
    // Exactly one of --rtf or --txt must be given.
    if (options.value(QStringLiteral("--home")).isEmpty() || rtf.isEmpty() == txt.isEmpty())
        return usageError(QStringLiteral("list judging-schedule: --home and one of --rtf or --txt are needed"));
    const QString dayInTitle = options.value(QStringLiteral("--day-in-title"), QStringLiteral("yes"));
    if (dayInTitle != QLatin1String("yes") && dayInTitle != QLatin1String("no"))
        return usageError(QStringLiteral("list judging-schedule: --day-in-title takes yes|no"));
    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(options.value(QStringLiteral("--home"))).absolutePath(), prompter);
    if (const QString error = openShow(dm, options); !error.isEmpty())
        return failed(error);
    if (dm.TzDbf1.RecordCount() == 0)
        return failed(QStringLiteral("There are no Entries! Aborting"));
    const Listing listing = judgingScheduleListing(dm, dayInTitle == QLatin1String("yes"));
    const QString out = rtf.isEmpty() ? txt : rtf;
    // The format follows the option given: RTF for --rtf, plain text for --txt.
    if (!saveWholeFile(out, rtf.isEmpty() ? writePlainText(listing) : writeRtf(listing)))
        return failed(QStringLiteral("%1 could not be written").arg(out));
    return 0;
}

int print(const QStringList& args)
{
    // recap and judges-book read their own arguments (recap's bare --blank, judges-book's pair
    // check), so they are sent on before the generic count check.
    if (!args.isEmpty() && args.front() == QLatin1String("recap"))
        return printRecap(args.mid(1));
    if (!args.isEmpty() && args.front() == QLatin1String("judges-book"))
        return printJudgesBook(args.mid(1));
    // Here the document name is still the first word, so a well-formed call has an odd count. For
    // example, "posting --home H --pdf o.pdf" has 5 words.
    if (args.isEmpty() || args.size() % 2 == 0)
        return usageError(QStringLiteral("print: DOCUMENT and --name value options"));
    const QHash<QString, QString> options = namedOptions(args);
    // The day-class documents, ribbon labels, slips, the exhibitor index, address labels, verify
    // and the trial packet each check their own options.
    if (args.front() == QLatin1String("gate-sheets") || args.front() == QLatin1String("score-labels")
        || args.front() == QLatin1String("posting"))
        return printDayClasses(args.front(), options);
    if (args.front() == QLatin1String("ribbon-labels"))
        return printRibbonLabelsCommand(options);
    if (args.front() == QLatin1String("slips"))
        return printSlipsCommand(options);
    if (args.front() == QLatin1String("exhibitor-index"))
        return printExhibitorIndexCommand(options);
    if (isAddressLabelDocument(args.front()))
        return printAddressLabelsCommand(args.front(), options);
    if (args.front() == QLatin1String("verify"))
        return printVerify(options);
    if (args.front() == QLatin1String("trial-packet"))
        return printTrialPacket(options);
    // The four documents left all need --home and --pdf.
    const QString pdf = options.value(QStringLiteral("--pdf"));
    const QString home = options.value(QStringLiteral("--home"));
    if (pdf.isEmpty() || home.isEmpty())
        return usageError(QStringLiteral("print: --home and --pdf are needed"));
    const QString document = args.front();
    if (document != QLatin1String("team-labels") && document != QLatin1String("checkin-labels")
        && document != QLatin1String("class-counts") && document != QLatin1String("judge-labels"))
        return usageError(QStringLiteral("print: unknown document \"%1\"").arg(document));
    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(home).absolutePath(), prompter);
    // Judge labels need no show, only the program folder. The order word becomes an index tag
    // through kJudgeOrders, and --judges is a comma list of judge numbers.
    if (document == QLatin1String("judge-labels")) {
        const QString order = options.value(QStringLiteral("--order"), QStringLiteral("name"));
        if (!kJudgeOrders.contains(order))
            return usageError(QStringLiteral("print: --order takes name|state|number"));
        bool startOk = true;
        const int start = options.value(QStringLiteral("--start"), QStringLiteral("1")).toInt(&startOk);
        // --start is only parsed here; its range is not checked.
        if (!startOk)
            return usageError(QStringLiteral("print: --start takes a whole number"));
        const QStringList numbers =
            options.value(QStringLiteral("--judges")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (const QString error = startUp(dm); !error.isEmpty())
            return failed(error);
        const QString error = writeJudgeLabelsPdf(dm, kJudgeOrders.value(order), numbers, start, pdf);
        return error.isEmpty() ? 0 : failed(error);
    }
    // Class counts, team labels and check-in labels all read the open show.
    if (const QString error = openShow(dm, options); !error.isEmpty())
        return failed(error);
    if (document == QLatin1String("class-counts")) {
        const QString error = writeClassCountsPdf(dm, prompter, pdf);
        return error.isEmpty() ? 0 : failed(error);
    }
    // Team and check-in labels share one set of choices; the document only picks the kind.
    const LabelKind kind = document == QLatin1String("team-labels") ? LabelKind::TeamNumbers : LabelKind::CheckIn;
    LabelOptions labels;
    if (const QString error = labelOptions(options, labels); !error.isEmpty())
        return usageError(QStringLiteral("print: ") + error);
    if (const QString error = writeLabelsPdf(dm, kind, labels, pdf); !error.isEmpty())
        return failed(error);
    return 0;
}

int list(const QStringList& args)
{
    // As in print, the listing name plus name/value pairs gives an odd count.
    if (args.isEmpty() || args.size() % 2 == 0)
        return usageError(QStringLiteral("list: LISTING and --name value options"));
    const QHash<QString, QString> options = namedOptions(args);
    if (args.front() == QLatin1String("judging-schedule"))
        return listJudgingSchedule(options);
    if (args.front() == QLatin1String("titles"))
        return listTitlesCommand(options);
    // Show listings and mailing listings each check their own options.
    if (isShowListing(args.front()))
        return listShowCommand(args.front(), options);
    if (isMailingListing(args.front()))
        return listMailingCommand(args.front(), options);
    const QString home = options.value(QStringLiteral("--home"));
    const QString rtf = options.value(QStringLiteral("--rtf"));
    const QString txt = options.value(QStringLiteral("--txt"));
    // Exactly one of --rtf or --txt must be given.
    if (home.isEmpty() || rtf.isEmpty() == txt.isEmpty())
        return usageError(QStringLiteral("list: --home and one of --rtf or --txt are needed"));
    const QString which = args.front();
    if (which != QLatin1String("breeds-entered") && which != QLatin1String("judges"))
        return usageError(QStringLiteral("list: unknown listing \"%1\"").arg(which));
    const QString order = options.value(QStringLiteral("--order"), QStringLiteral("name"));
    // --order is checked only for the judge list; breeds-entered ignores it.
    if (which == QLatin1String("judges") && !kJudgeOrders.contains(order))
        return usageError(QStringLiteral("list: --order takes name|state|number"));
    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(home).absolutePath(), prompter);
    Listing listing;
    // The judge list needs no show: the judges table is opened and put in the chosen tag's order
    // before the listing is built. Breeds entered needs the show open.
    if (which == QLatin1String("judges")) {
        if (const QString error = startUp(dm); !error.isEmpty())
            return failed(error);
        dm.openJudges();
        dm.Judges.SetOrderToTag(kJudgeOrders.value(order));
        listing = judgeAddressListing(dm.Judges);
    } else {
        if (const QString error = openShow(dm, options); !error.isEmpty())
            return failed(error);
        listing = breedsEnteredListing(dm);
    }
    const QString out = rtf.isEmpty() ? txt : rtf;
    if (!saveWholeFile(out, rtf.isEmpty() ? writePlainText(listing) : writeRtf(listing)))
        return failed(QStringLiteral("%1 could not be written").arg(out));
    return 0;
}

// Numbers the entries of the open show in one of the entry index orders. Each setting comes from
// the options first and from gendefs.ini otherwise.
int assignTeamNumbers(const QStringList& args)
{
    if (args.size() % 2 != 0)
        return usageError(QStringLiteral("assign-team-numbers: --name value options"));
    const QHash<QString, QString> options = namedOptions(args, 0);
    const QStringList known{QStringLiteral("--home"),      QStringLiteral("--show"),   QStringLiteral("--order"),
                            QStringLiteral("--start"),     QStringLiteral("--increment"), QStringLiteral("--digits"),
                            QStringLiteral("--jump-height")};
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!known.contains(it.key()))
            return usageError(QStringLiteral("assign-team-numbers: unknown option \"%1\"").arg(it.key()));
    }
    const QString home = options.value(QStringLiteral("--home"));
    const QString order = options.value(QStringLiteral("--order")).toLower();
    if (home.isEmpty() || order.isEmpty())
        return usageError(QStringLiteral("assign-team-numbers: --home, --show and --order are needed"));
    // "input" is looked up as the empty tag; any other order must match the tag of one of the
    // entry orders.
    const QString tag = order == QLatin1String("input") ? QString() : order;
    const auto& orders = entryOrders();
    if (std::none_of(orders.begin(), orders.end(), [&](const EntryOrder& o) { return o.tag == tag; }))
        return usageError(QStringLiteral("assign-team-numbers: --order takes an index tag of the entries or input"));
    const QString jumpHeight = options.value(QStringLiteral("--jump-height"), QStringLiteral("no"));
    if (jumpHeight != QLatin1String("yes") && jumpHeight != QLatin1String("no"))
        return usageError(QStringLiteral("assign-team-numbers: --jump-height takes yes|no"));

    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(home).absolutePath(), prompter);
    if (const QString error = openShow(dm, options); !error.isEmpty())
        return failed(error);
    // The team-number window's fallbacks where gendefs.ini has no value.
    const GenDefs settings = dm.settings();
    TeamNumbering numbering;
    // Without --start, the start number comes from the settings. A bad value given with --start is
    // a usage error; a bad value from gendefs.ini is a failure that names it.
    const QString startText = options.value(QStringLiteral("--start"), settings.armbandStart());
    const std::optional<int> start = teamNumberStart(startText);
    if (!start && options.contains(QStringLiteral("--start")))
        return usageError(QStringLiteral("assign-team-numbers: --start takes a whole number"));
    if (!start)
        return failed(QStringLiteral("the start number \"%1\" in gendefs.ini is not a number").arg(startText));
    numbering.start = *start;
    bool ok = true;
    // The increment must be 1 to 10 whether it came from --increment or from the settings.
    numbering.increment = options.contains(QStringLiteral("--increment"))
                              ? options.value(QStringLiteral("--increment")).toInt(&ok)
                              : settings.armbandIncrement();
    if (!ok || numbering.increment < 1 || numbering.increment > 10)
        return usageError(QStringLiteral("assign-team-numbers: --increment takes 1 to 10"));
    // The digits are checked for 3 to 5 only when given on the command line; a value from the
    // settings is used as it is.
    numbering.digits = options.contains(QStringLiteral("--digits")) ? options.value(QStringLiteral("--digits")).toInt(&ok)
                                                                     : settings.digits(defaults::kDigitsTeamWindow);
    if (!ok || (options.contains(QStringLiteral("--digits")) && (numbering.digits < 3 || numbering.digits > 5)))
        return usageError(QStringLiteral("assign-team-numbers: --digits takes 3, 4 or 5"));
    numbering.includeJumpHeight = jumpHeight == QLatin1String("yes");
    // The entries table is put in the chosen order before numbering, which is given only the
    // table, the numbering choices and the prompter.
    dm.TzDbf1.SetOrderToTag(tag.toStdString());
    int numbered = 0;
    {
        // The HeldResultMoves guard lives only for this block, so whatever it holds ends before
        // the count is printed.
        const Tdmod::HeldResultMoves scores(dm);
        numbered = autoAssignTeamNumbers(dm.TzDbf1, numbering, prompter);
    }
    std::cout << numbered << (numbered == 1 ? " entry" : " entries") << " numbered\n";
    return 0;
}

// Names the document a print or list command wrote (--pdf, --rtf or --txt), so that a script
// or the secretary sees where it went.
void reportWritten(const QStringList& args)
{
    // i + 1 < size skips a trailing flag with no value. Only a path that now exists as a file is
    // reported, with the platform's path separators.
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--pdf") || args.at(i) == QLatin1String("--rtf") || args.at(i) == QLatin1String("--txt")) {
            const QFileInfo written(args.at(i + 1));
            if (written.isFile())
                std::cout << "Wrote " << QDir::toNativeSeparators(written.absoluteFilePath()).toStdString() << "\n";
        }
    }
}

// One command; what it cannot do it says and answers 1 (2 for a call it does not understand).
int run(const QString& command, const QStringList& args, int argc, char* argv[])
{
    // --version and --help are taken as the command word and answer 0.
    if (command == QLatin1String("--version")) {
        std::printf("%s\n", kProgramVersion);
        return 0;
    }
    if (command == QLatin1String("--help")) {
        std::cout << usageText();
        return 0;
    }
    if (command == QLatin1String("dump"))
        return dump(args);
    if (command == QLatin1String("check"))
        return check(args);
    if (command == QLatin1String("demo"))
        return demo(args);
    if (command == QLatin1String("assign-team-numbers"))
        return assignTeamNumbers(args);
    if (command == QLatin1String("score"))
        return scoreCommand(args);
    if (command == QLatin1String("scores"))
        return scoresCommand(args);
    if (command == QLatin1String("checkin"))
        return checkInCommand(args);
    if (command == QLatin1String("results"))
        return resultsCommand(args);
    if (command == QLatin1String("transfer"))
        return transferCommand(args);
    if (command == QLatin1String("import-v1"))
        return importV1Command(args);
    if (command == QLatin1String("import-entries"))
        return importEntriesCommand(args);
    if (command == QLatin1String("mailing-list"))
        return mailingListCommand(args);
    if (command == QLatin1String("confirmations")) {
        // The slips are laid out with real fonts, as the printed documents are.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // The application object has to exist before any font layout and lives until the command
        // returns.
        QGuiApplication app(argc, argv);
        return confirmationsCommand(args);
    }
    if (command == QLatin1String("print") || command == QLatin1String("list")) {
        // Documents lay out text with real fonts, which needs a GUI application, but no screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        const int result = command == QLatin1String("print") ? print(args) : list(args);
        // Written files are named only on success, so a failed command prints no "Wrote" lines.
        if (result == 0)
            reportWritten(args);
        return result;
    }
    return usageError(QStringLiteral("unknown command \"%1\"").arg(command));
}

}  // namespace

int main(int argc, char* argv[])
{
    QStringList args;
    // Arguments are decoded with the local 8-bit encoding.
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.isEmpty())
        return usageError(QStringLiteral("no command given"));
    // The first word is the command; only the words after it are passed on.
    const QString command = args.takeFirst();
    // A table that cannot be read or written, wherever a command meets it, ends that command
    // with its message.
    try {
        // Any std::exception escaping a command, such as a table that cannot be read or written,
        // becomes failed with its message.
        return run(command, args, argc, argv);
    } catch (const std::exception& e) {
        return failed(QString::fromUtf8(e.what()));
    }
}
