// Drives a table through adds, edits, deletes, recalls, packs and reopens chosen by the input,
// keeping a model of what every committed change should have left, and stops the run the
// moment the table, its order or the file read afresh disagree with the model.

#include "data/engine/Udbf.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Row {
    std::string name;  // as stored: 8 bytes, blank-padded
    long long qty = 0;
    bool deleted = false;
};

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    unsigned next() { return at_ < size_ ? data_[at_++] : 0U; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// A name of up to 8 characters, now and then with a letter beyond ASCII.
std::string nameFrom(Input& in)
{
    const unsigned length = in.next() % 9;
    std::string name;
    for (unsigned i = 0; i < length; ++i) {
        const unsigned c = in.next() % 28;
        if (c == 26)
            name += "\xC3\xA9";  // é, one byte on disk
        else if (c == 27)
            name += ' ';
        else
            name += static_cast<char>('A' + c);
    }
    return name;
}

// The name as the table hands it back: Windows-1252 on disk is one byte a character.
std::string stored(const std::string& utf8)
{
    std::size_t chars = 0;
    for (const char c : utf8)
        chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return utf8 + std::string(8 - chars, ' ');
}

void open(dbf::TTzDbf& t, const std::string& path)
{
    t.SetDbfFileName(path);
    t.SetFieldDefs({{"NAME", 'C', 8, 0}, {"QTY", 'N', 6, 0}, {"OK", 'L', 1, 0}});
    t.Open();
    t.MakeIndex({}, {{"NAME", "upper(name)+str(recno(),5)", true}});
    t.SetOrderToTag("NAME");
}

void compare(dbf::TTzDbf& t, const std::vector<Row>& model)
{
    check(t.RecordCount() == static_cast<int>(model.size()));
    for (std::size_t i = 0; i < model.size(); ++i) {
        const int rec = static_cast<int>(i) + 1;
        check(t.Peek(0, rec) == (model[i].deleted ? "*" : " "));
        check(t.Peek(1, rec) == model[i].name);
        check(std::atoll(t.Peek(2, rec).c_str()) == model[i].qty);
    }
    // The controlling order holds every record once, by its key.
    std::vector<int> seen;
    std::string last;
    for (t.First(); !t.Eof(); t.Next()) {
        const std::string key = t.CurrentKey();
        check(seen.empty() || key <= last);
        last = key;
        seen.push_back(t.RecNo());
    }
    std::sort(seen.begin(), seen.end());
    check(seen.size() == model.size() && std::adjacent_find(seen.begin(), seen.end()) == seen.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = (std::filesystem::temp_directory_path()
                                     / ("quindle-fuzz-write-" + std::to_string(getpid()) + ".dbf")).string();
    std::filesystem::remove(path);
    Input in(data, size);
    std::vector<Row> model;
    {
        dbf::TTzDbf t;
        open(t, path);
        while (in.more()) {
            const unsigned op = in.next() % 6;
            const int count = static_cast<int>(model.size());
            const int rec = count > 0 ? static_cast<int>(in.next() % static_cast<unsigned>(count)) + 1 : 0;
            Row* row = rec > 0 ? &model[static_cast<std::size_t>(rec - 1)] : nullptr;
            switch (op) {
            case 0: {  // add
                const std::string name = nameFrom(in);
                const long long qty = static_cast<long long>(in.next()) * 37 - 4000;
                t.Append();
                t.SetString("NAME", name);
                t.SetInteger("QTY", qty);
                t.Post();
                model.push_back({stored(name), qty, false});
                check(t.RecNo() == count + 1);
                break;
            }
            case 1:  // edit
                if (row) {
                    const std::string name = nameFrom(in);
                    check(t.Go(rec));
                    t.SetString("NAME", name);
                    t.Post();
                    row->name = stored(name);
                }
                break;
            case 2:  // delete
            case 3:  // recall
                if (row) {
                    check(t.Go(rec));
                    if (op == 2)
                        t.DeleteRec();
                    else
                        t.RecallRec();
                    row->deleted = op == 2;
                }
                break;
            case 4:  // pack
                t.Pack();
                model.erase(std::remove_if(model.begin(), model.end(), [](const Row& r) { return r.deleted; }), model.end());
                break;
            default:  // reopen
                t.Close();
                open(t, path);
                check(t.OpenReport().empty());
                break;
            }
            compare(t, model);
        }
    }
    // What another program would find on the disk.
    dbf::TTzDbf again;
    open(again, path);
    check(again.OpenReport().empty());
    compare(again, model);
    return 0;
}
