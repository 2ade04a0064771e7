#pragma once
// The reports of the payroll print dialog without its window: the print kinds, how many employees and pages
// each has, the groups and pages of the grouped monthly list, which employees or pages each printed page
// shows, the pay date and the dates that a page prints.

#include "shared/core/records.h"

#include <QDate>
#include <QList>
#include <QString>

// The dialog's Tag div 100.
enum TPrintKind {
    pkRoster = 1,        // 社員名簿一覧表, 10 employees a page
    pkPayslips = 2,      // 給与明細書 / 賞与明細書 of the employees chosen in the employee list
    pkLedger = 4,        // 社員別給与台帳, one page per chosen employee
    pkMonthlyList = 5,   // 月別給与/賞与一覧, 10 columns a page (Tag mod 100 is the period)
    pkTransferList = 6,  // 給与/賞与振込一覧, 30 employees a page
    pkCoinTable = 7,     // 給与/賞与支払金種表, 30 employees a page
};

// The grouping of the monthly list.
enum TListGrouping { lgNormal = 0, lgByCategory = 1, lgByDepartment = 2 };

constexpr int MaxGroups = 99;

// One page of the grouped monthly list.
struct TPrintPageEntry {
    QString GroupName;        // the group's category or department text
    QString FirstEmployeeId;  // the first employee on the page; empty on a page that holds only the total
    bool LastOfGroup = false; // the group's last page, which carries its total column
};

// What the dialog keeps for the page painters of the grouped monthly list.
extern Array1<QString, MaxGroups> GroupNames;
extern int GroupCount;
extern Array1<TPrintPageEntry, MaxGroups> PageEntries;

struct TPrintCount {
    int EmployeeCount = 0;
    int PageCount = 0;
};

// The slots from 1 up to the first one not in use.
QList<int> SlotsInUse();
// Slots 1..100 in use and active, paid in cash (or by transfer), or all of them, in slot order.
QList<int> PayMethodSlots(bool cash, bool everyone);

// The active employees among the slots from 1 up to the first one not in use (the ledger, the plain list).
int CountActiveEmployees();
// The roster: every slot from 1 up to the first one not in use, 10 a page (an empty register still counts
// one page).
TPrintCount CountRoster();
// The ungrouped monthly list: 10 columns a page, the last page carrying the total column.
int MonthlyListPageCount(int employeeCount);
// Slots 1..100 in use and active, paid in cash (or by transfer), or all of them; 30 a page.
TPrintCount CountPayMethod(bool cash, bool everyone);
// The payslips of the chosen employees: one or two a sheet by form type.
TPrintCount CountPayslips(int formType, int chosenEmployees);

// Builds GroupNames, GroupCount and PageEntries of the grouped monthly list; the employees and pages.
TPrintCount BuildListGroups(TListGrouping grouping);

// The two arguments of the page dispatcher for page (or sheet) n from 1: the page number for the roster, the
// lists and the tables; the employee slots of the sheet for payslips (0 for none) and the ledger. The slots
// are the employees chosen in the employee list, in list order.
struct TDrawPageArgs {
    int First = 0;
    int Second = 0;
};
TDrawPageArgs DrawPageArguments(int kind, int formType, int page, const QList<int>& chosenSlots);

// The pay date that the dialog offers, each part "%2d": a month's payday, or the payment day of a bonus from
// the yearly file's header (" 0" when not set); a date from May of 平成31 on reads year " 1" (the new era).
void DefaultPayDate(QString& year, QString& month, QString& day);

// The era label before the pay date: the open data's era, or the new era's name when the open data is 平成31
// and the period's month (a bonus's payment month) is May or later, or when the pay date reads year 1 and a
// month of May or later; followed by "    年    月    日".
QString PayDateEraLabel(const QString& payYearText, const QString& payMonthText);

// Today's date as the lists and the ledger print it in their heads: era, a blank, the two-digit era year with a
// leading 0 blanked, then "年 m月 d日".
QString PrintDateTextOf(const QDate& today);
