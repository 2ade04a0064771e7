#include "payroll/support/five_employees.h"

#include "payroll/core/main_window/main_grid.h"
#include "payroll/support/pay_forms.h"
#include "shared/core/entry.h"
#include "shared/core/item_layout.h"

#include <cstring>

namespace five_employees {

namespace {

void UseRow(TItemGroup group, int row) {
    for (int form = 1; form <= PayFormCount; ++form) EditItems(group)[row].Use[form] = true;
}

TEmployeeRecord& Hire(int slot, const QString& name, int payType) {
    TEmployeeRecord& employee = Employees[slot];
    std::memset(&employee, 0, sizeof employee);
    employee.Id.setText(QStringLiteral("2605%1").arg(slot, 2, 10, QLatin1Char('0')));
    employee.Name.setText(name);
    employee.PayType = static_cast<uint8_t>(payType);
    employee.Status = 1;
    return employee;
}

}  // namespace

void PrepareMonth() {
    PeriodHeader.EmploymentRate = 0.55;
    PeriodHeader.ScheduledDays = 21;
    PeriodHeader.ScheduledHours = 168;
    Settings.Kazei[1] = false;  // 固定手当１: neither taxable
    Settings.Syaho[1] = false;  // nor in the social-insurance base
    Settings.Kazei[7] = true;   // 固定控除１ lowers the taxable amount
    ResetItemLayout(TLayoutKind::Salary);
    UseRow(igSikyu, SalaryRow::FixedAllowance1);
    UseRow(igSikyu, SalaryRow::VariableAllowance1);
    UseRow(igKoujo, SalaryRow::FixedDeduction1);
    UseRow(igKoujo, SalaryRow::VariableDeduction1);
    UseRow(igSonota, SalaryRow::Other1);
    ApplyItemLayout(TLayoutKind::Salary);
}

void HireEmployees() {
    // 1: monthly, 甲欄 with 2 dependants, overtime, absence and lateness.
    TEmployeeRecord& a = Hire(1, QStringLiteral("月給 一郎"), MonthlyPay);
    a.TaxDependants = 2;
    a.BasicPay = 300000;
    a.PositionAllowance = 20000;
    a.FamilyAllowance = 10000;
    a.NormalOvertimeRate = 2200;
    a.TaxFreeCommute = 12000;
    a.AbsenceDeduction = 13500;
    a.LatenessDeduction = 1700;
    a.HealthInsured = true;
    a.HealthPremium = 16470;
    a.PensionInsured = true;
    a.PensionPremium = 30195;
    a.EmploymentInsured = true;
    a.ResidentTaxJune = 15500;
    a.ResidentTax = 15000;
    // 2: daily, 甲欄, paid leave, overtime, a variable allowance and deduction.
    TEmployeeRecord& b = Hire(2, QStringLiteral("日給 二郎"), DailyPay);
    b.BasicPay = 10000;
    b.PaidLeavePay = 8000;
    b.NormalOvertimeRate = 1563;
    b.NightOvertimeRate = 1875;
    b.TaxableCommute = 8000;
    b.HealthInsured = true;
    b.HealthPremium = 9900;
    b.PensionInsured = true;
    b.PensionPremium = 18300;
    b.EmploymentInsured = true;
    b.ResidentTax = 6000;
    // 3: hourly, 甲欄 with 1 dependant, hours and minutes, holiday overtime, その他.
    TEmployeeRecord& c = Hire(3, QStringLiteral("時給 三郎"), HourlyPay);
    c.TaxDependants = 1;
    c.BasicPay = 1100;
    c.PaidLeavePay = 8800;
    c.NormalOvertimeRate = 1375;
    c.HolidayOvertimeRate = 1485;
    c.LatenessDeduction = 1100;
    c.TaxFreeCommute = 6000;
    c.EmploymentInsured = true;
    // 4: monthly, 乙欄, not insured, a fixed allowance outside tax and social insurance.
    TEmployeeRecord& d = Hire(4, QStringLiteral("乙欄 四郎"), MonthlyPay);
    d.TaxColumn = 1;
    d.BasicPay = 120000;
    d.FixedAllowance[1] = 5000;
    // 5: monthly, 甲欄 with 1 dependant, a hand-entered health premium, care premium, a taxable fixed
    // deduction and half a day of absence.
    TEmployeeRecord& e = Hire(5, QStringLiteral("月給 五郎"), MonthlyPay);
    e.TaxDependants = 1;
    e.BasicPay = 250000;
    e.FamilyAllowance = 5000;
    e.AbsenceDeduction = 11905;
    e.HealthInsured = true;
    e.HealthPremium = 13000;
    e.CareInsured = true;
    e.CarePremium = 2300;
    e.PensionInsured = true;
    e.PensionPremium = 23790;
    e.EmploymentInsured = true;
    e.FixedDeduction[1] = 3000;
    e.ResidentTax = 9000;
    Deductions[5].Amount[dsHealth] = 12345;
    Deductions[5].Manual[dsHealth + 1] = true;
    // 6: on leave, with amounts of an earlier month.
    Hire(OnLeaveSlot, QStringLiteral("休職 六郎"), DailyPay).Status = 2;
    Payments[OnLeaveSlot].Amount[psBasicPay] = 180000;
    Deductions[OnLeaveSlot].Manual[dsIncomeTax + 1] = true;
}

QList<TTypedCell> TypedCells() {
    return {
        {1, QStringLiteral("出勤日数"), QStringLiteral("20")},
        {1, QStringLiteral("欠勤日数"), QStringLiteral("1")},
        {1, QStringLiteral("普通残業時間"), QStringLiteral("12:30")},
        {1, QStringLiteral("遅刻早退時間"), QStringLiteral("1:30")},
        {2, QStringLiteral("出勤日数"), QStringLiteral("18")},
        {2, QStringLiteral("有休日数"), QStringLiteral("2")},
        {2, QStringLiteral("普通残業時間"), QStringLiteral("5:00")},
        {2, QStringLiteral("深夜残業時間"), QStringLiteral("2:00")},
        {2, QStringLiteral("変動手当１"), QStringLiteral("5,000.5")},
        {2, QStringLiteral("変動控除１"), QStringLiteral("2,000")},
        {3, QStringLiteral("出勤日数"), QStringLiteral("19")},
        {3, QStringLiteral("有休日数"), QStringLiteral("1")},
        {3, QStringLiteral("実働時間"), QStringLiteral("150:30")},
        {3, QStringLiteral("普通残業時間"), QStringLiteral("10:30")},
        {3, QStringLiteral("休日普通残業"), QStringLiteral("4:00")},
        {3, QStringLiteral("遅刻早退時間"), QStringLiteral("2:00")},
        {3, QStringLiteral("その他１"), QStringLiteral("1,500")},
        {4, QStringLiteral("出勤日数"), QStringLiteral("21")},
        {5, QStringLiteral("出勤日数"), QStringLiteral("20.5")},
        {5, QStringLiteral("欠勤日数"), QStringLiteral("0.5")},
    };
}

QList<TSalaryGridEntry> ColumnEntries(int slot) {
    const QList<TGridItemRow> rows = GridItemRows(false);
    // The month's labels are unique: a label tells the grid row, and so the group, of a cell.
    auto groupOf = [&rows](const QString& label) {
        for (const TGridItemRow& row : rows) {
            if (row.Label == label) return row.Group;
        }
        return igKintai;
    };
    QList<TSalaryGridEntry> entries;
    for (const TTypedCell& cell : TypedCells()) {
        if (cell.Slot == slot) entries.append({groupOf(cell.Label), cell.Label, ParseNumber(cell.Text)});
    }
    return entries;
}

QList<THandComputedPay> HandComputedPay() {
    return {
        // 300,000 + 20,000 + 10,000 + 2,200 × 12.5 + 12,000 − 13,500 − 1,700 × 1.5; employment insurance
        // 353,450 × 0.55 % = 1,943.975; tax of 292,841 with 2 dependants.
        {1,
         {{psBasicPay, 300000}, {psPositionAllowance, 20000}, {psFamilyAllowance, 10000}, {psNormalOvertimePay, 27500},
          {psTaxFreeCommute, 12000}, {psAbsenceDeduction, -13500}, {psLatenessDeduction, -2550},
          {psTaxableTotal, 341450}, {psTotal, 353450}},
         {{dsHealth, 16470}, {dsPension, 30195}, {dsEmployment, 1944}, {dsSocialTotal, 48609},
          {dsAfterSocial, 292841}, {dsIncomeTax, 4380}, {dsResidentTax, 15000}, {dsTotal, 67989},
          {dsSocialBase, 353450}}},
        // 10,000 × 18 + 8,000 × 2; 1,563 × 5; 1,875 × 2; 変動手当１ 5,000; 220,565 × 0.55 % = 1,213.1075;
        // tax of 191,152.
        {2,
         {{psBasicPay, 196000}, {psNormalOvertimePay, 7815}, {psNightOvertimePay, 3750}, {psTaxableCommute, 8000},
          {psVariableAllowance1, 5000}, {psTaxableTotal, 220565}, {psTotal, 220565}},
         {{dsHealth, 9900}, {dsPension, 18300}, {dsEmployment, 1213}, {dsSocialTotal, 29413}, {dsAfterSocial, 191152},
          {dsIncomeTax, 4050}, {dsResidentTax, 6000}, {dsVariableDeduction1, 2000}, {dsTotal, 41463},
          {dsSocialBase, 220565}}},
        // 1,100 × (150.5 − 10.5 − 4) + 8,800; 1,375 × 10.5 = 14,437.5 rounded up; 1,485 × 4; no lateness
        // row for hourly pay; 184,778 × 0.55 % = 1,016.279; tax of 177,762 with 1 dependant.
        {3,
         {{psBasicPay, 158400}, {psNormalOvertimePay, 14438}, {psHolidayOvertimePay, 5940},
          {psTaxFreeCommute, 6000}, {psLatenessDeduction, 0}, {psTaxableTotal, 178778}, {psTotal, 184778},
          {psOther1, 1500}},
         {{dsEmployment, 1016}, {dsSocialTotal, 1016}, {dsAfterSocial, 177762}, {dsIncomeTax, 1940},
          {dsTotal, 2956}, {dsSocialBase, 184778}, {dsOther1, 1500}}},
        // 120,000 + 固定手当１ 5,000 outside tax and social insurance; 乙欄 tax of 120,000.
        {4,
         {{psBasicPay, 120000}, {psFixedAllowance1, 5000}, {psTaxableTotal, 120000}, {psTotal, 125000}},
         {{dsEmployment, 0}, {dsSocialTotal, 0}, {dsAfterSocial, 120000}, {dsIncomeTax, 4300}, {dsTotal, 4300},
          {dsSocialBase, 120000}}},
        // 250,000 + 5,000 − 11,905 × 0.5 (5,952.5 truncated); 249,048 × 0.55 % = 1,369.764; premiums
        // 12,345 (by hand) + 2,300 + 23,790 + 1,370 + 固定控除１ 3,000; tax of 206,243 with 1 dependant.
        {5,
         {{psBasicPay, 250000}, {psFamilyAllowance, 5000}, {psAbsenceDeduction, -5952}, {psTaxableTotal, 249048},
          {psTotal, 249048}},
         {{dsHealth, 12345}, {dsCare, 2300}, {dsPension, 23790}, {dsEmployment, 1370}, {dsFixedDeduction1, 3000},
          {dsSocialTotal, 42805}, {dsAfterSocial, 206243}, {dsIncomeTax, 2940}, {dsResidentTax, 9000},
          {dsTotal, 54745}, {dsSocialBase, 249048}}},
        {OnLeaveSlot, {{psBasicPay, 0}, {psTotal, 0}}, {{dsTotal, 0}}},
    };
}

}  // namespace five_employees
