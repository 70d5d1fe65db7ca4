/*
 * Keeps the command-line program's help text and the small helpers its commands share: printing a
 * fault in the call, pairing option words with their values, and opening the program folder and a
 * show. The opening helpers return an empty QString on success and a one-line reason otherwise.
 * usageError and failed turn such a reason into a message on standard error and an exit status: 2
 * for a call not understood, 1 for work that went wrong. openShow calls startUp itself, so a
 * command that needs a show calls only openShow, while startUp alone serves commands that work on
 * the folder without one.
 */
#include "app/Uclicommon.h"

#include "data/Udatamod.h"
#include "data/Ufolders.h"

#include <QDir>

#include <iostream>

namespace {

// Where a call that is not understood sends the user, after the one line that says what is wrong.
const char* const kSeeHelp = "see quindle-cli --help, or man quindle-cli";

// The whole help text is one string of adjacent literals joined at compile time. Commands sit two
// blanks in and their options four, with every description starting at the same column, so a new
// entry must keep that spacing to line up with the rest.
const char* const kUsage =
    "usage: quindle-cli COMMAND [options]    (man quindle-cli tells more)\n"
    "\n"
    "Tables and folders\n"
    "  dump FILE.dbf                  print a table's records, one a line, fields tab-separated\n"
    "    --order TAG                  in the order of an index tag\n"
    "    --key EXPR [--desc]          in the order of a key expression (descending with --desc)\n"
    "    --deleted                    records marked deleted too\n"
    "  check [--home] [HOME]          open every table of a program folder and report what is wrong\n"
    "  demo HOME                      make a sample program folder (refused where a secretary's data is)\n"
    "    --entries N                  entries of the sample show (120)\n"
    "    --days D                     days of the sample show (2)\n"
    "    --seed S                     another sample for another seed\n"
    "\n"
    "Documents (PDF; every print command takes --home H and --pdf OUT, most --show N)\n"
    "  print class-counts             the class counts\n"
    "  print team-labels              team number labels\n"
    "    --order owner|number         by owner's name or by team number\n"
    "    --size address|shipping      address or shipping labels\n"
    "    --labels one|each-day|day:N  one label a dog, one a day, or day N only\n"
    "    --call-name|--reg|--owner yes|no   what each label shows\n"
    "  print checkin-labels           check-in labels\n"
    "    --start K                    from label K of the first sheet (any of the label documents)\n"
    "  print judges-book              the judge's book (score reporting sheets) of each class\n"
    "    --day D                      day D only (every day when not given)\n"
    "    --classes L1R1,L2R1,...      these class runs only (every one offered when not given)\n"
    "    --results yes|no             fill in the recorded scores\n"
    "    --blank page1|page2          a blank sheet instead (full signatures or initials); no --show\n"
    "    --club-name yes|no           the club as trial host on a blank sheet\n"
    "    --absent plain|strike        strike through teams marked absent at the ring (and gate-sheets)\n"
    "  print judge-labels             judge address labels (no --show)\n"
    "    --order name|state|number    their order\n"
    "    --judges N,N,...             these judges only (every judge not deleted when not given)\n"
    "  print gate-sheets              the gate steward sheets of a day's classes\n"
    "    --text OUT                   the plain-text form instead of --pdf, as Send To File writes it\n"
    "  print score-labels             score sheet labels of a day's classes\n"
    "  print posting                  the posting of placements of a day's classes\n"
    "    --day D                      the day (1 when not given)\n"
    "    --classes K,K,...|all        these class runs only (gate-sheets, score-labels, posting, recap)\n"
    "    --breeds long|short          breed names in full or short (gate-sheets, score-labels, posting)\n"
    "  print recap                    the recap cover sheet of each class of a day\n"
    "    --counts yes|no              the counts filled in\n"
    "    --judges-class yes|no|blank  the Judge's Class answer\n"
    "    --contact|--rep|--desk|--timer|--scorer NAME   the names (default: those saved in gendefs.ini)\n"
    "    --blank                      a blank sheet instead (no --show)\n"
    "    --club|--secretary yes|no    the club's and the secretary's names on a blank sheet\n"
    "  print verify                   the verify data input report\n"
    "    --order owner|input          by owner's last name or by record number\n"
    "  print trial-packet             every document a trial needs, one PDF each (--out DIR, no --pdf)\n"
    "  print ribbon-labels            a ribbon label for each qualifier of a class run\n"
    "    --day D --class KEY          the class run\n"
    "    --labels one|two             two labels for each placed dog\n"
    "  print exhibitor-index          the exhibitor index\n"
    "    --format booklet|full-page   half pages on a landscape sheet, or a portrait page\n"
    "    --phones yes|no              phone numbers (full-page only)\n"
    "    --team-numbers|--bold|--caps|--club-name|--show-date|--short-breeds yes|no   what it shows\n"
    "    --start-page P               the first page number\n"
    "    --start-side left|right      the side of the first booklet page\n"
    "    --club-info first|each       the club's lines on the first page or on each\n"
    "    --style letters|blank|none   what parts the owners' initials\n"
    "  print slips                    the exhibitor confirmation slips, three to a sheet\n"
    "    --owner ID | --dog REG       one owner's entries, or every entry of one dog\n"
    "  print address-labels           an address label for each exhibitor of the show\n"
    "  print mailing-labels           a label for each active name of the mailing list (no --show)\n"
    "    --mode all|snail             everyone, or those without an e-mail address\n"
    "  print return-labels            the secretary's return address (no --show)\n"
    "    --size 80|30                 Avery 5267 (80) or 5160 (30) labels\n"
    "    --count N                    N labels (a sheet when not given)\n"
    "    --row R --column C           from row R and column C of the first sheet\n"
    "\n"
    "Listings (RTF or text; each takes --home H and --rtf OUT or --txt OUT)\n"
    "  list breeds-entered            the breeds entered (--show N)\n"
    "  list judging-schedule          each class run's team numbers, judge and count (--show N)\n"
    "    --day-in-title yes|no        the day number in the day titles\n"
    "  list emails                    the owners with their e-mail addresses (--show N)\n"
    "  list emails-sent               the confirmations sent by e-mail (--show N)\n"
    "  list notes                     the special notes (--show N)\n"
    "  list workers                   the volunteer workers (--show N)\n"
    "  list waitlist                  the wait list (--show N)\n"
    "  list exhibitor-index           the exhibitor index as RTF or text (--show N, print's options)\n"
    "  list titles                    the titles completed at the show, by day, with their Qs (--show N)\n"
    "  list mailing-list              the mailing list in full\n"
    "  list mailing-emails            the mailing list's names with e-mail addresses\n"
    "    --order name|zip|email       their order (mailing-list, mailing-emails)\n"
    "  list judges                    the judge address list\n"
    "    --order name|state|number    their order\n"
    "\n"
    "Trial work (each takes --home H and --show N)\n"
    "  assign-team-numbers            number the teams as Auto Assign does\n"
    "    --order TAG                  an index tag (name, regnum, armband, ajmpht, ...) or input\n"
    "    --start S --increment I --digits D   the numbering (default: the preferences of gendefs.ini)\n"
    "    --jump-height yes|no         by jump height first\n"
    "  score                          Load Entries for a class run, as the score window does\n"
    "    --day D --class KEY          the class run (KEY without division: L1R1, J2R1, LPR1, ...)\n"
    "    --calculate                  then place the qualifiers 1 to 5 in each division\n"
    "  checkin                        mark the teams of a class run at the ring, all or none\n"
    "    --day D --class KEY          the class run\n"
    "    --present|--absent|--moved|--unmark T,T,...   these team numbers so marked, or unmarked\n"
    "    --list                       print the class run's teams in running order with their marks\n"
    "  scores import FILE.csv         type a CSV file's scores (team, score, time, tie) into a class run\n"
    "    --day D --class KEY          the class run\n"
    "  results                        every result of the show, one CSV row each\n"
    "    --csv OUT                    where the results go\n"
    "    --summary OUT                also the counts of each class run of each day\n"
    "  mailing-list process           add the show's exhibitors to the mailing list\n"
    "    --again yes|no               process a show processed before\n"
    "  confirmations                  a PDF of slips per exhibitor and mailmerge.csv\n"
    "    --out DIR                    where they go\n"
    "\n"
    "Carrying and importing (each takes --home H)\n"
    "  transfer to                    write a show, the masters and gendefs.ini for another computer\n"
    "  transfer from                  read such a show in, keeping each file it replaces as .BAK\n"
    "    --folder DIR | --zip FILE    DIR/RallyData, or one zip archive\n"
    "    --show N                     to: the show (the last opened when not given); from: refuse another\n"
    "    --yes                        empty a RallyData folder, replace an archive, replace newer files\n"
    "  import-v1                      append the first version's master tables, fields matched by name\n"
    "    --from DIR                   the folder of the first version's tables\n"
    "    --tables dogs,owners,judges,mail,showdates   these tables only\n"
    "  import-entries FILE.csv        read an online-entry service's CSV export into a show (--show N)\n"
    "    --mapping NAME               the columns and class texts as gendefs.ini's mapping NAME has them\n"
    "    --dry-run                    show the preview and the summary, write nothing\n"
    "    --update-known               give the dog master the file's values of the dogs it knows\n"
    "\n"
    "  --version                      print the program version\n"
    "  --help                         print this text\n";

}  // namespace

// Hands out the same static text on every call; the pointer stays valid for the program's whole
// run, and the caller must not free it.
const char* usageText()
{
    return kUsage;
}

int usageError(const QString& why)
{
    // The reason comes first, prefixed with the program's name, and the pointer to the help
    // follows on a line of its own, so the user sees what is wrong before where to read more.
    std::cerr << "quindle-cli: " << why.toStdString() << "\n" << kSeeHelp << "\n";
    // 2 marks a call that was not understood, apart from the 1 that failed returns, so a caller
    // can return this value straight as the exit status.
    return 2;
}

// Reads the words from index first onward as name/value pairs and does not check that a name
// starts with dashes. For example, args {"print", "recap", "--show", "3", "--day", "2"} with first
// 2 give --show → 3 and --day → 2. A lone flag such as --desc takes the next word as its value and
// shifts every pair after it, so commands with flags must handle them before this or separately.
QHash<QString, QString> namedOptions(const QStringList& args, qsizetype first)
{
    QHash<QString, QString> options;
    // The condition i + 1 < size stops before a name that has no value, so an odd count of words
    // silently drops the last one. A name given twice keeps its later value, because QHash::insert
    // replaces an existing key.
    for (qsizetype i = first; i + 1 < args.size(); i += 2)
        options.insert(args.at(i), args.at(i + 1));
    return options;
}

QString startUp(Tdmod& dm)
{
    // Success is an empty reason, so callers test with isEmpty and need no separate flag.
    if (dm.startUp())
        return QString();
    // Failure is split in two so that the user learns whether another running copy holds the
    // folder, which inUseElsewhere reports, or the folder could not be opened for another reason.
    return dm.inUseElsewhere() ? QStringLiteral("the program folder is in use by a running copy of the program")
                               : QStringLiteral("the program folder could not be opened");
}

QString openShow(Tdmod& dm, const QHash<QString, QString>& options)
{
    // The show number is checked before the folder is opened, so a bad --show never touches the
    // program folder.
    bool ok = false;
    // A missing --show yields an empty string, and toInt sets ok to false for it just as it does
    // for text such as "x". A value of "0" or "-4" parses, but number <= 0 rejects it, so only a
    // positive number such as "--show 12" gets past this check.
    const int number = options.value(QStringLiteral("--show")).toInt(&ok);
    if (!ok || number <= 0)
        return QStringLiteral("give the show with --show N");
    // startUp must run before folders() and findShowFile are used, since the shows folder is only
    // known once the program folder is open.
    if (const QString error = startUp(dm); !error.isEmpty())
        return error;
    // An empty result means that no show file of this number exists; the message then names the
    // shows folder that was searched, for example "there is no show 12 in" followed by its path.
    const QString file = findShowFile(dm.folders(), number);
    if (file.isEmpty())
        return QStringLiteral("there is no show %1 in %2").arg(number).arg(dm.folders().shows());
    // Any result other than Opened counts as a failure, whatever its kind, and the message names
    // the file that was found but could not be opened.
    if (dm.openShowFile(file) != Tdmod::OpenShow::Opened)
        return QStringLiteral("the show file %1 could not be opened").arg(file);
    // An empty string tells the caller that the show is now open in dm and ready for work.
    return QString();
}

int failed(const QString& why)
{
    // Unlike usageError, this adds no pointer to the help, because the call was understood and
    // only the work itself failed.
    std::cerr << "quindle-cli: " << why.toStdString() << "\n";
    return 1;
}
