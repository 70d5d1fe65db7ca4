#include "scoring/Uresults.h"

#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "scoring/Uscorerules.h"

#include <QHash>

#include <string>

namespace scoring {

namespace {

QString text(const dbf::TTzDbf& t, const char* field)
{
    return QString::fromStdString(t.AsString(field));
}

// The value the row has in the file: what it had before this edit, blank for a new row.
QString stored(const dbf::TTzDbf& t, const char* field)
{
    if (t.state() != dbf::TTzDbf::State::Edit || t.RecNo() == 0)
        return QString();
    return QString::fromStdString(t.Peek(t.FieldNo(field), t.RecNo()));
}

void set(dbf::TTzDbf& t, const char* field, const QString& value)
{
    t.SetString(field, value.toStdString());
}

void clearDerived(dbf::TTzDbf& t)
{
    t.SetFloat("srt_score", 0);
    set(t, "nq", QStringLiteral(" "));
    set(t, "place", QStringLiteral(" "));
}

// The rules for a score that has been read, with the run time in seconds.
QString applyScore(dbf::TTzDbf& t, const ScoreReading& score, double seconds)
{
    using Kind = ScoreReading::Kind;
    switch (score.kind) {
    case Kind::Blank:
        return QString();
    case Kind::Absent:
    case Kind::Excused:
    case Kind::Disqualified:
        set(t, "score", score.stored);
        clearDerived(t);
        return QString();
    case Kind::TooHigh:
        set(t, "score", QString());
        set(t, "nq", QStringLiteral("NQ"));
        return kScoreTooHighText;
    case Kind::NotANumber:
        return QString();
    case Kind::Number:
        set(t, "score", score.stored);
        t.SetFloat("srt_score", score.value);
        t.SetFloat("srt_time", kTimeBase - seconds);
        set(t, "nq", qualification(score.value));
        t.SetInteger("srt_tie", text(t, "tie").trimmed().size());
        return QString();
    }
    return QString();
}

}  // namespace

QString classFilterValue(int day, const QString& classKey)
{
    return QString::number(day) + codes::paddedClassKey(classKey.trimmed());
}

void showClass(dbf::TTzDbf& results, int day, const QString& classKey)
{
    results.SetOrderToTag("DBKEY");
    results.SetFilter("day+db_key", classFilterValue(day, classKey).toStdString());
    results.First();
}

int loadClassEntries(Tdmod& dm, int day, const QString& classKey)
{
    const dbf::TTzDbf& entries = dm.TzDbf1;
    dbf::TTzDbf& results = dm.Results;
    const QString key = classKey.trimmed();
    const QString prefix = classFilterValue(day, key);
    results.ClearFilter();
    results.SetOrderToTag("DBKEY");

    struct Chosen {
        int position;
        QString division;
        QString sortCode;
    };
    std::vector<Chosen> chosen;
    for (int position : codes::classFieldPositionsOfDay(day)) {
        const QString name = codes::classFieldName(position);
        if (codes::classKey(name) != key)
            continue;
        const auto field = codes::parseClassField(name);
        chosen.push_back({position, field->division.isSpace() ? QString() : QString(field->division), codes::sortCode(name)});
    }

    const int reg = entries.FieldNo("reg"), breed = entries.FieldNo("breed"), callName = entries.FieldNo("callname"),
              team = entries.FieldNo("arm"), showNumber = entries.FieldNo("shownum"), owner = entries.FieldNo("owner_id");
    int added = 0;
    for (int rec = 1; rec <= entries.RecordCount(); ++rec) {
        if (entries.Peek(0, rec) == "*")
            continue;
        for (const Chosen& c : chosen) {
            if (!entries.PeekLogical(c.position, rec))
                continue;
            const QString teamNumber = QString::fromStdString(entries.Peek(team, rec)).trimmed();
            const QString regNumber = QString::fromStdString(entries.Peek(reg, rec)).trimmed();
            const QString wanted = prefix + teamNumber.leftJustified(5, QLatin1Char(' ')) + regNumber.leftJustified(12, QLatin1Char(' '));
            if (results.FindRecNo("DBKEY", wanted.toStdString()) != 0)
                continue;
            results.ClearRecord();
            results.SetString("shownum", entries.Peek(showNumber, rec));
            set(results, "day", QString::number(day));
            set(results, "db_key", key);
            set(results, "reg", regNumber);
            results.SetString("breed", entries.Peek(breed, rec));
            results.SetString("callname", entries.Peek(callName, rec));
            set(results, "armband", teamNumber);
            set(results, "division", c.division);
            set(results, "srtcode", c.sortCode);
            results.SetString("ownerid", entries.Peek(owner, rec));
            results.AppendRec();
            ++added;
        }
    }
    results.FlushDbf();
    showClass(results, day, key);
    return added;
}

QString deriveResultRow(dbf::TTzDbf& t)
{
    QString message;
    std::optional<double> seconds = readRunTime(text(t, "runtime"));
    if (!seconds) {
        message = notARunTimeText(text(t, "runtime"));
        set(t, "runtime", stored(t, "runtime"));
        seconds = readRunTime(stored(t, "runtime"));
    }

    ScoreReading score = readScore(text(t, "score"));
    if (score.kind == ScoreReading::Kind::NotANumber) {
        const QString refused = notAScoreText(text(t, "score"));
        message = message.isEmpty() ? refused : message + QStringLiteral("\r\n\r\n") + refused;
        set(t, "score", stored(t, "score"));
        score = readScore(stored(t, "score"));
    }
    if (score.kind == ScoreReading::Kind::Blank && !stored(t, "score").trimmed().isEmpty())
        clearDerived(t);
    const QString told = applyScore(t, score, seconds.value_or(0.0));
    if (!told.isEmpty())
        message = message.isEmpty() ? told : message + QStringLiteral("\r\n\r\n") + told;
    return message;
}

QString PlacingsOutcome::tieText() const
{
    if (ties.isEmpty())
        return QString();
    return QStringLiteral("These qualifiers have the same score with no Run Time or Tie (+) to separate them:\r\n\r\n   "
                          "Team # %1\r\n\r\nThey have been given places one after the other. Enter Run Times or + "
                          "signs in the TIE field and Calculate Placings again to decide between them.")
        .arg(ties.join(QStringLiteral("\r\n   Team # ")));
}

PlacingsOutcome calculatePlacings(dbf::TTzDbf& results)
{
    const std::string remembered = results.CurrentTag();
    results.SetOrderToTag("RASCORE");
    const int teamField = results.FieldNo("armband");
    const int scoreField = results.FieldNo("score");

    struct Division {
        int count = 0;
        QString lastKey;
        QStringList tiedTeams;  // the run of qualifiers with lastKey
        bool runPlaced = false;
    };
    QHash<QString, Division> divisions;
    PlacingsOutcome outcome;
    const auto closeRun = [&outcome](Division& d, const QString& division, const QString& score) {
        if (d.tiedTeams.size() > 1 && d.runPlaced) {
            const QString where = division.isEmpty() ? score : QStringLiteral("Division %1, %2").arg(division, score);
            d.tiedTeams.sort();
            outcome.ties << QStringLiteral("%1 (%2)").arg(d.tiedTeams.join(QStringLiteral(", ")), where);
        }
        d.tiedTeams.clear();
        d.runPlaced = false;
    };

    std::vector<std::pair<int, QString>> places;  // record, place, in RASCORE order
    QHash<QString, QString> lastScore;
    for (results.First(); !results.Eof(); results.Next()) {
        const int rec = results.RecNo();
        if (results.Peek(0, rec) == "*")
            continue;
        QString place = QStringLiteral(" ");
        if (text(results, "nq").trimmed() == QLatin1String("Q")) {
            QString division = text(results, "division").trimmed();
            if (division != QLatin1String("A") && division != QLatin1String("B"))
                division.clear();
            Division& d = divisions[division];
            ++d.count;
            if (d.count <= 5)
                place = QString::number(d.count);
            const QString key = QString::fromStdString(results.CurrentKey());
            if (key != d.lastKey) {
                closeRun(d, division, lastScore.value(division));
                d.lastKey = key;
            }
            d.tiedTeams << QString::fromStdString(results.Peek(teamField, rec)).trimmed();
            d.runPlaced = d.runPlaced || d.count <= 5;
            lastScore[division] = QString::fromStdString(results.Peek(scoreField, rec)).trimmed();
            if (d.count <= 5)
                ++outcome.placed;
        }
        places.emplace_back(rec, place);
    }
    for (auto it = divisions.begin(); it != divisions.end(); ++it)
        closeRun(it.value(), it.key(), lastScore.value(it.key()));
    outcome.ties.sort();

    const int placeField = results.FieldNo("place");
    for (const auto& [rec, place] : places) {
        if (QString::fromStdString(results.Peek(placeField, rec)) == place)
            continue;
        results.Go(rec);
        set(results, "place", place);
        results.ReplaceRec();
    }
    results.SetOrderToTag(remembered);
    results.First();
    return outcome;
}

QString findKey(int day, const QString& classKey, const QString& input)
{
    return classFilterValue(day, classKey) + input.trimmed().toUpper().left(12);
}

}  // namespace scoring
