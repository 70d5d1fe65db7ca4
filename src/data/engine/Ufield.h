#pragma once

// Field descriptors and the engine's one error type.

#include <stdexcept>
#include <string>
#include <vector>

namespace dbf {

// Every failure of the engine (a refused file, a write that did not reach the disk, text that
// cannot be stored) is thrown as a DbfError whose text names the file or field and the fault.
class DbfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // An error about one file: the text reads "file: fault".
    DbfError(const std::string& file, const std::string& fault)
        : std::runtime_error(file + ": " + fault), fault_(fault)
    {
    }
    // The fault without the file's name; the whole text when the error names no file.
    std::string fault() const { return fault_.empty() ? what() : fault_; }

private:
    std::string fault_;
};

// The table is held by another running copy of the program (its lock is taken).
class TableInUse : public DbfError {
public:
    using DbfError::DbfError;
};

// A field as a table definition gives it: name (stored upper case), dBASE type C, N, F, D, L
// or M, width and decimals.
struct FieldDef {
    std::string name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

// A field of an open table: its definition and where its bytes start in a record (the
// deletion mark is byte 0, so the first field starts at 1).
struct Field : FieldDef {
    int offset = 0;
};

// Lays out definitions one after the other from offset 1.
std::vector<Field> layoutFields(const std::vector<FieldDef>& defs);

}  // namespace dbf
