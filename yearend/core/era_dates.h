#pragma once
// Era dates of the withholding records: the last year of an era, the era names of the residence dates and
// the calendar year of the open data (era indexes and the Gregorian year of an era year: entry_dates.h).

#include "shared/core/entry_dates.h"

#include <QStringList>

// The last year of an era as the entry forms accept it: 明治 45, 大正 15, 昭和 64, 平成 heiseiLast (31 for
// residence dates, 99 for birth dates), any other era 99.
int LastEraYear(int era, int heiseiLast);

// The era names of the residence-start dates by their index (index 0, none, is empty): the entry form's
// list and the slips. The new era (EraNames [1]) is the last, once its name differs from 平成's.
QStringList ResidenceEraNames();

// The calendar year of the open yearly pay data (CurrentSel): 平成 years + 1988, the new era's + 2018.
int OpenDataCalendarYear();
