/*
 * Maps a grid row's label to the slot it names in the attendance, payment or deduction records, or
 * to a place among the three その他 items, and reads the value stored there for one employee slot.
 * Labels of layout-named items are compared with ItemLabel, and the others with fixed strings.
 * VariableItemOfLabel narrows a payment or deduction slot to the three variable items.
 * ItemValueOfLabel picks the record array by group and gives 0 for a label it does not know.
 */
#include "payroll/core/calc/item_values.h"

#include "payroll/core/calc/pay_items.h"
#include "shared/core/period_data.h"

#include <utility>

namespace {

using namespace pay_items;

// Indexed by pay type minus one (1..3); IsBasicPayCaption checks all three.
const char* const BasicPayCaptions[] = {"基本給", "日給計", "時給計"};

// The place (0..2) of a slot among the three from firstSlot; -1 outside them.
int PlaceAmongThree(int slot, int firstSlot) {
    // With firstSlot 10, slot 12 gives 2 and slot 13 gives -1.
    return slot >= firstSlot && slot < firstSlot + 3 ? slot - firstSlot : -1;
}

}  // namespace

int AttendanceSlotOfLabel(const QString& label) {
    // The result is an offset from FirstAttendanceLabel, so label numbers and attendance slots
    // must run in the same order; the first match wins.
    for (int n = FirstAttendanceLabel; n <= LastAttendanceLabel; ++n) {
        if (label == ItemLabel(n)) return n - FirstAttendanceLabel;
    }
    return -1;
}

int PaymentSlotOfLabel(const QString& label) {
    // The fixed strings are tried before the layout labels, so a layout label equal to one of them
    // still resolves here.
    if (label == QStringLiteral("賞与") || IsBasicPayCaption(label)) return psBasicPay;
    if (label == QStringLiteral("役員報酬")) return psPositionAllowance;
    if (label == QStringLiteral("課税支給合計")) return psTaxableTotal;
    // Built once; the allowance entries rely on the three fixed and three variable allowances
    // being consecutive in both the label and the slot numbering.
    static const std::pair<int, int> labelled[] = {
        {PositionAllowanceLabel, psPositionAllowance},
        {FamilyAllowanceLabel, psFamilyAllowance},
        {FixedAllowance1Label, psFixedAllowance1},
        {FixedAllowance1Label + 1, psFixedAllowance1 + 1},
        {FixedAllowance1Label + 2, psFixedAllowance1 + 2},
        {NormalOvertimePayLabel, psNormalOvertimePay},
        {NightOvertimePayLabel, psNightOvertimePay},
        {HolidayOvertimePayLabel, psHolidayOvertimePay},
        {HolidayNightOvertimePayLabel, psHolidayNightOvertimePay},
        {TaxFreeCommuteLabel, psTaxFreeCommute},
        {TaxableCommuteLabel, psTaxableCommute},
        {VariableAllowance1Label, psVariableAllowance1},
        {VariableAllowance1Label + 1, psVariableAllowance1 + 1},
        {VariableAllowance1Label + 2, psVariableAllowance1 + 2},
        {AbsenceDeductionLabel, psAbsenceDeduction},
        {LatenessDeductionLabel, psLatenessDeduction},
    };
    for (const auto& [n, slot] : labelled) {
        if (label == ItemLabel(n)) return slot;
    }
    return -1;
}

int DeductionSlotOfLabel(const QString& label) {
    // The fixed names are tried first, so a free deduction whose label equals one of them resolves
    // to the fixed slot.
    static const std::pair<QString, int> named[] = {
        {QStringLiteral("健康保険料"), dsHealth},        {QStringLiteral("厚生年金保険"), dsPension},
        {QStringLiteral("厚生年金基金"), dsPensionFund}, {QStringLiteral("雇用保険料"), dsEmployment},
        {QStringLiteral("介護保険料"), dsCare},          {QStringLiteral("社会保険料計"), dsSocialTotal},
        {QStringLiteral("社保控除後計"), dsAfterSocial}, {QStringLiteral("所得税"), dsIncomeTax},
        {QStringLiteral("住民税"), dsResidentTax},
    };
    for (const auto& [name, slot] : named) {
        if (label == name) return slot;
    }
    for (int i = 0; i < 3; ++i) {
        // At the same i the fixed deduction is checked before the variable one.
        if (label == ItemLabel(FixedDeduction1Label + i)) return dsFixedDeduction1 + i;
        if (label == ItemLabel(VariableDeduction1Label + i)) return dsVariableDeduction1 + i;
    }
    return -1;
}

int OtherItemOfLabel(const QString& label) {
    for (int i = 0; i < 3; ++i) {
        // Returns a place 0..2, not a slot; ItemValueOfLabel adds psOther1.
        if (label == ItemLabel(Other1Label + i)) return i;
    }
    return -1;
}

int VariableItemOfLabel(TItemGroup group, const QString& label) {
    switch (group) {
    case igSikyu: return PlaceAmongThree(PaymentSlotOfLabel(label), psVariableAllowance1);
    case igKoujo: return PlaceAmongThree(DeductionSlotOfLabel(label), dsVariableDeduction1);
    case igSonota: return OtherItemOfLabel(label);
    // Attendance has no variable items.
    case igKintai: break;
    }
    return -1;
}

double ItemValueOfLabel(TItemGroup group, const QString& label, int slot) {
    switch (group) {
    case igKintai: {
        const int i = AttendanceSlotOfLabel(label);
        // A label it does not know reads as 0, the same as a stored zero.
        return i < 0 ? 0 : Attendance[slot].Value[i];
    }
    case igSikyu: {
        const int i = PaymentSlotOfLabel(label);
        return i < 0 ? 0 : Payments[slot].Amount[i];
    }
    case igKoujo: {
        const int i = DeductionSlotOfLabel(label);
        return i < 0 ? 0 : Deductions[slot].Amount[i];
    }
    case igSonota: {
        const int i = OtherItemOfLabel(label);
        // その他 is read from the payment record; StoreVariableAmount writes the same amount into
        // both records.
        return i < 0 ? 0 : Payments[slot].Amount[psOther1 + i];
    }
    }
    return 0;
}

QString BasicPayCaption(int payType) {
    // Pay type 2 gives 日給計; 0 or 4 gives an empty string.
    return payType >= 1 && payType <= 3 ? QString::fromUtf8(BasicPayCaptions[payType - 1]) : QString();
}

bool IsBasicPayCaption(const QString& label) {
    for (const char* caption : BasicPayCaptions) {
        if (label == QString::fromUtf8(caption)) return true;
    }
    return false;
}
