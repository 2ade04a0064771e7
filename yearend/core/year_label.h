#pragma once
// The label of a year's year-end, 「令和元年分」: the status bar, the slips, the refund notice and the messages of
// the calculation all take it from here, with the program's era names.

#include <QString>

// The label of the open year (CurrentSel): 令和元年分 for the file of 平成31. spaced sets a year in figures between
// blanks, as the withholding slip's title stands (平成 30 年分).
QString OpenYearLabel(bool spaced = false);

// The label of a calendar year's year-end, e.g. 令和8年分 for 2026.
QString YearLabelOf(int calendarYear);
