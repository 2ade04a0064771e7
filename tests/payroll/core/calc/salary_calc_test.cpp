/*
 * Tests the monthly salary calculation on the open month's shared slot arrays Employees,
 * Attendance, Payments and Deductions. CalcSalary fills one slot's payment and deduction records
 * from its employee record and attendance, and CommitSalaryColumns stores grid entries for every
 * slot before calculating. Each test starts from the month SetUp opens, changes settings, layouts
 * and records in place, and checks the results through ExpectAmounts or direct reads. The cases
 * cover pay types, rounding modes, layout flags, insurance and tax choices, inactive and legacy
 * periods, 32-bit overflow with rollback, the warning on pay beyond the tax tables, and a
 * save-and-reload round trip.
 */
#include "payroll/core/calc/salary_calc.h"

#include "open_period_support.h"
#include "payroll/core/calc/shipped_tables.h"
#include "payroll/support/five_employees.h"
#include "payroll/support/pay_expectations.h"
#include "payroll/support/pay_forms.h"
#include "shared/core/entry.h"
#include "shared/core/item_layout.h"
#include "shared/core/rounding.h"
#include "shared/core/year_file.h"
#include "shared/core/program_data.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

// July of 令和8 (OpenSalaryMonth).
class SalaryTest : public ::testing::Test {
protected:
    // ASSERT_NO_FATAL_FAILURE stops the test when the month cannot be opened, so no test runs on a
    // half-opened period.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenSalaryMonth()); }

    // The grid commit of the month with the columns given; every other column is empty. Returns the slots whose
    // income tax was not determined.
    static QList<int> Commit(const QMap<int, QList<TSalaryGridEntry>>& columns) {
        // QMap::value gives an empty list for a slot not in the map, so every slot goes through
        // the commit, not only the listed ones.
        return CommitSalaryColumns([&columns](int slot) { return columns.value(slot); });
    }

    // The salary calculation of the slot on the open period's records.
    static bool Calc(int slot) {
        // Writes the slot's records in place; false means the income tax could not be determined,
        // as the tax-beyond-the-tables test shows.
        return CalcSalary(Employees[slot], Attendance[slot], Payments[slot], Deductions[slot]);
    }
};

// The edge cases of one employee, each from a fresh month.

struct SalaryCase {
    const char* name;
    // Runs after Hire and after employment insurance is turned on, so it may override those, the
    // settings, the period or slot 1's records before CalcSalary.
    std::function<void(TEmployeeRecord&)> setUp;
    // Pairs of item index and expected yen that ExpectAmounts checks after the calculation.
    Amounts payments;
    Amounts deductions;
};

TEST_F(SalaryTest, EdgeCasesOfOneEmployee) {
    // Writes into slot 1 only, the slot every case hires.
    auto attendance = [](int slot, double value) { Attendance[1].Value[slot] = value; };
    const std::vector<SalaryCase> cases = {
        {"hourly pay without the overtime hours (Jitudou on)",
         [&](TEmployeeRecord& e) {
             // With Jitudou on, the hourly basic pay leaves out the overtime hours: 1,000 × (170 −
             // 10) = 160,000, plus 10 × 1,250 = 12,500 of overtime, 172,500 in all.
             e.PayType = HourlyPay;
             e.BasicPay = 1000;
             e.NormalOvertimeRate = 1250;
             attendance(atWorkedHours, 170);
             attendance(atNormalOvertime, 10);
         },
         {{psBasicPay, 160000}, {psNormalOvertimePay, 12500}, {psTaxableTotal, 172500}, {psTotal, 172500}},
         {}},
        {"hourly pay of all worked hours (Jitudou off)",
         [&](TEmployeeRecord& e) {
             // With Jitudou off, all 170 hours are paid as basic pay, 170,000, and the 12,500 of
             // overtime still comes on top: 182,500.
             Settings.Jitudou = false;
             e.PayType = HourlyPay;
             e.BasicPay = 1000;
             e.NormalOvertimeRate = 1250;
             attendance(atWorkedHours, 170);
             attendance(atNormalOvertime, 10);
         },
         {{psBasicPay, 170000}, {psNormalOvertimePay, 12500}, {psTotal, 182500}},
         {}},
        {"daily pay with paid leave",
         [&](TEmployeeRecord& e) {
             // Daily pay folds paid leave into basic pay: 20 × 10,000 + 2 × 8,000 = 216,000.
             e.PayType = DailyPay;
             e.BasicPay = 10000;
             e.PaidLeavePay = 8000;
             attendance(atWorkDays, 20);
             attendance(atPaidLeaveDays, 2);
         },
         {{psBasicPay, 216000}, {psTaxableTotal, 216000}, {psTotal, 216000}},
         {}},
        {"monthly pay ignores days and paid leave",
         [&](TEmployeeRecord& e) {
             // Monthly pay stays at BasicPay whatever days are attended, and PaidLeavePay is not
             // added.
             e.BasicPay = 250000;
             e.PaidLeavePay = 8000;
             attendance(atWorkDays, 3);
             attendance(atPaidLeaveDays, 2);
         },
         {{psBasicPay, 250000}},
         {}},
        {"overtime is rounded up by the payment mode",
         [&](TEmployeeRecord& e) {
             // Each product is rounded up on its own: 14,437.5 → 14,438, 450.33 → 451, 3,647.25 →
             // 3,648; with the 200,000 the total is 218,537.
             e.BasicPay = 200000;
             e.NightOvertimeRate = 1375;
             e.HolidayOvertimeRate = 1351;
             e.HolidayNightOvertimeRate = 1621;
             attendance(atNightOvertime, 10.5);          // 14,437.5
             attendance(atHolidayOvertime, 1.0 / 3);     // 450.33
             attendance(atHolidayNightOvertime, 2.25);   // 3,647.25
         },
         {{psNightOvertimePay, 14438}, {psHolidayOvertimePay, 451}, {psHolidayNightOvertimePay, 3648},
          {psTotal, 218537}},
         {}},
        {"reductions are negative and lower both totals",
         [&](TEmployeeRecord& e) {
             // In the default mode the reductions lose their fractions: 0.5 × 11,905 = 5,952.5 and
             // 1.5 × 1,701 = 2,551.5 become −5,952 and −2,551, which leaves 300,000 − 8,503 =
             // 291,497 in both totals and in the social-insurance base.
             e.BasicPay = 300000;
             e.AbsenceDeduction = 11905;
             e.LatenessDeduction = 1701;
             attendance(atAbsenceDays, 0.5);    // -5,952.5
             attendance(atLatenessHours, 1.5);  // -2,551.5
         },
         {{psAbsenceDeduction, -5952}, {psLatenessDeduction, -2551}, {psTaxableTotal, 291497}, {psTotal, 291497}},
         {{dsSocialBase, 291497}}},
        {"reductions rounded up move toward zero",
         [&](TEmployeeRecord& e) {
             // HasuuGen 1 rounds up, and for a negative amount that means toward zero: −5,952.5 →
             // −5,952.
             Settings.HasuuGen = 1;
             e.BasicPay = 300000;
             e.AbsenceDeduction = 11905;
             attendance(atAbsenceDays, 0.5);
         },
         {{psAbsenceDeduction, -5952}},
         {}},
        {"reductions rounded half away from zero",
         [&](TEmployeeRecord& e) {
             // HasuuGen 2 takes a half away from zero: −5,952.5 → −5,953.
             Settings.HasuuGen = 2;
             e.BasicPay = 300000;
             e.AbsenceDeduction = 11905;
             attendance(atAbsenceDays, 0.5);
         },
         {{psAbsenceDeduction, -5953}},
         {}},
        {"tax-free commuting counts in the total only",
         [&](TEmployeeRecord& e) {
             // The tax-free 15,000 is left out of the taxable 202,000 but is in the total of
             // 217,000, and the social-insurance base follows the total.
             e.BasicPay = 200000;
             e.TaxFreeCommute = 15000;
             e.TaxableCommute = 2000;
         },
         {{psTaxFreeCommute, 15000}, {psTaxableCommute, 2000}, {psTaxableTotal, 202000}, {psTotal, 217000}},
         {{dsSocialBase, 217000}}},
        {"a flagged health premium survives and counts",
         [&](TEmployeeRecord& e) {
             // An item's Manual flag sits at the item's index + 1. With it set, the entered 12,345
             // replaces the 14,850 premium and still counts: 12,345 + 27,450 + 900 = 40,695, which
             // leaves 259,305 and a tax of 6,430.
             e.BasicPay = 300000;
             e.HealthInsured = true;
             e.HealthPremium = 14850;
             e.PensionInsured = true;
             e.PensionPremium = 27450;
             Deductions[1].Amount[dsHealth] = 12345;
             Deductions[1].Manual[dsHealth + 1] = true;
         },
         {},
         {{dsHealth, 12345}, {dsPension, 27450}, {dsEmployment, 900}, {dsSocialTotal, 40695},
          {dsAfterSocial, 259305}, {dsIncomeTax, 6430}, {dsTotal, 47125}}},
        {"premiums only for the insured",
         [&](TEmployeeRecord& e) {
             // Hire leaves every insurance off and employment is turned off here, so only care
             // (2,400) and the pension fund (3,000) are taken, 5,400; care is taken even though
             // health is not.
             e.BasicPay = 300000;
             e.EmploymentInsured = false;
             e.HealthPremium = 14850;
             e.CarePremium = 2400;
             e.PensionPremium = 27450;
             e.PensionFundContribution = 3000;
             e.CareInsured = true;
             e.PensionFundMember = true;
         },
         {},
         {{dsHealth, 0}, {dsPension, 0}, {dsCare, 2400}, {dsPensionFund, 3000}, {dsEmployment, 0},
          {dsSocialTotal, 5400}}},
        {"resident tax of July",
         [&](TEmployeeRecord& e) {
             // With no pay there is no employment premium, so the social total is 0, and a July
             // period takes ResidentTax rather than the June amount.
             e.ResidentTaxJune = 12300;
             e.ResidentTax = 11000;
         },
         {},
         {{dsResidentTax, 11000}, {dsSocialTotal, 0}, {dsTotal, 11000}}},
        {"resident tax of June",
         [&](TEmployeeRecord& e) {
             // Period 6 is June, which takes ResidentTaxJune instead.
             CurrentSel.Period = 6;
             e.ResidentTaxJune = 12300;
             e.ResidentTax = 11000;
         },
         {},
         {{dsResidentTax, 12300}, {dsTotal, 12300}}},
        {"a flagged resident tax is kept",
         [&](TEmployeeRecord& e) {
             // The flagged 9,999 replaces the record's 11,000 and is the whole deduction total.
             e.ResidentTax = 11000;
             Deductions[1].Amount[dsResidentTax] = 9999;
             Deductions[1].Manual[dsResidentTax + 1] = true;
         },
         {},
         {{dsResidentTax, 9999}, {dsTotal, 9999}}},
        {"fixed allowance 1 outside tax and social insurance",
         [&](TEmployeeRecord& e) {
             // Kazei[1] and Syaho[1] are this allowance's flags. Cleared, they keep the 5,000 out
             // of the taxable total and the base, yet employment insurance is reckoned on the
             // total: 0.3 % of 205,000 = 615, and 200,000 − 615 = 199,385.
             UseRow(igSikyu, SalaryRow::FixedAllowance1);
             Settings.Kazei[1] = false;
             Settings.Syaho[1] = false;
             e.BasicPay = 200000;
             e.FixedAllowance[1] = 5000;
         },
         {{psFixedAllowance1, 5000}, {psTaxableTotal, 200000}, {psTotal, 205000}},
         {{dsSocialBase, 200000}, {dsAfterSocial, 199385}}},
        {"fixed allowance 1 taxable and in social insurance",
         [&](TEmployeeRecord& e) {
             // With the default flags the allowance counts in the taxable total and in the
             // social-insurance base.
             UseRow(igSikyu, SalaryRow::FixedAllowance1);
             e.BasicPay = 200000;
             e.FixedAllowance[1] = 5000;
         },
         {{psFixedAllowance1, 5000}, {psTaxableTotal, 205000}, {psTotal, 205000}},
         {{dsSocialBase, 205000}}},
        {"fixed deduction 1 taxable lowers the taxable amount",
         [&](TEmployeeRecord& e) {
             // Kazei[7] puts the 3,000 into the social total together with the 600 premium, making
             // 3,600. The tax is then taken on 196,400, which gives 4,200, and the total is 7,800.
             UseRow(igKoujo, SalaryRow::FixedDeduction1);
             Settings.Kazei[7] = true;
             e.BasicPay = 200000;
             e.FixedDeduction[1] = 3000;
         },
         {},
         {{dsFixedDeduction1, 3000}, {dsSocialTotal, 3600}, {dsAfterSocial, 196400}, {dsIncomeTax, 4200},
          {dsTotal, 7800}, {dsSocialBase, 200000}}},
        {"fixed deduction 1 not taxable",
         [&](TEmployeeRecord& e) {
             // When it is not taxable, the 3,000 stays out of the social total: the tax on 199,400
             // is 4,340 and the total is 600 + 3,000 + 4,340 = 7,940.
             UseRow(igKoujo, SalaryRow::FixedDeduction1);
             e.BasicPay = 200000;
             e.FixedDeduction[1] = 3000;
         },
         {},
         {{dsFixedDeduction1, 3000}, {dsSocialTotal, 600}, {dsAfterSocial, 199400}, {dsIncomeTax, 4340},
          {dsTotal, 7940}}},
        {"fixed deduction 1 marked Syaho lowers the social-insurance base",
         [&](TEmployeeRecord& e) {
             // Syaho[7] lowers only the base, to 197,000; the employment premium is still 0.3 % of
             // the 200,000 pay, 600.
             UseRow(igKoujo, SalaryRow::FixedDeduction1);
             Settings.Syaho[7] = true;
             e.BasicPay = 200000;
             e.FixedDeduction[1] = 3000;
         },
         {},
         {{dsSocialBase, 197000}, {dsSocialTotal, 600}}},
        {"variable items outside the layout are kept but count nowhere",
         [&](TEmployeeRecord& e) {
             // The +1 and +2 offsets pick variable rows the layout does not use. Their amounts
             // stay in the records, but the totals are 200,000 and 600 + 4,340 = 4,940.
             e.BasicPay = 200000;
             Payments[1].Amount[psVariableAllowance1 + 1] = 7000;
             Deductions[1].Amount[dsVariableDeduction1 + 2] = 4000;
         },
         {{psVariableAllowance1 + 1, 7000}, {psTotal, 200000}},
         {{dsVariableDeduction1 + 2, 4000}, {dsTotal, 4940}}},
        {"variable items in the layout count by their flags",
         [&](TEmployeeRecord& e) {
             // With both rows in use, the 7,000 raises both payment totals and the premium to 621
             // but not the base. Kazei[10] puts the 4,000 into the social total, 4,621, so the tax
             // is taken on 202,379: 4,410, and the total is 9,031.
             UseRow(igSikyu, SalaryRow::VariableAllowance1);
             UseRow(igKoujo, SalaryRow::VariableDeduction1);
             Settings.Syaho[4] = false;   // 変動手当１ outside the social-insurance base
             Settings.Kazei[10] = true;   // 変動控除１ lowers the taxable amount
             e.BasicPay = 200000;
             Payments[1].Amount[psVariableAllowance1] = 7000;
             Deductions[1].Amount[dsVariableDeduction1] = 4000;
         },
         {{psVariableAllowance1, 7000}, {psTaxableTotal, 207000}, {psTotal, 207000}},
         {{dsEmployment, 621}, {dsSocialTotal, 4621}, {dsAfterSocial, 202379}, {dsIncomeTax, 4410},
          {dsTotal, 9031}, {dsSocialBase, 200000}}},
        {"an item removed from the layout becomes 0",
         [&](TEmployeeRecord& e) {
             // Writing "F" into the row's cell of every pay form's layout takes the item out, and
             // the amounts entered before become 0 instead of being kept.
             for (int f = 1; f <= PayFormCount; ++f) SikyuLayout[f][1] = QStringLiteral("F");  // 役職手当
             for (int f = 1; f <= PayFormCount; ++f) KoujoLayout[f][9] = QStringLiteral("F");  // 住民税
             e.BasicPay = 200000;
             e.PositionAllowance = 30000;
             e.ResidentTax = 8000;
             Payments[1].Amount[psPositionAllowance] = 30000;
             Deductions[1].Amount[dsResidentTax] = 8000;
         },
         {{psPositionAllowance, 0}, {psTotal, 200000}},
         {{dsResidentTax, 0}, {dsTotal, 4940}}},
        {"lateness is not in the hourly layout",
         [&](TEmployeeRecord& e) {
             // The hourly layout has no lateness row, so the 2 × 1,000 is not deducted and the pay
             // stays 100 × 1,000.
             e.PayType = HourlyPay;
             e.BasicPay = 1000;
             e.LatenessDeduction = 1000;
             attendance(atWorkedHours, 100);
             attendance(atLatenessHours, 2);
         },
         {{psLatenessDeduction, 0}, {psTotal, 100000}},
         {}},
        {"employment insurance on 300,000",
         [&](TEmployeeRecord& e) { e.BasicPay = 300000; },
         {},
         {{dsEmployment, 900}}},
        {"employment insurance on 300,500 (901.5)",
         [&](TEmployeeRecord& e) { e.BasicPay = 300500; },
         {},
         {{dsEmployment, 901}}},
        {"employment insurance on 300,167 (900.501)",
         [&](TEmployeeRecord& e) {
             // The premium is reckoned on the total with commuting included: 0.3 % of 300,167 is
             // 900.501, raised to 901. With the neighbouring cases, 901.5 goes down to 901 and
             // 900.498 to 900, so only a fraction above one half is raised.
             e.BasicPay = 290167;
             e.TaxFreeCommute = 10000;  // 支給合計 includes the tax-free commuting allowance
         },
         {{psTotal, 300167}},
         {{dsEmployment, 901}}},
        {"employment insurance on 300,166 (900.498)",
         [&](TEmployeeRecord& e) { e.BasicPay = 300166; },
         {},
         {{dsEmployment, 900}}},
        {"income tax from the after-insurance amount in 乙欄, 1,610 less for each of two declared dependants",
         [&](TEmployeeRecord& e) {
             // TaxColumn 1 selects 乙欄. Without a premium the after-insurance amount is the whole
             // 300,000, whose 乙欄 tax of 53,600 is lowered by 1,610 for each declared dependant, to
             // 50,380.
             e.BasicPay = 300000;
             e.EmploymentInsured = false;
             e.TaxColumn = 1;
             e.TaxDependants = 2;
         },
         {},
         {{dsAfterSocial, 300000}, {dsIncomeTax, 53600 - 2 * 1610}, {dsTotal, 53600 - 2 * 1610}}},
        {"a flagged income tax is kept and counts",
         [&](TEmployeeRecord& e) {
             // With no premium, the flagged 5,000 is kept over the computed tax and is the whole
             // deduction total.
             e.BasicPay = 300000;
             e.EmploymentInsured = false;
             Deductions[1].Amount[dsIncomeTax] = 5000;
             Deductions[1].Manual[dsIncomeTax + 1] = true;
         },
         {},
         {{dsIncomeTax, 5000}, {dsTotal, 5000}}},
        {"the other items are not touched",
         [&](TEmployeeRecord& e) {
             // The その他 amounts are left as entered and count in neither total.
             e.BasicPay = 100000;
             Payments[1].Amount[psOther1] = 1500;
             Deductions[1].Amount[dsOther1] = 1500;
         },
         {{psOther1, 1500}, {psTotal, 100000}},
         {{dsOther1, 1500}}},
    };

    for (const SalaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp reopens the month before each case, so whatever a case changes in settings,
        // layouts, the period or slot 1 does not reach the next one.
        SetUp();
        TEmployeeRecord& employee = Hire(1, MonthlyPay);
        employee.EmploymentInsured = true;
        c.setUp(employee);
        CalcSalary(Employees[1], Attendance[1], Payments[1], Deductions[1]);
        ExpectAmounts(c.payments, c.deductions);
    }
}

TEST_F(SalaryTest, ManualPaymentsAreKeptAndCounted) {
    TEmployeeRecord& employee = Hire(1, DailyPay);
    employee.BasicPay = 10000;
    employee.NormalOvertimeRate = 1500;
    employee.AbsenceDeduction = 10000;
    Attendance[1].Value[atWorkDays] = 20;
    Attendance[1].Value[atNormalOvertime] = 4;
    Attendance[1].Value[atAbsenceDays] = 1;
    Payments[1].Amount[psBasicPay] = 123456;
    Payments[1].Manual[psBasicPay + 1] = true;
    Payments[1].Amount[psAbsenceDeduction] = -4000;
    Payments[1].Manual[psAbsenceDeduction + 1] = true;
    // The flagged basic pay of 123,456 and absence of −4,000 are kept and counted with the
    // computed 4 × 1,500 = 6,000 of overtime: 123,456 + 6,000 − 4,000 = 125,456.
    CalcSalary(Employees[1], Attendance[1], Payments[1], Deductions[1]);
    ExpectAmounts({{psBasicPay, 123456}, {psNormalOvertimePay, 6000}, {psAbsenceDeduction, -4000},
                   {psTaxableTotal, 125456}, {psTotal, 125456}},
                  {});
    // The Manual flag itself survives the calculation.
    EXPECT_TRUE(Payments[1].Manual[psBasicPay + 1]);
}

// Pay above the table file's last row takes its tax from the further bands; without them there is no figure
// to withhold: the tax is 0, the calculation says so, and the user's hand entry is kept.
TEST_F(SalaryTest, IncomeTaxBeyondTheShippedBandsIsLeftToTheUser) {
    TEmployeeRecord& director = Hire(1, MonthlyPay);
    director.BasicPay = 2500000;
    // With the shipped further bands, 2,500,000 finds its tax of 716,870 there.
    EXPECT_TRUE(Calc(1));
    EXPECT_EQ(Deductions[1].Amount[dsIncomeTax], 716870);

    // Clearing the bands leaves only the table file, which has no figure for 2,500,000.
    SalaryTaxBands = TMonthlyTaxBands{};
    struct Case {
        const char* why;
        std::function<void()> setUp;
        bool determined;
        int tax;
    } cases[] = {
        {"計算不能", [] {}, false, 0},
        {"hand entry", [] {
             Deductions[1].Amount[dsIncomeTax] = 700000;
             Deductions[1].Manual[dsIncomeTax + 1] = true;
         }, true, 700000},
        {"所得税 outside the layout", [] { UseRow(igKoujo, SalaryRow::IncomeTax, false); }, true, 0},
        {"pay within the table file", [] { Employees[1].BasicPay = 1710000; }, true, 374520},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case starts from empty deductions, the 2,500,000 pay and the income-tax row in use,
        // so one case's changes do not leak into the next.
        Deductions[1] = TDeductionRecord{};
        Employees[1].BasicPay = 2500000;
        UseRow(igKoujo, SalaryRow::IncomeTax, true);
        c.setUp();
        EXPECT_EQ(Calc(1), c.determined);
        EXPECT_EQ(Deductions[1].Amount[dsIncomeTax], c.tax);
        // Hire gives no insurance, so the deduction total is the tax alone.
        EXPECT_EQ(Deductions[1].Amount[dsTotal], c.tax);
        // Commit lists the slots left undetermined, which is slot 1 only in the first case.
        EXPECT_EQ(Commit({}), c.determined ? QList<int>() : QList<int>{1});
    }

    Hire(2, MonthlyPay).BasicPay = 3000000;
    Employees[2].Code.setText(QStringLiteral("A002"));
    Employees[2].Name.setText(QStringLiteral("山田太郎"));
    // A second employee beyond the bands feeds the warning, which ends with his code and name on a
    // line of their own.
    EXPECT_FALSE(Calc(2));
    EXPECT_TRUE(IncomeTaxBeyondTablesText({2}).endsWith(QStringLiteral("\r　A002　山田太郎\r")));
    // SetIncomeTaxManual sets the tax's Manual flag, after which the calculation counts as
    // determined and keeps the amount.
    SetIncomeTaxManual({2});
    EXPECT_TRUE(Deductions[2].Manual[dsIncomeTax + 1]);
    EXPECT_TRUE(Calc(2));
}

// The warning names the missing file as the cause, and lists so many employees that the box stays on a screen.
TEST_F(SalaryTest, TheWarningOnTaxBeyondTheTablesNamesTheFileAndAScreenfulOfEmployees) {
    for (int slot = 1; slot <= 70; ++slot) {
        // Codes are padded with zeros to three digits, so slot 1 shows as 001.
        Employees[slot].Code.setText(QStringLiteral("%1").arg(slot, 3, 10, QLatin1Char('0')));
        Employees[slot].Name.setText(QStringLiteral("社員%1").arg(slot));
    }
    struct Case {
        int employees;
        int listed;
        const char* last;
    };
    const Case cases[] = {
        {1, 1, "　001　社員1\r"},
        {20, 20, "　020　社員20\r"},
        {21, 20, "　ほか1名\r"},
        {70, 20, "　ほか50名\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.employees);
        QList<int> employeeSlots;
        for (int slot = 1; slot <= c.employees; ++slot) employeeSlots << slot;
        const QString text = IncomeTaxBeyondTablesText(employeeSlots);
        // The text begins with the missing file's name. At most 20 employees are named, and beyond
        // them the last line counts the rest: 21 employees leave 1, 70 leave 50.
        EXPECT_TRUE(text.startsWith(QStringLiteral("ファイル[税額表(給与・高額).dat]が無い為、")));
        EXPECT_EQ(text.count(QStringLiteral("　社員")), c.listed);
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.last)));
    }
    // The folder given is put in front of the file name, and the note says that such employees'
    // income tax needs hand entry.
    EXPECT_EQ(MissingSalaryTaxBandsText(QStringLiteral("/opt/tavenor/")),
              QStringLiteral("ファイル[/opt/tavenor/税額表(給与・高額).dat]が見つかりません。\r"
                             "｢社保控除後計｣の金額が[税額表(給与).dat]の範囲を超える社員の所得税は自動計算されず、"
                             "手入力が必要になります。"));
}

TEST_F(SalaryTest, EmployeesNotActiveHaveBothRecordsZeroedFlagsIncluded) {
    for (uint8_t status : {uint8_t{2}, uint8_t{3}}) {
        SCOPED_TRACE(status == 2 ? "休職" : "退職");
        TEmployeeRecord& employee = Hire(1, MonthlyPay);
        employee.Status = status;
        employee.BasicPay = 300000;
        // Every byte of both records, Manual flags included, is filled with a nonzero pattern, so
        // the memcmp against value-initialized records proves the calculation clears them whole.
        std::memset(&Payments[1], 0x11, sizeof Payments[1]);
        std::memset(&Deductions[1], 0x22, sizeof Deductions[1]);
        Attendance[1].Value[atWorkDays] = 20;
        CalcSalary(Employees[1], Attendance[1], Payments[1], Deductions[1]);
        const TPaymentRecord zeroPayment{};
        const TDeductionRecord zeroDeduction{};
        EXPECT_EQ(std::memcmp(&Payments[1], &zeroPayment, sizeof zeroPayment), 0);
        EXPECT_EQ(std::memcmp(&Deductions[1], &zeroDeduction, sizeof zeroDeduction), 0);
        // Attendance is left as entered.
        EXPECT_EQ(Attendance[1].Value[atWorkDays], 20);
    }
}

TEST_F(SalaryTest, LegacyYearsChangeNothing) {
    // CalcSalary leaves every record of this era and year as it was, whatever the slot's status.
    CurrentSel.Era = EraNames[0];
    CurrentSel.Year = 20;
    TEmployeeRecord& employee = Hire(1, MonthlyPay);
    employee.BasicPay = 300000;
    Payments[1].Amount[psBasicPay] = 111;
    Payments[1].Amount[psTotal] = 222;
    Deductions[1].Amount[dsIncomeTax] = 333;
    employee.Status = 3;  // not even a retired employee is zeroed
    Payments[2].Amount[psTotal] = 444;  // nor a free slot
    CalcSalary(Employees[1], Attendance[1], Payments[1], Deductions[1]);
    CalcSalary(Employees[2], Attendance[2], Payments[2], Deductions[2]);
    EXPECT_EQ(Payments[1].Amount[psBasicPay], 111);
    EXPECT_EQ(Payments[1].Amount[psTotal], 222);
    EXPECT_EQ(Deductions[1].Amount[dsIncomeTax], 333);
    EXPECT_EQ(Payments[2].Amount[psTotal], 444);

    // The grid commit still stores what was entered and still zeroes free and inactive slots.
    employee.Status = 1;
    Commit({{1, {{igKintai, QStringLiteral("出勤日数"), 19}}}});
    EXPECT_EQ(Attendance[1].Value[atWorkDays], 19);
    // Slot 1's 222 stays because the calculation still does nothing, while the commit itself
    // zeroes the free slot 2.
    EXPECT_EQ(Payments[1].Amount[psTotal], 222);
    EXPECT_EQ(Payments[2].Amount[psTotal], 0);
}

// The layout tests.

TEST_F(SalaryTest, LayoutTestsFollowTheLabelsOfThePayForm) {
    // TPayFormRows looks rows up by their current label in the given pay type's form; 0 and 4 lie
    // outside the pay types and find nothing.
    EXPECT_TRUE(TPayFormRows(HourlyPay).HasPayment(QStringLiteral("基本給")));
    EXPECT_TRUE(TPayFormRows(DailyPay).HasPayment(QStringLiteral("遅刻早退控除")));
    EXPECT_FALSE(TPayFormRows(HourlyPay).HasPayment(QStringLiteral("遅刻早退控除")));
    EXPECT_FALSE(TPayFormRows(MonthlyPay).HasPayment(QStringLiteral("固定手当１")));
    EXPECT_FALSE(TPayFormRows(MonthlyPay).HasPayment(QStringLiteral("健康保険料")));
    EXPECT_TRUE(TPayFormRows(MonthlyPay).HasDeduction(QStringLiteral("健康保険料")));
    EXPECT_TRUE(TPayFormRows(HourlyPay).HasDeduction(QStringLiteral("所得税")));
    EXPECT_FALSE(TPayFormRows(MonthlyPay).HasDeduction(QString()));  // empty rows name nothing
    EXPECT_FALSE(TPayFormRows(0).HasPayment(QStringLiteral("基本給")));
    EXPECT_FALSE(TPayFormRows(4).HasPayment(QStringLiteral("基本給")));

    // A renamed item is found under its new label only, and still computed.
    Settings.ItemLabels[17] = QStringLiteral("役付手当");
    EXPECT_TRUE(TPayFormRows(MonthlyPay).HasPayment(QStringLiteral("役付手当")));
    EXPECT_FALSE(TPayFormRows(MonthlyPay).HasPayment(QStringLiteral("役職手当")));
    Hire(1, MonthlyPay).PositionAllowance = 30000;
    CalcSalary(Employees[1], Attendance[1], Payments[1], Deductions[1]);
    EXPECT_EQ(Payments[1].Amount[psPositionAllowance], 30000);
}

TEST_F(SalaryTest, VariableAmountItemsAreTheUsedRowsOfTheirLabels) {
    // Gives the row's index within its variable group for the pay form, or −1 when the label is
    // not a used variable row of that group.
    EXPECT_EQ(VariableAmountItem(TPayFormRows(DailyPay), igSikyu, QStringLiteral("変動手当１")), -1);
    SikyuItems[SalaryRow::VariableAllowance1].Use[DailyPay] = true;
    SonotaItems[SalaryRow::Other1 + 2].Use[MonthlyPay] = true;
    // The Use flags take effect only once ApplyItemLayout rebuilds the layout.
    ApplyItemLayout(TLayoutKind::Salary);
    EXPECT_EQ(VariableAmountItem(TPayFormRows(DailyPay), igSikyu, QStringLiteral("変動手当１")), 0);
    EXPECT_EQ(VariableAmountItem(TPayFormRows(MonthlyPay), igSikyu, QStringLiteral("変動手当１")), -1);
    // SalaryRow::Other1 + 2 is その他３, at index 2 of its group.
    EXPECT_EQ(VariableAmountItem(TPayFormRows(MonthlyPay), igSonota, QStringLiteral("その他３")), 2);
    EXPECT_EQ(VariableAmountItem(TPayFormRows(MonthlyPay), igKintai, QStringLiteral("出勤日数")), -1);
    EXPECT_EQ(VariableAmountItem(TPayFormRows(MonthlyPay), igSikyu, QStringLiteral("基本給")), -1);
    // An item is one only in its own group.
    EXPECT_EQ(VariableAmountItem(TPayFormRows(DailyPay), igKoujo, QStringLiteral("変動手当１")), -1);
    EXPECT_EQ(VariableAmountItem(TPayFormRows(MonthlyPay), igSikyu, QStringLiteral("その他３")), -1);
    EXPECT_EQ(VariableAmountItem(TPayFormRows(MonthlyPay), igKintai, QStringLiteral("その他３")), -1);

    // Once ItemLabels[30] changes, the used row answers only to the new label.
    Settings.ItemLabels[30] = QStringLiteral("精勤手当");
    EXPECT_EQ(VariableAmountItem(TPayFormRows(DailyPay), igSikyu, QStringLiteral("精勤手当")), 0);
    EXPECT_EQ(VariableAmountItem(TPayFormRows(DailyPay), igSikyu, QStringLiteral("変動手当１")), -1);
}

// Overflow.

TEST_F(SalaryTest, OverflowRaisesAndLeavesTheRecordsAsTheyWere) {
    Hire(1, MonthlyPay).BasicPay = 300000;
    Hire(2, MonthlyPay).BasicPay = 200000;
    TEmployeeRecord& rich = Hire(3, MonthlyPay);
    // max − 10 + 11 exceeds the int range by one yen.
    rich.BasicPay = std::numeric_limits<int>::max() - 10;
    rich.PositionAllowance = 11;
    Payments[1].Amount[psBasicPay] = 1;
    Payments[3].Amount[psBasicPay] = 3;
    // Snapshots of the whole arrays, every slot included.
    const auto payments = Payments;
    const auto deductions = Deductions;

    EXPECT_THROW(CalcSalary(Employees[3], Attendance[3], Payments[3], Deductions[3]), ERangeError);
    // The throw leaves every slot's records byte for byte as they were, slot 3's entered 3
    // included.
    EXPECT_EQ(std::memcmp(&Payments, &payments, sizeof payments), 0);
    EXPECT_EQ(std::memcmp(&Deductions, &deductions, sizeof deductions), 0);

    // A rounding beyond the range, and an entered amount beyond it, are refused alike.
    rich.PositionAllowance = 0;
    rich.PayType = DailyPay;
    // 30,000,000 × 100 days is 3e9, beyond the int range.
    rich.BasicPay = 30000000;
    Attendance[3].Value[atWorkDays] = 100;
    EXPECT_THROW(CalcSalary(Employees[3], Attendance[3], Payments[3], Deductions[3]), ERangeError);
    rich.PayType = MonthlyPay;
    UseRow(igSonota, SalaryRow::Other1);
    // An entered 3e9 is refused at commit just as an overflowing product is.
    EXPECT_THROW(Commit({{3, {{igSonota, QStringLiteral("その他１"), 3e9}}}}), ERangeError);
    EXPECT_EQ(std::memcmp(&Payments, &payments, sizeof payments), 0);

    // The pass over the slots is put back whole when a later slot fails.
    try {
        // Slot 1's attendance is written before slot 3 fails; after the throw it is back to 0 and
        // every record matches the snapshot.
        Commit({{1, {{igKintai, QStringLiteral("出勤日数"), 20}}}, {3, {{igSonota, QStringLiteral("その他１"), 3e9}}}});
        FAIL() << "no range error";
    } catch (const ERangeError& e) {
        // The error carries a message for the user.
        EXPECT_FALSE(e.text().isEmpty());
    }
    EXPECT_EQ(Attendance[1].Value[atWorkDays], 0);
    EXPECT_EQ(std::memcmp(&Payments, &payments, sizeof payments), 0);
    EXPECT_EQ(std::memcmp(&Deductions, &deductions, sizeof deductions), 0);
}

TEST(YenArithmetic, RaisesOutsideThe32BitRange) {
    constexpr int max = std::numeric_limits<int>::max();
    constexpr int min = std::numeric_limits<int>::min();
    EXPECT_EQ(AddYen(max - 1, 1), max);
    EXPECT_EQ(SubtractYen(min + 1, 1), min);
    // 46,340² = 2,147,395,600 fits in int and 46,341² = 2,147,488,281 does not; −46,341 × 46,340 =
    // −2,147,441,940 still fits.
    EXPECT_EQ(MultiplyYen(-46341, 46340), -2147441940);
    EXPECT_THROW(AddYen(max, 1), ERangeError);
    EXPECT_THROW(SubtractYen(min, 1), ERangeError);
    // 0 − min would be 2,147,483,648, one above max.
    EXPECT_THROW(SubtractYen(0, min), ERangeError);
    EXPECT_THROW(MultiplyYen(46341, 46341), ERangeError);
}

// End to end: five employees of the three pay types entered, calculated, saved, read back and
// recalculated, against amounts computed by hand.
TEST_F(SalaryTest, FiveEmployeesSurviveSaveAndReloadWithTheirHandComputedPay) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("令和08年給与･賞与.dat"));
    // Creates the yearly file that SavePeriod writes the period's block into and ReadYearFileImage
    // reads back.
    CreateYearDataImage(path);
    five_employees::PrepareMonth();
    five_employees::HireEmployees();
    CommitSalaryColumns(five_employees::ColumnEntries);
    auto expectHandComputed = [&] {
        ExpectFiveEmployeesPay();
        // A fractional hour count such as 150.5 must survive the save unchanged.
        EXPECT_EQ(Attendance[3].Value[atWorkedHours], 150.5);
        EXPECT_EQ(Attendance[1].Value[atScheduledDays], 21);
    };
    expectHandComputed();

    // The header marks the period as holding data before its block is saved.
    YearHeader.HasData[CurrentSel.Period] = true;
    SavePeriod(path, CurrentSel.Period);
    const auto attendance = Attendance;
    const auto payments = Payments;
    const auto deductions = Deductions;
    // Emptying the arrays leaves the reloaded block as the only source of the compared bytes.
    ClearPeriodRecords();

    LoadPeriodBlock(ReadYearFileImage(path), CurrentSel.Period);
    // Committing the same columns again recalculates, so the memcmp checks show that reload and
    // recalculation give the same bytes.
    CommitSalaryColumns(five_employees::ColumnEntries);
    EXPECT_EQ(std::memcmp(&Attendance, &attendance, sizeof attendance), 0);
    EXPECT_EQ(std::memcmp(&Payments, &payments, sizeof payments), 0);
    EXPECT_EQ(std::memcmp(&Deductions, &deductions, sizeof deductions), 0);
    expectHandComputed();
}

}  // namespace
