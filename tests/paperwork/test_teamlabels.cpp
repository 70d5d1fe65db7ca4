/*
 * Tests the team-number and check-in label paperwork from show data to PDF. A ShowPlan of entries,
 * mostly made with dogOf, is loaded by ShowFixture into show.dm. buildTeamLabels and
 * buildCheckInLabels turn the live entries into records, and layTeamLabel and layCheckInLabel
 * place one record's texts on a Page. printTeamLabels and printCheckInLabels spread records over
 * the slots of a LabelSheet and return a LabelRun holding the page model, while writeLabelsPdf
 * runs the whole path to a file. Answers to confirm prompts are queued on show.prompter before the
 * build that asks, and the LabelTextFit tests check that shrinking and cutting keep every text on
 * its label.
 */
#include "DrawnText.h"
#include "PdfWords.h"
#include "ShowFixture.h"
#include "paperwork/labels/Uteamlabels.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds one entry on top of entry() and fills the fields the label code reads. For team "12" and
// dog "Rex" the call name is "Rex" and the registration number is "R-01-00002", while team "3"
// with dog "Bramble" gives "Bra" and "R-01-00003".
EntrySpec dogOf(const QString& team, const QString& first, const QString& last, const QString& dog,
                const QStringList& classes, bool deleted = false)
{
    EntrySpec e = entry(team, last, classes);
    e.first = first;
    e.dog = dog;
    e.callname = dog.left(3);
    // Only the team's last character is appended, so teams "21" and "31" both get "R-01-00001",
    // and an empty team leaves "R-01-0000".
    e.reg = QStringLiteral("R-01-0000") + team.right(1);
    e.deleted = deleted;
    return e;
}

// Three live entries and a deleted one that would sort first by name.
ShowPlan smallShow()
{
    ShowPlan plan;
    plan.days = 3;
    // Team 3 has classes on days 1 and 3, team 1 only on day 2 and team 2 only on day 1; the
    // deleted team 4 belongs to Able.
    plan.entries = {dogOf("3", "Ann", "Baker", "Bramble", {"D1L1AR1", "D3L1AR1"}),
                    dogOf("1", "Bob", "Cole", "Cider", {"D2J1R1"}),
                    dogOf("2", "Cy", "Adams", "Acorn", {"D1LPR1"}),
                    dogOf("4", "Al", "Able", "Ghost", {"D1L1AR1"}, true)};
    return plan;
}

// Collects each record's armband with the padding trimmed, so padded numbers such as "2    "
// compare equal to plain "2".
QStringList teams(const std::vector<TeamLabelRecord>& records)
{
    QStringList out;
    for (const TeamLabelRecord& r : records)
        out << r.armband.trimmed();
    return out;
}

// Thin alias for findText; the tests below expect it to return null when no text on the page
// matches.
const TextItem* textAt(const Page& page, const QString& text)
{
    return findText(page, text);
}

}  // namespace

TEST(TeamLabels, RecordsFollowOrderAndDayChoiceAndLeaveDeletedEntriesOut)
{
    // The expected lists come from smallShow. Owner order is Adams, Baker, Cole, giving 2, 3, 1.
    // EachDayEntered repeats 3 because Baker is entered on days 1 and 3, and OneDay on day 2
    // leaves only Cole's 1. The deleted team 4 never appears.
    struct Case {
        const char* name;
        TeamLabelOrder order;
        TeamLabelCount count;
        int day;
        QStringList expected;
    } const cases[] = {
        {"by owner", TeamLabelOrder::ByOwner, TeamLabelCount::OnePerEntry, 1, {"2", "3", "1"}},
        {"numerical", TeamLabelOrder::Numerical, TeamLabelCount::OnePerEntry, 1, {"1", "2", "3"}},
        {"each day entered", TeamLabelOrder::ByOwner, TeamLabelCount::EachDayEntered, 1, {"2", "3", "3", "1"}},
        {"day 1 only", TeamLabelOrder::Numerical, TeamLabelCount::OneDay, 1, {"2", "3"}},
        {"day 2 only", TeamLabelOrder::Numerical, TeamLabelCount::OneDay, 2, {"1"}},
        {"day 3 only", TeamLabelOrder::ByOwner, TeamLabelCount::OneDay, 3, {"3"}},
    };
    // All six cases share one fixture, so each build has to leave the data in a state the next
    // build can start from.
    ShowFixture show(smallShow());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelOptions options;
        options.order = c.order;
        options.count = c.count;
        options.day = c.day;
        EXPECT_EQ(teams(buildTeamLabels(show.dm, options)), c.expected);
    }
    // After the builds, the entry table's current tag is expected to read NAME in any letter case,
    // and a virtarm.dbf file is expected in the program-data folder.
    EXPECT_EQ(QString::fromStdString(show.dm.TzDbf1.CurrentTag()).toUpper(), QStringLiteral("NAME"));
    EXPECT_TRUE(QFileInfo::exists(show.dm.folders().programData() + QStringLiteral("virtarm.dbf")));
}

TEST(TeamLabels, OnlyTheChosenFieldsAreFilled)
{
    ShowFixture show(smallShow());
    LabelOptions options;
    // Numerical order puts team 1, Cole's Cider, first. Record 0 therefore shows the call name
    // "Cid" that dogOf cut from "Cider", an empty registration number because regNumber is off,
    // and the owner as first name, a space and last name.
    options.order = TeamLabelOrder::Numerical;
    options.callName = true;
    options.regNumber = false;
    options.ownerName = true;
    const std::vector<TeamLabelRecord> records = buildTeamLabels(show.dm, options);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].callname, QStringLiteral("Cid"));
    EXPECT_EQ(records[0].reg, QString());
    EXPECT_EQ(records[0].owner, QStringLiteral("Bob Cole"));
}

TEST(TeamLabels, LayoutsPlaceEachFieldWhereTheStockWantsIt)
{
    // The armband comes padded to five characters, and the expectations search for it with that
    // padding intact.
    const TeamLabelRecord record{QStringLiteral("12   "), QStringLiteral("R-01-00012"), QStringLiteral("Rex"),
                                 QStringLiteral("Ann Baker")};
    struct Expected {
        QString text;
        double x, y;  // y only for texts placed by their top
        double points;
        bool bold;
        Qt::Alignment align;
    };
    struct Case {
        const char* name;
        LabelStockId stock;
        TeamLabelOrder order;
        bool callName, reg, owner;
        std::vector<Expected> items;
    } const cases[] = {
        {"address, all fields", LabelStockId::Avery5160, TeamLabelOrder::ByOwner, true, true, true,
         {{"Rex", 2.4, 2.1, 8, false, Qt::AlignLeft},
          {"R-01-00012", 63.8, 1.9, 8, false, Qt::AlignRight},
          {"12   ", 5.3, -1, 38, true, Qt::AlignHCenter},
          {"Ann Baker", 64.0, 20.1, 8, false, Qt::AlignRight}}},
        {"shipping, all fields", LabelStockId::Avery5163, TeamLabelOrder::Numerical, true, true, true,
         {{"Rex", 6.1, 2.6, 10, false, Qt::AlignLeft},
          {"R-01-00012", 97.9, 2.6, 10, false, Qt::AlignRight},
          {"12   ", 4.0, -1, 90, true, Qt::AlignHCenter},
          {"Ann Baker", 95.0, 43.9, 10, false, Qt::AlignRight}}},
        {"address, number alone", LabelStockId::Avery5160, TeamLabelOrder::Numerical, false, false, false,
         {{"12   ", 4.8, -1, 54, true, Qt::AlignHCenter}}},
        {"address by owner, number alone stays normal size", LabelStockId::Avery5160, TeamLabelOrder::ByOwner, false,
         false, false,
         {{"12   ", 5.3, -1, 38, true, Qt::AlignHCenter}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelOptions options;
        options.stock = c.stock;
        options.order = c.order;
        options.callName = c.callName;
        options.regNumber = c.reg;
        options.ownerName = c.owner;
        // Fields that are switched off are blanked on the record too, as buildTeamLabels leaves
        // them, so layTeamLabel gets the same inputs it gets in a real run.
        TeamLabelRecord shown = record;
        if (!c.callName)
            shown.callname.clear();
        if (!c.reg)
            shown.reg.clear();
        if (!c.owner)
            shown.owner.clear();
        Page label;
        layTeamLabel(label, shown, options);
        // Blank fields must produce no item, so the item count equals the expected list's length.
        // On the address stock the number alone grows from 38 pt to 54 pt in numerical order but
        // keeps 38 pt in owner order.
        ASSERT_EQ(label.items.size(), c.items.size());
        for (const Expected& e : c.items) {
            SCOPED_TRACE(e.text.toStdString());
            const TextItem* item = textAt(label, e.text);
            ASSERT_NE(item, nullptr);
            EXPECT_NEAR(item->posMm.x(), e.x, 0.01);
            // A negative y marks a text whose top is not checked; here that is the team number in
            // every case.
            if (e.y >= 0) {
                EXPECT_NEAR(item->posMm.y(), e.y, 0.01);
            }
            EXPECT_EQ(item->pointSize, e.points);
            EXPECT_EQ(item->bold, e.bold);
            EXPECT_EQ(item->align, e.align);
            // Every label text is expected in Arial.
            EXPECT_EQ(item->family, QStringLiteral("Arial"));
        }
    }
}

TEST(TeamLabels, StartSlotIsHonouredOnTheShippingStock)
{
    ShowFixture show(smallShow());
    LabelOptions options;
    options.stock = LabelStockId::Avery5163;
    // Slot 10 is the last slot of a shipping sheet, as the expected placements show. The first
    // label lands at {5, 2}, and the next two start page 1 at {1, 1} and {1, 2}, so slots are
    // counted along a row before moving down.
    options.startButton = 10;
    LabelSheet sheet(labelStockFor(LabelKind::TeamNumbers, options));
    const LabelRun run = printTeamLabels(buildTeamLabels(show.dm, options), options, sheet);
    ASSERT_EQ(run.placed.size(), 3u);
    EXPECT_EQ(run.placed[0].page, 0);
    EXPECT_EQ(run.placed[0].slot, (LabelSlot{5, 2}));
    EXPECT_EQ(run.placed[1].page, 1);
    EXPECT_EQ(run.placed[1].slot, (LabelSlot{1, 1}));
    EXPECT_EQ(run.placed[2].slot, (LabelSlot{1, 2}));
    EXPECT_EQ(run.model.pageCount(), 2);
    // The number of the label in slot 10 sits in the box of the shipping layout, moved to the slot.
    const TextItem* number = findText(run.model.pages[0], QStringLiteral("2    "));
    ASSERT_NE(number, nullptr);
    // 110.3 is the slot's left edge and 4.0 the number's x in the shipping layout, the same 4.0
    // the layout test expects for that stock.
    EXPECT_NEAR(number->posMm.x(), 110.3 + 4.0, 0.01);
    // Once every record is placed, the run's end text is expected to be "All Done!".
    EXPECT_EQ(run.endText(), QStringLiteral("All Done!"));
}

TEST(TeamLabels, CountTexts)
{
    // Two spaces separate the count from "Records". countSheets rounds up: 30 records on 30-slot
    // sheets need 1 sheet, 31 need 2, and 11 on 10-slot sheets need 2. labelSheetsText uses
    // "sheet" for one and "sheets" for more.
    EXPECT_EQ(labelRecordsText(31), QStringLiteral("31  Records"));
    EXPECT_EQ(labelSheetsText(countSheets(30, 30)), QStringLiteral("1 sheet"));
    EXPECT_EQ(labelSheetsText(countSheets(31, 30)), QStringLiteral("2 sheets"));
    EXPECT_EQ(labelSheetsText(countSheets(11, 10)), QStringLiteral("2 sheets"));
}

TEST(CheckInLabels, OneLabelPerOwnerRunWithItsFirstFiveDogs)
{
    // Jo Smith's seven dogs get teams 11 to 17; only the first five are expected on the label, so
    // Dog6 and Dog7 are left off.
    ShowPlan plan;
    // Seven dogs of one owner, entered in an order that is not their name order on purpose.
    for (int i = 1; i <= 7; ++i)
        plan.entries.push_back(dogOf(QString::number(10 + i), "Jo", "Smith", QStringLiteral("Dog%1").arg(i), {"D1L1AR1"}));
    plan.entries.push_back(dogOf("21", "Al", "Adams", "Ace", {"D1L1AR1"}));
    // Ash is deleted, so Adams's label is expected to carry only Ace.
    plan.entries.push_back(dogOf("22", "Al", "Adams", "Ash", {"D1L1AR1"}, true));
    // A second owner of the same name: adjacent in name order, so merged into one label.
    plan.entries.push_back(dogOf("31", "Bea", "Moore", "Mint", {"D1L1AR1"}));
    plan.entries.push_back(dogOf("32", "Bea", "Moore", "Moss", {"D1L1AR1"}));
    plan.entries.back().ownerId = QStringLiteral("00099");
    ShowFixture show(plan);

    const std::optional<std::vector<CheckInLabelRecord>> labels = buildCheckInLabels(show.dm);
    ASSERT_TRUE(labels.has_value());
    // Labels come in last-name order. Each dog line puts the team in five columns and then two
    // spaces before the dog's name, and the unused ones of the five lines stay empty strings.
    const std::vector<CheckInLabelRecord> expected = {
        {"Adams, Al", {"21     Ace", "", "", "", ""}},
        {"Moore, Bea", {"31     Mint", "32     Moss", "", "", ""}},
        {"Smith, Jo", {"11     Dog1", "12     Dog2", "13     Dog3", "14     Dog4", "15     Dog5"}},
    };
    EXPECT_EQ(*labels, expected);
    // No prompt is expected when every entry has a team number.
    EXPECT_TRUE(show.prompter.shown().empty());

    LabelSheet sheet(LabelStockId::Avery5160);
    // From slot 1 the three labels share the row whose top is 12.7. Moore's label is second, at
    // left edge 74.6, with its owner text 4.0 across and 2.6 down. Smith's fifth dog line is on
    // the third label at 144.4, 5.0 across and 20.4 down, 7 pt and 58.7 mm wide.
    const LabelRun run = printCheckInLabels(*labels, 1, sheet);
    ASSERT_EQ(run.model.pageCount(), 1);
    const Page& page = run.model.pages[0];
    // Blank dog lines are not printed: 1 + 1, 1 + 2 and 1 + 5 texts.
    EXPECT_EQ(count<TextItem>(page), 2 + 3 + 6);
    const TextItem* owner = findText(page, QStringLiteral("Moore, Bea"));
    ASSERT_NE(owner, nullptr);
    EXPECT_NEAR(owner->posMm.x(), 74.6 + 4.0, 0.01);
    EXPECT_NEAR(owner->posMm.y(), 12.7 + 2.6, 0.01);
    EXPECT_TRUE(owner->bold);
    EXPECT_EQ(owner->pointSize, 12);
    const TextItem* fifth = findText(page, QStringLiteral("15     Dog5"));
    ASSERT_NE(fifth, nullptr);
    EXPECT_NEAR(fifth->posMm.x(), 144.4 + 5.0, 0.01);
    EXPECT_NEAR(fifth->posMm.y(), 12.7 + 20.4, 0.01);
    EXPECT_EQ(fifth->pointSize, 7);
    EXPECT_NEAR(fifth->widthMm, 58.7, 0.01);
}

TEST(CheckInLabels, MissingTeamNumberAsksWhetherToGoOn)
{
    struct Case {
        bool yes;
        bool built;
    } const cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yes);
        ShowPlan plan;
        // Records 2 and 3 both lack a team number, yet the prompt is expected only once and names
        // Rec # 2, the first of them.
        plan.entries = {dogOf("1", "Al", "Adams", "Ace", {"D1L1AR1"}), dogOf("", "Bo", "Brown", "Bolt", {"D1L1AR1"}),
                        dogOf("", "Cy", "Cole", "Cub", {"D1L1AR1"})};
        ShowFixture show(plan);
        show.prompter.answerConfirm(c.yes);
        const std::optional<std::vector<CheckInLabelRecord>> labels = buildCheckInLabels(show.dm);
        EXPECT_EQ(labels.has_value(), c.built);
        if (labels) {
            EXPECT_EQ(labels->size(), 3u);
        }
        EXPECT_EQ(show.prompter.count(QStringLiteral(" Missing Team Numbers! Rec # 2\r\n  Continue with creating Labels?")),
                  1);
        // Checks that the single queued answer was used up by that one prompt.
        EXPECT_TRUE(show.prompter.allAnswersUsed());
    }
}

TEST(TeamAndCheckInLabels, WrittenAsPdfWithOnePagePerSheet)
{
    // The test fails rather than skips when the poppler tools are missing.
    if (!pdfToolsPresent())
        GTEST_FAIL() << "pdftotext and pdfinfo are needed (package poppler-utils)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ShowPlan plan;
    // Owners run from Owner01 to Owner12, zero-padded so that name order matches number order.
    // Each owner has one dog, so check-in also makes twelve labels.
    for (int i = 1; i <= 12; ++i)
        plan.entries.push_back(
            dogOf(QString::number(100 + i), "Ann", QStringLiteral("Owner%1").arg(i, 2, 10, QLatin1Char('0')),
                  QStringLiteral("Dog%1").arg(i), {"D1L1AR1"}));
    ShowFixture show(plan);

    struct Case {
        const char* name;
        LabelKind kind;
        LabelStockId stock;
        int startButton;
        QString pages;
    } const cases[] = {
        {"team, address stock, one sheet", LabelKind::TeamNumbers, LabelStockId::Avery5160, 1, "1"},
        {"team, shipping stock from slot 1", LabelKind::TeamNumbers, LabelStockId::Avery5163, 1, "2"},
        {"team, shipping stock from slot 9", LabelKind::TeamNumbers, LabelStockId::Avery5163, 9, "2"},
        {"team, shipping stock from slot 10", LabelKind::TeamNumbers, LabelStockId::Avery5163, 10, "3"},
        {"check-in from slot 25", LabelKind::CheckIn, LabelStockId::Avery5160, 25, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelOptions options;
        options.stock = c.stock;
        options.startButton = c.startButton;
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        // An empty returned string means the file was written without error.
        EXPECT_EQ(writeLabelsPdf(show.dm, c.kind, options, path), QString());
        EXPECT_EQ(pdfInfo(path, QStringLiteral("Pages")), c.pages);
        EXPECT_EQ(pdfInfo(path, QStringLiteral("Title")), labelDocumentTitle(c.kind));
    }
    // The check-in owner line reads "Owner12, Ann", so pdftotext yields the word "Owner12," with
    // its comma; the last owner is expected on page 1 of the word list.
    const std::vector<PdfWord> words = pdfWords(dir.filePath(QStringLiteral("check-in from slot 25.pdf")));
    bool found = false;
    for (const PdfWord& w : words)
        found = found || (w.text == QStringLiteral("Owner12,") && w.page == 1);
    EXPECT_TRUE(found);
}

TEST(CheckInLabels, PdfIsNotWrittenWhenTheSecretaryStops)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ShowPlan plan;
    plan.entries = {dogOf("", "Al", "Adams", "Ace", {"D1L1AR1"})};
    ShowFixture show(plan);
    // The only entry has no team, so declining the prompt leaves no records. writeLabelsPdf must
    // then return the message and must not create the file.
    show.prompter.answerConfirm(false);
    const QString path = dir.filePath(QStringLiteral("checkin.pdf"));
    EXPECT_EQ(writeLabelsPdf(show.dm, LabelKind::CheckIn, {}, path), QStringLiteral("No Records Created!!!!"));
    EXPECT_FALSE(QFileInfo::exists(path));
}

namespace {

// The longest names the entry table holds: 25 + 25 characters of owner, 45 of dog, 20 of call
// name, 12 of registration number, 5 of team number.
const QString kLongFirst = QStringLiteral("Maximiliana-Josephine Ann");
const QString kLongLast = QStringLiteral("Featherstonehaugh-Worthin");
const QString kLongDog = QStringLiteral("MACH Wyndwhistle Wonderful Worrywart Wexfords");
const QString kLongCallName = QStringLiteral("Wexford Whirlwind Wy");
const QString kLongReg = QStringLiteral("R-01-0000001");

// An owner of five dogs with the longest names there are, between two owners of short names,
// so the long labels have neighbours on the sheet.
ShowPlan longNamesShow()
{
    ShowPlan plan;
    plan.entries.push_back(dogOf("10", "Al", "Able", "Ace", {"D1L1AR1"}));
    // Teams 88881 to 88885 use all five team characters. Each dog name is the first 44 characters
    // of kLongDog plus the loop digit, which fills all 45 characters and keeps the five names
    // distinct.
    for (int i = 1; i <= kCheckInDogsPerLabel; ++i) {
        EntrySpec e = dogOf(QStringLiteral("8888%1").arg(i), kLongFirst, kLongLast,
                            kLongDog.left(44) + QString::number(i), {"D1L1AR1"});
        // Replaces dogOf's short call name and registration number with the longest ones.
        e.callname = kLongCallName;
        e.reg = kLongReg;
        plan.entries.push_back(e);
    }
    plan.entries.push_back(dogOf("20", "Zoe", "Zane", "Zip", {"D1L1AR1"}));
    return plan;
}

}  // namespace

TEST(LabelTextFit, EveryTextOfTheLongestNamesStaysOnItsOwnLabel)
{
    struct Case {
        const char* name;
        LabelKind kind;
        LabelStockId stock;
        TeamLabelOrder order;
        bool fields;  // call name, registration number and owner on the team label
        // Check-in labels go Able, then the long owner, then Zane. Starting at slot 1 puts the
        // long owner in slot 2 and starting at slot 2 puts it in slot 3, so both the middle and
        // the right column are tried.
        int startButton;
    } const cases[] = {
        {"team, address stock, all fields", LabelKind::TeamNumbers, LabelStockId::Avery5160, TeamLabelOrder::ByOwner,
         true, 2},
        {"team, shipping stock, all fields", LabelKind::TeamNumbers, LabelStockId::Avery5163, TeamLabelOrder::ByOwner,
         true, 2},
        {"team, address stock, number alone", LabelKind::TeamNumbers, LabelStockId::Avery5160,
         TeamLabelOrder::Numerical, false, 2},
        {"check-in, middle column", LabelKind::CheckIn, LabelStockId::Avery5160, TeamLabelOrder::ByOwner, true, 1},
        {"check-in, right column", LabelKind::CheckIn, LabelStockId::Avery5160, TeamLabelOrder::ByOwner, true, 2},
    };
    ShowFixture show(longNamesShow());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelOptions options;
        options.stock = c.stock;
        options.order = c.order;
        // One switch turns the call name, registration number and owner fields on or off together.
        options.callName = options.regNumber = options.ownerName = c.fields;
        options.startButton = c.startButton;
        LabelSheet sheet(labelStockFor(c.kind, options));
        LabelRun run;
        if (c.kind == LabelKind::TeamNumbers) {
            run = printTeamLabels(buildTeamLabels(show.dm, options), options, sheet);
        } else {
            const std::optional<std::vector<CheckInLabelRecord>> labels = buildCheckInLabels(show.dm);
            ASSERT_TRUE(labels.has_value());
            run = printCheckInLabels(*labels, c.startButton, sheet);
        }
        ASSERT_FALSE(run.model.pages.empty());
        int texts = 0;
        for (const Page& page : run.model.pages) {
            for (const PageItem& item : page.items) {
                const auto* text = std::get_if<TextItem>(&item);
                if (!text)
                    continue;
                ++texts;
                SCOPED_TRACE(text->text.toStdString());
                // Finds the slot that contains the text's position; an empty rect means the text
                // lies on no label at all.
                const QRectF label = slotHolding(sheet.stock(), text->posMm);
                ASSERT_FALSE(label.isEmpty()) << "placed off every label";
                EXPECT_TRUE(staysOnLabel(*text, label, kLabelInsetMm)) << "drawn at " << drawnRectMm(*text).left()
                                                                       << ".." << drawnRectMm(*text).right();
                EXPECT_GE(text->pointSize, kLabelMinPointSize);
                EXPECT_FALSE(text->text.isEmpty());
            }
        }
        // Nothing was dropped: team labels carry 4 texts (or the number alone) for each of the
        // 7 entries; check-in labels 1 + 1, 1 + 5 and 1 + 1.
        const int expected = c.kind == LabelKind::CheckIn ? 10 : (c.fields ? 4 : 1) * 7;
        EXPECT_EQ(texts, expected);
    }
}

TEST(LabelTextFit, ShortTextsKeepTheirSizeLongOnesShrinkAndOnlyTheLongestAreCut)
{
    enum class Fit { Kept, Shrunk, Cut };
    enum Field { CallName, Reg, Number, Owner, DogLine };
    // 52 capital Ws, used whole for the cases expected to be cut and shortened to 30 or 40 for
    // registration numbers that only shrink.
    const QString wide = QString(52, QLatin1Char('W'));
    const QString longOwner = kLongFirst + QLatin1Char(' ') + kLongLast;
    const QString longCheckInOwner = kLongLast + QStringLiteral(", ") + kLongFirst;
    struct Case {
        const char* name;
        LabelKind kind;
        LabelStockId stock;
        Field field;
        QString text;
        double designedPt;
        double roomMm;  // from the layout's position to the label's edge less the inset, or the box
        Fit fit;
    } const cases[] = {
        {"address: short owner", LabelKind::TeamNumbers, LabelStockId::Avery5160, Owner, "Ann Baker", 8, 62.0,
         Fit::Kept},
        {"address: 25 + 25 owner", LabelKind::TeamNumbers, LabelStockId::Avery5160, Owner, longOwner, 8, 62.0,
         Fit::Shrunk},
        {"address: owner of capital Ws", LabelKind::TeamNumbers, LabelStockId::Avery5160, Owner, wide, 8, 62.0,
         Fit::Cut},
        {"address: longest call name", LabelKind::TeamNumbers, LabelStockId::Avery5160, CallName, kLongCallName, 8,
         62.3, Fit::Kept},
        {"address: call name of capital Ws", LabelKind::TeamNumbers, LabelStockId::Avery5160, CallName, wide, 8, 62.3,
         Fit::Cut},
        {"address: registration number of capital Ws", LabelKind::TeamNumbers, LabelStockId::Avery5160, Reg,
         wide.left(30), 8, 61.8, Fit::Shrunk},
        {"address: widest team number", LabelKind::TeamNumbers, LabelStockId::Avery5160, Number, "WWWWW", 38, 53.2,
         Fit::Shrunk},
        {"shipping: 25 + 25 owner", LabelKind::TeamNumbers, LabelStockId::Avery5163, Owner, longOwner, 10, 93.0,
         Fit::Kept},
        {"shipping: owner of capital Ws", LabelKind::TeamNumbers, LabelStockId::Avery5163, Owner, wide, 10, 93.0,
         Fit::Cut},
        {"shipping: registration number of capital Ws", LabelKind::TeamNumbers, LabelStockId::Avery5163, Reg,
         wide.left(40), 10, 95.9, Fit::Shrunk},
        {"shipping: widest team number", LabelKind::TeamNumbers, LabelStockId::Avery5163, Number, "WWWWW", 90, 95.5,
         Fit::Shrunk},
        {"check-in: short owner", LabelKind::CheckIn, LabelStockId::Avery5160, Owner, "Baker, Ann", 12, 60.7,
         Fit::Kept},
        {"check-in: 25 + 25 owner", LabelKind::CheckIn, LabelStockId::Avery5160, Owner, longCheckInOwner, 12, 60.7,
         Fit::Shrunk},
        {"check-in: owner of capital Ws", LabelKind::CheckIn, LabelStockId::Avery5160, Owner, wide, 12, 60.7, Fit::Cut},
        {"check-in: longest dog", LabelKind::CheckIn, LabelStockId::Avery5160, DogLine,
         QStringLiteral("88888  ") + kLongDog, 7, 58.7, Fit::Shrunk},
        {"check-in: dog of capital Ws", LabelKind::CheckIn, LabelStockId::Avery5160, DogLine,
         QStringLiteral("88888  ") + wide.left(45), 7, 58.7, Fit::Cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One label in the first slot, laid out alone too, to compare the fitted text with
        // its design.
        Page designed;
        LabelSheet sheet(c.stock);
        LabelRun run;
        std::size_t index = 0;
        if (c.kind == LabelKind::TeamNumbers) {
            TeamLabelRecord record{"12", "R-01-00012", "Rex", "Ann Baker"};
            // The array lists the fields in the Field enum's order, not the record's member order.
            // That way c.field both picks the field to overwrite and gives the index of its text
            // among the laid-out items.
            const std::array<QString*, 4> fields{&record.callname, &record.reg, &record.armband, &record.owner};
            *fields[static_cast<std::size_t>(c.field)] = c.text;
            LabelOptions options;
            options.stock = c.stock;
            options.callName = true;
            layTeamLabel(designed, record, options);
            run = printTeamLabels({record}, options, sheet);
            index = static_cast<std::size_t>(c.field);
        } else {
            CheckInLabelRecord record{"Baker, Ann", {"12  Rex", "", "", "", ""}};
            (c.field == Owner ? record.owner : record.dogs[0]) = c.text;
            layCheckInLabel(designed, record);
            run = printCheckInLabels({record}, 1, sheet);
            index = c.field == Owner ? 0 : 1;
        }
        ASSERT_EQ(run.model.pageCount(), 1);
        const std::vector<PageItem>& items = run.model.pages[0].items;
        // The printed label must hold exactly the designed items, so no text is dropped or split.
        ASSERT_EQ(items.size(), designed.items.size());
        const TextItem& fitted = std::get<TextItem>(items[index]);
        const TextItem& design = std::get<TextItem>(designed.items[index]);
        ASSERT_EQ(design.pointSize, c.designedPt);
        // The fitted text should sit at its designed position, moved by the top-left corner of
        // slot {1, 1}.
        const QPointF corner = sheet.stock().slotRectMm({1, 1}).topLeft();
        const double width = measureText(fitted).width;
        EXPECT_LE(width, c.roomMm + 1e-6);
        EXPECT_NEAR(fitted.posMm.x(), corner.x() + design.posMm.x(), 1e-9);
        // A smaller text keeps its baseline, so it stays in line with its neighbours.
        EXPECT_NEAR(fitted.posMm.y() + measureText(fitted).ascent,
                    corner.y() + design.posMm.y() + measureText(design).ascent, 1e-6);
        switch (c.fit) {
        case Fit::Kept:
            EXPECT_EQ(fitted.pointSize, c.designedPt);
            EXPECT_EQ(fitted.text, c.text);
            break;
        case Fit::Shrunk: {
            EXPECT_EQ(fitted.text, c.text) << "shrunk, not cut";
            EXPECT_LT(fitted.pointSize, c.designedPt);
            EXPECT_GE(fitted.pointSize, kLabelMinPointSize);
            TextItem larger = fitted;
            larger.pointSize += 0.1;
            // Raising the size by 0.1 pt must overflow the room, so the chosen size is within 0.1
            // pt of the largest size that fits.
            EXPECT_GT(measureText(larger).width, c.roomMm) << "no smaller than it needs to be";
            break;
        }
        case Fit::Cut: {
            EXPECT_EQ(fitted.pointSize, kLabelMinPointSize) << "cut only at the smallest size";
            EXPECT_FALSE(fitted.text.isEmpty());
            ASSERT_LT(fitted.text.size(), c.text.size());
            EXPECT_TRUE(c.text.startsWith(fitted.text)) << "cut at its end";
            TextItem longer = fitted;
            longer.text = c.text.left(fitted.text.size() + 1);
            // One more character of the original must overflow the room, so the cut keeps as much
            // text as fits.
            EXPECT_GT(measureText(longer).width, c.roomMm) << "no shorter than it needs to be";
            break;
        }
        }
    }
}
