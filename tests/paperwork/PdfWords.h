#pragma once

// Reads back what a PDF shows, through poppler's pdftotext and pdfinfo, so tests can check
// where texts landed on paper without trusting our own renderer's arithmetic.

#include <QString>

#include <vector>

struct PdfWord {
    int page = 0;  // counted from 0
    QString text;
    // In millimetres from the paper's top-left corner.
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

bool pdfToolsPresent();
// Every word of every page, in reading order; empty when the tool failed.
std::vector<PdfWord> pdfWords(const QString& path);
// The value of one "Key: value" line of pdfinfo ("Pages", "Title", "Page size").
QString pdfInfo(const QString& path, const QString& key);
