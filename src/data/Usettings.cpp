#include "data/Usettings.h"

#include <QFile>
#include <QSaveFile>

#include <array>

// Only narrow UTF-8 text is used, so no wide-character converter is needed.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace {

// Multi-key mode keeps every copy of a key a damaged file may repeat, so that a read answers
// the first copy (as Windows' own INI functions do); writes replace them all.
struct LoadedIni {
    CSimpleIniA ini{/*utf8*/ true, /*multiKey*/ true, /*multiLine*/ false};

    explicit LoadedIni(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray data = file.readAll();
        if (ini.LoadData(data.constData(), static_cast<size_t>(data.size())) < 0)
            ini.Reset();
    }
};

QByteArray key8(const QString& text)
{
    return text.toUtf8();
}

}  // namespace

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    LoadedIni loaded(path_);
    const char* value = loaded.ini.GetValue(key8(section).constData(), key8(key).constData(), nullptr);
    return value ? QString::fromUtf8(value) : def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    const QString text = readString(section, key, QString()).trimmed();
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) const
{
    LoadedIni loaded(path_);
    if (loaded.ini.SetValue(key8(section).constData(), key8(key).constData(), key8(value).constData(),
                            nullptr, /*forceReplace*/ true) < 0)
        return false;
    std::string text;
    if (loaded.ini.Save(text) < 0)
        return false;
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.data(), static_cast<qint64>(text.size()));
    return file.commit();
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value) const
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value) const
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

namespace {
const QString kLastShow = QStringLiteral("LastShow");
const QString kClubInfo = QStringLiteral("ClubInfo");
const QString kSecretary = QStringLiteral("SecretaryInfo");
const QString kPreferences = QStringLiteral("Preferences");
const QString kRecap = QStringLiteral("Recap");
}  // namespace

QString GenDefs::lastOpenedShow() const
{
    return ini_.readString(kLastShow, QStringLiteral("LastOpenedShow"), kUnknown);
}

bool GenDefs::setLastOpenedShow(const QString& path) const
{
    return ini_.writeString(kLastShow, QStringLiteral("LastOpenedShow"), path);
}

QString GenDefs::lastMailingShow() const
{
    return ini_.readString(kLastShow, QStringLiteral("LastShow"), kUnknown);
}

bool GenDefs::setLastMailingShow(const QString& showNumber) const
{
    return ini_.writeString(kLastShow, QStringLiteral("LastShow"), showNumber);
}

QString GenDefs::clubName() const
{
    return ini_.readString(kClubInfo, QStringLiteral("ClubName"), kUnknown);
}

bool GenDefs::setClubName(const QString& name) const
{
    return ini_.writeString(kClubInfo, QStringLiteral("ClubName"), name);
}

namespace {
// The secretary's keys, in the order of GenDefs::Secretary's members.
const QString kSecretaryKeys[] = {QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("City"),
                                  QStringLiteral("State"), QStringLiteral("Zip"), QStringLiteral("Phone"),
                                  QStringLiteral("Email")};

std::array<QString*, 7> members(GenDefs::Secretary& s)
{
    return {&s.name, &s.address, &s.city, &s.state, &s.zip, &s.phone, &s.email};
}
}  // namespace

GenDefs::Secretary GenDefs::secretary() const
{
    Secretary info;
    const auto fields = members(info);
    for (size_t i = 0; i < fields.size(); ++i)
        *fields[i] = ini_.readString(kSecretary, kSecretaryKeys[i], kUnknown);
    return info;
}

bool GenDefs::setSecretary(const Secretary& info) const
{
    Secretary copy = info;
    const auto fields = members(copy);
    bool ok = true;
    for (size_t i = 0; i < fields.size(); ++i)
        ok = ini_.writeString(kSecretary, kSecretaryKeys[i], *fields[i]) && ok;
    return ok;
}

QString GenDefs::commentLine() const
{
    return ini_.readString(kPreferences, QStringLiteral("Line1"), kUnknown);
}

bool GenDefs::setCommentLine(const QString& line) const
{
    return ini_.writeString(kPreferences, QStringLiteral("Line1"), line);
}

bool GenDefs::enterAsTab(bool def) const
{
    return ini_.readBool(kPreferences, QStringLiteral("EnterAsTab"), def);
}

bool GenDefs::pgdnAsSave(bool def) const
{
    return ini_.readBool(kPreferences, QStringLiteral("PgdnAsSave"), def);
}

bool GenDefs::autoCaps(bool def) const
{
    return ini_.readBool(kPreferences, QStringLiteral("AutoCaps"), def);
}

bool GenDefs::setKeyboard(bool enterAsTab, bool pgdnAsSave, bool autoCaps) const
{
    const bool a = ini_.writeBool(kPreferences, QStringLiteral("EnterAsTab"), enterAsTab);
    const bool b = ini_.writeBool(kPreferences, QStringLiteral("PgdnAsSave"), pgdnAsSave);
    const bool c = ini_.writeBool(kPreferences, QStringLiteral("AutoCaps"), autoCaps);
    return a && b && c;
}

QString GenDefs::armbands(const QString& def) const
{
    return ini_.readString(kPreferences, QStringLiteral("Armbands"), def);
}

bool GenDefs::setArmbands(const QString& mode) const
{
    return ini_.writeString(kPreferences, QStringLiteral("Armbands"), mode);
}

int GenDefs::digits(int def) const
{
    return ini_.readInteger(kPreferences, QStringLiteral("Digits"), def);
}

bool GenDefs::setDigits(int digits) const
{
    return ini_.writeInteger(kPreferences, QStringLiteral("Digits"), digits);
}

QString GenDefs::armbandStart() const
{
    return ini_.readString(kPreferences, QStringLiteral("ArmbandStart"), QStringLiteral("101"));
}

bool GenDefs::setArmbandStart(const QString& start) const
{
    return ini_.writeString(kPreferences, QStringLiteral("ArmbandStart"), start);
}

int GenDefs::armbandIncrement() const
{
    return ini_.readInteger(kPreferences, QStringLiteral("ArmbandIncrement"), 1);
}

bool GenDefs::setArmbandIncrement(int step) const
{
    return ini_.writeInteger(kPreferences, QStringLiteral("ArmbandIncrement"), step);
}

bool GenDefs::combineDivisions() const
{
    return ini_.readBool(kPreferences, QStringLiteral("CombineDivisions"), true);
}

bool GenDefs::setCombineDivisions(bool on) const
{
    return ini_.writeBool(kPreferences, QStringLiteral("CombineDivisions"), on);
}

QString GenDefs::recapName(const QString& key) const
{
    return ini_.readString(kRecap, key, QString());
}

bool GenDefs::setRecapName(const QString& key, const QString& name) const
{
    return ini_.writeString(kRecap, key, name);
}

WindowPosition GenDefs::windowPosition(const QString& windowClass) const
{
    WindowPosition p;
    p.top = ini_.readInteger(windowClass, QStringLiteral("Top"), -1);
    p.left = ini_.readInteger(windowClass, QStringLiteral("Left"), -1);
    p.height = ini_.readInteger(windowClass, QStringLiteral("Height"), -1);
    p.width = ini_.readInteger(windowClass, QStringLiteral("Width"), -1);
    return p;
}

bool GenDefs::setWindowPosition(const QString& windowClass, const WindowPosition& position) const
{
    const bool a = ini_.writeInteger(windowClass, QStringLiteral("Top"), position.top);
    const bool b = ini_.writeInteger(windowClass, QStringLiteral("Left"), position.left);
    const bool c = ini_.writeInteger(windowClass, QStringLiteral("Height"), position.height);
    const bool d = ini_.writeInteger(windowClass, QStringLiteral("Width"), position.width);
    return a && b && c && d;
}

TeamNumberMode teamNumberMode(const QString& armbands)
{
    const QString text = armbands.trimmed().toUpper();
    if (text.startsWith(QLatin1Char('A')))
        return TeamNumberMode::After;
    if (text.startsWith(QLatin1Char('I')))
        return TeamNumberMode::Input;
    if (text.startsWith(QLatin1Char('M')))
        return TeamNumberMode::Manual;
    return TeamNumberMode::Other;
}
