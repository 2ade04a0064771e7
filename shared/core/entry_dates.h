#pragma once
// Dates typed into entry fields: the days of a month and the one check of a typed month and day that every date
// field of both programs makes before it keeps a date (the eras and the Gregorian year of an era year:
// platform/core/era.h).

#include <QString>

// 28 or 29 for February by the leap-year rule, 30 for April, June, September and November, else 31.
int DaysInMonth(int year, int month);

// The part of a typed date that its check refuses, and the message that says so.
enum class TDatePart { None, Month, Day };
struct TDateRefusal {
    TDatePart Part = TDatePart::None;  // None: the date is one
    QString Message;
};

// The check of a date typed into a field: a month outside 1..12 is refused with field +
// "月の入力に誤りがあります。", a day that the month of calendarYear does not have with field +
// "日の入力に誤りがあります。". field is the field's name as the words before 月 and 日 read: "支給" (支給月,
// 支給日), "生年月日の".
TDateRefusal DateRefusal(const QString& field, int calendarYear, int month, int day);

// The refusal of the month or the day of a typed date with the message of DateRefusal: a month or a day that the
// calendar has, refused for another reason (a day of an era that had ended).
TDateRefusal DatePartRefusal(const QString& field, TDatePart part);
