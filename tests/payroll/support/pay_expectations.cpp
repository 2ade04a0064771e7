#include "payroll/support/pay_expectations.h"

#include "payroll/support/five_employees.h"
#include "shared/core/period_data.h"

#include <gtest/gtest.h>

void ExpectAmounts(const Amounts& payments, const Amounts& deductions, int slot) {
    for (const auto& [index, amount] : payments) {
        EXPECT_EQ(Payments[slot].Amount[index], amount) << "payment slot " << index;
    }
    for (const auto& [index, amount] : deductions) {
        EXPECT_EQ(Deductions[slot].Amount[index], amount) << "deduction slot " << index;
    }
}

void ExpectFiveEmployeesPay() {
    using namespace five_employees;
    for (const THandComputedPay& pay : HandComputedPay()) {
        SCOPED_TRACE(pay.Slot);
        ExpectAmounts(pay.Payments, pay.Deductions, pay.Slot);
    }
    EXPECT_TRUE(Deductions[5].Manual[dsHealth + 1]);
    EXPECT_FALSE(Deductions[OnLeaveSlot].Manual[dsIncomeTax + 1]);
}
