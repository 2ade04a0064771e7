#include "shared/core/entry_dates.h"

#include "platform/core/era.h"

#include <QDate>

namespace {

// reason, when given, is a second line that says why.
TDateRefusal Refusal(TDatePart part, const QString& field, const QString& reason = QString()) {
    const QString unit = part == TDatePart::Year ? QStringLiteral("年") : part == TDatePart::Month ? QStringLiteral("月")
                                                                                                  : QStringLiteral("日");
    QString message = field + unit + QStringLiteral("の入力に誤りがあります。");
    if (!reason.isEmpty()) message += QLatin1Char('\r') + reason;
    return {part, message};
}

// A day of an era as the era writes it, year 1 as 元年: 平成元年1月8日.
QString EraDayText(int era, const QDate& day) {
    const int year = day.year() - EraFirstDay(era).year() + 1;
    return EraName(EraFirstDay(era)) + EraYearText(year) + QStringLiteral("年%1月%2日").arg(day.month()).arg(day.day());
}

// Why a date before the era's first day or after its last is none of the era's: 平成は平成31年4月30日までです。
QString OutsideEraReason(int era, bool beforeTheEra) {
    const QDate bound = beforeTheEra ? EraFirstDay(era) : EraLastDay(era);
    return EraName(EraFirstDay(era)) + QStringLiteral("は") + EraDayText(era, bound) +
           (beforeTheEra ? QStringLiteral("からです。") : QStringLiteral("までです。"));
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
    if (era < eiMeiji || era > eiNewEra || year < 1) return Refusal(TDatePart::Year, field);
    if (IsYearPastEra(era, year)) {
        // The new era has no last day: only its two digits end its years.
        const bool eraEnded = EraLastDay(era).isValid();
        return Refusal(TDatePart::Year, field, eraEnded ? OutsideEraReason(era, false) : QString());
    }
    const int calendarYear = EraToYear(era, year);
    if (const TDateRefusal refusal = DateRefusal(field, calendarYear, month, day); refusal.Part != TDatePart::None) {
        return refusal;
    }
    if (EraYearOfTypedDay(era, year, month, day).Era == era) return {};
    // Day 0 stands for the month: it stays in the era while one of its days does.
    const bool eraHeldADayOfTheMonth = EraYearOfTypedDay(era, year, month, 0).Era == era;
    const bool beforeTheEra = QDate(calendarYear, month, day) < EraFirstDay(era);
    return Refusal(eraHeldADayOfTheMonth ? TDatePart::Day : TDatePart::Month, field, OutsideEraReason(era, beforeTheEra));
}

bool IsYearPastEra(int era, int year) {
    return era >= eiMeiji && era <= eiNewEra && year > LastEraYear(era);
}
