#include "shared/core/entry_dates.h"

#include <QDate>

int DaysInMonth(int year, int month) {
    switch (month) {
    case 2: return QDate::isLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
    }
}

TDateRefusal DateRefusal(const QString& field, int calendarYear, int month, int day) {
    if (month < 1 || month > 12) return {TDatePart::Month, field + QStringLiteral("月の入力に誤りがあります。")};
    if (day < 1 || day > DaysInMonth(calendarYear, month)) {
        return {TDatePart::Day, field + QStringLiteral("日の入力に誤りがあります。")};
    }
    return {};
}
