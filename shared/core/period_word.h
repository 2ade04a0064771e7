#pragma once
// The word that names a pay period in captions, lists, printed titles and messages.

#include "shared/core/common_settings.h"

#include <QString>

// How a month's number is written in a period word.
enum class TMonthDigits {
    HalfWidth,         // 4, 12
    FullWidthBelowTen,  // ４, 12: the months 1..9 in a full-width digit
    TwoDigits           // 04, 12
};

// The word that names a period: "夏期賞与" (13), "冬期賞与" (14), thirdBonus (15), and for a month monthPattern
// with the month's number for %1 ("%1月分給与" gives "4月分給与").
QString PeriodWord(int period, const QString& monthPattern, TMonthDigits digits = TMonthDigits::HalfWidth,
                   const QString& thirdBonus = Settings.TokuSyoyo);
