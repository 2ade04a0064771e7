/*
 * Builds the pages of the employee roster. Each slot in use becomes one column of 29 cells taken
 * from its employee record: plain texts, or amounts formatted to nine characters. The labels mix
 * fixed strings with the renamable item names from Settings. BuildRosterPage takes the page's ten
 * slots from SlotsInUse by page number.
 */
#include "payroll_print/core/roster_data.h"

#include "payroll/core/employees/employee_list.h"
#include "payroll/core/employees/employee_logic.h"
#include "payroll_print/core/print_kinds.h"
#include "payroll_print/core/report_common.h"
#include "shared/core/entry.h"
#include "shared/core/period_data.h"

namespace {

const QString NotInsured = QStringLiteral("     －");
const QString Insured = QStringLiteral("     ○");

TRosterCell Text(const QString& text) {
    return {text, false};
}

TRosterCell Amount(int amount) {
    return {FormatAmount(9, amount), true};
}

// A premium when the employee is insured, else the dash.
TRosterCell Premium(bool insured, int premium) {
    // A missing premium still counts as an amount, so its dash is drawn at the amount position,
    // level with the figures.
    return insured ? Amount(premium) : TRosterCell{NotInsured, true};
}

TRosterColumn ColumnOf(int slot) {
    const TEmployeeRecord& e = Employees[slot];
    // The order of both arrays must match the label rows: payAmounts fills rows 6–12 and
    // monthlyAmounts fills rows 14–23. Reordering one without the other puts values beside the
    // wrong labels.
    const std::array<int, 7> payAmounts = {e.BasicPay,          e.NormalOvertimeRate,       e.NightOvertimeRate,
                                           e.HolidayOvertimeRate, e.HolidayNightOvertimeRate, e.TaxFreeCommute,
                                           e.TaxableCommute};
    const std::array<int, 10> monthlyAmounts = {e.ResidentTaxJune,   e.ResidentTax,       e.PositionAllowance,
                                                e.FamilyAllowance,   e.FixedAllowance[1], e.FixedAllowance[2],
                                                e.FixedAllowance[3], e.FixedDeduction[1], e.FixedDeduction[2],
                                                e.FixedDeduction[3]};
    TRosterColumn column;
    column.Slot = slot;
    auto& cells = column.Cells;
    cells[0] = Text(e.Name.text());
    cells[1] = Text(e.Department.text());
    cells[2] = Text(GetMemberKubunName(slot));
    cells[3] = Text(ItemOfCode(KeitaiNames(), e.PayType));
    cells[4] = Text(e.TaxColumn != 0 ? QStringLiteral("乙欄") : QStringLiteral("甲欄"));
    // Both counts are padded to width 2. For example, 3 and 1 give " 3人 /  1人".
    cells[5] = Text(QStringLiteral("%1人 / %2人").arg(e.Dependants, 2).arg(e.TaxDependants, 2));
    for (int i = 0; i < 7; ++i) cells[6 + i] = Amount(payAmounts[i]);
    cells[13] = Text(QStringLiteral("毎月"));
    for (int i = 0; i < 10; ++i) cells[14 + i] = Amount(monthlyAmounts[i]);
    cells[24] = {e.EmploymentInsured ? Insured : NotInsured, true};
    cells[25] = Premium(e.HealthInsured, e.HealthPremium);
    cells[26] = Premium(e.CareInsured, e.CarePremium);
    cells[27] = Premium(e.PensionInsured, e.PensionPremium);
    cells[28] = Premium(e.PensionFundMember, e.PensionFundContribution);
    return column;
}

}  // namespace

std::array<QString, RosterRowCount> RosterLabels() {
    const auto& names = Settings.ItemLabels;
    std::array<QString, RosterRowCount> labels = {
        QStringLiteral("氏　　名"), QStringLiteral("部　　署"), QStringLiteral("社員区分"), QStringLiteral("支給形態"),
        QStringLiteral("税額表  "), QStringLiteral("扶養人数"), QStringLiteral("基本給")};
    // Rows 7–12 take six consecutive item names starting at NormalOvertimePayLabel, matching
    // payAmounts[1..6]. Row 6 (基本給) is fixed and matches BasicPay.
    for (int i = 0; i < 6; ++i) labels[7 + i] = names[NormalOvertimePayLabel + i];
    labels[13] = QStringLiteral("　支給単位  ");
    labels[14] = QStringLiteral("住民税(６月)");
    labels[15] = QStringLiteral("住民税(以外)");
    labels[16] = names[PositionAllowanceLabel];
    labels[17] = names[FamilyAllowanceLabel];
    for (int i = 0; i < 3; ++i) labels[18 + i] = names[FixedAllowance1Label + i];
    for (int i = 0; i < 3; ++i) labels[21 + i] = names[FixedDeduction1Label + i];
    labels[24] = QStringLiteral("雇用保険対象");
    labels[25] = QStringLiteral("健康保険料");
    labels[26] = QStringLiteral("介護保険料");
    labels[27] = QStringLiteral("厚生年金保険料");
    labels[28] = QStringLiteral("厚生年金掛け金");
    return labels;
}

TRosterPage BuildRosterPage(int page, int pageCount) {
    TRosterPage result;
    result.CompanyName = PeriodHeader.CompanyName.text();
    result.PageText = ReportPageText(page, pageCount);
    result.Labels = RosterLabels();
    // Pages count from 1. Page 2 starts at index 10, so it shows slots 10–19 of SlotsInUse. mid
    // returns fewer slots, or none, past the end.
    const qsizetype first = qsizetype{RosterColumnsPerPage} * (page - 1);
    for (int slot : SlotsInUse().mid(first, RosterColumnsPerPage)) result.Columns << ColumnOf(slot);
    return result;
}
