/*
 * Reads and writes the INI settings file, loading the whole file afresh on every call. Its bytes
 * are split into lines, and lines holding NUL or control bytes are dropped and reported as damage.
 * Lines that are not UTF-8 are converted from code page 1252, and SimpleIni parses the rest. Every
 * write reloads, changes one key or section and stores the whole file, first copying a damaged
 * file to a free ".damaged" name. GenDefs maps each named setting onto a section, key and default,
 * and two helpers choose the save folder and read the armband mode.
 */
#include "data/Usettings.h"

#include "data/Usavefile.h"
#include "data/engine/Ucodepage.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <string_view>

// Only narrow UTF-8 text is used, so no wide-character converter is needed.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

namespace {

// What keeps one line from being read whole; empty for a sound line. The parser stops at a NUL
// byte, and other control bytes come from binary junk, never from anything a person typed.
QString lineFault(QByteArrayView line, int number)
{
    for (const char c : line) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0)
            return QStringLiteral("line %1 holds a NUL byte").arg(number);
        // The first bad byte decides the message, and tab is the only control byte let through. A
        // line holding 0x07 reports "control byte 0x07", padded to two hex digits.
        if ((b < 0x20 && b != '\t') || b == 0x7F)
            return QStringLiteral("line %1 holds the control byte 0x%2")
                .arg(number)
                .arg(QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0')));
    }
    return {};
}

// The sound lines of a file as the UTF-8 text the parser is given, and what is wrong with the
// others (empty when there are none).
struct SoundText {
    QByteArray utf8;
    QString damage;
};

SoundText soundText(QByteArrayView raw)
{
    // A mark of UTF-8 is not part of the first line's text.
    if (raw.startsWith(QByteArrayView("\xEF\xBB\xBF")))
        raw = raw.sliced(3);
    SoundText text;
    int number = 0;
    int damaged = 0;
    qsizetype start = 0;
    while (start < raw.size()) {
        // CR LF, CR and LF each end a line, as they do for the parser.
        qsizetype end = start;
        while (end < raw.size() && raw[end] != '\n' && raw[end] != '\r')
            ++end;
        // The slice excludes the line's ending. An empty line between two LFs is still a line and
        // is counted.
        const QByteArrayView line = raw.sliced(start, end - start);
        // Numbers start at 1 and count damaged lines too, so the message names the line as it
        // stands in the file.
        const QString fault = lineFault(line, ++number);
        if (!fault.isEmpty()) {
            // Only the first fault is described; later ones are only counted.
            if (damaged++ == 0)
                text.damage = fault;
        } else if (line.isValidUtf8()) {
            text.utf8 += line;
            text.utf8 += '\n';
        } else {
            const std::string converted =
                dbf::cp1252ToUtf8(std::string_view(line.data(), static_cast<std::size_t>(line.size())));
            text.utf8.append(converted.data(), static_cast<qsizetype>(converted.size()));
            text.utf8 += '\n';
        }
        // A CR followed by LF is one ending. Without this step the LF would count as an extra
        // empty line and shift every later line number.
        if (end + 1 < raw.size() && raw[end] == '\r' && raw[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    // With three damaged lines, damage is the first fault followed by ", and 2 more lines are
    // damaged".
    if (damaged == 2)
        text.damage += QStringLiteral(", and 1 more line is damaged");
    else if (damaged > 2)
        text.damage += QStringLiteral(", and %1 more lines are damaged").arg(damaged - 1);
    return text;
}

// Multi-key mode keeps every copy of a key a damaged file may repeat, so that a read answers
// the first copy (as Windows' own INI functions do); writes replace them all.
struct LoadedIni {
    CSimpleIniA ini{/*utf8*/ true, /*multiKey*/ true, /*multiLine*/ false};
    QString damage;

    // A missing or unreadable file leaves an empty ini with no damage, so every read gives its
    // default.
    explicit LoadedIni(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const SoundText text = soundText(file.readAll());
        damage = text.damage;
        // When the parser rejects the text, all of it is discarded. A fault already found is kept;
        // otherwise a general one is reported.
        if (ini.LoadData(text.utf8.constData(), static_cast<size_t>(text.utf8.size())) < 0) {
            ini.Reset();
            if (damage.isEmpty())
                damage = QStringLiteral("its settings could not be read");
        }
    }
};

// The first name of path.damaged, path.damaged-2, path.damaged-3, ... that nothing holds.
QString freeKeptName(const QString& path)
{
    // Both exists() and isSymLink() are checked, so a link whose target is gone is not
    // overwritten. If the ".damaged" name is taken, the next try is ".damaged-2".
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? path + QStringLiteral(".damaged") : path + QStringLiteral(".damaged-%1").arg(n);
        const QFileInfo info(name);
        if (!info.exists() && !info.isSymLink())
            return name;
    }
}

// Writes the loaded settings as the whole file. A damaged file is first copied aside as it is
// (keptAs, when given, receives the copy's path), so the lines that could not be read are
// never lost. False when either step failed; the file itself is then as it was.
bool store(const QString& path, const LoadedIni& loaded, QString* keptAs)
{
    // The copy comes before the rewrite. If the copy fails, nothing is written, and the unreadable
    // lines survive in the file itself.
    if (!loaded.damage.isEmpty()) {
        const QString kept = freeKeptName(path);
        if (!QFile::copy(path, kept))
            return false;
        if (keptAs)
            *keptAs = kept;
    }
    std::string text;
    // Save writes only what was parsed, so dropped lines are absent from the new file; the copy
    // above is where they remain.
    if (loaded.ini.Save(text) < 0)
        return false;
    return saveWholeFile(path, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

QByteArray key8(const QString& text)
{
    return text.toUtf8();
}

}  // namespace

// An empty keptAs means the copy or the rewrite failed, and the message then says the file could
// not be set aside.
QString SetAside::message() const
{
    // The program has one settings file, and the user knows it by this name.
    if (keptAs.isEmpty())
        return QStringLiteral("The settings file gendefs.ini is damaged (%1) and could not be set aside. "
                              "Its sound settings are still read, but a setting changed now may not be saved.")
            .arg(damage);
    return QStringLiteral("The settings file gendefs.ini was damaged (%1). It was kept as %2 and a fresh one was "
                          "written with every setting that could be read.")
        .arg(damage, keptAs);
}

QString IniFile::damage() const
{
    // Loads the file only to report on it; nothing is written.
    return LoadedIni(path_).damage;
}

std::optional<SetAside> IniFile::setAsideIfDamaged() const
{
    const LoadedIni loaded(path_);
    if (loaded.damage.isEmpty())
        return std::nullopt;
    SetAside result{loaded.damage, QString()};
    QString kept;
    // keptAs stays empty when store() fails, even if the copy itself was made, because kept is
    // used only on success.
    if (store(path_, loaded, &kept))
        result.keptAs = kept;
    return result;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    LoadedIni loaded(path_);
    // A null default tells an absent key from an empty one: a key present with an empty value
    // returns empty text, not def.
    const char* value = loaded.ini.GetValue(key8(section).constData(), key8(key).constData(), nullptr);
    if (!value)
        return def;
    // QString::fromUtf8 would drop a U+FEFF that begins the value; the value is read as written.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8(value);
}

QStringList IniFile::sectionNames() const
{
    LoadedIni loaded(path_);
    CSimpleIniA::TNamesDepend sections;
    loaded.ini.GetAllSections(sections);
    // Sorting by LoadOrder puts the sections in the order they were loaded from the file, not in
    // the container's own order.
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList names;
    for (const CSimpleIniA::Entry& section : sections)
        names << QString::fromUtf8(section.pItem);
    return names;
}

std::vector<std::pair<QString, QString>> IniFile::readSection(const QString& section) const
{
    LoadedIni loaded(path_);
    const QByteArray name = key8(section);
    CSimpleIniA::TNamesDepend keys;
    loaded.ini.GetAllKeys(name.constData(), keys);
    // Keys are likewise put in load order before their values are read.
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    std::vector<std::pair<QString, QString>> values;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    for (const CSimpleIniA::Entry& key : keys) {
        const char* value = loaded.ini.GetValue(name.constData(), key.pItem, "");
        values.emplace_back(QString::fromUtf8(key.pItem), utf8(value));
    }
    return values;
}

bool IniFile::replaceSection(const QString& section, const std::vector<std::pair<QString, QString>>& keys) const
{
    LoadedIni loaded(path_);
    const QByteArray name = key8(section);
    // Deleting the whole section first removes every key not in the new list. An empty list leaves
    // no section at all.
    loaded.ini.Delete(name.constData(), nullptr);
    for (const auto& [key, value] : keys) {
        // A failed set returns before store(), so the file keeps its old section.
        if (loaded.ini.SetValue(name.constData(), key8(key).constData(), key8(value).constData(), nullptr,
                                /*forceReplace*/ true) < 0)
            return false;
    }
    return store(path_, loaded, nullptr);
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    // The text is trimmed and read in base 10: " 12 " reads 12, while "12x", an empty value or a
    // number beyond int gives def.
    const QString text = readString(section, key, QString()).trimmed();
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    // Any nonzero integer is true, so "2" and "-1" read true. "yes" is not an integer and gives
    // def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value) const
{
    LoadedIni loaded(path_);
    // Each write loads and stores the whole file, so a series of writes rewrites the file once per
    // call.
    if (loaded.ini.SetValue(key8(section).constData(), key8(key).constData(), key8(value).constData(),
                            nullptr, /*forceReplace*/ true) < 0)
        return false;
    return store(path_, loaded, nullptr);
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
// Section names in the settings file; each GenDefs accessor pairs one of these with its key.
const QString kLastShow = QStringLiteral("LastShow");
const QString kClubInfo = QStringLiteral("ClubInfo");
const QString kSecretary = QStringLiteral("SecretaryInfo");
const QString kPreferences = QStringLiteral("Preferences");
const QString kRecap = QStringLiteral("Recap");
const QString kFolders = QStringLiteral("Folders");
const QString kNumbers = QStringLiteral("Numbers");

QString highestNumberKey(GenDefs::Numbered kind)
{
    // Owner maps to HighestOwner; every other kind maps to HighestJudge.
    return kind == GenDefs::Numbered::Owner ? QStringLiteral("HighestOwner") : QStringLiteral("HighestJudge");
}
}  // namespace

QString GenDefs::lastOpenedShow() const
{
    // An absent key answers kUnknown rather than an empty path.
    return ini_.readString(kLastShow, QStringLiteral("LastOpenedShow"), kUnknown);
}

bool GenDefs::setLastOpenedShow(const QString& path) const
{
    return ini_.writeString(kLastShow, QStringLiteral("LastOpenedShow"), path);
}

QString GenDefs::lastMailingShow() const
{
    // The same LastShow section holds a second key, also named LastShow, which stores a show
    // number rather than a path.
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
    // Pointers into s let one loop read or write all seven fields by index. Their order must match
    // kSecretaryKeys.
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
    // members() needs mutable fields, so a copy of the const argument is taken.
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
    // Each setting is written on its own before the results are combined, so one failure does not
    // stop the other two.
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
    // When no start is stored, numbering starts at "101".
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
    // An absent key means divisions are combined.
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
    // Each part reads -1 when it was never stored, so a caller can tell an unsaved position part
    // by part.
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

QString GenDefs::lastSaveFolder() const
{
    return ini_.readString(kFolders, QStringLiteral("LastSaveFolder"), QString());
}

bool GenDefs::setLastSaveFolder(const QString& folder) const
{
    return ini_.writeString(kFolders, QStringLiteral("LastSaveFolder"), folder);
}

int GenDefs::highestNumberGiven(Numbered kind) const
{
    // A negative stored value reads as 0, and so does one that is not an integer.
    return std::max(0, ini_.readInteger(kNumbers, highestNumberKey(kind), 0));
}

bool GenDefs::setHighestNumberGiven(Numbered kind, int number) const
{
    return ini_.writeInteger(kNumbers, highestNumberKey(kind), number);
}

QString saveDialogFolder(const GenDefs& settings)
{
    // A relative path would be read against the working directory again.
    const QFileInfo last(settings.lastSaveFolder().trimmed());
    // The last folder is used only while it is an existing absolute directory. Otherwise Documents
    // is used when it exists, and the home folder after that.
    if (!last.filePath().isEmpty() && last.isAbsolute() && last.isDir())
        return last.absoluteFilePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // writableLocation can answer an empty path, which is why emptiness is checked before the
    // folder test.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

TeamNumberMode teamNumberMode(const QString& armbands)
{
    // Only the first letter counts, without regard to case. "after" and " Auto" give After,
    // "input" gives Input and "Manual" gives Manual. Empty text or any other letter gives Other.
    const QString text = armbands.trimmed().toUpper();
    if (text.startsWith(QLatin1Char('A')))
        return TeamNumberMode::After;
    if (text.startsWith(QLatin1Char('I')))
        return TeamNumberMode::Input;
    if (text.startsWith(QLatin1Char('M')))
        return TeamNumberMode::Manual;
    return TeamNumberMode::Other;
}
