#pragma once
// The Japanese calendar: era names ("gg") and era years of the modern eras.

#include <QDate>
#include <QString>
#include <QStringList>

// Name of the era that the date lies in ("平成", "令和", ...); empty before 明治 or for an invalid date.
QString EraName(const QDate& date);

// Year of the date within its era (1 in the era's first calendar year); 0 when EraName is empty.
int EraYear(const QDate& date);

// Era indexes of the records (the birth era of an employee, the eras of the withholding records).
enum TEraIndex { eiNone = 0, eiMeiji = 1, eiTaisho = 2, eiShowa = 3, eiHeisei = 4, eiNewEra = 5 };

// The era names by their index: [eiNone] empty, then 明治, 大正, 昭和 and 平成, and newEra as eiNewEra when
// it is not empty (the new era's name is the one the program knows).
QStringList EraNamesByIndex(const QString& newEra = QString());

// The first day of an era by its index, eiMeiji to eiNewEra (2019-05-01 for the new era).
QDate EraFirstDay(int era);

// The last day of an era by its index, eiMeiji to eiHeisei: the day before the next era's first day (2019-04-30
// for 平成). The new era has none: an invalid date.
QDate EraLastDay(int era);

// The Gregorian year of an era year: 明治 + 1867, 大正 + 1911, 昭和 + 1925, 平成 + 1988, the new era + 2018;
// an index of 0 or less gives the year unchanged.
int EraToYear(int era, int year);

// The last year of an era as the entry forms accept it, that of the era's last day: 明治 45, 大正 15, 昭和 64,
// 平成 31; the new era, which has no last day, and an index with no era 99.
int LastEraYear(int era);

// An era by its index with a year of that era, as the records keep the era of a date.
struct TIndexedEraYear {
    int Era = eiNone;
    int Year = 0;
    bool operator==(const TIndexedEraYear&) const = default;
};

// The era and year that a typed day of an era year lies in (era eiMeiji..eiNewEra, month 1..12, day one of the
// month's days; day 0 stands for the month, which keeps the typed era while one of its days lies in it and else
// goes with its first day). A day of 平成31 from 1 May on lies in year 1 of the new era, a day of the new era's
// year 1 before May in 平成31; {eiNone, 0} before 明治.
TIndexedEraYear EraYearOfTypedDay(int era, int year, int month, int day);

// An era name with a year of that era, e.g. 平成 31.
struct TEraYear {
    QString Era;
    int Year = 0;
    bool operator==(const TEraYear&) const = default;
};

// 平成 ends with its year 31 in April 2019. The data hold the calendar year 2019 whole as 平成31, with its months
// May to December in year 1 of the new era; the year after it is the new era's year 2. heisei and newEra are the
// names of the eras of 1989-01-08 and of 2019-05-01 as the program knows them.
constexpr int HeiseiLastYear = 31;

// The era and year that a month (1..12; 0 for none) of a held year is shown in: May to December of 平成31 are in
// year 1 of the new era, every other month keeps its year.
TEraYear ShownEraYearOfMonth(const TEraYear& held, int month, const QString& heisei, const QString& newEra);

// The held year after another one: after 平成31 comes year 2 of the new era.
TEraYear NextHeldYear(const TEraYear& held, const QString& heisei, const QString& newEra);

// The held year before another one: before year 2 of the new era (when it differs from 平成) comes 平成31.
TEraYear PreviousHeldYear(const TEraYear& held, const QString& heisei, const QString& newEra);

// The held year of a calendar year: up to 2019 (平成31) in 平成, later years in the new era (in 平成 as long as the
// new era has no name of its own).
TEraYear HeldYearOfCalendarYear(int year, const QString& heisei, const QString& newEra);

// An era year as a date written out names it: 元 for the first year, else its figures.
QString EraYearText(int year);

// The label of a held year's year-end as the forms of that year write it: the era and year of its December, the
// first year of an era written 元 (令和元年分 for 平成31, 平成30年分, 令和8年分). spaced sets a year in figures
// between blanks (平成 30 年分), as the withholding slip's title stands; 元 takes no blanks.
QString YearEndLabel(const TEraYear& held, const QString& heisei, const QString& newEra, bool spaced = false);

// Bytes of an era name in the file names of the data folder (two double-byte characters).
constexpr int EraNameBytes = 4;

// True when the text can stand as an era name in a file name: one to EraNameBytes bytes of code page 932,
// letters only, so no path separator, dot, blank, digit or control character.
bool IsPlainEraName(const QString& name);
