#include "payroll/core/calc/salary_calc.h"

#include "payroll/core/calc/income_tax.h"
#include "payroll/core/calc/pay_items.h"
#include "shared/core/item_layout.h"
#include "shared/core/rounding.h"

#include <QStringList>

#include <cstring>
#include <deque>
#include <functional>
#include <limits>

namespace {

using namespace pay_items;

// Numbers of the display labels in Settings.ItemLabels.
constexpr int WorkDaysLabel = 2;         // 出勤日数; labels 2..15 are attendance slots 1..14
constexpr int ScheduledHoursLabel = 7;   // 所定労働時間, taken from the period header
constexpr int PaidLeaveLeftLabel = 15;   // 有休残日数
constexpr int BasicPayLabel = 16;
constexpr int PositionAllowanceLabel = 17;
constexpr int FamilyAllowanceLabel = 18;
constexpr int NormalOvertimePayLabel = 19;
constexpr int NightOvertimePayLabel = 20;
constexpr int HolidayOvertimePayLabel = 21;
constexpr int HolidayNightOvertimePayLabel = 22;
constexpr int TaxFreeCommuteLabel = 23;
constexpr int TaxableCommuteLabel = 24;
constexpr int AbsenceDeductionLabel = 25;
constexpr int LatenessDeductionLabel = 26;

constexpr int June = 6;

class TSalaryCalculation : TPayCalculation {
public:
    TSalaryCalculation(const TEmployeeRecord& employee, const TAttendanceRecord& attendance, TPaymentRecord& payment,
                       TDeductionRecord& deduction, const TPayFormRows& rows)
        : TPayCalculation(employee, payment, deduction, rows), attendance_(attendance) {}

    void Run() {
        CalcPayments();
        CalcDeductions();
    }

private:
    // An attendance figure of the employee (days, hours or a count).
    double Figure(int slot) const { return attendance_.Value[slot]; }

    int BasicPay() const {
        switch (employee_.PayType) {
        case 2: return AddYen(RoundPayment(employee_.BasicPay, Figure(atWorkDays)), PaidLeavePay());
        case 3: return AddYen(RoundPayment(employee_.BasicPay, HourlyPaidHours()), PaidLeavePay());
        default: return employee_.BasicPay;
        }
    }

    // With Jitudou the worked hours include the overtime hours, which are paid as overtime.
    double HourlyPaidHours() const {
        if (!Settings.Jitudou) return Figure(atWorkedHours);
        return Figure(atWorkedHours) - (Figure(atNormalOvertime) + Figure(atNightOvertime) + Figure(atHolidayOvertime) +
                                       Figure(atHolidayNightOvertime));
    }

    int PaidLeavePay() const { return RoundPayment(employee_.PaidLeavePay, Figure(atPaidLeaveDays)); }

    void CalcPayments() {
        const TPaymentCounts taxable{true, false};
        FixedPayment(psBasicPay, Label(BasicPayLabel), taxable, [&] { return BasicPay(); });
        FixedPayment(psPositionAllowance, Label(PositionAllowanceLabel), taxable,
                     [&] { return employee_.PositionAllowance; });
        FixedPayment(psFamilyAllowance, Label(FamilyAllowanceLabel), taxable,
                     [&] { return employee_.FamilyAllowance; });
        FixedAllowances();
        FixedPayment(psNormalOvertimePay, Label(NormalOvertimePayLabel), taxable,
                     [&] { return RoundPayment(employee_.NormalOvertimeRate, Figure(atNormalOvertime)); });
        FixedPayment(psNightOvertimePay, Label(NightOvertimePayLabel), taxable,
                     [&] { return RoundPayment(employee_.NightOvertimeRate, Figure(atNightOvertime)); });
        FixedPayment(psHolidayOvertimePay, Label(HolidayOvertimePayLabel), taxable,
                     [&] { return RoundPayment(employee_.HolidayOvertimeRate, Figure(atHolidayOvertime)); });
        FixedPayment(psHolidayNightOvertimePay, Label(HolidayNightOvertimePayLabel), taxable,
                     [&] { return RoundPayment(employee_.HolidayNightOvertimeRate, Figure(atHolidayNightOvertime)); });
        FixedPayment(psTaxFreeCommute, Label(TaxFreeCommuteLabel), {false, false},
                     [&] { return employee_.TaxFreeCommute; });
        FixedPayment(psTaxableCommute, Label(TaxableCommuteLabel), taxable, [&] { return employee_.TaxableCommute; });
        VariableAllowances();
        // The reductions are negative products; rounding up moves them toward zero.
        FixedPayment(psAbsenceDeduction, Label(AbsenceDeductionLabel), taxable,
                     [&] { return RoundReduction(-static_cast<double>(employee_.AbsenceDeduction), Figure(atAbsenceDays)); });
        FixedPayment(psLatenessDeduction, Label(LatenessDeductionLabel), taxable, [&] {
            return RoundReduction(-static_cast<double>(employee_.LatenessDeduction), Figure(atLatenessHours));
        });
        StorePaymentTotals();
    }

    // Employment insurance on 支給合計, which includes the tax-free commuting allowance.
    int EmploymentPremium() const {
        long double premium = static_cast<long double>(total_.Value()) * PeriodHeader.EmploymentRate / 100;
        return RoundPremium0499(static_cast<double>(premium));
    }

    void CalcDeductions() {
        const TEmployeeRecord& e = employee_;
        Premiums({
            .Health = [&] { return e.HealthPremium; },
            .Pension = [&] { return e.PensionPremium; },
            .PensionFund = [&] { return e.PensionFundContribution; },
            .Employment = [&] { return EmploymentPremium(); },
            .Care = [&] { return e.CarePremium; },
        });
        FixedDeduction(dsResidentTax, QStringLiteral("住民税"), {false, false},
                       [&] { return CurrentSel.Period == June ? e.ResidentTaxJune : e.ResidentTax; });
        FreeDeductions();

        const int afterSocial = SubtractYen(taxableTotal_.Value(), socialInsurance_.Value());
        FixedDeduction(dsIncomeTax, QStringLiteral("所得税"), {false, false},
                       [&] { return CalcMonthlyIncomeTax(afterSocial, e.TaxColumn, e.TaxDependants); });

        StoreDeductionTotals(afterSocial);
    }

    const TAttendanceRecord& attendance_;
};

int CheckedYen(long long value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw ERangeError("範囲チェックエラー: 金額が扱える範囲を超えています。");
    }
    return static_cast<int>(value);
}

// The attendance slot of a grid row's label: the entered attendance items 出勤日数..有休残日数 without
// 所定労働時間; -1 for any other label.
int EnteredAttendanceSlot(const QString& label) {
    for (int n = WorkDaysLabel; n <= PaidLeaveLeftLabel; ++n) {
        if (n != ScheduledHoursLabel && label == Label(n)) return n - 1;
    }
    return -1;
}

void StoreGridEntry(const TSalaryGridEntry& entry, int payForm, TAttendanceRecord& attendance,
                    TPaymentRecord& payment, TDeductionRecord& deduction) {
    if (entry.Group == igKintai) {
        const int attendanceSlot = EnteredAttendanceSlot(entry.Label);
        if (attendanceSlot >= 0) attendance.Value[attendanceSlot] = entry.Value;
    }
    StoreVariableAmount(entry, payForm, payment, deduction);
}

// The display label of the first of the three variable items of a group; 0 for attendance, which has none.
int FirstVariableLabel(TItemGroup group) {
    switch (group) {
    case igSikyu: return VariableAllowance1Label;
    case igKoujo: return VariableDeduction1Label;
    case igSonota: return Other1Label;
    case igKintai: break;
    }
    return 0;
}

}  // namespace

void StoreVariableAmount(const TSalaryGridEntry& entry, int payForm, TPaymentRecord& payment,
                         TDeductionRecord& deduction) {
    if (!IsVariableAmountItem(payForm, entry.Group, entry.Label)) return;

    const int amount = TruncEps(entry.Value);
    const int i = VariableItemIndex(entry.Label, FirstVariableLabel(entry.Group));
    switch (entry.Group) {
    case igSikyu:
        payment.Amount[psVariableAllowance1 + i] = amount;
        break;
    case igKoujo:
        deduction.Amount[dsVariableDeduction1 + i] = amount;
        break;
    case igSonota:
        // その他 is kept with the payments and with the deductions alike.
        payment.Amount[psOther1 + i] = amount;
        deduction.Amount[dsOther1 + i] = amount;
        break;
    case igKintai:
        break;
    }
}

int AddYen(int a, int b) {
    return CheckedYen(static_cast<long long>(a) + b);
}

int SubtractYen(int a, int b) {
    return CheckedYen(static_cast<long long>(a) - b);
}

int MultiplyYen(int a, int b) {
    return CheckedYen(static_cast<long long>(a) * b);
}

bool IsPaymentItemInLayout(const QString& name, int payForm) {
    return RowLabels(SikyuLayout, payForm).contains(name);
}

bool IsDeductionItemInLayout(const QString& name, int payForm) {
    return RowLabels(KoujoLayout, payForm).contains(name);
}

bool IsVariableAmountItem(int payForm, TItemGroup group, const QString& label) {
    if (group == igKintai || VariableItemIndex(label, FirstVariableLabel(group)) < 0) return false;
    const QStringList rows = group == igSikyu   ? RowLabels(SikyuLayout, payForm)
                             : group == igKoujo ? RowLabels(KoujoLayout, payForm)
                                                : RowLabels(SonotaLayout, payForm);
    return rows.contains(label);
}

namespace {

// The rows of each pay form, turned into labels when a slot of that form is first calculated.
class TLayoutRows {
public:
    const TPayFormRows& Of(int payForm) {
        for (const auto& [form, rows] : forms_) {
            if (form == payForm) return rows;
        }
        return forms_.emplace_back(payForm, TPayFormRows(payForm)).second;
    }

private:
    std::deque<std::pair<int, TPayFormRows>> forms_;  // a deque keeps the rows in place as forms are added
};

void CalcSalary(const TEmployeeRecord& employee, const TAttendanceRecord& attendance, TPaymentRecord& payment,
                TDeductionRecord& deduction, TLayoutRows& layoutRows) {
    if (!PrepareCalculation(employee, payment, deduction)) return;
    TPaymentRecord newPayment = payment;
    TDeductionRecord newDeduction = deduction;
    TSalaryCalculation(employee, attendance, newPayment, newDeduction, layoutRows.Of(employee.PayType)).Run();
    payment = newPayment;
    deduction = newDeduction;
}

}  // namespace

void CalcSalary(const TEmployeeRecord& employee, const TAttendanceRecord& attendance, TPaymentRecord& payment,
                TDeductionRecord& deduction) {
    TLayoutRows layoutRows;
    CalcSalary(employee, attendance, payment, deduction, layoutRows);
}

void CalcSalary(int slot) {
    CalcSalary(Employees[slot], Attendance[slot], Payments[slot], Deductions[slot]);
}

void CommitSalaryColumn(int slot, const QList<TSalaryGridEntry>& entries) {
    if (ZeroUnlessActive(slot) != TSlotKind::Active) return;
    const TEmployeeRecord& employee = Employees[slot];
    TAttendanceRecord attendance = Attendance[slot];
    TPaymentRecord payment = Payments[slot];
    TDeductionRecord deduction = Deductions[slot];
    attendance.Value[atScheduledDays] = PeriodHeader.ScheduledDays;
    attendance.Value[atScheduledHours] = PeriodHeader.ScheduledHours;
    ZeroVariableAmounts(payment, deduction);
    for (const TSalaryGridEntry& entry : entries) {
        StoreGridEntry(entry, employee.PayType, attendance, payment, deduction);
    }
    CalcSalary(employee, attendance, payment, deduction);
    Attendance[slot] = attendance;
    Payments[slot] = payment;
    Deductions[slot] = deduction;
}

void RecalcAllSalaries() {
    TPeriodAmountsRollback rollback;
    TLayoutRows layoutRows;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        CalcSalary(Employees[slot], Attendance[slot], Payments[slot], Deductions[slot], layoutRows);
    }
    rollback.Commit();
}

TPeriodAmountsRollback::TPeriodAmountsRollback()
    : attendance_(Attendance), payments_(Payments), deductions_(Deductions) {}

TPeriodAmountsRollback::~TPeriodAmountsRollback() {
    if (committed_) return;
    Attendance = attendance_;
    Payments = payments_;
    Deductions = deductions_;
}
