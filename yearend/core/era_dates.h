#pragma once
// Era dates of the withholding records: the Gregorian year of an era year, the days of a month, the last
// year of an era, and the calendar year of the open data.

#include <QStringList>

// Era indexes of the records.
enum TEraIndex { eiNone = 0, eiMeiji = 1, eiTaisho = 2, eiShowa = 3, eiHeisei = 4, eiNewEra = 5 };

// The Gregorian year of an era year: 明治 + 1867, 大正 + 1911, 昭和 + 1925, 平成 + 1988, the new era + 2018;
// an index of 0 or less gives the year unchanged.
int EraToYear(int era, int year);

// 28 or 29 for February by the leap-year rule, 30 for April, June, September and November, else 31.
int DaysInMonth(int year, int month);

// The last year of an era as the entry forms accept it: 明治 45, 大正 15, 昭和 64, 平成 heiseiLast (31 for
// residence dates, 99 for birth dates), any other era 99.
int LastEraYear(int era, int heiseiLast);

// The era names of the residence-start dates by their index (index 0, none, is empty): the entry form's
// list and the slips. The new era (EraNames [1]) is the last, once its name differs from 平成's.
QStringList ResidenceEraNames();

// The calendar year of the open yearly pay data (CurrentSel): 平成 years + 1988, the new era's + 2018.
int OpenDataCalendarYear();
