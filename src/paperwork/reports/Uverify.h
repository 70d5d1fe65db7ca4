#pragma once

// The verify data input report: every entry of the open show as it was typed, with the dog
// master's birth date and second owner, the owner's address and the classes entered on each
// day, for the secretary to proofread. TfrmVerifyInput is never shown: it puts the entries in
// the order asked for, gathers what each entry prints (telling the user of missing masters
// and overfull days once per entry), and puts the entry table back in its old order when it
// goes.

#include "paperwork/print/Upagemodel.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QDialog;
class QWidget;
class Prompter;
class Tdmod;

enum class VerifyOrder { OwnerName, InputOrder };

// What one entry's band prints.
struct VerifyRow {
    int recNo = 0;
    QString reg, dog, birthDate, breed, callName, jumpHeight, food, team, owner, owner2, address, earned;
    std::array<QStringList, 4> classes;  // per day, at most 7 each
};

QString verifyTitle(VerifyOrder order);
// "Dog Master" facts and texts of the entries, walked in the entry table's current order
// (deleted entries passed over when the table hides them).
std::vector<VerifyRow> verifyRows(Tdmod& dm, Prompter& prompter);

class TfrmVerifyInput {
public:
    // Sets the entry table of dm's open show to the order and gathers the rows.
    TfrmVerifyInput(Tdmod& dm, Prompter& prompter, VerifyOrder order);
    // Puts the entry table back in the order and on the record it had.
    ~TfrmVerifyInput();
    TfrmVerifyInput(const TfrmVerifyInput&) = delete;
    TfrmVerifyInput& operator=(const TfrmVerifyInput&) = delete;

    const std::vector<VerifyRow>& rows() const { return rows_; }
    // The club name and the show's dates.
    const QString& subTitle() const { return subTitle_; }
    // The full weekday names of the show's days, one per day.
    const QStringList& dayHeadings() const { return days_; }

    PageModel pages() const;
    // Opens the preview of the report through runModal and returns when it is closed.
    void preview(QWidget* parent, const std::function<int(QDialog&)>& runModal) const;

private:
    Tdmod& dm_;
    Prompter& prompter_;
    VerifyOrder order_;
    std::string oldTag_;
    int oldRecNo_ = 0;
    std::vector<VerifyRow> rows_;
    QString subTitle_;
    QStringList days_;
};

// The report of the open show as a PDF; an error text, or an empty text when it was written.
// The entry table is back in its order afterwards.
QString writeVerifyPdf(Tdmod& dm, Prompter& prompter, VerifyOrder order, const QString& pdfPath);
