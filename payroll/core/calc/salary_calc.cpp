/*
 * Calculates one employee's monthly salary into his payment and deduction records, and commits a
 * whole grid of columns over all slots. TSalaryCalculation fills TPayCalculation's running totals
 * while it counts the payments, and then uses those totals for the premiums and the income tax.
 * CalcSalary calculates on copies and stores them only after Run returns, so an ERangeError leaves
 * the records untouched. CommitSalaryColumns also keeps a TPeriodAmountsRollback, so a failure at
 * any slot puts every slot back. TLayoutRows turns each pay form's rows into labels once for a
 * pass. The file also builds the warnings about income tax that the tables do not reach.
 */
#include "payroll/core/calc/salary_calc.h"

#include "payroll/core/calc/income_tax.h"
#include "payroll/core/calc/item_values.h"
#include "payroll/core/calc/pay_items.h"
#include "payroll/core/calc/shipped_tables.h"
#include "shared/core/item_layout.h"
#include "shared/core/rounding.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <optional>

namespace {

using namespace pay_items;

constexpr int June = 6;

class TSalaryCalculation : TPayCalculation {
public:
    TSalaryCalculation(const TEmployeeRecord& employee, const TAttendanceRecord& attendance, TPaymentRecord& payment,
                       TDeductionRecord& deduction, const TPayFormRows& rows)
        : TPayCalculation(employee, payment, deduction, rows), attendance_(attendance) {}

    // True when the income tax was determined automatically (or is entered by hand, or not in the layout).
    bool Run() {
        // The order is required: CalcDeductions reads total_ and taxableTotal_, which only
        // CalcPayments fills.
        CalcPayments();
        CalcDeductions();
        // Only the income-tax lambda clears this flag. A manual 所得税, or one outside the layout,
        // never runs that lambda and leaves it true.
        return taxDetermined_;
    }

private:
    // An attendance figure of the employee (days, hours or a count).
    double Figure(int slot) const { return attendance_.Value[slot]; }

    // A daily wage of 10000 for 20 work days with 2 paid-leave days at 10000 gives 200000 + 20000
    // = 220000. Any other pay type, 1 included, takes BasicPay as it is.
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
        // Under Jitudou, 170 worked hours with 10 normal and 2 night overtime hours pay 158 hours.
        return Figure(atWorkedHours) - (Figure(atNormalOvertime) + Figure(atNightOvertime) + Figure(atHolidayOvertime) +
                                       Figure(atHolidayNightOvertime));
    }

    int PaidLeavePay() const { return RoundPayment(employee_.PaidLeavePay, Figure(atPaidLeaveDays)); }

    void CalcPayments() {
        // Taxable and kept in 社保算定合計. Only the tax-free commuting allowance below is counted
        // otherwise.
        const TPaymentCounts taxable{true, false};
        FixedPayment(psBasicPay, ItemLabel(BasicPayLabel), taxable, [&] { return BasicPay(); });
        FixedPayment(psPositionAllowance, ItemLabel(PositionAllowanceLabel), taxable,
                     [&] { return employee_.PositionAllowance; });
        FixedPayment(psFamilyAllowance, ItemLabel(FamilyAllowanceLabel), taxable,
                     [&] { return employee_.FamilyAllowance; });
        FixedAllowances();
        FixedPayment(psNormalOvertimePay, ItemLabel(NormalOvertimePayLabel), taxable,
                     [&] { return RoundPayment(employee_.NormalOvertimeRate, Figure(atNormalOvertime)); });
        FixedPayment(psNightOvertimePay, ItemLabel(NightOvertimePayLabel), taxable,
                     [&] { return RoundPayment(employee_.NightOvertimeRate, Figure(atNightOvertime)); });
        FixedPayment(psHolidayOvertimePay, ItemLabel(HolidayOvertimePayLabel), taxable,
                     [&] { return RoundPayment(employee_.HolidayOvertimeRate, Figure(atHolidayOvertime)); });
        FixedPayment(psHolidayNightOvertimePay, ItemLabel(HolidayNightOvertimePayLabel), taxable,
                     [&] { return RoundPayment(employee_.HolidayNightOvertimeRate, Figure(atHolidayNightOvertime)); });
        // Not taxable, yet it still counts in 支給合計 and in 社保算定合計.
        FixedPayment(psTaxFreeCommute, ItemLabel(TaxFreeCommuteLabel), {false, false},
                     [&] { return employee_.TaxFreeCommute; });
        FixedPayment(psTaxableCommute, ItemLabel(TaxableCommuteLabel), taxable,
                     [&] { return employee_.TaxableCommute; });
        VariableAllowances();
        // The reductions are negative products; rounding up moves them toward zero.
        FixedPayment(psAbsenceDeduction, ItemLabel(AbsenceDeductionLabel), taxable,
                     [&] { return RoundReduction(-static_cast<double>(employee_.AbsenceDeduction), Figure(atAbsenceDays)); });
        FixedPayment(psLatenessDeduction, ItemLabel(LatenessDeductionLabel), taxable, [&] {
            return RoundReduction(-static_cast<double>(employee_.LatenessDeduction), Figure(atLatenessHours));
        });
        // Stored after every payment is counted and before any deduction is calculated.
        StorePaymentTotals();
    }

    // Employment insurance on 支給合計, which includes the tax-free commuting allowance.
    int EmploymentPremium() const {
        // Takes the rate as a percentage: 300000 at 0.6 gives 1800 before rounding.
        long double premium = static_cast<long double>(total_.Value()) * PeriodHeader.EmploymentRate / 100;
        return RoundPremium0499(static_cast<double>(premium));
    }

    void CalcDeductions() {
        const TEmployeeRecord& e = employee_;
        // The lambdas capture by reference; this holds because Premiums calls them before it
        // returns.
        Premiums({
            .Health = [&] { return e.HealthPremium; },
            .Pension = [&] { return e.PensionPremium; },
            .PensionFund = [&] { return e.PensionFundContribution; },
            .Employment = [&] { return EmploymentPremium(); },
            .Care = [&] { return e.CarePremium; },
        });
        // In the June period the June amount is taken. Counted nowhere but 控除合計, so it does not
        // lower the taxable amount.
        FixedDeduction(dsResidentTax, QStringLiteral("住民税"), {false, false},
                       [&] { return CurrentSel.Period == June ? e.ResidentTaxJune : e.ResidentTax; });
        // Runs before afterSocial is taken, so free deductions flagged Kazei lower it too.
        FreeDeductions();

        // A taxable total of 300000 less 45000 of premiums gives 255000.
        const int afterSocial = SubtractYen(taxableTotal_.Value(), socialInsurance_.Value());
        // An amount that the shipped tables do not reach gets no figure: the tax is 0 until entered by hand.
        FixedDeduction(dsIncomeTax, QStringLiteral("所得税"), {false, false}, [&] {
            const std::optional<int> tax = CalcMonthlyIncomeTax(afterSocial, e.TaxColumn, e.TaxDependants);
            taxDetermined_ = tax.has_value();
            return tax.value_or(0);
        });

        // Runs after the income tax, so 控除合計 includes it.
        StoreDeductionTotals(afterSocial);
    }

    const TAttendanceRecord& attendance_;
    bool taxDetermined_ = true;
};

int CheckedYen(long long value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        // 2147483647 + 1 lands here.
        throw ERangeError("範囲チェックエラー: 金額が扱える範囲を超えています。");
    }
    return static_cast<int>(value);
}

// The attendance slot of a grid row's label: the entered attendance items 出勤日数..有休残日数 without
// 所定労働時間; -1 for any other label. 所定労働日数 and 所定労働時間 are taken from the period header.
int EnteredAttendanceSlot(const QString& label) {
    const int slot = AttendanceSlotOfLabel(label);
    // These two come from the period header in CommitSalaryColumn, so the grid cannot overwrite
    // them.
    return slot == atScheduledDays || slot == atScheduledHours ? -1 : slot;
}

void StoreGridEntry(const TSalaryGridEntry& entry, const TPayFormRows& rows, TAttendanceRecord& attendance,
                    TPaymentRecord& payment, TDeductionRecord& deduction) {
    if (entry.Group == igKintai) {
        const int attendanceSlot = EnteredAttendanceSlot(entry.Label);
        // Attendance is stored unrounded. Every group then goes on to StoreVariableAmount, which
        // ignores igKintai.
        if (attendanceSlot >= 0) attendance.Value[attendanceSlot] = entry.Value;
    }
    StoreVariableAmount(entry, rows, payment, deduction);
}

// The labels of the used rows of a live layout group for one pay form.
template <std::size_t Rows>
QStringList RowLabels(const TLayoutKeys<Rows>& layout, int payForm) {
    QStringList labels;
    // An unknown pay form has no rows, so HasPayment and HasDeduction are false for every label,
    // and each fixed amount becomes 0.
    if (payForm < 1 || payForm > PayFormCount) return labels;
    for (const QString& key : layout[payForm]) {
        QString label = ItemKeyToLabel(key).mid(1);  // without the prefix letter; "" for an empty row
        if (!label.isEmpty()) labels.append(label);
    }
    return labels;
}

}  // namespace

TPayFormRows::TPayFormRows(int payForm)
    : Payments(RowLabels(SikyuLayout, payForm)),
      Deductions(RowLabels(KoujoLayout, payForm)),
      Others(RowLabels(SonotaLayout, payForm)) {}

void StoreVariableAmount(const TSalaryGridEntry& entry, const TPayFormRows& rows, TPaymentRecord& payment,
                         TDeductionRecord& deduction) {
    const int i = VariableAmountItem(rows, entry.Group, entry.Label);
    // -1 when the label is not among the form's rows or is not a variable item.
    if (i < 0) return;

    const int amount = TruncEps(entry.Value);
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

// Widened to long long first, so the sum itself cannot overflow before the check.
int AddYen(int a, int b) {
    return CheckedYen(static_cast<long long>(a) + b);
}

int SubtractYen(int a, int b) {
    return CheckedYen(static_cast<long long>(a) - b);
}

// 100000 × 30000 = 3000000000 raises ERangeError.
int MultiplyYen(int a, int b) {
    return CheckedYen(static_cast<long long>(a) * b);
}

int VariableAmountItem(const TPayFormRows& rows, TItemGroup group, const QString& label) {
    if (group == igKintai) return -1;
    // Any group other than igSikyu or igKoujo reads the その他 rows.
    const QStringList& labels = group == igSikyu ? rows.Payments : group == igKoujo ? rows.Deductions : rows.Others;
    return labels.contains(label) ? VariableItemOfLabel(group, label) : -1;
}

namespace {

// The rows of each pay form, turned into labels when a slot of that form is first calculated.
class TLayoutRows {
public:
    const TPayFormRows& Of(int payForm) {
        for (const auto& [form, rows] : forms_) {
            if (form == payForm) return rows;
        }
        // emplace_back on a deque leaves references to earlier elements valid, so rows handed out
        // before stay usable.
        return forms_.emplace_back(payForm, TPayFormRows(payForm)).second;
    }

private:
    std::deque<std::pair<int, TPayFormRows>> forms_;  // a deque keeps the rows in place as forms are added
};

bool CalcSalary(const TEmployeeRecord& employee, const TAttendanceRecord& attendance, TPaymentRecord& payment,
                TDeductionRecord& deduction, TLayoutRows& layoutRows) {
    // A skipped or inactive employee has no tax left undetermined, so true is returned.
    if (!PrepareCalculation(employee, payment, deduction)) return true;
    // Works on copies, so a throw partway leaves the caller's records as they were.
    TPaymentRecord newPayment = payment;
    TDeductionRecord newDeduction = deduction;
    const bool taxDetermined =
        TSalaryCalculation(employee, attendance, newPayment, newDeduction, layoutRows.Of(employee.PayType)).Run();
    payment = newPayment;
    deduction = newDeduction;
    return taxDetermined;
}

}  // namespace

bool CalcSalary(const TEmployeeRecord& employee, const TAttendanceRecord& attendance, TPaymentRecord& payment,
                TDeductionRecord& deduction) {
    // A single call gets a fresh cache, so it reads the current layout.
    TLayoutRows layoutRows;
    return CalcSalary(employee, attendance, payment, deduction, layoutRows);
}

namespace {

// Returns whether the income tax was determined.
bool CommitSalaryColumn(int slot, const QList<TSalaryGridEntry>& entries, TLayoutRows& layoutRows) {
    const TEmployeeRecord& employee = Employees[slot];
    const TPayFormRows& rows = layoutRows.Of(employee.PayType);
    TAttendanceRecord attendance = Attendance[slot];
    TPaymentRecord payment = Payments[slot];
    TDeductionRecord deduction = Deductions[slot];
    attendance.Value[atScheduledDays] = PeriodHeader.ScheduledDays;
    attendance.Value[atScheduledHours] = PeriodHeader.ScheduledHours;
    // Done before the entries, so a variable row absent from the grid stays 0.
    ZeroVariableAmounts(payment, deduction);
    for (const TSalaryGridEntry& entry : entries) StoreGridEntry(entry, rows, attendance, payment, deduction);
    const bool taxDetermined = CalcSalary(employee, attendance, payment, deduction, layoutRows);
    // Written back only after every step above succeeded.
    Attendance[slot] = attendance;
    Payments[slot] = payment;
    Deductions[slot] = deduction;
    return taxDetermined;
}

}  // namespace

void SetIncomeTaxManual(const QList<int>& employeeSlots) {
    // The manual flag of a deduction slot sits at index slot + 1, as in FixedDeduction.
    for (int slot : employeeSlots) Deductions[slot].Manual[dsIncomeTax + 1] = true;
}

QString IncomeTaxBeyondTablesText(const QList<int>& employeeSlots) {
    QString text = QStringLiteral(
        "ファイル[%1]が無い為、｢社保控除後計｣の金額が[%2]の範囲を超える下記の社員の所得税が自動計算されません。\r"
        "ユーザーによる所得税の計算と入力が必要です。\r")
                       .arg(QString::fromUtf8(SalaryTaxBandsFileName), QString::fromUtf8(SalaryTaxTableFileName));
    // Beyond a screenful the names would push the box's buttons off the screen.
    const qsizetype listed = std::min<qsizetype>(employeeSlots.size(), IncomeTaxBeyondTablesListedNames);
    for (qsizetype i = 0; i < listed; ++i) {
        const TEmployeeRecord& employee = Employees[employeeSlots[i]];
        text += QStringLiteral("　%1　%2\r").arg(employee.Code.text(), employee.Name.text());
    }
    // 25 slots give 20 names and then ほか5名.
    if (employeeSlots.size() > listed) text += QStringLiteral("　ほか%1名\r").arg(employeeSlots.size() - listed);
    return text;
}

QString MissingSalaryTaxBandsText(const QString& programFolder) {
    return QStringLiteral("ファイル[%1]が見つかりません。\r"
                          "｢社保控除後計｣の金額が[%2]の範囲を超える社員の所得税は自動計算されず、手入力が必要になります。")
        .arg(programFolder + QString::fromUtf8(SalaryTaxBandsFileName), QString::fromUtf8(SalaryTaxTableFileName));
}

QList<int> CommitSalaryColumns(const std::function<QList<TSalaryGridEntry>(int slot)>& columnEntries) {
    // The snapshot is taken before any zeroing, so ZeroUnlessActive is undone too on a throw.
    TPeriodAmountsRollback rollback;
    TLayoutRows layoutRows;
    QList<int> taxUndetermined;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (ZeroUnlessActive(slot) != TSlotKind::Active) continue;
        if (!CommitSalaryColumn(slot, columnEntries(slot), layoutRows)) taxUndetermined.append(slot);
    }
    // Reached only when no slot threw; otherwise the destructor restores all three arrays.
    rollback.Commit();
    return taxUndetermined;
}

TPeriodAmountsRollback::TPeriodAmountsRollback()
    : attendance_(Attendance), payments_(Payments), deductions_(Deductions) {}

TPeriodAmountsRollback::~TPeriodAmountsRollback() {
    // Once Commit() has been called, the records stay as they are.
    if (committed_) return;
    Attendance = attendance_;
    Payments = payments_;
    Deductions = deductions_;
}
