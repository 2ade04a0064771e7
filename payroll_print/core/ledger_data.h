#pragma once
// The per-employee pay ledger (社員別給与台帳) of the open year: one page per employee with a column per pay
// period, read from every period block of the yearly pay data file, and a total column.

#include "payroll_print/core/daicho_rows.h"
#include "shared/core/period_data.h"
#include "shared/core/year_file.h"

#include <QString>
#include <QStringList>

#include <array>

// The year of one employee as the yearly file holds it.
struct TLedgerYear {
    std::array<bool, PeriodCount> HasData{};        // [p - 1]: period p was saved
    std::array<TPayFigures, PeriodCount> Periods{}; // [p - 1]: zero where the employee is not in period p
};

// The slot of a period block that holds the employee of this ID: the highest slot whose ID has the same
// bytes; 0 when none.
int LedgerSlotOfId(const TPeriodBlock& block, const ShortString<14>& id);

// Reads the employee's figures from every period block of the yearly file. Raises YearFileError when the
// file is missing, unreadable or too short.
TLedgerYear ReadLedgerYear(const QString& path, const ShortString<14>& id);

// The heads of the fifteen period columns: "１月給与" .. "12月給与", "夏期賞与", "冬期賞与" and the third
// bonus's current name.
std::array<QString, PeriodCount> LedgerPeriodHeads();

inline const QString LedgerTitle = QStringLiteral("社 員 別 給 与 台 帳");
inline const QString LedgerTotalHead = QStringLiteral("合   計");

// One ledger page, ready to draw: every text list has one entry per row of Rows.
struct TLedgerPage {
    QString YearText;        // "令和8年"
    QString CompanyName;
    QString NameText;        // "氏名:" and the employee's name
    std::array<QString, PeriodCount> PeriodHeads;
    QList<TDaichoRow> Rows;
    // [p - 1]: the values of period p; all empty for a period without data, attendance empty for bonuses.
    std::array<QStringList, PeriodCount> Periods;
    // The sums of the periods with data; attendance rows empty.
    QStringList Total;
    // The figures the texts were made from; Sum covers the periods with data only.
    TLedgerYear Year;
    TPayFigures Sum;
};

// The ledger page of the employee in the slot of the open period. Raises YearFileError as ReadLedgerYear.
TLedgerPage BuildLedgerPage(int slot);
