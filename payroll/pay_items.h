#pragma once
// What the salary and the bonus calculation share: the numbers of the item labels and of the free items'
// flags, label look-ups, zeroing a record and a range-checked totals column.

#include "payroll/salary_calc.h"
#include "shared/common_settings.h"

#include <QString>

#include <cstring>

namespace pay_items {

// Numbers of the display labels in Settings.ItemLabels.
constexpr int FixedAllowance1Label = 27;
constexpr int VariableAllowance1Label = 30;
constexpr int FixedDeduction1Label = 33;
constexpr int VariableDeduction1Label = 36;
constexpr int Other1Label = 39;

// The Kazei and Syaho flags of the free items: 固定手当１-３, 変動手当１-３, 固定控除１-３, 変動控除１-３.
constexpr int FixedAllowanceFlag1 = 1;
constexpr int VariableAllowanceFlag1 = 4;
constexpr int FixedDeductionFlag1 = 7;
constexpr int VariableDeductionFlag1 = 10;

inline const QString& Label(int n) {
    return Settings.ItemLabels[n];
}

// The variable item (0..2) of a grid row's label among the three labels from firstLabel; -1 for none.
inline int VariableItemIndex(const QString& label, int firstLabel) {
    for (int i = 0; i < 3; ++i) {
        if (label == Label(firstLabel + i)) return i;
    }
    return -1;
}

template <typename Record>
void Zero(Record& record) {
    std::memset(static_cast<void*>(&record), 0, sizeof record);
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

}  // namespace pay_items
