/*
 * Tests the bonus calculation: the income tax read from the bonus tax table by the previous
 * month's pay, column and dependants; the health-insurance cap over earlier bonuses of the
 * insurance year; the full payments and deductions of one employee; the grid-wide list of slots
 * whose tax cannot be computed automatically; error handling; and a save-and-reload round trip.
 * Most cases use the BonusTest fixture, which opens a summer bonus in a fresh temporary folder.
 * Table-driven tests call FreshBonus before each row, so globals such as Settings, YearHeader,
 * Employees, Payments and Deductions do not carry over between rows. Error tests copy the record
 * arrays first and compare their raw bytes afterwards, to show that a throw left them unchanged.
 */
#include "payroll/core/calc/bonus_calc.h"

#include "open_period_support.h"
#include "payroll/core/calc/income_tax.h"
#include "payroll/core/calc/shipped_tables.h"
#include "payroll/core/main_window/main_window_logic.h"
#include "payroll/support/pay_expectations.h"
#include "shared/core/item_layout.h"
#include "shared/core/rounding.h"
#include "shared/core/year_file.h"
#include "shared/core/program_data.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Period numbers of the three bonuses. Periods 6 and 12 are used below as the months June and
// December, whose saved pay is the month before a bonus.
constexpr int Summer = 13;
constexpr int Winter = 14;
constexpr int Third = 15;
constexpr int June = 6;

// The payment date of a bonus in the header of the yearly file path.
void PutBonusDate(const QString& path, int period, int month, int day) {
    // Works on the file image rather than the in-memory YearHeader, because the previous year's
    // file is not the open one. SetBonusDate covers the open year.
    QByteArray image = ReadYearFileImage(path);
    TYearFileHeader header;
    LoadYearHeader(image, header);
    // BonusOfPeriod turns a bonus period (13 to 15) into the index of its date in the header
    // arrays.
    header.BonusMonth[BonusOfPeriod(period)] = month;
    header.BonusDay[BonusOfPeriod(period)] = day;
    StoreYearHeader(image, header);
    WriteYearFileImage(path, image);
}

// The summer bonus of 令和8 (OpenSummerBonus) in a folder of its own.
class BonusTest : public ::testing::Test {
protected:
    // A folder that could not be created stops the test here. ASSERT_NO_FATAL_FAILURE does the
    // same for a fatal failure inside FreshBonus.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_NO_FATAL_FAILURE(FreshBonus());
    }

    // Everything as SetUp leaves it, for the next case of a table.
    void FreshBonus() { OpenSummerBonus(folder_.path() + QLatin1Char('/')); }

    // Changes only the header of the open year in memory. The cases that follow call the
    // calculation without saving the header first.
    static void SetBonusDate(int period, int month, int day) {
        YearHeader.BonusMonth[BonusOfPeriod(period)] = month;
        YearHeader.BonusDay[BonusOfPeriod(period)] = day;
    }

    // Each test gets its own folder, which is removed when the fixture is destroyed.
    QTemporaryDir folder_;
};

// ---- the bonus income tax against the 2026 bonus table ----

struct BonusTaxCase {
    // Pay of the month before the bonus, which selects the table row and so the rate.
    int previousMonth;
    // Amount the rate applies to. For example, 500,000 at 6.126 % gives 30,630.
    int amount;
    // Kou or Otsu, the table column.
    int column;
    int dependants;
    int tax;
    const char* why;
};

TEST(BonusIncomeTax, RatesOfThe2026TableByPreviousMonthAndDependants) {
    // Resets Settings, so the default rounding applies to the table rows, which truncate.
    Settings = TCommonSettings();
    // Loads the shipped table into the global BonusTaxTable, which the four-argument overload
    // reads.
    ASSERT_TRUE(ReadShippedTable(ShippedTablePath(BonusTaxTableFileName), BonusTaxTable));
    const std::vector<BonusTaxCase> cases = {
        {300000, 500000, Kou, 0, 30630, "0 dependants, 260,000..309,000: 6.126 %"},
        {308999, 500000, Kou, 0, 30630, "the upper bound is exclusive"},
        {309000, 500000, Kou, 0, 40840, "the lower bound is inclusive: 8.168 %"},
        {81999, 500000, Kou, 0, 0, "below 82,000 with no dependants: 0 %"},
        {300000, 500000, Kou, 2, 20420, "2 dependants, 276,000..321,000: 4.084 %"},
        {400000, 500000, Kou, 0, 61260, "0 dependants, 372,000..402,000: 12.252 %"},
        {400000, 500000, Kou, 7, 20420, "7 dependants, 383,000..463,000: 4.084 %"},
        {400000, 500000, Kou, 9, 20420, "9 dependants use the column for 7, with no reduction"},
        {4000000, 1000000, Kou, 0, 459450, "above the rows in use: the last row, 45.945 %"},
        {300000, 523456, Kou, 0, 32066, "32,066.91456 truncated by the deduction mode"},
        {223999, 500000, Otsu, 0, 51050, "乙欄 below 224,000: 10.21 %"},
        {224000, 500000, Otsu, 3, 102100, "乙欄 from 224,000: 20.42 %, no reduction for dependants"},
        {300000, 500000, Otsu, 0, 153150, "乙欄 295,000..527,000: 30.63 %"},
        {2000000, 500000, Otsu, 0, 229725, "乙欄 above the rows in use: 45.945 %"},
        {300000, -3000, Kou, 0, 0, "a negative amount is no refund"},
        {300000, 500000, Kou, -1, 30630, "a negative count of dependants counts as none"},
    };
    for (const BonusTaxCase& c : cases) {
        // On failure, the row's reason is printed with it.
        EXPECT_EQ(CalcBonusIncomeTax(c.previousMonth, c.amount, c.column, c.dependants), c.tax) << c.why;
    }

    // HasuuKou selects how the fraction of 32,066.91456 is rounded. The default truncates it to
    // 32,066, as in the row above. Modes 1 and 2 both give 32,067 here, because the fraction is
    // above one half.
    Settings.HasuuKou = 1;
    EXPECT_EQ(CalcBonusIncomeTax(300000, 523456, Kou, 0), 32067) << "rounded up";
    Settings.HasuuKou = 2;
    EXPECT_EQ(CalcBonusIncomeTax(300000, 523456, Kou, 0), 32067) << "rounded half away from zero";

    // The overload with an explicit table returns 0 for a default-constructed table instead of
    // failing.
    EXPECT_EQ(CalcBonusIncomeTax(TBonusTaxTable{}, 300000, 500000, Kou, 0), 0) << "a table never loaded";
}

TEST(BonusIncomeTax, KeepsTheTableReadAtStartUpWhenItsFileGoes) {
    Settings = TCommonSettings();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QString::fromUtf8(BonusTaxTableFileName));
    ASSERT_TRUE(QFile::copy(ShippedTablePath(BonusTaxTableFileName), path));
    ASSERT_TRUE(ReadShippedTable(path, BonusTaxTable));
    // The file is gone before the calculation, so 30,630 can only come from the table held in
    // memory.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(CalcBonusIncomeTax(300000, 500000, Kou, 0), 30630);
}

// ---- the health-insurance cap of the insurance year ----

struct SavedBonus {
    // An earlier bonus to be written into a year file: its period, its payment date and its saved
    // taxable total.
    int period;
    int month;
    int day;
    int taxableTotal;
};

struct CapCase {
    const char* name;
    // The bonus being calculated and its payment date.
    int openPeriod, openMonth, openDay;
    std::vector<SavedBonus> thisYear;
    std::vector<SavedBonus> lastYear;  // empty: the previous year's file does not exist
    // The standard bonus of the open bonus, before the cap.
    int standardBonus;
    // The capped base expected for health insurance.
    int health;
};

TEST_F(BonusTest, HealthCapCountsTheEarlierBonusesOfTheInsuranceYear) {
    // Every saved bonus of a row is stored under this id.
    const QString id = QStringLiteral("260701_090001");
    const std::vector<CapCase> cases = {
        {"no earlier bonus", Summer, 7, 10, {}, {}, 1800000, 1800000},
        {"earlier 5,000,000 leaves 730,000", Winter, 12, 10, {{Summer, 7, 10, 5000000}}, {}, 1000000, 730000},
        {"earlier 5,800,000 leaves nothing", Winter, 12, 10, {{Summer, 7, 10, 5800000}}, {}, 1000000, 0},
        {"earlier exactly 5,730,000 leaves nothing", Winter, 12, 10, {{Summer, 7, 10, 5730000}}, {}, 1000, 0},
        {"February: last year's July and December and this January count, no March",
         Third, 2, 20,
         {{Summer, 1, 15, 200000}, {Winter, 3, 1, 32000}},
         {{Summer, 7, 10, 1000000}, {Winter, 12, 10, 2000}, {Third, 3, 15, 64000}},
         5000000, 4528000},
        {"February without last year's file", Third, 2, 20, {{Summer, 1, 15, 200000}}, {}, 5600000, 5530000},
        {"December: from April up to the same day", Winter, 12, 10,
         {{Summer, 4, 1, 1000000}, {Third, 12, 10, 200000}},
         {{Summer, 7, 10, 3000000}},
         5000000, 4530000},
        {"December: not March, not a later day", Winter, 12, 10,
         {{Summer, 3, 31, 1000000}, {Third, 12, 11, 200000}}, {}, 5000000, 5000000},
        {"a bonus without a month counts as paid before", Winter, 12, 10, {{Summer, 0, 0, 700000}}, {}, 5500000, 5030000},
    };
    for (const CapCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed because each row rewrites bonus dates and saved amounts.
        FreshBonus();
        CurrentSel.Period = c.openPeriod;
        SetBonusDate(c.openPeriod, c.openMonth, c.openDay);
        for (const SavedBonus& bonus : c.thisYear) {
            SetBonusDate(bonus.period, bonus.month, bonus.day);
            // Slot 2 holds another id with a huge total. Only amounts saved under the matching id
            // may count; otherwise every row would cap at 0.
            PutSavedAmounts(CurrentSel.Path, bonus.period, 2, QStringLiteral("someone else"), 9999999, 0);
            PutSavedAmounts(CurrentSel.Path, bonus.period, 5, id, bonus.taxableTotal, 0);
        }
        // The previous year's file is written only for rows that have bonuses of last year.
        if (!c.lastYear.empty()) CreateYearDataImage(PreviousYearPath());
        for (const SavedBonus& bonus : c.lastYear) {
            PutBonusDate(PreviousYearPath(), bonus.period, bonus.month, bonus.day);
            // Uses slot 3 here and slot 5 this year, so a match must come from the id and not from
            // the slot position.
            PutSavedAmounts(PreviousYearPath(), bonus.period, 3, id, bonus.taxableTotal, 0);
        }
        // The rows imply a yearly limit of 5,730,000. In the first February row, last year's July
        // 1,000,000 and December 2,000 count, and so does this January's 200,000. Last year's
        // March and this March 1 do not count. So 5,730,000 − 1,202,000 = 4,528,000, which is
        // below 5,000,000.
        EXPECT_EQ(CapHealthBonusBase(c.standardBonus, id), c.health);
    }
}

// ---- the bonus calculation of one employee ----

struct BonusCase {
    const char* name;
    // Runs after slot 1 is hired and June pay of 300,000 is saved, so a row can override either.
    std::function<void(TEmployeeRecord&)> setUp;
    // Payment items with their expected amounts, checked by ExpectAmounts.
    Amounts payments;
    Amounts deductions;
    // The expected result of CalcBonus: whether the income tax was computed automatically.
    bool automatic;
};

TEST_F(BonusTest, EdgeCasesOfOneEmployee) {
    // Puts the 賞与 amount into the basic-pay item of slot 1.
    auto bonus = [](int amount) { Payments[1].Amount[psBasicPay] = amount; };
    const std::vector<BonusCase> cases = {
        {"賞与 523,456: standard bonus 523,000",
         [&](TEmployeeRecord& e) {
             // The standard bonus drops the part below a thousand yen, 523,456 to 523,000. Health
             // 52,300 is 10 % and pension 95,709 is 18.3 % of it, while dsSocialBase keeps
             // 523,456.
             e.HealthInsured = true;
             e.PensionInsured = true;
             bonus(523456);
         },
         {{psTaxableTotal, 523456}, {psTotal, 523456}},
         // 375,447 after social insurance at 6.126 %: 22,999.88
         {{dsHealth, 52300}, {dsPension, 95709}, {dsSocialTotal, 148009}, {dsAfterSocial, 375447},
          {dsIncomeTax, 22999}, {dsTotal, 171008}, {dsSocialBase, 523456}},
         true},
        {"1,800,000: pension and pension fund capped at 1,500,000, health not",
         [&](TEmployeeRecord& e) {
             e.HealthInsured = true;
             e.PensionInsured = true;
             // Health is 10 % of the full 1,800,000. Pension 274,500 is 18.3 % and the pension
             // fund 30,000 is 2 % of the 1,500,000 cap.
             e.PensionFundMember = true;
             bonus(1800000);
         },
         {},
         {{dsHealth, 180000}, {dsPension, 274500}, {dsPensionFund, 30000}},
         true},
        {"employment insurance excludes 役員報酬",
         [&](TEmployeeRecord& e) {
             e.EmploymentInsured = true;
             bonus(500000);
             // This 200,000 is taxable (total 700,000), but the employment premium of 1,500 is 0.3
             // % of the 500,000 alone. On 700,000 it would be 2,100.
             Payments[1].Amount[psPositionAllowance] = 200000;
         },
         {{psTaxableTotal, 700000}, {psTotal, 700000}},
         {{dsEmployment, 1500}},
         true},
        {"care premium: joint 29,250 less health 24,750",
         [&](TEmployeeRecord& e) {
             // The joint rate of 5.85 % on 500,000 is 29,250. Health at 4.95 % is 24,750, and care
             // is the difference, 4,500.
             PeriodHeader.HealthRate = 4.95;
             PeriodHeader.CareRate = 0.9;
             e.HealthInsured = true;
             e.CareInsured = true;
             bonus(500000);
         },
         {},
         {{dsHealth, 24750}, {dsCare, 4500}, {dsSocialTotal, 29250}},
         true},
        {"care premium less a health premium entered by hand",
         [&](TEmployeeRecord& e) {
             PeriodHeader.HealthRate = 4.95;
             PeriodHeader.CareRate = 0.9;
             e.HealthInsured = true;
             e.CareInsured = true;
             bonus(500000);
             Deductions[1].Amount[dsHealth] = 20000;
             // The manual flag of an item is indexed one above the item, as everywhere in these
             // tests. Health stays 20,000, and care takes 29,250 − 20,000 = 9,250, so the social
             // total stays the joint figure.
             Deductions[1].Manual[dsHealth + 1] = true;
         },
         {},
         {{dsHealth, 20000}, {dsCare, 9250}, {dsSocialTotal, 29250}},
         true},
        {"no pay in the month before: no tax, not automatic",
         [&](TEmployeeRecord&) {
             // Overwrites the 300,000 saved by the loop with no pay at all.
             SavePreviousMonth(June, 1, 0);
             bonus(500000);
         },
         {},
         {{dsAfterSocial, 500000}, {dsIncomeTax, 0}, {dsTotal, 0}},
         false},
        {"exactly ten times the month before: computed",
         [&](TEmployeeRecord&) { bonus(3000000); },
         {},
         {{dsIncomeTax, 183780}, {dsTotal, 183780}},
         true},
        {"one yen more than ten times: not automatic",
         [&](TEmployeeRecord&) { bonus(3000001); },
         {},
         {{dsIncomeTax, 0}, {dsTotal, 0}},
         false},
        {"a tax entered by hand stays and counts",
         [&](TEmployeeRecord&) {
             bonus(3000001);
             Deductions[1].Amount[dsIncomeTax] = 12345;
             // Because the tax is entered by hand, the call reports true even though the bonus is
             // over ten times the month before.
             Deductions[1].Manual[dsIncomeTax + 1] = true;
         },
         {},
         {{dsIncomeTax, 12345}, {dsTotal, 12345}},
         true},
        {"所得税 outside the layout: 0, and nothing to ask",
         [&](TEmployeeRecord&) {
             SavePreviousMonth(June, 1, 0);
             UseRow(igKoujo, BonusRow::IncomeTax, false);
             bonus(500000);
             // With its row out of the layout, the entered 777 is cleared. The call reports true,
             // since there is no tax left to ask about.
             Deductions[1].Amount[dsIncomeTax] = 777;
         },
         {},
         {{dsIncomeTax, 0}, {dsTotal, 0}},
         true},
        {"9 dependants use the column for 7",
         [&](TEmployeeRecord& e) {
             e.TaxDependants = 9;
             // June 400,000 with 9 dependants gives 4.084 %, the table rate for 7: 20,420 on
             // 500,000.
             SavePreviousMonth(June, 1, 400000);
             bonus(500000);
         },
         {},
         {{dsIncomeTax, 20420}, {dsTotal, 20420}},
         true},
        {"乙欄",
         [&](TEmployeeRecord& e) {
             // TaxColumn 1 selects the Otsu column. June pay of 300,000 gives 30.63 %, which is
             // 153,150.
             e.TaxColumn = 1;
             bonus(500000);
         },
         {},
         {{dsIncomeTax, 153150}},
         true},
        {"allowances by their Kazei and Syaho flags",
         [&](TEmployeeRecord& e) {
             UseRow(igSikyu, BonusRow::FixedAllowance1);
             UseRow(igSikyu, BonusRow::VariableAllowance1);
             // The expected amounts show the first fixed allowance leaving both flags' effects.
             // Its 10,000 is in the total of 515,000, but not in the taxable total or the social
             // base, both 505,000.
             Settings.Kazei[1] = false;
             Settings.Syaho[1] = false;
             // The fixed allowance comes from the employee record. The 555 typed into the second
             // allowance becomes 0, because that row is out of the layout.
             e.FixedAllowance[1] = 10000;
             e.FixedAllowance[2] = 20000;  // its row is not used: 0
             Payments[1].Amount[psFixedAllowance1 + 1] = 555;
             Payments[1].Amount[psVariableAllowance1] = 5000;
             bonus(500000);
         },
         {{psFixedAllowance1, 10000}, {psFixedAllowance1 + 1, 0}, {psVariableAllowance1, 5000},
          {psTaxableTotal, 505000}, {psTotal, 515000}},
         {{dsSocialBase, 505000}, {dsAfterSocial, 505000}},
         true},
        {"賞与 outside the layout keeps its amount and counts nowhere",
         [&](TEmployeeRecord&) {
             UseRow(igSikyu, BonusRow::Bonus, false);
             // The 500,000 stays in its item, but with the row out of the layout it reaches no
             // total and no tax.
             bonus(500000);
         },
         {{psBasicPay, 500000}, {psTaxableTotal, 0}, {psTotal, 0}},
         {{dsIncomeTax, 0}},
         true},
        {"free deductions by their Kazei and Syaho flags; 住民税 untouched",
         [&](TEmployeeRecord& e) {
             UseRow(igKoujo, BonusRow::FixedDeduction1);
             UseRow(igKoujo, BonusRow::VariableDeduction1);
             // In the expected figures, the fixed deduction of 3,000 enters the social total and
             // comes off the after-social amount (497,000). The variable 2,000 comes off the
             // social base (498,000). The total 35,446 is 3,000 + 2,000 + 30,446, so it leaves out
             // the 9,999 of 住民税 and ignores the employee's 8,000.
             Settings.Kazei[7] = true;
             Settings.Syaho[10] = true;
             e.FixedDeduction[1] = 3000;
             e.ResidentTax = 8000;
             Deductions[1].Amount[dsVariableDeduction1] = 2000;
             Deductions[1].Amount[dsResidentTax] = 9999;
             bonus(500000);
         },
         {},
         // 497,000 at 6.126 %: 30,446.22
         {{dsFixedDeduction1, 3000}, {dsSocialTotal, 3000}, {dsAfterSocial, 497000}, {dsIncomeTax, 30446},
          {dsResidentTax, 9999}, {dsTotal, 35446}, {dsSocialBase, 498000}},
         true},
    };
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshBonus();
        TEmployeeRecord& employee = Hire(1);
        // The default month before for every row; ten times this is the limit for automatic tax.
        SavePreviousMonth(June, 1, 300000);
        c.setUp(employee);
        // The record of slot 1 is recalculated in place, and the amounts are then checked from the
        // globals.
        EXPECT_EQ(CalcBonus(Employees[1], Payments[1], Deductions[1]), c.automatic);
        ExpectAmounts(c.payments, c.deductions);
    }
}

// For a January bonus, the month before is December of the previous year, read from that year's
// file.
TEST_F(BonusTest, JanuaryBonusTakesThePreviousYearsDecember) {
    CurrentSel.Period = Third;
    SetBonusDate(Third, 1, 20);
    TEmployeeRecord& employee = Hire(1);
    Payments[1].Amount[psBasicPay] = 500000;
    // If this value were used, 500,000 would be far over ten times 999.
    SavePreviousMonth(12, 1, 999);  // this year's December is not the month before

    // With no previous year's file there is no month before, so the tax cannot be computed.
    EXPECT_FALSE(CalcBonus(Employees[1], Payments[1], Deductions[1])) << "no file of the previous year";

    CreateYearDataImage(PreviousYearPath());
    // Slot 9 of the previous year's December, with 300,000 as the value ReadOtherPeriodDeduction
    // returns. That gives 6.126 % of 500,000, which is 30,630.
    PutSavedAmounts(PreviousYearPath(), 12, 9, employee.Id.text(), 0, 300000);
    EXPECT_TRUE(CalcBonus(Employees[1], Payments[1], Deductions[1]));
    EXPECT_EQ(Deductions[1].Amount[dsIncomeTax], 30630);

    // A bonus without a payment month looks there too.
    SetBonusDate(Third, 0, 0);
    EXPECT_TRUE(CalcBonus(Employees[1], Payments[1], Deductions[1]));
    EXPECT_EQ(Deductions[1].Amount[dsIncomeTax], 30630);
}

TEST_F(BonusTest, InactiveEmployeesAndLegacyYears) {
    for (uint8_t status : {uint8_t{2}, uint8_t{3}}) {
        SCOPED_TRACE(status == 2 ? "休職" : "退職");
        Hire(1).Status = status;
        // Filling every byte with a non-zero pattern lets the memcmp below show that CalcBonus
        // zeroed the whole records.
        std::memset(&Payments[1], 0x11, sizeof Payments[1]);
        std::memset(&Deductions[1], 0x22, sizeof Deductions[1]);
        EXPECT_TRUE(CalcBonus(Employees[1], Payments[1], Deductions[1]));
        const TPaymentRecord zeroPayment{};
        const TDeductionRecord zeroDeduction{};
        EXPECT_EQ(std::memcmp(&Payments[1], &zeroPayment, sizeof zeroPayment), 0);
        EXPECT_EQ(std::memcmp(&Deductions[1], &zeroDeduction, sizeof zeroDeduction), 0);
    }

    // The first era name and year 20. Here the bonus gives no tax question, and the total and tax
    // already entered are left as they are.
    CurrentSel.Era = EraNames[0];
    CurrentSel.Year = 20;
    Hire(1);
    Payments[1].Amount[psBasicPay] = 500000;
    Payments[1].Amount[psTotal] = 222;
    Deductions[1].Amount[dsIncomeTax] = 333;
    EXPECT_TRUE(CalcBonus(Employees[1], Payments[1], Deductions[1])) << "no previous month, yet nothing to ask";
    EXPECT_EQ(Payments[1].Amount[psTotal], 222);
    EXPECT_EQ(Deductions[1].Amount[dsIncomeTax], 333);
}

// ---- the income-tax question of the whole grid ----

TEST_F(BonusTest, SlotsWithoutAutomaticTaxAreAskedAboutAndSetToManual) {
    Hire(1);
    SavePreviousMonth(June, 1, 300000);
    // Slot 3 has no saved June pay.
    Hire(3);  // no pay in June
    Hire(5);  // ten times and more
    // 500,000 is fifty times this June pay.
    SavePreviousMonth(June, 5, 10000);
    // Each hired slot gets one 賞与 entry of 500,000; empty slots get no entries.
    auto column = [](int slot) -> QList<TSalaryGridEntry> {
        if (Employees[slot].Id.isEmpty()) return {};
        return {{igSikyu, QStringLiteral("賞与"), 500000}};
    };

    CommitBonusColumns(column);
    // Slots are listed in ascending order. Slot 1 is missing because its tax was computed.
    EXPECT_EQ(SlotsWithoutAutoBonusTax(), (QList<int>{3, 5}));

    // Only the listed slots get the manual flag on income tax.
    SetIncomeTaxManual(SlotsWithoutAutoBonusTax());
    EXPECT_FALSE(Deductions[1].Manual[dsIncomeTax + 1]);
    EXPECT_TRUE(Deductions[3].Manual[dsIncomeTax + 1]);
    EXPECT_TRUE(Deductions[5].Manual[dsIncomeTax + 1]);

    // Entered by hand, the tax stays and nothing more is asked.
    Deductions[3].Amount[dsIncomeTax] = 15000;
    // Recommitting keeps the hand-entered 15,000, counts it in the total and asks about nothing.
    // Slot 1 is still 6.126 % of 500,000.
    CommitBonusColumns(column);
    EXPECT_TRUE(SlotsWithoutAutoBonusTax().isEmpty());
    EXPECT_EQ(Deductions[3].Amount[dsIncomeTax], 15000);
    EXPECT_EQ(Deductions[3].Amount[dsTotal], 15000);
    EXPECT_EQ(Deductions[1].Amount[dsIncomeTax], 30630);
}

// ---- errors ----

TEST_F(BonusTest, OverflowRaisesAndLeavesRecordsAndFlagsAsTheyWere) {
    Hire(1);
    SavePreviousMonth(June, 1, 300000);
    // An allowance of 11 on top of an entry of max − 10 makes a sum past the int range.
    Hire(3).FixedAllowance[1] = 11;
    UseRow(igSikyu, BonusRow::FixedAllowance1);
    // A pass over the grid would set this to true for slot 1, so it shows whether the flags are
    // put back.
    BonusTaxAuto[1] = false;
    Payments[3].Amount[psBasicPay] = 3;
    const auto payments = Payments;
    const auto deductions = Deductions;
    // Grid entries are doubles, so values out of the int range can be entered.
    constexpr double max = std::numeric_limits<int>::max();

    EXPECT_THROW(CommitBonusColumn(3, {{igSikyu, QStringLiteral("賞与"), max - 10}}), ERangeError) << "a sum";
    // 3e9 is already beyond the int range as an entry, before any sum.
    EXPECT_THROW(CommitBonusColumn(3, {{igSikyu, QStringLiteral("賞与"), 3e9}}), ERangeError) << "an entry";
    EXPECT_EQ(std::memcmp(&Payments, &payments, sizeof payments), 0);
    EXPECT_EQ(std::memcmp(&Deductions, &deductions, sizeof deductions), 0);

    // A pass over the grid is put back whole, flags included, when a later slot fails.
    Employees[3].FixedAllowance[1] = 11;
    auto column = [&](int slot) -> QList<TSalaryGridEntry> {
        return {{igSikyu, QStringLiteral("賞与"), slot == 3 ? max - 10 : 500000}};
    };
    // Slot 1 is computed before slot 3 throws, and the whole pass must still be undone.
    EXPECT_THROW(CommitBonusColumns(column), ERangeError);
    EXPECT_EQ(std::memcmp(&Payments, &payments, sizeof payments), 0);
    EXPECT_EQ(std::memcmp(&Deductions, &deductions, sizeof deductions), 0);
    EXPECT_FALSE(BonusTaxAuto[1]);

    // Earlier bonuses whose saved totals add up beyond the range.
    CurrentSel.Period = Winter;
    SetBonusDate(Winter, 12, 10);
    // Two saved bonuses of 2,000,000,000 each under slot 1's id. Their sum, 4,000,000,000, is past
    // int max 2,147,483,647 when the Winter bonus adds up its earlier bonuses.
    PutSavedAmounts(CurrentSel.Path, Summer, 1, Employees[1].Id.text(), 2000000000, 0);
    PutSavedAmounts(CurrentSel.Path, Third, 1, Employees[1].Id.text(), 2000000000, 0);
    EXPECT_THROW(CalcBonus(Employees[1], Payments[1], Deductions[1]), ERangeError);
    EXPECT_EQ(std::memcmp(&Payments, &payments, sizeof payments), 0);
    EXPECT_EQ(std::memcmp(&Deductions, &deductions, sizeof deductions), 0);
}

TEST_F(BonusTest, AnUnreadableYearlyFileRaisesAndChangesNothing) {
    CurrentSel.Period = Third;
    SetBonusDate(Third, 1, 20);
    TEmployeeRecord& employee = Hire(1);
    employee.HealthInsured = true;
    Payments[1].Amount[psBasicPay] = 500000;
    const auto payments = Payments;
    const auto deductions = Deductions;
    QFile shortFile(PreviousYearPath());
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    // The previous year's file is only 1,000 zero bytes, and the January bonus must read it for
    // December.
    shortFile.write(QByteArray(1000, '\0'));
    shortFile.close();

    try {
        CommitBonusColumn(1, {{igSikyu, QStringLiteral("賞与"), 600000}});
        FAIL() << "no read error";
    } catch (const YearFileError& e) {
        // The error text names the file that failed.
        EXPECT_TRUE(e.text().contains(PreviousYearPath()));
    }
    // Period 0 reads from the previous year's file, as in the test below.
    EXPECT_THROW(ReadOtherPeriodDeduction(0, employee.Id.text()), YearFileError);
    EXPECT_EQ(std::memcmp(&Payments, &payments, sizeof payments), 0);
    EXPECT_EQ(std::memcmp(&Deductions, &deductions, sizeof deductions), 0);
}

TEST_F(BonusTest, PreviousMonthIsReadByIdAndZeroWhenMissing) {
    const QString id = QStringLiteral("260701_090001");
    EXPECT_EQ(ReadOtherPeriodDeduction(6, id), 0) << "a month with no data";
    // This id is one character longer than id, so it must not match it as a prefix.
    PutSavedAmounts(CurrentSel.Path, 6, 2, QStringLiteral("260701_0900011"), 0, 111);  // longer id
    PutSavedAmounts(CurrentSel.Path, 6, 8, id, 0, 222);
    PutSavedAmounts(CurrentSel.Path, 6, 9, id, 0, 333);
    // Slots 8 and 9 both hold the id; the lower slot wins.
    EXPECT_EQ(ReadOtherPeriodDeduction(6, id), 222) << "the first slot holding the id";
    EXPECT_EQ(ReadOtherPeriodDeduction(0, id), 0) << "no file of the previous year";
    // A path to a file that does not exist, so no data can be read.
    CurrentSel.Path = DataFolder + QStringLiteral("gone.dat");
    EXPECT_EQ(ReadOtherPeriodDeduction(6, id), 0) << "no open file";
}

// ---- end to end ----

TEST_F(BonusTest, BonusEnteredSavedAndReloadedIsIdenticalWithItsHandComputedAmounts) {
    PeriodHeader.HealthRate = 9.91;
    PeriodHeader.CareRate = 1.59;
    PeriodHeader.PensionRate = 18.3;
    PeriodHeader.EmploymentRate = 0.55;
    UseRow(igSikyu, BonusRow::FixedAllowance1);
    UseRow(igSonota, BonusRow::Other1);

    TEmployeeRecord& staff = Hire(1);
    staff.TaxDependants = 2;
    staff.HealthInsured = staff.CareInsured = staff.PensionInsured = staff.EmploymentInsured = true;
    staff.FixedAllowance[1] = 10000;
    SavePreviousMonth(June, 1, 280000);
    TEmployeeRecord& director = Hire(2);
    director.HealthInsured = director.PensionInsured = director.EmploymentInsured = true;
    Hire(3).Status = 2;

    const QList<QList<TSalaryGridEntry>> grid = {
        {{igSikyu, QStringLiteral("賞与"), 600000}, {igSikyu, QStringLiteral("役員報酬"), 0}, {igSonota, QStringLiteral("その他１"), 3000}},
        {{igSikyu, QStringLiteral("賞与"), 0}, {igSikyu, QStringLiteral("役員報酬"), 1000000}, {igSonota, QStringLiteral("その他１"), 0}},
    };
    // Slots 1 and 2 take their grid rows. Slot 3, which is inactive, gets no entries.
    CommitBonusColumns([&](int slot) { return slot <= grid.size() ? grid[slot - 1] : QList<TSalaryGridEntry>{}; });

    auto expectHandComputed = [] {
        // 610,000: health 9.91 % 60,451; joint 11.5 % 70,150 so care 9,699; pension 18.3 % 111,630;
        // employment 0.55 % 3,355; 424,865 after social insurance at 4.084 % (2 dependants, June 280,000).
        ExpectAmounts({{psBasicPay, 600000}, {psFixedAllowance1, 10000}, {psOther1, 3000}, {psTaxableTotal, 610000},
                       {psTotal, 610000}},
                      {{dsHealth, 60451}, {dsCare, 9699}, {dsPension, 111630}, {dsEmployment, 3355},
                       {dsSocialTotal, 185135}, {dsAfterSocial, 424865}, {dsIncomeTax, 17351}, {dsTotal, 202486},
                       {dsSocialBase, 610000}, {dsOther1, 3000}},
                      1);
        // 役員報酬 1,000,000: no employment insurance on it; no pay in June, so no tax.
        ExpectAmounts({{psPositionAllowance, 1000000}, {psTaxableTotal, 1000000}},
                      {{dsHealth, 99100}, {dsPension, 183000}, {dsEmployment, 0}, {dsSocialTotal, 282100},
                       {dsAfterSocial, 717900}, {dsIncomeTax, 0}, {dsTotal, 282100}},
                      2);
    };
    expectHandComputed();
    EXPECT_EQ(SlotsWithoutAutoBonusTax(), QList<int>{2});
    // Sets the manual flag on slot 2, so its tax of 0 is kept from here on.
    SetIncomeTaxManual({2});

    YearHeader.HasData[Summer] = true;
    SavePeriod(CurrentSel.Path, Summer);
    const auto employees = Employees;
    const auto attendance = Attendance;
    const auto payments = Payments;
    const auto deductions = Deductions;
    // Clearing the records first means the reload must bring back every byte itself.
    ClearPeriodRecords();

    LoadPeriodBlock(ReadYearFileImage(CurrentSel.Path), Summer);
    EXPECT_EQ(std::memcmp(&Employees, &employees, sizeof employees), 0);
    EXPECT_EQ(std::memcmp(&Attendance, &attendance, sizeof attendance), 0);
    EXPECT_EQ(std::memcmp(&Payments, &payments, sizeof payments), 0);
    EXPECT_EQ(std::memcmp(&Deductions, &deductions, sizeof deductions), 0);
    // Recalculating the reloaded records must report true for all three slots (one automatic, one
    // manual, one inactive) and change nothing.
    for (int slot = 1; slot <= 3; ++slot) EXPECT_TRUE(CalcBonus(Employees[slot], Payments[slot], Deductions[slot])) << slot;
    EXPECT_EQ(std::memcmp(&Payments, &payments, sizeof payments), 0);
    EXPECT_EQ(std::memcmp(&Deductions, &deductions, sizeof deductions), 0);
    expectHandComputed();
}

}  // namespace
