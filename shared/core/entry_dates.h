#pragma once
// Dates typed into entry fields: the days of a month and the one check of a typed month and day that every date
// field of both programs makes before it keeps a date, with the check of the era year where the date is typed
// with its era (the eras and the Gregorian year of an era year: platform/core/era.h).

#include <QString>

// 28 or 29 for February by the leap-year rule, 30 for April, June, September and November, else 31.
int DaysInMonth(int year, int month);

// The part of a typed date that its check refuses, and the message that says so.
enum class TDatePart { None, Year, Month, Day };
struct TDateRefusal {
    TDatePart Part = TDatePart::None;  // None: the date is one
    QString Message;
};

// The check of a date typed into a field: a month outside 1..12 is refused with field +
// "月の入力に誤りがあります。", a day that the month of calendarYear does not have with field +
// "日の入力に誤りがあります。". field is the field's name as the words before 月 and 日 read: "支給" (支給月,
// 支給日), "生年月日の".
TDateRefusal DateRefusal(const QString& field, int calendarYear, int month, int day);

// The check of a date typed as an era (eiMeiji.. of platform/core/era.h), an era year, a month and a day. No era,
// or a year outside 1 to the era's last year (LastEraYear, 平成 ending in 31), is refused with field +
// "年の入力に誤りがあります。"; then DateRefusal in the Gregorian year; then a date outside the era's days (平成31年5月1日
// is 令和元年, 昭和64年1月8日 平成元年) refuses its month when the era held no day of that month, else its day. A
// refusal because the era never held the date says so on a second line: "平成は平成31年4月30日までです。" after the
// era's last day or year, "平成は平成元年1月8日からです。" before its first day.
TDateRefusal EraDateRefusal(const QString& field, int era, int year, int month, int day);

// True for an era (eiMeiji..) and a year beyond the era's last year (LastEraYear, 平成 ending in 31); an index with
// no era has no last year.
bool IsYearPastEra(int era, int year);
