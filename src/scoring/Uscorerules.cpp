/*
 * Turns text typed by a scorer into a score reading or a run time in seconds, and builds the
 * messages shown when either is refused. readScore trims and upper-cases the text and maps the
 * letter spellings to their stored codes. Otherwise it takes one decimal number from between any
 * "$", "+" or blanks and rounds it to one decimal. readRunTime reads seconds or minutes, seconds
 * and a fraction from text split at its periods. shortRunTime reruns that reading to flag a time
 * under kShortestRunTime that was likely typed as minutes and seconds.
 */
#include "scoring/Uscorerules.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace scoring {

namespace {

// True for the empty string, since the loop never runs; readRunTime relies on this so that "3." or
// ".5" pass with an empty part.
bool isDigits(const QString& text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

}  // namespace

ScoreReading readScore(const QString& typed)
{
    // Upper-casing first lets one comparison per spelling match "abs", "Abs" and "ABS" alike.
    const QString s = typed.trimmed().toUpper();
    using Kind = ScoreReading::Kind;
    // A blank entry gives the default reading: Kind::Blank, empty stored text, value 0.
    if (s.isEmpty())
        return {};
    if (s == QLatin1String("A") || s == QLatin1String("AB") || s == QLatin1String("ABS"))
        return {Kind::Absent, QStringLiteral("ABS"), 0.0};
    if (s == QLatin1String("E") || s == QLatin1String("EX") || s == QLatin1String("EXC"))
        return {Kind::Excused, QStringLiteral("EXC"), 0.0};
    if (s == QLatin1String("D") || s == QLatin1String("DQ"))
        return {Kind::Disqualified, QStringLiteral("DQ"), 0.0};

    // Blanks or signs between the digits are refused: "$9 9" is no 99.
    static const QRegularExpression decimal(QStringLiteral("^[$+ ]*(\\d+(?:\\.\\d*)?|\\.\\d+)[$+ ]*$"));
    const QRegularExpressionMatch match = decimal.match(s);
    if (!match.hasMatch())
        return {Kind::NotANumber, QString(), 0.0};
    // Group 1 is the number alone, without the "$", "+" or blanks around it: "+ 12.5$" captures
    // "12.5".
    const QString number = match.captured(1);
    // One decimal is what is stored and shown, so the score is ranked and qualified as shown.
    const double value = std::round(number.toDouble() * 10.0) / 10.0;
    // The limit is checked after rounding, so 230.04 becomes 230.0 and is taken, while 230.06
    // becomes 230.1 and is too high; the rounded value is still returned with TooHigh.
    if (value > kMaxScore)
        return {Kind::TooHigh, QString(), value};
    // A whole value is stored with no decimals ("195"); any other has one decimal padded on the
    // left to five characters, so 69.5 is stored as " 69.5" and 169.5 as "169.5".
    const QString stored = value == std::floor(value) ? QString::number(static_cast<int>(value))
                                                       : QString::number(value, 'f', 1).rightJustified(5, QLatin1Char(' '));
    return {Kind::Number, stored, value};
}

QString qualification(double score)
{
    // Exactly 170 qualifies: 170 gives "Q", 169.9 gives "NQ".
    return score >= kQualifyingScore ? QStringLiteral("Q") : QStringLiteral("NQ");
}

std::optional<double> readRunTime(const QString& typed)
{
    const QString text = typed.trimmed();
    // A blank run time is 0 seconds rather than nothing, so a caller can tell an empty field from
    // an unreadable one.
    if (text.isEmpty())
        return 0.0;
    const QStringList parts = text.split(QLatin1Char('.'));
    // "3.45.5" splits into three parts and "12.5" into two; "125" has one part and is refused, as
    // is "..", which has three empty parts but no digit.
    if (parts.size() < 2 || parts.size() > 3 || !std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    for (const QString& part : parts) {
        if (!isDigits(part))
            return std::nullopt;
    }
    // An empty part counts as 0: ".5" is 0.5 seconds and "3..5" is 3 × 60 + 0 + 0.5 = 180.5.
    const auto wholeOf = [](const QString& digits) { return digits.isEmpty() ? 0.0 : digits.toDouble(); };
    const auto fractionOf = [](const QString& digits) {
        // The digits become a decimal fraction, so "5" is 0.5 and "05" is 0.05.
        return digits.isEmpty() ? 0.0 : (QStringLiteral("0.") + digits).toDouble();
    };
    if (parts.size() == 2)
        return wholeOf(parts[0]) + fractionOf(parts[1]);
    // Only the seconds are bounded: "3.45.5" is 3 × 60 + 45 + 0.5 = 225.5, while "3.60.0" is
    // refused; minutes have no upper bound.
    const double seconds = wholeOf(parts[1]);
    if (seconds >= 60.0)
        return std::nullopt;
    return wholeOf(parts[0]) * 60.0 + seconds + fractionOf(parts[2]);
}

std::optional<ShortRunTime> shortRunTime(const QString& typed)
{
    const std::optional<double> seconds = readRunTime(typed);
    // Zero (a blank time) and unreadable text are passed over here along with times of 10 seconds
    // or more.
    if (!seconds || *seconds <= 0.0 || *seconds >= kShortestRunTime)
        return std::nullopt;
    const QString text = typed.trimmed();
    // With 'g' and 12 significant digits the seconds show without trailing zeros: "1.05" is read
    // as 1.05.
    const QString readAs = QStringLiteral("%1 is read as %2 seconds.").arg(text, QString::number(*seconds, 'g', 12));
    const QStringList parts = text.split(QLatin1Char('.'));
    const int minutes = parts.front().toInt();
    const int secs = parts.back().toInt();
    // A minutes reading is offered only for two parts, at least one minute and one or two second
    // digits under 60: "0.5" has no minute and "1.075" has three second digits, so both get only
    // the plain question.
    if (parts.size() != 2 || minutes < 1 || parts.back().isEmpty() || parts.back().size() > 2 || secs >= 60)
        return ShortRunTime{readAs + QStringLiteral(" Is that the run time?"), QString()};
    const auto count = [](int n, const char* one, const char* many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    const QString spoken = secs == 0 ? count(minutes, "minute", "minutes")
                                     : count(minutes, "minute", "minutes") + QLatin1Char(' ') + count(secs, "second", "seconds");
    // The seconds are padded to two digits and the hundredths written as zero: "1.5" gives
    // "1.05.00" and "2.00" gives "2.00.00", spoken as "2 minutes".
    const QString form = QStringLiteral("%1.%2.00").arg(minutes).arg(secs, 2, 10, QLatin1Char('0'));
    return ShortRunTime{readAs + QStringLiteral(" Did you mean %1 (%2)?").arg(spoken, form), form};
}

QString notAScoreText(const QString& typed)
{
    // The trimmed text is quoted back, and the lines are separated with CR LF.
    return QStringLiteral("\"%1\" is not a score.\r\nType the score (230 or less), or A for Absent, E for Excused or "
                          "D for DisQualified.")
        .arg(typed.trimmed());
}

QString notARunTimeText(const QString& typed)
{
    return QStringLiteral("\"%1\" is not a run time.\r\nType the Minutes.Seconds.Hundredths with a PERIOD between "
                          "them, as 3.45.5")
        .arg(typed.trimmed());
}

}  // namespace scoring
