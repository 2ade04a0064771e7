/*
 * Checks the year-end adjustment against worked figures: the fixed rules of the years up to 令和元年分,
 * the law tables looked up by calendar year from 令和2年分, the housing-loan credit the tax could not
 * take, employees the adjustment does not cover, and records whose amounts overflow. Each case
 * opens a year with OpenYearOfOne, then fills Record(), or OldRecord() for the 500-byte year 平成27.
 * It then calls CalcYearEndAdjustment or CalcYearEndAdjustmentOld and reads the figures those
 * write back into the same record. The year is opened before the record is filled, because the
 * opened year decides the rules. The era names, WithholdingSettings and Employees are process-wide
 * state that these tests read and change.
 */
#include "yearend/core/yearend_calc.h"

#include "platform/core/era.h"
#include "shared/core/entry_dates.h"
#include "shared/core/period_data.h"
#include "yearend/core/entry_texts.h"
#include "yearend/core/withholding_records.h"
#include "yearend/core/withholding_settings.h"
#include "yearend/core/yearend_law.h"

#include "yearend/year_fixture.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// A slot other than 0, so a calculation that read or wrote some other slot's record than the one
// passed would not meet the checks.
constexpr int Slot = 7;

// Opens the year of an era year, as loading a year does, with one employee in Slot.
void OpenYearOfOne(const QString& era, int eraYear) {
    // The year goes first and the employee second; 山田 is the name DamagedAmounts expects at the
    // head of the error text.
    OpenWithholdingYear(era, eraYear);
    PutEmployee(Slot, QStringLiteral("A1"), QStringLiteral("山田"));
}

void OpenReiwa(int eraYear) {
    OpenYearOfOne(QStringLiteral("令和"), eraYear);
}

// Record and OldRecord give the same slot's entry of the two record arrays. The tests use
// OldRecord only with CalcYearEndAdjustmentOld in 平成27.
TWithholdingRecord& Record() {
    return WithholdingRecords[Slot];
}

TWithholdingRecordOld& OldRecord() {
    return WithholdingRecordsOld[Slot];
}

// ---------------------------------------------------------------------------------------------------------
// Years up to 令和元年分: the fixed rules.

TEST(FixedRules, EmploymentIncomeOfThePay) {
    // current is CalcSyoKouGak and old is CalcSyoKouGakOld. From 1,628,000 to 6,600,000 the pay is
    // cut to a multiple of 4,000 before the rate: 1,628,000 × 60 % = 976,800, and 6,596,000 × 80 %
    // − 540,000 = 4,736,800. The two agree up to 10,000,000 and part above it. At 15,000,000
    // current gives 12,800,000 (less 2,200,000) and old gives 12,550,000 (less 2,450,000). At
    // 25,000,000 current gives 17,800,000, which is 20,000,000 less 2,200,000.
    struct Case {
        int pay;
        int current;
        int old;
    };
    const Case cases[] = {
        {650'999, 0, 0},
        {651'000, 1'000, 1'000},
        {1'618'999, 968'999, 968'999},
        {1'619'500, 969'000, 969'000},      // cut to 1,619,000
        {1'621'999, 970'000, 970'000},      // 2,000-yen step from 1,620,000
        {1'623'999, 972'000, 972'000},      // cut to 1,622,000
        {1'627'999, 974'000, 974'000},
        {1'628'000, 976'800, 976'800},
        {1'800'000, 1'080'000, 1'080'000},
        {3'600'000, 2'340'000, 2'340'000},
        {6'599'999, 4'736'800, 4'736'800},  // cut to 6,596,000
        {6'600'000, 4'740'000, 4'740'000},
        {8'000'001, 6'000'000, 6'000'000},  // 7,200,000.9 - 1,200,000 truncated
        {10'000'000, 7'800'000, 7'800'000},
        {15'000'000, 12'800'000, 12'550'000},
        {25'000'000, 17'800'000, 22'550'000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalcSyoKouGak(c.pay), c.current) << c.pay;
        EXPECT_EQ(CalcSyoKouGakOld(c.pay), c.old) << c.pay;
    }
}

// Both functions take the taxable income and the slot, whose record holds the housing-loan credit.
// 1,950,999 is cut to 1,950,000 and taxed 97,500, which × 1.021 is 99,547.5, kept as 99,547. Above
// 40,000,999 the result is -1.
TEST(FixedRules, AnnualTaxByEraYear) {
    struct Case {
        int eraYear;
        int taxable;
        int credit;
        int current;  // CalcNenzeiGaku
        int old;      // CalcNenzeiGakuOld
    };
    const Case cases[] = {
        {30, 1'950'999, 0, 99'547, 99'547},          // cut to 1,950,000: 97,500 × 1.021
        {30, 16'921'000, 0, 4'132'936, 4'132'936},   // 33 % goes on past 16,920,000
        {30, 18'000'999, 0, 4'496'484, 4'496'484},   // the end of 33 %: 4,404,000 × 1.021
        {30, 18'001'000, 0, 4'496'892, 4'496'892},   // 40 % less 2,796,000: 4,404,400 × 1.021
        {30, 40'000'999, 0, 13'481'284, 13'481'284}, // the end of the table
        {30, 40'001'000, 0, -1, -1},                 // above the table: only amounts typed by hand
        {22, 1'950'000, 0, 97'500, 97'500},          // no surtax in 平成20-24
        {19, 1'950'000, 0, 99'547, 97'500},          // the old version leaves it out from 平成15
        {25, 1'000'000, 60'000, 0, 0},              // credit above the tax
    };
    for (const Case& c : cases) {
        OpenYearOfOne(QStringLiteral("平成"), c.eraYear);
        Record().HousingLoanCredit = c.credit;
        OldRecord().HousingLoanCredit = c.credit;
        EXPECT_EQ(CalcNenzeiGaku(c.taxable, Slot), c.current) << c.eraYear << " " << c.taxable;
        EXPECT_EQ(CalcNenzeiGakuOld(c.taxable, Slot), c.old) << c.eraYear << " " << c.taxable;
    }
    // The years without the surtax are calendar years of 平成: 令和22 (2040) has it.
    OpenYearOfOne(QStringLiteral("令和"), 22);
    // With the surtax, 1,950,000 gives 97,500 × 1.021 = 99,547 in both functions.
    EXPECT_EQ(CalcNenzeiGaku(1'950'000, Slot), 99'547);
    EXPECT_EQ(CalcNenzeiGakuOld(1'950'000, Slot), 99'547);
}

// Pairs of the spouse's income and CalcHaiTokGak's amount at band edges: nothing up to 380,000,
// then 380,000 just above it, 360,000 from 400,000, 30,000 from 750,000 and nothing from 760,000.
TEST(FixedRules, SpouseSpecialDeductionBeforeTheNewRules) {
    const std::pair<int, int> cases[] = {
        {0, 0}, {380'000, 0}, {380'001, 380'000}, {399'999, 380'000}, {400'000, 360'000},
        {749'999, 60'000}, {750'000, 30'000}, {759'999, 30'000}, {760'000, 0},
    };
    for (const auto& [income, amount] : cases) EXPECT_EQ(CalcHaiTokGak(income), amount) << income;
}

// One calculation of the fixed rules on the current record: what the record holds afterwards.
struct FixedCase {
    const char* name;
    int eraYear;
    // Fills the record and the slot's employee before the calculation; the fields after it are
    // what the record must hold afterwards.
    std::function<void(TWithholdingRecord&, TEmployeeRecord&)> input;
    int payAfterDeduction;
    int deductionTotal;
    int annualTax;
    int spouseDeduction;
    uint8_t status;
};

TEST(FixedRules, CalculationOfTheCurrentRecord) {
    // Gives an input that sets pay and insurance. Every case keeps TaxWithheld at 12,345, so the
    // last check shows the calculation leaves it alone and the uncovered cases can show it as
    // their tax.
    auto pay = [](int amount, int insurance) {
        return [=](TWithholdingRecord& r, TEmployeeRecord&) {
            r.PayTotal = amount;
            r.SocialInsurance = insurance;
            r.TaxWithheld = 12'345;
        };
    };
    // In the single case, 3,000,000 of pay gives 1,920,000, and 450,000 insurance plus 380,000
    // 基礎控除 make 830,000. The remaining 1,090,000 × 5 % = 54,500, × 1.021 = 55,644, cut to 55,600.
    // The spouse case adds 480,000, and 610,000 gives 31,100.
    const FixedCase cases[] = {
        {"single", 30, pay(3'000'000, 450'000), 1'920'000, 830'000, 55'600, 0, wsCalculated},
        {"spouse and elderly spouse",
         30,
         [&](TWithholdingRecord& r, TEmployeeRecord& e) {
             // The shared input runs first so the lines after it override or add to it.
             pay(3'000'000, 450'000)(r, e);
             r.SpouseYes = true;
             r.SpouseElderly = true;
             r.SpouseDeduction = 999'999;  // replaced by the 配偶者控除 counted while 有 is set
         },
         1'920'000, 1'310'000, 31'100, 480'000, wsCalculated},
        {"new spouse rules: item 5 as typed when 有 is not set",
         30,
         [&](TWithholdingRecord& r, TEmployeeRecord& e) {
             pay(3'000'000, 450'000)(r, e);
             // In 平成30 the typed 260,000 counts without 有 and the spouse's income is not used.
             // 1,920,000 − 1,090,000 = 830,000, which gives 42,300.
             r.SpouseDeduction = 260'000;
             r.SpouseIncome = 1'000'000;
         },
         1'920'000, 1'090'000, 42'300, 260'000, wsCalculated},
        {"before the new spouse rules item 5 comes from the spouse's income",
         29,
         [&](TWithholdingRecord& r, TEmployeeRecord& e) {
             pay(3'000'000, 450'000)(r, e);
             // In 平成29 the 1 typed is replaced by the 260,000 computed from the spouse's 500,000,
             // so the figures match the case above.
             r.SpouseDeduction = 1;
             r.SpouseIncome = 500'000;
         },
         1'920'000, 1'090'000, 42'300, 260'000, wsCalculated},
        {"dependants, disabled and person flags in the order of the table",
         30,
         [&](TWithholdingRecord& r, TEmployeeRecord& e) {
             // The amounts noted add to 4,010,000; with 150,000 of insurance deductions and
             // 380,000 基礎控除 the total is 4,540,000. 9,000,000 of pay gives 6,900,000, so 2,360,000
             // is taxed: 97,500 + 41,000 = 138,500, × 1.021 = 141,408, cut to 141,400.
             pay(9'000'000, 0)(r, e);
             r.Dependants.Specific = 1;               // 630,000
             r.Dependants.ElderlyLivingTogether = 1;  // 100,000
             r.Dependants.Elderly = 1;                // 480,000
             r.Dependants.Other = 2;                  // 760,000
             r.Disabled.SpecialLivingTogether = 1;    // 350,000
             r.Disabled.Special = 1;                  // 400,000
             r.Disabled.Other = 1;                    // 270,000
             r.Person.DisabledSpecial = true;         // 400,000
             r.Person.WidowSpecial = true;            // 350,000
             r.Person.WorkingStudent = true;          // 270,000
             r.LifeInsuranceDeduction = 40'000;
             r.EarthquakeInsuranceDeduction = 50'000;
             r.SmallBusinessMutualAid = 60'000;
         },
         6'900'000, 4'540'000, 141'400, 0, wsCalculated},
        {"pay of 20,000,000 is adjusted at 33 %: 17,420,000 × 33 % − 1,536,000, × 1.021",
         30, pay(20'000'000, 0), 17'800'000, 380'000, 4'301'000, 0, wsCalculated},
        {"taxable income typed above the table: the tax withheld",
         30,
         [&](TWithholdingRecord& r, TEmployeeRecord& e) {
             pay(20'000'000, 0)(r, e);
             // Typed 40,381,000 less 380,000 基礎控除 is 40,001,000, above the table's end. So the tax
             // withheld stands as the tax and the status is wsNotAdjusted.
             r.Manual[aiPayAfterDeduction] = true;
             r.PayAfterDeduction = 40'381'000;
         },
         40'381'000, 380'000, 12'345, 0, wsNotAdjusted},
        {"housing credit above the tax: adjusted to 0",
         30,
         [&](TWithholdingRecord& r, TEmployeeRecord& e) {
             pay(3'000'000, 450'000)(r, e);
             // 100,000 exceeds the tax on 1,090,000, so the tax stops at 0 rather than going below
             // it.
             r.HousingLoanCredit = 100'000;
         },
         1'920'000, 830'000, 0, 0, wsCalculated},
        {"乙欄 while working: items 2, 3 and 5 are 0 even when typed, item 4 the tax withheld, the status stays",
         30,
         [&](TWithholdingRecord& r, TEmployeeRecord& e) {
             pay(3'000'000, 450'000)(r, e);
             r.Person.Otsu = true;
             // Items 2 to 5 are flagged as typed and each holds 5. This shows the 乙欄 rule clears
             // the typed items and puts the tax withheld in item 4, and the wsUnprocessed status
             // set below shows the status is not replaced.
             for (int item : {2, 3, 4, 5}) r.Manual[item] = true;
             r.PayAfterDeduction = r.DeductionTotal = r.AnnualTax = r.SpouseDeduction = 5;
             r.Status = wsUnprocessed;
         },
         0, 0, 12'345, 0, wsUnprocessed},
        {"乙欄 on leave is computed",
         30,
         [&](TWithholdingRecord& r, TEmployeeRecord& e) {
             pay(3'000'000, 450'000)(r, e);
             r.Person.Otsu = true;
             // At employee Status 2 the 乙欄 rule does not apply, and the figures equal the single
             // case.
             e.Status = 2;
         },
         1'920'000, 830'000, 55'600, 0, wsCalculated},
        {"amounts typed by hand are kept",
         30,
         [&](TWithholdingRecord& r, TEmployeeRecord& e) {
             pay(3'000'000, 450'000)(r, e);
             // Typed items keep their value, and the deduction total is still computed. The typed
             // 777 is not recomputed from the typed 2,000,000.
             r.Manual[aiPayAfterDeduction] = true;
             r.PayAfterDeduction = 2'000'000;
             r.Manual[aiAnnualTax] = true;
             r.AnnualTax = 777;
         },
         2'000'000, 830'000, 777, 0, wsCalculated},
    };
    for (const FixedCase& c : cases) {
        OpenYearOfOne(QStringLiteral("平成"), c.eraYear);
        c.input(Record(), Employees[Slot]);
        CalcYearEndAdjustment(Slot);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Record().PayAfterDeduction, c.payAfterDeduction);
        EXPECT_EQ(Record().DeductionTotal, c.deductionTotal);
        EXPECT_EQ(Record().AnnualTax, c.annualTax);
        EXPECT_EQ(Record().SpouseDeduction, c.spouseDeduction);
        EXPECT_EQ(Record().Status, c.status);
        // TaxWithheld is only an input: no case may change it.
        EXPECT_EQ(Record().TaxWithheld, 12'345);
    }
}

// Typed 2,330,999 less 380,000 leaves 1,950,999, cut to 1,950,000: 97,500 × 1.021 = 99,547. With
// HasuuCut set the tax is cut to a multiple of 100 (99,500); with it cleared, 99,547 stays.
TEST(FixedRules, HundredYenCutFollowsTheSetting) {
    OpenYearOfOne(QStringLiteral("平成"), 30);
    Record().Manual[aiPayAfterDeduction] = true;
    Record().PayAfterDeduction = 1'950'999 + 380'000;  // taxable 1,950,999 after 基礎控除
    CalcYearEndAdjustment(Slot);
    EXPECT_EQ(Record().AnnualTax, 99'500);
    // WithholdingSettings is process-wide; the change holds for the calculation that follows.
    WithholdingSettings.HasuuCut = false;
    CalcYearEndAdjustment(Slot);
    EXPECT_EQ(Record().AnnualTax, 99'547);
}

// From 平成30年分 the 配偶者控除 of a 控除対象配偶者 depends on the employee's 合計所得金額 (item 2: pay less
// 2,200,000 from 10,000,000 of pay); before, and in the 500-byte years, it is 380,000 (老人 480,000).
TEST(FixedRules, SpouseDeductionByTheEmployeesIncomeFrom2018) {
    // From 10,000,000 of pay the fixed rules give pay less 2,200,000, so 11,200,000 is 9,000,000
    // of 合計所得. The amount is 380,000 up to 9,000,000, 260,000 up to 9,500,000, 130,000 up to
    // 10,000,000 and 0 above. For 老人 it is 480,000, 320,000, 160,000 and 0. 平成31 follows the same
    // bands and 平成29 does not.
    const struct {
        int eraYear;
        int pay;
        bool elderly;
        int deductionTotal;  // 配偶者控除 + 380,000 基礎控除
    } cases[] = {
        {30, 11'200'000, false, 380'000 + 380'000},  // 合計所得 9,000,000
        {30, 11'200'001, false, 260'000 + 380'000},
        {31, 11'700'000, false, 260'000 + 380'000},  // 9,500,000
        {31, 11'700'001, false, 130'000 + 380'000},
        {31, 12'200'000, false, 130'000 + 380'000},  // 10,000,000
        {31, 12'200'001, false, 0 + 380'000},
        {30, 11'200'000, true, 480'000 + 380'000},
        {30, 11'700'000, true, 320'000 + 380'000},
        {30, 12'200'000, true, 160'000 + 380'000},
        {30, 12'200'001, true, 0 + 380'000},
        {29, 12'200'001, false, 380'000 + 380'000},  // before 平成30
        {29, 12'200'001, true, 480'000 + 380'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.eraYear) + " " + std::to_string(c.pay) + (c.elderly ? " 老人" : ""));
        OpenYearOfOne(QStringLiteral("平成"), c.eraYear);
        TWithholdingRecord& r = Record();
        r.PayTotal = c.pay;
        r.SpouseYes = true;
        r.SpouseElderly = c.elderly;
        CalcYearEndAdjustment(Slot);
        EXPECT_EQ(r.DeductionTotal, c.deductionTotal);
    }
    // The 500-byte years keep the fixed amount.
    OpenYearOfOne(QStringLiteral("平成"), 27);
    OldRecord().PayTotal = 12'200'001;
    OldRecord().SpouseYes = true;
    CalcYearEndAdjustmentOld(Slot);
    EXPECT_EQ(OldRecord().DeductionTotal, 380'000 + 380'000);
}

// 平成30年分 and 令和元年分: the box of 配偶者(特別)控除の額 holds the 配偶者控除 that item 3 counts for a 控除対象配偶者,
// whatever it held, and nothing once the employee is not adjusted; without 有 the typed 配偶者特別控除 stays. The
// 配偶者控除 the calculation put there goes once 有 is cleared: 基礎控除 alone then (no social insurance). Each
// record gives the same figures at a second calculation.
TEST(FixedRules, TheSpouseBoxHoldsTheSpouseDeductionCountedFrom2018) {
    const struct {
        const char* what;
        int eraYear;
        int pay;
        bool spouseYes;
        bool clearedAfterwards;  // 有 cleared after a first calculation
        int typed;               // in the box before 自動計算
        int spouseDeduction;     // in the box afterwards
        int deductionTotal;
        int annualTax;
    } cases[] = {
        {"平成30年分, 合計所得 9,300,000", 30, 11'500'000, true, false, 0, 260'000, 260'000 + 380'000, 1'384'200},
        {"令和元年分, 合計所得 9,300,000", 31, 11'500'000, true, false, 0, 260'000, 260'000 + 380'000, 1'384'200},
        {"令和元年分, pay 5,000,000", 31, 5'000'000, true, false, 0, 380'000, 380'000 + 380'000, 176'100},
        {"平成30年分, a figure typed beside 有", 30, 5'000'000, true, false, 210'000, 380'000, 380'000 + 380'000, 176'100},
        {"平成30年分, 合計所得 above 10,000,000", 30, 12'300'000, true, false, 0, 0, 380'000, 1'706'700},
        {"平成30年分, pay above the limit", 30, 20'000'001, true, false, 260'000, 0, 0, 0},
        {"平成30年分, 配偶者特別控除 typed without 有", 30, 5'000'000, false, false, 210'000, 210'000, 210'000 + 380'000,
         193'400},
        {"平成30年分, 260,000 typed, 有 never set", 30, 5'000'000, false, false, 260'000, 260'000, 640'000, 188'300},
        {"令和元年分, 260,000 typed, 有 never set", 31, 5'000'000, false, false, 260'000, 260'000, 640'000, 188'300},
        {"平成30年分, pay 5,000,000, 有 cleared", 30, 5'000'000, true, true, 0, 0, 380'000, 214'900},
        {"平成30年分, pay 11,500,000, 有 cleared", 30, 11'500'000, true, true, 0, 0, 380'000, 1'445'300},
        {"令和元年分, pay 5,000,000, 有 cleared", 31, 5'000'000, true, true, 0, 0, 380'000, 214'900},
        {"令和元年分, pay 11,500,000, 有 cleared", 31, 11'500'000, true, true, 0, 0, 380'000, 1'445'300},
    };
    // In the first case, 11,500,000 of pay is 9,300,000 of 合計所得, so 260,000. Deductions of 640,000
    // leave 8,660,000, taxed 97,500 + 135,000 + 730,000 + 393,300 = 1,355,800. That × 1.021 =
    // 1,384,271, cut to 1,384,200.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenYearOfOne(QStringLiteral("平成"), c.eraYear);
        TWithholdingRecord& r = Record();
        r.PayTotal = c.pay;
        r.SpouseYes = c.spouseYes;
        r.SpouseDeduction = c.typed;
        // A first calculation with 有 puts a 配偶者控除 in the box. Clearing 有 afterwards shows the next
        // calculation takes out what it put there itself.
        if (c.clearedAfterwards) {
            CalcYearEndAdjustment(Slot);
            ASSERT_GT(r.SpouseDeduction, 0);
            r.SpouseYes = false;
        }
        // Two runs on the same record: the second must give the first run's figures, so nothing
        // the first run wrote feeds back in.
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            CalcYearEndAdjustment(Slot);
            EXPECT_EQ(r.SpouseDeduction, c.spouseDeduction);
            EXPECT_EQ(r.DeductionTotal, c.deductionTotal);
            EXPECT_EQ(r.AnnualTax, c.annualTax);
        }
    }
}

// Whole adjustments of the years before 令和2年分 at the top of the rate table and with a spouse.
TEST(FixedRules, AdjustmentsOfHighPay) {
    // For the first case, 12,000,000 in 令和元年分 is 9,800,000 of 合計所得 and so a 配偶者控除 of 130,000.
    // 1,440,000 + 130,000 + 380,000 = 1,950,000.
    const struct {
        const char* what;
        int eraYear;
        int pay;
        int insurance;
        bool spouse;
        int deductionTotal;
        int annualTax;
    } cases[] = {
        {"令和元年分, spouse 有, 合計所得 9,800,000: 130,000", 31, 12'000'000, 1'440'000, true, 1'950'000, 1'194'000},
        {"令和元年分, 19,900,000: taxable 17,320,000 at 33 %", 31, 19'900'000, 0, false, 380'000, 4'267'300},
        {"平成30年分, 20,000,000", 30, 20'000'000, 0, false, 380'000, 4'301'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenYearOfOne(QStringLiteral("平成"), c.eraYear);
        TWithholdingRecord& r = Record();
        r.PayTotal = c.pay;
        r.SocialInsurance = c.insurance;
        r.SpouseYes = c.spouse;
        CalcYearEndAdjustment(Slot);
        EXPECT_EQ(r.DeductionTotal, c.deductionTotal);
        EXPECT_EQ(r.AnnualTax, c.annualTax);
        EXPECT_EQ(r.Status, wsCalculated);
    }
    // 平成27年分 (old rules: 19,900,000 - 2,450,000): taxable 17,070,000, adjusted at 33 %.
    OpenYearOfOne(QStringLiteral("平成"), 27);
    // 17,070,000 × 33 % − 1,536,000 = 4,097,100, × 1.021 = 4,183,139, cut to 4,183,100.
    OldRecord().PayTotal = 19'900'000;
    CalcYearEndAdjustmentOld(Slot);
    EXPECT_EQ(OldRecord().AnnualTax, 4'183'100);
    EXPECT_EQ(OldRecord().Status, wsCalculated);
}

// The housing-loan credit that the tax could not take: the slips print the credit used and, as 可能額, the
// whole credit; the typed credit stays, and a second calculation gives the same figures.
TEST(HousingLoanCredit, TheAdjustmentRecordsWhatTheTaxCouldNotTake) {
    // credit and typedAvailable are what the clerk typed. used and available are what
    // HousingLoanCreditUsed and HousingLoanCreditAvailable give for the slips.
    const struct {
        const char* what;
        const char* era;
        int eraYear;
        int credit;
        int typedAvailable;
        int annualTax;
        int used;       // printed as 住宅借入金等特別控除の額
        int available;  // printed as 住宅借入金等特別控除可能額
    } cases[] = {
        // Pay 3,000,000 and social insurance 430,000: 算出所得税額 27,500 (令和8年分), 55,500 (before 令和2年分).
        {"令和8年分, credit above the tax", "令和", 8, 200'000, 0, 0, 27'500, 200'000},
        {"令和2年分, credit above the tax", "令和", 2, 200'000, 0, 0, 55'500, 200'000},
        {"令和元年分, credit above the tax", "平成", 31, 200'000, 0, 0, 55'500, 200'000},
        {"平成30年分, credit above the tax", "平成", 30, 200'000, 0, 0, 55'500, 200'000},
        {"平成28年分, credit above the tax", "平成", 28, 200'000, 0, 0, 55'500, 200'000},
        {"credit equal to the tax", "令和", 8, 27'500, 0, 0, 27'500, 0},
        {"credit within the tax", "令和", 8, 20'000, 0, 7'600, 20'000, 0},  // 7,500 × 1.021
        {"可能額 typed by the clerk is kept", "平成", 31, 200'000, 300'000, 0, 55'500, 300'000},
        {"可能額 typed with a credit the tax takes", "令和", 8, 20'000, 150'000, 7'600, 20'000, 150'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenYearOfOne(QString::fromUtf8(c.era), c.eraYear);
        TWithholdingRecord& r = Record();
        r.PayTotal = 3'000'000;
        r.SocialInsurance = 430'000;
        r.TaxWithheld = 60'000;
        r.HousingLoanCredit = c.credit;
        r.HousingLoanCreditAvailable = c.typedAvailable;
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            // With a credit of 200,000 against 27,500 of tax, the tax is 0, 27,500 is used and the
            // whole 200,000 is printed as 可能額. A credit equal to or within the tax leaves 0 as
            // 可能額, and a 可能額 typed by the clerk is printed instead.
            CalcYearEndAdjustment(Slot);
            EXPECT_EQ(r.AnnualTax, c.annualTax);
            EXPECT_EQ(r.Status, wsCalculated);
            // The typed fields stay as typed. The calculation keeps the unused part in
            // HousingLoanCreditUnused, which the two functions read back.
            EXPECT_EQ(r.HousingLoanCredit, c.credit);
            EXPECT_EQ(r.HousingLoanCreditAvailable, c.typedAvailable);
            EXPECT_EQ(HousingLoanCreditUsed(r), c.used);
            EXPECT_EQ(HousingLoanCreditAvailable(r), c.available);
        }
    }
}

// A calculation that does not compute the tax records no unused credit, whatever an earlier one recorded; so
// does a credit lowered since. The 500-byte records do the same.
TEST(HousingLoanCredit, OnlyAComputedTaxLeavesCreditUnused) {
    const struct {
        const char* what;
        std::function<void(TWithholdingRecord&, TEmployeeRecord&)> change;
        int used;
    } cases[] = {
        {"the credit lowered within the tax", [](TWithholdingRecord& r, TEmployeeRecord&) { r.HousingLoanCredit = 10'000; },
         10'000},
        {"the tax typed by hand",
         [](TWithholdingRecord& r, TEmployeeRecord&) {
             r.Manual[aiAnnualTax] = true;
             r.AnnualTax = 100;
         },
         200'000},
        {"乙欄", [](TWithholdingRecord& r, TEmployeeRecord&) { r.Person.Otsu = true; }, 200'000},
        {"pay above 20,000,000", [](TWithholdingRecord& r, TEmployeeRecord&) { r.PayTotal = 20'000'001; }, 200'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenReiwa(8);
        TWithholdingRecord& r = Record();
        r.PayTotal = 3'000'000;
        r.SocialInsurance = 430'000;
        r.HousingLoanCredit = 200'000;
        CalcYearEndAdjustment(Slot);
        // The first calculation records 172,500 unused (200,000 less 27,500 used). After each
        // change the second calculation records none, so used is the credit as it now stands and
        // 可能額 is 0.
        ASSERT_EQ(HousingLoanCreditUsed(r), 27'500);
        c.change(r, Employees[Slot]);
        CalcYearEndAdjustment(Slot);
        EXPECT_EQ(r.HousingLoanCreditUnused, 0);
        EXPECT_EQ(HousingLoanCreditUsed(r), c.used);
        EXPECT_EQ(HousingLoanCreditAvailable(r), 0);
    }

    // 平成27年分: pay 3,000,000, social insurance 450,000: 算出所得税額 54,500.
    OpenYearOfOne(QStringLiteral("平成"), 27);
    TWithholdingRecordOld& old = OldRecord();
    old.PayTotal = 3'000'000;
    old.SocialInsurance = 450'000;
    old.HousingLoanCredit = 100'000;
    // 54,500 of tax against 100,000 of credit gives tax 0 and 54,500 used. After 乙欄 the
    // recalculation records nothing unused, so the whole 100,000 counts as used.
    CalcYearEndAdjustmentOld(Slot);
    EXPECT_EQ(old.AnnualTax, 0);
    EXPECT_EQ(HousingLoanCreditUsed(old), 54'500);
    old.Person.Otsu = true;
    CalcYearEndAdjustmentOld(Slot);
    EXPECT_EQ(HousingLoanCreditUsed(old), 100'000);
}

// A record of a file written before the unused credit was recorded, or one whose recorded part cannot be,
// prints the typed credit as before.
TEST(HousingLoanCredit, AnUnusedPartThatCannotBeCountsAsNone) {
    // Used is the credit less the recorded unused part when that part is from 1 to the credit. An
    // unused part of 0, below 0 or above the credit leaves the whole credit as used. 172,500
    // unused of 200,000 gives 27,500.
    TWithholdingRecord r{};
    r.HousingLoanCredit = 200'000;
    for (const auto& [unused, used] : {std::pair{0, 200'000}, std::pair{-5, 200'000}, std::pair{200'001, 200'000},
                                       std::pair{200'000, 0}, std::pair{172'500, 27'500}}) {
        r.HousingLoanCreditUnused = unused;
        EXPECT_EQ(HousingLoanCreditUsed(r), used) << unused;
    }
}

// In every year of the 1500-byte records an employee whom the adjustment does not cover keeps the tax
// withheld as item 4 and no adjustment figures: under the 乙欄 rule with the status he had, with pay above
// 20,000,000 as 年調対象外, however large the pay (支払金額 comes from the pay data, which no form limits).
TEST(NotAdjusted, EveryYearKeepsTheTaxWithheld) {
    const struct {
        const char* era;
        int eraYear;
    } years[] = {{"平成", 28}, {"平成", 30}, {"平成", 31}, {"令和", 2}, {"令和", 6}, {"令和", 8}};
    const struct {
        const char* what;
        bool otsu;
        int pay;
        int withheld;
        uint8_t status;
    } cases[] = {
        {"乙欄 at work", true, 3'000'000, 91'800, wsUnprocessed},
        {"pay 20,000,001", false, 20'000'001, 3'000'000, wsNotAdjusted},
        {"pay 21,000,000", false, 21'000'000, 3'782'100, wsNotAdjusted},
        {"pay 100,000,000", false, 100'000'000, 38'000'000, wsNotAdjusted},
        {"pay 120,000,000", false, 120'000'000, 46'000'000, wsNotAdjusted},
    };
    for (const auto& year : years) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(year.era) + std::to_string(year.eraYear) + " " + c.what);
            OpenYearOfOne(QString::fromUtf8(year.era), year.eraYear);
            TWithholdingRecord& r = Record();
            r.Person.Otsu = c.otsu;
            r.PayTotal = c.pay;
            r.TaxWithheld = c.withheld;
            // Insurance is put in so that an adjustment, if one were made, would show in items 2
            // and 3.
            r.SocialInsurance = 1'500'000;
            r.PayAfterDeduction = r.DeductionTotal = 7;  // left by an earlier calculation
            r.Status = wsUnprocessed;
            // Pay up to 120,000,000 must not raise YearEndAmountError; EXPECT_NO_THROW turns one
            // into a failure of this case alone.
            EXPECT_NO_THROW(CalcYearEndAdjustment(Slot));
            EXPECT_EQ(r.AnnualTax, c.withheld);
            EXPECT_EQ(r.PayAfterDeduction, 0);
            EXPECT_EQ(r.DeductionTotal, 0);
            EXPECT_EQ(r.Status, c.status);
            EXPECT_EQ(r.PayTotal, c.pay);
        }
    }
}

// 平成30年分 and 令和元年分: 配偶者(特別)控除の額 is typed without 修正ON/OFF then; pay above the limit keeps it.
TEST(NotAdjusted, TypedSpouseDeductionOfTheNewSpouseRulesStays) {
    OpenYearOfOne(QStringLiteral("平成"), 30);
    // 25,000,000 is above 20,000,000, so the record is not adjusted, and the typed 260,000 is left
    // although no Manual flag is set.
    Record().PayTotal = 25'000'000;
    Record().SpouseDeduction = 260'000;
    CalcYearEndAdjustment(Slot);
    EXPECT_EQ(Record().SpouseDeduction, 260'000);
    EXPECT_EQ(Record().Status, wsNotAdjusted);
}

TEST(FixedRules, OldRecordDifferences) {
    OpenYearOfOne(QStringLiteral("平成"), 27);
    TWithholdingRecordOld& r = OldRecord();
    r.PayTotal = 3'000'000;
    r.SocialInsurance = 450'000;
    r.SpouseYes = true;           // item 5 is still computed from the spouse's income
    r.SpouseIncome = 500'000;
    CalcYearEndAdjustmentOld(Slot);
    // Item 5 is computed from the spouse's income even with 有 set. Yet the 1,210,000 total counts
    // the 380,000 配偶者控除, not the 260,000.
    EXPECT_EQ(r.SpouseDeduction, 260'000);
    EXPECT_EQ(r.PayAfterDeduction, 1'920'000);
    EXPECT_EQ(r.DeductionTotal, 1'210'000);  // 450,000 + 380,000 配偶者控除 + 380,000 基礎控除
    EXPECT_EQ(r.AnnualTax, 36'200);          // 710,000 × 5 % × 1.021
    EXPECT_EQ(r.Status, wsCalculated);

    // 乙欄 alone stops it, whatever the employment status.
    r.Person.Otsu = true;
    // In the 1500-byte calculation Status 2 let a 乙欄 record be computed; the 500-byte one stops
    // whatever the Status.
    Employees[Slot].Status = 2;
    r.Status = wsUnprocessed;
    CalcYearEndAdjustmentOld(Slot);
    EXPECT_EQ(r.PayAfterDeduction, 0);
    EXPECT_EQ(r.DeductionTotal, 0);
    EXPECT_EQ(r.AnnualTax, 0);
    EXPECT_EQ(r.SpouseDeduction, 0);
    EXPECT_EQ(r.Status, wsUnprocessed);
}

// ---------------------------------------------------------------------------------------------------------
// Amounts from a damaged or taken-over file.

// Amounts beyond what the entry forms take wrapped in the 32-bit sums, and the tax was computed on a wrong base.
// The calculation refuses such a record, names the employee and leaves the record as it was; the largest amount
// the forms take is still computed.
TEST(DamagedAmounts, AreRefusedNamingTheEmployeeAndChangeNothing) {
    // put writes the amounts after PayTotal is set, and refused says whether a YearEndAmountError
    // is expected. In the first row, 2,000,000,000 + 500,000,000 passes 2,147,483,647, the largest
    // 32-bit int.
    const struct {
        const char* what;
        std::function<void(TWithholdingRecord&)> put;
        bool refused;
    } current[] = {
        {"insurance sums past 32 bits", [](TWithholdingRecord& r) {
             r.SocialInsurance = 2'000'000'000;
             r.LifeInsuranceDeduction = 500'000'000;
         }, true},
        {"total income past 32 bits", [](TWithholdingRecord& r) {
             r.Manual[aiPayAfterDeduction] = true;
             r.PayAfterDeduction = 2'000'000'000;
             r.OtherIncome = 2'000'000'000;
         }, true},
        {"a spouse deduction typed far below zero", [](TWithholdingRecord& r) {
             r.Manual[aiSpouseDeduction] = true;
             r.SpouseDeduction = -2'100'000'000;
         }, true},
        // What the calculation set itself is computed again, not read: the tax withheld of an employee paid far
        // above the limit, left as 源泉徴収税額 by an earlier run.
        {"items set by an earlier calculation", [](TWithholdingRecord& r) {
             r.AnnualTax = 144'000'000;
             r.PayAfterDeduction = 357'550'000;
             r.DeductionTotal = 2'100'000'000;
         }, false},
        {"the largest typed amounts", [](TWithholdingRecord& r) {
             r.SocialInsurance = 99'999'999;
             r.LifeInsuranceDeduction = 99'999'999;
         }, false},
    };
    for (int eraYear : {8, 0}) {  // 令和8年分 by its table, 平成30年分 by the fixed rules
        for (const auto& c : current) {
            SCOPED_TRACE(std::string(c.what) + (eraYear ? " 令和8" : " 平成30"));
            OpenYearOfOne(eraYear ? QStringLiteral("令和") : QStringLiteral("平成"), eraYear ? eraYear : 30);
            Record().PayTotal = 3'000'000;
            c.put(Record());
            // A copy taken before the call, so a refused calculation can be shown to leave every
            // byte of the record.
            const TWithholdingRecord before = Record();
            try {
                CalcYearEndAdjustment(Slot);
                // Reached only if the calculation returned.
                EXPECT_FALSE(c.refused) << "computed";
            } catch (const YearEndAmountError& error) {
                EXPECT_TRUE(c.refused);
                // The message starts with the employee's name put by OpenYearOfOne, followed by の.
                EXPECT_TRUE(error.text().startsWith(QStringLiteral("山田の"))) << error.text().toStdString();
                EXPECT_EQ(std::memcmp(&before, &Record(), sizeof before), 0) << "the record changed";
            }
        }
    }

    // The 500-byte records are refused the same way, here on 2,000,000,000 + 500,000,000 of
    // deductions.
    OpenYearOfOne(QStringLiteral("平成"), 27);
    OldRecord().PayTotal = 3'000'000;
    OldRecord().SocialInsurance = 2'000'000'000;
    OldRecord().EarthquakeInsuranceDeduction = 500'000'000;
    const TWithholdingRecordOld before = OldRecord();
    EXPECT_THROW(CalcYearEndAdjustmentOld(Slot), YearEndAmountError);
    EXPECT_EQ(std::memcmp(&before, &OldRecord(), sizeof before), 0);
}

// ---------------------------------------------------------------------------------------------------------
// 令和2年分 on: the law of the year.

TEST(YearTables, EveryYearFromReiwa2HasItsTableAndLaterYearsTakeTheLast) {
    // There is no table before 2020, and 2020 to 2026 each have their own; 2027 gets the 2026
    // table. The loop dereferences each result, so it needs a table for every year from 2020.
    EXPECT_EQ(YearEndLawOf(2019), nullptr);
    for (int year = 2020; year <= 2026; ++year) EXPECT_EQ(YearEndLawOf(year)->Year, year);
    EXPECT_EQ(YearEndLawOf(2027)->Year, 2026);
}

TEST(YearTables, EmploymentIncomeTables) {
    struct Case {
        int year;
        int pay;
        int result;
    };
    // In 令和8年分, pay below 741,000 gives 0, and from 741,000 it gives pay less 740,000 up to
    // 2,191,000. Up to 2,200,000 it goes in uneven steps (1,451,000, 1,453,000, 1,456,000), and
    // from 2,200,000 the pay is cut to a multiple of 4,000. Beyond the rows, 7,654,321 × 90 % −
    // 1,100,000 = 5,788,888.9, truncated. From 8,970,000 it is pay less 1,950,000, so 20,000,000
    // gives 18,050,000.
    const Case cases[] = {
        // 令和8年分: the start, the irregular band row by row, the printed rows, the formula and the cap.
        {2026, 740'999, 0},
        {2026, 741'000, 1'000},
        {2026, 2'190'999, 1'450'999},
        {2026, 2'191'000, 1'451'000},
        {2026, 2'192'999, 1'451'000},
        {2026, 2'193'000, 1'453'000},
        {2026, 2'195'999, 1'453'000},
        {2026, 2'196'000, 1'456'000},
        {2026, 2'199'999, 1'456'000},
        {2026, 2'200'000, 1'460'000},
        {2026, 2'996'000, 2'017'200},
        {2026, 2'999'999, 2'017'200},
        {2026, 3'000'000, 2'020'000},
        {2026, 3'003'999, 2'020'000},
        {2026, 3'596'000, 2'437'200},
        {2026, 3'599'999, 2'437'200},
        {2026, 3'600'000, 2'440'000},
        {2026, 3'603'999, 2'440'000},
        {2026, 7'654'321, 5'788'888},
        {2026, 8'970'000, 7'020'000},
        {2026, 20'000'000, 18'050'000},
        // 令和7年分.
        {2025, 650'999, 0},
        {2025, 651'000, 1'000},
        {2025, 1'899'999, 1'249'999},
        {2025, 1'900'000, 1'250'000},
        {2025, 1'903'999, 1'250'000},
        {2025, 3'000'000, 2'020'000},
        {2025, 5'500'000, 3'960'000},
        {2025, 8'000'000, 6'100'000},
        // 令和2年分 to 令和6年分.
        {2022, 550'999, 0},
        {2022, 551'000, 1'000},
        {2022, 1'618'999, 1'068'999},
        {2022, 1'619'999, 1'069'000},
        {2022, 1'621'999, 1'070'000},
        {2022, 1'623'999, 1'072'000},
        {2022, 1'627'999, 1'074'000},
        {2022, 1'631'999, 1'076'800},
        {2022, 1'800'000, 1'180'000},
        {2022, 6'600'000, 4'840'000},
        {2022, 8'500'000, 6'550'000},
    };
    for (const Case& c : cases) EXPECT_EQ(EmploymentIncomeOf(*YearEndLawOf(c.year), c.pay), c.result) << c.year << " " << c.pay;
}

TEST(YearTables, IncomeAdjustmentDeduction) {
    const TYearEndLaw& law = *YearEndLawOf(2026);
    // (8,765,432 − 8,500,000) × 10 % = 26,543.2, rounded up. 12,000,000 gives 150,000, the same as
    // (10,000,000 − 8,500,000) × 10 %. Without the declaration it is 0.
    EXPECT_EQ(IncomeAdjustmentOf(law, 8'765'432, true), 26'544);  // 26,543.2 rounded up
    EXPECT_EQ(IncomeAdjustmentOf(law, 8'765'432, false), 0);
    EXPECT_EQ(IncomeAdjustmentOf(law, 8'500'000, true), 0);
    EXPECT_EQ(IncomeAdjustmentOf(law, 8'500'001, true), 1);
    EXPECT_EQ(IncomeAdjustmentOf(law, 12'000'000, true), 150'000);
}

TEST(YearTables, BasicDeductionByTotalIncome) {
    struct Case {
        int year;
        int income;
        int amount;
    };
    // Each row is a band edge. In 令和8年分, 基礎控除 is 1,040,000 up to 4,890,000 of 合計所得 and 670,000
    // just above it, falling to 0 above 25,000,000. In 令和5年分 it is 480,000 up to 24,000,000.
    const Case cases[] = {
        {2023, 0, 480'000},          {2023, 24'000'000, 480'000}, {2023, 24'000'001, 320'000},
        {2023, 25'000'001, 0},       {2025, 1'320'000, 950'000},  {2025, 1'320'001, 880'000},
        {2025, 3'360'001, 680'000},  {2025, 6'550'000, 630'000},  {2025, 6'550'001, 580'000},
        {2026, 4'890'000, 1'040'000}, {2026, 4'890'001, 670'000}, {2026, 6'550'001, 620'000},
        {2026, 23'500'001, 480'000}, {2026, 24'500'001, 160'000}, {2026, 25'000'001, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(BasicDeductionOf(*YearEndLawOf(c.year), c.income), c.amount) << c.year << " " << c.income;
}

TEST(YearTables, SpouseDeductions) {
    struct Case {
        int year;
        int employeeIncome;
        bool claimed;
        bool elderly;
        int spouseIncome;
        int amount;
    };
    // Claimed rows give the 配偶者控除 by the employee's income. Unclaimed rows give the 配偶者特別控除 by the
    // spouse's income: 0 within the family limit (620,000 in 令和8年分, 580,000 in 令和7年分) and 0 again
    // above 1,330,000. 令和3年分 gives 380,000 from 480,001.
    const Case cases[] = {
        {2026, 4'000'000, true, false, 0, 380'000},
        {2026, 4'000'000, true, true, 0, 480'000},
        {2026, 9'200'000, true, false, 0, 260'000},
        {2026, 9'600'000, true, true, 0, 160'000},
        {2026, 10'000'001, true, false, 0, 0},
        {2026, 4'000'000, false, false, 620'000, 0},          // within the family limit: no special deduction
        {2026, 4'000'000, false, false, 620'001, 380'000},
        {2026, 4'000'000, false, false, 950'001, 360'000},
        {2026, 9'200'000, false, false, 1'000'000, 240'000},
        {2026, 9'800'000, false, false, 1'330'000, 10'000},
        {2026, 4'000'000, false, false, 1'330'001, 0},
        {2025, 4'000'000, false, false, 580'001, 380'000},
        {2025, 4'000'000, false, false, 580'000, 0},
        {2021, 4'000'000, false, false, 480'001, 380'000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpouseDeductionOf(*YearEndLawOf(c.year), c.employeeIncome, c.claimed, c.elderly, c.spouseIncome), c.amount)
            << c.year << " " << c.employeeIncome << " " << c.spouseIncome;
    }
}

// One calculation of a year from 令和2年分 on.
struct LawCase {
    const char* name;
    int eraYear;
    std::function<void(TWithholdingRecord&, TEmployeeRecord&)> input;
    int annualTax;
    uint8_t status;
};

TEST(YearTables, WorkedExamplesAndEdges) {
    // Three common inputs: a single employee, a 控除対象配偶者 with one 特定扶養, and a housing credit.
    auto single = [](TWithholdingRecord& r, TEmployeeRecord&) {
        r.PayTotal = 3'000'000;
        r.SocialInsurance = 450'000;
    };
    auto family = [](TWithholdingRecord& r, TEmployeeRecord&) {
        r.PayTotal = 5'500'000;
        r.SocialInsurance = 800'000;
        r.SpouseYes = true;
        r.Dependants.Specific = 1;
    };
    auto housing = [](TWithholdingRecord& r, TEmployeeRecord&) {
        r.PayTotal = 8'000'000;
        r.SocialInsurance = 1'100'000;
        r.LifeInsuranceDeduction = 40'000;
        r.HousingLoanCredit = 150'000;
    };
    // Joins two inputs so a case reads as a common input plus one change.
    auto then = [](auto first, auto second) {
        return [=](TWithholdingRecord& r, TEmployeeRecord& e) {
            first(r, e);
            second(r, e);
        };
    };
    // R8 single: 3,000,000 gives 2,020,000, within 4,890,000, so 基礎控除 is 1,040,000. 2,020,000 −
    // 1,490,000 = 530,000, × 5 % = 26,500, × 1.021 = 27,056, cut to 27,000. R7 single has 基礎控除
    // 880,000, so 690,000 is taxed to 35,200.
    const LawCase cases[] = {
        {"R8 single", 8, single, 27'000, wsCalculated},
        {"R8 spouse and 特定扶養", 8, family, 56'600, wsCalculated},
        {"R8 housing credit", 8, housing, 286'300, wsCalculated},
        {"R7 single", 7, single, 35'200, wsCalculated},
        {"R7 spouse and 特定扶養", 7, family, 75'000, wsCalculated},
        {"R7 housing credit", 7, housing, 294'500, wsCalculated},
        {"R5 single", 5, single, 55'600, wsCalculated},
        {"R9 takes the R8 table", 9, single, 27'000, wsCalculated},
        {"R8 other income lowers 基礎控除", 8,
         then(single, [](TWithholdingRecord& r, TEmployeeRecord&) { r.OtherIncome = 3'000'000; }),
         // 合計所得金額 5,020,000: 基礎控除 670,000; taxable 900,000
         45'900, wsCalculated},
        {"R7 特定親族特別控除 counts", 7,
         then(single, [](TWithholdingRecord& r, TEmployeeRecord&) { r.SpecificRelativeDeduction = 410'000; }),
         14'200, wsCalculated},
        {"R6 has no 特定親族特別控除", 6,
         then(single, [](TWithholdingRecord& r, TEmployeeRecord&) { r.SpecificRelativeDeduction = 410'000; }),
         55'600, wsCalculated},
        {"R8 ひとり親 from the 寡夫 byte", 8,
         then(single, [](TWithholdingRecord& r, TEmployeeRecord&) { r.Person.Widower = true; }),
         9'100, wsCalculated},
        {"R8 寡婦", 8,
         then(single, [](TWithholdingRecord& r, TEmployeeRecord&) { r.Person.WidowGeneral = true; }),
         13'200, wsCalculated},
        {"R8 勤労学生 above the income limit", 8,
         then(single, [](TWithholdingRecord& r, TEmployeeRecord&) { r.Person.WorkingStudent = true; }),
         27'000, wsCalculated},
        {"R8 pay 20,000,000 is adjusted", 8,
         [](TWithholdingRecord& r, TEmployeeRecord&) {
             r.PayTotal = 20'000'000;
             r.TaxWithheld = 3'000'000;
         },
         // 18,050,000 - 620,000 = 17,430,000 at 33 %: 4,215,900 × 1.021
         4'304'400, wsCalculated},
        {"R8 pay 20,000,001 is not adjusted", 8,
         [](TWithholdingRecord& r, TEmployeeRecord&) {
             r.PayTotal = 20'000'001;
             r.TaxWithheld = 3'000'000;
         },
         3'000'000, wsNotAdjusted},
        {"R8 housing credit above the tax", 8,
         then(single, [](TWithholdingRecord& r, TEmployeeRecord&) { r.HousingLoanCredit = 400'000; }),
         0, wsCalculated},
    };
    // OpenReiwa takes the 令和 year, so 9 is 2027 and uses the 2026 table, giving the R8 figure.
    for (const LawCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenReiwa(c.eraYear);
        c.input(Record(), Employees[Slot]);
        CalcYearEndAdjustment(Slot);
        EXPECT_EQ(Record().AnnualTax, c.annualTax);
        EXPECT_EQ(Record().Status, c.status);
    }
}

TEST(YearTables, ItemsOfTheWorkedExamples) {
    OpenReiwa(8);
    TWithholdingRecord& r = Record();
    r.PayTotal = 5'500'000;
    r.SocialInsurance = 800'000;
    r.SpouseYes = true;
    r.Dependants.Specific = 1;
    CalcYearEndAdjustment(Slot);
    // 5,500,000 gives 3,960,000. 800,000 + 380,000 + 630,000 特定扶養 + 1,040,000 = 2,850,000.
    // 1,110,000 × 5 % = 55,500, × 1.021 = 56,665, cut to 56,600.
    EXPECT_EQ(r.PayAfterDeduction, 3'960'000);
    EXPECT_EQ(r.IncomeAdjustmentDeduction, 0);
    EXPECT_EQ(r.SpouseDeduction, 380'000);
    EXPECT_EQ(r.BasicDeduction, 1'040'000);
    EXPECT_EQ(r.DeductionTotal, 2'850'000);
    EXPECT_EQ(r.AnnualTax, 56'600);
}

TEST(YearTables, IncomeAdjustmentIsTakenFromTheEmploymentIncome) {
    OpenReiwa(8);
    TWithholdingRecord& r = Record();
    r.PayTotal = 8'765'432;
    r.IncomeAdjustmentDeclared = true;
    // Pay 8,765,432 less 1,950,000 is 6,815,432, and the 26,544 adjustment comes off that. 合計所得
    // above 6,550,000 gives 基礎控除 620,000.
    CalcYearEndAdjustment(Slot);
    EXPECT_EQ(r.IncomeAdjustmentDeduction, 26'544);
    EXPECT_EQ(r.PayAfterDeduction, 6'815'432 - 26'544);  // 8,765,432 - 1,950,000
    EXPECT_EQ(r.BasicDeduction, 620'000);
}

TEST(YearTables, ARecordWithoutTheNewInputsComputesAsNone) {
    // A record of a file written before the new inputs existed: its reserved bytes are zero.
    OpenReiwa(8);
    TWithholdingRecord& r = Record();
    r.PayTotal = 8'765'432;
    r.SocialInsurance = 450'000;
    // The copy's Reserved1384 bytes are compared after the calculation: the calculation must leave
    // them as they were. 1,070,000 is 450,000 + 620,000.
    const TWithholdingRecord before = r;
    CalcYearEndAdjustment(Slot);
    EXPECT_EQ(r.IncomeAdjustmentDeduction, 0);  // no declaration
    EXPECT_EQ(r.PayAfterDeduction, 6'815'432);
    EXPECT_EQ(r.BasicDeduction, 620'000);       // 合計所得金額 without other income
    EXPECT_EQ(r.DeductionTotal, 1'070'000);     // no 特定親族特別控除
    EXPECT_EQ(std::memcmp(r.Reserved1384, before.Reserved1384, sizeof r.Reserved1384), 0);
}

TEST(YearTables, ManualFlagsOfItemsEightAndNine) {
    OpenReiwa(8);
    TWithholdingRecord& r = Record();
    r.PayTotal = 3'000'000;
    r.SocialInsurance = 450'000;
    r.Manual[aiBasicDeduction] = true;
    r.BasicDeduction = 480'000;
    r.Manual[aiIncomeAdjustment] = true;
    r.IncomeAdjustmentDeduction = 20'000;
    // The typed 480,000 and 20,000 are kept: 2,020,000 − 20,000 = 2,000,000, and 450,000 + 480,000
    // = 930,000.
    CalcYearEndAdjustment(Slot);
    EXPECT_EQ(r.BasicDeduction, 480'000);
    EXPECT_EQ(r.IncomeAdjustmentDeduction, 20'000);
    EXPECT_EQ(r.PayAfterDeduction, 2'000'000);
    EXPECT_EQ(r.DeductionTotal, 930'000);
}

TEST(YearTables, NotAdjustedEmployeesShowTheTaxWithheld) {
    // 乙欄 while working: items 2, 3, 5, 8 and 9 are 0 even when typed; the status stays.
    OpenReiwa(8);
    TWithholdingRecord& r = Record();
    r.PayTotal = 3'000'000;
    r.TaxWithheld = 91'800;
    r.Person.Otsu = true;
    // Items 8 and 9 join 2 to 5 here. Under 乙欄 each typed item is cleared, and the 91,800 withheld
    // stands as the tax.
    for (int item : {2, 3, 4, 5, 8, 9}) r.Manual[item] = true;
    r.PayAfterDeduction = r.DeductionTotal = r.AnnualTax = r.SpouseDeduction = 5;
    r.IncomeAdjustmentDeduction = r.BasicDeduction = 5;
    CalcYearEndAdjustment(Slot);
    EXPECT_EQ(r.AnnualTax, 91'800);
    for (int amount : {r.PayAfterDeduction, r.DeductionTotal, r.SpouseDeduction, r.IncomeAdjustmentDeduction,
                       r.BasicDeduction}) {
        EXPECT_EQ(amount, 0);
    }
    EXPECT_EQ(r.Status, wsUnprocessed);

    // Pay above 20,000,000: the deductions are not shown, typed amounts stay.
    OpenReiwa(8);
    r.PayTotal = 25'000'000;
    r.TaxWithheld = 4'000'000;
    r.SocialInsurance = 1'500'000;
    // A typed deduction total survives on a not-adjusted record, while the computed items are 0.
    r.Manual[aiDeductionTotal] = true;
    r.DeductionTotal = 3'000;
    CalcYearEndAdjustment(Slot);
    EXPECT_EQ(r.AnnualTax, 4'000'000);
    EXPECT_EQ(r.PayAfterDeduction, 0);
    EXPECT_EQ(r.BasicDeduction, 0);
    EXPECT_EQ(r.DeductionTotal, 3'000);
    EXPECT_EQ(r.Status, wsNotAdjusted);
}

TEST(YearTables, SpouseDeductionIsAnAutoItemFromReiwa2) {
    // Item 5 is not automatic in 平成30 and 平成31, and is automatic in 平成29 and from 令和2.
    OpenYearOfOne(QStringLiteral("平成"), 29);
    EXPECT_TRUE(IsSpouseDeductionAutoItem());
    OpenYearOfOne(QStringLiteral("平成"), 30);
    EXPECT_FALSE(IsSpouseDeductionAutoItem());
    OpenYearOfOne(QStringLiteral("平成"), 31);
    EXPECT_FALSE(IsSpouseDeductionAutoItem());
    OpenReiwa(2);
    EXPECT_TRUE(IsSpouseDeductionAutoItem());

    // Typed by hand it is kept and counted.
    OpenReiwa(8);
    TWithholdingRecord& r = Record();
    r.PayTotal = 3'000'000;
    r.Manual[aiSpouseDeduction] = true;
    r.SpouseDeduction = 100'000;
    CalcYearEndAdjustment(Slot);
    EXPECT_EQ(r.SpouseDeduction, 100'000);
    // 1,140,000 is the typed 100,000 plus 基礎控除 1,040,000, since no insurance is put in.
    EXPECT_EQ(r.DeductionTotal, 1'140'000);
}

TEST(YearTables, WarningSaysWhichFiguresWereUsed) {
    DeriveEraNames(QDate(2026, 1, 1), QString());  // the years are named as the program's start names the eras
    const QString general = QStringLiteral("自動計算によってセットされた値は設定内容によっては\r間違っている可能性もあります。\r\r"
                                           "別途、金額の再確認を行って下さい。");
    // 2019 and 2026 get the general text alone. 2024 adds a note about 定額減税, and 2027 says the
    // 令和8年分 rules are used.
    EXPECT_EQ(AutoCalcWarningText(2019), general);
    EXPECT_EQ(AutoCalcWarningText(2026), general);
    EXPECT_TRUE(AutoCalcWarningText(2024).startsWith(general));
    EXPECT_TRUE(AutoCalcWarningText(2024).contains(QStringLiteral("令和6年分の定額減税は計算されません")));
    EXPECT_TRUE(AutoCalcWarningText(2027).contains(QStringLiteral("令和9年分の税制は登録されていないため、令和8年分の税制で計算します")));
}

TEST(YearTables, HousingLoanKindsOfTheYearsForm) {
    struct Case {
        int kind, year;
        bool onForm;
    };
    // hkRenovation is on the form up to 2025 and not from 2026; the other kinds and hkNone are on
    // the 2026 form.
    const Case cases[] = {
        {hkRenovation, 2019, true}, {hkRenovation, 2025, true}, {hkRenovation, 2026, false},
        {hkRenovation, 2027, false}, {hkHouse, 2026, true}, {hkCertified, 2026, true}, {hkDisaster, 2026, true},
        {hkNone, 2026, true},
    };
    for (const Case& c : cases) EXPECT_EQ(HousingLoanKindOnForm(c.kind, c.year), c.onForm) << c.kind << " " << c.year;
    EXPECT_EQ(HousingLoanKindNames().value(hkRenovation), QStringLiteral("増"));
}

TEST(EraDates, ResidenceErasEndWithTheNewEraOnceItHasBegun) {
    // From 2026 the list ends with eiNewEra, and a given name replaces 令和 there. On 2018-12-31 the
    // list stops before eiNewEra. The last call derives the 2026 names again so later tests do not
    // run with the 2018 list.
    DeriveEraNames(QDate(2026, 1, 1), QString());
    EXPECT_EQ(ResidenceEraNames().size(), eiNewEra + 1);
    EXPECT_EQ(ResidenceEraNames().value(eiNewEra), QStringLiteral("令和"));
    DeriveEraNames(QDate(2026, 1, 1), QStringLiteral("新元"));
    EXPECT_EQ(ResidenceEraNames().value(eiNewEra), QStringLiteral("新元"));
    DeriveEraNames(QDate(2018, 12, 31), QString());
    EXPECT_EQ(ResidenceEraNames().size(), eiNewEra);
    EXPECT_EQ(ResidenceEraNames().value(eiHeisei), QStringLiteral("平成"));
    DeriveEraNames(QDate(2026, 1, 1), QString());
}

TEST(EraDates, YearsAndMonths) {
    // EraToYear counts from each era's first year: 45 of eiMeiji is 1912, 64 of eiShowa 1989, 平成31
    // 2019 and 令和8 2026. Era index 0 returns the year unchanged. February follows the Gregorian
    // rule: 2000 has 29 days and 1900 has 28.
    EXPECT_EQ(EraToYear(eiMeiji, 45), 1912);
    EXPECT_EQ(EraToYear(eiShowa, 64), 1989);
    EXPECT_EQ(EraToYear(eiHeisei, 31), 2019);
    EXPECT_EQ(EraToYear(eiNewEra, 8), 2026);
    EXPECT_EQ(EraToYear(0, 8), 8);
    EXPECT_EQ(DaysInMonth(2016, 2), 29);
    EXPECT_EQ(DaysInMonth(2019, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2026, 11), 30);
    EXPECT_EQ(DaysInMonth(2026, 12), 31);
    // OpenDataCalendarYear gives the calendar year of the opened era year.
    OpenYearOfOne(QStringLiteral("平成"), 31);
    EXPECT_EQ(OpenDataCalendarYear(), 2019);
    OpenReiwa(2);
    EXPECT_EQ(OpenDataCalendarYear(), 2020);
}

}  // namespace
