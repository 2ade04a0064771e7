// The transfer list: the active employees paid by transfer with their accounts and net pays, thirty a page.

#include "payroll_print/core/transfer_list_data.h"
#include "payroll_print/core/print_kinds.h"

#include "shared/core/period_data.h"

#include "payroll_print/support/report_fixture_support.h"

namespace {

// The figures are chosen so that total payment, minus total deduction, plus the psOther1+2 amount
// comes to net. For 250000 that is 252000 − 3000 + 1000. The expectations on NetPay and NetPayText
// rely on this sum.
void putTransferEmployee(int slot, int net) {
    // The prefix "260401_11" keeps these ids apart from the roster test's "260401_12…".
    const QByteArray id = "260401_11" + QByteArray::number(slot).rightJustified(4, '0');
    putEmployee(slot, id.constData(), "振込社員");
    Payments[slot].Amount[psTotal] = net + 2000;
    Deductions[slot].Amount[dsTotal] = 3000;
    Payments[slot].Amount[psOther1 + 2] = 1000;
}

class TransferListTest : public ReportTest {
protected:
    void SetUp() override {
        // Runs first because the base SetUp resets CurrentSel and the year header; the values
        // below would otherwise be lost.
        ReportTest::SetUp();
        CurrentSel.Era = QStringLiteral("平成");
        CurrentSel.Year = 31;
        CurrentSel.Period = 13;
        YearHeader.BonusMonth[1] = 7;
    }
};

}  // namespace

TEST_F(TransferListTest, OnlyActiveEmployeesPaidByTransferWithTheirAccounts) {
    putTransferEmployee(1, 250000);
    TEmployeeRecord& first = Employees[1];
    first.Code.setText(QStringLiteral("A001"));
    first.Kana.setText(QStringLiteral("ﾔﾏﾀﾞ ﾀﾛｳ"));
    first.BankName.setText(QStringLiteral("みずほ銀行"));
    first.BankKana.setText(QStringLiteral("ﾐｽﾞﾎ"));
    first.BranchName.setText(QStringLiteral("新宿支店"));
    first.BranchKana.setText(QStringLiteral("ｼﾝｼﾞｭｸ"));
    first.AccountType = 1;
    first.AccountNumber.setText(QStringLiteral("1234567"));
    first.TransferFee = 440;
    putTransferEmployee(2, 180000);
    // Of the four employees only slots 1 and 4 remain on the list: slot 2 is paid in cash and slot
    // 3 has status 2.
    Employees[2].PayInCash = 1;  // cash: never on the list
    putTransferEmployee(3, 90000);
    Employees[3].Status = 2;     // 休職
    putTransferEmployee(4, 310000);
    Employees[4].AccountType = 7;

    // With both flags false, the two remaining rows fit on one page.
    ASSERT_EQ(CountPayMethod(false, false).PageCount, 1);
    const TTransferPage page = BuildTransferPage(1, 1);
    EXPECT_EQ(page.PeriodText, "[令和1年 夏期賞与]");  // paid in July of 平成31
    ASSERT_EQ(page.Rows.size(), 2);
    const TTransferRow& row = page.Rows[0];
    EXPECT_EQ(row.Code, "A001");
    EXPECT_EQ(row.Kana, "ﾔﾏﾀﾞ ﾀﾛｳ");
    EXPECT_EQ(row.BankName, "みずほ銀行");
    EXPECT_EQ(row.BankKana, "ﾐｽﾞﾎ");
    EXPECT_EQ(row.BranchName, "新宿支店");
    EXPECT_EQ(row.BranchKana, "ｼﾝｼﾞｭｸ");
    // AccountType 1 shows as "当座".
    EXPECT_EQ(row.AccountKind, "当座");
    EXPECT_EQ(row.AccountNumber, "1234567");
    // The net pay is right-aligned in ten characters and the fee in eight, both with thousands
    // separators.
    EXPECT_EQ(row.NetPayText, "   250,000");
    EXPECT_EQ(row.TransferFeeText, "     440");
    EXPECT_EQ(page.Rows[1].Slot, 4);
    EXPECT_EQ(page.Rows[1].AccountKind, "");  // no such account type
    // The numeric NetPay of each row carries the same nets as the texts: 250000 for slot 1 and
    // 310000 for slot 4.
    EXPECT_EQ(page.Rows[0].NetPay + page.Rows[1].NetPay, 250000 + 310000);
}

TEST_F(TransferListTest, ThirtyAPage) {
    // With nobody on the list there is still one page, and it has no rows.
    EXPECT_EQ(CountPayMethod(false, false).PageCount, 1);  // nobody: still one page
    EXPECT_TRUE(BuildTransferPage(1, 1).Rows.isEmpty());
    // 31 employees, with nets of 1000 to 31000.
    for (int slot = 1; slot <= 31; ++slot) putTransferEmployee(slot, 1000 * slot);
    // Thirty rows a page: 31 rows take two pages, and only slot 31 is on the second.
    ASSERT_EQ(CountPayMethod(false, false).PageCount, 2);
    EXPECT_EQ(BuildTransferPage(1, 2).Rows.size(), 30);
    const TTransferPage second = BuildTransferPage(2, 2);
    ASSERT_EQ(second.Rows.size(), 1);
    EXPECT_EQ(second.Rows[0].Slot, 31);
    EXPECT_EQ(second.PageText, "Page 2 / 2");
}
