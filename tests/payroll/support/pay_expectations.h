#pragma once
// Checks of the records against pay worked out by hand.

#include "payroll/support/pay_forms.h"

// The amounts of the slot's payment and deduction records.
void ExpectAmounts(const Amounts& payments, const Amounts& deductions, int slot = 1);

// Every amount of five_employees::HandComputedPay() in Payments and Deductions, and the manual flags that the
// month keeps (the fifth employee's health premium) or drops (the one on leave).
void ExpectFiveEmployeesPay();
