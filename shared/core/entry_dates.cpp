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
    if (month < 1 || month > 12) return DatePartRefusal(field, TDatePart::Month);
    if (day < 1 || day > DaysInMonth(calendarYear, month)) return DatePartRefusal(field, TDatePart::Day);
    return {};
}

TDateRefusal DatePartRefusal(const QString& field, TDatePart part) {
    switch (part) {
    case TDatePart::Month: return {part, field + QStringLiteral("月の入力に誤りがあります。")};
    case TDatePart::Day: return {part, field + QStringLiteral("日の入力に誤りがあります。")};
    case TDatePart::None: break;
    }
    return {};
}
