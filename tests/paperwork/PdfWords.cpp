/*
 * Runs the poppler tools on a written PDF and parses their text output: pdfWords reads each word's
 * box from pdftotext's bbox output, and pdfInfo picks one field from pdfinfo's listing. Both go
 * through run, so a missing, hung or failing tool gives an empty string, hence no words or an
 * empty value.
 */
#include "PdfWords.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace {

const QString kPdfToText = QStringLiteral("/usr/bin/pdftotext");
const QString kPdfInfo = QStringLiteral("/usr/bin/pdfinfo");
// A PDF point is 1/72 inch, so 72 points become 25.4 mm and 10 points about 3.53 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 30 seconds; a process that never started also fails the wait.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString unescaped(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    // &amp; goes last: done first, an escaped "&amp;lt;" would become "<" instead of the literal
    // "&lt;".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

}  // namespace

bool pdfToolsPresent()
{
    return QFileInfo(kPdfToText).isExecutable() && QFileInfo(kPdfInfo).isExecutable();
}

std::vector<PdfWord> pdfWords(const QString& path)
{
    const QString html = run(kPdfToText, {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression page(QStringLiteral("<page\\b"));
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">(.*)</word>"));
    std::vector<PdfWord> words;
    // Starts at -1 so the first page tag makes it 0.
    int pageIndex = -1;
    for (const QString& line : html.split(QLatin1Char('\n'))) {
        if (page.match(line).hasMatch()) {
            ++pageIndex;
            continue;
        }
        const QRegularExpressionMatch m = word.match(line);
        if (!m.hasMatch())
            continue;
        words.push_back({pageIndex, unescaped(m.captured(5)), m.captured(1).toDouble() * kMmPerPoint,
                         m.captured(2).toDouble() * kMmPerPoint, m.captured(3).toDouble() * kMmPerPoint,
                         m.captured(4).toDouble() * kMmPerPoint});
    }
    return words;
}

QString pdfInfo(const QString& path, const QString& key)
{
    const QString info = run(kPdfInfo, {path});
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        // The colon must follow the key directly, so "Page" matches neither "Pages:" nor "Page
        // size:"; the first match wins.
        if (line.startsWith(key + QLatin1Char(':')))
            return line.mid(key.size() + 1).trimmed();
    }
    return {};
}
