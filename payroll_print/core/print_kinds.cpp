/*
 * Counts the employees and pages of each print kind and maps a dialog page number to what the page
 * painters draw. Slots run from 1 to SlotCount: SlotsInUse stops at the first unused slot, while
 * PayMethodSlots skips unused slots and goes on. BuildListGroups fills the shared GroupNames,
 * GroupCount and PageEntries, which the painters of the grouped monthly list read, so it has to
 * run before those pages are drawn. The date helpers format the pay date and the print date in the
 * era that a month of the open data belongs to.
 */
#include "payroll_print/core/print_kinds.h"

#include "payroll/core/employees/employee_logic.h"
#include "payroll/core/main_window/main_window_logic.h"
#include "payroll_print/core/monthly_list_data.h"
#include "payroll_print/core/payslip_painter.h"
#include "payroll_print/core/report_common.h"
#include "platform/core/era.h"
#include "shared/core/common_settings.h"
#include "shared/core/entry.h"
#include "shared/core/period_data.h"
#include "shared/core/payday.h"

#include <algorithm>

// Used from index 1 to GroupCount, each name held once.
Array1<QString, MaxGroups> GroupNames;
int GroupCount = 0;
// Indexed by page from 1; BuildListGroups fills the pages up to the PageCount it returns.
Array1<TPrintPageEntry, MaxGroups> PageEntries;

namespace {

constexpr int ListColumnsAPage = 10;
constexpr int RosterEmployeesAPage = 10;
constexpr int TableEmployeesAPage = 30;


// Blank or non-numeric text counts as 0.
int ReadNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

QList<int> SlotsInUse() {
    QList<int> inUse;
    // Stops at the first unused slot: with slots 1, 2 and 4 in use, only 1 and 2 are listed.
    for (int slot = 1; slot <= SlotCount && IsSlotInUse(slot); ++slot) inUse.append(slot);
    return inUse;
}

QList<int> PayMethodSlots(bool cash, bool everyone) {
    QList<int> paid;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (!IsSlotInUse(slot) || !IsEmployeeActive(slot)) continue;
        // PayInCash is compared with 1 for cash and 0 for transfer, so any other value is listed
        // only when everyone is true.
        if (everyone || Employees[slot].PayInCash == (cash ? 1 : 0)) paid.append(slot);
    }
    return paid;
}

int CountActiveEmployees() {
    int active = 0;
    for (int slot : SlotsInUse()) {
        if (IsEmployeeActive(slot)) ++active;
    }
    return active;
}

TPrintCount CountRoster() {
    TPrintCount count;
    count.EmployeeCount = static_cast<int>(SlotsInUse().size());
    // (n − 1) / 10 + 1 gives 1 page for 0 to 10 employees and 2 for 11 to 20. With 0 employees, −1
    // / 10 truncates to 0.
    count.PageCount = (count.EmployeeCount - 1) / RosterEmployeesAPage + 1;
    return count;
}

int MonthlyListPageCount(int employeeCount) {
    // No one is subtracted, so a full last page adds a page for the total column: 10 employees
    // take 2 pages.
    return employeeCount / ListColumnsAPage + 1;
}

TPrintCount CountPayMethod(bool cash, bool everyone) {
    TPrintCount count;
    count.EmployeeCount = static_cast<int>(PayMethodSlots(cash, everyone).size());
    count.PageCount = (count.EmployeeCount - 1) / TableEmployeesAPage + 1;
    return count;
}

TPrintCount CountPayslips(int formType, int chosenEmployees) {
    TPrintCount count;
    count.EmployeeCount = chosenEmployees;
    // Two a sheet: 5 employees give (5 − 1) / 2 + 1 = 3 sheets, and none gives 1.
    count.PageCount = IsOneSlipASheet(formType) ? chosenEmployees : (chosenEmployees - 1) / 2 + 1;
    return count;
}

TPrintCount BuildListGroups(TListGrouping grouping) {
    const QList<int> inUse = SlotsInUse();
    GroupCount = 0;
    // Adds a name once, ignores repeats, and drops names beyond MaxGroups.
    auto addGroup = [](const QString& name) {
        for (int g = 1; g <= GroupCount; ++g) {
            if (GroupNames[g] == name) return;
        }
        if (GroupCount < MaxGroups) GroupNames[++GroupCount] = name;
    };
    if (grouping == lgByCategory) {
        // By category, every category name comes first in its own order, so the groups follow that
        // order. Categories without employees are skipped below.
        for (const QString& name : KubunNames()) addGroup(name);
    }
    for (int slot : inUse) addGroup(ListGroupOf(slot, grouping));

    TPrintCount count;
    for (int g = 1; g <= GroupCount; ++g) {
        const QList<int> members = ListGroupMembers(grouping, GroupNames[g]);
        const int n = static_cast<int>(members.size());
        if (n == 0) continue;
        count.EmployeeCount += n;
        // Counted as in MonthlyListPageCount: 10 members give 2 pages, the second holding only the
        // total.
        const int pages = n / ListColumnsAPage + 1;
        // No entry beyond page MaxGroups is filled, and PageCount is capped at MaxGroups below.
        for (int j = 1; j <= pages && count.PageCount + j <= MaxGroups; ++j) {
            TPrintPageEntry& entry = PageEntries[count.PageCount + j];
            const int first = (j - 1) * ListColumnsAPage;  // 0-based
            entry.GroupName = GroupNames[g];
            // A page that starts past the last member has no first employee: for 10 members the
            // second page starts at index 10 and gets an empty ID.
            entry.FirstEmployeeId = first < n ? Employees[members[first]].Id.text() : QString();
            entry.LastOfGroup = j == pages;
        }
        count.PageCount = std::min(count.PageCount + pages, MaxGroups);
    }
    return count;
}

TDrawPageArgs DrawPageArguments(int kind, int formType, int page, const QList<int>& chosenSlots) {
    // Out-of-range positions give 0, the dispatcher's "none". With three chosen slots, sheet 2 of
    // a two-a-sheet form gets the third slot and 0.
    auto chosen = [&chosenSlots](int i) { return i >= 1 && i <= chosenSlots.size() ? chosenSlots[i - 1] : 0; };
    switch (kind) {
    case pkPayslips:
        if (IsOneSlipASheet(formType)) return {chosen(page), 0};
        return {chosen(2 * page - 1), chosen(2 * page)};
    case pkLedger:
        return {chosen(page), 0};
    default:
        return {page, 0};
    }
}

void DefaultPayDate(QString& year, QString& month, QString& day) {
    const int period = CurrentSel.Period;
    // For a bonus, the parts come from the open data's year, the period's month and the bonus day
    // in the yearly header. For a month, they come from GetPaydayParts.
    if (IsBonusPeriod(period)) {
        year = QString::asprintf("%2d", CurrentSel.Year);
        month = QString::asprintf("%2d", OpenPeriodMonth());
        day = QString::asprintf("%2d", BonusDay(YearHeader, period));
    } else {
        GetPaydayParts(year, month, day);
    }
    // The year and month are read back from their padded text, then mapped by ShownEraYearOfMonth
    // to the year shown for that month.
    const TEraYear payYear = ShownEraYearOfMonth({CurrentSel.Era, ReadNumber(year)}, ReadNumber(month), EraNames[0], EraNames[1]);
    year = QString::asprintf("%2d", payYear.Year);
}

QString PayDateEraLabel(const QString& payYearText, const QString& payMonthText) {
    // The pay date is in the new era when it reads year 1 and its month is at least the month of
    // the new era's first day. Otherwise the label uses the era that ReportEraYear gives for the
    // period's month.
    const bool payDateInNewEra =
        ReadNumber(payYearText) == 1 && ReadNumber(payMonthText) >= EraFirstDay(eiNewEra).month();
    const QString era = payDateInNewEra ? EraNames[1] : ReportEraYear(OpenPeriodMonth()).Era;
    return era + QStringLiteral("    年    月    日");
}

QString PrintDateTextOf(const QDate& today) {
    QString year = TodayEra.YearText;
    // Only a leading 0 is blanked: "08" becomes " 8", while "10" stays.
    if (year.startsWith(QLatin1Char('0'))) year[0] = QLatin1Char(' ');
    return TodayEra.Era + QLatin1Char(' ') + year + QStringLiteral("年 %1月 %2日").arg(today.month()).arg(today.day());
}
