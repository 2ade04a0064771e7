#pragma once
// Where the value of a labelled pay item lives in an employee's period records, for the grid, the detail entry
// form and the payslips alike. Each group looks a label up among its own items only: an allowance and a
// deduction may bear the same label.

#include "shared/core/item_layout.h"

#include <QString>

// The attendance slot (0..14) of one of the 15 attendance labels; -1 for none.
int AttendanceSlotOfLabel(const QString& label);

// The payment slot of a label: the basic pay under any of its captions and 賞与 (slot 0), 役員報酬 (1) and
// 課税支給合計 (17) by their fixed names, every other payment item by its current label; -1 for none.
int PaymentSlotOfLabel(const QString& label);

// The deduction slot of a label: the premiums, totals and taxes by their fixed names, the fixed and variable
// deductions by their current labels; -1 for none.
int DeductionSlotOfLabel(const QString& label);

// その他１-３ (0..2) of a label; -1 for none. They are kept in the payment record (from psOther1) and in the
// deduction record (from dsOther1) alike.
int OtherItemOfLabel(const QString& label);

// The value that a row of the group labelled so shows for the slot: その他 from the payment record; 0 for a label
// that names nothing of the group.
double ItemValueOfLabel(TItemGroup group, const QString& label, int slot);

// The caption of the basic pay row by pay type: "基本給" (1 月給), "日給計" (2 日給), "時給計" (3 時間給); empty for
// another pay type.
QString BasicPayCaption(int payType);

// True for "基本給", "日給計" and "時給計".
bool IsBasicPayCaption(const QString& label);
