/*
 * Builds a sample program folder filled with made-up trial data, so the program can be tried out
 * without a secretary's own files. A seeded Dice makes every random choice. Owners and dogs are
 * drawn in memory first, then a Tdmod writes the breeds, owners, dogs, judges, a new show-dates
 * record, the show's entry table, team numbers and judge assignments, and finally the settings.
 * The order matters: owners get their numbers before the dogs and entries that cite them, the
 * show-dates record exists before its show files are made, and team numbers are given only after
 * every entry is in. A folder that already holds a secretary's data is refused before anything is
 * written.
 */
#include "data/Udemo.h"

#include "data/Ucodes.h"
#include "data/Udatamod.h"
#include "data/Uentryfields.h"
#include "data/Ufolders.h"
#include "data/Ulookups.h"
#include "data/Uprompter.h"
#include "data/Usettings.h"
#include "data/Utables.h"
#include "data/Utexts.h"
#include "data/Utoday.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace {

// mt19937's sequence is fixed by the standard but the library's distributions are not, so the
// draws are made here: the same seed then gives the same folder with any standard library.
class Dice {
public:
    // The generator is kept here so that the same seed gives the same sequence of draws on every
    // run.
    explicit Dice(unsigned seed) : gen_(seed) {}
    // Takes the raw 32-bit draw modulo n, so n must be at least 1; below(10) gives 0 to 9.
    int below(int n) { return static_cast<int>(gen_() % static_cast<std::uint32_t>(n)); }
    // Both ends are included: between(18, 108) can give any of 91 values, from 18 through 108.
    int between(int low, int high) { return low + below(high - low + 1); }
    // Compares a draw of 0 to 99 with the percent, so chance(0) is never true and chance(100) is
    // always true.
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N])
    {
        // N comes from the array's own size, so any fixed array can be passed without a count.
        return items[static_cast<std::size_t>(below(static_cast<int>(N)))];
    }
    // Each character is drawn on its own, so leading zeros stay: digits(2) may give "07". The
    // result is text, not a number.
    QString digits(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QLatin1Char(static_cast<char>('0' + below(10)));
        return text;
    }

private:
    std::mt19937 gen_;
};

// --- What the sample is made of -----------------------------------------------------------------

struct BreedInfo {
    const char* name;
    const char* shortName;
    // Only 4, 8, 12 and 16 appear in the table; makeDog may lower a dog by 4 inches.
    int height;   // the usual jump height of the breed, inches
    // pickBreed adds these weights and draws in proportion to them, so 14 makes a breed fourteen
    // times as common as 1.
    int weight;   // how often it turns up at a trial, relative
};

// Each name is also written to the breed master by addBreeds, with its short name next to it.
constexpr BreedInfo kBreeds[] = {
    {"Border Collie", "BC", 16, 14},
    {"Labrador Retriever", "Lab", 16, 10},
    {"Golden Retriever", "Golden", 16, 10},
    {"German Shepherd Dog", "GSD", 16, 6},
    {"Australian Shepherd", "Aussie", 16, 8},
    {"Shetland Sheepdog", "Sheltie", 12, 8},
    {"Papillon", "Pap", 4, 5},
    {"Cavalier King Charles Spaniel", "Cavalier", 8, 4},
    {"Poodle (Standard)", "Std Poodle", 16, 4},
    {"Poodle (Miniature)", "Mini Poodle", 8, 3},
    {"Poodle (Toy)", "Toy Poodle", 4, 2},
    {"Pembroke Welsh Corgi", "Pem Corgi", 8, 5},
    {"Cardigan Welsh Corgi", "Card Corgi", 8, 2},
    {"Beagle", "Beagle", 12, 3},
    {"Boxer", "Boxer", 16, 2},
    {"Doberman Pinscher", "Dobe", 16, 3},
    {"Rottweiler", "Rottie", 16, 2},
    {"Havanese", "Havanese", 8, 3},
    {"Yorkshire Terrier", "Yorkie", 4, 2},
    {"Chihuahua", "Chi", 4, 2},
    {"Parson Russell Terrier", "PRT", 8, 2},
    {"Cocker Spaniel", "Cocker", 12, 3},
    {"English Springer Spaniel", "ESS", 16, 3},
    {"Vizsla", "Vizsla", 16, 2},
    {"Weimaraner", "Weim", 16, 2},
    {"Australian Cattle Dog", "ACD", 16, 3},
    {"Belgian Tervuren", "Terv", 16, 2},
    {"Belgian Malinois", "Mal", 16, 2},
    {"Dalmatian", "Dal", 16, 1},
    {"Boston Terrier", "Boston", 8, 2},
    {"French Bulldog", "Frenchie", 8, 1},
    {"Pug", "Pug", 8, 1},
    {"Bichon Frise", "Bichon", 8, 2},
    {"Shih Tzu", "Shih Tzu", 8, 2},
    {"Miniature Schnauzer", "Mini Schnz", 8, 2},
    {"Collie", "Collie", 16, 2},
    {"Brittany", "Brittany", 16, 2},
    {"Nova Scotia Duck Tolling Retriever", "Toller", 16, 2},
    {"Whippet", "Whippet", 16, 2},
    {"Dachshund", "Dachshund", 4, 2},
    {"Flat-Coated Retriever", "Flat-Coat", 16, 1},
    {"Siberian Husky", "Husky", 16, 1},
    {"Portuguese Water Dog", "PWD", 16, 2},
    {"Mixed Breed", "Mixed", 12, 8},
};

struct Place {
    const char* city;
    const char* state;
    const char* zip;
    const char* area;      // telephone area code
    const char* country;   // blank at home
};

// A trial draws its exhibitors from a few hours' drive around it.
constexpr Place kPlaces[] = {
    {"Columbus", "OH", "43215", "614", ""},
    {"Westerville", "OH", "43081", "614", ""},
    {"Dublin", "OH", "43017", "614", ""},
    {"Delaware", "OH", "43015", "740", ""},
    {"Lancaster", "OH", "43130", "740", ""},
    {"Zanesville", "OH", "43701", "740", ""},
    {"Athens", "OH", "45701", "740", ""},
    {"Marion", "OH", "43302", "740", ""},
    {"Dayton", "OH", "45402", "937", ""},
    {"Springfield", "OH", "45502", "937", ""},
    {"Cincinnati", "OH", "45202", "513", ""},
    {"Cleveland", "OH", "44113", "216", ""},
    {"Akron", "OH", "44308", "330", ""},
    {"Toledo", "OH", "43604", "419", ""},
    {"Mansfield", "OH", "44902", "419", ""},
    {"Fort Wayne", "IN", "46802", "260", ""},
    {"Indianapolis", "IN", "46204", "317", ""},
    {"Richmond", "IN", "47374", "765", ""},
    {"Ann Arbor", "MI", "48104", "734", ""},
    {"Pittsburgh", "PA", "15222", "412", ""},
    {"Erie", "PA", "16501", "814", ""},
    {"Wheeling", "WV", "26003", "304", ""},
    {"Lexington", "KY", "40507", "859", ""},
    {"Louisville", "KY", "40202", "502", ""},
    {"Windsor", "ON", "N9A 1A1", "519", "Canada"},
};

// An owner's street address is a house number from 100 to 9899 followed by one of these street
// names.
constexpr const char* kStreets[] = {
    "Maple Ave", "Oak St", "Willow Creek Rd", "Hickory Ln", "County Road 12", "Elm St", "Sunset Dr",
    "Meadow View Ct", "Cherry Hill Rd", "Lakeview Dr", "Pine Ridge Rd", "Main St", "Church St", "Park Ave",
    "Deer Run Trl", "Fox Chase Ln", "Quail Hollow Dr", "River Rd", "Orchard Way", "Stone Fence Rd",
    "Birch Ct", "Mill Pond Rd", "Washington Blvd", "High St",
};

// Used for owners and judges, and also for the first name of a dog's second owner.
constexpr const char* kFirstNames[] = {
    "Linda", "Susan", "Karen", "Patricia", "Barbara", "Nancy", "Deborah", "Carol", "Sharon", "Donna",
    "Cheryl", "Janet", "Diane", "Brenda", "Pamela", "Kathy", "Laura", "Julie", "Amy", "Jennifer", "Lisa",
    "Michelle", "Kelly", "Heather", "Megan", "Emily", "Rachel", "Sarah", "Hannah", "Abby", "Robert", "James",
    "John", "Michael", "David", "William", "Richard", "Thomas", "Mark", "Steven", "Gary", "Kevin", "Brian",
    "Jeff", "Scott", "Eric", "Paul", "Dennis", "Tyler", "Ethan",
};

// emailOf drops the apostrophe and the space from names such as "O'Brien" and "Van Horn" before
// building an address.
constexpr const char* kLastNames[] = {
    "Smith", "Johnson", "Miller", "Davis", "Wilson", "Anderson", "Taylor", "Thomas", "Moore", "Martin",
    "Jackson", "Thompson", "White", "Harris", "Clark", "Lewis", "Walker", "Hall", "Young", "Allen", "King",
    "Wright", "Scott", "Green", "Baker", "Adams", "Nelson", "Hill", "Campbell", "Mitchell", "Roberts",
    "Carter", "Phillips", "Evans", "Turner", "Parker", "Collins", "Edwards", "Stewart", "Morris", "Murphy",
    "Cook", "Rogers", "Morgan", "Cooper", "Peterson", "Reed", "Bailey", "Kelly", "Howard", "Ward", "Cox",
    "Brooks", "Sanders", "O'Brien", "McKenzie", "Schmidt", "Kowalski", "Hoffman", "Van Horn", "Lindqvist",
    "Gallagher",
};

// Mixed-breed dogs take no kennel, so their registered names are a phrase alone.
constexpr const char* kKennels[] = {
    "Windrush", "Stonegate", "Blue Heron", "Kismet", "Foxfire", "Sunnybrook", "Hollow Oak", "Starlight",
    "Copperfield", "Heartland", "Riverbend", "Timberline", "Maplewood", "Silverlake", "Briarwood",
    "Cedar Ridge", "Red Barn", "Northwind", "Lakeshore", "Whistlestop",
};

constexpr const char* kPhrases[] = {
    "Born To Run", "Just Watch Me", "Heart Of Gold", "Midnight Express", "Rock The Boat", "Catch The Wind",
    "Dancing Queen", "Lucky Strike", "Sweet Sensation", "Sky's The Limit", "Rhythm And Blues",
    "Take A Chance", "Second Wind", "Magic Moment", "High Spirits", "Double Trouble", "Spring Fever",
    "Against All Odds", "Picture Perfect", "Wild At Heart", "Full Speed Ahead", "Crown Jewel",
    "Shooting Star", "Perfect Storm", "Night Watch", "Summer Breeze", "True Grit", "Good Vibrations",
    "Blaze Of Glory", "On Cloud Nine",
};

constexpr const char* kCallNames[] = {
    "Buddy", "Molly", "Max", "Bailey", "Lucy", "Sadie", "Charlie", "Daisy", "Toby", "Maggie", "Rocky",
    "Bella", "Jake", "Ginger", "Murphy", "Rosie", "Cooper", "Zoey", "Tucker", "Roxy", "Riley", "Gracie",
    "Finn", "Piper", "Scout", "Hazel", "Bear", "Willow", "Gus", "Nellie", "Jasper", "Tess", "Ollie", "Luna",
    "Duke", "Penny", "Rusty", "Pepper", "Rex", "Kira", "Dash", "Misty", "Ziggy", "Sky", "Bo", "Ruby", "Chase",
    "Juno", "Tank", "Mocha",
};

// A dog draws one to three of these, and a repeated draw is dropped, so it may end up with fewer.
constexpr const char* kTitleSuffixes[] = {"CGC", "TKN", "RN", "RA", "RE", "CD", "BN", "NA", "NAJ", "TDI", "CA"};

// When "Paid by check" is drawn, addEntries adds a check number from 1001 to 4999 to it.
constexpr const char* kEntryNotes[] = {
    "Please e-mail my confirmation",
    "Arriving late on day 1 - please run at the end of the class",
    "Handler uses a walker - please keep the ring gate clear",
    "Crating with the Maple Ave group",
    "Paid by check",
    "Moving up to the next level after this trial",
    "Dog is deaf - handler uses hand signals",
    "Female - check season status at check-in",
    "Needs a ringside chair between runs",
};

constexpr const char* kJudgeNotes[] = {
    "Needs hotel Friday and Saturday nights", "Vegetarian lunch", "Driving - mileage to be paid",
    "Prefers an early start", "",
};

// --- The show offered ------------------------------------------------------------------------------

// Runs offered per day and class (class in the order of codes::classes()).
struct Offer {
    // Indexed [day - 1][class position]. Days not offered and classes not offered stay at zero
    // because of the value initialisation.
    std::array<std::array<int, 9>, codes::kMaxDays> runs{};
    // The number of trial days, 1 to codes::kMaxDays after makeDemoFolder has checked it.
    int days = 0;

    // A linear search of codes::classes(). A code that is not found gives 0, the position of the
    // first class.
    static std::size_t index(const QString& code)
    {
        const auto& all = codes::classes();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].code == code)
                return i;
        return 0;
    }
    // day is counted from 1, so day 1 reads runs[0].
    int of(int day, const QString& code) const { return runs[static_cast<std::size_t>(day - 1)][index(code)]; }
    void set(int day, const char* code, int n)
    {
        // Takes a C string so that offerFor can pass plain literals.
        runs[static_cast<std::size_t>(day - 1)][index(QLatin1String(code))] = n;
    }
};

// Two runs of each level a day, Puppy and Veteran once, and the junior classes on the first day
// (Novice and Pre-Junior again on the last), as a weekend club trial is usually laid out.
Offer offerFor(int days)
{
    // Starts with zero runs in every cell; only the classes set below are offered.
    Offer offer;
    offer.days = days;
    // Every day offers two runs each of L1, L2 and L3, plus one run each of LP and LV.
    for (int day = 1; day <= days; ++day) {
        for (const char* level : {"L1", "L2", "L3"})
            offer.set(day, level, 2);
        offer.set(day, "LP", 1);
        offer.set(day, "LV", 1);
    }
    // All four junior classes run once, on day 1 only.
    for (const char* junior : {"J1", "J2", "J3", "JP"})
        offer.set(1, junior, 1);
    // With two or more days, J1 and JP run again on the last day. A one-day trial is left with day
    // 1's single runs.
    if (days > 1) {
        offer.set(days, "J1", 1);
        offer.set(days, "JP", 1);
    }
    return offer;
}

QDate firstDay()
{
    // Three weeks out leaves the sample's entries plausibly still open.
    QDate day = today().addDays(21);
    // Moves forward to the first Saturday on or after the date 21 days from today: a Saturday
    // stays, and a Sunday moves on by six days.
    while (day.dayOfWeek() != Qt::Saturday)
        day = day.addDays(1);
    return day;
}

// --- Exhibitors and dogs ---------------------------------------------------------------------------

struct Owner {
    // Empty until addOwners takes the next owner number and stores it here, so that dogs and
    // entries can copy it.
    QString id;   // given when written
    QString first, last, address, city, state, zip, phone, email, country, notes;
};

// The position of each kind matters: makeDog reads its Division A odds from an array in this
// order.
enum class Kind { Level1, Level2, Level2And3, Level3, Puppy, Veteran, VeteranAndLevel1, Junior };

struct Dog {
    // An index into makeDemoFolder's owners vector, not the owner number written to the table.
    int owner = 0;
    Kind kind = Kind::Level1;
    // Only used for the L1 to L3 classes; Puppy, Veteran and the junior classes are entered with a
    // blank division.
    QChar division = QLatin1Char('A');
    // Set only for Kind::Junior, and then one of J1, J2, J3 or JP.
    QString juniorClass;
    QString reg, name, breed, callName, titlesPre, titlesEnd, owner2;
    int height = 0;
    QDate born;
    // The titles already earned at levels 1 to 3, written to the level_1 to level_3 flags of the
    // dog and of its entry.
    std::array<bool, 3> levels{};
};

Kind pickKind(Dice& dice)
{
    // The draw falls into bands of 0 to 99: below 30 gives Level1 (30%), below 50 Level2 (20%),
    // below 60 Level2And3 (10%), below 77 Level3 (17%), below 84 Puppy (7%), below 90 Veteran
    // (6%), below 94 VeteranAndLevel1 (4%), and the remaining 6% give Junior.
    const int roll = dice.below(100);
    constexpr std::pair<int, Kind> upTo[] = {{30, Kind::Level1}, {50, Kind::Level2},  {60, Kind::Level2And3},
                                             {77, Kind::Level3}, {84, Kind::Puppy},   {90, Kind::Veteran},
                                             {94, Kind::VeteranAndLevel1}};
    for (const auto& [limit, kind] : upTo)
        if (roll < limit)
            return kind;
    return Kind::Junior;
}

// Classes a dog of this kind is entered in, as (class code, division).
std::vector<std::pair<QString, QChar>> classesOf(const Dog& dog)
{
    // The division given to classes that take no A/B split.
    const QChar none = QLatin1Char(' ');
    switch (dog.kind) {
    case Kind::Level1:
        return {{QStringLiteral("L1"), dog.division}};
    case Kind::Level2:
        return {{QStringLiteral("L2"), dog.division}};
    case Kind::Level2And3:
        return {{QStringLiteral("L2"), dog.division}, {QStringLiteral("L3"), dog.division}};
    case Kind::Level3:
        return {{QStringLiteral("L3"), dog.division}};
    case Kind::Puppy:
        return {{QStringLiteral("LP"), none}};
    case Kind::Veteran:
        return {{QStringLiteral("LV"), none}};
    case Kind::VeteranAndLevel1:
        return {{QStringLiteral("L1"), dog.division}, {QStringLiteral("LV"), none}};
    case Kind::Junior:
        return {{dog.juniorClass, none}};
    }
    // Each Kind is returned in the switch above, so this line is reached only by a value outside
    // the enum.
    return {};
}

QString emailOf(const QString& first, const QString& last, Dice& dice)
{
    // Lower-cased, with apostrophes and spaces removed, so the local part has neither.
    QString cleanLast = last.toLower();
    cleanLast.remove(QLatin1Char('\'')).remove(QLatin1Char(' '));
    const QString cleanFirst = first.toLower();
    static constexpr const char* kDomains[] = {"example.com", "example.net", "example.org"};
    const QString domain = QLatin1String(dice.pick(kDomains));
    // One of three shapes is chosen: first.last, first initial + last + two digits, or last +
    // first initial, each at one of three example domains.
    switch (dice.below(3)) {
    case 0:
        return cleanFirst + QLatin1Char('.') + cleanLast + QLatin1Char('@') + domain;
    case 1:
        return cleanFirst.left(1) + cleanLast + dice.digits(2) + QLatin1Char('@') + domain;
    default:
        return cleanLast + cleanFirst.left(1) + QLatin1Char('@') + domain;
    }
}

Owner makeOwner(Dice& dice, std::set<QString>& names)
{
    Owner o;
    // Draws first and last names until the pair is new. The "last,first" key is shared with the
    // judges through the same set.
    do {
        o.first = QLatin1String(dice.pick(kFirstNames));
        o.last = QLatin1String(dice.pick(kLastNames));
        // A very large sample runs out of new names and lets them repeat.
    } while (!names.insert(o.last + QLatin1Char(',') + o.first).second && names.size() < 2000);
    // The Canadian neighbour comes rarely; the rest are spread over the nearby cities.
    const int places = static_cast<int>(std::size(kPlaces));
    // The last place in kPlaces is the only one outside the country. It is taken 3% of the time;
    // otherwise below(places - 1) picks among all the others.
    const Place& place = kPlaces[static_cast<std::size_t>(dice.chance(3) ? places - 1 : dice.below(places - 1))];
    o.address = QString::number(dice.between(100, 9899)) + QLatin1Char(' ') + QLatin1String(dice.pick(kStreets));
    o.city = QLatin1String(place.city);
    o.state = QLatin1String(place.state);
    o.zip = QLatin1String(place.zip);
    o.country = QLatin1String(place.country);
    // The area code, then a 555-01 prefix, then two random digits. addJudges keeps the first ten
    // characters when it makes a work phone or fax number.
    o.phone = QLatin1String(place.area) + QStringLiteral("-555-01") + dice.digits(2);
    // About 15% of owners have no e-mail; addEntries then never marks their confirmation as sent.
    if (dice.chance(85))
        o.email = emailOf(o.first, o.last, dice);
    if (dice.chance(5))
        o.notes = QStringLiteral("Prefers confirmations by mail");
    return o;
}

const BreedInfo& pickBreed(Dice& dice)
{
    // The weights are added up on every call. The draw then walks the table, taking away each
    // weight until it falls inside one: rolls 0 to 13 give the first breed (weight 14), rolls 14
    // to 23 the second (weight 10).
    int total = 0;
    for (const BreedInfo& b : kBreeds)
        total += b.weight;
    int roll = dice.below(total);
    for (const BreedInfo& b : kBreeds) {
        if (roll < b.weight)
            return b;
        roll -= b.weight;
    }
    // Reached only if the walk found no breed; with a roll below the total of the weights, one is
    // always found.
    return kBreeds[0];
}

QString heightText(int inches)
{
    // Right-aligned in two characters: 4 gives " 4" and 16 gives "16", the form the jmp_ht fields
    // are given here.
    return QStringLiteral("%1").arg(inches, 2);
}

// A registered name not given before: kennel and phrase, tried afresh a few times, then told
// apart by a generation numeral as breeders do.
QString registeredName(Dice& dice, bool mixed, std::set<QString>& taken)
{
    // The kennel prefix and "'s " are left out for mixed breeds.
    auto draw = [&] {
        const QString phrase = QLatin1String(dice.pick(kPhrases));
        return mixed ? phrase : QLatin1String(dice.pick(kKennels)) + QStringLiteral("'s ") + phrase;
    };
    QString name = draw();
    // Up to 20 more draws are tried while the name is already taken, 21 draws in all.
    for (int attempt = 0; attempt < 20 && taken.count(name); ++attempt)
        name = draw();
    static constexpr const char* kNumerals[] = {"II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    const QString base = name;
    // Each try adds its suffix to the same base, so suffixes never pile up: generation 0 gives
    // "II" and 8 gives "X". After the numerals run out, plain numbers carry on, so generation 9
    // gives "11".
    for (int generation = 0; taken.count(name); ++generation)
        name = base + QLatin1Char(' ')
               + (generation < static_cast<int>(std::size(kNumerals)) ? QLatin1String(kNumerals[generation])
                                                                      : QString::number(generation + 2));
    // Recorded as taken so that later dogs of the same run never repeat the name.
    taken.insert(name);
    return name;
}

Dog makeDog(Dice& dice, int owner, const QDate& showDay, std::set<QString>& regs, std::set<QString>& names)
{
    Dog d;
    d.owner = owner;
    d.kind = pickKind(dice);
    // Division A is for handlers new to the sport: common in Level 1, rare higher up. By Kind.
    const int percentA[] = {55, 35, 0, 20, 0, 0, 0, 0};
    d.division = dice.chance(percentA[static_cast<int>(d.kind)]) ? QLatin1Char('A') : QLatin1Char('B');
    if (d.kind == Kind::Junior) {
        // J1 is listed three times and J2 and JP twice each, so J1 comes up 3 times in 8 and J3
        // only once in 8.
        static constexpr const char* kJuniors[] = {"J1", "J1", "J1", "J2", "J2", "J3", "JP", "JP"};
        d.juniorClass = QLatin1String(dice.pick(kJuniors));
    }
    do {
        // Shaped as R-dd-ddddd and drawn again until new among this run's dogs.
        d.reg = QStringLiteral("R-") + dice.digits(2) + QLatin1Char('-') + dice.digits(5);
    } while (!regs.insert(d.reg).second);
    const BreedInfo& breed = pickBreed(dice);
    d.breed = QLatin1String(breed.name);
    const bool mixed = QLatin1String(breed.name) == QLatin1String("Mixed Breed");
    d.name = registeredName(dice, mixed, names);
    d.callName = QLatin1String(dice.pick(kCallNames));
    // Some dogs are small for their breed and jump one height lower.
    d.height = breed.height > 4 && dice.chance(15) ? breed.height - 4 : breed.height;
    // The age in months is 18 to 108 for most dogs, 6 to 14 for puppies and 96 to 150 for
    // veterans. The birth date is then moved back a further 0 to 27 days.
    int months = dice.between(18, 108);
    if (d.kind == Kind::Puppy)
        months = dice.between(6, 14);
    else if (d.kind == Kind::Veteran || d.kind == Kind::VeteranAndLevel1)
        months = dice.between(96, 150);
    d.born = showDay.addMonths(-months).addDays(-dice.below(28));
    // What a dog has earned follows from the level it shows in.
    d.levels[0] = d.kind == Kind::Level2 || d.kind == Kind::Level2And3 || d.kind == Kind::Level3
                  || (d.kind == Kind::Veteran && dice.chance(50));
    // Level 2 is earned by any dog showing in L3, and by 20% of the dogs that already hold level
    // 1, a Level2 dog among them.
    d.levels[1] = d.kind == Kind::Level2And3 || d.kind == Kind::Level3 || (d.levels[0] && dice.chance(20));
    // Only a Level3 dog can hold level 3, and then only 30% of the time.
    d.levels[2] = d.kind == Kind::Level3 && dice.chance(30);
    // An 11% chance of a prefix title, never for mixed breeds; a quarter of those get GCH and the
    // rest CH.
    if (!mixed && dice.chance(11))
        d.titlesPre = dice.chance(25) ? QStringLiteral("GCH") : QStringLiteral("CH");
    if (dice.chance(45)) {
        QStringList titles;
        const int n = dice.between(1, 3);
        for (int i = 0; i < n; ++i) {
            const QString title = QLatin1String(dice.pick(kTitleSuffixes));
            if (!titles.contains(title))
                titles << title;
        }
        d.titlesEnd = titles.join(QLatin1Char(' '));
    }
    return d;
}

// --- Entries ---------------------------------------------------------------------------------------

constexpr int kMostRunsPerEntry = 6;

// The class-run fields an entry ticks: its classes on the days it comes, every offered run or
// now and then a single one, never more than six in all.
QStringList ticksFor(const Dog& dog, const Offer& offer, Dice& dice)
{
    // Collects each day on which any of the dog's classes has runs. The days come in rising order,
    // so the back() test is enough to keep out repeats.
    const auto classes = classesOf(dog);
    std::vector<int> days;
    for (int day = 1; day <= offer.days; ++day)
        for (const auto& [code, division] : classes)
            if (offer.of(day, code) > 0 && (days.empty() || days.back() != day))
                days.push_back(day);
    // When a dog could come on more than one day, 25% of the time each day is kept at a 50%
    // chance. If none is kept, one day is drawn, so the list is never emptied.
    if (days.size() > 1 && dice.chance(25)) {
        std::vector<int> some;
        for (int day : days)
            if (dice.chance(50))
                some.push_back(day);
        if (some.empty())
            some.push_back(days[static_cast<std::size_t>(dice.below(static_cast<int>(days.size())))]);
        days = some;
    }
    QStringList fields;
    for (int day : days) {
        for (const auto& [code, division] : classes) {
            const int runs = offer.of(day, code);
            if (runs == 0)
                continue;
            // A class with more than one run is entered in a single random run 15% of the time,
            // and in every run otherwise.
            if (runs > 1 && dice.chance(15)) {
                fields << codes::classFieldName(codes::ClassField{day, code, division, dice.between(1, runs)});
                continue;
            }
            for (int run = 1; run <= runs; ++run)
                fields << codes::classFieldName(codes::ClassField{day, code, division, run});
        }
    }
    // Cut to the first six fields in day order. A Level2And3 dog at a two-day trial has 2 + 2 runs
    // each day, eight in all; it keeps all four of day 1 and the two L2 runs of day 2.
    return fields.mid(0, kMostRunsPerEntry);
}

// --- Writing ---------------------------------------------------------------------------------------

std::string text(const QString& s)
{
    // The tables take std::string field values, converted here through toStdString.
    return s.toStdString();
}

std::string local(const QString& path)
{
    // Uses Qt's file-name encoding, so file paths reach the table engine in the local form.
    return QFile::encodeName(path).toStdString();
}

// What in the folder belongs to a secretary already, described for the refusal; empty when
// the folder holds none of it.
QString existingData(const QString& home)
{
    // Checks the five master tables of the user-data folder, then the shows folder, and describes
    // only the first thing found.
    const Folders folders(home);
    for (const tables::TableDef* def : {&tables::showDates(), &tables::dogs(), &tables::owners(), &tables::judges(),
                                        &tables::mail()}) {
        const QString path = fileInFolder(folders.userData(), QString::fromStdString(def->fileName));
        if (!QFileInfo::exists(path))
            continue;
        const QString name = QDir(home).relativeFilePath(path);
        dbf::TTzDbf table;
        table.SetDbfFileName(local(path));
        // Opened without exclusive access, so a table that another program holds can still be
        // counted.
        table.SetExclusive(false);
        try {
            // A file that exists but cannot be opened counts as existing data, and its message is
            // returned, so the folder is refused.
            table.Open();
        } catch (const dbf::DbfError& e) {
            return name + QStringLiteral(" is there and cannot be read (") + QString::fromStdString(e.what())
                   + QLatin1Char(')');
        }
        // An empty master table is allowed, so a freshly made folder can still take a sample.
        if (table.RecordCount() > 0)
            return name + QStringLiteral(" is not empty");
    }
    // Any show table in shows/, in either case of extension, also refuses the folder; the first by
    // name is reported.
    const QStringList shows =
        QDir(folders.shows()).entryList({QStringLiteral("*.dbf"), QStringLiteral("*.DBF")}, QDir::Files, QDir::Name);
    if (!shows.isEmpty())
        return QStringLiteral("shows/ holds %1").arg(shows.front());
    return QString();
}

void addBreeds(Tdmod& dm)
{
    dm.openBreeds();
    for (const BreedInfo& b : kBreeds) {
        // The breed name upper-cased and padded to 50 characters, the form searched for under the
        // BREEDNAME tag. A nonzero record number means the breed is there already and is not added
        // twice.
        const QString key = QString::fromLatin1(b.name).toUpper().leftJustified(50);
        if (dm.Breeds.FindRecNo("BREEDNAME", text(key)) != 0)
            continue;
        dm.Breeds.Append();
        dm.Breeds.SetString("breed_name", b.name);
        dm.Breeds.SetString("short_name", b.shortName);
        dm.Breeds.Post();
    }
}

void addOwners(Tdmod& dm, std::vector<Owner>& owners)
{
    dm.openOwners();
    for (Owner& o : owners) {
        // The number is kept in the owner itself, which is why owners is taken by reference.
        // addDogs and addEntries later copy it from here.
        o.id = dm.nextOwnerNumber();
        dm.Owners.Append();
        const std::pair<const char*, const QString*> fields[] = {
            {"owner_id", &o.id}, {"first", &o.first}, {"last", &o.last}, {"address", &o.address},
            {"city", &o.city}, {"state", &o.state}, {"zip", &o.zip}, {"phone", &o.phone},
            {"email", &o.email}, {"country", &o.country}, {"notes", &o.notes}};
        for (const auto& [field, value] : fields)
            dm.Owners.SetString(field, text(*value));
        dm.Owners.Post();
    }
}

void addDogs(Tdmod& dm, const std::vector<Dog>& dogs, const std::vector<Owner>& owners)
{
    dm.openDogs();
    for (const Dog& d : dogs) {
        // d.owner is a position in the same owners vector that addOwners has just numbered.
        const Owner& o = owners[static_cast<std::size_t>(d.owner)];
        dm.Dogs.Append();
        const std::pair<const char*, QString> fields[] = {
            {"reg", d.reg}, {"dog", d.name}, {"breed", d.breed}, {"first", o.first}, {"last", o.last},
            {"owner2", d.owner2}, {"jmp_ht", heightText(d.height)}, {"callname", d.callName},
            {"owner_id", o.id}, {"titles_pre", d.titlesPre}, {"titles_end", d.titlesEnd}};
        for (const auto& [field, value] : fields)
            dm.Dogs.SetString(field, text(value));
        // The birth date is stored in the date form that dateToField gives.
        dm.Dogs.SetDate("bdate", text(dateToField(d.born)));
        for (int level = 0; level < 3; ++level)
            dm.Dogs.SetBoolean("level_" + std::to_string(level + 1), d.levels[static_cast<std::size_t>(level)]);
        dm.Dogs.Post();
    }
}

struct Judge {
    QString number;
    QString first, last;
};

std::vector<Judge> addJudges(Tdmod& dm, Dice& dice, std::set<QString>& names)
{
    dm.openJudges();
    std::vector<Judge> judges;
    // Always six judges. Their names come from the same name set as the owners, so a judge does
    // not share an owner's name while fewer than 2000 names are in use.
    for (int i = 0; i < 6; ++i) {
        const Owner person = makeOwner(dice, names);
        Judge j{dm.nextJudgeNumber(), person.first, person.last};
        dm.Judges.Append();
        // The work phone and fax, when drawn, keep the first ten characters of the phone and
        // change only its last two digits.
        const std::pair<const char*, QString> fields[] = {
            {"judgenum", j.number},
            {"first", person.first},
            {"last", person.last},
            {"address", person.address},
            {"city", person.city},
            {"state", person.state},
            {"zip", person.zip},
            {"country", person.country},
            {"phone", person.phone},
            {"workphone", dice.chance(40) ? person.phone.left(10) + dice.digits(2) : QString()},
            {"fax", dice.chance(15) ? person.phone.left(10) + dice.digits(2) : QString()},
            {"email", emailOf(person.first, person.last, dice)},
            {"notes", QLatin1String(dice.pick(kJudgeNotes))}};
        for (const auto& [field, value] : fields)
            dm.Judges.SetString(field, text(value));
        dm.Judges.Post();
        judges.push_back(j);
    }
    return judges;
}

int addShowDates(Tdmod& dm, const Offer& offer, const QDate& day1)
{
    dm.openShowDates();
    // The new show takes the highest show number already in the table plus one, so an empty table
    // gives show 1.
    const int number = highestNumberIn(dm.ShowDates, "show_num") + 1;
    dm.ShowDates.Append();
    dm.ShowDates.SetInteger("show_num", number);
    dm.ShowDates.SetInteger("num_days", offer.days);
    // Every day up to codes::kMaxDays is written. Days past the trial get an empty date and zero
    // runs, because their runs were never set in the Offer.
    for (int day = 1; day <= codes::kMaxDays; ++day) {
        const std::string date = day <= offer.days ? text(dateToField(day1.addDays(day - 1))) : std::string();
        dm.ShowDates.SetDate(text(QStringLiteral("d%1_date").arg(day)), date);
        for (const codes::ClassInfo& c : codes::classes())
            dm.ShowDates.SetInteger(text(codes::runsOfferedField(c.code, day)), offer.of(day, c.code));
    }
    dm.ShowDates.Post();
    return number;
}

void addEntries(Tdmod& dm, int showNumber, const std::vector<Dog>& entered, const std::vector<Owner>& owners,
                const Offer& offer, Dice& dice)
{
    dbf::TTzDbf& t = dm.TzDbf1;
    const int count = static_cast<int>(entered.size());
    // The last few entries came in after the trial filled; a couple were withdrawn later.
    const int waitlisted = count >= 10 ? std::max(2, count / 40) : 0;
    const int withdrawn = count >= 10 ? std::max(2, count / 60) : 0;
    std::set<int> deleted;
    // Draws record numbers from 1 to count until there are enough distinct ones; a draw already
    // chosen adds nothing.
    while (static_cast<int>(deleted.size()) < withdrawn)
        deleted.insert(dice.between(1, count));
    for (int i = 0; i < count; ++i) {
        const Dog& d = entered[static_cast<std::size_t>(i)];
        const Owner& o = owners[static_cast<std::size_t>(d.owner)];
        const QStringList ticks = ticksFor(d, offer, dice);
        // The jump height is filled in only when some ticked class asks for one.
        bool needsHeight = false;
        for (const QString& field : ticks)
            needsHeight = needsHeight || codes::needsJumpHeight(field);
        t.Append();
        const std::pair<const char*, QString> fields[] = {
            {"reg", d.reg},
            {"dog", d.name},
            {"breed", d.breed},
            {"jmp_ht", needsHeight ? heightText(d.height) : QString()},
            {"callname", d.callName},
            {"owner_id", o.id},
            {"first", o.first},
            {"last", o.last},
            {"titles_pre", d.titlesPre},
            {"titles_end", d.titlesEnd}};
        for (const auto& [field, value] : fields)
            t.SetString(field, text(value));
        t.SetInteger("shownum", showNumber);
        // 5% of entries get a note. Only those can be marked to print it, 70% of the time; all
        // others are written unmarked.
        if (dice.chance(5)) {
            QString note = QLatin1String(dice.pick(kEntryNotes));
            if (note == QLatin1String("Paid by check"))
                note += QStringLiteral(" #") + QString::number(dice.between(1001, 4999));
            t.SetString("notes", text(note));
            t.SetBoolean("printit", dice.chance(70));
        } else {
            t.SetBoolean("printit", false);
        }
        t.SetBoolean("prepaidcat", false);
        t.SetBoolean("worker", dice.chance(10));
        // The waitlisted entries are the last ones appended.
        t.SetBoolean("waitlist", i >= count - waitlisted);
        t.SetBoolean("emailsent", !o.email.isEmpty() && dice.chance(60));
        t.SetBoolean("use_food", (d.kind == Kind::Puppy || d.kind == Kind::Level1) ? dice.chance(30) : dice.chance(8));
        for (int level = 0; level < 3; ++level)
            t.SetBoolean("level_" + std::to_string(level + 1), d.levels[static_cast<std::size_t>(level)]);
        for (const QString& field : ticks)
            t.SetBoolean(text(field), true);
        // The sort key is made from the entry as filled so far, with RecordCount() + 1 passed as
        // its number.
        t.SetString("srtkey", text(codes::entrySortCode(EditedEntry(t), t.RecordCount() + 1, dm.prompter())));
        t.Post();
        // The entry is deleted right after it is posted when its record number is among those
        // drawn, so it still has all its fields.
        if (deleted.count(t.RecNo()))
            t.DeleteRec();
    }
}

// Team numbers as Auto Assign gives them from 101 in last-name order; withdrawn entries keep
// theirs, so every number names one entry. Stored as typed, left-justified.
void numberTeams(dbf::TTzDbf& entries)
{
    // Walks in the order of the name tag, so team numbers rise with last name: the first in that
    // order gets 101, the next 102.
    entries.SetOrderToTag("name");
    int next = 101;
    for (entries.First(); !entries.Eof(); entries.Next()) {
        entries.SetString("arm", text(QString::number(next++)));
        // Each record is posted before Next moves on.
        entries.Post();
    }
    // Leaves the table on its first record in name order.
    entries.First();
}

// Each day two judges share the classes: one the Level 1, Puppy and first junior classes, the
// other the rest; the pair moves on from day to day.
void assignJudges(Tdmod& dm, int showNumber, const Offer& offer, const std::vector<Judge>& judges)
{
    dm.openJudgeAssignments(showNumberText(showNumber));
    dbf::TTzDbf& t = dm.ShwJudges;
    const std::set<QString> firstJudgesClasses = {QStringLiteral("L1"), QStringLiteral("LP"), QStringLiteral("J1"),
                                                  QStringLiteral("JP")};
    for (int day = 1; day <= offer.days; ++day) {
        for (std::size_t share = 0; share < 2; ++share) {
            // Day d uses judges 2(d-1) and 2(d-1)+1 of the list, wrapping around. With six judges,
            // days 1 to 3 use pairs 0-1, 2-3 and 4-5, and day 4 returns to 0-1.
            const Judge& judge = judges[(2 * static_cast<std::size_t>(day - 1) + share) % judges.size()];
            for (const codes::ClassInfo& c : codes::classes()) {
                const bool firstJudges = firstJudgesClasses.count(c.code) > 0;
                // The first judge of the day takes only L1, LP, J1 and JP; the second takes every
                // other class.
                if (firstJudges != (share == 0))
                    continue;
                // One assignment row per offered run, so a class with two runs gets two rows with
                // different keys and descriptions.
                for (int run = 1; run <= offer.of(day, c.code); ++run) {
                    t.Append();
                    t.SetInteger("show_num", showNumber);
                    t.SetString("day", text(QString::number(day)));
                    t.SetString("judgenum", text(judge.number));
                    t.SetString("classname", text(codes::runDescription(c.code, run)));
                    t.SetString("db_key", text(codes::classKey(c.code, run)));
                    t.Post();
                }
            }
        }
    }
}

bool writeSettings(const GenDefs& settings)
{
    GenDefs::Secretary secretary;
    secretary.name = QStringLiteral("Carol Whitaker");
    secretary.address = QStringLiteral("1450 Hickory Ln");
    secretary.city = QStringLiteral("Westerville");
    secretary.state = QStringLiteral("OH");
    secretary.zip = QStringLiteral("43081");
    secretary.phone = QStringLiteral("614-555-0187");
    secretary.email = QStringLiteral("trials@riverbendrally.example");
    // Each setter is called before && ok, so every value is still written after an earlier one
    // fails; the result is false if any of them failed.
    bool ok = settings.setClubName(QStringLiteral("Riverbend Rally Obedience Club"));
    ok = settings.setSecretary(secretary) && ok;
    ok = settings.setArmbands(defaults::kArmbandsMode) && ok;
    ok = settings.setDigits(3) && ok;
    ok = settings.setArmbandStart(QStringLiteral("101")) && ok;
    ok = settings.setArmbandIncrement(1) && ok;
    // Windows read the keyboard preferences with different defaults when they are missing (the
    // owner edit window falls back to off); written out, every window types the same way.
    ok = settings.setKeyboard(defaults::kKeyboardEditingWindows, defaults::kKeyboardEditingWindows,
                              defaults::kKeyboardEditingWindows)
         && ok;
    const std::pair<const char*, const char*> recap[] = {{"ContactName", "Carol Whitaker"},
                                                         {"RepName", "Gail Thornton"},
                                                         {"DeskName", "Ruth Ann Becker"},
                                                         {"TimerName", "Jim Pruitt"},
                                                         {"ScorerName", "Nora Feldman"}};
    // The names for the recap's five roles, written under the keys shown.
    for (const auto& [key, name] : recap)
        ok = settings.setRecapName(QLatin1String(key), QLatin1String(name)) && ok;
    return ok;
}

}  // namespace

DemoResult makeDemoFolder(const QString& home, const DemoOptions& options, Prompter& prompter)
{
    DemoResult result;
    // Both counts are checked before anything is touched, so a bad count leaves the folder as it
    // was.
    if (options.entries < 1 || options.entries > kMaxDemoEntries) {
        result.error = QStringLiteral("the number of entries must be 1 to %1").arg(kMaxDemoEntries);
        return result;
    }
    if (options.days < 1 || options.days > codes::kMaxDays) {
        result.error = QStringLiteral("the number of days must be 1 to %1").arg(codes::kMaxDays);
        return result;
    }
    // A folder with real data is refused with what was found in it, and nothing is written.
    if (const QString existing = existingData(home); !existing.isEmpty()) {
        result.error = home + QStringLiteral(" already holds a secretary's data (") + existing
                       + QStringLiteral("); a sample is made only in a new or empty program folder");
        return result;
    }
    if (!QDir().mkpath(home)) {
        result.error = QStringLiteral("Cannot create ") + home;
        return result;
    }

    // From here on every random choice comes from this one Dice in a fixed order. Adding, removing
    // or moving a draw changes the sample a given seed makes.
    Dice dice(options.seed);
    const Offer offer = offerFor(options.days);
    const QDate day1 = firstDay();

    std::set<QString> personNames;
    std::set<QString> regs;
    std::set<QString> dogNames;
    std::vector<Owner> owners;
    std::vector<int> dogsOfOwner;
    std::vector<Dog> dogs;
    // Besides the dogs entered, the dog master remembers some from earlier trials.
    const int masterDogs = options.entries + options.entries / 10;
    for (int i = 0; i < masterDogs; ++i) {
        int owner = -1;
        // A quarter of the time an existing owner is drawn. It is used only if it has fewer than
        // three dogs; otherwise a new owner is made.
        if (!owners.empty() && dice.chance(25)) {
            const int candidate = dice.below(static_cast<int>(owners.size()));
            if (dogsOfOwner[static_cast<std::size_t>(candidate)] < 3)
                owner = candidate;
        }
        if (owner < 0) {
            owners.push_back(makeOwner(dice, personNames));
            dogsOfOwner.push_back(0);
            owner = static_cast<int>(owners.size()) - 1;
        }
        ++dogsOfOwner[static_cast<std::size_t>(owner)];
        Dog dog = makeDog(dice, owner, day1, regs, dogNames);
        if (dice.chance(10)) {
            const Owner& o = owners[static_cast<std::size_t>(owner)];
            // A second owner shares the first owner's last name.
            dog.owner2 = QLatin1String(dice.pick(kFirstNames)) + QLatin1Char(' ') + o.last;
        }
        dogs.push_back(dog);
    }

    // Opened only after the folder is known to be free of data and its directory exists.
    Tdmod dm(home, prompter);
    // A start-up failure has already been shown through the prompter; the result only carries a
    // short reason.
    if (!dm.startUp()) {
        result.error = QStringLiteral("the program folder could not be prepared");
        return result;
    }
    // A table error at any step ends the sample there. What was written before it stays in the
    // folder.
    try {
        addBreeds(dm);
        addOwners(dm, owners);
        addDogs(dm, dogs, owners);
        const std::vector<Judge> judges = addJudges(dm, dice, personNames);
        result.showNumber = addShowDates(dm, offer, day1);
        // Must follow addShowDates, since the show's files are made for the show number just added
        // there.
        if (!dm.createShowFiles(result.showNumber, day1)) {
            result.error = QStringLiteral("the show's files could not be made");
            return result;
        }
        // The first options.entries dogs are entered, which is why 981 makes at least that many.
        const std::vector<Dog> entered(dogs.begin(), dogs.begin() + options.entries);
        addEntries(dm, result.showNumber, entered, owners, offer, dice);
        // Must come after addEntries, since it numbers every entry now in the table.
        numberTeams(dm.TzDbf1);
        assignJudges(dm, result.showNumber, offer, judges);
        // The path of the entry table that createShowFiles opened, turned back from its local
        // encoding.
        result.showFile = QFile::decodeName(QByteArray::fromStdString(dm.TzDbf1.DbfFileName()));
    } catch (const dbf::DbfError& e) {
        result.error = QString::fromStdString(e.what());
        return result;
    }
    // The settings are written last. If they fail, the show number and show file are still
    // returned along with the error.
    if (!writeSettings(dm.settings()))
        result.error = dm.folders().settingsFile() + QStringLiteral(" could not be written");
    return result;
}
