#pragma once
// Years of pay data made by the year-end tests, in the data folder of the test's fresh home.

#include "shared/core/period_data.h"

#include <QString>

#include <functional>
#include <initializer_list>

// The settings and data folders of the current home (the data folder is created), and the era names of 2026.
void PrepareFixtureFolders();

// Writes the yearly pay data file DataFolder + fileName: each period 1..15 starts from cleared records, fill
// puts its data into the process-wide records and returns whether the period counts as entered (its data
// flag). The process-wide records are cleared again afterwards.
void WritePayFile(const QString& fileName, const std::function<bool(int period)>& fill);

// One employee's amounts in one period of a yearly pay data file.
struct TPayEntry {
    int period;
    int slot;
    const char* id;
    int pay;        // 課税支給合計
    int insurance;  // 社会保険料計
    int tax;        // 所得税
};

// Writes DataFolder + fileName holding the entries, every period marked as entered; the process-wide employees
// stay as they were.
void WritePayEntries(const QString& fileName, std::initializer_list<TPayEntry> entries);

// Puts an employee (在職, 月給, 甲欄) into slot of the process-wide records.
TEmployeeRecord& PutEmployee(int slot, const QString& id, const QString& name);

// The amounts of a slot of the process-wide records that the year totals add up.
void PutAmounts(int slot, int taxablePay, int socialInsurance, int incomeTax);

// Opens the year of DataFolder + fileName as the start-up does (CurrentSel, WithholdingPath).
void OpenYear(const QString& fileName);

// Zeroes the withholding buffers.
void ClearWithholdingBuffers();

// Opens an era year in memory as loading it does, without reading a file: the year of DataFolder +
// YearDataFileName (CurrentSel, WithholdingPath), the era names of 2026, NewSpouseRules and the default options;
// the period records and the withholding buffers are emptied.
void OpenWithholdingYear(const QString& era, int eraYear);
