/*
 * Builds a show from a ShowPlan through the data module's own tables: club name, owners, dogs,
 * judges, the show-dates record, the show's files, entries, then judge assignments and results.
 * Each helper appends a record, sets its fields from the spec and posts it. Specs marked deleted
 * are posted first and then deleted. The constructor runs these steps in a fixed order on a
 * freshly started data module and ends by clearing the prompter, so a test sees only the dialogs
 * it causes itself.
 */
#include "ShowFixture.h"

#include "data/Ucodes.h"
#include "data/Uentryfields.h"
#include "data/Ufolders.h"

#include <gtest/gtest.h>

namespace {

void set(dbf::TTzDbf& t, const char* field, const QString& value)
{
    // Field values go in as std::string, the UTF-8 of the QString.
    t.SetString(field, value.toStdString());
}

void addShowDates(Tdmod& dm, const ShowPlan& plan)
{
    dbf::TTzDbf& t = dm.ShowDates;
    t.Append();
    t.SetInteger("show_num", plan.number);
    t.SetInteger("num_days", plan.days);
    // Each day gets its own date and the same run counts; with day1 on 15 March 2008 and two days,
    // d1_date is 20080315 and d2_date is 20080316.
    for (int day = 1; day <= plan.days; ++day) {
        t.SetDate("d" + std::to_string(day) + "_date", plan.day1.addDays(day - 1).toString(QStringLiteral("yyyyMMdd")).toStdString());
        // Each space-separated offer such as "L1:2" sets this day's runs-offered field for class
        // L1 to 2.
        for (const QString& offer : plan.runs.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList parts = offer.split(QLatin1Char(':'));
            t.SetInteger(codes::runsOfferedField(parts.at(0), day).toStdString(), parts.at(1).toInt());
        }
    }
    t.Post();
}

void addEntry(Tdmod& dm, const ShowPlan& plan, const EntrySpec& e)
{
    dbf::TTzDbf& t = dm.TzDbf1;
    t.Append();
    set(t, "reg", e.reg);
    set(t, "dog", e.dog);
    set(t, "breed", e.breed);
    set(t, "jmp_ht", e.height);
    set(t, "callname", e.callname);
    set(t, "owner_id", e.ownerId);
    set(t, "first", e.first);
    set(t, "last", e.last);
    set(t, "arm", e.team);
    set(t, "titles_pre", e.titlesPre);
    set(t, "titles_end", e.titlesEnd);
    t.SetInteger("shownum", plan.number);
    t.SetBoolean("use_food", e.food);
    for (const QString& field : e.classes) {
        // A class field to which the codes give position 0 fails the test, but it is still set.
        EXPECT_NE(codes::classFieldPosition(field), 0) << field.toStdString();
        t.SetBoolean(field.toStdString(), true);
    }
    // The sort key follows the first class position found in the record being built, or the
    // no-class code when the entry has no classes.
    if (!e.classes.isEmpty())
        set(t, "srtkey", codes::sortCode(codes::classFieldName(*codes::firstClassPosition(EditedEntry(t)))));
    else
        set(t, "srtkey", codes::kNoClassSortCode);
    t.Post();
    // Posting before deleting keeps the entry in the table, marked deleted.
    if (e.deleted)
        t.DeleteRec();
}

void addCatalogueTables(Tdmod& dm, const ShowPlan& plan)
{
    const QString number = showNumberText(plan.number);
    // Each catalogue table is opened only when the plan has rows for it.
    if (!plan.assignments.empty()) {
        dm.openJudgeAssignments(number);
        for (const AssignmentSpec& a : plan.assignments) {
            // A classKey such as "L1R1" gives class code "L1" from its first two characters and
            // run 1 from the digits after the R at index 2.
            dm.ShwJudges.Append();
            dm.ShwJudges.SetInteger("show_num", plan.number);
            set(dm.ShwJudges, "day", QString::number(a.day));
            set(dm.ShwJudges, "judgenum", a.judgeNumber);
            set(dm.ShwJudges, "classname", codes::runDescription(a.classKey.left(2), a.classKey.mid(3).toInt()));
            set(dm.ShwJudges, "db_key", a.classKey);
            dm.ShwJudges.Post();
        }
    }
    if (!plan.results.empty()) {
        dm.openResults(number);
        for (const ResultSpec& r : plan.results) {
            dbf::TTzDbf& t = dm.Results;
            t.Append();
            t.SetInteger("shownum", plan.number);
            set(t, "day", QString::number(r.day));
            set(t, "db_key", r.classKey);
            set(t, "division", r.division);
            set(t, "reg", r.reg);
            set(t, "armband", r.team);
            set(t, "score", r.score);
            set(t, "runtime", r.runtime);
            set(t, "place", r.place);
            set(t, "nq", r.nq);
            set(t, "callname", r.callname);
            set(t, "ownerid", r.ownerId);
            t.SetFloat("srt_score", r.srtScore);
            t.SetFloat("srt_time", r.srtTime);
            t.SetInteger("srt_tie", r.srtTie);
            t.Post();
            if (r.deleted)
                t.DeleteRec();
        }
    }
}

}  // namespace

ShowFixture::ShowFixture(const ShowPlan& plan)
    : dm(home.path(), prompter)
{
    // home and prompter are declared before dm, so both exist when dm is built on them. Every step
    // is checked with a non-fatal EXPECT, so a failed step still lets the rest of the build run.
    EXPECT_TRUE(dm.startUp());
    EXPECT_TRUE(dm.settings().setClubName(plan.clubName));
    for (const OwnerSpec& o : plan.owners) {
        dm.Owners.Append();
        set(dm.Owners, "owner_id", o.id);
        set(dm.Owners, "first", o.first);
        set(dm.Owners, "last", o.last);
        set(dm.Owners, "city", o.city);
        set(dm.Owners, "state", o.state);
        set(dm.Owners, "email", o.email);
        dm.Owners.Post();
        if (o.deleted)
            dm.Owners.DeleteRec();
    }
    for (const DogSpec& d : plan.dogs) {
        dm.Dogs.Append();
        set(dm.Dogs, "reg", d.reg);
        set(dm.Dogs, "dog", d.dog);
        set(dm.Dogs, "breed", d.breed);
        set(dm.Dogs, "callname", d.callname);
        set(dm.Dogs, "owner_id", d.ownerId);
        set(dm.Dogs, "first", d.first);
        set(dm.Dogs, "last", d.last);
        dm.Dogs.Post();
    }
    if (!plan.judges.empty()) {
        dm.openJudges();
        for (const JudgeSpec& j : plan.judges) {
            dm.Judges.Append();
            set(dm.Judges, "judgenum", j.number);
            set(dm.Judges, "first", j.first);
            set(dm.Judges, "last", j.last);
            dm.Judges.Post();
        }
    }
    addShowDates(dm, plan);
    EXPECT_TRUE(dm.createShowFiles(plan.number, plan.day1));
    // The entry table's path is the shows folder, then the base name made from the show number and
    // first date, then .dbf.
    showFile_ = dm.folders().shows() + showBaseName(plan.number, dateText(plan.day1)) + QStringLiteral(".dbf");
    for (const EntrySpec& e : plan.entries)
        addEntry(dm, plan, e);
    addCatalogueTables(dm, plan);
    // With open false, the show is closed once its tables are written.
    if (!plan.open)
        dm.closeShow();
    if (dm.TzDbf1.Active()) {
        // The entries were written past the entry desk: counted as opening the show counts them.
        dm.computeDayTotals();
        // The entry table is left on its first record for the test.
        dm.TzDbf1.First();
    }
    // Drops the texts shown while building; no answers could have been queued yet.
    prompter.clear();
}

void ShowFixture::addCatalogue(const ShowPlan& plan)
{
    addShowDates(dm, plan);
    addCatalogueTables(dm, plan);
    // No entries are written for this plan, and the two tables the helper opened are closed again.
    dm.ShwJudges.Close();
    dm.Results.Close();
    prompter.clear();
}

EntrySpec entry(const QString& team, const QString& last, const QStringList& classes)
{
    EntrySpec e;
    e.team = team;
    e.last = last;
    e.classes = classes;
    return e;
}

ShowPlan fiveEntries()
{
    ShowPlan plan;
    // The team numbers go in as 104, 101, 103, 102, 105, so ordering by team differs from input
    // order; 103 (Smithers) is the deleted one.
    EntrySpec a = entry(QStringLiteral("104"), QStringLiteral("Smith"), {QStringLiteral("D1L1AR1")});
    a.dog = QStringLiteral("Zeus");
    EntrySpec b = entry(QStringLiteral("101"), QStringLiteral("Adams"), {QStringLiteral("D1L2AR1")});
    b.height = QStringLiteral("16");
    EntrySpec c = entry(QStringLiteral("103"), QStringLiteral("Smithers"), {QStringLiteral("D1L1BR2")});
    c.deleted = true;
    EntrySpec d = entry(QStringLiteral("102"), QStringLiteral("Jones"), {QStringLiteral("D1LPR1")});
    d.reg = QStringLiteral("R-09-12345");
    EntrySpec e = entry(QStringLiteral("105"), QStringLiteral("Brown"), {QStringLiteral("D1J1R1")});
    plan.entries = {a, b, c, d, e};
    return plan;
}

OwnerSpec owner(const QString& id, const QString& first, const QString& last, bool deleted)
{
    OwnerSpec o;
    o.id = id;
    o.first = first;
    o.last = last;
    o.deleted = deleted;
    return o;
}
