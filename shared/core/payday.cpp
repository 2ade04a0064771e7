/*
 * Works out the era year, month and day of the open period's payday; when
 * PeriodHeader.PaydayNextMonth is 1 the month moves on, and after December the era year and
 * calendar year move on too.
 */
#include "shared/core/payday.h"

#include "platform/core/era.h"
#include "shared/core/entry_dates.h"
#include "shared/core/period_data.h"

void GetPaydayParts(QString& year, QString& month, QString& day) {
    int y = CurrentSel.Year;
    int m = CurrentSel.Period;
    int d = PeriodHeader.Payday;
    int calendarYear = OpenDataCalendarYear();
    if (PeriodHeader.PaydayNextMonth == 1) {
        ++m;
        if (m > 12) {
            m = 1;
            y = NextHeldYear({CurrentSel.Era, y}, EraNames[0], EraNames[1]).Year;
            ++calendarYear;
        }
    }
    if (PeriodHeader.Payday == 31) d = DaysInMonth(calendarYear, m);  // the month end
    // A stored payday of 0 comes out as day 1.
    if (d == 0) d = 1;
    year = QString::asprintf("%2d", y);
    month = QString::asprintf("%2d", m);
    day = QString::asprintf("%2d", d);
}
