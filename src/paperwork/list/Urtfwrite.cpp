#include "paperwork/list/Urtfwrite.h"

#include <array>

namespace {

// Windows-1252 bytes 0x80-0x9F and the characters they stand for; 0 marks the five unused
// bytes. 0xA0-0xFF are the same as Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0,
};

// The 1252 byte of a character above 0x7F, or 0 when the code page has none.
unsigned char cp1252Byte(char16_t c)
{
    if (c >= 0xA0 && c <= 0xFF)
        return static_cast<unsigned char>(c);
    for (size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] != 0 && kCp1252High[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

void appendHex(QByteArray& out, unsigned char byte)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

int fontNumber(const QString& family)
{
    return family.compare(kCourierNew, Qt::CaseInsensitive) == 0 ? 1 : 0;
}

}  // namespace

QByteArray rtfEscape(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == u'\n') {
            out += "\\line ";
        } else if (c < 0x20 || c == 0x7F) {
            continue;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const unsigned char byte = cp1252Byte(c); byte != 0) {
            appendHex(out, byte);
        } else {
            // \u takes a signed 16-bit number; surrogate halves arrive here one at a time,
            // which is how a character beyond U+FFFF is written.
            out += "\\u";
            out += QByteArray::number(static_cast<int>(static_cast<int16_t>(c)));
            out += '?';
        }
    }
    return out;
}

QByteArray writeRtf(const Listing& listing)
{
    QByteArray out;
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n";
    out += "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fmodern\\fcharset0 Courier New;}}\r\n";
    for (const ListingLine& line : listing.lines) {
        out += "\\pard\\plain";
        if (line.keepWithNext)
            out += "\\keepn";
        for (int stop : line.tabStopsPt)
            out += "\\tx" + QByteArray::number(stop * 20);
        out += "\\f" + QByteArray::number(fontNumber(line.family));
        out += "\\fs" + QByteArray::number(line.pointSize * 2);
        out += line.bold ? "\\b" : "\\b0";
        // The blank ends the control word, so a line starting with a digit cannot change it.
        out += ' ';
        out += rtfEscape(line.text);
        out += "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

QByteArray writePlainText(const Listing& listing)
{
    QByteArray out;
    for (const ListingLine& line : listing.lines) {
        out += line.text.toUtf8();
        out += "\r\n";
    }
    return out;
}
