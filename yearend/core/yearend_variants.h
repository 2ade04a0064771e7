#pragma once
// The year-end program's own forms of a few shared routines, each the shared routine with its one difference.

#include <QString>

// Event of the year-end program only.
constexpr int slPaymentReports = 22;

// The text of an event as the year-end program writes it.
QString YearEndLogEventText(int code);

// True when the slot (1..100) is in use and its employee is 退職.
bool IsEmployeeRetired(int slot);
