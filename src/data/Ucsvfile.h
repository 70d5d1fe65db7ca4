#pragma once

// CSV files, read and written in this one place.
//
// Reading: a spreadsheet's CSV export read as a header and rows of text: UTF-8 (with or without
// its mark), UTF-16 with its mark, else Windows-1252; comma, semicolon or tab between fields, as
// the first line shows; quoting as RFC 4180 has it, parsed strictly by libcsv. Cells are kept as
// text, never evaluated, and the file read is never written.
//
// A file that is UTF-8 but for a few bytes (no more of them than characters beyond ASCII) is
// read as UTF-8 with each of those bytes read as Windows-1252, and every such byte is kept
// with its line, for the secretary to check.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

namespace csvfile {

inline constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

// A byte of a UTF-8 file that is no part of a UTF-8 character.
struct StrayByte {
    int line = 0;   // 1-based
    QString read;   // the character it was read as (Windows-1252)
};

struct CsvTable {
    QStringList header;              // column names, trimmed; a blank name becomes "Column N" (1-based)
    std::vector<QStringList> rows;   // every data row as read (not padded: a ragged row keeps its own count)
    std::vector<int> lines;          // the file line (1-based) each row starts on, for messages
    QChar separator;                 // ',', ';' or '\t'
    QString encoding;                // "UTF-8", "UTF-16" or "Windows-1252"
    std::vector<StrayByte> strayBytes;  // UTF-8 only, in file order
};

// One record of CSV text and the line (1-based) it starts on.
struct CsvRecord {
    int line = 0;
    QStringList fields;
};

// Where and why text is not sound CSV.
struct CsvFault {
    enum class Kind {
        QuoteInField,      // a quote inside a field that does not start with one
        TextAfterQuote,    // something other than a separator or a line end after a closing quote
        QuoteNeverClosed,  // a quoted field still open at the end of the text
        TooLarge,          // a field too large to hold
        NoMemory,          // no memory left to hold a field
    };
    Kind kind = Kind::QuoteInField;
    int line = 0;        // where the parser stopped; for QuoteNeverClosed, where that quote opened
    int recordLine = 0;  // for QuoteNeverClosed, where the record holding that field began; else line
};

// The records of UTF-8 text, fields between `separator`s, parsed strictly by libcsv, its first
// line numbered firstLine. CR LF, CR and LF each end a line. Blank lines between records give no
// record, and blanks around an unquoted field are dropped; nothing else is trimmed. A byte that
// is not UTF-8 is read as U+FFFD.
std::variant<std::vector<CsvRecord>, CsvFault> parseCsv(QByteArrayView text, char separator, int firstLine = 1);

// How the text was read, for the secretary: "UTF-8", "Windows-1252", or "UTF-8 except 2 bytes
// on lines 3, 7, read as Windows-1252".
QString encodingText(const CsvTable& table);

// The table, or why the bytes are not a CSV file with a header row (the text names the fault and,
// where it has one, the line: "a quote opened on line 7 is never closed"). The text reads on
// from the file's name: "is empty", "is not a text file", "has no header row: ...",
// "is not a sound CSV file: a quote opened on line 7 is never closed".
std::variant<CsvTable, QString> readCsv(const QByteArray& bytes);
// Reads the whole file first (refusing one larger than kMaxFileSize, one that cannot be read);
// messages start with the file's native path.
std::variant<CsvTable, QString> readCsvFile(const QString& path);

// Writing: UTF-8 without a byte-order mark, quoted as RFC 4180 says, lines ended CRLF, with no
// cell a spreadsheet would take for a formula.

// A cell as a spreadsheet must read it: text that begins with "=", "+", "-", "@", a tab or a
// CR (which a spreadsheet would run as a formula) gets a leading "'"; a plain number, a sign
// before it included, is left as it is.
QString csvText(const QString& text);

// One CSV record, every field made safe by csvText: fields holding a comma, a quote, a CR or an
// LF are quoted with their quotes doubled; the record ends CRLF.
QByteArray csvRecord(const QStringList& fields);

// The header and the records written through a temporary file (saveWholeFile); false, and the
// old file as it was, when any of it could not be written.
bool writeCsvFile(const QString& path, const QStringList& header, const std::vector<QStringList>& records);

}  // namespace csvfile
