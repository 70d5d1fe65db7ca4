#pragma once

// gendefs.ini, the settings file in the program folder. The file is opened, read or written
// and closed again at every call; section and key names match without regard to case;
// booleans are written 1/0 and read as "not 0"; a missing or unreadable value gives the
// caller's default. Writes replace the file whole (temporary file and rename), so a failed
// write never leaves half a file behind.
//
// The file travels between computers with a show, and one written on Windows holds
// Windows-1252 text: each line is read as UTF-8 when it is valid UTF-8 and as Windows-1252
// otherwise. Writes are always UTF-8.
//
// A file with a line no INI parser reads whole (a NUL or other control byte besides tab, CR
// and LF) is damaged. Its sound lines are still read; the damaged ones are skipped, so the
// settings after them are not lost. Before the first write the damaged file is kept beside
// itself as "gendefs.ini.damaged" (then ".damaged-2", ".damaged-3", ..., never over an older
// copy) and a fresh file with the sound lines and the change takes its place.

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// What became of a damaged settings file when it was set aside.
struct SetAside {
    QString damage;  // what is wrong, e.g. "line 4 holds a NUL byte"
    QString keptAs;  // full path of the kept copy; empty when the copy or the fresh file failed
    // The message for the user, naming the kept copy.
    QString message() const;
};

class IniFile {
public:
    explicit IniFile(QString path) : path_(std::move(path)) {}
    const QString& path() const { return path_; }

    // What makes the file damaged: the first damaged line and its byte, and how many more
    // there are. Empty when the file is sound or missing. Writes nothing.
    QString damage() const;
    // When the file is damaged: keeps it as described above and writes the fresh file in its
    // place. nullopt when the file is sound or missing.
    std::optional<SetAside> setAsideIfDamaged() const;

    QString readString(const QString& section, const QString& key, const QString& def) const;
    // A value that is not a whole decimal number (after trimming) gives the default.
    int readInteger(const QString& section, const QString& key, int def) const;
    bool readBool(const QString& section, const QString& key, bool def) const;

    // Every section's name, in file order.
    QStringList sectionNames() const;
    // A section's keys with their values, in file order; empty when there is no such section.
    std::vector<std::pair<QString, QString>> readSection(const QString& section) const;

    // False when the file could not be written.
    bool writeString(const QString& section, const QString& key, const QString& value) const;
    bool writeInteger(const QString& section, const QString& key, int value) const;
    bool writeBool(const QString& section, const QString& key, bool value) const;
    // Puts these keys, in this order, in place of everything the section held (removing the
    // section when there are none), in one write of the file.
    bool replaceSection(const QString& section, const std::vector<std::pair<QString, QString>>& keys) const;

private:
    QString path_;
};

// Last position and size of a window, as kept under the section named by its class.
struct WindowPosition {
    int top = -1;
    int left = -1;
    int height = -1;
    int width = -1;
};

// The program's settings, one accessor per key. Where the program's windows read a key with
// different defaults, the reader passes its own default.
class GenDefs {
public:
    explicit GenDefs(const QString& iniPath) : ini_(iniPath) {}
    const IniFile& ini() const { return ini_; }
    // See IniFile::setAsideIfDamaged; the data module calls it at start-up.
    std::optional<SetAside> setAsideIfDamaged() const { return ini_.setAsideIfDamaged(); }

    static inline const QString kUnknown = QStringLiteral("Unknown");

    QString lastOpenedShow() const;
    bool setLastOpenedShow(const QString& path) const;
    QString lastMailingShow() const;
    bool setLastMailingShow(const QString& showNumber) const;

    QString clubName() const;
    bool setClubName(const QString& name) const;

    struct Secretary {
        QString name, address, city, state, zip, phone, email;
    };
    Secretary secretary() const;
    bool setSecretary(const Secretary& info) const;

    QString commentLine() const;
    bool setCommentLine(const QString& line) const;

    bool enterAsTab(bool def) const;
    bool pgdnAsSave(bool def) const;
    bool autoCaps(bool def) const;
    bool setKeyboard(bool enterAsTab, bool pgdnAsSave, bool autoCaps) const;

    // "AfterAutomatic", "InputAutomatic" or "Manual"; see teamNumberMode for how it is compared.
    QString armbands(const QString& def) const;
    bool setArmbands(const QString& mode) const;
    int digits(int def) const;
    bool setDigits(int digits) const;
    QString armbandStart() const;
    bool setArmbandStart(const QString& start) const;
    int armbandIncrement() const;
    bool setArmbandIncrement(int step) const;
    bool combineDivisions() const;
    bool setCombineDivisions(bool on) const;

    // The recap sheet's names: "ContactName", "RepName", "DeskName", "TimerName", "ScorerName".
    QString recapName(const QString& key) const;
    bool setRecapName(const QString& key, const QString& name) const;

    WindowPosition windowPosition(const QString& windowClass) const;
    bool setWindowPosition(const QString& windowClass, const WindowPosition& position) const;

    // The folder of the file last saved through a Save As or Save as PDF dialog; empty until
    // one is. See saveDialogFolder for where those dialogs start.
    QString lastSaveFolder() const;
    bool setLastSaveFolder(const QString& folder) const;

    // The highest owner or judge number ever given, kept when Pack or Remove All takes away the
    // records that held it, so that no number is given twice; 0 while none is kept.
    enum class Numbered { Owner, Judge };
    int highestNumberGiven(Numbered kind) const;
    bool setHighestNumberGiven(Numbered kind, int number) const;

private:
    IniFile ini_;
};

// Readers' defaults where they differ between windows.
namespace defaults {
inline constexpr bool kKeyboardEditingWindows = true;  // main window, dog master, defaults dialog
inline constexpr bool kKeyboardOwnerEdit = false;       // owner edit (and EnterAsTab of return labels)
inline const QString kArmbandsMode = QStringLiteral("AfterAutomatic");
inline const QString kArmbandsModeTeamWindow = QStringLiteral("InputAutomatic");
inline constexpr int kDigits = 3;
inline constexpr int kDigitsTeamWindow = 2;
}  // namespace defaults

// Where the Save As and Save as PDF dialogs start: the last save folder while it is still a
// folder, else the user's documents folder (XDG), else the home folder; never the working
// directory, which is wherever the program happened to be started.
QString saveDialogFolder(const GenDefs& settings);

// How team numbers are made, from the first letter of the Armbands value (upper-cased, after
// trimming): 'A' after all entries are in, 'I' as entries are saved, 'M' by hand.
enum class TeamNumberMode { After, Input, Manual, Other };
TeamNumberMode teamNumberMode(const QString& armbands);
