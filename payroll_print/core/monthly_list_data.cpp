/*
 * Builds one page of the monthly pay or bonus list from the open period's employee tables in
 * memory. ListGroupMembers picks the active employees of the whole list or of one group. PageSlots
 * cuts the page's columns out of them. BuildListPage turns each slot's figures into column texts
 * for the printed rows. The total column sums every member of the list or group, not only the
 * page's columns.
 */
#include "payroll_print/core/monthly_list_data.h"

#include "payroll/core/employees/employee_logic.h"
#include "payroll/core/main_window/main_window_logic.h"
#include "payroll_print/core/report_common.h"
#include "platform/core/cp932.h"
#include "shared/core/period_data.h"

namespace {

// A name of up to eight bytes shown as four pairs of bytes with a blank between them ("特 別 賞 与"). A
// double-byte character that a pair would split goes whole with the pair it starts in.
QString SpacedName(const QString& name) {
    // Byte offsets follow cp932 widths: "特別賞与" puts one two-byte character in each pair, while in
    // "A特別" the 特 starts at byte 1 and joins A in pair 0. Names shorter than eight bytes leave
    // empty pairs, and these still add blanks to the joined text.
    constexpr int Pairs = 4;
    QString pairs[Pairs];
    int byte = 0;
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype length = name.at(i).isHighSurrogate() ? 2 : 1;
        const QString character = name.mid(i, length);
        // Checked before appending, so the first character that would start at byte 8 or later is
        // dropped, and so is everything after it.
        if (byte / 2 >= Pairs) break;
        pairs[byte / 2] += character;
        byte += cp932::byteLength(character);
        i += length;
    }
    return QStringList(std::begin(pairs), std::end(pairs)).join(QLatin1Char(' '));
}

TPayFigures FiguresOfSlot(int slot) {
    return PayFiguresOf(Attendance[slot], Payments[slot], Deductions[slot]);
}

// The employees of a page: the plain list passes over those of the earlier pages; a grouped page starts at
// its first employee.
QList<int> PageSlots(const TListPageRequest& request) {
    const QList<int> members = ListGroupMembers(request.Grouping, request.GroupName);
    if (request.Grouping == lgNormal) {
        // Page 2 of the plain list takes members 10 to 19; a page past the end gets no columns.
        return members.mid(static_cast<qsizetype>(ListColumnsPerPage) * (request.Page - 1), ListColumnsPerPage);
    }
    // A page that holds only the group's total names no first employee and so gets no columns.
    if (request.FirstEmployeeId.isEmpty()) return {};
    int first = 0;
    for (int slot = 1; slot <= SlotCount && first == 0; ++slot) {
        if (Employees[slot].Id.text() == request.FirstEmployeeId) first = slot;
    }
    if (first == 0) return {};
    QList<int> taken;
    // This relies on members being in slot order: it takes up to ten members from the first
    // employee's slot on.
    for (int slot : members) {
        if (slot >= first && taken.size() < ListColumnsPerPage) taken << slot;
    }
    return taken;
}

}  // namespace

QString ListGroupOf(int slot, int grouping) {
    switch (grouping) {
    case lgByCategory: return GetMemberKubunName(slot);
    case lgByDepartment: return Employees[slot].Department.text();
    default: return {};
    }
}

QList<int> ListGroupMembers(int grouping, const QString& groupName) {
    QList<int> members;
    // Stops at the first slot not in use, so employees in slots after a free slot are not listed.
    for (int slot = 1; slot <= SlotCount && IsSlotInUse(slot); ++slot) {
        if (!IsEmployeeActive(slot)) continue;
        if (grouping == lgNormal || ListGroupOf(slot, grouping) == groupName) members << slot;
    }
    return members;
}

QString ListTitle() {
    const TEraYear eraYear = ReportEraYear(OpenPeriodMonth());
    const QString prefix = QStringLiteral("%1%2年 ").arg(eraYear.Era).arg(eraYear.Year);
    switch (CurrentSel.Period) {
    case 13: return prefix + QStringLiteral("夏 期 賞 与 一 覧");
    case 14: return prefix + QStringLiteral("冬 期 賞 与 一 覧");
    case 15: return prefix + SpacedName(Settings.TokuSyoyo) + QStringLiteral(" 一 覧");
    default: return prefix + QStringLiteral("%1 月 分 給 与 一 覧").arg(CurrentSel.Period);
    }
}

TListPage BuildListPage(const TListPageRequest& request) {
    TListPage page;
    page.Title = ListTitle();
    page.CompanyName = PeriodHeader.CompanyName.text();
    page.PageText = ReportPageText(request.Page, request.PageCount);
    if (request.Grouping != lgNormal && !request.GroupName.isEmpty()) {
        page.GroupText = QStringLiteral("[%1]").arg(request.GroupName);
    }
    page.Rows = PrintedDaichoRows();
    for (int slot : PageSlots(request)) {
        page.Columns << TListColumn{slot, Employees[slot].Name.text(), PrintedColumnTexts(page.Rows, FiguresOfSlot(slot), 9, true)};
    }
    // A plain list totals on its last page; a grouped list totals on the page the request marks as
    // the group's last.
    page.HasTotal = request.Grouping == lgNormal ? request.Page == request.PageCount : request.LastOfGroup;
    if (page.HasTotal) {
        // Sums every member of the list or group, so the total also covers the columns of earlier
        // pages.
        for (int slot : ListGroupMembers(request.Grouping, request.GroupName)) page.Sum.AddAmounts(FiguresOfSlot(slot));
        page.Total = PrintedColumnTexts(page.Rows, page.Sum, 10, false);
    }
    return page;
}
