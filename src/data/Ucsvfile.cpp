#include "data/Ucsvfile.h"

#include "data/Usavefile.h"
#include "data/engine/Ucodepage.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <csv.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace csvfile {

namespace {

// CR LF, CR and LF each end a line, as each ends a record for libcsv; true at the break's last byte.
bool isLineBreakAt(QByteArrayView text, qsizetype i)
{
    return text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
}

qsizetype lineBreaks(QByteArrayView text)
{
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        breaks += isLineBreakAt(text, i) ? 1 : 0;
    return breaks;
}

// Where the next line starts: just past the line break of the line that starts at `from`, or
// the end of the text for a last line without one.
qsizetype nextLineStart(QByteArrayView text, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (isLineBreakAt(text, i))
            return i + 1;
    }
    return text.size();
}

bool isBlank(QByteArrayView line)
{
    for (const char c : line) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

struct Utf8Text {
    QByteArray bytes;
    QString encoding;
    std::vector<StrayByte> strays;
};

// The length of the UTF-8 character the bytes start with; 0 when they start with none.
qsizetype utf8CharLength(QByteArrayView bytes)
{
    const auto lead = static_cast<unsigned char>(bytes.front());
    const qsizetype length = lead < 0x80                  ? 1
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
    // Qt's check refuses what the lead byte alone cannot tell: overlong forms and surrogates.
    if (length == 0 || length > bytes.size() || !bytes.first(length).isValidUtf8())
        return 0;
    return length;
}

// Text that is not UTF-8 throughout, read as UTF-8 with each byte that is no part of a UTF-8
// character read as Windows-1252. nullopt when such bytes are more than the characters beyond
// ASCII: that is a Windows-1252 file, in which an accented capital before a curly quote
// ("É’") can look like a UTF-8 character.
std::optional<Utf8Text> mostlyUtf8(QByteArrayView raw)
{
    Utf8Text text{QByteArray(), QStringLiteral("UTF-8"), {}};
    text.bytes.reserve(raw.size() + raw.size() / 8);
    qsizetype wide = 0;
    int line = 1;
    for (qsizetype i = 0; i < raw.size();) {
        const qsizetype length = utf8CharLength(raw.sliced(i));
        if (length == 0) {
            const std::string read = dbf::cp1252ToUtf8(std::string_view(raw.data() + i, 1));
            text.bytes.append(read.data(), static_cast<qsizetype>(read.size()));
            text.strays.push_back({line, QString::fromStdString(read)});
            ++i;
            continue;
        }
        wide += length > 1 ? 1 : 0;
        if (isLineBreakAt(raw, i))
            ++line;
        text.bytes.append(raw.sliced(i, length));
        i += length;
    }
    if (static_cast<qsizetype>(text.strays.size()) > wide)
        return std::nullopt;
    return text;
}

std::variant<Utf8Text, QString> toUtf8(const QByteArray& bytes)
{
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    if (littleEndian || bytes.startsWith("\xFE\xFF")) {
        // The decoder passes a cut-off character and a lone surrogate over without a word.
        QStringDecoder decoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        const QString text = decoder(QByteArrayView(bytes).sliced(2));
        if (bytes.size() % 2 != 0 || !text.isValidUtf16())
            return QStringLiteral("is marked as UTF-16 text but is not UTF-16");
        return Utf8Text{text.toUtf8(), QStringLiteral("UTF-16"), {}};
    }
    QByteArrayView raw(bytes);
    if (raw.startsWith("\xEF\xBB\xBF"))
        raw = raw.sliced(3);
    if (raw.isValidUtf8())
        return Utf8Text{raw.toByteArray(), QStringLiteral("UTF-8"), {}};
    if (std::optional<Utf8Text> text = mostlyUtf8(raw))
        return std::move(*text);
    const std::string utf8 = dbf::cp1252ToUtf8(std::string_view(raw.data(), static_cast<std::size_t>(raw.size())));
    return Utf8Text{QByteArray(utf8.data(), static_cast<qsizetype>(utf8.size())), QStringLiteral("Windows-1252"), {}};
}

// The one of comma, semicolon and tab the header line holds most often, not counting those in
// quoted names. A tie goes to the one least likely to be part of a name: tab, then semicolon.
std::optional<char> separatorOf(QByteArrayView text)
{
    std::array<std::pair<char, int>, 3> counts{{{'\t', 0}, {';', 0}, {',', 0}}};
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == '\r' || c == '\n')
                break;
            for (auto& [separator, count] : counts)
                count += c == separator ? 1 : 0;
        }
    }
    const std::pair<char, int>* best = &counts[0];
    for (const auto& candidate : counts) {
        if (candidate.second > best->second)
            best = &candidate;
    }
    if (best->second == 0)
        return std::nullopt;
    return best->first;
}

// What libcsv hands over while it parses. It is given one line at a time, so `line` is the line
// it is on; a field is handed over on the line it ends on, and the line breaks a quoted field
// holds tell how many lines earlier it began.
struct Parse {
    std::vector<CsvRecord> records;
    QStringList fields;
    int line = 1;
    int fieldLine = 0;   // where the last field handed over began
    int recordLine = 0;  // where the record being read began
};

void takeField(void* data, std::size_t size, void* state)
{
    auto* p = static_cast<Parse*>(state);
    const QByteArrayView value(static_cast<const char*>(data), static_cast<qsizetype>(size));
    p->fieldLine = p->line - static_cast<int>(lineBreaks(value));
    if (p->fields.isEmpty())
        p->recordLine = p->fieldLine;
    p->fields << QString::fromUtf8(value);
}

void takeRecord(int, void* state)
{
    auto* p = static_cast<Parse*>(state);
    p->records.push_back({p->recordLine, p->fields});
    p->fields.clear();
}

// Why libcsv stopped at `c`. Strict parsing stops only at a quote inside a field that does not
// start with one, or at something other than a separator or a line end after the closing quote
// of one that does.
CsvFault::Kind faultOf(csv_parser& parser, char c)
{
    switch (csv_error(&parser)) {
    case CSV_EPARSE:
        return c == '"' && !parser.quoted ? CsvFault::Kind::QuoteInField : CsvFault::Kind::TextAfterQuote;
    case CSV_ENOMEM:
        return CsvFault::Kind::NoMemory;
    default:
        return CsvFault::Kind::TooLarge;
    }
}

QString notCsv(const QString& why)
{
    return QStringLiteral("is not a sound CSV file: ") + why;
}

QString faultText(const CsvFault& fault)
{
    switch (fault.kind) {
    case CsvFault::Kind::QuoteInField:
        return notCsv(QStringLiteral("line %1 has a quote inside a field that does not start with one").arg(fault.line));
    case CsvFault::Kind::TextAfterQuote:
        return notCsv(QStringLiteral("line %1 has text after the closing quote of a field "
                                     "(a quote inside a quoted field is written twice)")
                          .arg(fault.line));
    case CsvFault::Kind::QuoteNeverClosed:
        return notCsv(QStringLiteral("a quote opened on line %1 is never closed").arg(fault.line));
    case CsvFault::Kind::TooLarge:
    case CsvFault::Kind::NoMemory:
        break;
    }
    return notCsv(QStringLiteral("line %1 holds a field too large to read").arg(fault.line));
}

class Parser {
public:
    explicit Parser(char separator)
    {
        csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI);
        csv_set_delim(&parser_, static_cast<unsigned char>(separator));
    }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    ~Parser() { csv_free(&parser_); }
    csv_parser* get() { return &parser_; }

private:
    csv_parser parser_{};
};

}  // namespace

std::variant<std::vector<CsvRecord>, CsvFault> parseCsv(QByteArrayView text, char separator, int firstLine)
{
    Parse state;
    state.line = firstLine;
    Parser parser(separator);
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype next = nextLineStart(text, at);
        const auto length = static_cast<std::size_t>(next - at);
        const std::size_t taken = csv_parse(parser.get(), text.data() + at, length, takeField, takeRecord, &state);
        if (taken != length) {
            const CsvFault::Kind kind = faultOf(*parser.get(), text[at + static_cast<qsizetype>(taken)]);
            return CsvFault{kind, state.line, state.line};
        }
        if (isLineBreakAt(text, next - 1))
            ++state.line;
        at = next;
    }
    if (csv_fini(parser.get(), takeField, takeRecord, &state) != 0) {
        // libcsv refuses a quoted field left open without handing it over; finishing once more
        // without that check does, and the field's line breaks tell where its quote opened.
        csv_set_opts(parser.get(), CSV_STRICT);
        csv_fini(parser.get(), takeField, takeRecord, &state);
        return CsvFault{CsvFault::Kind::QuoteNeverClosed, state.fieldLine, state.recordLine};
    }
    return std::move(state.records);
}

std::variant<CsvTable, QString> readCsv(const QByteArray& bytes)
{
    auto decoded = toUtf8(bytes);
    if (const auto* why = std::get_if<QString>(&decoded))
        return *why;
    Utf8Text& utf8 = std::get<Utf8Text>(decoded);
    const QByteArrayView text(utf8.bytes);
    if (text.contains('\0'))
        return QStringLiteral("is not a text file");

    // Blank lines before the header are no part of the table.
    int line = 1;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype next = nextLineStart(text, start);
        if (!isBlank(text.sliced(start, next - start)))
            break;
        start = next;
        ++line;
    }
    if (start == text.size())
        return QStringLiteral("is empty");
    const std::optional<char> separator = separatorOf(text.sliced(start));
    if (!separator)
        return QStringLiteral("has no header row: its first line holds no comma, semicolon or tab");

    auto parsed = parseCsv(text.sliced(start), *separator, line);
    if (const auto* fault = std::get_if<CsvFault>(&parsed))
        return faultText(*fault);
    CsvTable table;
    bool headerRead = false;
    for (CsvRecord& record : std::get<std::vector<CsvRecord>>(parsed)) {
        if (headerRead) {
            table.rows.push_back(std::move(record.fields));
            table.lines.push_back(record.line);
            continue;
        }
        headerRead = true;
        for (qsizetype i = 0; i < record.fields.size(); ++i) {
            const QString name = record.fields[i].trimmed();
            table.header << (name.isEmpty() ? QStringLiteral("Column %1").arg(i + 1) : name);
        }
    }
    table.separator = QLatin1Char(*separator);
    table.encoding = utf8.encoding;
    table.strayBytes = std::move(utf8.strays);
    return table;
}

QString encodingText(const CsvTable& table)
{
    if (table.strayBytes.empty())
        return table.encoding;
    QStringList lines;
    for (const StrayByte& stray : table.strayBytes) {
        const QString line = QString::number(stray.line);
        if (lines.isEmpty() || lines.last() != line)
            lines << line;
    }
    const std::size_t bytes = table.strayBytes.size();
    return QStringLiteral("%1 except %2 byte%3 on line%4 %5, read as Windows-1252")
        .arg(table.encoding)
        .arg(bytes)
        .arg(bytes == 1 ? QString() : QStringLiteral("s"), lines.size() == 1 ? QString() : QStringLiteral("s"),
             lines.join(QStringLiteral(", ")));
}

QString csvText(const QString& text)
{
    // A number, a sign before it included, is read as that number and never as a formula.
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]+(\\.[0-9]+)?$"));
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (text.isEmpty() || !formulaStarts.contains(text.front()) || number.match(text).hasMatch())
        return text;
    return QLatin1Char('\'') + text;
}

QByteArray csvRecord(const QStringList& fields)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        const QByteArray field = csvText(fields.at(i)).toUtf8();
        if (field.contains(',') || field.contains('"') || field.contains('\r') || field.contains('\n')) {
            QByteArray quoted = field;
            quoted.replace("\"", "\"\"");
            line += '"' + quoted + '"';
        } else {
            line += field;
        }
    }
    return line + "\r\n";
}

bool writeCsvFile(const QString& path, const QStringList& header, const std::vector<QStringList>& records)
{
    QByteArray bytes = csvRecord(header);
    for (const QStringList& record : records)
        bytes += csvRecord(record);
    return saveWholeFile(path, bytes);
}

std::variant<CsvTable, QString> readCsvFile(const QString& path)
{
    const QString name = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 cannot be read: %2").arg(name, file.errorString());
    const QString tooLarge =
        QStringLiteral("%1 is larger than %2 MB, too large for a CSV file").arg(name).arg(kMaxFileSize / (1024 * 1024));
    if (file.size() > kMaxFileSize)
        return tooLarge;
    // Read one byte past the limit, for a file that grows or tells no size.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("%1 cannot be read: %2").arg(name, file.errorString());
    if (bytes.size() > kMaxFileSize)
        return tooLarge;
    auto result = readCsv(bytes);
    if (auto* why = std::get_if<QString>(&result))
        *why = name + QLatin1Char(' ') + *why;
    return result;
}

}  // namespace csvfile
