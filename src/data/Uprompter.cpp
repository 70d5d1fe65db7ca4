#include "data/Uprompter.h"

#include <QRegularExpression>

QStringList messageLines(const QString& text)
{
    QString joined = text;
    joined.replace(QRegularExpression(QStringLiteral("\r\n|\r|\n")), QStringLiteral(";"));
    return joined.split(QLatin1Char(';'));
}

QStringList messageButtons(const QString& buttons)
{
    QStringList words = buttons.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        words << QStringLiteral("Ok");
    return words;
}

QChar messageAnswerLetter(const QString& buttonWord)
{
    const qsizetype amp = buttonWord.indexOf(QLatin1Char('&'));
    if (amp >= 0 && amp + 1 < buttonWord.size())
        return buttonWord.at(amp + 1).toUpper();
    return buttonWord.isEmpty() ? QChar() : buttonWord.at(0).toUpper();
}
