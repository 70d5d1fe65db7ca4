#pragma once

// TTzDbf: one dBASE IV table, open exclusive, with its index tags kept in memory in step with
// every change. The whole table is held in memory; every write goes to the file at once (the
// record, then the header), after a copy of the record in a journal beside the table (name.jnl,
// there while the table is open), so a table killed at any moment still opens with every posted
// record and no record half written. Text is UTF-8 through this interface; on disk it is in the
// table's code page, Windows-1252 for every table the program writes.
//
// Errors are thrown as DbfError. A file that is refused on open is never written to.

#include "data/engine/Ucodepage.h"
#include "data/engine/Ufield.h"
#include "data/engine/Uplatform.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

class KeyExpr;

struct TagDef {
    std::string name;
    std::string expression;
    bool descending = false;
};

// One value that could not be read, found by CheckValues().
struct ValueProblem {
    int recNo = 0;
    std::string field;   // upper case; "" for the deletion mark
    std::string text;    // the raw text, UTF-8
    std::string fault;   // "not a number", "not a date", ...
};

// What the header of a table file says.
struct TableStructure {
    std::vector<Field> fields;
    int headerLength = 0;
    int recordLength = 0;
    unsigned recordCount = 0;  // as the header says; the file may hold another number
    int codePage = kWindows1252;  // as TTzDbf::CodePage finds it
};

// Reads the header of a table file without opening it as a table; throws DbfError when the
// header is damaged or foreign, with the same checks Open makes.
TableStructure readStructure(const std::string& path);

class TTzDbf {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Event = std::function<void(TTzDbf&)>;

    TTzDbf();
    ~TTzDbf();
    TTzDbf(const TTzDbf&) = delete;
    TTzDbf& operator=(const TTzDbf&) = delete;

    // --- Opening ---------------------------------------------------------------------------
    void SetDbfFileName(std::string path) { fileName_ = std::move(path); }
    const std::string& DbfFileName() const { return fileName_; }
    // The structure a missing file is created with.
    void SetFieldDefs(std::vector<FieldDef> defs) { fieldDefs_ = std::move(defs); }
    void SetExclusive(bool on) { exclusive_ = on; }
    bool Exclusive() const { return exclusive_; }

    // Opens the file (creating it empty from the field definitions when it is missing).
    // Throws DbfError for a locked, unreadable, damaged or foreign file (TableInUse for a
    // locked one). A record write that a killed program left half done is completed from the
    // journal: on the disk when exclusive, in memory only otherwise; OpenReport tells.
    void Open();
    // Writes the index file when the tags changed since it was written (a failure there only
    // costs that derived file), and closes. Never throws.
    void Close();
    bool Active() const { return file_ != nullptr; }
    // What Open and MakeIndex found and worked around (a record count that disagrees with the
    // file size, a damaged deletion mark, an index file that could not be saved).
    const std::vector<std::string>& OpenReport() const { return openReport_; }

    // --- Code page ---------------------------------------------------------------------------
    // The code page the text is read in: the one a .cpg file beside the table names (same
    // name, extension in any case), else the one its language-driver byte names, else
    // Windows-1252. A .cpg file or a byte the program does not know is told in OpenReport.
    // A table in another code page than Windows-1252 is only read: every change to it throws
    // DbfError naming its code page until ConvertToWindows1252 has rewritten it.
    int CodePage() const { return text_.codePage(); }
    std::string CodePageName() const { return codePageName(CodePage()); }
    // Rewrites a table open exclusive from another code page into Windows-1252 (language
    // driver 0x03), after a copy of the file as it was beside it as name.BAK (name-2.BAK,
    // name-3.BAK, ... when that name is taken). A character 1252 lacks becomes '?'. A .cpg file
    // beside the table is rewritten to say 1252. What was done is told in OpenReport. False,
    // and nothing done, for a table in 1252 already. Throws DbfError when the table is not open
    // exclusive or the copy or the table cannot be written; the table file is then as it was.
    bool ConvertToWindows1252();

    // --- Index tags --------------------------------------------------------------------------
    // Builds every tag of the list over the table and writes them into a fresh index file,
    // which replaces the old one once it is whole. Throws DbfError for a bad key expression. An
    // index file that cannot be written is told in OpenReport and the tags work from memory.
    // With no file name the tags are kept in memory only and are attached at once.
    void MakeIndex(const std::string& indexFile, const std::vector<TagDef>& tags);
    // Attaches the index file built by MakeIndex (the tags become available to SetOrderToTag).
    void SetIndexTo(const std::string& indexFile);
    // Sets the controlling tag by name, without regard to case; "" gives record order.
    // Throws DbfError for an unknown tag. The current record stays current.
    void SetOrderToTag(const std::string& name);
    // The controlling tag's name in upper case; "" in record order.
    std::string CurrentTag() const;
    std::vector<std::string> TagNames() const;
    // Key of the current record in the controlling tag (UTF-8); "" in record order.
    std::string CurrentKey() const;

    // --- Moving ------------------------------------------------------------------------------
    void First();
    void Last();
    void Next();
    void Prior();
    // Goes to a record by number; false (and no move) when there is no such record.
    bool Go(int recNo);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    // Records in the file, those marked deleted included.
    int RecordCount() const { return count_; }
    // Current record number; 0 when there is none.
    int RecNo() const { return cur_; }
    // In the controlling tag, goes to the first record whose key begins with key (at most
    // 100 characters are used). FindExact needs the whole key (blank-padded). After a miss
    // the position is undefined.
    bool Find(std::string_view key);
    bool FindExact(std::string_view key);
    // The record Find would go to in the named tag, without moving, posting or changing the
    // controlling tag; 0 when there is none (or no such tag).
    int FindRecNo(const std::string& tag, std::string_view key) const;
    void SetHideDeletedRecs(bool hide);
    bool HideDeletedRecs() const { return hideDeleted_; }
    // Shows only the records whose key expression (as a tag's, "day+db_key") gives value
    // (UTF-8, blank-padded to the expression's width): moving, Find and FindRecNo pass the
    // others by, as they pass hidden deleted records. Go still reaches every record. Throws
    // DbfError for a bad expression; a value the code page cannot hold shows no record. The
    // filter lasts until ClearFilter or Close.
    void SetFilter(const std::string& keyExpression, std::string_view value);
    void ClearFilter();
    bool Filtered() const { return filter_ != nullptr; }

    // --- Fields ------------------------------------------------------------------------------
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    // Name of field i (1-based), upper case.
    std::string Field(int i) const;
    const dbf::Field& FieldInfo(int i) const;
    // 1-based position of a field (any case); 0 when there is none.
    int FieldNo(std::string_view name) const;
    const std::vector<dbf::Field>& Fields() const { return fields_; }

    // Values of the current record (the edit buffer while editing). Fields are given by name
    // (any case) or 1-based position; an unknown field throws DbfError.
    // Text as stored, blank-padded; logicals read "T" or "F".
    std::string AsString(std::string_view field) const;
    std::string AsString(int field) const;
    // Numbers; a blank or unreadable value reads 0.
    long long AsInteger(std::string_view field) const;
    double AsFloat(std::string_view field) const;
    // T, t, Y, y are true; anything else false.
    bool AsBoolean(std::string_view field) const;
    bool AsBoolean(int field) const;
    // "YYYYMMDD", or "" for a blank or impossible date.
    std::string AsDate(std::string_view field) const;

    // Setting a field first puts a browsing table into edit state (insert state when there is
    // no current record). Text that Windows-1252 cannot hold, or a number too wide for its
    // field, throws DbfError naming the field; the buffer is left unchanged then. So does any
    // value for a table in another code page.
    void SetString(std::string_view field, std::string_view utf8);
    void SetInteger(std::string_view field, long long value);
    void SetFloat(std::string_view field, double value);
    void SetBoolean(std::string_view field, bool value);
    void SetBoolean(int field, bool value);
    // "YYYYMMDD" or "" for a blank date.
    void SetDate(std::string_view field, std::string_view yyyymmdd);

    // Raw text of a field of any record without moving (UTF-8); field 0 is the deletion mark,
    // "*" when the record is marked.
    std::string Peek(int field, int recNo) const;
    // A logical field of any record, without moving (true for T, t, Y, y).
    bool PeekLogical(int field, int recNo) const;
    bool Deleted() const;

    // --- Writing, record by record -------------------------------------------------------------
    // Blanks the edit buffer (and enters insert state when browsing).
    void ClearRecord();
    // Appends the buffer as a new record, which becomes current; back to browse state.
    void AppendRec();
    // Writes the buffer over the current record; back to browse state.
    void ReplaceRec();
    // Marks / unmarks the current record.
    void DeleteRec();
    void RecallRec();
    // Empties the table; removes the marked records for good (the rest close up).
    void Zap();
    void Pack();
    // Pushes everything written to the disk.
    void FlushDbf();
    // A durable table has each write (a post, a delete or recall mark, appended records) on the
    // disk before the call returns, so what is reported saved survives a power cut: the write's
    // journal entry is pushed before the record is written. It is part of the write itself, not
    // an event a window could replace.
    void SetDurable(bool on) { durable_ = on; }
    bool Durable() const { return durable_; }
    // While a batch lives, a table's writes change it in memory (reads, finds and orders see
    // them) and go to its journal; the records go to the file, and to the disk, together when
    // the last batch ends: a bulk change that is reported done only at its end (an import, team
    // numbers, appended records) costs two pushes to the disk instead of one for each record.
    // finish() writes them and throws when that fails; a batch not finished writes them when it
    // goes, and on a failure there the journal keeps them for the next open.
    class Batch {
    public:
        explicit Batch(TTzDbf& table);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        void finish();

    private:
        TTzDbf& table_;
        bool finished_ = false;
    };
    // Creates an empty table with this structure (replacing path).
    void CopyStruTo(const std::string& path) const;
    // Appends every record of another table, field by field where the names match; a record's
    // deletion mark comes with it. Text of a table in another code page is converted; a
    // character 1252 lacks throws DbfError naming its record and field, and nothing is appended.
    // Returns the number of records appended.
    int AppendFrom(const std::string& path);

    // Values that cannot be read (letters in a number, an impossible date, a strange mark).
    std::vector<ValueProblem> CheckValues() const;

    // --- States and events ---------------------------------------------------------------------
    State state() const { return state_; }
    void Append();
    void Edit();
    void Post();
    void Cancel();

    Event BeforePost;
    Event AfterPost;
    // Runs before Zap, or Pack with records to remove, takes records out of the file; what it
    // throws stops the removal with the table as it was.
    Event BeforeRemove;
    Event AfterScroll;
    Event OnStateChange;

    struct Tag;

private:
    // File
    void readFile(std::string bytes);
    void createFile() const;
    void writeRecord(int recNo);
    void writeHeader();
    void writeIndexFile();
    std::string journalName() const;
    void journal(int recNo);
    void journalEntry(std::uint32_t recNo, const char* image);
    void forgetJournal();
    std::vector<int> redoJournal(std::string& bytes, const FileIdentity& file, std::uint64_t& lastSeq) const;
    void commitRecord(int recNo);
    void checkpoint();
    void writePending();
    void writeWhole(const std::string& path, int recordCount, const std::string& records) const;
    void reopenAfterReplace();
    std::string headerBytes(int recordCount) const;
    void requireWindows1252() const;
    std::string backupName() const;

    // Records
    char* record(int recNo) { return data_.data() + static_cast<std::size_t>(recNo - 1) * recLen_; }
    const char* record(int recNo) const { return data_.data() + static_cast<std::size_t>(recNo - 1) * recLen_; }
    const char* current() const;
    int fieldIndex(std::string_view name) const;  // 0-based; throws for an unknown field
    void setRaw(int index, const std::string& bytes);
    void beginChange();
    void storeBuffer(int recNo, bool appended);
    void takeBack(int recNo, bool appended, const std::string& before);

    // Order
    int recAt(int pos) const;
    int posOf(int recNo) const;
    bool visible(int recNo) const;
    void settle(int pos, int step);
    // Position in tag of the first visible record whose key begins with key (Windows-1252
    // bytes); -1 when none.
    int findIn(const Tag& tag, std::string_view key) const;
    bool goFound(std::string_view key, bool whole);
    void scrolled();
    void loadBuffer();
    void blankBuffer();
    void rebuildTags();
    void setState(State s);
    void ensureBrowse();

    std::string fileName_;
    std::vector<FieldDef> fieldDefs_;
    bool exclusive_ = true;
    bool durable_ = false;
    int batches_ = 0;
    std::FILE* file_ = nullptr;
    std::FILE* journal_ = nullptr;
    std::uint64_t journalAt_ = 0;  // where the next journal entry goes
    std::uint64_t seq_ = 0;        // the sequence number of the last journal entry
    std::vector<int> pending_;     // records a batch holds back from the file
    FileIdentity identity_;  // of the open file: what its journal entries are written for
    std::vector<std::string> openReport_;
    CodePageText text_;
    std::string cpgFile_;          // the .cpg file beside the table; "" when there is none

    std::string header_;           // header as read (kept so unknown bytes are written back)
    std::vector<dbf::Field> fields_;
    int headerLen_ = 0;
    int recLen_ = 0;
    int count_ = 0;
    std::string data_;             // count_ records of recLen_ bytes

    std::vector<std::unique_ptr<Tag>> tags_;
    std::string indexFile_;
    bool indexAttached_ = false;
    bool indexDirty_ = false;
    Tag* order_ = nullptr;

    State state_ = State::Inactive;
    std::string buffer_;
    int cur_ = 0;
    int pos_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    bool hideDeleted_ = false;
    std::unique_ptr<KeyExpr> filter_;
    std::string filterValue_;
    mutable std::string filterScratch_;
};

}  // namespace dbf
