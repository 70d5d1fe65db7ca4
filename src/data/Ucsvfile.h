#pragma once

// A spreadsheet's CSV export read as a header and rows of text: UTF-8 (with or without its
// mark), UTF-16 with its mark, else Windows-1252; comma, semicolon or tab between fields, as
// the first line shows; quoting as RFC 4180 has it, parsed strictly by libcsv. Cells are kept as
// text, never evaluated, and the file is never written.
//
// A file that is UTF-8 but for a few bytes (no more of them than characters beyond ASCII) is
// read as UTF-8 with each of those bytes read as Windows-1252, and every such byte is kept
// with its line, for the secretary to check.

#include <QByteArray>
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

}  // namespace csvfile
