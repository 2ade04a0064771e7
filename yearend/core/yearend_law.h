#pragma once
// The figures of the year-end adjustment from 令和2年分 on, one table per calendar year: the year-end table
// of 給与所得控除後の給与等の金額, 所得金額調整控除, 基礎控除, the spouse and family deductions with their
// income limits, 特定親族特別控除 and the annual rate table. The years before 令和2年分 are computed by the
// fixed rules of yearend_calc.h.

#include <array>
#include <cstdint>
#include <vector>

// A band of the year-end table of 給与所得控除後の給与等の金額: from pay From (inclusive) up to the From of
// the next band. With Step > 1 the pay is first cut down to the row's lower bound A (rows of Step yen
// counted from From). The result is A × Percent / 100 + Add, fractions below 1 yen dropped; Percent 0 gives
// the fixed amount Add.
struct TPayBand {
    int From;
    int Step;
    int Percent;
    int Add;
};

// An amount by income: the first band whose UpTo (inclusive) is at least the income; past the last, 0.
struct TAmountBand {
    int UpTo;
    int Amount;
};

// 配偶者特別控除 by the spouse's 合計所得金額 (up to UpTo, inclusive), by the employee's income band.
struct TSpouseSpecialBand {
    int UpTo;
    std::array<int, 3> Amount;
};

// A row of the annual rate table: taxable income up to UpTo (inclusive) pays Percent % less Subtract.
struct TRateRow {
    int UpTo;
    int Percent;
    int Subtract;
};

struct TYearEndLaw {
    int Year = 0;                               // calendar year of the adjustment
    std::vector<TPayBand> EmploymentIncome;     // 給与所得控除後の給与等の金額, ascending From
    int NotAdjustedAbove = 0;                   // pay above this is not adjusted

    // 所得金額調整控除: (pay, at most AdjustmentCap, − AdjustmentFrom) × 10 %, fractions rounded up,
    // for pay above AdjustmentFrom when the declaration is handed in.
    int AdjustmentFrom = 0;
    int AdjustmentCap = 0;

    std::vector<TAmountBand> BasicDeduction;    // 基礎控除 by 合計所得金額

    // 配偶者控除 and 配偶者特別控除 by the employee's 合計所得金額 (the three bands; above the last none).
    std::array<int, 3> EmployeeIncomeBands{};
    std::array<int, 3> SpouseDeduction{};       // 一般の控除対象配偶者
    std::array<int, 3> ElderlySpouseDeduction{};  // 老人控除対象配偶者
    int SpouseIncomeLimit = 0;                  // 配偶者控除 up to this income, 配偶者特別控除 above it
    std::vector<TSpouseSpecialBand> SpouseSpecialDeduction;

    int SpecificDependant = 0;                  // 特定扶養親族
    int ElderlyDependant = 0;                   // 老人扶養親族
    int LivingTogetherAddition = 0;             // 同居老親等, on top of 老人扶養親族
    int GeneralDependant = 0;                   // 一般の控除対象扶養親族
    int SpecialDisabled = 0;                    // 特別障害者
    int LivingTogetherDisabledAddition = 0;     // 同居特別障害者, on top of 特別障害者
    int Disabled = 0;                           // 障害者
    int Widow = 0;                              // 寡婦
    int SingleParent = 0;                       // ひとり親
    int WidowIncomeLimit = 0;                   // 寡婦 and ひとり親 up to this 合計所得金額
    int WorkingStudent = 0;                     // 勤労学生
    int WorkingStudentIncomeLimit = 0;
    bool SpecificRelativeDeduction = false;     // 特定親族特別控除 exists in this year
    bool RenovationHousingLoan = true;          // 住宅借入金等特別控除区分 「増」 (特定増改築等) is on the form

    std::vector<TRateRow> Rates;                // ascending UpTo; above the last row the tax is not adjusted
    long double Surtax = 1;                     // 復興特別所得税 factor
    bool FixedTaxReduction = false;             // the year has a 定額減税 that the calculation leaves out
};

// The first calendar year computed by a table of this file.
constexpr int FirstLawTableYear = 2020;

// The first calendar year (平成30年分) whose 配偶者控除 depends on the employee's 合計所得金額 and whose
// 配偶者特別控除 is typed as declared until the tables of this file compute it.
constexpr int FirstNewSpouseRulesYear = 2018;

// The table of a calendar year from FirstLawTableYear on; a later year than the last table gets the last
// one. Null for earlier years.
const TYearEndLaw* YearEndLawOf(int year);

// 給与所得控除後の給与等の金額 of the year's table, before 所得金額調整控除.
int EmploymentIncomeOf(const TYearEndLaw& law, int pay);

// 所得金額調整控除 of a pay; 0 without the declaration.
int IncomeAdjustmentOf(const TYearEndLaw& law, int pay, bool declared);

// 基礎控除 of an employee's 合計所得金額.
int BasicDeductionOf(const TYearEndLaw& law, int64_t totalIncome);

// 配偶者控除 (spouseClaimed: the spouse is a 控除対象配偶者, elderly: 老人) or else 配偶者特別控除 by the
// spouse's income, for an employee of the given 合計所得金額.
int SpouseDeductionOf(const TYearEndLaw& law, int64_t totalIncome, bool spouseClaimed, bool elderly, int spouseIncome);

// 配偶者控除 of a 控除対象配偶者 (elderly: 老人) by the employee's 合計所得金額 in the years from 平成30年分 before
// the tables of this file: the same figures as every table.
int ClaimedSpouseDeductionFrom2018(int64_t totalIncome, bool elderly);

// 算出所得税額: the tax of a taxable income (cut to whole thousands) by the rate table, before the housing-loan
// credit and the surtax; -1 when the income lies above the table.
int64_t CalculatedIncomeTaxOf(const TYearEndLaw& law, int taxableIncome);

// The annual tax of a taxable income (cut to whole thousands) after the housing-loan credit, with the
// surtax, fractions below 1 yen dropped; a credit larger than the tax gives 0. -1 when the income lies
// above the rate table.
int AnnualTaxOf(const TYearEndLaw& law, int taxableIncome, int housingLoanCredit);
