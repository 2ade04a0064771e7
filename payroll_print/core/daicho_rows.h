#pragma once
// The rows of the pay ledger and the monthly list, shared by their printouts and their CSV files: the rows of
// the default salary item layout in a fixed order with fixed total rows, less the optional rows the user
// removed (DaichoDel), plus the attendance rows the user added (DaichoAdd). Rows are numbered by line numbers
// 2..56; line 1 is the head line of the CSV files.

#include "shared/core/period_data.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class TIniFile;

constexpr int DaichoPositionCount = 15;
constexpr int DaichoFirstLine = 2;

// The added and removed rows as the print dialog loaded them when it was shown; the ledger, the list and
// their CSV files read only these.
extern Array1<bool, DaichoPositionCount> DaichoAddFlags;
extern Array1<bool, DaichoPositionCount> DaichoDelFlags;

// The choice of the item selection window, kept as [Option] DaichoAdd and DaichoDel: position k is "1" when
// attendance item k is added (DaichoAdd) or optional row k removed (DaichoDel). Position 15 of DaichoAdd
// names no item and is always read and written as "0".
struct TDaichoSelection {
    Array1<bool, DaichoPositionCount> Add{};
    Array1<bool, DaichoPositionCount> Del{};
};

TDaichoSelection ReadDaichoSelection(const TIniFile& ini);
// Writes both keys, fifteen characters each. False when the settings file cannot be written.
bool StoreDaichoSelection(TIniFile& ini, const TDaichoSelection& selection);
// Fills DaichoAddFlags and DaichoDelFlags from the settings file.
void LoadDaichoFlags(const TIniFile& ini);

// The refusal of a selection that adds more rows than it removes (so that a page never has more than 40
// rows); empty when the selection may be saved.
QString DaichoSelectionError(const TDaichoSelection& selection);
inline const QString DaichoResetQuestion = QStringLiteral("追加/削除する項目設定を初期状態に戻します。");

// Captions of the selection window's boxes: the current display names of attendance item k (empty for
// position 15) and of the optional row k.
QString DaichoAddCaption(int k);
QString DaichoDelCaption(int k);

// Where a row takes its value from.
enum class TDaichoSource { Attendance, Payment, Deduction, NetPay };

// One row of the model.
struct TDaichoRow {
    int Line = 0;
    QString Label;              // the current display name of the item, or the total row's own text
    TDaichoSource Source = TDaichoSource::Payment;
    int Slot = 0;               // the slot of the attendance, payment or deduction record
    int AddPosition = 0;        // 1..15: the attendance row printed only when added
    int DelPosition = 0;        // 1..15: the optional row left out when removed
    bool Hours = false;         // an attendance row of hours, shown as hours
    bool Bold = false;          // 支給項目合計, 控除項目合計, 社保算定合計, 差引支給額: label and values bold
    bool Boxed = false;         // 支給項目合計, 控除項目合計: framed across the table
    bool RuleBelow = false;     // a line across the table under the row (set by PrintedDaichoRows)
};

// Every row of lines 2..56 in order, with the current display names.
QList<TDaichoRow> DaichoRows();
// The rows that a page and a CSV file show, in order. A line is drawn under the last added attendance row,
// under 社保算定合計 and under the last その他 row shown.
QList<TDaichoRow> PrintedDaichoRows();

// The figures of one employee in one period (or their sums): what every row's value is taken from.
struct TPayFigures {
    std::array<double, 15> Attendance{};
    std::array<qint64, 22> Payments{};
    std::array<qint64, 20> Deductions{};

    // 支給合計 − 控除合計 + その他１..３ (their copy in the deduction record).
    qint64 NetPay() const;
    // Adds the other figures' amounts; attendance values are not summed.
    void AddAmounts(const TPayFigures& other);
};

TPayFigures PayFiguresOf(const TAttendanceRecord& attendance, const TPaymentRecord& payment,
                         const TDeductionRecord& deduction);

// The amount of a row: a payment or deduction amount or the net pay (0 for an attendance row).
qint64 DaichoRowAmount(const TDaichoRow& row, const TPayFigures& figures);

// An attendance row's value as both the reports and the CSV files show it, six characters wide: hours by the
// time display setting, other values with two decimals.
QString AttendanceValueText(const TDaichoRow& row, const TPayFigures& figures);

// The text of a row's value in a printed column: the attendance value, or the amount with thousands
// separators right-aligned in amountWidth characters (9 in period and employee columns, 10 in totals).
QString PrintedValueText(const TDaichoRow& row, const TPayFigures& figures, int amountWidth);

// The texts of one value column, one per row: attendance rows empty unless withAttendance.
QStringList PrintedColumnTexts(const QList<TDaichoRow>& rows, const TPayFigures& figures, int amountWidth,
                               bool withAttendance);

// The text of a row's value in a CSV file: the attendance value, or the amount in plain digits.
QString CsvValueText(const TDaichoRow& row, const TPayFigures& figures);
