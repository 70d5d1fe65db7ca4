#pragma once

// What a typed score and a typed run time mean. A score is a number up to 230 or one of the
// letters for absent, excused and disqualified; a run time is minutes, seconds and a fraction
// of a second with periods between them ("3.45.5"). Plain functions of the text typed.

#include <QString>

#include <optional>

namespace scoring {

inline constexpr double kMaxScore = 230.0;
inline constexpr double kQualifyingScore = 170.0;
// srt_time is this less the run time in seconds, so a shorter run sorts higher.
inline constexpr double kTimeBase = 2000.0;

inline const QString kScoreTooHighText = QStringLiteral("Input error - Score must be 230 or less - Try again");

struct ScoreReading {
    enum class Kind { Blank, Absent, Excused, Disqualified, Number, TooHigh, NotANumber };
    Kind kind = Kind::Blank;
    // The score as it is stored: "ABS", "EXC", "DQ", "195", "169.5"; empty for the others.
    QString stored;
    // The number, rounded to one decimal; 0 for the letters.
    double value = 0.0;

    bool isLetter() const { return kind == Kind::Absent || kind == Kind::Excused || kind == Kind::Disqualified; }
};

// a, ab, abs -> ABS; e, ex, exc -> EXC; d, dq -> DQ (any case, blanks around ignored).
// Anything else must be a number, digits with at most one period, with nothing else in it; a
// "$" or "+" slipped in before or after it (with blanks beside them) is passed over. A number
// is rounded to one decimal and stored without decimals when whole, otherwise with one decimal
// right-aligned in five characters.
ScoreReading readScore(const QString& typed);

// "Q" from 170 up, else "NQ".
QString qualification(double score);

// Seconds of a run time: blank is 0; "A.B" is the seconds A.B; "M.S.F" is M minutes, S
// seconds and the decimal fraction F ("3.45.5" is 225.5). Nothing for text with anything but
// digits and periods, with no digit, with no period or more than two, or with seconds of 60
// or more.
std::optional<double> readRunTime(const QString& typed);

// No rally course is run in under 10 seconds: such a time is most likely minutes and seconds
// typed with one period, a steward's "1.05" for 1 minute 5 seconds.
inline constexpr double kShortestRunTime = 10.0;
struct ShortRunTime {
    // "1.05 is read as 1.05 seconds. Did you mean 1 minute 5 seconds (1.05.00)?", or, when the
    // text has no such reading, "0.5 is read as 0.5 seconds. Is that the run time?"
    QString question;
    // The time as minutes.seconds.hundredths ("1.05.00"); empty when there is no such reading.
    QString minutesForm;
};
// Nothing for a blank run time, one that cannot be read, or one of 10 seconds or more.
std::optional<ShortRunTime> shortRunTime(const QString& typed);

// The messages when a typed value is refused; each names what was typed.
QString notAScoreText(const QString& typed);
QString notARunTimeText(const QString& typed);

}  // namespace scoring
