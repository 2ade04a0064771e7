#include "payroll/core/calc/income_tax_by_hand.h"

#include "shared/core/period_data.h"

#include <QHash>
#include <QString>

namespace {

// The employee of a slot and his pay in the open period.
struct TEmployeePay {
    QString Path;
    int Period = 0;
    QString EmployeeId;
    int Pay = 0;  // 社保控除後計, the amount the tax is taken for
    bool operator==(const TEmployeePay&) const = default;
};

TEmployeePay EmployeePayOf(int slot) {
    return {CurrentSel.Path, CurrentSel.Period, Employees[slot].Id.text(), Deductions[slot].Amount[dsAfterSocial]};
}

// By slot, what the clerk declined hand entry for.
QHash<int, TEmployeePay> Declined;

}  // namespace

QList<int> SlotsToAskTaxByHand(const QList<int>& undeterminedSlots) {
    QList<int> toAsk;
    for (int slot : undeterminedSlots) {
        const auto declined = Declined.constFind(slot);
        if (declined == Declined.constEnd() || *declined != EmployeePayOf(slot)) toAsk.append(slot);
    }
    return toAsk;
}

void DeclineTaxByHand(const QList<int>& employeeSlots) {
    for (int slot : employeeSlots) Declined.insert(slot, EmployeePayOf(slot));
}
