/*
 * Builds a period's display word: fixed words for periods 13 and 14, the caller's text for 15,
 * otherwise the month pattern filled in one of three digit styles.
 */
#include "shared/core/period_word.h"

QString PeriodWord(int period, const QString& monthPattern, TMonthDigits digits, const QString& thirdBonus) {
    switch (period) {
    case 13: return QStringLiteral("夏期賞与");
    case 14: return QStringLiteral("冬期賞与");
    case 15: return thirdBonus;
    default:
        if (digits == TMonthDigits::FullWidthBelowTen && period < 10) {
            return monthPattern.arg(QChar(char16_t(u'０' + period)));
        }
        if (digits == TMonthDigits::TwoDigits) return monthPattern.arg(period, 2, 10, QLatin1Char('0'));
        return monthPattern.arg(period);
    }
}
