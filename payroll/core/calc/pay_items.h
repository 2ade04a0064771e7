#pragma once
// What the salary and the bonus calculation share: the numbers of the free items' flags, zeroing a record, the
// steps before a calculation and a grid commit, a range-checked totals column, and the item rules with the steps
// that both calculations take.

#include "payroll/core/calc/salary_calc.h"
#include "shared/core/common_settings.h"
#include "shared/core/item_layout.h"
#include "shared/core/period_data.h"

#include <QString>
#include <QStringList>

#include <cstring>
#include <functional>

namespace pay_items {

// The Kazei and Syaho flags of the free items: 固定手当１-３, 変動手当１-３, 固定控除１-３, 変動控除１-３.
constexpr int FixedAllowanceFlag1 = 1;
constexpr int VariableAllowanceFlag1 = 4;
constexpr int FixedDeductionFlag1 = 7;
constexpr int VariableDeductionFlag1 = 10;

template <typename Record>
void Zero(Record& record) {
    std::memset(static_cast<void*>(&record), 0, sizeof record);
}

// Whom a grid column's slot holds. A free slot has its attendance, payments and deductions zeroed, an
// employee who is not active his payments and deductions; neither is calculated.
enum class TSlotKind { Free, Inactive, Active };
inline TSlotKind ZeroUnlessActive(int slot) {
    if (!IsSlotInUse(slot)) {
        Zero(Attendance[slot]);
        Zero(Payments[slot]);
        Zero(Deductions[slot]);
        return TSlotKind::Free;
    }
    if (!IsEmployeeActive(slot)) {
        Zero(Payments[slot]);
        Zero(Deductions[slot]);
        return TSlotKind::Inactive;
    }
    return TSlotKind::Active;
}

// Whether an employee's records are calculated: in the years no longer calculated nothing changes, and an
// employee who is not active (休職, 退職, a free slot) gets his payment and deduction records zeroed, manual
// flags included; neither is calculated.
inline bool PrepareCalculation(const TEmployeeRecord& employee, TPaymentRecord& payment, TDeductionRecord& deduction) {
    if (IsLegacyYearData()) return false;
    if (!IsEmployeeActive(employee)) {
        Zero(payment);
        Zero(deduction);
        return false;
    }
    return true;
}

// Before a grid column is stored: the variable allowances and deductions and その他 start at 0, so that a row
// the layout no longer shows leaves nothing behind.
inline void ZeroVariableAmounts(TPaymentRecord& payment, TDeductionRecord& deduction) {
    for (int i = 0; i < 3; ++i) {
        payment.Amount[psVariableAllowance1 + i] = 0;
        payment.Amount[psOther1 + i] = 0;
        deduction.Amount[dsVariableDeduction1 + i] = 0;
        deduction.Amount[dsOther1 + i] = 0;
    }
}

// A totals column: whole yen, summed with the range check.
class TTotal {
public:
    void Add(int amount) { value_ = AddYen(value_, amount); }
    void Subtract(int amount) { value_ = SubtractYen(value_, amount); }
    int Value() const { return value_; }

private:
    int value_ = 0;
};

// The item rules of the salary and the bonus calculation of one employee: which items the layout of his pay
// form holds, which amounts are kept as entered by hand, and where each amount counts.
class TPayCalculation {
protected:
    // rows: those of the employee's pay form.
    TPayCalculation(const TEmployeeRecord& employee, TPaymentRecord& payment, TDeductionRecord& deduction,
                    const TPayFormRows& rows)
        : employee_(employee), payment_(payment), deduction_(deduction), rows_(rows) {}

    // Where a payment counts besides 支給合計.
    struct TPaymentCounts {
        bool Taxable;              // 課税支給合計
        bool OutsideSocialBase;    // the working sum E, taken off 社保算定合計
    };

    // Where a deduction counts besides 控除合計.
    struct TDeductionCounts {
        bool SocialInsurance;   // 社会保険料計, so it lowers the taxable amount
        bool SocialBase;        // taken off 社保算定合計
    };

    // A fixed or computed payment: outside the layout 0 and counted nowhere; in it the amount, kept when
    // its manual flag is set.
    void FixedPayment(int slot, const QString& label, TPaymentCounts counts, const std::function<int()>& amount) {
        int& stored = payment_.Amount[slot];
        if (!rows_.HasPayment(label)) {
            stored = 0;
            return;
        }
        if (!payment_.Manual[slot + 1]) stored = amount();
        CountPayment(stored, counts);
    }

    // An entered payment: outside the layout kept as it is but counted nowhere.
    void EnteredPayment(int slot, const QString& label, TPaymentCounts counts) {
        if (rows_.HasPayment(label)) CountPayment(payment_.Amount[slot], counts);
    }

    void CountPayment(int amount, TPaymentCounts counts) {
        total_.Add(amount);
        if (counts.Taxable) taxableTotal_.Add(amount);
        if (counts.OutsideSocialBase) outsideSocialBase_.Add(amount);
    }

    // A fixed or computed deduction: outside the layout 0 and counted nowhere; in it the amount, kept when
    // its manual flag is set.
    void FixedDeduction(int slot, const QString& name, TDeductionCounts counts, const std::function<int()>& amount) {
        int& stored = deduction_.Amount[slot];
        if (!rows_.HasDeduction(name)) {
            stored = 0;
            return;
        }
        if (!deduction_.Manual[slot + 1]) stored = amount();
        CountDeduction(stored, counts);
    }

    // An entered deduction: outside the layout kept as it is but counted nowhere.
    void EnteredDeduction(int slot, const QString& label, TDeductionCounts counts) {
        if (rows_.HasDeduction(label)) CountDeduction(deduction_.Amount[slot], counts);
    }

    void CountDeduction(int amount, TDeductionCounts counts) {
        deductionTotal_.Add(amount);
        if (counts.SocialInsurance) socialInsurance_.Add(amount);
        if (counts.SocialBase) socialBase_.Subtract(amount);
    }

    // The free items: Kazei makes them taxable (a payment) or lowers the taxable amount (a deduction); Syaho
    // keeps a payment in 社保算定合計, and takes a deduction off it.
    static TPaymentCounts FreeItemCounts(int flag) { return {Settings.Kazei[flag], !Settings.Syaho[flag]}; }
    static TDeductionCounts FreeDeductionCounts(int flag) { return {Settings.Kazei[flag], Settings.Syaho[flag]}; }

    // 固定手当１-３ from the employee record.
    void FixedAllowances() {
        for (int i = 0; i < 3; ++i) {
            FixedPayment(psFixedAllowance1 + i, ItemLabel(FixedAllowance1Label + i),
                         FreeItemCounts(FixedAllowanceFlag1 + i), [&] { return employee_.FixedAllowance[i + 1]; });
        }
    }

    // 変動手当１-３ as entered.
    void VariableAllowances() {
        for (int i = 0; i < 3; ++i) {
            EnteredPayment(psVariableAllowance1 + i, ItemLabel(VariableAllowance1Label + i),
                           FreeItemCounts(VariableAllowanceFlag1 + i));
        }
    }

    // Stores 課税支給合計 and 支給合計 once every payment is counted.
    void StorePaymentTotals() {
        payment_.Amount[psTaxableTotal] = taxableTotal_.Value();
        payment_.Amount[psTotal] = total_.Value();
    }

    // The five premiums, each the amount given when the employee is insured for it, else 0. 社保算定合計 starts
    // from 支給合計 without the payments outside it.
    struct TPremiumAmounts {
        std::function<int()> Health;
        std::function<int()> Pension;
        std::function<int()> PensionFund;
        std::function<int()> Employment;
        std::function<int()> Care;
    };
    void Premiums(const TPremiumAmounts& amounts) {
        socialBase_.Add(total_.Value());
        socialBase_.Subtract(outsideSocialBase_.Value());

        const TDeductionCounts premium{true, false};
        const TEmployeeRecord& e = employee_;
        FixedDeduction(dsHealth, QStringLiteral("健康保険料"), premium, [&] { return e.HealthInsured ? amounts.Health() : 0; });
        FixedDeduction(dsPension, QStringLiteral("厚生年金保険"), premium,
                       [&] { return e.PensionInsured ? amounts.Pension() : 0; });
        FixedDeduction(dsPensionFund, QStringLiteral("厚生年金基金"), premium,
                       [&] { return e.PensionFundMember ? amounts.PensionFund() : 0; });
        FixedDeduction(dsEmployment, QStringLiteral("雇用保険料"), premium,
                       [&] { return e.EmploymentInsured ? amounts.Employment() : 0; });
        FixedDeduction(dsCare, QStringLiteral("介護保険料"), premium, [&] { return e.CareInsured ? amounts.Care() : 0; });
    }

    // 固定控除１-３ from the employee record and 変動控除１-３ as entered.
    void FreeDeductions() {
        for (int i = 0; i < 3; ++i) {
            FixedDeduction(dsFixedDeduction1 + i, ItemLabel(FixedDeduction1Label + i),
                           FreeDeductionCounts(FixedDeductionFlag1 + i), [&] { return employee_.FixedDeduction[i + 1]; });
        }
        for (int i = 0; i < 3; ++i) {
            EnteredDeduction(dsVariableDeduction1 + i, ItemLabel(VariableDeduction1Label + i),
                             FreeDeductionCounts(VariableDeductionFlag1 + i));
        }
    }

    // Stores the deduction totals once 社保控除後計 is known.
    void StoreDeductionTotals(int afterSocial) {
        deduction_.Amount[dsSocialTotal] = socialInsurance_.Value();
        deduction_.Amount[dsAfterSocial] = afterSocial;
        deduction_.Amount[dsTotal] = deductionTotal_.Value();
        deduction_.Amount[dsSocialBase] = socialBase_.Value();
    }

    const TEmployeeRecord& employee_;
    TPaymentRecord& payment_;
    TDeductionRecord& deduction_;
    const TPayFormRows& rows_;

    TTotal taxableTotal_;        // 課税支給合計
    TTotal total_;               // 支給合計
    TTotal outsideSocialBase_;   // E
    TTotal socialInsurance_;     // 社会保険料計
    TTotal deductionTotal_;      // 控除合計
    TTotal socialBase_;          // 社保算定合計
};

}  // namespace pay_items
