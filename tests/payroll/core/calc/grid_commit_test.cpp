// The grid commit of a month and of a bonus: each grid row reaches the item of its group and label, and free and
// inactive slots are zeroed. Both kinds of period run every case.

#include "payroll/core/calc/bonus_calc.h"
#include "payroll/core/calc/salary_calc.h"

#include "open_period_support.h"
#include "payroll/core/main_window/main_window_logic.h"
#include "payroll/support/pay_expectations.h"
#include "shared/core/entry.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int June = 6;

enum class Kind { Month, Bonus };

const char* KindName(Kind kind) {
    return kind == Kind::Month ? "July" : "the summer bonus";
}

class GridCommitTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    // July of 令和8 (OpenSalaryMonth) or its summer bonus (OpenSummerBonus).
    void Open(Kind kind) {
        if (kind == Kind::Month) {
            ASSERT_NO_FATAL_FAILURE(OpenSalaryMonth());
        } else {
            ASSERT_NO_FATAL_FAILURE(OpenSummerBonus(folder_.path() + QLatin1Char('/')));
        }
    }

    QTemporaryDir folder_;
};

// The grid commit of the open period with the columns given, every other column empty, as the main window commits
// it: the slots whose income tax is left to the user.
QList<int> Commit(const QMap<int, QList<TSalaryGridEntry>>& columns) {
    const auto column = [&columns](int slot) { return columns.value(slot); };
    if (!IsBonusPeriod(CurrentSel.Period)) return CommitSalaryColumns(column);
    CommitBonusColumns(column);
    return SlotsWithoutAutoBonusTax();
}

bool SameBytes(const auto& record, const auto& expected) {
    return std::memcmp(&record, &expected, sizeof expected) == 0;
}

// ---- the entries by label ----

struct ExpectedPay {
    int slot;
    Amounts payments;
    Amounts deductions;
};

struct EntriesByLabelCase {
    Kind kind;
    std::function<void()> setUp;  // the layout's rows and labels, the employees, amounts left from before
    QMap<int, QList<TSalaryGridEntry>> columns;
    QList<QPair<int, double>> attendance;  // slot 1's values after the commit
    QList<ExpectedPay> pay;
    QList<int> taxLeftToTheUser;
};

TEST_F(GridCommitTest, CommitStoresTheEntriesByLabel) {
    const EntriesByLabelCase cases[] = {
        {Kind::Month,
         [] {
             UseRow(igSikyu, SalaryRow::VariableAllowance1 + 1);
             UseRow(igKoujo, SalaryRow::VariableDeduction1);
             UseRow(igSonota, SalaryRow::Other1);
             Settings.ItemLabels[9] = QStringLiteral("残業時間");
             PeriodHeader.ScheduledDays = 21;
             PeriodHeader.ScheduledHours = 168;
             TEmployeeRecord& employee = Hire(1, HourlyPay);
             employee.BasicPay = 1000;
             employee.NormalOvertimeRate = 1250;
             Attendance[1].Value[atPaidLeaveLeft] = 7;       // no row: kept
             Payments[1].Amount[psVariableAllowance1] = 999;  // not in the layout: emptied
             Payments[1].Amount[psOther1 + 1] = 999;
             Deductions[1].Amount[dsVariableDeduction1 + 2] = 999;
         },
         {{1, {
             {igKintai, QStringLiteral("実働時間"), ParseNumber(QStringLiteral("170:30"))},
             {igKintai, QStringLiteral("残業時間"), 10.25},
             {igKintai, QStringLiteral("遅刻早退回数"), 2},
             {igSikyu, QStringLiteral("変動手当２"), 2500.9999995},
             {igKoujo, QStringLiteral("変動控除１"), 1200.4},
             {igSonota, QStringLiteral("その他１"), -800},
             {igSikyu, QStringLiteral("変動手当１"), 5000},  // a row of no used item of this pay form
         }}},
         {{atScheduledDays, 21}, {atScheduledHours, 168}, {atWorkedHours, 170.5}, {atNormalOvertime, 10.25},
          {atLatenessCount, 2}, {atPaidLeaveLeft, 7}},
         {{1,
           {{psVariableAllowance1, 0}, {psVariableAllowance1 + 1, 2501}, {psOther1, -800}, {psOther1 + 1, 0},
            {psBasicPay, 160250}, {psNormalOvertimePay, 12813}, {psTotal, 175564}},
           {{dsVariableDeduction1, 1200}, {dsVariableDeduction1 + 2, 0}, {dsOther1, -800}}}},
         {}},
        {Kind::Bonus,
         [] {
             UseRow(igSikyu, BonusRow::VariableAllowance1);
             UseRow(igKoujo, BonusRow::VariableDeduction1);
             UseRow(igSonota, BonusRow::Other1);
             Settings.ItemLabels[30] = QStringLiteral("決算手当");  // 変動手当１ renamed
             Hire(1);
             SavePreviousMonth(June, 1, 300000);
             Attendance[1].Value[atWorkDays] = 5;                 // not read in a bonus period
             Payments[1].Amount[psVariableAllowance1 + 1] = 999;  // no row: emptied
             Payments[1].Amount[psOther1 + 2] = 999;
             Deductions[1].Amount[dsVariableDeduction1 + 2] = 999;
             BonusTaxAuto[1] = false;
             Hire(2);  // without the month before: his tax is left to the user
         },
         {{1, {
              {igSikyu, QStringLiteral("賞与"), 523456.7},
              {igSikyu, QStringLiteral("役員報酬"), 100000},
              {igSikyu, QStringLiteral("決算手当"), 5000.9999995},
              {igKoujo, QStringLiteral("変動控除１"), 1200.4},
              {igSonota, QStringLiteral("その他１"), -800},
              {igSikyu, QStringLiteral("変動手当２"), 7777},  // a row no layout uses
              {igKintai, QStringLiteral("出勤日数"), 20},
          }},
          {2, {{igSikyu, QStringLiteral("賞与"), 400000}}}},
         {{atWorkDays, 5}},
         {{1,
           {{psBasicPay, 523456}, {psPositionAllowance, 100000}, {psVariableAllowance1, 5001},
            {psVariableAllowance1 + 1, 0}, {psOther1, -800}, {psOther1 + 2, 0}, {psTaxableTotal, 628457},
            {psTotal, 628457}},
           {{dsVariableDeduction1, 1200}, {dsVariableDeduction1 + 2, 0}, {dsOther1, -800}}},
          {2, {{psBasicPay, 400000}}, {}}},
         {2}},
    };
    for (const EntriesByLabelCase& c : cases) {
        SCOPED_TRACE(KindName(c.kind));
        ASSERT_NO_FATAL_FAILURE(Open(c.kind));
        c.setUp();

        EXPECT_EQ(Commit(c.columns), c.taxLeftToTheUser);

        for (const auto& [item, value] : c.attendance) EXPECT_EQ(Attendance[1].Value[item], value) << item;
        for (const ExpectedPay& pay : c.pay) ExpectAmounts(pay.payments, pay.deductions, pay.slot);
    }
}

// ---- labels shared by rows of two groups ----

// The settings refuse a name twice within a group only: a variable deduction may take the name of a variable
// allowance, and an other item any name but another other item's, even 賞与 or 役員報酬. The grid then shows rows
// of the same label in two groups, and each row's amount must reach the item of its own group.
struct SharedLabelCase {
    const char* name;
    std::vector<std::pair<int, const char*>> renames;  // label number, its new name: that of another group's row
};

// A row of a grid column: its label number, or 0 for a row of a fixed name.
struct GridRow {
    TItemGroup group;
    int label;
    const char* fixedName;
    double value;
};

struct KindWithRows {
    Kind kind;
    std::function<void()> hire;              // slot 1, as he is before each commit
    std::vector<GridRow> rows;               // in grid order: attendance, payments, deductions, other items
    Amounts payments;                        // slot 1's, with distinct labels
    QList<QPair<int, double>> attendance;    // slot 1's, with distinct labels
};

TEST_F(GridCommitTest, CommitStoresEachRowIntoTheItemOfItsGroupWhenLabelsAreShared) {
    const SharedLabelCase cases[] = {
        {"a deduction named like an allowance", {{VariableDeduction1Label, "変動手当１"}}},
        {"an allowance named like a deduction", {{VariableAllowance1Label, "変動控除１"}}},
        {"an other item named like an allowance", {{Other1Label, "変動手当１"}}},
        {"an other item named like a deduction", {{Other1Label, "変動控除１"}}},
        {"the three of one name", {{VariableDeduction1Label, "変動手当１"}, {Other1Label, "変動手当１"}}},
        {"an other item named like an attendance item", {{Other1Label, "出勤日数"}}},
        {"an other item named 賞与", {{Other1Label, "賞与"}}},
        {"an other item named 役員報酬", {{Other1Label, "役員報酬"}}},
    };
    const KindWithRows kinds[] = {
        {Kind::Month,
         [] { Hire(1).BasicPay = 300000; },
         {{igKintai, WorkDaysLabel, nullptr, 19},
          {igSikyu, VariableAllowance1Label, nullptr, 5000},
          {igKoujo, VariableDeduction1Label, nullptr, 2000},
          {igSonota, Other1Label, nullptr, 700}},
         {{psVariableAllowance1, 5000}, {psOther1, 700}, {psTotal, 305000}},
         {{atWorkDays, 19}}},
        {Kind::Bonus,
         [] { Hire(1); },
         {{igSikyu, 0, "賞与", 500000},
          {igSikyu, 0, "役員報酬", 30000},
          {igSikyu, VariableAllowance1Label, nullptr, 5000},
          {igKoujo, VariableDeduction1Label, nullptr, 2000},
          {igSonota, Other1Label, nullptr, 700}},
         {{psBasicPay, 500000}, {psPositionAllowance, 30000}, {psVariableAllowance1, 5000}, {psOther1, 700},
          {psTotal, 535000}},
         {}},
    };
    for (const KindWithRows& k : kinds) {
        SCOPED_TRACE(KindName(k.kind));
        ASSERT_NO_FATAL_FAILURE(Open(k.kind));
        const bool bonus = k.kind == Kind::Bonus;
        UseRow(igSikyu, bonus ? BonusRow::VariableAllowance1 : SalaryRow::VariableAllowance1);
        UseRow(igKoujo, bonus ? BonusRow::VariableDeduction1 : SalaryRow::VariableDeduction1);
        UseRow(igSonota, bonus ? BonusRow::Other1 : SalaryRow::Other1);
        k.hire();
        if (bonus) SavePreviousMonth(June, 1, 300000);  // so that its tax is computed
        auto commit = [&](bool reversed) {
            QList<TSalaryGridEntry> entries;
            for (const GridRow& row : k.rows) {
                const QString label = row.label != 0 ? Settings.ItemLabels[row.label] : QString::fromUtf8(row.fixedName);
                entries.append({row.group, label, row.value});
            }
            if (reversed) std::reverse(entries.begin(), entries.end());
            Attendance[1] = {};
            Payments[1] = {};
            Deductions[1] = {};
            k.hire();
            Commit({{1, entries}});
        };

        // What every commit stores, whatever the labels.
        auto expectTheRows = [&] {
            ExpectAmounts(k.payments, {{dsVariableDeduction1, 2000}, {dsOther1, 700},
                                       {dsTotal, 2000 + Deductions[1].Amount[dsIncomeTax]}});
            for (const auto& [item, value] : k.attendance) EXPECT_EQ(Attendance[1].Value[item], value) << item;
        };

        commit(false);
        expectTheRows();
        ASSERT_GT(Deductions[1].Amount[dsIncomeTax], 0);
        const TAttendanceRecord attendance = Attendance[1];
        const TPaymentRecord payment = Payments[1];
        const TDeductionRecord deduction = Deductions[1];

        for (const SharedLabelCase& c : cases) {
            for (const bool reversed : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + (reversed ? ", rows from the last" : ""));
                const TCommonSettings distinct = Settings;
                for (const auto& [label, name] : c.renames) Settings.ItemLabels[label] = QString::fromUtf8(name);
                commit(reversed);
                Settings = distinct;
                // Every amount, and so the net pay, as with distinct labels.
                EXPECT_TRUE(SameBytes(Attendance[1], attendance));
                EXPECT_TRUE(SameBytes(Payments[1], payment));
                EXPECT_TRUE(SameBytes(Deductions[1], deduction));
                expectTheRows();
            }
        }
    }
}

// ---- free and inactive slots ----

TEST_F(GridCommitTest, CommitZeroesFreeAndInactiveSlots) {
    // Each slot's column as the grid holds it in either kind of period.
    const QList<TSalaryGridEntry> column = {{igKintai, QStringLiteral("出勤日数"), 20},
                                            {igSikyu, QStringLiteral("賞与"), 100000}};
    for (const Kind kind : {Kind::Month, Kind::Bonus}) {
        for (const uint8_t status : {uint8_t{2}, uint8_t{3}}) {
            SCOPED_TRACE(std::string(KindName(kind)) + (status == 2 ? ", 休職" : ", 退職"));
            ASSERT_NO_FATAL_FAILURE(Open(kind));
            std::memset(&Attendance[1], 0x11, sizeof Attendance[1]);  // a free slot with bytes left over
            std::memset(&Payments[1], 0x11, sizeof Payments[1]);
            std::memset(&Deductions[1], 0x11, sizeof Deductions[1]);
            BonusTaxAuto[1] = false;
            Hire(2).Status = status;
            Attendance[2].Value[atWorkDays] = 5;
            Payments[2].Amount[psBasicPay] = 5;
            Payments[2].Amount[psTotal] = 5;
            Deductions[2].Manual[1] = true;
            Deductions[2].Manual[dsIncomeTax + 1] = true;
            BonusTaxAuto[2] = false;

            EXPECT_TRUE(Commit({{1, column}, {2, column}}).isEmpty()) << "free and inactive slots are never asked about";

            EXPECT_TRUE(SameBytes(Attendance[1], TAttendanceRecord{}));
            EXPECT_TRUE(SameBytes(Payments[1], TPaymentRecord{}));
            EXPECT_TRUE(SameBytes(Deductions[1], TDeductionRecord{}));
            EXPECT_EQ(Attendance[2].Value[atWorkDays], 5) << "an inactive slot keeps its attendance";
            EXPECT_TRUE(SameBytes(Payments[2], TPaymentRecord{}));
            EXPECT_TRUE(SameBytes(Deductions[2], TDeductionRecord{}));
            if (kind == Kind::Bonus) {
                EXPECT_FALSE(BonusTaxAuto[1]) << "a free slot's flag is left alone";
                EXPECT_TRUE(BonusTaxAuto[2]);
            }
        }
    }
}

}  // namespace
