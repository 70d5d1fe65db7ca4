// soak_worker: opens the show of a program folder through the data module and changes its
// entries the way the program's windows do, at random and without end, until it is killed.
//
// usage: soak_worker HOME --show N --seed S --first-id K [--target T]
//        soak_worker HOME --show N --open-only
//
// Each change is announced on standard output before it starts ("TRY ADD ...") and told again
// once it has returned ("ADD ..."); every line is flushed at once. Whoever kills the worker
// thus knows every change that was committed, and the one change that may have been under way.
//
//   READY                  the show is open; changes follow (with --open-only it closes again:
//                          the program started after a kill, which completes a cut-off write)
//   ADD <reg> <value>      a new entry with that registration; value in its dog and last name
//   EDIT <reg> <value>     the dog and last name of an entry changed to value
//   DEL <reg>, UNDEL <reg> an entry's deletion mark set, cleared
//   PACK                   the marked entries removed for good
//
// New entries get registrations SOAK00000001, ... from K, so entries stay recognisable after a
// pack moves them; values never hold blanks. T (150) is the number of unmarked entries above
// which adding slows down, so the table neither runs empty nor grows without bound.

#include "data/Udatamod.h"
#include "data/Ufolders.h"
#include "data/Unavigate.h"
#include "data/Uprompter.h"

#include <QDir>
#include <QString>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

void say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string trimmed(const std::string& s)
{
    const auto end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

class Worker {
public:
    Worker(dbf::TTzDbf& entries, Tdmod& dm, unsigned seed, long firstId, int target)
        : t_(entries), dm_(dm), random_(seed), nextId_(firstId), target_(target), regField_(entries.FieldNo("reg"))
    {
    }

    [[noreturn]] void run()
    {
        for (;;)
            step();
    }

private:
    enum Op { Add, EditOne, Delete, Undelete, Pack };

    void step()
    {
        std::vector<int> live, marked;
        for (int rec = 1; rec <= t_.RecordCount(); ++rec)
            (t_.Peek(0, rec) == "*" ? marked : live).push_back(rec);
        // Below the target adding outweighs marking and above it marking wins, so the table
        // hovers around the target; a pack comes about once in sixty changes.
        const bool belowTarget = static_cast<int>(live.size()) < target_;
        std::discrete_distribution<int> pick({
            belowTarget ? 6.0 : 2.0,                 // Add
            t_.RecordCount() > 0 ? 6.0 : 0.0,        // EditOne
            live.empty() ? 0.0 : 4.0,                // Delete
            marked.empty() ? 0.0 : 1.0,              // Undelete
            marked.empty() ? 0.0 : 0.25,             // Pack
        });
        const int op = pick(random_);
        switch (op) {
        case Add: {
            char reg[16];
            std::snprintf(reg, sizeof reg, "SOAK%08ld", nextId_++);
            const std::string value = randomValue();
            say(std::string("TRY ADD ") + reg + " " + value);
            t_.Append();
            t_.SetString("reg", reg);
            t_.SetString("dog", value);
            t_.SetString("last", value);
            t_.SetInteger("shownum", dm_.currentShowNumber);
            t_.Post();
            say(std::string("ADD ") + reg + " " + value);
            break;
        }
        case EditOne: {
            const int rec = between(1, t_.RecordCount());
            const std::string reg = regOf(rec);
            const std::string value = randomValue();
            say("TRY EDIT " + reg + " " + value);
            t_.Go(rec);
            t_.Edit();
            t_.SetString("dog", value);
            t_.SetString("last", value);
            t_.Post();
            say("EDIT " + reg + " " + value);
            break;
        }
        case Delete:
        case Undelete: {
            const bool marking = op == Delete;
            const std::vector<int>& from = marking ? live : marked;
            const int rec = from[static_cast<std::size_t>(between(0, static_cast<int>(from.size()) - 1))];
            const std::string reg = regOf(rec);
            const std::string change = (marking ? "DEL " : "UNDEL ") + reg;
            say("TRY " + change);
            t_.Go(rec);
            // The entry window's Delete button: it toggles the mark, asking before it marks.
            if (!toggleDeleteMark(t_, dm_.prompter()))
                throw dbf::DbfError("the deletion mark of " + reg + " did not change");
            dm_.computeDayTotals();
            say(change);
            break;
        }
        case Pack:
            say("TRY PACK");
            t_.Pack();
            dm_.computeDayTotals();
            t_.First();
            say("PACK");
            break;
        }
    }

    std::string regOf(int rec) const { return trimmed(t_.Peek(regField_, rec)); }

    int between(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }

    // 1 to 25 characters (the width of the last name), Windows-1252 letters beyond ASCII among
    // them, never a blank.
    std::string randomValue()
    {
        static const std::array<const char*, 16> odd = {"é", "ü", "ñ", "ø", "Å", "ß", "Ç", "œ",
                                                        "€", "–", "'", "-", "&", "ÿ", "Ž", "½"};
        std::string value;
        const int length = between(1, 25);
        for (int i = 0; i < length; ++i) {
            const int c = between(0, 61 + static_cast<int>(odd.size()));
            if (c < 26)
                value += static_cast<char>('A' + c);
            else if (c < 52)
                value += static_cast<char>('a' + c - 26);
            else if (c < 62)
                value += static_cast<char>('0' + c - 52);
            else
                value += odd[static_cast<std::size_t>(c - 62)];
        }
        return value;
    }

    dbf::TTzDbf& t_;
    Tdmod& dm_;
    std::mt19937 random_;
    long nextId_;
    int target_;
    int regField_;
};

}  // namespace

int main(int argc, char* argv[])
{
    const char* const usage = "usage: soak_worker HOME --show N --seed S --first-id K [--target T]\n"
                              "       soak_worker HOME --show N --open-only\n";
    QString home;
    long show = 0, seed = -1, firstId = 0, target = 150;
    bool openOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--open-only") {
            openOnly = true;
            continue;
        }
        long* number = a == "--show"       ? &show
                       : a == "--seed"     ? &seed
                       : a == "--first-id" ? &firstId
                       : a == "--target"   ? &target
                                           : nullptr;
        bool ok = true;
        if (number && i + 1 < argc)
            *number = QString::fromLocal8Bit(argv[++i]).toLong(&ok);
        else if (!number && home.isEmpty() && a.rfind("--", 0) != 0)
            home = QString::fromLocal8Bit(argv[i]);
        else
            ok = false;
        if (!ok) {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    if (home.isEmpty() || show <= 0 || (!openOnly && (seed < 0 || firstId <= 0 || target < 1))) {
        std::fputs(usage, stderr);
        return 2;
    }
    // Asked "Delete Record ?" at every delete, it answers OK without a word; an error shown while
    // the show opens ends the run.
    StderrPrompter prompter(QStringLiteral("soak_worker"), /*quietMessages*/ true);
    Tdmod dm(QDir(home).absolutePath(), prompter);
    try {
        if (!dm.startUp() || prompter.errorShown())
            return 1;
        const QString file = findShowFile(dm.folders(), static_cast<int>(show));
        if (file.isEmpty()) {
            std::fprintf(stderr, "soak_worker: there is no show %ld in %s\n", show,
                         qPrintable(dm.folders().shows()));
            return 1;
        }
        if (dm.openShowFile(file) != Tdmod::OpenShow::Opened || prompter.errorShown())
            return 1;
        say("READY");
        if (openOnly)
            return 0;
        Worker(dm.TzDbf1, dm, static_cast<unsigned>(seed), firstId, static_cast<int>(target)).run();
    } catch (const dbf::DbfError& e) {
        std::fprintf(stderr, "soak_worker: %s\n", e.what());
        return 1;
    }
}
