#include "yearend/core/era_dates.h"

#include "shared/core/period_data.h"

#include <QDate>

int EraToYear(int era, int year) {
    switch (era) {
    case eiMeiji: return year + 1867;
    case eiTaisho: return year + 1911;
    case eiShowa: return year + 1925;
    case eiHeisei: return year + 1988;
    case eiNewEra: return year + 2018;
    default: return year;
    }
}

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

int LastEraYear(int era, int heiseiLast) {
    switch (era) {
    case eiMeiji: return 45;
    case eiTaisho: return 15;
    case eiShowa: return 64;
    case eiHeisei: return heiseiLast;
    default: return 99;
    }
}

int OpenDataCalendarYear() {
    return EraToYear(CurrentSel.Era == EraNames[0] ? eiHeisei : eiNewEra, CurrentSel.Year);
}

QStringList ResidenceEraNames() {
    QStringList names = {QString(), QStringLiteral("明治"), QStringLiteral("大正"), QStringLiteral("昭和"),
                         QStringLiteral("平成")};
    if (!EraNames[1].isEmpty() && EraNames[1] != EraNames[0]) names << EraNames[1];  // index 5, eiNewEra
    return names;
}
