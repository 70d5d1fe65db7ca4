#pragma once

// The class counts report: how many entries each class has on each day of the open show, the
// divisions of the levels apart, with sub-totals for the regular and the junior classes and
// the day totals. TfrmClassCounts is never shown itself: it builds the counts table when it is
// made, and the report goes to the preview (or a PDF) from there.

#include "data/engine/Udbf.h"
#include "paperwork/print/Upagemodel.h"

#include <QString>

#include <functional>

class QDialog;
class QWidget;
class Prompter;
class Report;
class Tdmod;

// The report's layout; days after the show's last day print no counts.
void layClassCountsReport(Report& report, const QString& subTitle, int showDays);

class TfrmClassCounts {
public:
    // Builds the counts of the open show into counts.dbf; its messages go to the prompter.
    TfrmClassCounts(Tdmod& dm, Prompter& prompter);
    ~TfrmClassCounts();
    TfrmClassCounts(const TfrmClassCounts&) = delete;
    TfrmClassCounts& operator=(const TfrmClassCounts&) = delete;

    dbf::TTzDbf& counts() { return counts_; }
    // The club name and the show's dates: "Dogwood Club - March 15, 2008 thru March 16, 2008".
    const QString& subTitle() const { return subTitle_; }

    PageModel pages();
    // Opens the preview of the report through runModal and returns when it is closed.
    void preview(QWidget* parent, const std::function<int(QDialog&)>& runModal);

private:
    Tdmod& dm_;
    Prompter& prompter_;
    dbf::TTzDbf counts_;
    QString subTitle_;
    int showDays_ = 0;
};

// Builds the open show's class counts and writes the report as a PDF; an error text, or an
// empty text when the file was written.
QString writeClassCountsPdf(Tdmod& dm, Prompter& prompter, const QString& pdfPath);
