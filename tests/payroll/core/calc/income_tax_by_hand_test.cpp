// The question on entering by hand a month's income tax that the shipped tables do not reach: asked once for an
// employee and his pay.

#include "payroll/core/calc/income_tax_by_hand.h"

#include "shared/core/period_data.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

void Hire(int slot, const char* id, int pay) {
    Employees[slot].Id.setText(QString::fromLatin1(id));
    Deductions[slot].Amount[dsAfterSocial] = pay;
}

TEST(IncomeTaxByHand, ADeclinedQuestionComesAgainOnlyWhenTheEmployeeOrHisPayOrThePeriodChanges) {
    ClearPeriodRecords();
    CurrentSel.Path = QStringLiteral("/data/令和08年給与･賞与.dat");
    CurrentSel.Period = 7;
    Hire(1, "260701_000001", 2300000);
    Hire(2, "260701_000002", 2400000);
    Hire(3, "260701_000003", 2500000);
    EXPECT_EQ(SlotsToAskTaxByHand({1, 2, 3}), QList<int>({1, 2, 3}));

    // Asked and declined for 1 and 2; 3 was not asked (the form asks about its own employee only).
    DeclineTaxByHand({1, 2});
    EXPECT_EQ(SlotsToAskTaxByHand({1, 2, 3}), QList<int>({3}));
    EXPECT_EQ(SlotsToAskTaxByHand({1}), QList<int>());

    const struct {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
        QList<int> asked;  // of slots 1 and 2
    } changes[] = {
        {"his pay", [] { Deductions[1].Amount[dsAfterSocial] = 2310000; },
         [] { Deductions[1].Amount[dsAfterSocial] = 2300000; }, {1}},
        {"another employee in the slot", [] { Employees[1].Id.setText(QStringLiteral("260801_000009")); },
         [] { Employees[1].Id.setText(QStringLiteral("260701_000001")); }, {1}},
        {"another month", [] { CurrentSel.Period = 8; }, [] { CurrentSel.Period = 7; }, {1, 2}},
        {"another year's file", [] { CurrentSel.Path = QStringLiteral("/data/令和09年給与･賞与.dat"); },
         [] { CurrentSel.Path = QStringLiteral("/data/令和08年給与･賞与.dat"); }, {1, 2}},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(SlotsToAskTaxByHand({1, 2}), c.asked);
        c.undo();
        EXPECT_EQ(SlotsToAskTaxByHand({1, 2}), QList<int>());  // back as declined: still declined
    }

    // Declined again at a new pay: the new pay is the one not to ask about.
    Deductions[1].Amount[dsAfterSocial] = 2310000;
    DeclineTaxByHand({1});
    EXPECT_EQ(SlotsToAskTaxByHand({1}), QList<int>());
    Deductions[1].Amount[dsAfterSocial] = 2300000;
    EXPECT_EQ(SlotsToAskTaxByHand({1}), QList<int>({1}));
}

}  // namespace
