#pragma once

// xBase key expressions, as index tags and reports use them: field names (any case), string
// literals ("...", '...' or [...]), numbers, logical literals (.T. .F. .Y. .N.), upper(),
// str(n[,len[,dec]]), val(), substr(), dtos(), recno(), IIF(), "+" and "-" on strings (with
// "-" moving the left side's trailing blanks to the end) and on numbers, unary minus, .NOT.,
// .AND., .OR. The result of a key is text of a fixed width, in the table's own bytes
// (Windows-1252), computed from a raw record.
//
// Widths are fixed when the expression is parsed, so str()'s length and decimals and
// substr()'s start (1 or more) and count must be constants; IIF() pads its shorter branch.
// A whole expression that is numeric gives str(n) (10 characters, no decimals); a logical one
// gives "T" or "F" (1 character); a date gives its stored YYYYMMDD (8 characters).

#include "data/engine/Ufield.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

class KeyExpr {
public:
    // Throws DbfError naming the expression for a syntax error, an unknown field or function,
    // a wrong number of arguments, or a type mismatch (e.g. upper() of a number). Any text is
    // safe to pass: malformed or hostile input only ever throws.
    static KeyExpr parse(std::string_view text, const std::vector<Field>& fields);

    KeyExpr(KeyExpr&&) noexcept;
    KeyExpr& operator=(KeyExpr&&) noexcept;
    ~KeyExpr();

    // Type of the result: 'C' character, 'N' numeric, 'L' logical, 'D' date.
    char type() const;
    // Width of a character result; every evaluation is blank-padded or cut to it.
    int width() const;
    const std::string& text() const { return text_; }

    // record points at a whole record (deletion mark first) laid out as the fields given to
    // parse(); recNo is its 1-based record number. Writes exactly width() bytes to out.
    void evaluateInto(const char* record, int recNo, char* out) const;
    std::string evaluate(const char* record, int recNo) const;

    struct Node;

private:
    KeyExpr();
    std::string text_;
    std::unique_ptr<Node> root_;
};

// dBASE str(): value rounded half away from zero to dec places, right-justified in len
// characters; a value whose integer part does not fit gives len asterisks.
std::string dbaseStr(double value, int len = 10, int dec = 0);
// dBASE val(): leading blanks skipped, then sign, digits and one decimal point; stops at the
// first character that cannot continue the number; no digits gives 0.
double dbaseVal(std::string_view text);

}  // namespace dbf
