/*
 * Produces the judging schedule report from the entries table. buildScheduleRows expands each
 * entry record into one work-table row per class it is flagged for on each day, and returns a
 * parallel list of entry record numbers. judgingScheduleListing reads those rows in "report"
 * order, starts a Group whenever the day, class key or run changes, and writes a day heading
 * whenever the day changes. finishGroup turns each group into a judge line, a description with its
 * entry count, the team numbers compressed by teamNumberRanges, and the rows that lack a numeric
 * team. newJudgeSchedForm wraps this in a list window that builds the report only after Get Report
 * is pressed.
 */
#include "setup/Ujudgesched.h"

#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Utables.h"
#include "paperwork/list/Ulistform.h"
#include "setup/Uassignjudge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <optional>

namespace {

// Where the entry count of a class line starts, past the longest class description.
constexpr int kCountTabPt = 216;
const QString kBlankLine = QStringLiteral("  ");
const QString kUnnumberedMark = QStringLiteral("** Without a usable team # (not in the list above): ");

// Trims the text and parses a whole number: " 104 " gives 104, while "", "A12" or "10.5" give
// nothing, and the caller then treats that team as unnumbered.
std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QString text(const dbf::TTzDbf& table, const char* field)
{
    return QString::fromStdString(table.AsString(field));
}

// One class run of one day as the walk gathers it.
struct Group {
    QString day, lkey, run;
    QStringList teams;           // as stored, in the work table's order
    QStringList unnumbered;      // "(blank) Rec # 7", "A12 Rec # 9"
    // Counts every row of the run, numbered or not, so it can exceed the size of teams.
    int count = 0;
};

// firstAfterHeading drops the extra one-space spacer line for the first class under a day heading,
// which already has blank lines around it.
void finishGroup(Tdmod& dm, Listing& listing, const Group& group, bool firstAfterHeading)
{
    listing.addLine(kBlankLine);
    if (!firstAfterHeading)
        listing.addLine(QStringLiteral(" "));
    // The judge key is the class key, then "R", then the run, so key X with run 2 gives "XR2".
    const QString key = group.lkey + QLatin1Char('R') + group.run;
    // A class's lines stay on one page: its numbers never stand alone at the top of the next.
    listing.addLine(QStringLiteral("Judge: ") + dm.judgeDescription(group.day.toInt(), key));
    listing.keepWithNext();
    listing.addLine(codes::runDescription(group.lkey, group.run.toInt()).leftJustified(30) + QLatin1Char('\t') +
                    QString::number(group.count) + QStringLiteral(" Entries"));
    listing.keepWithNext();
    listing.addLine(QStringLiteral("Nos. ") + teamNumberRanges(group.teams));
    if (!group.unnumbered.isEmpty()) {
        listing.keepWithNext();
        listing.addLine(kUnnumberedMark + group.unnumbered.join(QStringLiteral(", ")));
    }
}

}  // namespace

std::vector<int> buildScheduleRows(dbf::TTzDbf& schedule, const dbf::TTzDbf& entries)
{
    std::vector<int> sources;
    const int team = entries.FieldNo("arm");
    for (int rec = 1; rec <= entries.RecordCount(); ++rec) {
        // Records that read "*" at position 0 produce no rows.
        if (entries.Peek(0, rec) == "*")
            continue;
        for (int day = 1; day <= codes::kMaxDays; ++day) {
            for (int position : codes::classFieldPositionsOfDay(day)) {
                // Each logical class field that is true for the record on this day becomes one
                // row.
                if (!entries.PeekLogical(position, rec))
                    continue;
                const auto key = codes::labelKey(codes::classFieldName(position));
                schedule.ClearRecord();
                schedule.SetString("day", std::to_string(day));
                schedule.SetString("lkey", key->lkey.toStdString());
                schedule.SetString("run", key->run.toStdString());
                schedule.SetString("cdiv", key->division.toStdString());
                schedule.SetString("armband", entries.Peek(team, rec));
                schedule.AppendRec();
                // sources grows in step with AppendRec, so sources[i] holds the entry record of
                // the (i+1)th appended row. An entry flagged for three classes adds its record
                // number three times.
                sources.push_back(rec);
            }
        }
    }
    // The table is flushed before returning so the caller's ordered reading sees every appended
    // row.
    schedule.FlushDbf();
    return sources;
}

// Collapses consecutive numbers, in input order, into ranges. For example, 101, 102, 103, 105,
// 107, 108 gives "101-103, 105, 107-108". Entries that are not numbers are skipped, an empty list
// gives "", and a repeated number is listed again.
QString teamNumberRanges(const QStringList& teamNumbers)
{
    QString list;
    std::optional<int> previous;
    QString previousText;
    bool open = false;
    for (const QString& team : teamNumbers) {
        const std::optional<int> number = wholeNumber(team);
        if (!number)
            continue;
        const QString shown = team.trimmed();
        if (!previous) {
            list = shown;
        } else if (*number == *previous + 1) {
            if (!open)
                list += QLatin1Char('-');
            open = true;
        } else {
            // Closing a run appends its last number before the separator.
            if (open)
                list += previousText;
            open = false;
            list += QStringLiteral(", ") + shown;
        }
        previous = number;
        previousText = shown;
    }
    // A run still open at the end is closed with the last number seen.
    if (open)
        list += previousText;
    return list;
}

Listing judgingScheduleListing(Tdmod& dm, bool dayInTitle)
{
    Listing listing;
    listing.title = kScheduleCaption;
    listing.setFont(kArial, 10, false);
    listing.setTabStop(0, kCountTabPt);
    listing.addLine(dm.settings().clubName().trimmed());

    QStringList dayTitles;
    // Without open show dates, dayTitles stays empty and every day heading gets an empty title.
    if (dm.goToOpenShowDates()) {
        const int rec = dm.ShowDates.RecNo();
        for (int day = 1; day <= codes::kMaxDays; ++day)
            dayTitles << assignjudge::dayLabel(assignjudge::showDay(dm.ShowDates, rec, day));
    }

    dbf::TTzDbf schedule;
    dm.openWorkTable(schedule, tables::schedule());
    const std::vector<int> sources = buildScheduleRows(schedule, dm.TzDbf1);
    // The walk needs this order to keep each day's class runs together, since a group ends at the
    // first row whose day, class or run differs.
    schedule.SetOrderToTag("report");

    std::optional<Group> group;
    QString day;
    bool firstAfterHeading = false;
    // The walk stops at the end of the table or at a record number of 0.
    for (schedule.First(); !schedule.Eof() && schedule.RecNo() != 0; schedule.Next()) {
        const QString rowDay = text(schedule, "day").trimmed();
        const QString lkey = text(schedule, "lkey").trimmed();
        const QString run = text(schedule, "run").trimmed();
        const QString team = text(schedule, "armband").trimmed();
        // A new group starts on any change of day, class key or run, and the previous group is
        // written out first.
        if (!group || group->day != rowDay || group->lkey != lkey || group->run != run) {
            if (group) {
                finishGroup(dm, listing, *group, firstAfterHeading);
                firstAfterHeading = false;
            }
            group = Group{rowDay, lkey, run, {}, {}, 0};
        }
        // A day's heading goes before its first class, after the last class of the day before.
        if (rowDay != day) {
            day = rowDay;
            const int index = day.toInt() - 1;
            // Day "1" uses dayTitles[0]. A day beyond the gathered titles, or one that is not a
            // number (toInt gives 0, so the index is -1), gets an empty title.
            const QString title = index >= 0 && index < dayTitles.size() ? dayTitles.at(index) : QString();
            listing.addLine(kBlankLine);
            listing.addLine(dayInTitle ? QStringLiteral("Day # %1   %2").arg(day, title) : title);
            listing.addLine(kBlankLine);
            firstAfterHeading = true;
        }
        ++group->count;
        if (wholeNumber(team)) {
            group->teams << team;
        } else {
            // RecNo() - 1 indexes sources, which requires the schedule's record numbers to follow
            // the append order from 1. The ordered walk changes only which record is current.
            const int entry = sources.at(static_cast<std::size_t>(schedule.RecNo() - 1));
            // A blank team shows as "(blank)", so a blank team on entry record 7 reads "(blank)
            // Rec # 7".
            group->unnumbered << QStringLiteral("%1 Rec # %2").arg(team.isEmpty() ? QStringLiteral("(blank)") : team).arg(entry);
        }
    }
    // The last group has no later change to close it, so it is finished here. With no rows at all,
    // only the club name line is left.
    if (group)
        finishGroup(dm, listing, *group, firstAfterHeading);
    schedule.Close();
    return listing;
}

std::unique_ptr<TListForm> newJudgeSchedForm(Tdmod& dm, Prompter& prompter, QWidget* parent)
{
    ListFormOptions options;
    options.caption = kScheduleCaption;
    options.printPath = PrintPath::RichText;
    options.printTitle = kScheduleCaption;
    options.proposedName = QStringLiteral("JudgingSchedule.rtf");
    options.closeCaption = QStringLiteral("Done");

    // The list is built on "Get Report" only; until then the window's comings to the front
    // leave the area as it is.
    auto wanted = std::make_shared<bool>(false);
    auto dayInTitle = std::make_shared<bool>(true);
    auto form = std::make_unique<TListForm>(
        options,
        [&dm, wanted, dayInTitle](Listing& listing) {
            // Only the lines of the built listing are copied; its title, font and tab stop are not
            // taken over.
            if (*wanted)
                listing.lines = judgingScheduleListing(dm, *dayInTitle).lines;
            else
                listing.addLine(QStringLiteral("        Patience - Getting Data for the report"));
        },
        prompter, dm.settings(), parent);
    TListForm* window = form.get();
    window->setObjectName(QStringLiteral("TJudgeSchedForm1"));
    // The text area stays hidden until Get Report shows it.
    window->textArea()->hide();

    auto* panel = new QWidget(window);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(new QLabel(QStringLiteral("Include the Day # in Title ?"), panel));
    auto* yes = new QRadioButton(QStringLiteral("Yes"), panel);
    auto* no = new QRadioButton(QStringLiteral("No"), panel);
    yes->setObjectName(QStringLiteral("DayInTitleYes"));
    no->setObjectName(QStringLiteral("DayInTitleNo"));
    yes->setChecked(true);
    row->addWidget(yes);
    row->addWidget(no);
    auto* get = new QPushButton(QStringLiteral("Get Report"), panel);
    get->setObjectName(QStringLiteral("GetReport"));
    // With autoDefault off, Enter does not press Get Report through the dialog's default-button
    // handling.
    get->setAutoDefault(false);
    row->addWidget(get);
    row->addStretch();
    auto* hint = new QLabel(QStringLiteral("Save this info as a RTF file and Import  into a Word document to add Ring #'s and "
                                           "any other extra info.  Also, your preferred pagination or column formatting. "),
                            window);
    hint->setObjectName(QStringLiteral("Hint"));
    hint->setWordWrap(true);
    hint->setContentsMargins(6, 2, 6, 2);
    hint->hide();
    // The panel and hint are placed right after the layout's first item only when the window's
    // layout is a QVBoxLayout; otherwise they are left out of any layout.
    if (auto* layout = qobject_cast<QVBoxLayout*>(window->layout())) {
        layout->insertWidget(1, panel);
        layout->insertWidget(2, hint);
    }
    // Reads the radio choice at click time, so the day-number choice can change between reports,
    // then shows the hidden parts and asks the window to build again.
    QObject::connect(get, &QPushButton::clicked, window, [window, hint, yes, wanted, dayInTitle] {
        *wanted = true;
        *dayInTitle = yes->isChecked();
        window->textArea()->show();
        hint->show();
        window->build();
    });
    // finished is emitted however the dialog ends, so judgeMessageShown is cleared on every close.
    QObject::connect(window, &QDialog::finished, window, [&dm] { dm.judgeMessageShown = false; });
    return form;
}
