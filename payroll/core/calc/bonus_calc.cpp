#include "payroll/core/calc/bonus_calc.h"

#include "payroll/core/calc/income_tax.h"
#include "payroll/core/calc/pay_items.h"
#include "shared/core/rounding.h"
#include "shared/core/year_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

Array1<bool, SlotCount> BonusTaxAuto = [] {
    Array1<bool, SlotCount> flags{};
    for (int slot = 1; slot <= SlotCount; ++slot) flags[slot] = true;  // nothing to ask before a calculation
    return flags;
}();

namespace {

using namespace pay_items;

// The fixed labels of the two entered bonus items.
const QString BonusLabel = QStringLiteral("賞与");
const QString DirectorsPayLabel = QStringLiteral("役員報酬");

constexpr int FirstBonusPeriod = 13;
constexpr int LastBonusPeriod = 15;
constexpr int December = 12;
constexpr int TaxRatioLimit = 10;  // a bonus above ten times the previous month's pay is taxed otherwise

// ---- reading other periods from disk ----

// The first slot of a block whose employee is id; 0 for none.
int SlotOfId(const TPeriodBlock& block, const QString& id) {
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (block.Employees[slot].Id.text() == id) return slot;
    }
    return 0;
}

// ---- the health-insurance cap ----

bool IsJanuaryToMarch(int month) {
    return month >= 1 && month <= 3;
}

bool IsAprilToDecember(int month) {
    return month >= 4 && month <= December;
}

// Payment month and day of the bonus of period (13..15) in a year header; 0 for any other period.
int BonusMonth(const TYearFileHeader& header, int period) {
    return period >= FirstBonusPeriod && period <= LastBonusPeriod ? header.BonusMonth[period - 12] : 0;
}

int BonusDay(const TYearFileHeader& header, int period) {
    return period >= FirstBonusPeriod && period <= LastBonusPeriod ? header.BonusDay[period - 12] : 0;
}

// True when the other bonus of the open year is paid on or before the open one: an earlier month, or the
// same month on a day not after.
bool PaidOnOrBeforeOpenBonus(int period) {
    const int month = BonusMonth(YearHeader, period);
    const int openMonth = BonusMonth(YearHeader, CurrentSel.Period);
    const bool dayNotAfter = BonusDay(YearHeader, period) <= BonusDay(YearHeader, CurrentSel.Period);
    return month < openMonth || (month == openMonth && dayNotAfter);
}

// The earlier bonuses of the health-insurance year of the open bonus.
int HealthYearBonusTotal(const QString& id) {
    int total = 0;
    const bool yearBeganLastYear = IsJanuaryToMarch(BonusMonth(YearHeader, CurrentSel.Period));
    if (yearBeganLastYear) {
        const QString previousYear = PrevYearDataFileName();
        if (QFileInfo::exists(previousYear)) {
            const TYearFileHeader header = ReadYearFileHeader(previousYear);
            for (int period = FirstBonusPeriod; period <= LastBonusPeriod; ++period) {
                if (!IsJanuaryToMarch(BonusMonth(header, period))) AddPeriodBonusTotal(total, previousYear, period, id);
            }
        }
    }
    for (int period = FirstBonusPeriod; period <= LastBonusPeriod; ++period) {
        if (period == CurrentSel.Period || !PaidOnOrBeforeOpenBonus(period)) continue;
        const int month = BonusMonth(YearHeader, period);
        const bool otherInsuranceYear = yearBeganLastYear ? IsAprilToDecember(month) : IsJanuaryToMarch(month);
        if (!otherInsuranceYear) AddPeriodBonusTotal(total, CurrentSel.Path, period, id);
    }
    return total;
}

// ---- the calculation ----

// A premium of a standard amount at a rate in percent, the product in extended precision.
int BonusPremium(int standardAmount, long double ratePercent) {
    return RoundPremium049(static_cast<double>(standardAmount * ratePercent / 100));
}

class TBonusCalculation : TPayCalculation {
public:
    TBonusCalculation(const TEmployeeRecord& employee, TPaymentRecord& payment, TDeductionRecord& deduction)
        : TPayCalculation(employee, payment, deduction) {}

    // True when the income tax was determined automatically.
    bool Run() {
        CalcPayments();
        CalcPremiums();
        CalcFreeDeductions();
        return CalcIncomeTax();
    }

private:
    void CalcPayments() {
        const TPaymentCounts taxable{true, false};
        EnteredPayment(psBasicPay, BonusLabel, taxable);
        EnteredPayment(psPositionAllowance, DirectorsPayLabel, taxable);
        for (int i = 0; i < 3; ++i) {
            FixedPayment(psFixedAllowance1 + i, Label(FixedAllowance1Label + i), FreeItemCounts(FixedAllowanceFlag1 + i),
                         [&] { return employee_.FixedAllowance[i + 1]; });
        }
        for (int i = 0; i < 3; ++i) {
            EnteredPayment(psVariableAllowance1 + i, Label(VariableAllowance1Label + i),
                           FreeItemCounts(VariableAllowanceFlag1 + i));
        }
        payment_.Amount[psTaxableTotal] = taxableTotal_.Value();
        payment_.Amount[psTotal] = total_.Value();
    }

    // Employment insurance on 支給合計 without the directors' remuneration.
    int EmploymentPremium() const {
        const int base = SubtractYen(total_.Value(), payment_.Amount[psPositionAllowance]);
        return RoundPremium0499(static_cast<double>(static_cast<long double>(base) * PeriodHeader.EmploymentRate / 100));
    }

    // The standard bonus amounts (whole thousands of yen), their caps and the five premiums.
    void CalcPremiums() {
        socialBase_.Add(total_.Value());
        socialBase_.Subtract(outsideSocialBase_.Value());

        const int standardBonus = taxableTotal_.Value() / 1000 * 1000;
        const int health = CapHealthBonusBase(standardBonus, employee_.Id.text());
        const int pension = std::min(standardBonus, PensionBonusCap);

        const TDeductionCounts premium{true, false};
        const TEmployeeRecord& e = employee_;
        const TPeriodHeader& rates = PeriodHeader;
        FixedDeduction(dsHealth, QStringLiteral("健康保険料"), premium,
                       [&] { return e.HealthInsured ? BonusPremium(health, rates.HealthRate) : 0; });
        FixedDeduction(dsPension, QStringLiteral("厚生年金保険"), premium,
                       [&] { return e.PensionInsured ? BonusPremium(pension, rates.PensionRate) : 0; });
        FixedDeduction(dsPensionFund, QStringLiteral("厚生年金基金"), premium,
                       [&] { return e.PensionFundMember ? BonusPremium(pension, rates.PensionFundRate) : 0; });
        FixedDeduction(dsEmployment, QStringLiteral("雇用保険料"), premium,
                       [&] { return e.EmploymentInsured ? EmploymentPremium() : 0; });
        // The care premium is the rounded joint premium less the health premium as it stands.
        FixedDeduction(dsCare, QStringLiteral("介護保険料"), premium, [&] {
            if (!e.CareInsured) return 0;
            const long double jointRate = static_cast<long double>(rates.HealthRate) + rates.CareRate;
            return SubtractYen(BonusPremium(health, jointRate), deduction_.Amount[dsHealth]);
        });
    }

    void CalcFreeDeductions() {
        for (int i = 0; i < 3; ++i) {
            FixedDeduction(dsFixedDeduction1 + i, Label(FixedDeduction1Label + i),
                           FreeDeductionCounts(FixedDeductionFlag1 + i), [&] { return employee_.FixedDeduction[i + 1]; });
        }
        for (int i = 0; i < 3; ++i) {
            EnteredDeduction(dsVariableDeduction1 + i, Label(VariableDeduction1Label + i),
                             FreeDeductionCounts(VariableDeductionFlag1 + i));
        }
    }

    // The tax from the previous month's pay, unless there was none or the bonus exceeds ten times it.
    bool CalcIncomeTax() {
        const int afterSocial = SubtractYen(taxableTotal_.Value(), socialInsurance_.Value());
        bool automatic = true;
        FixedDeduction(dsIncomeTax, QStringLiteral("所得税"), {false, false}, [&] {
            const int previousMonth = ReadOtherPeriodDeduction(BonusMonth(YearHeader, CurrentSel.Period) - 1,
                                                               employee_.Id.text());
            if (previousMonth == 0 || afterSocial > static_cast<long long>(TaxRatioLimit) * previousMonth) {
                automatic = false;
                return 0;
            }
            return CalcBonusIncomeTax(previousMonth, afterSocial, employee_.TaxColumn, employee_.TaxDependants);
        });

        StoreDeductionTotals(afterSocial);
        return automatic;
    }

};

// Stores one grid row of a bonus column by its label.
void StoreBonusGridEntry(const TSalaryGridEntry& entry, int payForm, TPaymentRecord& payment,
                         TDeductionRecord& deduction) {
    const int amount = TruncEps(entry.Value);
    if (entry.Label == BonusLabel) payment.Amount[psBasicPay] = amount;
    if (entry.Label == DirectorsPayLabel) payment.Amount[psPositionAllowance] = amount;
    StoreVariableAmount(entry, payForm, payment, deduction);
}

}  // namespace

int ReadOtherPeriodDeduction(int month, const QString& id) {
    QString path = CurrentSel.Path;
    int period = month;
    if (month < 1) {
        path = PrevYearDataFileName();
        period = December;
    }
    if (!QFileInfo::exists(path)) return 0;
    const auto block = ReadPeriodBlock(path, period);
    const int slot = SlotOfId(*block, id);
    return slot == 0 ? 0 : block->Deductions[slot].Amount[dsAfterSocial];
}

void AddPeriodBonusTotal(int& total, const QString& path, int period, const QString& id) {
    const auto block = ReadPeriodBlock(path, period);
    const int slot = SlotOfId(*block, id);
    if (slot != 0) total = AddYen(total, block->Payments[slot].Amount[psTaxableTotal]);
}

int CapHealthBonusBase(int standardBonus, const QString& id) {
    const long long earlier = HealthYearBonusTotal(id);
    if (earlier > HealthBonusYearCap) return 0;
    if (earlier + standardBonus > HealthBonusYearCap) return static_cast<int>(HealthBonusYearCap - earlier);
    return standardBonus;
}

bool CalcBonus(const TEmployeeRecord& employee, TPaymentRecord& payment, TDeductionRecord& deduction) {
    if (IsLegacyYearData()) return true;
    if (employee.Status != 1) {
        Zero(payment);
        Zero(deduction);
        return true;
    }
    TPaymentRecord newPayment = payment;
    TDeductionRecord newDeduction = deduction;
    const bool automatic = TBonusCalculation(employee, newPayment, newDeduction).Run();
    payment = newPayment;
    deduction = newDeduction;
    return automatic;
}

bool CalcBonus(int slot) {
    return CalcBonus(Employees[slot], Payments[slot], Deductions[slot]);
}

void CommitBonusColumn(int slot, const QList<TSalaryGridEntry>& entries) {
    const TSlotKind kind = ZeroUnlessActive(slot);
    if (kind == TSlotKind::Inactive) BonusTaxAuto[slot] = true;
    if (kind != TSlotKind::Active) return;
    const TEmployeeRecord& employee = Employees[slot];
    TPaymentRecord payment = Payments[slot];
    TDeductionRecord deduction = Deductions[slot];
    payment.Amount[psBasicPay] = 0;
    payment.Amount[psPositionAllowance] = 0;
    for (int i = 0; i < 3; ++i) {
        payment.Amount[psVariableAllowance1 + i] = 0;
        payment.Amount[psOther1 + i] = 0;
        deduction.Amount[dsVariableDeduction1 + i] = 0;
        deduction.Amount[dsOther1 + i] = 0;
    }
    for (const TSalaryGridEntry& entry : entries) StoreBonusGridEntry(entry, employee.PayType, payment, deduction);
    const bool automatic = CalcBonus(employee, payment, deduction);
    Payments[slot] = payment;
    Deductions[slot] = deduction;
    BonusTaxAuto[slot] = automatic;
}

void CommitBonusColumns(const std::function<QList<TSalaryGridEntry>(int slot)>& columnEntries) {
    TPeriodAmountsRollback rollback;
    const Array1<bool, SlotCount> taxAutoBefore = BonusTaxAuto;
    try {
        for (int slot = 1; slot <= SlotCount; ++slot) CommitBonusColumn(slot, columnEntries(slot));
    } catch (...) {
        BonusTaxAuto = taxAutoBefore;
        throw;
    }
    rollback.Commit();
}

QList<int> SlotsWithoutAutoBonusTax() {
    QList<int> undetermined;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (!Employees[slot].Id.isEmpty() && !BonusTaxAuto[slot]) undetermined.append(slot);
    }
    return undetermined;
}

void SetBonusIncomeTaxManual(const QList<int>& employeeSlots) {
    for (int slot : employeeSlots) Deductions[slot].Manual[dsIncomeTax + 1] = true;
}
