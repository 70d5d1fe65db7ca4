#pragma once

// An entry of the open show as the class-code rules read it: logical fields by position,
// either of a stored record or of the record being edited.

#include "data/Ucodes.h"
#include "data/engine/Udbf.h"

// A stored record, read without moving the table.
class StoredEntry : public codes::FieldsByPosition {
public:
    StoredEntry(const dbf::TTzDbf& table, int recNo) : table_(table), recNo_(recNo) {}
    void setRecNo(int recNo) { recNo_ = recNo; }
    bool logicalAt(int position) const override { return table_.PeekLogical(position, recNo_); }

private:
    const dbf::TTzDbf& table_;
    int recNo_;
};

// The current record as it stands in the table's edit buffer.
class EditedEntry : public codes::FieldsByPosition {
public:
    explicit EditedEntry(const dbf::TTzDbf& table) : table_(table) {}
    bool logicalAt(int position) const override { return table_.AsBoolean(position); }

private:
    const dbf::TTzDbf& table_;
};
