#pragma once
// The open year of the year-end tests: a yearly pay data file with the pay of a few employees, the process-wide
// year data and a withholding data file written and read whole.

#include <QString>

#include <initializer_list>

// One employee's pay in one period.
struct PayEntry {
    int period;
    int slot;
    const char* id;
    int pay;        // 課税支給合計
    int insurance;  // 社会保険料計
    int tax;        // 所得税
};

// Writes a yearly pay data file holding the entries; every other slot is empty. The employees in memory stay.
void WriteYearFile(const QString& path, std::initializer_list<PayEntry> entries);

// Opens an era year as loading a year does: CurrentSel, the era names, NewSpouseRules and the default
// options; the employees and both withholding arrays are emptied.
void OpenWithholdingYear(const QString& era, int eraYear);

// An employee in December's slot, 在職, with name and department.
void AddEmployee(int slot, const char* id, const QString& name, const QString& department = QString());

// The withholding data file of the open year: the header and the 100 records of its format.
void WriteWithholdingFile(const QString& path);
void ReadWithholdingFile(const QString& path);
