/*
 * Builds the year-end adjustment tables for each calendar year from 令和2年分 on, and answers lookups
 * on a table that the caller passes in. CommonFigures sets the figures that all the years share.
 * Each year's builder then replaces the pay bands, the 基礎控除 bands and the income limits. LawTables
 * builds the tables once, in a function-local static, so the pointers that YearEndLawOf returns
 * stay valid for the whole run. ClaimedSpouseDeductionFrom2018 borrows the first table's spouse
 * figures for earlier years.
 */
#include "yearend/core/yearend_law.h"

#include "shared/core/rounding.h"

#include <algorithm>
#include <cstdint>

namespace {

// Figures that every table from 令和2年分 on shares; each year's table states the rest.
TYearEndLaw CommonFigures(int year) {
    TYearEndLaw law;
    law.Year = year;
    law.NotAdjustedAbove = 20'000'000;
    law.AdjustmentFrom = 8'500'000;
    law.AdjustmentCap = 10'000'000;
    law.EmployeeIncomeBands = {9'000'000, 9'500'000, 10'000'000};
    law.SpouseDeduction = {380'000, 260'000, 130'000};
    law.ElderlySpouseDeduction = {480'000, 320'000, 160'000};
    law.SpouseSpecialDeduction = {
        {950'000, {380'000, 260'000, 130'000}},   {1'000'000, {360'000, 240'000, 120'000}},
        {1'050'000, {310'000, 210'000, 110'000}}, {1'100'000, {260'000, 180'000, 90'000}},
        {1'150'000, {210'000, 140'000, 70'000}},  {1'200'000, {160'000, 110'000, 60'000}},
        {1'250'000, {110'000, 80'000, 40'000}},   {1'300'000, {60'000, 40'000, 20'000}},
        {1'330'000, {30'000, 20'000, 10'000}},
    };
    law.SpecificDependant = 630'000;
    law.ElderlyDependant = 480'000;
    law.LivingTogetherAddition = 100'000;
    law.GeneralDependant = 380'000;
    law.SpecialDisabled = 400'000;
    law.LivingTogetherDisabledAddition = 350'000;
    law.Disabled = 270'000;
    law.Widow = 270'000;
    law.SingleParent = 350'000;
    law.WidowIncomeLimit = 5'000'000;
    law.WorkingStudent = 270'000;
    law.Rates = {
        {1'950'000, 5, 0},          {3'300'000, 10, 97'500},     {6'950'000, 20, 427'500},
        {9'000'000, 23, 636'000},   {18'000'000, 33, 1'536'000}, {18'050'000, 40, 2'796'000},
    };
    law.Surtax = 1.021L;
    return law;
}

// 令和2年分 to 令和6年分.
TYearEndLaw Reiwa2To6(int year) {
    TYearEndLaw law = CommonFigures(year);
    law.EmploymentIncome = {
        {0, 1, 0, 0},
        {551'000, 1, 100, -550'000},
        {1'619'000, 1, 0, 1'069'000},
        {1'620'000, 1, 0, 1'070'000},
        {1'622'000, 1, 0, 1'072'000},
        {1'624'000, 1, 0, 1'074'000},
        {1'628'000, 4'000, 60, 100'000},
        {1'800'000, 4'000, 70, -80'000},
        {3'600'000, 4'000, 80, -440'000},
        {6'600'000, 1, 90, -1'100'000},
        {8'500'000, 1, 100, -1'950'000},
    };
    law.BasicDeduction = {{24'000'000, 480'000}, {24'500'000, 320'000}, {25'000'000, 160'000}};
    law.SpouseIncomeLimit = 480'000;
    law.WorkingStudentIncomeLimit = 750'000;
    return law;
}

TYearEndLaw Reiwa6() {
    // Starts from the shared 令和2 to 6 figures, so 令和6年分 differs from them only by the 定額減税 flag.
    TYearEndLaw law = Reiwa2To6(2024);
    law.FixedTaxReduction = true;
    return law;
}

TYearEndLaw Reiwa7() {
    TYearEndLaw law = CommonFigures(2025);
    law.EmploymentIncome = {
        {0, 1, 0, 0},
        {651'000, 1, 100, -650'000},
        {1'900'000, 4'000, 70, -80'000},
        {3'600'000, 4'000, 80, -440'000},
        {6'600'000, 1, 90, -1'100'000},
        {8'500'000, 1, 100, -1'950'000},
    };
    law.BasicDeduction = {
        {1'320'000, 950'000},   {3'360'000, 880'000},   {4'890'000, 680'000},
        {6'550'000, 630'000},   {23'500'000, 580'000},  {24'000'000, 480'000},
        {24'500'000, 320'000},  {25'000'000, 160'000},
    };
    law.SpouseIncomeLimit = 580'000;
    law.WorkingStudentIncomeLimit = 850'000;
    law.SpecificRelativeDeduction = true;
    return law;
}

TYearEndLaw Reiwa8() {
    TYearEndLaw law = CommonFigures(2026);
    law.EmploymentIncome = {
        {0, 1, 0, 0},
        {741'000, 1, 100, -740'000},
        {2'191'000, 1, 0, 1'451'000},
        {2'193'000, 1, 0, 1'453'000},
        {2'196'000, 1, 0, 1'456'000},
        {2'200'000, 4'000, 70, -80'000},
        {3'600'000, 4'000, 80, -440'000},
        {6'600'000, 1, 90, -1'100'000},
        {8'500'000, 1, 100, -1'950'000},
    };
    law.BasicDeduction = {
        {4'890'000, 1'040'000}, {6'550'000, 670'000},   {23'500'000, 620'000},
        {24'000'000, 480'000},  {24'500'000, 320'000},  {25'000'000, 160'000},
    };
    law.SpouseIncomeLimit = 620'000;
    law.WorkingStudentIncomeLimit = 890'000;
    law.SpecificRelativeDeduction = true;
    law.RenovationHousingLoan = false;  // the 令和8年分 form has no 「増」 any more
    return law;
}

const std::vector<TYearEndLaw>& LawTables() {
    // Reiwa8 must stay last, because YearEndLawOf returns back() for every year after the last
    // table. 令和6年分 comes from Reiwa6(), not Reiwa2To6, so it carries the 定額減税 flag.
    static const std::vector<TYearEndLaw> tables = {
        Reiwa2To6(2020), Reiwa2To6(2021), Reiwa2To6(2022), Reiwa2To6(2023), Reiwa6(), Reiwa7(), Reiwa8(),
    };
    return tables;
}

int AmountOfBand(const std::vector<TAmountBand>& bands, int64_t income) {
    for (const TAmountBand& band : bands) {
        if (income <= band.UpTo) return band.Amount;
    }
    return 0;
}

// 0, 1 or 2 for the employee's income band of the spouse deductions; -1 above the last band.
int EmployeeBandOf(const TYearEndLaw& law, int64_t totalIncome) {
    for (int i = 0; i < static_cast<int>(law.EmployeeIncomeBands.size()); ++i) {
        if (totalIncome <= law.EmployeeIncomeBands[i]) return i;
    }
    return -1;
}

}  // namespace

const TYearEndLaw* YearEndLawOf(int year) {
    // Years before 2020 get null, so callers must use the fixed rules for them rather than
    // dereference the result.
    if (year < FirstLawTableYear) return nullptr;
    const std::vector<TYearEndLaw>& tables = LawTables();
    for (const TYearEndLaw& law : tables) {
        if (law.Year == year) return &law;
    }
    return &tables.back();
}

int EmploymentIncomeOf(const TYearEndLaw& law, int pay) {
    // This finds the first band whose From is above pay, so the band before it holds the pay. It
    // depends on EmploymentIncome being sorted by ascending From.
    const auto next = std::upper_bound(law.EmploymentIncome.begin(), law.EmploymentIncome.end(), pay,
                                       [](int value, const TPayBand& band) { return value < band.From; });
    // Only a pay below the first From, that is a negative pay, reaches this.
    if (next == law.EmploymentIncome.begin()) return 0;
    const TPayBand& band = *(next - 1);
    // A fixed band ignores the pay within it. For example, in 令和2年分 a pay of 1,619,500 falls in
    // the 1,619,000 band and gives 1,069,000.
    if (band.Percent == 0) return band.Add;
    // The value is widened to 64 bits so that rowStart × Percent cannot overflow int. Example in
    // 令和2年分: a pay of 1,701,999 falls in the 1,628,000 band. (73,999 / 4,000) × 4,000 is 72,000,
    // so rowStart is 1,700,000. That × 60 / 100 + 100,000 gives 1,120,000.
    const int64_t rowStart = band.Step > 1 ? band.From + (int64_t{pay} - band.From) / band.Step * band.Step : pay;
    return static_cast<int>(rowStart * band.Percent / 100 + band.Add);
}

int IncomeAdjustmentOf(const TYearEndLaw& law, int pay, bool declared) {
    if (!declared || pay <= law.AdjustmentFrom) return 0;
    const int above = std::min(pay, law.AdjustmentCap) - law.AdjustmentFrom;
    // Adding 9 before dividing rounds up. A pay of 9,000,000 gives 500,000 above the threshold and
    // an adjustment of 50,000. A pay of 12,000,000 is capped at 10,000,000 and gives 150,000.
    return (above + 9) / 10;
}

int BasicDeductionOf(const TYearEndLaw& law, int64_t totalIncome) {
    return AmountOfBand(law.BasicDeduction, totalIncome);
}

int SpouseDeductionOf(const TYearEndLaw& law, int64_t totalIncome, bool spouseClaimed, bool elderly, int spouseIncome) {
    const int band = EmployeeBandOf(law, totalIncome);
    // An employee whose 合計所得金額 is above the last band (10,000,000) gets neither spouse deduction.
    if (band < 0) return 0;
    if (spouseClaimed) return elderly ? law.ElderlySpouseDeduction[band] : law.SpouseDeduction[band];
    if (spouseIncome <= law.SpouseIncomeLimit) return 0;
    for (const TSpouseSpecialBand& special : law.SpouseSpecialDeduction) {
        // Example in 令和2年分: employee income 9,200,000 is band 1, and spouse income 1,020,000 first
        // fits the 1,050,000 row, so the result is 210,000. A spouse income above 1,330,000 falls
        // through to 0.
        if (spouseIncome <= special.UpTo) return special.Amount[band];
    }
    return 0;
}

int ClaimedSpouseDeductionFrom2018(int64_t totalIncome, bool elderly) {
    // The spouse income is ignored when spouseClaimed is true. The 2020 table always exists, so
    // this dereference is valid.
    return SpouseDeductionOf(*YearEndLawOf(FirstLawTableYear), totalIncome, true, elderly, 0);
}

int64_t CalculatedIncomeTaxOf(const TYearEndLaw& law, int taxableIncome) {
    // A negative taxable income counts as 0, and the cut to thousands comes before the rate
    // lookup. For example, 3,456,789 becomes 3,456,000, which fits the 6,950,000 row and gives
    // 691,200 − 427,500 = 263,700.
    const int64_t taxable = int64_t{std::max(0, taxableIncome)} / 1000 * 1000;
    const auto row = std::find_if(law.Rates.begin(), law.Rates.end(),
                                  [taxable](const TRateRow& rate) { return taxable <= rate.UpTo; });
    if (row == law.Rates.end()) return -1;
    return taxable * row->Percent / 100 - row->Subtract;
}

int AnnualTaxOf(const TYearEndLaw& law, int taxableIncome, int housingLoanCredit) {
    const int64_t calculated = CalculatedIncomeTaxOf(law, taxableIncome);
    if (calculated < 0) return -1;
    // The credit is taken before the surtax, and a credit larger than the tax leaves 0, not a
    // negative figure.
    const int64_t tax = std::max<int64_t>(0, calculated - housingLoanCredit);
    // Continuing the example, 263,700 × 1.021 is 269,237.7, and TruncEps brings it down to
    // 269,237.
    return TruncEps(static_cast<double>(tax * law.Surtax));
}
