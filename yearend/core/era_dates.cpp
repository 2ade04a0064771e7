/*
 * Era helpers for the withholding records. They rely on the open selection and on the EraNames
 * derived for it.
 */
#include "yearend/core/era_dates.h"

#include "shared/core/period_data.h"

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
    // The open era counts as 平成 only when its name equals EraNames[0]; any other name is taken as
    // the new era.
    return EraToYear(CurrentSel.Era == EraNames[0] ? eiHeisei : eiNewEra, CurrentSel.Year);
}

QStringList ResidenceEraNames() {
    QStringList names = {QString(), QStringLiteral("明治"), QStringLiteral("大正"), QStringLiteral("昭和"),
                         QStringLiteral("平成")};
    if (!EraNames[1].isEmpty() && EraNames[1] != EraNames[0]) names << EraNames[1];  // index 5, eiNewEra
    return names;
}
