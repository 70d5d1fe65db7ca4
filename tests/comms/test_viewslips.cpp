// The confirmation of the current entry: the listing it is composed as, its window, and the
// hand-off to the mail program, tested with a stand-in xdg-email first on the PATH that records
// every argument it is given.

#include "comms/Umailto.h"
#include "comms/Uviewslips.h"
#include "paperwork/list/Ulistform.h"
#include "ShowFixture.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMap>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The registration number that links entry 1 to the single Dogs record of the plan.
const QString kReg = QStringLiteral("R-01-00001");
// Printed second to last whenever the settings hold no comment line of their own.
const QString kDefaultCorrection = QStringLiteral("Any Errors?  Please CONTACT the Show Secretary as soon as possible.");
// The secretary line as composed from the values prepare() stores, with four or two blanks between
// the parts.
const QString kSecretaryLine =
    QStringLiteral("Pat Sec    1 Main St  Troy, NY  12180    555-1234    pat@club.org");

// A list as readable failure output: one element a line, in brackets, line feeds and tabs shown.
std::string shown(const QStringList& list)
{
    // The loop copies each item, so the replacements change the copy and never the list passed in.
    QStringList out;
    for (QString item : list)
        out << QLatin1Char('[') + item.replace(QLatin1Char('\n'), QStringLiteral("\\n")).replace(QLatin1Char('\t'), QStringLiteral("\\t"))
                   + QLatin1Char(']');
    return out.join(QLatin1Char('\n')).toStdString();
}

QString rtrim(QString text)
{
    // Trailing whitespace only; an empty or all-blank string ends up empty.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

void setField(dbf::TTzDbf& table, int rec, const char* field, const QString& value)
{
    ASSERT_TRUE(table.Go(rec));
    table.SetString(field, value.toStdString());
    table.Post();
}

// Unlike the show-list helper, this one can clear a flag as well as set it.
void setFlag(dbf::TTzDbf& table, int rec, const char* field, bool on)
{
    ASSERT_TRUE(table.Go(rec));
    table.SetBoolean(field, on);
    table.Post();
}

// Ann Smith's Rex (other owner Bob Jones, born 06/01/2004) in Level 1 A and Level 2 A on day 1;
// the secretary is set up. More entries and days as a test needs them.
ShowPlan rexShow(int days = 1, std::vector<EntrySpec> more = {})
{
    // The number of show days comes from the caller; more entries follow entry 1, so they become
    // records 2, 3 and so on in order.
    ShowPlan plan;
    plan.days = days;
    OwnerSpec ann = owner(QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Smith"));
    ann.email = QStringLiteral("ann@example.org");
    plan.owners = {ann};
    // The one Dogs record, under kReg and owned by owner 00001; entries that share this
    // registration number count as the same dog.
    plan.dogs = {{kReg, QStringLiteral("Rex"), QStringLiteral("Border Collie"), QStringLiteral("Rex"),
                  QStringLiteral("00001"), QStringLiteral("Ann"), QStringLiteral("Smith")}};
    // Two class flags on day 1. The title fields before and after the name give the "CH Rex, RE"
    // form of the dog line.
    EntrySpec rex = entry(QStringLiteral("101"), QStringLiteral("Smith"), {QStringLiteral("D1L1AR1"), QStringLiteral("D1L2AR1")});
    rex.ownerId = QStringLiteral("00001");
    rex.titlesPre = QStringLiteral("CH");
    rex.titlesEnd = QStringLiteral("RE");
    // Gives the "Using FOOD" text on the team line.
    rex.food = true;
    plan.entries = {rex};
    // The vector was taken by value, so its entries can be moved into the plan.
    for (EntrySpec& e : more)
        plan.entries.push_back(std::move(e));
    return plan;
}

class Confirmation : public ::testing::Test {
protected:
    // The default plan is built afresh for each test. Derived fixtures pass their own plan, and
    // prepare() runs on whichever plan was used.
    explicit Confirmation(const ShowPlan& plan = rexShow()) : f(plan) { prepare(); }

    void prepare()
    {
        // The secretary must be set for the secretary line, and it also supplies the sender
        // address that a send checks first.
        ASSERT_TRUE(f.dm.settings().setSecretary({QStringLiteral("Pat Sec"), QStringLiteral("1 Main St"),
                                                  QStringLiteral("Troy"), QStringLiteral("NY"), QStringLiteral("12180"),
                                                  QStringLiteral("555-1234"), QStringLiteral("pat@club.org")}));
        // Owner 1's street and zip feed the owner address line. The Dogs record's owner2 adds the
        // "&" part of the owner line and the Other Owners line.
        setField(f.dm.Owners, 1, "address", QStringLiteral("12 Elm St"));
        setField(f.dm.Owners, 1, "zip", QStringLiteral("12180"));
        setField(f.dm.Dogs, 1, "owner2", QStringLiteral("Bob Jones"));
        ASSERT_TRUE(f.dm.Dogs.Go(1));
        // SetDate takes the date as year, month and day digits; the listing prints it as its
        // Birthdate line.
        f.dm.Dogs.SetDate("bdate", "20040601");
        f.dm.Dogs.Post();
        // Record-number order and record 1 as current. The prompter is cleared so that only
        // messages raised by the test itself are seen.
        f.dm.TzDbf1.SetOrderToTag("");
        f.dm.TzDbf1.First();
        f.prompter.clear();
    }

    // The listing is rebuilt on every call, so it reflects each field change made just before.
    QStringList texts(int rec = 1)
    {
        QStringList lines;
        for (const ListingLine& line : confirmationListing(f.dm, rec).lines)
            lines << line.text;
        return lines;
    }

    // The lines from "Classes Entered:" up to the first separator after them.
    QStringList dayBlock(int rec = 1)
    {
        const QStringList all = texts(rec);
        const qsizetype from = all.indexOf(QStringLiteral("        Classes Entered:")) + 1;
        qsizetype to = from;
        while (to < all.size() && all[to] != QStringLiteral(" "))
            ++to;
        return all.mid(from, to - from);
    }

    ShowFixture f;
};

}  // namespace

TEST_F(Confirmation, ComposesEveryLineOfTheConfirmation)
{
    // The trailing blanks of the note must not appear inside the "*** ... ***" line. A note is
    // shown only with printit set, and prepaidcat adds the catalogue line.
    setField(f.dm.TzDbf1, 1, "notes", QStringLiteral("Crate near ring 2   "));
    setFlag(f.dm.TzDbf1, 1, "printit", true);
    setFlag(f.dm.TzDbf1, 1, "prepaidcat", true);
    const QStringList expected = {
        QStringLiteral("Entry Confirmation - Rally Club of Troy"),
        QStringLiteral(" "),
        QStringLiteral("Owner:  Ann Smith & Bob Jones"),
        QStringLiteral("     12 Elm St   Troy, NY   12180"),
        QStringLiteral(" "),
        QStringLiteral("Dog Info:    CH Rex, RE       Reg #:  R-01-00001          Call Name: Rex"),
        QStringLiteral("     Birthdate:  06/01/2004     Border Collie"),
        QStringLiteral("Other Owners: Bob Jones"),
        QStringLiteral(" "),
        // The team number as stored (5 wide), a blank and 10 more, then the jump and food text.
        QStringLiteral("Team #:  101") + QString(13, QLatin1Char(' ')) + QStringLiteral("Jump Ht:  8")
            + QString(10, QLatin1Char(' ')) + QStringLiteral("Using FOOD"),
        QStringLiteral(" "),
        QStringLiteral("        Classes Entered:"),
        QStringLiteral("Saturday   03/15/2008"),
        QStringLiteral("Level 1 - A - Run - 1"),
        QStringLiteral("Level 2 - A - Run - 1"),
        QStringLiteral(" "),
        QStringLiteral("*** Crate near ring 2 ***"),
        QStringLiteral(" "),
        QStringLiteral("++++ Pre-Paid Catalog = Yes ++++"),
        QStringLiteral(" "),
        kDefaultCorrection,
        kSecretaryLine,
    };
    EXPECT_EQ(shown(texts()), shown(expected));

    // The first two lines (title and blank) are 10 point bold with no tab stops. Every other line
    // is 8 point with the six stops.
    const Listing listing = confirmationListing(f.dm, 1);
    const std::vector<int> stops = {150, 200, 250, 300, 400, 450};
    ASSERT_EQ(listing.lines.size(), std::size_t(expected.size()));
    for (std::size_t i = 0; i < listing.lines.size(); ++i) {
        SCOPED_TRACE(i);
        const ListingLine& line = listing.lines[i];
        EXPECT_EQ(line.family, kArial);
        EXPECT_EQ(line.pointSize, i < 2 ? 10 : 8);
        EXPECT_EQ(line.bold, i < 2);
        EXPECT_EQ(line.tabStopsPt, i < 2 ? std::vector<int>{} : stops);
    }
    // Composing a confirmation from complete data raises no message.
    EXPECT_TRUE(f.prompter.texts().isEmpty());
}

// Each case rewrites owner2 and the owner number on the same record, so each case sets both fields
// rather than relying on the previous one.
TEST_F(Confirmation, OwnerLinesFollowTheOtherOwnersAndTheOwnersTable)
{
    struct Case {
        const char* what;
        QString owner2;
        QString ownerId;
        QString line1, line2;
    } cases[] = {
        {"other owners: named twice, address on its own line", QStringLiteral("Bob Jones"), QStringLiteral("00001"),
         QStringLiteral("Owner:  Ann Smith & Bob Jones"), QStringLiteral("     12 Elm St   Troy, NY   12180")},
        {"no other owners: address after four blanks", QString(), QStringLiteral("00001"),
         QStringLiteral("Owner:  Ann Smith    12 Elm St   Troy, NY   12180"), QStringLiteral(" ")},
        // Never the neighbouring owner's address a nearest key would give.
        {"owner missing from the owners table", QString(), QStringLiteral("00002"),
         QStringLiteral("Owner:  Ann Smith    (owner number \"00002\" is not in the owners table)"), QStringLiteral(" ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setField(f.dm.Dogs, 1, "owner2", c.owner2);
        setField(f.dm.TzDbf1, 1, "owner_id", c.ownerId);
        const QStringList lines = texts();
        // value() gives an empty string instead of failing when the listing has fewer lines.
        EXPECT_EQ(lines.value(2), c.line1);
        EXPECT_EQ(lines.value(3), c.line2);
        EXPECT_EQ(lines.contains(QStringLiteral("Other Owners: Bob Jones")), !c.owner2.isEmpty());
    }
}

// The owner's country on a line of its own after the address, unless it is the club's own; the
// e-mail body is the text of the window, so it carries the same lines.
TEST_F(Confirmation, TheOwnersCountryFollowsTheAddressUnlessItIsTheClubsOwn)
{
    // Only "Canada" adds a country line. The blank-padded, lower-case, shortened and empty forms
    // of the club's own country all add nothing. The entry's own country field is set to another
    // value and must appear nowhere.
    const QString address = QStringLiteral("12 Elm St   Troy, NY   12180");
    struct Case {
        const char* stored;
        QString owner2;
        QStringList owner;  // the lines from "Owner:" to the blank line
    } cases[] = {
        {"Canada", QString(), {QStringLiteral("Owner:  Ann Smith    ") + address, QStringLiteral("     Canada")}},
        {"Canada", QStringLiteral("Bob Jones"),
         {QStringLiteral("Owner:  Ann Smith & Bob Jones"), QStringLiteral("     ") + address, QStringLiteral("     Canada")}},
        {" U.S.A. ", QString(), {QStringLiteral("Owner:  Ann Smith    ") + address}},
        {"usa", QString(), {QStringLiteral("Owner:  Ann Smith    ") + address}},
        {"United Sta", QString(), {QStringLiteral("Owner:  Ann Smith    ") + address}},
        {"", QString(), {QStringLiteral("Owner:  Ann Smith    ") + address}},
    };
    setField(f.dm.TzDbf1, 1, "country", QStringLiteral("Mexico"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        setField(f.dm.Owners, 1, "country", QString::fromLatin1(c.stored));
        setField(f.dm.Dogs, 1, "owner2", c.owner2);
        const QStringList lines = texts();
        // Takes the owner lines plus one more, so the blank line after them is checked too.
        EXPECT_EQ(lines.mid(2, c.owner.size() + 1), c.owner + QStringList{QStringLiteral(" ")});
        // The mail body is derived from the joined listing text. It must hold the country line
        // exactly when the listing does.
        const QString body = confirmationBody(lines.join(QLatin1Char('\n')));
        EXPECT_EQ(body.contains(QStringLiteral("\n     Canada\n")), c.owner.last().endsWith(QStringLiteral("Canada")));
        EXPECT_FALSE(body.contains(QStringLiteral("Mexico"))) << "the entry's own country field plays no part";
    }
}

TEST_F(Confirmation, ADogMissingFromTheDogMasterHasNoBirthDateNorOtherOwners)
{
    // A registration number absent from Dogs leaves no birth date and no owner2, so the owner line
    // has no "&" part and there is no Other Owners line. With the jump height empty, the
    // 11-character jump text is dropped but both paddings remain: 13 + 10 = 23 blanks before the
    // food text.
    setField(f.dm.TzDbf1, 1, "reg", QStringLiteral("R-99-99999"));
    setField(f.dm.TzDbf1, 1, "jmp_ht", QString());
    setFlag(f.dm.TzDbf1, 1, "use_food", false);
    const QStringList lines = texts();
    EXPECT_EQ(lines.value(2), QStringLiteral("Owner:  Ann Smith    12 Elm St   Troy, NY   12180"));
    EXPECT_EQ(lines.value(5), QStringLiteral("     Birthdate:  (not on file)     Border Collie"));
    EXPECT_EQ(lines.value(7), QStringLiteral("Team #:  101") + QString(23, QLatin1Char(' ')) + QStringLiteral("NOT Using Food"));
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("Other Owners")));
}

TEST_F(Confirmation, TheCorrectionLineIsLine1OrTheDefault)
{
    // The correction line is always second to last, before the secretary line. A stored comment
    // line replaces the default with its trailing blanks removed.
    EXPECT_EQ(texts().value(texts().size() - 2), kDefaultCorrection);
    ASSERT_TRUE(f.dm.settings().setCommentLine(QStringLiteral("Errors? Call Pat at 555-1234  ")));
    EXPECT_EQ(texts().value(texts().size() - 2), QStringLiteral("Errors? Call Pat at 555-1234"));
}

namespace {

class ConfirmationDays : public Confirmation {
protected:
    ConfirmationDays() : Confirmation(rexShow(4)) {}

    // Every class flag of all four days is cleared first, so that flags set by one case do not
    // leak into the next. The field name is built as D, the day number and the class name. The
    // temporary Latin-1 bytes live until setFlag returns.
    void enter(const QStringList& classes)
    {
        for (int day = 1; day <= 4; ++day)
            for (const char* field : {"L1AR1", "L1AR2", "L2AR1", "J1R1", "LPR1"})
                setFlag(f.dm.TzDbf1, 1, (QStringLiteral("D%1").arg(day) + QString::fromLatin1(field)).toLatin1().constData(),
                        false);
        for (const QString& field : classes)
            setFlag(f.dm.TzDbf1, 1, field.toLatin1().constData(), true);
    }

    // The ShowDates record's day count decides how many days the confirmation shows. The plan
    // itself always has four days.
    void setDays(int days)
    {
        ASSERT_TRUE(f.dm.ShowDates.Go(1));
        f.dm.ShowDates.SetInteger("num_days", days);
        f.dm.ShowDates.Post();
    }
};

QString col(const QString& text)
{
    // The left column of a two-day line: padded to 30 characters and ended by a tab, even when the
    // text is empty.
    return text.leftJustified(30) + QLatin1Char('\t');
}

}  // namespace

// One day lists its classes under its heading. Two days sit side by side, and rows pair each day's
// classes by position. Days three and four form a second block after an empty line. For example,
// day 3's junior novice run beside day 4's Level 1 A run 2 and puppy run gives "jn | l1r2" and
// then an empty left side beside "pup". A lone third day keeps no column padding.
TEST_F(ConfirmationDays, EachNumberOfDaysHasItsBlock)
{
    const QString sat = QStringLiteral("Saturday   03/15/2008");
    const QString sun = QStringLiteral("Sunday     03/16/2008");
    const QString mon = QStringLiteral("Monday     03/17/2008");
    const QString tue = QStringLiteral("Tuesday    03/18/2008");
    const QString l1r1 = QStringLiteral("Level 1 - A - Run - 1");
    const QString l1r2 = QStringLiteral("Level 1 - A - Run - 2");
    const QString l2r1 = QStringLiteral("Level 2 - A - Run - 1");
    const QString jn = QStringLiteral("JR Novice - Run - 1");
    const QString pup = QStringLiteral("Level Puppy - Run - 1");
    struct Case {
        int days;
        QStringList classes;
        QStringList block;
    } cases[] = {
        {1, {"D1L1AR1", "D1J1R1"}, {sat, l1r1, jn}},
        {1, {}, {sat}},
        // Places where both days are empty are left out; one empty side keeps its padding.
        {2, {"D1L1AR1", "D1L1AR2", "D2L2AR1"}, {col(sat) + sun, col(l1r1) + l2r1, col(l1r2)}},
        {2, {"D2L2AR1", "D2LPR1"}, {col(sat) + sun, col(QString()) + l2r1, col(QString()) + pup}},
        // A truly empty line, not a blank one, before the second block.
        {3, {"D1L1AR1", "D2L2AR1", "D3J1R1", "D3LPR1"}, {col(sat) + sun, col(l1r1) + l2r1, QString(), mon, jn, pup}},
        {3, {"D1L1AR1"}, {col(sat) + sun, col(l1r1), QString(), mon}},
        {4, {"D1L1AR1", "D2L2AR1", "D3J1R1", "D4LPR1", "D4L1AR2"},
         {col(sat) + sun, col(l1r1) + l2r1, QString(), col(mon) + tue, col(jn) + l1r2, col(QString()) + pup}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 days: %2").arg(c.days).arg(c.classes.join(QLatin1Char(' '))).toStdString());
        setDays(c.days);
        enter(c.classes);
        EXPECT_EQ(shown(dayBlock()), shown(c.block));
    }
}

namespace {

class ConfirmationNotes : public Confirmation {
protected:
    // Records 2 and 3 share record 1's dog, while record 4 gets its own registration number.
    ConfirmationNotes()
        : Confirmation(rexShow(1, {entry(QStringLiteral("102"), QStringLiteral("Smith"), {QStringLiteral("D1L3AR1")}),
                                   entry(QStringLiteral("103"), QStringLiteral("Smith"), {QStringLiteral("D1L3BR1")}),
                                   entry(QStringLiteral("104"), QStringLiteral("Brown"), {QStringLiteral("D1L1AR2")})}))
    {
        // Records 2 and 3 are the same dog again; record 4 another dog.
        setField(f.dm.TzDbf1, 4, "reg", QStringLiteral("R-02-00002"));
    }

    // Sets the note, printit and prepaid flags and then deletes or recalls the record. Every call
    // therefore leaves the record in a known deleted state, which the last line confirms.
    void note(int rec, const QString& text, bool printit, bool prepaid = false, bool deleted = false)
    {
        setField(f.dm.TzDbf1, rec, "notes", text);
        setFlag(f.dm.TzDbf1, rec, "printit", printit);
        setFlag(f.dm.TzDbf1, rec, "prepaidcat", prepaid);
        ASSERT_TRUE(f.dm.TzDbf1.Go(rec));
        if (deleted)
            f.dm.TzDbf1.DeleteRec();
        else
            f.dm.TzDbf1.RecallRec();
        ASSERT_EQ(f.dm.TzDbf1.Deleted(), deleted);
    }

    // The lines between the class block and the correction line.
    QStringList notesBlock()
    {
        // The block starts at the blank after the classes and ends before the last three lines
        // (the blank, the correction line and the secretary line). With no notes these meet and
        // the block is empty. With notes on records 1 and 3 the block is the blank and the two
        // "***" lines.
        const QStringList all = texts();
        const qsizetype from = all.indexOf(QStringLiteral("        Classes Entered:")) + 1 + dayBlock().size();
        return all.mid(from, all.size() - 3 - from);
    }
};

}  // namespace

// Before each case the four records are reset to no note, no printit, no prepaid and not deleted.
// Notes are gathered from every live record with the same registration number, in record order. A
// prepaid catalogue on any such record counts. Braces, backslashes and quotes in a note appear as
// they are in the listing text.
TEST_F(ConfirmationNotes, NotesAndTheCatalogueComeFromEveryLiveRecordOfTheDog)
{
    const QString blank = QStringLiteral(" ");
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QStringList lines;
    } cases[] = {
        {"nothing noted", [] {}, {}},
        {"a note not to print", [this] { note(1, QStringLiteral("Shy dog"), false); }, {}},
        {"notes of the entry and a duplicate record, in record order",
         [this] {
             note(1, QStringLiteral("First"), true);
             note(3, QStringLiteral("Third"), true);
         },
         {blank, QStringLiteral("*** First ***"), QStringLiteral("*** Third ***")}},
        {"a deleted duplicate gives neither note nor catalogue",
         [this] { note(2, QStringLiteral("Gone"), true, true, true); }, {}},
        {"another dog's note and catalogue stay its own",
         [this] { note(4, QStringLiteral("Other dog"), true, true); }, {}},
        {"a catalogue prepaid on a duplicate record",
         [this] { note(3, QString(), false, true); },
         {blank, QStringLiteral("++++ Pre-Paid Catalog = Yes ++++")}},
        {"a note and the catalogue",
         [this] { note(1, QStringLiteral("{Crate} \\par & \"Bo\""), true, true); },
         {blank, QStringLiteral("*** {Crate} \\par & \"Bo\" ***"), blank, QStringLiteral("++++ Pre-Paid Catalog = Yes ++++")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int rec = 1; rec <= 4; ++rec)
            note(rec, QString(), false);
        c.arrange();
        EXPECT_EQ(shown(notesBlock()), shown(c.lines));
    }
}

TEST_F(ConfirmationNotes, AtMostFourNotesAreGathered)
{
    // Five printable notes over three records of the dog: the listing keeps the first four.
    ShowPlan plan = rexShow(1, {entry(QStringLiteral("102"), QStringLiteral("Smith"), {}),
                                entry(QStringLiteral("103"), QStringLiteral("Smith"), {}),
                                entry(QStringLiteral("104"), QStringLiteral("Smith"), {}),
                                entry(QStringLiteral("105"), QStringLiteral("Smith"), {})});
    ShowFixture many(plan);
    // Record-number order, so that "the first four" means records 1 to 4.
    many.dm.TzDbf1.SetOrderToTag("");
    for (int rec = 1; rec <= 5; ++rec) {
        setField(many.dm.TzDbf1, rec, "notes", QStringLiteral("Note %1").arg(rec));
        setFlag(many.dm.TzDbf1, rec, "printit", true);
    }
    QStringList starred;
    for (const ListingLine& line : confirmationListing(many.dm, 1).lines)
        if (line.text.startsWith(QStringLiteral("***")))
            starred << line.text;
    EXPECT_EQ(shown(starred), shown({QStringLiteral("*** Note 1 ***"), QStringLiteral("*** Note 2 ***"),
                                     QStringLiteral("*** Note 3 ***"), QStringLiteral("*** Note 4 ***")}));
}

TEST(MailAddress, OnlyAddressesAreTaken)
{
    // emailAddressProblem returns an empty string for an address it accepts. Plus signs,
    // ampersands, underscores and non-ASCII letters are accepted. Anything else returns a reason:
    // a missing or doubled "@", blanks or control characters, a leading "-", a scheme, separators,
    // quotes, angle brackets, "..", a domain starting with "-", a query, "$" or an apostrophe.
    for (const char* good : {"ann@example.org", "ann.smith+dogs@mail.example.co.uk", "o_brien&co@example.org",
                             "zo\u00eb@b\u00fccher.example"}) {
        SCOPED_TRACE(good);
        EXPECT_EQ(emailAddressProblem(QString::fromUtf8(good)).toStdString(), "");
    }
    for (const char* bad : {"", "ann", "ann@", "@example.org", "ann@@example.org", "a@b@example.org", "ann smith@example.org",
                            "-oProxyCommand=x@example.org", "--attach=/etc/passwd@x.org", "ann@example.org\n",
                            "ann@exa\tmple.org", "mailto:ann@example.org", "ann@example.org;bob@example.org",
                            "\"ann\"@example.org", "<ann@example.org>", "ann@example..org", "ann@-example.org",
                            "ann@example.org?cc=eve@evil.org", "ann@exam$ple.org", "o'brien@example.org"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(emailAddressProblem(QString::fromUtf8(bad)).toStdString(), "");
    }
}

TEST(MailAddress, AFieldMayHoldSeveralAddresses)
{
    // emailAddressesIn splits on ";" and ",", trims each piece and drops empty ones. A name with
    // an address in angle brackets stays one item, because splitting does not check addresses. A
    // field holding only blanks and separators gives an empty list.
    const struct {
        const char* field;
        QStringList addresses;
    } cases[] = {
        {"ann@example.org", {"ann@example.org"}},
        {"  ann@example.org  ", {"ann@example.org"}},
        {"ann@example.org; bob@example.org", {"ann@example.org", "bob@example.org"}},
        {"ann@example.org,bob@example.org;;  ,", {"ann@example.org", "bob@example.org"}},
        {"Ann Smith <ann@example.org>", {"Ann Smith <ann@example.org>"}},
        {"  ;  ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(shown(emailAddressesIn(QString::fromUtf8(c.field))), shown(c.addresses));
    }
}

namespace {

// The recipient ("to") and the fields of a mailto: address, decoded.
QMap<QString, QString> mailtoParts(const QString& mailto)
{
    // Splitting at "?", "&" and "=" happens before percent-decoding, so an encoded "&" inside the
    // subject or the recipient never splits a field. A repeated field name keeps its last value,
    // because QMap::insert replaces.
    QMap<QString, QString> parts;
    const QString rest = mailto.mid(QStringLiteral("mailto:").size());
    parts.insert(QStringLiteral("to"), QUrl::fromPercentEncoding(rest.section(QLatin1Char('?'), 0, 0).toLatin1()));
    for (const QString& part : rest.section(QLatin1Char('?'), 1).split(QLatin1Char('&'), Qt::SkipEmptyParts))
        parts.insert(part.section(QLatin1Char('='), 0, 0), QUrl::fromPercentEncoding(part.section(QLatin1Char('='), 1).toLatin1()));
    return parts;
}

}  // namespace

TEST(MailAddress, TheMessageTravelsAsOneEncodedMailtoAddress)
{
    // The subject and body are percent-encoded: a blank as %20, "&" as %26 and a backslash as %5C.
    // Each line feed becomes CR LF (%0D%0A), and a non-ASCII letter becomes its UTF-8 bytes.
    MailMessage m{QStringList{QStringLiteral("ann@example.org")}, QStringLiteral("Subject & more"), QStringLiteral("a\\b\n\u00fc\n"),
                  QStringLiteral("/tmp/x.pdf")};
    const QString url = QStringLiteral("mailto:ann@example.org?subject=Subject%20%26%20more&body=a%5Cb%0D%0A%C3%BC%0D%0A");
    EXPECT_EQ(mailtoAddress(m), url);
    // With the attachment allowed, "--attach" and the path come before the address. When the body
    // and attachment are both empty, the body field and the attachment are left out even though
    // the attachment is allowed.
    EXPECT_EQ(shown(mailArguments(m, true)), shown(QStringList{"--utf8", "--attach", "/tmp/x.pdf", url}));
    EXPECT_EQ(shown(mailArguments(m, false)), shown(QStringList{"--utf8", url}));
    m.body.clear();
    m.attachment.clear();
    EXPECT_EQ(shown(mailArguments(m, true)), shown(QStringList{"--utf8", "mailto:ann@example.org?subject=Subject%20%26%20more"}));
    // Several recipients, separated by commas; each one's own characters encoded.
    m.to = QStringList{QStringLiteral("ann@example.org"), QStringLiteral("o_brien+dogs&co@example.org")};
    EXPECT_EQ(mailtoAddress(m),
              QStringLiteral("mailto:ann@example.org,o_brien%2Bdogs%26co@example.org?subject=Subject%20%26%20more"));
}

TEST(MailBody, LinesAreRightTrimmedAndEndedByALineFeed)
{
    // A line of only blanks becomes empty, a leading tab survives, and the last line gains the
    // line feed it lacked.
    EXPECT_EQ(confirmationBody(QStringLiteral("Title  \n \n\tA\tB \nend")), QStringLiteral("Title\n\n\tA\tB\nend\n"));
}

// ---- Sending, with a stand-in xdg-email -------------------------------------------------------

namespace {

// Puts a folder first on the PATH (or makes it the whole PATH) for as long as it lives.
class PathFirst {
public:
    PathFirst(const QString& folder, bool alone) : old_(qgetenv("PATH"))
    {
        // Either the folder goes before the old PATH, separated by ":", or it becomes the whole
        // PATH. The old value is put back on destruction.
        qputenv("PATH", alone ? QFile::encodeName(folder) : QFile::encodeName(folder) + ':' + old_);
    }
    ~PathFirst() { qputenv("PATH", old_); }

private:
    QByteArray old_;
};

// A stand-in for xdg-email that appends each call's arguments, each ended by a NUL, to a file.
// It exits with the code in exit-code when that file exists, and with 1 for an attachment when
// refuse-attach exists.
class StandIn {
public:
    StandIn()
    {
        const QString calls = dir.filePath(QStringLiteral("calls"));
        // Each call writes a "--call--" marker and then each argument, all NUL-terminated, so
        // arguments holding blanks or line feeds still separate cleanly. The file paths are pasted
        // inside single quotes.
        const QString script = QStringLiteral(
                                   "#!/bin/sh\n"
                                   "printf '%s\\0' '--call--' \"$@\" >> '%1'\n"
                                   "if [ -f '%2' ]; then read code < '%2'; exit \"$code\"; fi\n"
                                   "if [ -f '%3' ]; then\n"
                                   "  for a in \"$@\"; do if [ \"$a\" = --attach ]; then exit 1; fi; done\n"
                                   "fi\n"
                                   "exit 0\n")
                                   .arg(calls, dir.filePath(QStringLiteral("exit-code")),
                                        dir.filePath(QStringLiteral("refuse-attach")));
        // Written under kMailProgram's name in the temporary folder, which PathFirst puts first on
        // the PATH, so the code under test finds this script.
        QFile file(dir.filePath(kMailProgram));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The code is followed by a line feed so that the script's read takes it as a whole line.
    void exitWith(int code) { touch(QStringLiteral("exit-code"), QByteArray::number(code) + '\n'); }
    void refuseAttachments() { touch(QStringLiteral("refuse-attach"), {}); }

    // The arguments of each call, in order.
    std::vector<QStringList> calls() const
    {
        QFile file(dir.filePath(QStringLiteral("calls")));
        std::vector<QStringList> all;
        if (!file.open(QIODevice::ReadOnly))
            return all;
        // For example, "--call--", "a", "b" each ended by NUL split into the marker, "a", "b" and
        // a trailing empty piece. That gives one call holding a, b and the empty piece, which the
        // check below removes.
        for (const QByteArray& arg : file.readAll().split('\0')) {
            if (arg == "--call--")
                all.emplace_back();
            else if (!all.empty())
                all.back() << QString::fromUtf8(arg);
        }
        // The split leaves an empty piece after the last NUL.
        if (!all.empty() && !all.back().isEmpty())
            all.back().removeLast();
        return all;
    }

    QTemporaryDir dir;

private:
    void touch(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// Types into the focused control key by key, each key carrying its text as a keyboard layout
// or input method delivers letters beyond ASCII.
void type(const QString& text)
{
    for (const QChar c : text) {
        // The focus is read again for every key. Key_unknown leaves only the event's text to
        // insert, so letters beyond ASCII arrive as typed text.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(focused, &press);
        QApplication::sendEvent(focused, &release);
    }
}

class Sending : public Confirmation {
protected:
    // The slips written for the mail program are left for it; not the tests'.
    ~Sending() override { QDir(mailAttachmentFolder()).removeRecursively(); }

    // Opens the window on entry 1 as the main window does, and brings it to the front.
    void open()
    {
        // The entry must be current before the window is made. The window must be active for focus
        // and typing to reach it. Messages raised while opening are cleared so that they do not
        // count.
        ASSERT_TRUE(f.dm.TzDbf1.Go(1));
        form = newViewSlipsForm(f.dm, f.prompter);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        f.prompter.clear();
    }

    // Found by object name; the result is null if the window has no such button.
    QPushButton* sendButton() const { return form->findChild<QPushButton*>(QStringLiteral("SendEmail")); }

    // Presses "Send Email" and waits until what it started has ended.
    void send()
    {
        QPushButton* button = sendButton();
        ASSERT_NE(button, nullptr);
        // mouseClick on a hidden button would do nothing, so its visibility is asserted first.
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        // The wait runs the event loop every 5 ms, so the mail program's finish is delivered and
        // running() can fall to zero.
        MailHandOff* handOff = viewSlipsHandOff(*form);
        ASSERT_NE(handOff, nullptr);
        // Not a timing check: the stand-in ends at once; the limit only keeps a fault from hanging.
        const QDeadlineTimer limit(60000);
        while (handOff->running() > 0 && !limit.hasExpired())
            QTest::qWait(5);
        ASSERT_EQ(handOff->running(), 0);
    }

    // standIn is constructed before path, so its folder exists when PATH points at it. Members are
    // destroyed in reverse order, so PATH is restored before the folder goes and the window is
    // closed first.
    StandIn standIn;
    const PathFirst path{standIn.dir.path(), false};
    std::unique_ptr<TListForm> form;
};

}  // namespace

TEST_F(Sending, EveryArgumentArrivesIntact)
{
    // Quotes, shell characters, RTF braces and backslashes, letters of Windows-1252 in the tables
    // and, in the settings and typed into the window, letters outside it.
    const QString club = QStringLiteral("Klub Dvo\u0159\u00e1k & \"Co\"; $HOME `id` {x} \\b \u72ac");
    ASSERT_TRUE(f.dm.settings().setClubName(club));
    setField(f.dm.TzDbf1, 1, "first", QStringLiteral("Zo\u00eb \"Bo\""));
    setField(f.dm.TzDbf1, 1, "last", QStringLiteral("O'Brien; $(id) & `id`"));
    setField(f.dm.TzDbf1, 1, "dog", QStringLiteral("{Rex} \\par C:\\temp $HOME"));
    setField(f.dm.Owners, 1, "email", QStringLiteral("o_brien+dogs&co@example.org"));
    open();

    QTextEdit* text = form->textArea();
    text->setFocus();
    // With the cursor at the end, the typed text continues the secretary line, which is the
    // window's last line.
    text->moveCursor(QTextCursor::End);
    ASSERT_EQ(QApplication::focusWidget(), text);
    type(QStringLiteral("  \u00a1Gr\u00fc\u00df \u0107! "));
    send();

    // The expected body is each listing line right-trimmed and joined by line feeds. The final
    // line feed is chopped so that the typed text continues that last line. The typed text's own
    // trailing blank is gone and a line feed ends the body.
    QString body;
    for (const QString& line : texts())
        body += rtrim(line) + QLatin1Char('\n');
    body.chop(1);
    body += QStringLiteral("  \u00a1Gr\u00fc\u00df \u0107!\n");
    // The owner line puts the entry's first and last names before "&" and the Dogs record's owner2
    // after it.
    ASSERT_TRUE(body.contains(QStringLiteral("Owner:  Zo\u00eb \"Bo\" O'Brien; $(id) & `id` & Bob Jones")));
    ASSERT_TRUE(body.contains(QStringLiteral("CH {Rex} \\par C:\\temp $HOME, RE")));

    const std::vector<QStringList> calls = standIn.calls();
    ASSERT_EQ(calls.size(), 1u);
    // One call with exactly four arguments: the UTF-8 option, "--attach", the PDF path and the
    // mailto: address.
    ASSERT_EQ(calls[0].size(), 4) << shown(calls[0]);
    EXPECT_EQ(calls[0][0], QStringLiteral("--utf8"));
    EXPECT_EQ(calls[0][1], QStringLiteral("--attach"));
    const QString pdf = calls[0][2];
    const QMap<QString, QString> parts = mailtoParts(calls[0][3]);
    EXPECT_EQ(parts.value(QStringLiteral("to")), QStringLiteral("o_brien+dogs&co@example.org"));
    EXPECT_EQ(parts.value(QStringLiteral("subject")), QStringLiteral("Quindle Entry Confirmation - ") + club);
    // In the mailto: address every line feed of the body travels as CR LF.
    EXPECT_EQ(parts.value(QStringLiteral("body")), QString(body).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    EXPECT_TRUE(f.prompter.texts().isEmpty()) << f.prompter.texts().join(QLatin1Char('\n')).toStdString();

    // The slip, as a PDF in this run's folder under the temporary folder, left for the mail program.
    EXPECT_TRUE(pdf.startsWith(QStandardPaths::writableLocation(QStandardPaths::TempLocation) + QLatin1Char('/')));
    EXPECT_EQ(QFileInfo(pdf).absolutePath(), mailAttachmentFolder());
    QFile slip(pdf);
    ASSERT_TRUE(slip.open(QIODevice::ReadOnly));
    EXPECT_TRUE(slip.read(5) == "%PDF-");

    // Sending does not tick "Email Conf Sent".
    EXPECT_FALSE(f.dm.TzDbf1.PeekLogical(f.dm.TzDbf1.FieldNo("emailsent"), 1));
}

TEST_F(Sending, SendingTwiceStartsTheMailProgramTwice)
{
    open();
    send();
    send();
    const std::vector<QStringList> calls = standIn.calls();
    ASSERT_EQ(calls.size(), 2u);
    // Both presses send identical arguments, down to the attachment path.
    EXPECT_EQ(shown(calls[0]), shown(calls[1]));
    EXPECT_EQ(mailtoParts(calls[0].last()).value(QStringLiteral("to")), QStringLiteral("ann@example.org"));
}

TEST_F(Sending, WhatStopsASendIsToldAndStartsNothing)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString message;
    } cases[] = {
        {"secretary's e-mail not set",
         [this] {
             GenDefs::Secretary s = f.dm.settings().secretary();
             s.email = GenDefs::kUnknown;
             ASSERT_TRUE(f.dm.settings().setSecretary(s));
         },
         kNeedSenderText},
        {"owner not in the owners table", [this] { setField(f.dm.TzDbf1, 1, "owner_id", QStringLiteral("00009")); },
         kOwnerNotFoundText},
        {"owner without an e-mail address", [this] { setField(f.dm.Owners, 1, "email", QStringLiteral("   ")); },
         kNoOwnerEmailText},
        {"an address read as an option",
         [this] { setField(f.dm.Owners, 1, "email", QStringLiteral("-oProxyCommand=x@example.org")); },
         refusedAddressText(QStringLiteral("-oProxyCommand=x@example.org"), QStringLiteral("it begins with \"-\""))},
        {"an apostrophe, which xdg-email garbles on its way to Thunderbird",
         [this] { setField(f.dm.Owners, 1, "email", QStringLiteral("o'brien@example.org")); },
         refusedAddressText(QStringLiteral("o'brien@example.org"), emailAddressProblem(QStringLiteral("o'brien@example.org")))},
        {"two addresses, neither usable",
         [this] { setField(f.dm.Owners, 1, "email", QStringLiteral("ann@@example.org; bob")); },
         noAddressUsableText({QStringLiteral("\"ann@@example.org\" (it must hold one \"@\")"),
                              QStringLiteral("\"bob\" (it must hold one \"@\")")})},
        {"no @", [this] { setField(f.dm.Owners, 1, "email", QStringLiteral("ann.example.org")); },
         refusedAddressText(QStringLiteral("ann.example.org"), QStringLiteral("it must hold one \"@\""))},
    };
    // Each case re-runs prepare and restores the owner number and address first, so each blocking
    // condition is the only one present. Each case must raise exactly one message, start no
    // program and leave the window open. Resetting the form closes it before the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        setField(f.dm.TzDbf1, 1, "owner_id", QStringLiteral("00001"));
        setField(f.dm.Owners, 1, "email", QStringLiteral("ann@example.org"));
        c.arrange();
        open();
        send();
        EXPECT_EQ(shown(f.prompter.texts()), shown({c.message}));
        EXPECT_TRUE(standIn.calls().empty());
        EXPECT_TRUE(form->isVisible());
        form.reset();
    }
}

TEST_F(Sending, AFieldWithSeveralAddressesSendsToEachUsableOne)
{
    const struct {
        const char* field;
        QString to;
        QStringList told;
    } cases[] = {
        {"ann@example.org; bob@example.org", QStringLiteral("ann@example.org,bob@example.org"), {}},
        {"ann@example.org, o'brien@example.org ,bob@",
         QStringLiteral("ann@example.org"),
         {leftOutAddressesText({QStringLiteral("ann@example.org")},
                               {QStringLiteral("\"o'brien@example.org\" (%1)")
                                    .arg(emailAddressProblem(QStringLiteral("o'brien@example.org"))),
                                QStringLiteral("\"bob@\" (it needs a name before and after \"@\")")})}},
    };
    // Removing the calls file makes calls() count only this case's sends. Usable addresses go out
    // joined by commas. Refused ones are listed with their reasons in a single message. "bob@"
    // gets a different reason from a piece with no "@" at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        prepare();
        QFile::remove(standIn.dir.filePath(QStringLiteral("calls")));
        setField(f.dm.Owners, 1, "email", QString::fromUtf8(c.field));
        open();
        send();
        const std::vector<QStringList> calls = standIn.calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(mailtoParts(calls[0].last()).value(QStringLiteral("to")), c.to);
        EXPECT_EQ(shown(f.prompter.texts()), shown(c.told));
        form.reset();
    }
}

TEST_F(Sending, AMissingMailProgramIsTold)
{
    QTemporaryDir empty;
    // An empty folder as the whole PATH means no mail program can be found. This PathFirst is
    // destroyed before the fixture's, so PATH is restored in the right order.
    const PathFirst only(empty.path(), true);
    open();
    send();
    EXPECT_EQ(shown(f.prompter.texts()), shown({mailNotInstalledText()}));
}

TEST_F(Sending, AFailedHandOffIsToldAfterATryWithoutTheAttachment)
{
    // With every call exiting 3, the send is tried once with the attachment and once without it.
    // Only then is the failure reported, with the exit code.
    standIn.exitWith(3);
    open();
    send();
    const std::vector<QStringList> calls = standIn.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].contains(QStringLiteral("--attach")));
    EXPECT_FALSE(calls[1].contains(QStringLiteral("--attach")));
    EXPECT_EQ(shown(f.prompter.texts()), shown({mailFailedText(3)}));
}

TEST_F(Sending, AMailProgramRefusingTheAttachmentGetsTheMessageWithoutIt)
{
    // Only calls carrying "--attach" fail, so the retry succeeds. It must hold the same arguments
    // minus the option and its path, which is why two items are removed. The user is told that the
    // slip was not attached.
    standIn.refuseAttachments();
    open();
    send();
    const std::vector<QStringList> calls = standIn.calls();
    ASSERT_EQ(calls.size(), 2u);
    QStringList withoutAttachment = calls[0];
    const qsizetype at = withoutAttachment.indexOf(QStringLiteral("--attach"));
    ASSERT_GT(at, 0);
    withoutAttachment.remove(at, 2);
    EXPECT_EQ(shown(calls[1]), shown(withoutAttachment));
    EXPECT_EQ(shown(f.prompter.texts()), shown({mailNotAttachedText()}));
}

// The real xdg-email, handing its mailto: address to a recorder named by $MAILER: what the mail
// program is given. Lines go in with line feeds and come out as CR LF, none doubled.
TEST_F(Confirmation, TheRealXdgEmailPassesTheMessageOnWhole)
{
    // Skipped rather than failed on machines without xdg-email.
    if (QStandardPaths::findExecutable(kMailProgram).isEmpty())
        GTEST_SKIP() << "xdg-email (xdg-utils) is not installed";
    QTemporaryDir dir;
    const QString url = dir.filePath(QStringLiteral("url"));
    const QString recorder = dir.filePath(QStringLiteral("mailer"));
    {
        QFile file(recorder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The recorder saves only its first argument, the mailto: address xdg-email passes to a
        // program named by MAILER.
        file.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(url).toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray oldMailer = qgetenv("MAILER");
    qputenv("MAILER", QFile::encodeName(recorder));

    // Backslashes too: the message goes as an encoded mailto: address, which xdg-email's echo
    // leaves alone.
    const QString club = QStringLiteral("Klub Dvo\u0159\u00e1k & \"Co\"; $HOME `id` {x} \\par C:\\new \u72ac");
    ASSERT_TRUE(f.dm.settings().setClubName(club));
    setField(f.dm.TzDbf1, 1, "last", QStringLiteral("O'Brien & Zo\u00eb; $(id)"));
    // The first line's trailing blanks go, the tab and backslashes stay, the empty line stays
    // empty and the last line gains its line ending. Every line feed arrives as CR LF and none is
    // doubled.
    const QString text = QStringLiteral("Line one  \n\tTabbed \\c \\n\n\nLast \u0107");
    MailHandOff handOff(f.prompter);
    bool reached = false;
    // reached records the ok value the hand-off reports when it ends.
    handOff.setOnFinished([&reached](bool ok) { reached = ok; });
    f.dm.TzDbf1.Go(1);
    // A true result means the hand-off started; the loop below waits for it to end.
    ASSERT_TRUE(sendConfirmation(f.dm, 1, text, f.prompter, handOff));
    const QDeadlineTimer limit(60000);
    while (handOff.running() > 0 && !limit.hasExpired())
        QTest::qWait(5);
    // MAILER is restored before any assertion can return early, so a failure never leaves it
    // pointing at the removed temporary folder.
    if (oldMailer.isNull())
        qunsetenv("MAILER");
    else
        qputenv("MAILER", oldMailer);
    QDir(mailAttachmentFolder()).removeRecursively();
    ASSERT_EQ(handOff.running(), 0);
    EXPECT_TRUE(reached) << f.prompter.texts().join(QLatin1Char('\n')).toStdString();

    QFile file(url);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The recorded address is percent-encoded ASCII, so reading it as Latin-1 loses nothing.
    const QString mailto = QString::fromLatin1(file.readAll());
    ASSERT_TRUE(mailto.startsWith(QStringLiteral("mailto:ann@example.org?"))) << mailto.toStdString();
    const QMap<QString, QString> parts = mailtoParts(mailto);
    EXPECT_EQ(parts.value(QStringLiteral("subject")), QStringLiteral("Quindle Entry Confirmation - ") + club);
    EXPECT_EQ(parts.value(QStringLiteral("body")), QStringLiteral("Line one\r\n\tTabbed \\c \\n\r\n\r\nLast \u0107\r\n"));
    // xdg-email carries the attachment as an attach field of the address, pointing at the PDF.
    EXPECT_TRUE(parts.value(QStringLiteral("attach")).endsWith(QStringLiteral(".pdf")));
}

namespace {

// Sets environment variables, a null value unsetting one, for as long as it lives.
class Environment {
public:
    explicit Environment(const std::vector<std::pair<const char*, QByteArray>>& values)
    {
        // Whether each variable was set is recorded, with a null value standing for unset.
        // Restoring in reverse order means a name given twice ends with the value it had before
        // the first change.
        for (const auto& [name, value] : values) {
            old_.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
            set(name, value);
        }
    }
    ~Environment()
    {
        for (auto it = old_.rbegin(); it != old_.rend(); ++it)
            set(it->first, it->second);
    }
    // Copying is refused, so each saved value is restored exactly once.
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    static void set(const char* name, const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    std::vector<std::pair<const char*, QByteArray>> old_;
};

// Writes an executable shell script.
void writeScript(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

// The real xdg-email, on the two ways it reaches a mail program: a program named by $MAILER gets
// the mailto: address as it is; Thunderbird, set as the desktop's mail program, gets the
// recipients decoded into a "to='...'" field of its own. Every recipient of a field holding two
// arrives whole on both.
TEST_F(Confirmation, TheRealXdgEmailHandsOnEveryRecipient)
{
    if (QStandardPaths::findExecutable(kMailProgram).isEmpty())
        GTEST_SKIP() << "xdg-email (xdg-utils) is not installed";
    setField(f.dm.Owners, 1, "email", QStringLiteral("ann@example.org; bob.o_brien+dogs@example.org"));
    // The two addresses of the field, in the comma-joined form both ways must deliver.
    const QString both = QStringLiteral("ann@example.org,bob.o_brien+dogs@example.org");

    QTemporaryDir dir;
    const QString got = dir.filePath(QStringLiteral("got"));
    // A recorder of its arguments, each ended by a NUL.
    const QString recorder = QStringLiteral("#!/bin/sh\nprintf '%s\\0' \"$@\" > '%1'\n").arg(got);
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("config")));
    // The desktop entry and mimeapps.list make the thunderbird script the mailto handler. This is
    // found through the temporary XDG config and data homes.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("data/applications")));
    writeScript(dir.filePath(QStringLiteral("bin/mailer")), recorder);
    writeScript(dir.filePath(QStringLiteral("bin/thunderbird")), recorder);
    {
        QFile desktop(dir.filePath(QStringLiteral("data/applications/thunderbird.desktop")));
        ASSERT_TRUE(desktop.open(QIODevice::WriteOnly));
        desktop.write("[Desktop Entry]\nType=Application\nName=Thunderbird\nExec=thunderbird %u\n"
                      "MimeType=x-scheme-handler/mailto;\n");
        QFile apps(dir.filePath(QStringLiteral("config/mimeapps.list")));
        ASSERT_TRUE(apps.open(QIODevice::WriteOnly));
        apps.write("[Default Applications]\nx-scheme-handler/mailto=thunderbird.desktop\n");
    }
    // No desktop of the test machine's own may choose the way.
    std::vector<std::pair<const char*, QByteArray>> common{
        {"PATH", QFile::encodeName(dir.filePath(QStringLiteral("bin"))) + ':' + qgetenv("PATH")},
        {"XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config")))},
        {"XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data")))},
        {"XDG_CURRENT_DESKTOP", {}}, {"DESKTOP_SESSION", {}}, {"KDE_FULL_SESSION", {}},
        {"GNOME_DESKTOP_SESSION_ID", {}}, {"MATE_DESKTOP_SESSION_ID", {}}};

    const struct {
        const char* way;
        QByteArray mailer;
        std::function<void(const QStringList&)> check;
    } cases[] = {
        {"a mail program named by $MAILER", QFile::encodeName(dir.filePath(QStringLiteral("bin/mailer"))),
         [&](const QStringList& args) {
             ASSERT_EQ(args.size(), 1) << shown(args);
             EXPECT_EQ(mailtoParts(args[0]).value(QStringLiteral("to")), both);
         }},
        {"Thunderbird as the desktop's mail program", {},
         [&](const QStringList& args) {
             ASSERT_EQ(args.size(), 2) << shown(args);
             EXPECT_EQ(args[0], QStringLiteral("-compose"));
             EXPECT_TRUE(args[1].startsWith(QStringLiteral("to='") + both + QStringLiteral(",',"))) << shown(args);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        // Removing the file stops the previous way's result from passing for this one.
        QFile::remove(got);
        std::vector<std::pair<const char*, QByteArray>> values = common;
        values.emplace_back("MAILER", c.mailer);
        // The variables are set for this way only and restored at the end of each loop pass.
        const Environment environment(values);
        MailHandOff handOff(f.prompter);
        bool reached = false;
        handOff.setOnFinished([&reached](bool ok) { reached = ok; });
        ASSERT_TRUE(sendConfirmation(f.dm, 1, QStringLiteral("Text"), f.prompter, handOff));
        const QDeadlineTimer limit(60000);
        while (handOff.running() > 0 && !limit.hasExpired())
            QTest::qWait(5);
        ASSERT_EQ(handOff.running(), 0);
        EXPECT_TRUE(reached) << f.prompter.texts().join(QLatin1Char('\n')).toStdString();
        QFile file(got);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList args;
        for (const QByteArray& arg : file.readAll().split('\0'))
            args << QString::fromUtf8(arg);
        // Drops the empty piece after the final NUL.
        args.removeLast();
        c.check(args);
    }
    // The PDFs the sends wrote are left in the attachment folder, so it is removed here.
    QDir(mailAttachmentFolder()).removeRecursively();
}
