#pragma once

// A reader for the small part of RTF our help documents are written in: groups, paragraphs
// and line breaks, tabs, bold, italic, underline, font size and the character escapes. Header
// tables, pictures and other destinations are skipped, unknown control words ignored. Any
// input gives a result; nothing is ever refused.

#include <QByteArrayView>
#include <QString>

#include <vector>

class QTextDocument;

// A stretch of text in one character format. Tabs are '\t'; a \line break inside a paragraph
// is QChar::LineSeparator.
struct RtfRun {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 24;  // \fs: font size in half-points

    bool operator==(const RtfRun&) const = default;
};

using RtfParagraph = std::vector<RtfRun>;

struct RtfText {
    std::vector<RtfParagraph> paragraphs;

    // The text without formatting: paragraphs and line breaks end in '\n' between them.
    QString plainText() const;
};

RtfText readRtf(QByteArrayView rtf);

// Replaces the document's contents with the text, one block per paragraph.
void writeRtfDocument(const RtfText& text, QTextDocument& document);
