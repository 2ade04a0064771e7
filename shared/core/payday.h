#pragma once
// The payday of the open monthly period as the print dialog shows it.

#include <QString>

// Era year, month and day of the payday of the open monthly period (CurrentSel, PeriodHeader), each
// formatted "%2d"; a payday of 31 is the last day of the month. Pay in January after December of 平成31 falls in
// the new era's year 2.
void GetPaydayParts(QString& year, QString& month, QString& day);
