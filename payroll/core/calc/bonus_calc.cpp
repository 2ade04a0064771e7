/*
 * Computes the payslip of a bonus period for each employee slot: the entered bonus and directors'
 * pay with the allowances, premiums on the standard bonus amounts with their caps, and the income
 * tax taken from the previous month's pay. TBonusCalculation runs its steps in a fixed order, each
 * later step reading totals stored by the earlier ones. The health cap reads saved period blocks
 * of the open and previous yearly files to total the earlier bonuses of the insurance year.
 * CalcBonus works on copies and writes back only after Run returns. CommitBonusColumns snapshots
 * BonusTaxAuto so that a throw leaves both the records and the flags unchanged.
 */
#include "payroll/core/calc/bonus_calc.h"

#include "payroll/core/calc/income_tax.h"
#include "payroll/core/calc/pay_items.h"
#include "payroll/core/main_window/main_window_logic.h"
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
    // Starting at true means a slot that was never calculated is not listed by
    // SlotsWithoutAutoBonusTax.
    for (int slot = 1; slot <= SlotCount; ++slot) flags[slot] = true;  // nothing to ask before a calculation
    return flags;
}();

namespace {

using namespace pay_items;

// The fixed labels of the two entered bonus items.
const QString BonusLabel = QStringLiteral("賞与");
const QString DirectorsPayLabel = QStringLiteral("役員報酬");

constexpr int TaxRatioLimit = 10;  // a bonus above ten times the previous month's pay is taxed otherwise

// ---- the health-insurance cap ----

bool IsJanuaryToMarch(int month) {
    return month >= 1 && month <= 3;
}

bool IsAprilToDecember(int month) {
    return month >= 4 && month <= December;
}

// True when the other bonus of the open year is paid on or before the open one: an earlier month, or the
// same month on a day not after.
bool PaidOnOrBeforeOpenBonus(int period) {
    // Example: with the open bonus on 10 July, another bonus on 10 July counts as paid on or
    // before it, and one on 20 July does not.
    const int month = BonusMonth(YearHeader, period);
    const int openMonth = OpenPeriodMonth();
    const bool dayNotAfter = BonusDay(YearHeader, period) <= BonusDay(YearHeader, CurrentSel.Period);
    return month < openMonth || (month == openMonth && dayNotAfter);
}

// The earlier bonuses of the health-insurance year of the open bonus.
int HealthYearBonusTotal(const QString& id) {
    int total = 0;
    // A bonus in January to March belongs to the insurance year that began in April of the
    // previous calendar year, so the previous year's file is also searched.
    const bool yearBeganLastYear = IsJanuaryToMarch(OpenPeriodMonth());
    if (yearBeganLastYear) {
        const QString previousYear = PrevYearDataFileName();
        if (QFileInfo::exists(previousYear)) {
            const TYearFileHeader header = ReadYearFileHeader(previousYear);
            for (int period = FirstBonusPeriod; period <= PeriodCount; ++period) {
                // The previous year's January-to-March bonuses belong to the insurance year before
                // and are skipped.
                if (!IsJanuaryToMarch(BonusMonth(header, period))) AddPeriodBonusTotal(total, previousYear, period, id);
            }
        }
    }
    for (int period = FirstBonusPeriod; period <= PeriodCount; ++period) {
        if (period == CurrentSel.Period || !PaidOnOrBeforeOpenBonus(period)) continue;
        const int month = BonusMonth(YearHeader, period);
        // Example: with the open bonus in December, a March bonus is excluded and a July bonus
        // counts. With the open bonus in February, this file's April-to-December bonuses are
        // excluded.
        const bool otherInsuranceYear = yearBeganLastYear ? IsAprilToDecember(month) : IsJanuaryToMarch(month);
        if (!otherInsuranceYear) AddPeriodBonusTotal(total, CurrentSel.Path, period, id);
    }
    return total;
}

// ---- the calculation ----

// A premium of a standard amount at a rate in percent, the product in extended precision.
int BonusPremium(int standardAmount, long double ratePercent) {
    // The product is formed in long double before it is narrowed. Example: 500000 at 5.0 percent
    // gives 25000.
    return RoundPremium049(static_cast<double>(standardAmount * ratePercent / 100));
}

class TBonusCalculation : TPayCalculation {
public:
    TBonusCalculation(const TEmployeeRecord& employee, TPaymentRecord& payment, TDeductionRecord& deduction,
                      const TPayFormRows& rows)
        : TPayCalculation(employee, payment, deduction, rows) {}

    // True when the income tax was determined automatically.
    bool Run() {
        // The premiums read taxableTotal_, stored by CalcPayments, and the tax reads the social
        // insurance total, so this order is required.
        CalcPayments();
        CalcPremiums();
        FreeDeductions();
        return CalcIncomeTax();
    }

private:
    void CalcPayments() {
        const TPaymentCounts taxable{true, false};
        EnteredPayment(psBasicPay, BonusLabel, taxable);
        EnteredPayment(psPositionAllowance, DirectorsPayLabel, taxable);
        FixedAllowances();
        VariableAllowances();
        StorePaymentTotals();
    }

    // Employment insurance on 支給合計 without the directors' remuneration.
    int EmploymentPremium() const {
        // The base excludes 役員報酬. Example: a total of 800000 with 300000 of it directors' pay is
        // charged on 500000.
        const int base = SubtractYen(total_.Value(), payment_.Amount[psPositionAllowance]);
        return RoundPremium0499(static_cast<double>(static_cast<long double>(base) * PeriodHeader.EmploymentRate / 100));
    }

    // The standard bonus amounts (whole thousands of yen), their caps and the five premiums.
    void CalcPremiums() {
        // Integer division truncates to whole thousands. Example: 1,234,567 becomes 1,234,000.
        const int standardBonus = taxableTotal_.Value() / 1000 * 1000;
        const int health = CapHealthBonusBase(standardBonus, employee_.Id.text());
        // Example: a standard bonus of 1,800,000 is charged for pension on 1,500,000.
        const int pension = std::min(standardBonus, PensionBonusCap);
        const TPeriodHeader& rates = PeriodHeader;
        Premiums({
            .Health = [&] { return BonusPremium(health, rates.HealthRate); },
            .Pension = [&] { return BonusPremium(pension, rates.PensionRate); },
            .PensionFund = [&] { return BonusPremium(pension, rates.PensionFundRate); },
            .Employment = [&] { return EmploymentPremium(); },
            // The care premium is the rounded joint premium less the health premium as it stands.
            .Care = [&] {
                // The two rates are summed in long double so that the joint premium is rounded
                // once.
                const long double jointRate = static_cast<long double>(rates.HealthRate) + rates.CareRate;
                return SubtractYen(BonusPremium(health, jointRate), deduction_.Amount[dsHealth]);
            },
        });
    }

    // The tax from the previous month's pay, unless there was none or the bonus exceeds ten times it.
    bool CalcIncomeTax() {
        const int afterSocial = SubtractYen(taxableTotal_.Value(), socialInsurance_.Value());
        bool automatic = true;
        FixedDeduction(dsIncomeTax, QStringLiteral("所得税"), {false, false}, [&] {
            // For a January bonus the month becomes 0, which ReadOtherPeriodDeduction reads as
            // December of the previous year's file.
            const int previousMonth = ReadOtherPeriodDeduction(OpenPeriodMonth() - 1, employee_.Id.text());
            // Widening to long long keeps ten times a large monthly pay from overflowing int.
            // Example: with a previous month of 300000 the limit is 3,000,000, so 3,000,001 leaves
            // the tax for the user.
            if (previousMonth == 0 || afterSocial > static_cast<long long>(TaxRatioLimit) * previousMonth) {
                automatic = false;
                return 0;
            }
            return CalcBonusIncomeTax(previousMonth, afterSocial, employee_.TaxColumn, employee_.TaxDependants);
        });

        // The deduction totals are stored from the same after-social amount that the tax was taken
        // on.
        StoreDeductionTotals(afterSocial);
        return automatic;
    }

};

// Stores one grid row of a bonus column by its group and label.
void StoreBonusGridEntry(const TSalaryGridEntry& entry, const TPayFormRows& rows, TPaymentRecord& payment,
                         TDeductionRecord& deduction) {
    if (entry.Group == igSikyu) {
        // Amounts are truncated to yen, and only payment-group rows can set 賞与 and 役員報酬.
        const int amount = TruncEps(entry.Value);
        if (entry.Label == BonusLabel) payment.Amount[psBasicPay] = amount;
        if (entry.Label == DirectorsPayLabel) payment.Amount[psPositionAllowance] = amount;
    }
    // Every entry, whatever its group, is also offered to the variable-amount rows.
    StoreVariableAmount(entry, rows, payment, deduction);
}

}  // namespace

int ReadOtherPeriodDeduction(int month, const QString& id) {
    const TEmployeeInMonth found = ReadEmployeeInMonth(month, id);
    // Slot 0 means no slot of that month holds the id.
    return found.Slot == 0 ? 0 : found.Block->Deductions[found.Slot].Amount[dsAfterSocial];
}

void AddPeriodBonusTotal(int& total, const QString& path, int period, const QString& id) {
    const auto block = ReadPeriodBlock(path, period);
    const int slot = SlotOfId(*block, id);
    // Only the first slot holding the id is added; a block without the id adds nothing.
    if (slot != 0) total = AddYen(total, block->Payments[slot].Amount[psTaxableTotal]);
}

int CapHealthBonusBase(int standardBonus, const QString& id) {
    const long long earlier = HealthYearBonusTotal(id);
    // Example: if earlier bonuses total 5,000,000 and the standard bonus is 1,000,000, then
    // 730,000 is allowed. Once the earlier bonuses exceed the cap, nothing is allowed.
    if (earlier > HealthBonusYearCap) return 0;
    if (earlier + standardBonus > HealthBonusYearCap) return static_cast<int>(HealthBonusYearCap - earlier);
    return standardBonus;
}

bool CalcBonus(const TEmployeeRecord& employee, TPaymentRecord& payment, TDeductionRecord& deduction) {
    // When PrepareCalculation has already settled the records, the tax counts as determined.
    if (!PrepareCalculation(employee, payment, deduction)) return true;
    // Working on copies means an exception during Run leaves the caller's records untouched.
    TPaymentRecord newPayment = payment;
    TDeductionRecord newDeduction = deduction;
    const bool automatic = TBonusCalculation(employee, newPayment, newDeduction, TPayFormRows(employee.PayType)).Run();
    payment = newPayment;
    deduction = newDeduction;
    return automatic;
}

void CommitBonusColumn(int slot, const QList<TSalaryGridEntry>& entries) {
    const TSlotKind kind = ZeroUnlessActive(slot);
    // An inactive slot is marked determined; a free slot returns with its flag unchanged.
    if (kind == TSlotKind::Inactive) BonusTaxAuto[slot] = true;
    if (kind != TSlotKind::Active) return;
    const TEmployeeRecord& employee = Employees[slot];
    TPaymentRecord payment = Payments[slot];
    TDeductionRecord deduction = Deductions[slot];
    // Clearing these amounts first means an item missing from the grid does not keep its old
    // amount.
    payment.Amount[psBasicPay] = 0;
    payment.Amount[psPositionAllowance] = 0;
    ZeroVariableAmounts(payment, deduction);
    const TPayFormRows rows(employee.PayType);
    for (const TSalaryGridEntry& entry : entries) StoreBonusGridEntry(entry, rows, payment, deduction);
    const bool automatic = CalcBonus(employee, payment, deduction);
    Payments[slot] = payment;
    Deductions[slot] = deduction;
    BonusTaxAuto[slot] = automatic;
}

void CommitBonusColumns(const std::function<QList<TSalaryGridEntry>(int slot)>& columnEntries) {
    TPeriodAmountsRollback rollback;
    // The flags are snapshotted here and restored in the catch block below, alongside the rollback
    // of the period amounts.
    const Array1<bool, SlotCount> taxAutoBefore = BonusTaxAuto;
    try {
        for (int slot = 1; slot <= SlotCount; ++slot) CommitBonusColumn(slot, columnEntries(slot));
    } catch (...) {
        BonusTaxAuto = taxAutoBefore;
        throw;
    }
    // The rollback is committed only after every slot has succeeded.
    rollback.Commit();
}

QString BonusTaxNotComputedText() {
    return QStringLiteral("下記の何れかの例外に該当する為、所得税が自動計算されません。\r"
                          "ユーザーによる所得税の計算と入力が必要です。\r"
                          "　１．前月中に給与の支払いが無い。\r"
                          "　２．今回支給の｢社保控除後計｣の金額が、前月中の給与等の金額\r"
                          "　　　(社会保険控除後)の10倍を超えている。\r");
}

QList<int> SlotsWithoutAutoBonusTax() {
    QList<int> undetermined;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        // Slots not in use are skipped even if their flag is false.
        if (IsSlotInUse(slot) && !BonusTaxAuto[slot]) undetermined.append(slot);
    }
    return undetermined;
}
