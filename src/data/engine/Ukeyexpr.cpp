/*
 * Compiles a dBASE-style key expression over a table's fields into a typed node tree once, then
 * evaluates that tree against raw record bytes into a fixed-width key. Parser descends through
 * .OR., .AND., .NOT., + and -, unary signs and primaries. While building, it checks types, widths
 * and constant arguments, and it reserves scratch slots for children whose bytes a parent must
 * read as one run. evaluateInto walks the tree with evalChar, evalNum and evalBool. All three
 * share a Ctx holding the record, the record number and one scratch buffer sized by the root's
 * scratchTotal. Numeric keys come out as 10-character STR text and logical keys as T or F.
 */
#include "data/engine/Ukeyexpr.h"

#include "data/engine/Ucodepage.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace dbf {

// Type and width are fixed at parse time, so evaluation never has to size anything.
struct KeyExpr::Node {
    enum class Op : unsigned char {
        Field, Text, Number, Logical, RecNo,
        Upper, Str, Val, Substr, Dtos, Iif,
        Concat, ConcatTrim, Add, Sub, Neg, Not, And, Or,
    };
    Op op = Op::Text;
    char type = 'C';      // 'C', 'N', 'L' or 'D'
    int width = 0;        // bytes of a 'C' or 'D' result
    // Height of the subtree, 1 for a leaf; make refuses trees deeper than kMaxDepth.
    int depth = 1;
    // True when no Field or RecNo node lies below, so constantInt can evaluate the node with no
    // record.
    bool constant = false;
    int offset = 0;       // Field: first byte in the record; Substr: 0-based start
    int length = 0;       // Field: bytes read from the record; Str: decimals
    int scratch = -1;     // where this result is put when a parent needs it as a byte run
    int scratchTotal = 0; // root only: scratch bytes one evaluation needs
    double number = 0;    // Number and Logical literals
    std::string text;     // Text literal
    std::unique_ptr<Node> kid[3];
};

namespace {

using Node = KeyExpr::Node;
using Op = Node::Op;
using NodePtr = std::unique_ptr<Node>;

// Limits that keep hostile expression text from exhausting the stack or overflowing widths.
constexpr int kMaxNesting = 64;
constexpr int kMaxDepth = 256;
constexpr int kMaxWidth = 65535;
// Total scratch bytes one tree may reserve, 4 MiB.
constexpr int kMaxScratch = 1 << 22;
// The longest STR() result, and the highest decimals count it accepts.
constexpr int kMaxStrLen = 255;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool isTrueByte(char c) { return c == 'T' || c == 't' || c == 'Y' || c == 'y'; }

// Built once from upperCp1252, so UPPER() costs one lookup per byte; field names and dot words use
// the ASCII-only upperAscii instead.
const std::array<char, 256> kUpper = [] {
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = static_cast<char>(upperCp1252(static_cast<unsigned char>(c)));
    return table;
}();

// Compares field names and dot words ignoring ASCII case; the sizes must match.
bool equalNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upperAscii(x) == upperAscii(y); });
}

// Any type other than C, N or L is named date.
const char* typeName(char type)
{
    switch (type) {
    case 'C': return "character";
    case 'N': return "numeric";
    case 'L': return "logical";
    default: return "date";
    }
}

// Reads [sign] digits [. digits] from p; returns where the number ends (p itself when there
// are no digits, value then 0). std::from_chars keeps this independent of the C locale, which
// Qt sets from the user's environment.
const char* scanNumber(const char* p, const char* end, double& value)
{
    value = 0;
    const char* start = p;
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+'))
        ++p;
    const char* digits = p;
    while (p != end && isDigit(*p))
        ++p;
    const char* intEnd = p;
    if (p != end && *p == '.') {
        ++p;
        while (p != end && isDigit(*p))
            ++p;
    }
    // A lone sign or point with no digit on either side, such as "-" or ".", reads nothing and
    // returns start.
    if (intEnd == digits && p - intEnd <= 1)
        return start;
    if (p == intEnd && intEnd - digits <= 15) {
        // Whole numbers (heights, show numbers) are the usual case and are exact in a double.
        long long whole = 0;
        for (const char* d = digits; d != intEnd; ++d)
            whole = whole * 10 + (*d - '0');
        value = static_cast<double>(whole);
    } else {
        // Fractions and runs longer than 15 digits go through from_chars on the unsigned digits;
        // the sign is applied afterwards.
        const auto [stop, ec] = std::from_chars(digits, p, value, std::chars_format::fixed);
        (void)stop;
        // Out of range means the value is too large when the integer part has a nonzero digit,
        // giving infinity; otherwise the fraction underflowed, giving 0.
        if (ec == std::errc::result_out_of_range)
            value = std::any_of(digits, intEnd, [](char c) { return c != '0'; }) ? HUGE_VAL : 0.0;
        else if (ec != std::errc())
            value = 0;
    }
    if (negative)
        value = -value;
    return p;
}

// A numeric field as stored: blanks around the number are fine; anything else (an overflow
// of asterisks, stray text, NULs) reads as 0 rather than as a misleading prefix.
double fieldNumber(const char* p, int length)
{
    const char* end = p + length;
    while (p != end && *p == ' ')
        ++p;
    double value = 0;
    const char* q = scanNumber(p, end, value);
    while (q != end && *q == ' ')
        ++q;
    // " 12 " gives 12, while "12a" gives 0.
    return q == end ? value : 0.0;
}

// The lenient reading used by VAL(): after leading blanks it takes the longest number prefix and
// ignores the rest, so "12abc" gives 12 and "abc" gives 0.
double valueOf(const char* p, int length)
{
    const char* end = p + length;
    while (p != end && *p == ' ')
        ++p;
    double value = 0;
    scanNumber(p, end, value);
    return value;
}

// Rounds the value's 15 significant decimal digits rather than the binary double, so that
// 10.765 (stored as 10.76499...) rounds up to 10.77 as dBASE's decimal arithmetic does.
void formatStr(double value, int len, int dec, char* out)
{
    if (len <= 0)
        return;
    // The asterisks stay when the value is not finite or no number of decimals fits len.
    std::fill_n(out, len, '*');
    if (!std::isfinite(value))
        return;
    // Up to 16 decimal digits of the magnitude, most significant first.
    int digits[16] = {};
    int count = 0;
    int exponent = 0;  // digits[0] is at place 10^exponent
    const double magnitude = std::fabs(value);
    if (magnitude < 1e15 && magnitude == std::floor(magnitude)) {
        // Whole numbers (record numbers, heights) are exact; this spares the keys snprintf.
        char buf[20];
        const char* end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(magnitude)).ptr;
        for (const char* p = buf; p != end; ++p)
            digits[count++] = *p - '0';
        exponent = count - 1;
    } else {
        char buf[40];
        // %.14e gives 15 significant digits: 10.765 prints as 1.07650000000000e+01, so the digits
        // are 1,0,7,6,5,0… and the exponent is 1.
        std::snprintf(buf, sizeof buf, "%.14e", magnitude);
        const char* p = buf;
        for (; *p != '\0' && *p != 'e'; ++p)
            if (isDigit(*p) && count < 16)
                digits[count++] = *p - '0';
        exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    }

    // Tries the requested decimals first and drops one decimal at a time until the text fits len.
    for (int d = std::max(dec, 0); d >= 0; --d) {
        int r[16];
        std::copy_n(digits, 16, r);
        int rexp = exponent;
        int kept = count;
        // For 10.765 with dec 2, exponent 1 gives k = 4: the digits 1,0,7,6 are kept and r[4] = 5
        // rounds them to 1077, shown as 10.77.
        const int k = exponent + d + 1;  // digits that stay after rounding to d decimals
        // A negative k means the value lies wholly below the last kept place and rounds to 0, as
        // 0.001 does with no decimals.
        if (k < 0) {
            kept = 0;
        } else if (k < count) {
            kept = k;
            if (r[k] >= 5) {
                int i = k - 1;
                while (i >= 0 && r[i] == 9)
                    r[i--] = 0;
                if (i >= 0) {
                    ++r[i];
                } else {
                    r[0] = 1;
                    ++rexp;
                    kept = std::max(kept, 1);
                }
            }
        }
        // Nothing kept means a nonzero value rounded to 0, which shows no sign.
        const bool negative = value < 0 && kept > 0;
        // There is always at least one integer digit, so 0.5 shows as "0.5".
        const int intDigits = std::max(1, rexp + 1);
        // For -10.77 at len 10, 1 sign + 2 integer digits + 3 for ".77" make need 6, leaving four
        // leading spaces.
        const int need = (negative ? 1 : 0) + intDigits + (d > 0 ? d + 1 : 0);
        if (need > len)
            continue;
        const auto digitAt = [&](int place) {
            // Places outside the kept digits read as 0, which pads both the integer part and the
            // decimals.
            const int i = rexp - place;
            return static_cast<char>('0' + (i >= 0 && i < kept ? r[i] : 0));
        };
        char* o = std::fill_n(out, len - need, ' ');
        if (negative)
            *o++ = '-';
        for (int place = intDigits - 1; place >= 0; --place)
            *o++ = digitAt(place);
        if (d > 0) {
            *o++ = '.';
            for (int place = -1; place >= -d; --place)
                *o++ = digitAt(place);
        }
        return;
    }
}

// State for one evaluation, passed down the tree: the record bytes, the RECNO() value and the base
// that each Node::scratch offset indexes.
struct Ctx {
    const char* record;
    int recNo;
    char* scratch;
};

void evalChar(const Node& n, const Ctx& c, char* out);
double evalNum(const Node& n, const Ctx& c);
bool evalBool(const Node& n, const Ctx& c);

// Nodes whose bytes already sit somewhere (a field of full width, a literal) need no scratch.
bool hasOwnBytes(const Node& n)
{
    return n.op == Op::Text || (n.op == Op::Field && n.length == n.width);
}

// Gives a literal's own text, a full-width field in place in the record, or else the node
// evaluated into the scratch slot that needBytes reserved for it.
const char* bytesOf(const Node& n, const Ctx& c)
{
    if (n.op == Op::Text)
        return n.text.data();
    if (hasOwnBytes(n))
        return c.record + n.offset;
    char* at = c.scratch + n.scratch;
    evalChar(n, c, at);
    return at;
}

// Writes exactly n.width bytes at out; callers size out from widths fixed at parse time.
void evalChar(const Node& n, const Ctx& c, char* out)
{
    switch (n.op) {
    case Op::Field:
        // Copies the stored bytes and blank-pads them up to width; a date field shorter than 8
        // bytes is padded this way.
        std::fill(std::copy_n(c.record + n.offset, n.length, out), out + n.width, ' ');
        return;
    case Op::Text:
        std::copy_n(n.text.data(), n.width, out);
        return;
    case Op::Upper:
        evalChar(*n.kid[0], c, out);
        for (char* p = out; p != out + n.width; ++p)
            *p = kUpper[static_cast<unsigned char>(*p)];
        return;
    case Op::Str:
        formatStr(evalNum(*n.kid[0], c), n.width, n.length, out);
        return;
    case Op::Substr: {
        const Node& s = *n.kid[0];
        // Bytes past the end of the source become blanks: on a 5-byte value, a start at offset 3
        // with width 4 copies 2 bytes and pads 2.
        const int take = std::clamp(s.width - n.offset, 0, n.width);
        if (take > 0)
            std::copy_n(bytesOf(s, c) + n.offset, take, out);
        std::fill(out + take, out + n.width, ' ');
        return;
    }
    // The Dtos child is a date field, which evalChar copies as its 8 bytes.
    case Op::Dtos:
        evalChar(*n.kid[0], c, out);
        return;
    case Op::Iif: {
        const Node& k = evalBool(*n.kid[0], c) ? *n.kid[1] : *n.kid[2];
        evalChar(k, c, out);
        // The chosen branch may be narrower than the node, whose width is that of the wider
        // branch, so the rest is blank-filled.
        std::fill(out + k.width, out + n.width, ' ');
        return;
    }
    case Op::Concat:
        evalChar(*n.kid[0], c, out);
        evalChar(*n.kid[1], c, out + n.kid[0]->width);
        return;
    // Minus on text drops the left part's trailing blanks, puts the right part after them and
    // moves the freed blanks to the end: "AB  " - "CD" gives "ABCD  ".
    case Op::ConcatTrim: {
        evalChar(*n.kid[0], c, out);
        int keep = n.kid[0]->width;
        while (keep > 0 && out[keep - 1] == ' ')
            --keep;
        evalChar(*n.kid[1], c, out + keep);
        std::fill(out + keep + n.kid[1]->width, out + n.width, ' ');
        return;
    }
    default:
        std::fill_n(out, n.width, ' ');
        return;
    }
}

double evalNum(const Node& n, const Ctx& c)
{
    switch (n.op) {
    // Numeric fields use the strict fieldNumber, so " 12x" counts as 0, while VAL() takes the
    // lenient prefix.
    case Op::Field: return fieldNumber(c.record + n.offset, n.length);
    case Op::Number: return n.number;
    case Op::RecNo: return c.recNo;
    case Op::Val: return valueOf(bytesOf(*n.kid[0], c), n.kid[0]->width);
    case Op::Iif: return evalNum(evalBool(*n.kid[0], c) ? *n.kid[1] : *n.kid[2], c);
    case Op::Add: return evalNum(*n.kid[0], c) + evalNum(*n.kid[1], c);
    case Op::Sub: return evalNum(*n.kid[0], c) - evalNum(*n.kid[1], c);
    case Op::Neg: return -evalNum(*n.kid[0], c);
    default: return 0;
    }
}

bool evalBool(const Node& n, const Ctx& c)
{
    switch (n.op) {
    // Only T, t, Y or y count as true; blanks and every other byte read as false.
    case Op::Field: return n.length > 0 && isTrueByte(c.record[n.offset]);
    case Op::Logical: return n.number != 0;
    case Op::Iif: return evalBool(evalBool(*n.kid[0], c) ? *n.kid[1] : *n.kid[2], c);
    case Op::Not: return !evalBool(*n.kid[0], c);
    case Op::And: return evalBool(*n.kid[0], c) && evalBool(*n.kid[1], c);
    case Op::Or: return evalBool(*n.kid[0], c) || evalBool(*n.kid[1], c);
    default: return false;
    }
}

// Holds the text, the position and running counts of nesting and scratch bytes; each level returns
// an owned subtree and throws DbfError at the first problem.
class Parser {
public:
    Parser(std::string_view text, const std::vector<Field>& fields) : text_(text), fields_(fields) {}

    NodePtr parseAll()
    {
        skipSpaces();
        if (atEnd())
            fail("is empty");
        NodePtr root = parseOr();
        skipSpaces();
        if (!atEnd()) {
            if (text_[pos_] == ')')
                failAt(pos_, "has a \")\" without a matching \"(\"");
            failAt(pos_, "has " + describe(pos_) + " after a complete expression");
        }
        root->scratchTotal = scratch_;
        return root;
    }

private:
    // Counts the entry points that can recurse without bound (parentheses and arguments through
    // parseOr, repeated .NOT. and signs); the destructor undoes the count even while a throw
    // unwinds.
    struct Nest {
        explicit Nest(Parser& p) : parser(p)
        {
            if (++parser.nesting_ > kMaxNesting)
                parser.fail("is nested too deeply");
        }
        ~Nest() { --parser.nesting_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;
        Parser& parser;
    };

    [[noreturn]] void fail(const std::string& what) const
    {
        // Every message quotes the whole expression text.
        throw DbfError("key expression \"" + std::string(text_) + "\" " + what);
    }
    [[noreturn]] void failAt(std::size_t pos, const std::string& what) const
    {
        // Positions are reported counting from 1.
        fail(what + " (at position " + std::to_string(pos + 1) + ")");
    }

    // Printable ASCII is quoted, other bytes are shown in hex, and past the text it names the end.
    std::string describe(std::size_t pos) const
    {
        if (pos >= text_.size())
            return "the end";
        const auto c = static_cast<unsigned char>(text_[pos]);
        if (c >= 0x20 && c < 0x7F)
            return std::string("\"") + text_[pos] + "\"";
        char buf[16];
        std::snprintf(buf, sizeof buf, "byte 0x%02X", c);
        return buf;
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    void skipSpaces()
    {
        while (!atEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' || text_[pos_] == '\n'))
            ++pos_;
    }
    bool accept(char c)
    {
        skipSpaces();
        if (atEnd() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }
    // ".WORD." operators and literals, any case, written without inner spaces.
    bool acceptDotWord(std::string_view word)
    {
        skipSpaces();
        const std::size_t n = word.size() + 2;
        // Checks that there is room for the two dots plus the word before indexing, so ".T."
        // matches but ".TRUE." does not match "T".
        if (text_.size() - pos_ < n || text_[pos_] != '.' || text_[pos_ + n - 1] != '.'
            || !equalNoCase(text_.substr(pos_ + 1, word.size()), word))
            return false;
        pos_ += n;
        return true;
    }
    // At the end of the text the error points at the unclosed "("; otherwise it points at the byte
    // found instead.
    void expectClose(std::size_t open)
    {
        if (accept(')'))
            return;
        if (atEnd())
            failAt(open, "has a \"(\" that is not closed");
        failAt(pos_, "has " + describe(pos_) + " where \")\" should be");
    }

    // Every node is built here, so depth, constancy and width limits are checked at each step;
    // width is 0 for N and L nodes.
    NodePtr make(Op op, char type, int width, NodePtr a = {}, NodePtr b = {}, NodePtr c = {})
    {
        auto n = std::make_unique<Node>();
        n->op = op;
        n->type = type;
        n->width = width;
        n->kid[0] = std::move(a);
        n->kid[1] = std::move(b);
        n->kid[2] = std::move(c);
        // Field and RecNo depend on the record; any other node is constant when all its children
        // are.
        bool constant = op != Op::Field && op != Op::RecNo;
        for (const NodePtr& k : n->kid)
            if (k) {
                n->depth = std::max(n->depth, k->depth + 1);
                constant = constant && k->constant;
            }
        n->constant = constant;
        if (n->depth > kMaxDepth)
            fail("is too complex");
        if (width > kMaxWidth)
            fail("gives a result wider than " + std::to_string(kMaxWidth) + " characters");
        return n;
    }

    // A parent about to read a child's bytes as one run gets the child a slot in scratch space.
    void needBytes(Node& n)
    {
        // Literals and full-width fields are read in place and take no slot.
        if (hasOwnBytes(n))
            return;
        // Slots are laid out one after another in parse order: widths 5 and 3 get slots 0 and 5,
        // with a total of 8.
        n.scratch = scratch_;
        scratch_ += n.width;
        if (scratch_ > kMaxScratch)
            fail("is too complex");
    }

    void needType(const Node& n, char type, const std::string& where, std::size_t pos) const
    {
        if (n.type != type)
            failAt(pos, where + " must be " + typeName(type) + ", not " + typeName(n.type));
    }

    int constantInt(const Node& n, int lo, int hi, const std::string& what, std::size_t pos) const
    {
        if (!n.constant)
            failAt(pos, "needs a constant as " + what);
        // A constant tree reads no field, so a null record is enough; the buffer still covers any
        // slot an inner VAL or SUBSTR reserved.
        std::string scratch(static_cast<std::size_t>(scratch_), ' ');
        const double v = evalNum(n, Ctx{nullptr, 0, scratch.data()});
        // Fractions below hi + 1 pass and are truncated, so 3.7 gives 3; NaN fails the test.
        if (!(v >= lo && v < hi + 1.0))
            failAt(pos, "needs " + what + " from " + std::to_string(lo) + " to " + std::to_string(hi));
        return static_cast<int>(v);
    }

    NodePtr parseOr()
    {
        Nest nest(*this);
        NodePtr left = parseAnd();
        for (;;) {
            skipSpaces();
            const std::size_t at = pos_;
            if (!acceptDotWord("OR"))
                return left;
            NodePtr right = parseAnd();
            // Operands are checked only after both are parsed, and errors point at the operator.
            needType(*left, 'L', ".OR.", at);
            needType(*right, 'L', ".OR.", at);
            left = make(Op::Or, 'L', 0, std::move(left), std::move(right));
        }
    }

    NodePtr parseAnd()
    {
        NodePtr left = parseNot();
        for (;;) {
            skipSpaces();
            const std::size_t at = pos_;
            if (!acceptDotWord("AND"))
                return left;
            NodePtr right = parseNot();
            needType(*left, 'L', ".AND.", at);
            needType(*right, 'L', ".AND.", at);
            left = make(Op::And, 'L', 0, std::move(left), std::move(right));
        }
    }

    NodePtr parseNot()
    {
        skipSpaces();
        const std::size_t at = pos_;
        if (!acceptDotWord("NOT"))
            return parseSum();
        Nest nest(*this);
        NodePtr operand = parseNot();
        needType(*operand, 'L', ".NOT.", at);
        return make(Op::Not, 'L', 0, std::move(operand));
    }

    NodePtr parseSum()
    {
        NodePtr left = parseUnary();
        for (;;) {
            skipSpaces();
            // + and - chain from left to right at one level.
            if (atEnd() || (text_[pos_] != '+' && text_[pos_] != '-'))
                return left;
            const std::size_t at = pos_;
            const bool plus = text_[pos_++] == '+';
            NodePtr right = parseUnary();
            const char t = left->type;
            // Both sides must share a type, and it must be C or N: text is concatenated with its
            // widths added, numbers are added or subtracted.
            if (t != right->type || (t != 'C' && t != 'N'))
                failAt(at, std::string("cannot apply \"") + (plus ? '+' : '-') + "\" to " + typeName(t) + " and "
                               + typeName(right->type) + " values");
            const int width = t == 'C' ? left->width + right->width : 0;
            const Op op = t == 'C' ? (plus ? Op::Concat : Op::ConcatTrim) : (plus ? Op::Add : Op::Sub);
            left = make(op, t, width, std::move(left), std::move(right));
        }
    }

    NodePtr parseUnary()
    {
        skipSpaces();
        if (atEnd() || (text_[pos_] != '-' && text_[pos_] != '+'))
            return parsePrimary();
        const std::size_t at = pos_;
        const bool minus = text_[pos_++] == '-';
        Nest nest(*this);
        NodePtr operand = parseUnary();
        needType(*operand, 'N', minus ? "the operand of \"-\"" : "the operand of \"+\"", at);
        // Unary plus only checks the type and returns its operand unchanged.
        return minus ? make(Op::Neg, 'N', 0, std::move(operand)) : std::move(operand);
    }

    NodePtr parsePrimary()
    {
        skipSpaces();
        const std::size_t start = pos_;
        if (atEnd())
            failAt(start, "ends where a value should be");
        const char c = text_[pos_];
        // Lets ".5" read as a number, while ".T." and ".AND." go to the dot-word branch.
        const bool digitNext = pos_ + 1 < text_.size() && isDigit(text_[pos_ + 1]);
        if (c == '(') {
            ++pos_;
            NodePtr inner = parseOr();
            expectClose(start);
            return inner;
        }
        if (c == '"' || c == '\'' || c == '[') {
            // Strings have no escapes: the first matching quote, or "]" after "[", ends the body.
            const std::size_t close = text_.find(c == '[' ? ']' : c, pos_ + 1);
            if (close == std::string_view::npos)
                failAt(start, "has a string that is not closed");
            const std::string_view body = text_.substr(pos_ + 1, close - pos_ - 1);
            if (body.size() > static_cast<std::size_t>(kMaxWidth))
                failAt(start, "has a string longer than " + std::to_string(kMaxWidth) + " characters");
            NodePtr n = make(Op::Text, 'C', static_cast<int>(body.size()));
            n->text = std::string(body);
            pos_ = close + 1;
            return n;
        }
        if (isDigit(c) || (c == '.' && digitNext)) {
            NodePtr n = make(Op::Number, 'N', 0);
            // The number is read without a sign, since parseUnary already took any sign.
            pos_ = static_cast<std::size_t>(
                scanNumber(text_.data() + pos_, text_.data() + text_.size(), n->number) - text_.data());
            return n;
        }
        if (c == '.') {
            for (const char* word : {"T", "Y", "F", "N"})
                if (acceptDotWord(word)) {
                    NodePtr n = make(Op::Logical, 'L', 0);
                    n->number = (*word == 'T' || *word == 'Y') ? 1 : 0;
                    return n;
                }
            failAt(start, "has " + describe(start) + " that starts no known value");
        }
        if (isAlpha(c)) {
            while (!atEnd() && (isAlpha(text_[pos_]) || isDigit(text_[pos_])))
                ++pos_;
            const std::string_view name = text_.substr(start, pos_ - start);
            skipSpaces();
            // A name followed by "(", with spaces allowed between them, is a function call;
            // otherwise it names a field.
            if (!atEnd() && text_[pos_] == '(') {
                const std::size_t open = pos_++;
                return parseCall(name, start, open);
            }
            return fieldRef(name, start);
        }
        failAt(start, "has " + describe(start) + " where a value should be");
    }

    // The first field whose name matches ignoring ASCII case wins; N and F fields both read as
    // numbers, and other types than C, N, F, D and L are refused.
    NodePtr fieldRef(std::string_view name, std::size_t pos)
    {
        const auto f = std::find_if(fields_.begin(), fields_.end(),
                                    [&](const Field& field) { return equalNoCase(field.name, name); });
        if (f == fields_.end())
            failAt(pos, "names unknown field \"" + std::string(name) + "\"");
        const int length = std::max(f->length, 0);
        NodePtr n;
        switch (f->type) {
        case 'C': n = make(Op::Field, 'C', length); break;
        case 'N':
        case 'F': n = make(Op::Field, 'N', 0); break;
        case 'D': n = make(Op::Field, 'D', 8); break;
        case 'L': n = make(Op::Field, 'L', 0); break;
        default:
            failAt(pos, "uses field \"" + f->name + "\" of type " + std::string(1, f->type)
                            + ", which an expression cannot read");
        }
        n->offset = f->offset;
        // A date field reads at most 8 bytes; a shorter one is blank-padded to width 8 by
        // evalChar.
        n->length = f->type == 'D' ? std::min(length, 8) : length;
        return n;
    }

    // All arguments are parsed as full expressions before count and types are checked, so an error
    // inside an argument is reported before a wrong count.
    NodePtr parseCall(std::string_view rawName, std::size_t pos, std::size_t open)
    {
        std::string name(rawName);
        std::transform(name.begin(), name.end(), name.begin(), upperAscii);
        std::vector<NodePtr> args;
        std::vector<std::size_t> argPos;
        if (!accept(')')) {
            do {
                skipSpaces();
                argPos.push_back(pos_);
                args.push_back(parseOr());
            } while (accept(','));
            expectClose(open);
        }
        const int count = static_cast<int>(args.size());
        const auto arity = [&](int lo, int hi) {
            if (count < lo || count > hi)
                failAt(pos, name + "() takes " + std::to_string(lo) + (hi > lo ? " to " + std::to_string(hi) : "")
                                + (hi == 1 ? " argument" : " arguments") + ", not " + std::to_string(count));
        };
        const auto argType = [&](int i, char type) {
            needType(*args[static_cast<std::size_t>(i)], type,
                     "argument " + std::to_string(i + 1) + " of " + name + "()", argPos[static_cast<std::size_t>(i)]);
        };
        const auto arg = [&](int i) -> Node& { return *args[static_cast<std::size_t>(i)]; };

        if (name == "UPPER") {
            arity(1, 1);
            argType(0, 'C');
            const int width = arg(0).width;
            return make(Op::Upper, 'C', width, std::move(args[0]));
        }
        if (name == "STR") {
            arity(1, 3);
            argType(0, 'N');
            for (int i = 1; i < count; ++i)
                argType(i, 'N');
            // Without a length, STR gives 10 characters and no decimals.
            const int len = count > 1 ? constantInt(arg(1), 1, kMaxStrLen, "its length", argPos[1]) : 10;
            const int dec = count > 2 ? constantInt(arg(2), 0, kMaxStrLen, "its decimals", argPos[2]) : 0;
            NodePtr n = make(Op::Str, 'C', len, std::move(args[0]));
            n->length = dec;
            return n;
        }
        if (name == "VAL") {
            arity(1, 1);
            argType(0, 'C');
            // VAL reads its argument as one run of bytes, so the argument gets a scratch slot
            // unless it has bytes of its own.
            needBytes(arg(0));
            return make(Op::Val, 'N', 0, std::move(args[0]));
        }
        if (name == "SUBSTR") {
            arity(2, 3);
            argType(0, 'C');
            for (int i = 1; i < count; ++i)
                argType(i, 'N');
            // The start is 1-based in the text and stored 0-based: SUBSTR(NAME, 3) on a 10-byte
            // field starts at offset 2 with width 8.
            const int from = constantInt(arg(1), 1, kMaxWidth, "a start", argPos[1]) - 1;
            const int rest = std::max(arg(0).width - from, 0);
            const int width = count > 2 ? constantInt(arg(2), 0, kMaxWidth, "a length", argPos[2]) : rest;
            needBytes(arg(0));
            NodePtr n = make(Op::Substr, 'C', width, std::move(args[0]));
            n->offset = from;
            return n;
        }
        if (name == "DTOS") {
            arity(1, 1);
            argType(0, 'D');
            return make(Op::Dtos, 'C', 8, std::move(args[0]));
        }
        if (name == "RECNO") {
            arity(0, 0);
            return make(Op::RecNo, 'N', 0);
        }
        if (name == "IIF") {
            arity(3, 3);
            argType(0, 'L');
            // The third argument must have the second's type; the width is that of the wider
            // branch, and evalChar pads the other.
            argType(2, arg(1).type);
            const char type = arg(1).type;
            const int width = std::max(arg(1).width, arg(2).width);
            return make(Op::Iif, type, width, std::move(args[0]), std::move(args[1]), std::move(args[2]));
        }
        failAt(pos, "calls unknown function " + name + "()");
    }

    std::string_view text_;
    const std::vector<Field>& fields_;
    std::size_t pos_ = 0;
    int nesting_ = 0;
    int scratch_ = 0;
};

}  // namespace

KeyExpr::KeyExpr() = default;
KeyExpr::KeyExpr(KeyExpr&&) noexcept = default;
KeyExpr& KeyExpr::operator=(KeyExpr&&) noexcept = default;
KeyExpr::~KeyExpr() = default;

// Parser keeps a view of e.text_, which holds the expression for parsing and for the error
// messages.
KeyExpr KeyExpr::parse(std::string_view text, const std::vector<Field>& fields)
{
    KeyExpr e;
    e.text_ = std::string(text);
    e.root_ = Parser(e.text_, fields).parseAll();
    return e;
}

char KeyExpr::type() const
{
    return root_ ? root_->type : 'C';
}

// Numeric keys are 10 wide and logical keys 1, matching what evaluateInto writes; a KeyExpr with
// no root has width 0.
int KeyExpr::width() const
{
    if (!root_)
        return 0;
    switch (root_->type) {
    case 'N': return 10;
    case 'L': return 1;
    default: return root_->width;
    }
}

void KeyExpr::evaluateInto(const char* record, int recNo, char* out) const
{
    if (!root_)
        return;
    const Node& n = *root_;
    // Up to 512 scratch bytes live on the stack; a larger tree takes a heap buffer of scratchTotal
    // bytes for each call.
    char local[512];
    std::string big;
    char* scratch = local;
    if (n.scratchTotal > static_cast<int>(sizeof local)) {
        big.resize(static_cast<std::size_t>(n.scratchTotal));
        scratch = big.data();
    }
    const Ctx c{record, recNo, scratch};
    switch (n.type) {
    // Numbers become the text of STR(value, 10, 0): 42 gives eight blanks then "42", and a value
    // too wide gives ten asterisks.
    case 'N': formatStr(evalNum(n, c), 10, 0, out); break;
    case 'L': *out = evalBool(n, c) ? 'T' : 'F'; break;
    default: evalChar(n, c, out); break;
    }
}

std::string KeyExpr::evaluate(const char* record, int recNo) const
{
    // Sized to width() so evaluateInto has room for every byte it writes.
    std::string out(static_cast<std::size_t>(width()), ' ');
    evaluateInto(record, recNo, out.data());
    return out;
}

// A len of 0 or less gives an empty string.
std::string dbaseStr(double value, int len, int dec)
{
    if (len <= 0)
        return {};
    std::string out(static_cast<std::size_t>(len), ' ');
    formatStr(value, len, dec, out.data());
    return out;
}

double dbaseVal(std::string_view text)
{
    // The length is capped at the int range that valueOf takes.
    return valueOf(text.data(), static_cast<int>(std::min<std::size_t>(text.size(), 0x7FFFFFFF)));
}

}  // namespace dbf
