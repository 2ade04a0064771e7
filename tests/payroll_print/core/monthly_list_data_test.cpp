// The monthly list of the open period: ten employees a page, the total column after the last employee of the
// list or of each group, the group totals that add up to the whole list's, and the title of every period.

#include "payroll_print/core/monthly_list_data.h"

#include "shared/core/entry.h"
#include "shared/core/period_data.h"

#include "payroll_print/support/report_fixture_support.h"

namespace {

// An active employee whose amounts tell slot and item apart: payment i = 1000 × slot + i, deduction i =
// 100 × slot + i, attendance j = j + slot / 4.
void putFigures(int slot, const char* department) {
    const QByteArray id = QByteArray("260401_0900") + QByteArray::number(slot).rightJustified(2, '0');
    putEmployee(slot, id.constData(), QByteArray("社員").append(QByteArray::number(slot)).constData());
    Employees[slot].Department.setText(QString::fromUtf8(department));
    for (int i = 0; i < 22; ++i) Payments[slot].Amount[i] = 1000 * slot + i;
    for (int i = 0; i < 20; ++i) Deductions[slot].Amount[i] = 100 * slot + i;
    for (int j = 0; j < 15; ++j) Attendance[slot].Value[j] = j + slot / 4.0;
}

QList<int> columnSlots(const TListPage& page) {
    QList<int> result;
    for (const TListColumn& column : page.Columns) result << column.Slot;
    return result;
}

class MonthlyListTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        CurrentSel.Era = QStringLiteral("令和");
        CurrentSel.Year = 8;
        CurrentSel.Period = 4;
        PeriodHeader.CompanyName.setText(QStringLiteral("有限会社テスト"));
    }
};

}  // namespace

TEST_F(MonthlyListTest, PlainListOfTenHasASecondPageWithOnlyTheTotal) {
    for (int slot = 1; slot <= 11; ++slot) putFigures(slot, "");
    Employees[4].Status = 3;  // 退職: neither a column nor in the sums
    ASSERT_EQ(MonthlyListPageCount(CountActiveEmployees()), 2);

    const TListPage first = BuildListPage({1, 2, lgNormal, {}, {}, false});
    EXPECT_EQ(columnSlots(first), QList<int>({1, 2, 3, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_FALSE(first.HasTotal);
    EXPECT_EQ(first.PageText, "Page 1 / 2");
    EXPECT_EQ(first.GroupText, "");
    EXPECT_EQ(first.Columns.first().Name, "社員1");
    EXPECT_EQ(first.Columns.first().Texts.first(), "    1,000");  // 基本給 of slot 1

    const TListPage second = BuildListPage({2, 2, lgNormal, {}, {}, false});
    EXPECT_TRUE(second.Columns.isEmpty());
    ASSERT_TRUE(second.HasTotal);
    const qint64 slotSum = 1 + 2 + 3 + 5 + 6 + 7 + 8 + 9 + 10 + 11;
    EXPECT_EQ(second.Sum.Payments[psBasicPay], 1000 * slotSum);
    EXPECT_EQ(second.Total.first(), FormatAmount(10, 1000 * slotSum));
    EXPECT_EQ(second.Total.last(), FormatAmount(10, second.Sum.NetPay()));

    Employees[11].Status = 2;  // nine active: one page with the total
    EXPECT_EQ(MonthlyListPageCount(CountActiveEmployees()), 1);
    EXPECT_TRUE(BuildListPage({1, 1, lgNormal, {}, {}, false}).HasTotal);
}

TEST_F(MonthlyListTest, GroupTotalsAddUpToTheWholeList) {
    const char* departments[] = {"営業", "", "総務", "営業", "営業", "", "総務", "営業", "営業", "営業",
                                 "営業", "営業", "営業", "営業"};
    for (int slot = 1; slot <= 14; ++slot) putFigures(slot, departments[slot - 1]);
    Employees[6].Status = 2;  // 休職
    DaichoAddFlags[2] = true;

    // 営業 has ten active members: two pages, the second only the total.
    const TListPage sales1 = BuildListPage({1, 6, lgByDepartment, "営業", Employees[1].Id.text(), false});
    EXPECT_EQ(columnSlots(sales1), QList<int>({1, 4, 5, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(sales1.GroupText, "[営業]");
    EXPECT_FALSE(sales1.HasTotal);
    const TListPage sales2 = BuildListPage({2, 6, lgByDepartment, "営業", {}, true});
    EXPECT_TRUE(sales2.Columns.isEmpty());

    const TListPage none = BuildListPage({3, 6, lgByDepartment, "", Employees[2].Id.text(), true});
    EXPECT_EQ(columnSlots(none), QList<int>({2}));
    EXPECT_EQ(none.GroupText, "");  // a group without a name shows no brackets
    const TListPage general = BuildListPage({4, 6, lgByDepartment, "総務", Employees[3].Id.text(), true});
    EXPECT_EQ(columnSlots(general), QList<int>({3, 7}));

    const TListPage whole = BuildListPage({1, 1, lgNormal, {}, {}, false});
    ASSERT_TRUE(whole.HasTotal);
    TPayFigures groups;
    for (const TListPage* page : {&sales2, &none, &general}) {
        ASSERT_TRUE(page->HasTotal);
        EXPECT_EQ(page->Total.first(), "");  // the added attendance row has no total
        groups.AddAmounts(page->Sum);
    }
    EXPECT_EQ(groups.Payments, whole.Sum.Payments);
    EXPECT_EQ(groups.Deductions, whole.Sum.Deductions);
    EXPECT_EQ(general.Sum.Payments[psTotal], 1000 * (3 + 7) + 2 * psTotal);
}

TEST_F(MonthlyListTest, GroupsByClassUseTheClassText) {
    putFigures(1, "");
    putFigures(2, "");
    putFigures(3, "");
    Employees[1].Category = 1;  // 役員
    Employees[2].Category = 0;
    Employees[2].CategoryText.setText(QStringLiteral("嘱託"));
    EXPECT_EQ(ListGroupMembers(lgByCategory, "役員"), QList<int>({1}));
    EXPECT_EQ(ListGroupMembers(lgByCategory, "嘱託"), QList<int>({2}));
    EXPECT_EQ(ListGroupMembers(lgByCategory, "一般社員"), QList<int>({3}));
    EXPECT_EQ(columnSlots(BuildListPage({2, 3, lgByCategory, "嘱託", Employees[2].Id.text(), true})), QList<int>({2}));
    // A page whose first employee is not found has no columns.
    EXPECT_TRUE(BuildListPage({1, 1, lgByCategory, "役員", "no such id", true}).Columns.isEmpty());
}

TEST_F(MonthlyListTest, AttendanceIsShownInBonusPeriodsToo) {
    putFigures(1, "");
    CurrentSel.Period = 13;
    DaichoAddFlags[2] = true;
    const TListPage page = BuildListPage({1, 1, lgNormal, {}, {}, false});
    EXPECT_EQ(page.Columns.first().Texts.first(), "  1.25");
}

TEST_F(MonthlyListTest, TitleOfEveryKindOfPeriod) {
    const struct {
        const char* era;
        int year;
        int period;
        int bonusMonth;
        const char* thirdBonus;
        const char* title;
    } cases[] = {
        {"令和", 8, 4, 0, "特別賞与", "令和8年 4 月 分 給 与 一 覧"},
        {"平成", 31, 4, 0, "特別賞与", "平成31年 4 月 分 給 与 一 覧"},
        {"平成", 31, 5, 0, "特別賞与", "令和1年 5 月 分 給 与 一 覧"},
        {"平成", 31, 13, 7, "特別賞与", "令和1年 夏 期 賞 与 一 覧"},
        {"平成", 31, 14, 0, "特別賞与", "平成31年 冬 期 賞 与 一 覧"},
        {"令和", 8, 15, 3, "特別賞与", "令和8年 特 別 賞 与 一 覧"},
        {"令和", 8, 15, 3, "決算賞与金", "令和8年 決 算 賞 与 一 覧"},
        {"令和", 8, 15, 3, "Bonus", "令和8年 Bo nu s  一 覧"},
        // A double-byte character is never split between two pairs.
        {"令和", 8, 15, 3, "A賞与", "令和8年 A賞 与   一 覧"},
        // Only 平成31 holds months of the next era.
        {"令和", 31, 5, 0, "特別賞与", "令和31年 5 月 分 給 与 一 覧"},
    };
    for (const auto& c : cases) {
        CurrentSel.Era = QString::fromUtf8(c.era);
        CurrentSel.Year = c.year;
        CurrentSel.Period = c.period;
        if (c.period > 12) YearHeader.BonusMonth[c.period - 12] = c.bonusMonth;
        Settings.TokuSyoyo = QString::fromUtf8(c.thirdBonus);
        EXPECT_EQ(ListTitle(), QString::fromUtf8(c.title));
    }
}
