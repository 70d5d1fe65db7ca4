/*
 * Describes every dBASE table the program opens: the folder and file name, the fields in file
 * order with type letter and width, the index tags with their key expressions and direction, and
 * the tag made current after opening. Each accessor builds its TableDef on first call in a
 * function-local static and returns that same object afterwards, so the references it gives and
 * the pointers kept by all() stay valid for the program's life. forFile maps a file on disk back
 * to its definition. A show file in the shows folder is matched by its name pattern; any other
 * file is matched by folder and by file name, ignoring case. The entry layout built by entryFields
 * serves both the program-data template and each show's entry table.
 */
#include "data/Utables.h"

#include "data/Ucodes.h"

#include <algorithm>
#include <cctype>

namespace tables {

namespace {

// Field builders by dBASE type letter. Character and numeric fields take a width, and numeric
// fields may also take decimals; date fields are always 8 wide and logical fields 1 wide, the
// widths those types have in the file.
dbf::FieldDef C(const char* name, int width)
{
    return {name, 'C', width, 0};
}

dbf::FieldDef N(const char* name, int width, int decimals = 0)
{
    return {name, 'N', width, decimals};
}

dbf::FieldDef D(const char* name)
{
    return {name, 'D', 8, 0};
}

dbf::FieldDef L(const char* name)
{
    return {name, 'L', 1, 0};
}

// The entry record holds 20 named fields at positions 1 to 20, then one logical flag for every
// position from 21 to 216. Most flags are named by codes::classFieldName; positions 117 to 120
// carry the four named flags instead. The widths add to 326 for the first twenty fields plus 196
// one-byte flags, which makes 522; with the record's leading byte that is the 523 of
// kEntryRecordLength.
std::vector<dbf::FieldDef> entryFields()
{
    std::vector<dbf::FieldDef> f = {
        C("reg", 12),        C("dog", 45),        C("breed", 50),      C("jmp_ht", 2),      C("callname", 20),
        C("owner_id", 5),    C("first", 25),      C("last", 25),       C("arm", 5),         N("shownum", 5),
        C("notes", 80),      L("printit"),        L("prepaidcat"),     C("titles_pre", 12), C("titles_end", 20),
        L("worker"),         L("waitlist"),       L("emailsent"),      C("country", 10),    C("srtkey", 5)};
    const char* flags[] = {"use_food", "level_1", "level_2", "level_3"};
    for (int position = 21; position <= 216; ++position) {
        // Position 117 takes flags[0] (use_food) and position 120 takes flags[3] (level_3). The
        // subtraction relies on flags holding exactly four names.
        if (position >= 117 && position <= 120)
            f.push_back(L(flags[position - 117]));
        else
            f.push_back({codes::classFieldName(position).toStdString(), 'L', 1, 0});
    }
    return f;
}

// The jump-height orders: an ascending and a descending tag over the same key.
void heightTags(std::vector<dbf::TagDef>& tags, const char* ascending, const char* descending, const char* key)
{
    tags.push_back({ascending, key, false});
    tags.push_back({descending, key, true});
}

// The name tags upper-case their keys, so their order ignores letter case. ARMBAND appends the
// record number, five wide, so two entries with the same team number still get distinct keys.
std::vector<dbf::TagDef> entryTags()
{
    std::vector<dbf::TagDef> tags = {{"NAME", "upper(last + first)", false},
                                     {"REGNUM", "upper(reg)", false},
                                     {"DOGNAME", "upper(dog)", false},
                                     {"CALLNAME", "upper(callname)", false},
                                     {"ARMBAND", "arm+str(recno(),5)", false},
                                     {"BREEDNAME", "breed", false}};
    // The five height pairs differ in what comes before the jump height. ajmpht sorts by the first
    // three characters of srtkey, then "B" for a food entry and "A" otherwise, then srtkey's
    // fourth character, then the height, then the record number. The height is turned into a
    // two-wide number so that " 8" sorts before "12". The later pairs drop the fourth character,
    // the food letter, or both, and ajumphts sorts by height alone.
    heightTags(tags, "ajmpht", "djmpht",
               "substr(srtkey,1,3)+IIF(use_food,\"B\",\"A\")+substr(srtkey,4,1)+str(val(jmp_ht),2)+str(recno(),5)");
    heightTags(tags, "asrtcode", "dsrtcode",
               "substr(srtkey,1,3)+IIF(use_food,\"B\",\"A\")+str(val(jmp_ht),2)+str(recno(),5)");
    heightTags(tags, "anfdjmpht", "dnfdjmpht",
               "substr(srtkey,1,3)+substr(srtkey,4,1)+str(val(jmp_ht),2)+str(recno(),5)");
    heightTags(tags, "anfjmpht", "dnfjmpht", "substr(srtkey,1,3)+str(val(jmp_ht),2)+str(recno(),5)");
    heightTags(tags, "ajumphts", "djumphts", "str(val(jmp_ht),2)+str(recno(),5)");
    return tags;
}

// The show-date record has six leading fields (show number, day count and four dates) followed by
// 36 one-digit run fields, which makes 75 bytes: 1 + 5 + 1 + 4×8 + 36. For L, the order is L1, L2
// and L3 for day 1, then the same for day 2, and so on. J follows in the same way.
std::vector<dbf::FieldDef> showDateFields()
{
    std::vector<dbf::FieldDef> f = {N("show_num", 5), N("num_days", 1), D("d1_date"), D("d2_date"), D("d3_date"),
                                    D("d4_date")};
    // Runs offered: the levels day by day, then the junior classes day by day, then Veteran,
    // Puppy and Pre-Junior each over the four days.
    auto runs = [&f](const char* code, int day) {
        f.push_back({codes::runsOfferedField(QString::fromLatin1(code), day).toStdString(), 'N', 1, 0});
    };
    for (const char* group : {"L", "J"})
        for (int day = 1; day <= 4; ++day)
            for (int level = 1; level <= 3; ++level)
                runs((std::string(group) + std::to_string(level)).c_str(), day);
    for (const char* code : {"LV", "LP", "JP"})
        for (int day = 1; day <= 4; ++day)
            runs(code, day);
    return f;
}

}  // namespace

// Starts at 1 for the byte each dBASE record begins with to hold its deleted mark, then adds each
// field's length. For the entry tables this gives 523.
int TableDef::recordLength() const
{
    int length = 1;
    for (const dbf::FieldDef& f : fields)
        length += f.length;
    return length;
}

const TableDef& dogs()
{
    static const TableDef t{"Dogs", "dogmaster2.dbf", Folder::UserData, "dogmaster2.mdx",
                            {C("reg", 12), C("dog", 45), C("breed", 50), C("first", 25), C("last", 25), C("owner2", 50),
                             D("bdate"), C("jmp_ht", 2), C("callname", 20), C("owner_id", 5), C("titles_pre", 12),
                             C("titles_end", 20), D("modified"), L("level_1"), L("level_2"), L("level_3")},
                            {{"REGNUM", "upper(reg)", false},
                             {"OWNERNAME", "upper(last + first)", false},
                             {"DOGNAME", "upper(dog)", false},
                             {"CALLNAME", "upper(callname)", false}},
                            "regnum"};
    return t;
}

const TableDef& owners()
{
    static const TableDef t{"Owners", "Owners2.dbf", Folder::UserData, "Owners2.mdx",
                            {C("owner_id", 5), C("first", 25), C("last", 25), C("address", 40), C("city", 30),
                             C("state", 20), C("zip", 10), C("phone", 14), C("email", 60), C("country", 10),
                             D("modified"), C("notes", 50)},
                            {{"NAME", "upper(last + first)", false},
                             {"STATE", "state+city+last+first", false},
                             {"ZIP", "upper(zip)+upper(last + first)", false},
                             {"EMAILSRT", "upper(email)+str(recno(),5)", false},
                             {"OWNERID", "owner_id", false}},
                            "name"};
    return t;
}

const TableDef& judges()
{
    static const TableDef t{"Judges", "judges2.dbf", Folder::UserData, "judges2.mdx",
                            {C("judgenum", 5), C("first", 25), C("last", 25), C("address", 40), C("city", 30),
                             C("state", 20), C("zip", 10), C("country", 10), C("phone", 14), C("workphone", 20),
                             C("fax", 14), C("email", 60), C("notes", 60)},
                            {{"NAME", "upper(last + first)", false},
                             {"STATE", "state+city+last+first", false},
                             {"JUDGNUM", "judgenum", false}},
                            "name"};
    return t;
}

const TableDef& mail()
{
    static const TableDef t{"Mail", "maildb2.dbf", Folder::UserData, "maildb2.mdx",
                            {C("first", 25), C("last", 25), C("lastshow", 30), C("address", 40), C("city", 30),
                             C("state", 20), C("zip", 10), C("email", 60), C("country", 10), C("phone", 14),
                             L("stored")},
                            {{"NAME", "upper(last + first)", false},
                             {"ZIP", "upper(zip)+upper(last + first)", false},
                             {"EMAILSRT", "upper(email)+str(recno(),5)", false}},
                            "name"};
    return t;
}

const TableDef& showDates()
{
    // SHOWNUM turns the numeric show number into fixed five-wide text so it can serve as a key.
    // SHOWDATE uses dtos, which gives YYYYMMDD, so the text order of the key is date order.
    static const TableDef t{"ShowDates", "shwdates2.dbf", Folder::UserData, "shwdates2.mdx", showDateFields(),
                            {{"SHOWNUM", "str(show_num,5)", false}, {"SHOWDATE", "dtos(d1_date)", false}},
                            "shownum"};
    return t;
}

const TableDef& breeds()
{
    static const TableDef t{"Breeds", "breeds.dbf", Folder::UserData, "breeds.mdx",
                            {C("breed_name", 50), C("short_name", 12)},
                            {{"BREEDNAME", "upper(breed_name)", false}},
                            "breedname"};
    return t;
}

const TableDef& entryTemplate()
{
    static const TableDef t{"Show", "showdb2.dbf", Folder::ProgramData, "", entryFields(), {}, ""};
    return t;
}

const TableDef& showEntries()
{
    // There is no file name, because the shows folder holds one entry table per show. The table is
    // left out of all(), so forFile reaches it only through its shows-folder branch.
    static const TableDef t{"TzDbf1", "", Folder::Shows, "", entryFields(), entryTags(), "name"};
    return t;
}

const TableDef& judgeAssignments()
{
    static const TableDef t{"ShwJudges", "shwjudge.dbf", Folder::Catalogue, "shwjudge",
                            {N("show_num", 5), C("day", 1), C("judgenum", 5), C("classname", 25), C("db_key", 5)},
                            {{"judgekey", "day+judgenum+classname", false}, {"DAYKEY", "day+db_key", false}},
                            "daykey"};
    return t;
}

const TableDef& results()
{
    // RASCORE is descending over its whole key, so within one day, class key and division the
    // highest sort score comes first. The numbers are made into fixed-width text, so for values
    // that are not negative, text order follows numeric order.
    static const TableDef t{"Results", "results.dbf", Folder::Catalogue, "results",
                            {N("shownum", 5), C("day", 1), C("db_key", 5), C("division", 1), C("jmp_ht", 2),
                             C("reg", 12), C("breed", 50), C("armband", 5), C("score", 6), C("tie", 4), C("nq", 2),
                             C("runtime", 8), C("place", 1), N("srt_score", 6, 2), N("srt_tie", 1),
                             N("srt_time", 7, 2), N("flipsort", 2), N("sct_act", 6, 2), C("srtcode", 4),
                             C("callname", 20), C("minutes", 2), C("seconds", 2), C("hundreds", 2), C("ownerid", 5)},
                            {{"DBKEY", "day+db_key+armband+reg", false},
                             {"REGKEY", "day+db_key+reg", false},
                             {"RASCORE", "day+db_key+division+str(srt_score,6,2) + str(srt_time,6,2) + str(srt_tie)",
                              true}},
                            "DBKEY"};
    return t;
}

const TableDef& checkIn()
{
    static const TableDef t{"CheckIn", "checkin.dbf", Folder::Catalogue, "checkin",
                            {C("day", 1), C("db_key", 5), C("reg", 12), C("armband", 5), C("status", 1)},
                            {{"CHECKKEY", "day+db_key+reg", false}},
                            "CHECKKEY"};
    return t;
}

const TableDef& judgesBook()
{
    // The judge's-book RASCORE follows the same scheme as results' RASCORE, except that it has no
    // division in the key.
    static const TableDef t{"vRallybk", "vrallybk.dbf", Folder::ProgramData, "vrallybk.mdx",
                            {C("day", 1), C("db_key", 5), C("armband", 5), C("breed", 40), C("runtime", 6),
                             C("score", 6), C("reg", 11), N("srt_score", 6, 2), N("srt_time", 6, 2), N("srt_tie", 1),
                             C("placing", 1), C("jmpht", 2), C("callname", 20), C("owner", 50), C("food", 3),
                             C("dogname", 45), C("division", 1)},
                            {{"report", "day+db_key+armband+str(recno(),5)", false},
                             {"RASCORE", "day+db_key+str(srt_score,6,2) + str(srt_time,6,2) + str(srt_tie)", true}},
                            "report"};
    return t;
}

const TableDef& scoreLabels()
{
    static const TableDef t{"vScoreLabs", "vScorLab2.dbf", Folder::ProgramData, "vScorLab2.mdx",
                            {C("day", 1), C("lkey", 2), C("run", 1), C("division", 1), C("armband", 5),
                             C("breed", 40), C("reg", 11), C("jmpht", 2), C("callname", 20), C("food", 7)},
                            {{"report", "day+lkey+run+armband+str(recno(),5)", false},
                             {"divreport", "day+lkey+run+division+armband+str(recno(),5)", false}},
                            "report"};
    return t;
}

const TableDef& ribbons()
{
    static const TableDef t{"Ribbons", "vribbon2.dbf", Folder::ProgramData, "",
                            {D("showdate"), C("day", 1), C("fullclass", 25), C("reg", 10), C("callname", 20),
                             C("score", 6), C("runtime", 6), C("judge", 20), C("place", 1), C("clubname", 60),
                             C("ownernam", 40)},
                            {},
                            ""};
    return t;
}

const TableDef& counts()
{
    static const TableDef t{"counts", "counts.dbf", Folder::ProgramData, "counts.mdx",
                            {C("fldkey", 5), C("jmpht", 2), N("d1", 5), N("d2", 5), N("d3", 5), N("d4", 5),
                             C("section", 9), C("sortkey", 4), C("classname", 25)},
                            {{"fldkey", "fldkey+str(recno(),5)", false}, {"srtkey", "sortkey+str(recno(),5)", false}},
                            "fldkey"};
    return t;
}

const TableDef& schedule()
{
    static const TableDef t{"vSched", "vSched.dbf", Folder::ProgramData, "vSched.mdx",
                            {C("day", 1), C("lkey", 2), C("run", 1), C("cdiv", 1), C("armband", 5)},
                            {{"report", "day+lkey+run+armband+str(recno(),5)", false},
                             {"divreport", "day+lkey+run+cdiv+armband+str(recno(),5)", false}},
                            "report"};
    return t;
}

const TableDef& teamLabels()
{
    static const TableDef t{"virtarm", "virtarm.dbf", Folder::ProgramData, "",
                            {C("armband", 5), C("reg", 12), C("callname", 20), C("owner", 45)}, {}, ""};
    return t;
}

const TableDef& checkInLabels()
{
    static const TableDef t{"vcheck", "vcheck.dbf", Folder::ProgramData, "",
                            {C("owner", 45), C("dog1", 45), C("dog2", 45), C("dog3", 45), C("dog4", 45), C("dog5", 45)},
                            {},
                            ""};
    return t;
}

// All seventeen fixed-name tables, held as pointers to the accessors' statics. showEntries is the
// one definition left out.
const std::vector<const TableDef*>& all()
{
    static const std::vector<const TableDef*> tables = {
        &dogs(),    &owners(), &judges(),       &mail(),     &showDates(), &breeds(),     &entryTemplate(),
        &judgeAssignments(), &results(), &checkIn(), &judgesBook(), &scoreLabels(), &ribbons(), &counts(),
        &schedule(), &teamLabels(), &checkInLabels()};
    return tables;
}

namespace {
// The lengths are checked first, because std::equal with three iterators would otherwise read past
// the end of b. Each byte goes through unsigned char because tolower on a negative char is
// undefined.
bool sameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                  return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
              });
}
}  // namespace

const TableDef* forFile(const std::string& fileName, Folder folder)
{
    if (folder == Folder::Shows) {
        // The name must be longer than nine characters. "Show-.dbf" (nine characters) is refused,
        // while "show-12.DBF" is accepted. The length check also keeps substr(size - 4) in range.
        const bool showFile = fileName.size() > 9 && sameName(fileName.substr(0, 5), "Show-")
                              && sameName(fileName.substr(fileName.size() - 4), ".dbf");
        return showFile ? &showEntries() : nullptr;
    }
    // A linear search in which the first table matching both folder and name wins, so the same
    // file name in two folders is told apart by folder.
    for (const TableDef* t : all()) {
        if (t->folder == folder && sameName(t->fileName, fileName))
            return t;
    }
    return nullptr;
}

}  // namespace tables
