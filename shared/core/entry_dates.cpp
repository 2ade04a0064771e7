#include "shared/core/entry_dates.h"

#include "platform/core/era.h"

#include <QDate>

namespace {

TDateRefusal Refusal(TDatePart part, const QString& field) {
    const QString unit = part == TDatePart::Year ? QStringLiteral("年") : part == TDatePart::Month ? QStringLiteral("月")
                                                                                                  : QStringLiteral("日");
    return {part, field + unit + QStringLiteral("の入力に誤りがあります。")};
}

}  // namespace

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
    if (month < 1 || month > 12) return Refusal(TDatePart::Month, field);
    if (day < 1 || day > DaysInMonth(calendarYear, month)) return Refusal(TDatePart::Day, field);
    return {};
}

TDateRefusal EraDateRefusal(const QString& field, int era, int year, int month, int day) {
    if (era < eiMeiji || era > eiNewEra || year < 1 || year > LastEraYear(era, HeiseiLastYear)) {
        return Refusal(TDatePart::Year, field);
    }
    const int calendarYear = EraToYear(era, year);
    if (const TDateRefusal refusal = DateRefusal(field, calendarYear, month, day); refusal.Part != TDatePart::None) {
        return refusal;
    }
    if (EraYearOfTypedDay(era, year, month, day).Era == era) return {};
    // Day 0 stands for the month: it stays in the era while one of its days does.
    const bool eraHeldADayOfTheMonth = EraYearOfTypedDay(era, year, month, 0).Era == era;
    return Refusal(eraHeldADayOfTheMonth ? TDatePart::Day : TDatePart::Month, field);
}
