// Reads arbitrary bytes as gendefs.ini the way the program does, then writes a setting. Whatever
// the file held, the value written must read back, a damaged file must be kept aside byte for
// byte, and the file written must be sound.

#include "data/Usettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// The windows that keep their position, each under its class name.
const char* const kWindows[] = {"TMainForm",        "TDogForm",         "TOwnerEditForm",
                                "TArmbandLabForm",  "TRibbonForm",      "TBlankScoreForm1",
                                "TBlankRecapForm1", "TFolderBrowseForm1", "TImportOldForm1"};
const char* const kRecapNames[] = {"ContactName", "RepName", "DeskName", "TimerName", "ScorerName"};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

std::size_t readEverything(const GenDefs& g)
{
    std::size_t total = g.lastOpenedShow().size() + g.lastMailingShow().size() + g.clubName().size()
                        + g.commentLine().size() + g.armbands(defaults::kArmbandsMode).size()
                        + g.armbandStart().size();
    const GenDefs::Secretary s = g.secretary();
    for (const QString& v : {s.name, s.address, s.city, s.state, s.zip, s.phone, s.email})
        total += v.size();
    total += g.enterAsTab(true) + g.pgdnAsSave(false) + g.autoCaps(true) + g.combineDivisions();
    total += static_cast<std::size_t>(g.digits(defaults::kDigits)) + static_cast<std::size_t>(g.armbandIncrement());
    for (const char* key : kRecapNames)
        total += g.recapName(QString::fromLatin1(key)).size();
    for (const char* window : kWindows) {
        const WindowPosition p = g.windowPosition(QString::fromLatin1(window));
        for (const int v : {p.top, p.left, p.height, p.width})
            total += static_cast<std::size_t>(v);
    }
    return total;
}

// A club name from the input's last bytes, as a user could type it: no control characters and
// no blanks at either end (the file keeps neither).
QString typedName(const QByteArray& bytes)
{
    QString name = QString::fromUtf8(bytes.right(40));
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0); });
    return name.trimmed();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/quindle-fuzz-ini-XXXXXX"));
    QDir folder(dir.path());
    for (const QString& file : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(file);

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString path = folder.filePath(QStringLiteral("gendefs.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(bytes);
    }
    const GenDefs g(path);
    volatile std::size_t sink = readEverything(g);
    (void)sink;
    const bool damaged = !g.ini().damage().isEmpty();

    const QString name = typedName(bytes);
    check(g.setClubName(name));
    check(g.clubName() == name);
    if (damaged) {
        QFile kept(path + QStringLiteral(".damaged"));
        check(kept.open(QIODevice::ReadOnly) && kept.readAll() == bytes);
    }
    check(g.ini().damage().isEmpty());
    check(!g.setAsideIfDamaged());
    return 0;
}
