/*
 * Turns the communication commands' options into calls on the show's data and on the writers of
 * PDFs, listings and the mailing list, answering 0, 1 or 2 through failed and usageError. Every
 * command runs the same way: it refuses options it does not know, checks that the needed ones are
 * there and each value is in its range, and only then builds a Tdmod on the absolute --home folder
 * with a StderrPrompter. It then opens either one show (openShow) or just the masters (startUp).
 * Because the checks come first, a mistyped call answers 2 before any Tdmod is built. The
 * anonymous helpers hold the option parsing the exhibitor index's two forms share, and the number
 * and order options of the labels and mailing list.
 */
#include "app/Ucommscli.h"

#include "app/Uclicommon.h"

#include "comms/Uaddrlabels.h"
#include "comms/Uexhndx.h"
#include "comms/Uexhslips.h"
#include "comms/Umailrules.h"
#include "comms/Ushowlists.h"
#include "data/Udatamod.h"
#include "data/Uprompter.h"
#include "data/Usavefile.h"
#include "paperwork/list/Urtfwrite.h"

#include <QDir>

#include <iostream>
#include <optional>

namespace {

// The options a command knows, every other refused; empty when all are known.
QString indexListsUnknownOption(const QString& command, const QHash<QString, QString>& options, const QStringList& known)
{
    // Walks the options in QHash order, which is unspecified, so with several unknown options the
    // one named may be any of them.
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!known.contains(it.key()))
            return QStringLiteral("%1: unknown option \"%2\"").arg(command, it.key());
    }
    return QString();
}

// A yes|no option into *value (left as it is when the option is not given); an error text
// when the value is neither.
QString indexListsYesNo(const QString& command, const QHash<QString, QString>& options, const QString& name, bool* value)
{
    // An absent option leaves *value as the caller set it, so an IndexChoices field keeps its own
    // default.
    if (!options.contains(name))
        return QString();
    const QString given = options.value(name);
    // Only the exact lowercase words pass, so "Yes" or "1" are refused.
    if (given != QLatin1String("yes") && given != QLatin1String("no"))
        return QStringLiteral("%1: %2 takes yes|no").arg(command, name);
    *value = given == QLatin1String("yes");
    return QString();
}

// Maps each --style word to its LetterSeparation; a word not here is refused by
// indexChoiceOptions.
const QHash<QString, LetterSeparation> kIndexSeparations = {{QStringLiteral("letters"), LetterSeparation::Letters},
                                                       {QStringLiteral("blank"), LetterSeparation::BlankLine},
                                                       {QStringLiteral("none"), LetterSeparation::None}};

// The choices both forms of the index share.
QString indexChoiceOptions(const QString& command, const QHash<QString, QString>& options, IndexChoices& choices)
{
    // Each pair ties an option to the IndexChoices field it sets, so one call of indexListsYesNo
    // per pair fills that field; the first bad value stops the loop and is answered.
    for (const auto& [name, value] :
         {std::pair{QStringLiteral("--team-numbers"), &choices.teamNumbers},
          std::pair{QStringLiteral("--caps"), &choices.capsNames}, std::pair{QStringLiteral("--club-name"), &choices.clubName},
          std::pair{QStringLiteral("--show-date"), &choices.showDates}, std::pair{QStringLiteral("--phones"), &choices.phones},
          std::pair{QStringLiteral("--short-breeds"), &choices.shortBreeds}}) {
        if (const QString error = indexListsYesNo(command, options, name, value); !error.isEmpty())
            return error;
    }
    // --style defaults to letters when absent; an unknown word such as "dots" is refused before
    // choices.separation is set.
    const QString style = options.value(QStringLiteral("--style"), QStringLiteral("letters"));
    if (!kIndexSeparations.contains(style))
        return QStringLiteral("%1: --style takes letters|blank|none").arg(command);
    choices.separation = kIndexSeparations.value(style);
    return QString();
}

// The options both index commands take; print exhibitor-index adds its own to these, and list
// takes these only for exhibitor-index.
const QStringList kIndexOptions = {QStringLiteral("--team-numbers"), QStringLiteral("--caps"),
                                   QStringLiteral("--club-name"),    QStringLiteral("--show-date"),
                                   QStringLiteral("--phones"),       QStringLiteral("--short-breeds"),
                                   QStringLiteral("--style")};

// The listing words of list that go to showListing; exhibitor-index is not here because its
// listing is built from IndexChoices instead.
const QHash<QString, ShowListKind> kShowListings = {{QStringLiteral("emails"), ShowListKind::Emails},
                                                    {QStringLiteral("emails-sent"), ShowListKind::EmailsSent},
                                                    {QStringLiteral("notes"), ShowListKind::Notes},
                                                    {QStringLiteral("workers"), ShowListKind::Workers},
                                                    {QStringLiteral("waitlist"), ShowListKind::WaitList}};

}  // namespace

// Every check runs before the program folder is opened; --show is not checked here but read by
// openShow.
int printExhibitorIndexCommand(const QHash<QString, QString>& options)
{
    const QString command = QStringLiteral("print exhibitor-index");
    QStringList known = kIndexOptions;
    known << QStringLiteral("--home") << QStringLiteral("--show") << QStringLiteral("--pdf") << QStringLiteral("--format")
          << QStringLiteral("--bold") << QStringLiteral("--start-page") << QStringLiteral("--start-side")
          << QStringLiteral("--club-info");
    // Unknown options are refused first, so a misspelt --pdff is reported as unknown rather than
    // as --pdf missing.
    if (const QString error = indexListsUnknownOption(command, options, known); !error.isEmpty())
        return usageError(error);
    const QString pdf = options.value(QStringLiteral("--pdf"));
    if (pdf.isEmpty() || options.value(QStringLiteral("--home")).isEmpty())
        return usageError(command + QStringLiteral(": --home, --show and --pdf are needed"));
    // --format defaults to booklet.
    const QString formatName = options.value(QStringLiteral("--format"), QStringLiteral("booklet"));
    if (formatName != QLatin1String("booklet") && formatName != QLatin1String("full-page"))
        return usageError(command + QStringLiteral(": --format takes booklet|full-page"));
    const IndexFormat format = formatName == QLatin1String("booklet") ? IndexFormat::Booklet : IndexFormat::FullPage;
    // The window offers the phones in full-page format only and the side in booklet only.
    if (format == IndexFormat::Booklet && options.value(QStringLiteral("--phones")) == QLatin1String("yes"))
        return usageError(command + QStringLiteral(": --phones goes with --format full-page"));
    // Only --phones yes is refused with booklet above, so --phones no still passes; any
    // --start-side at all is refused with full-page, even left.
    if (format == IndexFormat::FullPage && options.contains(QStringLiteral("--start-side")))
        return usageError(command + QStringLiteral(": --start-side goes with --format booklet"));
    // IndexChoices starts from its own defaults; the options below change only the fields they
    // name.
    IndexChoices choices;
    if (const QString error = indexChoiceOptions(command, options, choices); !error.isEmpty())
        return usageError(error);
    // --bold is read apart from indexChoiceOptions because the list form of the index does not
    // take it.
    if (const QString error = indexListsYesNo(command, options, QStringLiteral("--bold"), &choices.boldNames); !error.isEmpty())
        return usageError(error);
    bool ok = true;
    // A missing --start-page reads as 1; "abc" fails toInt, and "0" or "10000" fall outside the
    // range, each answering 2.
    choices.firstPage = options.value(QStringLiteral("--start-page"), QStringLiteral("1")).toInt(&ok);
    if (!ok || choices.firstPage < 1 || choices.firstPage > 9999)
        return usageError(command + QStringLiteral(": --start-page takes 1 to 9999"));
    // With full-page, --start-side was refused above, so there side stays left and startRight
    // false.
    const QString side = options.value(QStringLiteral("--start-side"), QStringLiteral("left"));
    if (side != QLatin1String("left") && side != QLatin1String("right"))
        return usageError(command + QStringLiteral(": --start-side takes left|right"));
    choices.startRight = side == QLatin1String("right");
    // --club-info defaults to first; each sets clubInfoEachPage.
    const QString clubInfo = options.value(QStringLiteral("--club-info"), QStringLiteral("first"));
    if (clubInfo != QLatin1String("first") && clubInfo != QLatin1String("each"))
        return usageError(command + QStringLiteral(": --club-info takes first|each"));
    choices.clubInfoEachPage = clubInfo == QLatin1String("each");

    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    // The folder is made absolute against the working directory, so a relative --home such as
    // "shows" is read from where the command is run.
    Tdmod dm(QDir(options.value(QStringLiteral("--home"))).absolutePath(), prompter);
    if (const QString error = openShow(dm, options); !error.isEmpty())
        return failed(error);
    // writeExhibitorIndexPdf answers an empty text on success; any other text is printed by failed
    // and answers 1.
    const QString error = writeExhibitorIndexPdf(dm, format, choices, pdf);
    return error.isEmpty() ? 0 : failed(error);
}

bool isShowListing(const QString& which)
{
    // Matches the keys of kShowListings plus exhibitor-index, the words listShowCommand handles.
    return kShowListings.contains(which) || which == QLatin1String("exhibitor-index");
}

int listShowCommand(const QString& which, const QHash<QString, QString>& options)
{
    const QString command = QStringLiteral("list ") + which;
    // exhibitor-index takes the index options and builds its listing from IndexChoices; every
    // other word goes to showListing.
    const bool index = which == QLatin1String("exhibitor-index");
    QStringList known{QStringLiteral("--home"), QStringLiteral("--show"), QStringLiteral("--rtf"), QStringLiteral("--txt")};
    if (index)
        known << kIndexOptions;
    if (const QString error = indexListsUnknownOption(command, options, known); !error.isEmpty())
        return usageError(error);
    const QString rtf = options.value(QStringLiteral("--rtf"));
    const QString txt = options.value(QStringLiteral("--txt"));
    // rtf.isEmpty() == txt.isEmpty() holds when both or neither are given, so exactly one output
    // must be named: --rtf a.rtf alone passes, both together answer 2.
    if (options.value(QStringLiteral("--home")).isEmpty() || rtf.isEmpty() == txt.isEmpty())
        return usageError(command + QStringLiteral(": --home, --show and one of --rtf or --txt are needed"));
    // For the other listings, choices stays at its defaults and is not used.
    IndexChoices choices;
    if (index) {
        if (const QString error = indexChoiceOptions(command, options, choices); !error.isEmpty())
            return usageError(error);
    }
    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(options.value(QStringLiteral("--home"))).absolutePath(), prompter);
    if (const QString error = openShow(dm, options); !error.isEmpty())
        return failed(error);
    const Listing listing = index ? exhibitorIndexListingOfShow(dm, choices) : showListing(dm, kShowListings.value(which));
    // The output path is whichever of --rtf or --txt was given, and its form follows: RTF when
    // --rtf was given, plain text otherwise.
    const QString out = rtf.isEmpty() ? txt : rtf;
    if (!saveWholeFile(out, rtf.isEmpty() ? writePlainText(listing) : writeRtf(listing)))
        return failed(QStringLiteral("%1 could not be written").arg(out));
    return 0;
}

int printSlipsCommand(const QHash<QString, QString>& options)
{
    const QString command = QStringLiteral("print slips");
    const QStringList known{QStringLiteral("--home"), QStringLiteral("--show"), QStringLiteral("--owner"),
                            QStringLiteral("--dog"), QStringLiteral("--pdf")};
    if (const QString error = indexListsUnknownOption(command, options, known); !error.isEmpty())
        return usageError(error);
    const QString pdf = options.value(QStringLiteral("--pdf"));
    if (pdf.isEmpty() || options.value(QStringLiteral("--home")).isEmpty())
        return usageError(command + QStringLiteral(": --home, --show and --pdf are needed"));
    // Presence of the option is what counts here; an empty value is refused below, after trimming.
    const bool byOwner = options.contains(QStringLiteral("--owner"));
    const bool byDog = options.contains(QStringLiteral("--dog"));
    if (byOwner && byDog)
        return usageError(command + QStringLiteral(": --owner and --dog do not go together"));
    // With neither --owner nor --dog, choice stays as SlipChoice is built and goes to
    // writeSlipsPdf unchanged.
    SlipChoice choice;
    if (byOwner) {
        choice.which = SlipChoice::Which::Owner;
        // Trimmed, so " 42 " names owner 42 and a blank value answers 2.
        choice.ownerId = options.value(QStringLiteral("--owner")).trimmed();
        if (choice.ownerId.isEmpty())
            return usageError(command + QStringLiteral(": --owner takes an owner number"));
    } else if (byDog) {
        choice.which = SlipChoice::Which::Dog;
        choice.reg = options.value(QStringLiteral("--dog")).trimmed();
        if (choice.reg.isEmpty())
            return usageError(command + QStringLiteral(": --dog takes a KSRV #"));
    }
    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(options.value(QStringLiteral("--home"))).absolutePath(), prompter);
    if (const QString error = openShow(dm, options); !error.isEmpty())
        return failed(error);
    const QString error = writeSlipsPdf(dm, choice, pdf);
    return error.isEmpty() ? 0 : failed(error);
}

int confirmationsCommand(const QStringList& args)
{
    const QString command = QStringLiteral("confirmations");
    // The arguments hold only --name value pairs with no document name before them, so their count
    // must be even and namedOptions starts at 0.
    if (args.size() % 2 != 0)
        return usageError(command + QStringLiteral(": --name value options"));
    const QHash<QString, QString> options = namedOptions(args, 0);
    const QStringList known{QStringLiteral("--home"), QStringLiteral("--show"), QStringLiteral("--out")};
    if (const QString error = indexListsUnknownOption(command, options, known); !error.isEmpty())
        return usageError(error);
    const QString out = options.value(QStringLiteral("--out"));
    if (out.isEmpty() || options.value(QStringLiteral("--home")).isEmpty())
        return usageError(command + QStringLiteral(": --home, --show and --out are needed"));
    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(options.value(QStringLiteral("--home"))).absolutePath(), prompter);
    if (const QString error = openShow(dm, options); !error.isEmpty())
        return failed(error);
    const ConfirmationFiles files = writeConfirmations(dm, out);
    // The files written are listed before any error is answered, so the ones already made are
    // shown even when the run stops part way.
    for (const QString& file : files.written)
        std::cout << file.toStdString() << "\n";
    if (!files.error.isEmpty())
        return failed(files.error);
    // Exhibitors without an e-mail address are listed only when the run ended without an error.
    if (!files.withoutEmail.isEmpty()) {
        std::cout << "\nNo e-mail address (mail these by post):\n";
        for (const QString& owner : files.withoutEmail)
            std::cout << "  " << owner.toStdString() << "\n";
    }
    return 0;
}

// --- Address labels and the mailing list ---------------------------------------------------------------

namespace {

// Like indexListsUnknownOption, but answers the key alone for callers that word their own message;
// empty when every key is known.
QString unknownOptionOf(const QHash<QString, QString>& options, const QStringList& known)
{
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!known.contains(it.key()))
            return it.key();
    }
    return {};
}

// A whole number option; nullopt when it is given but is not one.
std::optional<int> numberOption(const QHash<QString, QString>& options, const QString& name, int def)
{
    // An absent option answers def, so callers check defaults and given values with the same range
    // tests.
    if (!options.contains(name))
        return def;
    bool ok = false;
    // Trimmed first, so " 5 " reads as 5; negative numbers pass here and callers check the range.
    const int n = options.value(name).trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Maps each --order word to the index tag handed to SetOrderToTag on the mail table.
const QHash<QString, std::string> kMailingOrders{
    {QStringLiteral("name"), "NAME"}, {QStringLiteral("zip"), "ZIP"}, {QStringLiteral("email"), "EMAILSRT"}};

}  // namespace

bool isAddressLabelDocument(const QString& document)
{
    return document == QLatin1String("address-labels") || document == QLatin1String("mailing-labels")
           || document == QLatin1String("return-labels");
}

int printAddressLabelsCommand(const QString& document, const QHash<QString, QString>& options)
{
    const QString command = QStringLiteral("print ") + document;
    // Each document accepts only its own options on top of --home and --pdf: address-labels a show
    // and start, mailing-labels a mode and start, return-labels a size, a count and a starting
    // cell.
    QStringList known{QStringLiteral("--home"), QStringLiteral("--pdf")};
    if (document == QLatin1String("address-labels"))
        known << QStringLiteral("--show") << QStringLiteral("--start");
    else if (document == QLatin1String("mailing-labels"))
        known << QStringLiteral("--mode") << QStringLiteral("--start");
    else
        known << QStringLiteral("--size") << QStringLiteral("--count") << QStringLiteral("--row")
              << QStringLiteral("--column");
    if (const QString unknown = unknownOptionOf(options, known); !unknown.isEmpty())
        return usageError(QStringLiteral("%1: unknown option \"%2\"").arg(command, unknown));
    const QString pdf = options.value(QStringLiteral("--pdf"));
    const QString home = options.value(QStringLiteral("--home"));
    if (pdf.isEmpty() || home.isEmpty())
        return usageError(QStringLiteral("%1: --home and --pdf are needed").arg(command));
    // Every value below is checked for every document; options the document does not use were
    // already refused as unknown, so for them only their defaults are checked.
    const std::optional<int> start = numberOption(options, QStringLiteral("--start"), 1);
    // The upper bound is read from the Avery5160 stock's perSheet.
    if (!start || *start < 1 || *start > labelStock(LabelStockId::Avery5160).perSheet())
        return usageError(QStringLiteral("%1: --start takes 1 to 30").arg(command));
    const QString mode = options.value(QStringLiteral("--mode"), QStringLiteral("all"));
    if (mode != QLatin1String("all") && mode != QLatin1String("snail"))
        return usageError(QStringLiteral("%1: --mode takes all|snail").arg(command));
    const QString sizeText = options.value(QStringLiteral("--size"), QStringLiteral("80"));
    if (sizeText != QLatin1String("80") && sizeText != QLatin1String("30"))
        return usageError(QStringLiteral("%1: --size takes 80|30").arg(command));
    // --size 30 picks the Avery5160 stock and 80 the Avery5267 one; the size also gives the
    // default --count.
    const ReturnLabelSize size =
        returnLabelSize(sizeText == QLatin1String("30") ? LabelStockId::Avery5160 : LabelStockId::Avery5267);
    const std::optional<int> count = numberOption(options, QStringLiteral("--count"), size.count);
    const std::optional<int> row = numberOption(options, QStringLiteral("--row"), 1);
    const std::optional<int> column = numberOption(options, QStringLiteral("--column"), 1);
    // A count of zero passes this check; only negative or non-numeric counts are refused.
    if (!count || *count < 0)
        return usageError(QStringLiteral("%1: --count takes a whole number").arg(command));
    // The window's own refusals of a start past the sheet.
    if (!row || *row < 0)
        return usageError(QStringLiteral("%1: --row takes a whole number").arg(command));
    // startRowProblem and startColumnProblem judge the cell against the chosen size, and their
    // reason is passed on with the number given.
    if (const QString problem = startRowProblem(*row, size); !problem.isEmpty())
        return usageError(QStringLiteral("%1: --row %2: %3").arg(command).arg(*row).arg(problem));
    if (!column || *column < 0)
        return usageError(QStringLiteral("%1: --column takes a whole number").arg(command));
    if (const QString problem = startColumnProblem(*column, size); !problem.isEmpty())
        return usageError(QStringLiteral("%1: --column %2: %3").arg(command).arg(*column).arg(problem));

    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(home).absolutePath(), prompter);
    QString error;
    // Only address-labels needs a show; mailing and return labels need only the masters opened by
    // startUp.
    if (document == QLatin1String("address-labels")) {
        if (error = openShow(dm, options); !error.isEmpty())
            return failed(error);
        error = writeEntryAddressLabelsPdf(dm, *start, pdf);
    } else {
        if (error = startUp(dm); !error.isEmpty())
            return failed(error);
        if (document == QLatin1String("mailing-labels"))
            error = writeMailingLabelsPdf(
                dm, mode == QLatin1String("snail") ? MailingLabelMode::SnailMailOnly : MailingLabelMode::AllActive,
                *start, pdf);
        else
            error = writeReturnLabelsPdf(dm, size.stock, *count, *row, *column, pdf);
    }
    return error.isEmpty() ? 0 : failed(error);
}

bool isMailingListing(const QString& which)
{
    return which == QLatin1String("mailing-list") || which == QLatin1String("mailing-emails");
}

int listMailingCommand(const QString& which, const QHash<QString, QString>& options)
{
    const QString command = QStringLiteral("list ") + which;
    const QStringList known{QStringLiteral("--home"), QStringLiteral("--order"), QStringLiteral("--rtf"),
                            QStringLiteral("--txt")};
    if (const QString unknown = unknownOptionOf(options, known); !unknown.isEmpty())
        return usageError(QStringLiteral("%1: unknown option \"%2\"").arg(command, unknown));
    const QString home = options.value(QStringLiteral("--home"));
    const QString rtf = options.value(QStringLiteral("--rtf"));
    const QString txt = options.value(QStringLiteral("--txt"));
    if (home.isEmpty() || rtf.isEmpty() == txt.isEmpty())
        return usageError(QStringLiteral("%1: --home and one of --rtf or --txt are needed").arg(command));
    const QString order = options.value(QStringLiteral("--order"), QStringLiteral("name"));
    if (!kMailingOrders.contains(order))
        return usageError(QStringLiteral("%1: --order takes name|zip|email").arg(command));
    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(home).absolutePath(), prompter);
    // The mailing list is not tied to a show, so only the masters are opened.
    if (const QString error = startUp(dm); !error.isEmpty())
        return failed(error);
    // The mail table is opened before its order is set, and that order decides the row order of
    // both listings.
    dm.openMail();
    dm.Mail.SetOrderToTag(kMailingOrders.value(order));
    const Listing listing =
        which == QLatin1String("mailing-list") ? mailingFullListing(dm.Mail) : mailingEmailListing(dm.Mail);
    const QString out = rtf.isEmpty() ? txt : rtf;
    if (!saveWholeFile(out, rtf.isEmpty() ? writePlainText(listing) : writeRtf(listing)))
        return failed(QStringLiteral("%1 could not be written").arg(out));
    return 0;
}

int mailingListCommand(const QStringList& args)
{
    // The first argument must be process with pairs after it, so the count is odd: process --home
    // h --show 3 is five items.
    if (args.isEmpty() || args.front() != QLatin1String("process") || args.size() % 2 == 0)
        return usageError(QStringLiteral("mailing-list: process and --name value options"));
    // namedOptions starts at 1 by default, which skips process.
    const QHash<QString, QString> options = namedOptions(args);
    const QStringList known{QStringLiteral("--home"), QStringLiteral("--show"), QStringLiteral("--again")};
    if (const QString unknown = unknownOptionOf(options, known); !unknown.isEmpty())
        return usageError(QStringLiteral("mailing-list process: unknown option \"%1\"").arg(unknown));
    if (options.value(QStringLiteral("--home")).isEmpty())
        return usageError(QStringLiteral("mailing-list process: --home and --show are needed"));
    // --again defaults to no.
    const QString again = options.value(QStringLiteral("--again"), QStringLiteral("no"));
    if (again != QLatin1String("yes") && again != QLatin1String("no"))
        return usageError(QStringLiteral("mailing-list process: --again takes yes|no"));
    StderrPrompter prompter(QStringLiteral("quindle-cli"));
    Tdmod dm(QDir(options.value(QStringLiteral("--home"))).absolutePath(), prompter);
    if (const QString error = openShow(dm, options); !error.isEmpty())
        return failed(error);
    const GenDefs settings = dm.settings();
    // The number chosen here from TzDbf1 and the current show is the one compared with the last
    // show recorded in the settings.
    const int showNumber = showNumberToProcess(dm.TzDbf1, dm.currentShowNumber);
    // A show already processed is refused with 1 unless --again yes is given; the lines of
    // kProcessedAlreadyQuestion are joined into one line of that message.
    if (alreadyProcessed(settings.lastMailingShow(), showNumber) && again != QLatin1String("yes"))
        return failed(QStringLiteral("show %1: %2 (give --again yes)")
                          .arg(showNumber)
                          .arg(messageLines(kProcessedAlreadyQuestion).join(QLatin1Char(' ')).simplified()));
    dm.openMail();
    dm.openOwners();
    // TzDbf1 is put in NAME order before the run reads it.
    dm.TzDbf1.SetOrderToTag("NAME");
    int cut = 0;
    // The callback only counts its calls in cut and answers an empty optional; that count is
    // reported below as records whose Last Show was cut to kLastShowWidth.
    const MailingRun run =
        processShowIntoMailingList(dm.Mail, dm.Owners, dm.TzDbf1, showNumber, [&cut](const QString&) {
            ++cut;
            return std::optional<QString>();
        });
    // The show is recorded as processed only after the run, so when the settings cannot be written
    // the command answers 1 with the run already made.
    if (!settings.setLastMailingShow(QString::number(showNumber)))
        return failed(QStringLiteral("%1 could not be written").arg(settings.ini().path()));
    // Only updated and cut get a singular form; added is printed as a bare number.
    std::cout << "Show " << showNumber << ": " << run.added << " added to the mailing list, " << run.updated
              << (run.updated == 1 ? " entry" : " entries") << " of names already on it\n";
    if (cut > 0)
        std::cout << cut << (cut == 1 ? " record's" : " records'") << " Last Show cut to " << kLastShowWidth
                  << " characters\n";
    return 0;
}
