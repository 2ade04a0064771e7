// The notes-and-coins table: the split of every cash net pay into notes and coins, who is in the table, and
// the totals of all pages on the last one.

#include "payroll_print/core/notes_coins.h"
#include "payroll_print/core/print_kinds.h"

#include "shared/core/period_data.h"

#include "payroll_print/support/report_fixture_support.h"

namespace {

// An active employee paid in cash with this net pay (支給合計 − 控除合計 + その他１).
void putCashEmployee(int slot, qint64 net) {
    // The slot, padded to four digits, ends the ID: slot 3 gives 260401_100003.
    const QByteArray id = "260401_10" + QByteArray::number(slot).rightJustified(4, '0');
    putEmployee(slot, id.constData(), "現金払い");
    Employees[slot].PayInCash = 1;
    // The three amounts give back the net pay: for 38765, 39765 − 1500 + 500 = 38765; the cast
    // means the net pay plus 1000 must fit in 32 bits.
    Payments[slot].Amount[psTotal] = static_cast<int32_t>(net + 1000);
    Deductions[slot].Amount[dsTotal] = 1500;
    Payments[slot].Amount[psOther1] = 500;
}

class NotesCoinsTest : public ReportTest {
protected:
    // Period 4 of 令和8 is what the page's period text shows.
    void SetUp() override {
        ReportTest::SetUp();
        CurrentSel.Era = QStringLiteral("令和");
        CurrentSel.Year = 8;
        CurrentSel.Period = 4;
    }
};

}  // namespace

TEST(SplitNotesAndCoins, LargestFirst) {
    // Counts follow the denominations from the largest down; 18666 taking each once shows them as
    // 10000, 5000, 2000, 1000, 500, 100, 50, 10, 5 and 1.
    const struct {
        double net;
        bool use2k;
        TCoinCounts counts;
    } cases[] = {
        {0, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {9999, true, {0, 1, 2, 0, 1, 4, 1, 4, 1, 4}},
        {9999, false, {0, 1, 0, 4, 1, 4, 1, 4, 1, 4}},
        {308141, true, {30, 1, 1, 1, 0, 1, 0, 4, 0, 1}},
        {18666, true, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},  // every denomination once
        {38765, true, {3, 1, 1, 1, 1, 2, 1, 1, 1, 0}},
        {38765, false, {3, 1, 0, 3, 1, 2, 1, 1, 1, 0}},
        {-500, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},   // nothing to pay out
    };
    // For 9999 with the 2000 note: one 5000, two 2000, one 500, four 100, one 50, four 10, one 5
    // and four 1; without it, the two 2000 turn into four 1000.
    for (const auto& c : cases) EXPECT_EQ(SplitNotesAndCoins(c.net, c.use2k), c.counts) << c.net << " " << c.use2k;
}

TEST(SplitNotesAndCoins, CountTexts) {
    // A count is right-aligned three wide and grows past that; index 2 with the 2000 note off
    // shows a dash.
    EXPECT_EQ(CoinCountText(0, 3, true), "  3");
    EXPECT_EQ(CoinCountText(2, 1, true), "  1");
    EXPECT_EQ(CoinCountText(2, 0, false), " - ");
    EXPECT_EQ(CoinCountText(9, 1234, false), "1234");
}

TEST_F(NotesCoinsTest, CashEmployeesWithTheTotalsOfTheirNetPays) {
    putCashEmployee(1, 38765);
    putCashEmployee(2, 120000);
    Employees[2].PayInCash = 0;  // paid by transfer
    putCashEmployee(3, 9999);
    putCashEmployee(4, -500);
    putCashEmployee(5, 70000);
    Employees[5].Status = 3;  // 退職
    Settings.Use2kSatu = true;

    // Only slots 1, 3 and 4 qualify: slot 2 is paid by transfer and slot 5 has left; slot 4's
    // negative net pay keeps its row but splits into nothing.
    ASSERT_EQ(CountPayMethod(true, false).PageCount, 1);
    const TKinsyuPage page = BuildKinsyuPage(1, 1, false);
    ASSERT_EQ(page.Rows.size(), 3);
    EXPECT_EQ(page.Rows[0].Slot, 1);
    EXPECT_EQ(page.Rows[1].Slot, 3);
    EXPECT_EQ(page.Rows[2].Slot, 4);
    EXPECT_EQ(page.Rows[0].Name, "現金払い");
    EXPECT_EQ(page.Rows[0].NetPayText, "    38,765");
    EXPECT_EQ(page.Rows[2].NetPayText, "      -500");  // shown as it is, paid out as nothing
    EXPECT_EQ(page.Rows[2].Counts, TCoinCounts{});
    EXPECT_EQ(page.PeriodText, "[令和8年 4月分給与]");
    EXPECT_EQ(page.PageText, "Page 1 / 1");

    ASSERT_TRUE(page.HasTotals);
    // The row counts of 38765 (3,1,1,1,1,2,1,1,1,0) and 9999 (0,1,2,0,1,4,1,4,1,4) added place by
    // place; slot 4 adds zeros.
    const std::array<qint64, DenominationCount> totals = {3, 2, 3, 1, 2, 6, 2, 5, 2, 4};
    EXPECT_EQ(page.CountTotals, totals);
    EXPECT_EQ(page.GrandTotal, 38765 + 9999);  // the negative net pay is left out
    EXPECT_EQ(page.GrandTotalText, "    48,764");
    qint64 paidOut = 0;
    // Counts times Denominations must give back the grand total, so the split loses no yen.
    for (int i = 0; i < DenominationCount; ++i) paidOut += page.CountTotals[i] * Denominations[i];
    EXPECT_EQ(paidOut, page.GrandTotal);

    // On request the employees paid by transfer are in the table too.
    EXPECT_EQ(BuildKinsyuPage(1, 1, true).Rows.size(), 4);
}

TEST_F(NotesCoinsTest, WithoutTwoThousandYenNotesTheirCellsShowADash) {
    putCashEmployee(1, 38765);
    Settings.Use2kSatu = false;
    const TKinsyuPage page = BuildKinsyuPage(1, 1, false);
    // With the 2000 note off, 38765 takes three 1000 instead of one 2000 and one 1000, and its
    // column shows a dash.
    const std::array<QString, DenominationCount> texts = {"  3", "  1", " - ", "  3", "  1",
                                                          "  2", "  1", "  1", "  1", "  0"};
    EXPECT_EQ(page.Rows[0].CountTexts, texts);
    // One employee alone makes the totals row equal to that employee's row.
    EXPECT_EQ(page.CountTotalTexts, texts);
}

TEST_F(NotesCoinsTest, TotalsOnTheLastPageCoverEveryPage) {
    for (int slot = 1; slot <= 31; ++slot) putCashEmployee(slot, 10000);
    // Thirty rows fill the first page, so the 31st employee makes a second.
    ASSERT_EQ(CountPayMethod(true, false).PageCount, 2);
    const TKinsyuPage first = BuildKinsyuPage(1, 2, false);
    EXPECT_EQ(first.Rows.size(), 30);
    EXPECT_FALSE(first.HasTotals);
    const TKinsyuPage last = BuildKinsyuPage(2, 2, false);
    ASSERT_EQ(last.Rows.size(), 1);
    EXPECT_EQ(last.Rows[0].Slot, 31);
    EXPECT_TRUE(last.HasTotals);
    // Each 10000 net pay is a single note of the first denomination, so 31 of them.
    EXPECT_EQ(last.CountTotals[0], 31);
    EXPECT_EQ(last.GrandTotal, 310000);
}

TEST_F(NotesCoinsTest, NoCashEmployeeStillGivesOnePageWithZeroTotals) {
    // With no cash employee the count is still one page, which carries the zero totals.
    EXPECT_EQ(CountPayMethod(true, false).PageCount, 1);
    const TKinsyuPage page = BuildKinsyuPage(1, 1, false);
    EXPECT_TRUE(page.Rows.isEmpty());
    EXPECT_TRUE(page.HasTotals);
    EXPECT_EQ(page.CountTotalTexts[0], "  0");
    EXPECT_EQ(page.GrandTotalText, "         0");
}
