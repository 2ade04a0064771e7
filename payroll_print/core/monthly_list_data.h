#pragma once
// The monthly pay or bonus list (月別給与/賞与一覧) of the open period: ten employee columns a page, plain or
// grouped by employee class or by department, with a total column after the last employee of the list (or
// of each group).

#include "payroll_print/core/daicho_rows.h"
#include "payroll_print/core/print_kinds.h"

#include <QList>
#include <QString>
#include <QStringList>

constexpr int ListColumnsPerPage = 10;

// The group of the employee in the slot: the class text (by class), the department (by department), or an
// empty text (plain).
QString ListGroupOf(int slot, int grouping);

// The active employees of a group in slot order, from slot 1 up to the first free slot; every active
// employee in the plain layout.
QList<int> ListGroupMembers(int grouping, const QString& groupName);

// The title of the list: e.g. "令和8年 4 月 分 給 与 一 覧", "令和8年 夏 期 賞 与 一 覧", and for the third
// bonus its name spaced out ("特 別 賞 与 一 覧"). Months May to December of 平成31 are titled in the new era.
QString ListTitle();

inline const QString ListTotalHead = QStringLiteral("　合　計");

// Which page to build: the page number and count of the print dialog and, for the grouped layouts, the page's
// entry in the dialog's page table.
struct TListPageRequest {
    int Page = 1;
    int PageCount = 1;
    int Grouping = lgNormal;
    QString GroupName;
    QString FirstEmployeeId;  // empty on a page that holds only the group's total
    bool LastOfGroup = false;
};

struct TListColumn {
    int Slot = 0;
    QString Name;
    QStringList Texts;  // one per row
};

// One page of the list, ready to draw: every text list has one entry per row of Rows.
struct TListPage {
    QString Title;
    QString CompanyName;
    QString PageText;   // "Page 1 / 2"
    QString GroupText;  // "[営業部]" in the grouped layouts; empty for a group without a name
    QList<TDaichoRow> Rows;
    QList<TListColumn> Columns;  // at most ten employees
    bool HasTotal = false;       // the total column follows the employees
    QStringList Total;           // attendance rows empty
    TPayFigures Sum;             // the figures of the total column
};

TListPage BuildListPage(const TListPageRequest& request);
