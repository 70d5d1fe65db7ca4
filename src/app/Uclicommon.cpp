#include "app/Uclicommon.h"

#include "data/Udatamod.h"
#include "data/Ufolders.h"

#include <QDir>

#include <iostream>

namespace {

const char* const kUsage =
    "usage: quindle-cli COMMAND [options]\n"
    "\n"
    "  dump FILE.dbf [--order TAG | --key EXPR [--desc]] [--deleted]\n"
    "                 print the records, one a line: record number, then the fields, tab-separated\n"
    "  check [HOME]   open every table of a program folder and report what is wrong\n"
    "  demo HOME [--entries N] [--days D] [--seed S]\n"
    "                 make a sample program folder: masters, one show of N entries (120) over\n"
    "                 D days (2), judge assignments; refused where a secretary's data already is\n"
    "  print DOCUMENT --home H --show N [--start K] --pdf OUT\n"
    "                 render a document to PDF: class-counts, team-labels, checkin-labels;\n"
    "                 team-labels also takes --order owner|number, --size address|shipping,\n"
    "                 --labels one|each-day|day:N, --call-name/--reg/--owner yes|no\n"
    "  print judges-book --home H --show N [--day D] [--classes L1R1,L2R1,...] [--results yes|no]\n"
    "                 --pdf OUT\n"
    "                 the judge's book (score reporting sheets) of each class asked for (every class\n"
    "                 offered, when none are given) on day D (every day of the show when not given),\n"
    "                 each class its own pages; --results yes fills in the recorded scores\n"
    "  print judges-book --home H --blank page1|page2 [--club-name yes|no] --pdf OUT\n"
    "                 a blank score reporting sheet: page1 with the full signatures, page2 with\n"
    "                 the initials only; --club-name yes prints the club name as the trial host\n"
    "  print judge-labels --home H [--order name|state|number] [--judges N,N,...] [--start K]\n"
    "                 --pdf OUT\n"
    "                 judge address labels: the judges with these numbers (every judge not\n"
    "                 marked deleted when none are given), in the order asked for\n"
    "  print gate-sheets --home H --show N [--day D] [--classes K,K,...|all] [--breeds long|short]\n"
    "                 (--pdf OUT | --text OUT)\n"
    "                 the gate steward sheets of a day's classes (all of them unless named, L1R1,\n"
    "                 J2R1, ...); --text writes the plain-text form, as Send To File does\n"
    "  print score-labels --home H --show N [--day D] [--classes K,K,...|all] [--breeds long|short]\n"
    "                 [--start K] --pdf OUT\n"
    "                 score sheet labels of a day's classes, from label K (1 to 30) of the sheet\n"
    "  print recap --home H --show N [--day D] [--classes K,K,...] [--counts yes|no]\n"
    "                 [--judges-class yes|no|blank] [--contact|--rep|--desk|--timer|--scorer NAME]\n"
    "                 --pdf OUT\n"
    "                 the recap cover sheet of each class asked for (every class of day D, 1 when\n"
    "                 not given); the names default to those saved in gendefs.ini\n"
    "  print recap --home H --blank [--club yes|no] [--secretary yes|no] --pdf OUT\n"
    "                 a blank recap cover sheet, with the club's and the secretary's names if asked\n"
    "  print verify --home H --show N [--order owner|input] --pdf OUT\n"
    "                 the verify data input report, by owner's last name (owner) or record number\n"
    "  print trial-packet --home H --show N --out DIR\n"
    "                 every document of the show a trial needs, one PDF each, into DIR (made when\n"
    "                 missing): class-counts, judges-book (every class of every day),\n"
    "                 judges-book-blank-page1/-page2, gate-sheets-dayD, score-labels-dayD,\n"
    "                 recap-dayD, team-labels, checkin-labels, verify; prints each file written;\n"
    "                 a document declined at its question is left out, the rest written (exit 1)\n"
    "  print posting --home H --show N [--day D] [--classes K,K,...|all] [--breeds long|short]\n"
    "                 --pdf OUT\n"
    "                 the posting of placements of a day's classes (all of them unless named):\n"
    "                 every dog by team number with its score and place\n"
    "  print ribbon-labels --home H --show N --day D --class KEY [--labels one|two] [--start K]\n"
    "                 --pdf OUT\n"
    "                 a ribbon label for each qualifier of the class run, placed dogs first; two\n"
    "                 labels for each placed dog with --labels two\n"
    "  print exhibitor-index --home H --show N [--format booklet|full-page] [--phones yes|no]\n"
    "                 [--team-numbers yes|no] [--bold yes|no] [--caps yes|no] [--start-page P]\n"
    "                 [--start-side left|right] [--club-name yes|no] [--show-date yes|no]\n"
    "                 [--club-info first|each] [--short-breeds yes|no] [--style letters|blank|none]\n"
    "                 --pdf OUT\n"
    "                 the exhibitor index: two half pages to a landscape sheet (booklet) or a\n"
    "                 portrait page (full-page, which alone can show phone numbers)\n"
    "  print slips --home H --show N [--owner ID | --dog REG] --pdf OUT\n"
    "                 the exhibitor confirmation slips, three to a sheet: every entry, one\n"
    "                 owner's entries or every entry of one dog\n"
    "  print address-labels --home H --show N [--start K] --pdf OUT\n"
    "                 an address label for each exhibitor of the show, from label K (1 to 30)\n"
    "  print mailing-labels --home H [--mode all|snail] [--start K] --pdf OUT\n"
    "                 a label for each active name of the mailing list (not stored); snail: only\n"
    "                 those without an e-mail address; the labels centred across the sheet\n"
    "  print return-labels --home H [--size 80|30] [--count N] [--row R] [--column C] --pdf OUT\n"
    "                 the secretary's return address N times (a sheet when not given) on Avery\n"
    "                 5267 (80) or 5160 (30) labels, from row R and column C of the first sheet\n"
    "  confirmations --home H --show N --out DIR\n"
    "                 one PDF of confirmation slips per exhibitor and mailmerge.csv (owner,\n"
    "                 email, file) into DIR; lists the files, then the exhibitors to post\n"
    "  score --home H --show N --day D --class KEY [--calculate]\n"
    "                 Load Entries for a class run on day D (KEY without division: L1R1, J2R1,\n"
    "                 LPR1, ...), as the score window does; --calculate then places the\n"
    "                 qualifiers 1 to 5 in each division and names ties nothing separates\n"
    "  scores import --home H --show N --day D --class KEY FILE.csv\n"
    "                 load the class run's entries, then type the scores of a CSV file (a header\n"
    "                 row, then team number, score, run time, tie) into its rows through the\n"
    "                 score window's rules; every line refused is reported with why, and then\n"
    "                 (or when the file is not read at all) the exit code is 1\n"
    "  results --home H --show N --csv OUT [--summary OUT]\n"
    "                 every result of the show, one CSV row each (UTF-8, a header row); with\n"
    "                 --summary also the counts of each class run of each day: entered, absent,\n"
    "                 excused, disqualified, not qualified, qualified\n"
    "  list LISTING --home H --show N (--rtf OUT | --txt OUT)\n"
    "                 write a listing: breeds-entered\n"
    "  list judging-schedule --home H --show N [--day-in-title yes|no] (--rtf OUT | --txt OUT)\n"
    "                 the team numbers of every class run, with judge and count\n"
    "  list emails|emails-sent|notes|workers|waitlist --home H --show N (--rtf OUT | --txt OUT)\n"
    "                 the owners with their e-mail addresses, the confirmations sent by e-mail,\n"
    "                 the special notes, the volunteer workers, the wait list\n"
    "  list exhibitor-index --home H --show N [--team-numbers yes|no] [--caps yes|no]\n"
    "                 [--club-name yes|no] [--show-date yes|no] [--phones yes|no]\n"
    "                 [--short-breeds yes|no] [--style letters|blank|none] (--rtf OUT | --txt OUT)\n"
    "                 the exhibitor index as the preview window composes it, for a word processor\n"
    "  list mailing-list|mailing-emails --home H [--order name|zip|email] (--rtf OUT | --txt OUT)\n"
    "                 the mailing list's full listing or its names with e-mail addresses (stored\n"
    "                 and deleted records left out)\n"
    "  mailing-list process --home H --show N [--again yes|no]\n"
    "                 add the show's exhibitors to the mailing list and note the show on those on\n"
    "                 it already; a show processed before (by number) needs --again yes\n"
    "  list judges --home H [--order name|state|number] (--rtf OUT | --txt OUT)\n"
    "                 write the judge address list\n"
    "  assign-team-numbers --home H --show N --order TAG [--start S] [--increment I]\n"
    "                 [--digits D] [--jump-height yes|no]\n"
    "                 number the teams as Auto Assign does, in the order of an index tag (name,\n"
    "                 regnum, armband, ajmpht, ..., or input for input order); start, increment\n"
    "                 and digits default to the team-number preferences of gendefs.ini\n"
    "  transfer to --home H (--folder DIR | --zip FILE) [--show N] [--yes]\n"
    "                 write show N (the last show opened when not given), the master tables and\n"
    "                 gendefs.ini to DIR/RallyData or to one zip archive; --yes empties a RallyData\n"
    "                 folder already there and replaces an archive already there\n"
    "  transfer from --home H (--folder DIR | --zip FILE) [--show N] [--yes]\n"
    "                 read the show of DIR/RallyData or of an archive into the program folder,\n"
    "                 each file replaced kept as .BAK; a file of this folder newer than the one\n"
    "                 carried is kept unless --yes (a program folder the command makes keeps\n"
    "                 nothing); --show N refuses a carrier of another show\n"
    "  import-v1 --home H --from DIR [--tables dogs,owners,judges,mail,showdates]\n"
    "                 append the master tables of the first version found in DIR (dogmaster.dbf,\n"
    "                 owners.dbf, judges.dbf, maildb.dbf, shwdates.dbf; all unless named) to the\n"
    "                 current ones, fields matched by name; prints the records each gained; a\n"
    "                 table missing or refused is told and the rest imported (exit 1)\n"
    "  import-entries --home H --show N --mapping NAME FILE.csv [--dry-run]\n"
    "                 read entries from an online-entry service's CSV export into show N: the\n"
    "                 columns and class texts as the mapping NAME of gendefs.ini has them (made\n"
    "                 from the column names and saved when there is none; class texts it lacks\n"
    "                 are read as the show's class runs where they can be), a line per entry\n"
    "                 with what is new, known, skipped or wrong, then the summary; --dry-run\n"
    "                 writes nothing\n"
    "  --version      print the program version\n"
    "  --help         print this text\n";

}  // namespace

const char* usageText()
{
    return kUsage;
}

int usageError(const QString& why)
{
    std::cerr << "quindle-cli: " << why.toStdString() << "\n" << kUsage;
    return 2;
}

QHash<QString, QString> namedOptions(const QStringList& args, qsizetype first)
{
    QHash<QString, QString> options;
    for (qsizetype i = first; i + 1 < args.size(); i += 2)
        options.insert(args.at(i), args.at(i + 1));
    return options;
}

QString startUp(Tdmod& dm)
{
    if (dm.startUp())
        return QString();
    return dm.inUseElsewhere() ? QStringLiteral("the program folder is in use by a running copy of the program")
                               : QStringLiteral("the program folder could not be opened");
}

QString openShow(Tdmod& dm, const QHash<QString, QString>& options)
{
    bool ok = false;
    const int number = options.value(QStringLiteral("--show")).toInt(&ok);
    if (!ok || number <= 0)
        return QStringLiteral("give the show with --show N");
    if (const QString error = startUp(dm); !error.isEmpty())
        return error;
    const QString file = findShowFile(dm.folders(), number);
    if (file.isEmpty())
        return QStringLiteral("there is no show %1 in %2").arg(number).arg(dm.folders().shows());
    if (dm.openShowFile(file) != Tdmod::OpenShow::Opened)
        return QStringLiteral("the show file %1 could not be opened").arg(file);
    return QString();
}

int failed(const QString& why)
{
    std::cerr << "quindle-cli: " << why.toStdString() << "\n";
    return 1;
}
