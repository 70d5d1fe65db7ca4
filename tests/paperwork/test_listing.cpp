/*
 * Tests how Listing composes lines: each line snapshots the font, size, bold flag and tab stops in
 * force when added, and the title, subtitle, header and body builders add fixed blank lines
 * between sections. recordLine trims, pads and tabs fields into a record line.
 */
#include "paperwork/list/Ulisting.h"

#include <gtest/gtest.h>

TEST(Listing, LinesTakeTheAttributesInForceWhenAdded)
{
    Listing l;
    // Tab stops are held sorted: {200, 100} becomes {100, 200} on the first line.
    l.setFont(kCourierNew, 9, true);
    l.setTabStops({200, 100});
    l.addLine(QStringLiteral("a"));
    // Lines already added keep the bold they were given.
    l.setBold(false);
    // Index 0 addresses the smallest stop, 100, which is why the second line shows {50, 200, 300}.
    l.setTabStop(0, 50);   // replaces the first stop
    l.setTabStop(5, 300);  // past the end: appended
    l.addLine(QStringLiteral("b"));

    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0], (ListingLine{QStringLiteral("a"), kCourierNew, 9, true, {100, 200}}));
    EXPECT_EQ(l.lines[1], (ListingLine{QStringLiteral("b"), kCourierNew, 9, false, {50, 200, 300}}));
}

TEST(Listing, ComposesTitleSubTitleHeaderAndBody)
{
    Listing l;
    // beginListing must discard this line from an earlier composition.
    l.addLine(QStringLiteral("left over from an earlier build"));
    l.beginListing(QStringLiteral("Breeds Entered"), 14);
    l.addSubTitle(QStringLiteral("Dog Club"));
    l.addColumnHeader(10, {144, 72}, {QStringLiteral("Breed"), QStringLiteral("Count")});
    l.beginBody();
    l.addRecord({QStringLiteral("Beagle  "), QStringLiteral("3")}, {10, 4});

    // Title and subtitle are each followed by a " " line in Arial 14 bold; the header is bold at
    // its own size and the line after it is not; the record pads "Beagle  " to 10 and "3" to 4.
    const std::vector<ListingLine> expected = {
        {QStringLiteral("Breeds Entered"), kArial, 14, true, {}},
        {QStringLiteral(" "), kArial, 14, true, {}},
        {QStringLiteral("Dog Club"), kArial, 14, true, {}},
        {QStringLiteral(" "), kArial, 14, true, {}},
        {QStringLiteral("Breed\tCount"), kArial, 10, true, {72, 144}},
        {QStringLiteral(" "), kArial, 10, false, {72, 144}},
        {QStringLiteral("Beagle    \t3   "), kArial, 10, false, {72, 144}},
    };
    EXPECT_EQ(l.lines, expected);
    // Lines join with newlines, with none after the last.
    EXPECT_EQ(l.plainText(), QStringLiteral("Breeds Entered\n \nDog Club\n \nBreed\tCount\n \nBeagle    \t3   "));
}

TEST(Listing, RecordLinePadsTrimsAndKeepsLongFields)
{
    struct Case {
        QStringList fields;
        std::vector<int> widths;
        QString line;
    };
    // Trailing spaces are trimmed and the field then padded to its width ("Ann   " at 5 gives "Ann
    // "); longer fields stay whole; leading spaces stay; a field with no width is only trimmed; an
    // all-space field becomes width spaces; no fields give an empty line.
    const std::vector<Case> cases = {
        {{QStringLiteral("Ann   "), QStringLiteral("B")}, {5, 3}, QStringLiteral("Ann  \tB  ")},
        {{QStringLiteral("Longer than width")}, {4}, QStringLiteral("Longer than width")},
        {{QStringLiteral("  lead "), QStringLiteral("no width ")}, {7}, QStringLiteral("  lead \tno width")},
        {{QStringLiteral("   ")}, {2}, QStringLiteral("  ")},
        {{}, {3}, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recordLine(c.fields, c.widths), c.line) << c.fields.join(QLatin1Char('|')).toStdString();
}
