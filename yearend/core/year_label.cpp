/*
 * Both labels pass the program's first two era names to YearEndLabel; YearLabelOf first maps the
 * calendar year to an era year.
 */
#include "yearend/core/year_label.h"

#include "platform/core/era.h"
#include "shared/core/period_data.h"

QString OpenYearLabel(bool spaced) {
    return YearEndLabel({CurrentSel.Era, CurrentSel.Year}, EraNames[0], EraNames[1], spaced);
}

QString YearLabelOf(int calendarYear) {
    return YearEndLabel(HeldYearOfCalendarYear(calendarYear, EraNames[0], EraNames[1]), EraNames[0], EraNames[1]);
}
