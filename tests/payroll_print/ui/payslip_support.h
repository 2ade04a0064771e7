#pragma once
// A month of five employees for the print tests: May of 令和8 with the pay of the main window's test of five
// employees (worked out by hand there), the months January to April and a summer bonus paid on 10 April
// saved in the yearly file before it, in a settings folder of its own. Fonts map as at start-up.

#include <QList>
#include <QString>
#include <QTemporaryDir>

// What the payslips of the month must show, by slot.
struct TExpectedSlip {
    int Slot;
    const char* Name;        // the name as the first word of the name line
    int BasicPay;
    int Total;               // 支給合計
    int IncomeTax;           // 所得税
    int Deductions;          // 控除合計
    int NetPay;              // 差引支給額
    bool Cash;
};

// Slots 1..5: monthly, daily (paid in cash), hourly (with その他１ of 1,500), monthly 乙欄, daily.
const QList<TExpectedSlip>& ExpectedSlips();

// Year to date of slot 1 in May: January to April, the summer bonus and May itself.
constexpr int YearToDateTaxable = 4 * 300000 + 500000 + 341450;
constexpr int YearToDateSocial = 4 * 48609 + 70000 + 48609;
constexpr int YearToDateTax = 4 * 4000 + 20000 + 4380;

class TFiveEmployeeMonth {
public:
    // Sets the settings folder, the settings, the open selection and the records in memory, writes the
    // yearly file and makes the salary layout live (with 変動手当１, 変動控除１ and その他１ in use).
    TFiveEmployeeMonth();
    ~TFiveEmployeeMonth();

    QString Folder() const { return dir_.path(); }
    // A PDF path in the folder.
    QString PdfPath(const QString& name) const;

private:
    QTemporaryDir dir_;
};

// Amounts as the payslips print them: "%10s" with thousands separators, here without the blanks.
QString Yen(int amount);
