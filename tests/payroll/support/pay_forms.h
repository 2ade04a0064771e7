#pragma once
// Names the payroll tests give to numbers of the records and layouts.

#include <QList>
#include <QPair>

// Pay types (TEmployeeRecord::PayType), also the pay forms of the layouts.
constexpr int MonthlyPay = 1;
constexpr int DailyPay = 2;
constexpr int HourlyPay = 3;

// Tax columns (TEmployeeRecord::TaxColumn).
constexpr int Kou = 0;
constexpr int Otsu = 1;

// Rows (0-based) of the default salary layout that are not used until a test uses them.
struct SalaryRow {
    static constexpr int FixedAllowance1 = 3;      // payments
    static constexpr int VariableAllowance1 = 14;  // payments
    static constexpr int FixedDeduction1 = 10;     // deductions
    static constexpr int VariableDeduction1 = 14;  // deductions
    static constexpr int Other1 = 0;               // other items
    static constexpr int IncomeTax = 8;            // deductions, used from the start
};

// Rows (0-based) of the default bonus layout.
struct BonusRow {
    static constexpr int Bonus = 0;                // payments, used from the start
    static constexpr int FixedAllowance1 = 3;      // payments
    static constexpr int VariableAllowance1 = 7;   // payments
    static constexpr int IncomeTax = 8;            // deductions, used from the start
    static constexpr int FixedDeduction1 = 10;     // deductions
    static constexpr int VariableDeduction1 = 14;  // deductions
    static constexpr int Other1 = 0;               // other items
};

// Payment or deduction amounts by their slots in the records.
using Amounts = QList<QPair<int, int>>;
