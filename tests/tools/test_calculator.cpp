#include "tools/Ucalculator.h"

#include <gtest/gtest.h>

namespace {

QString run(const QString& keys)
{
    Calculator calc;
    for (QChar k : keys)
        EXPECT_TRUE(calc.press(k)) << "key " << QString(k).toStdString();
    return calc.display();
}

}  // namespace

TEST(Calculator, KeySequencesGiveTheDisplay)
{
    // C clears, E is CE, N changes sign, B is backspace.
    const struct {
        const char* keys;
        const char* display;
    } cases[] = {
        {"", "0"},
        {"123", "123"},
        {"0007", "7"},
        {"1.5", "1.5"},
        {"1..5", "1.5"},
        {".5", "0.5"},
        {"0.50", "0.50"},           // typed zeros stay until the number is used
        {"12+7=", "19"},
        {"12+7", "7"},
        {"2+3*", "5"},              // the running total shows when the next operator comes
        {"2+3*4=", "20"},           // left to right, as a desk calculator
        {"9-12=", "-3"},
        {"7*6=", "42"},
        {"1/4=", "0.25"},
        {"1/3=", "0.333333333333333"},
        {"1/3*3=", "1"},
        {"0.1+0.2=", "0.3"},
        {"5+*2=", "10"},            // a second operator replaces the first
        {"2+3==", "8"},             // = again repeats the last operation
        {"2+3=10=", "13"},
        {"5+=", "10"},
        {"2=", "2"},
        {"8=5+1=", "6"},            // a number typed after = starts afresh
        {"5/0=", "Error"},
        {"5/0", "0"},
        {"5/0=3+4=", "Error"},      // nothing but a clear leaves the error
        {"5/0=N.B%", "Error"},
        {"5/0=C", "0"},
        {"5/0=C4+1=", "5"},
        {"5/0=E7", "7"},            // CE clears an error as well
        {"5/0/", "Error"},          // the error also comes from a chained operator
        {"200+10%", "20"},
        {"200+10%=", "220"},
        {"200-10%=", "180"},
        {"50*10%=", "5"},
        {"50%", "0.5"},
        {"12N", "-12"},
        {"12NN", "12"},
        {"0N", "0"},
        {"1.5N", "-1.5"},
        {"N5", "5"},
        {"3-5=N", "2"},
        {"3-5=N+1=", "3"},          // a sign-changed result is worked on
        {"12N+2=", "-10"},
        {"5+N=", "0"},              // the total, sign changed, as the operand
        {"123B", "12"},
        {"123BBBB", "0"},
        {"123BBBB5", "5"},
        {"1.5B", "1."},
        {"12NBB", "0"},
        {"12+3=B", "15"},           // a result is not typed text
        {"12+3E4=", "16"},          // CE keeps the pending operation
        {"12+3C", "0"},
        {"12+3C4=", "4"},
        {"9999999999999999", "999999999999999"},  // 15 digits at most
        {"99999999*99999999=", "9.9999998e+15"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(QString::fromUtf8(c.keys)).toStdString(), c.display) << "keys " << c.keys;
}

TEST(Calculator, WindowSymbolsActAsTheirKeys)
{
    EXPECT_EQ(run(QString::fromUtf8("6\u00D77=")), QStringLiteral("42"));
    EXPECT_EQ(run(QString::fromUtf8("8\u00F72=")), QStringLiteral("4"));
    EXPECT_EQ(run(QString::fromUtf8("5\u22129=")), QStringLiteral("-4"));
    EXPECT_EQ(run(QString::fromUtf8("5\u00B1")), QStringLiteral("-5"));
}

TEST(Calculator, OverflowShowsErrorUntilCleared)
{
    Calculator calc;
    for (QChar k : QStringLiteral("999999999999999*") + QString(QLatin1Char('=')).repeated(21))
        calc.press(k);
    EXPECT_TRUE(calc.hasError());
    EXPECT_EQ(calc.display(), QStringLiteral("Error"));
    calc.press(u'C');
    EXPECT_FALSE(calc.hasError());
    EXPECT_EQ(calc.display(), QStringLiteral("0"));
}

TEST(Calculator, OtherKeysAreRefusedAndChangeNothing)
{
    Calculator calc;
    for (QChar k : QStringLiteral("12+"))
        calc.press(k);
    for (QChar k : QStringLiteral("xc ^a\n"))
        EXPECT_FALSE(calc.press(k)) << QString(k).toStdString();
    for (QChar k : QStringLiteral("3="))
        calc.press(k);
    EXPECT_EQ(calc.display(), QStringLiteral("15"));
}

TEST(Calculator, ClearMeansNothingTypedOrPending)
{
    const struct {
        const char* keys;
        bool clear;
    } cases[] = {
        {"", true}, {"0", true}, {"5", false}, {"5+", false}, {"5+3=C", true}, {"4/0=", false}, {"7E", true},
    };
    for (const auto& c : cases) {
        Calculator calc;
        for (QChar k : QString::fromUtf8(c.keys))
            calc.press(k);
        EXPECT_EQ(calc.isClear(), c.clear) << c.keys;
    }
}
