#include "yearend/core/yearend_calc.h"

#include "shared/core/period_data.h"
#include "shared/core/rounding.h"
#include "yearend/core/adjustment_scope.h"
#include "yearend/core/withholding_file.h"
#include "yearend/core/withholding_settings.h"
#include "yearend/core/year_label.h"

#include <algorithm>
#include <cstdint>

namespace {

// Annual tax rates of the fixed rules: the rates of the income tax law of these years, 33 % up to 18,000,000
// and 40 % above it. The pay limit of the adjustment keeps a computed taxable income below 18,000,000; only
// amounts typed by hand reach the 40 % row, and above it the record is not adjusted.
struct TNenchoZeiRow {
    int UpTo;
    double Rate;
    int Subtract;
};
constexpr TNenchoZeiRow NenchoZeiTable[] = {
    {1'950'000, 0.05, 0},        {3'300'000, 0.10, 97'500},     {6'950'000, 0.20, 427'500},
    {9'000'000, 0.23, 636'000},  {18'000'000, 0.33, 1'536'000}, {40'000'000, 0.40, 2'796'000},
};

// Spouse special deduction before 平成30: the amount of the first row whose bound exceeds the income.
struct THaiTokRow {
    int Bound;
    int Amount;
};
constexpr THaiTokRow HaiTokTable[] = {
    {380'001, 0},      {400'000, 380'000}, {450'000, 360'000}, {500'000, 310'000}, {550'000, 260'000},
    {600'000, 210'000}, {650'000, 160'000}, {700'000, 110'000}, {750'000, 60'000},  {760'000, 30'000},
};

// Deductions of the fixed rules.
constexpr int SpouseDeduction = 380'000;
constexpr int ElderlySpouseDeduction = 480'000;
constexpr int SpecificDependantDeduction = 630'000;
constexpr int LivingTogetherAddition = 100'000;
constexpr int ElderlyDependantDeduction = 480'000;
constexpr int GeneralDependantDeduction = 380'000;
constexpr int LivingTogetherDisabledAddition = 350'000;
constexpr int SpecialDisabledDeduction = 400'000;
constexpr int DisabledDeduction = 270'000;
constexpr int BasicDeduction = 380'000;
constexpr int WidowGeneralDeduction = 270'000;
constexpr int WidowSpecialDeduction = 350'000;
constexpr int WidowerDeduction = 270'000;
constexpr int WorkingStudentDeduction = 270'000;

// 配偶者控除 of a 控除対象配偶者 under the fixed rules: from 平成30年分 (NewSpouseRules, current records) by the
// employee's 合計所得金額, which is item 2 in these years (the form takes no other income); before, 380,000
// (老人 480,000).
template <typename Record>
int FixedRuleSpouseDeduction(const Record& r, bool byEmployeeIncome) {
    if (byEmployeeIncome) return ClaimedSpouseDeductionFrom2018(r.PayAfterDeduction, r.SpouseElderly);
    return r.SpouseElderly ? ElderlySpouseDeduction : SpouseDeduction;
}

// The fixed rules' 配偶者控除 (or the stored item 5), family and person deductions and 基礎控除, in the
// order of the deduction table; the same fields in both record formats.
template <typename Record>
int64_t FixedRuleDeductions(const Record& r, bool spouseByEmployeeIncome) {
    int64_t sum = 0;
    if (r.SpouseYes) {
        sum += FixedRuleSpouseDeduction(r, spouseByEmployeeIncome);
    } else {
        sum += r.SpouseDeduction;
    }
    sum += r.Dependants.Specific * SpecificDependantDeduction;
    sum += r.Dependants.ElderlyLivingTogether * LivingTogetherAddition;
    sum += r.Dependants.Elderly * ElderlyDependantDeduction;
    sum += r.Dependants.Other * GeneralDependantDeduction;
    sum += r.Disabled.SpecialLivingTogether * LivingTogetherDisabledAddition;
    sum += r.Disabled.Special * SpecialDisabledDeduction;
    sum += r.Disabled.Other * DisabledDeduction;
    sum += BasicDeduction;
    if (r.Person.DisabledSpecial) sum += SpecialDisabledDeduction;
    if (r.Person.DisabledOther) sum += DisabledDeduction;
    if (r.Person.WidowGeneral) sum += WidowGeneralDeduction;
    if (r.Person.WidowSpecial) sum += WidowSpecialDeduction;
    if (r.Person.Widower) sum += WidowerDeduction;
    if (r.Person.WorkingStudent) sum += WorkingStudentDeduction;
    return sum;
}

// 算出所得税額 of the fixed rules: the tax of the taxable income cut to whole thousands, before the
// housing-loan credit and the surtax; -1 above the table.
int64_t CalculatedTaxOfFixedRules(int taxableIncome) {
    const int t = TruncEps(taxableIncome / 1000.0) * 1000;
    for (const TNenchoZeiRow& row : NenchoZeiTable) {
        if (row.UpTo >= t) return RoundHalfAway(static_cast<long double>(t) * row.Rate - row.Subtract);
    }
    return -1;
}

// The years that the fixed rules compute without the surtax: 2008 (平成20) to 2012 (平成24), and for the 500-byte
// records from 2003 (平成15); every other year has it.
constexpr int FirstYearWithoutSurtax = 2008;
constexpr int FirstYearWithoutSurtaxOld = 2003;
constexpr int LastYearWithoutSurtax = 2012;

bool OpenYearHasSurtax(int firstYearWithout) {
    const int year = OpenDataCalendarYear();
    return year < firstYearWithout || year > LastYearWithoutSurtax;
}

// The fixed rules' annual tax: -1 above the table, 0 when the housing-loan credit exceeds the tax.
int NenzeiOfFixedRules(int taxableIncome, int housingLoanCredit, bool withSurtax) {
    const int64_t calculated = CalculatedTaxOfFixedRules(taxableIncome);
    if (calculated < 0) return -1;
    long double v = static_cast<long double>(calculated - housingLoanCredit);
    if (withSurtax) v *= 1.021L;
    return std::max(0, TruncEps(static_cast<double>(v)));
}

// What the computed tax of a record did with its housing-loan credit: the part of the credit above the
// 算出所得税額, which the tax could not take.
template <typename Record>
void SetHousingLoanCreditUnused(Record& r, int64_t calculatedTax) {
    r.HousingLoanCreditUnused = static_cast<int32_t>(std::max<int64_t>(0, int64_t{r.HousingLoanCredit} - calculatedTax));
}

// The computed tax down to whole hundreds of yen when the setting asks for it.
int CutByHasuuSetting(int tax) {
    return WithholdingSettings.HasuuCut ? TruncEps(tax / 100.0) * 100 : tax;
}

// Item 4 and the status from the computed tax of the fixed rules (both record formats): a tax typed by
// hand counts as computed; a taxable income above the table is not adjusted and keeps the tax withheld.
template <typename Record>
void SetAnnualTaxOfFixedRules(Record& r, int tax, int64_t calculatedTax) {
    if (r.Manual[aiAnnualTax]) {
        r.Status = wsCalculated;
    } else if (tax < 0) {
        r.AnnualTax = r.TaxWithheld;
        r.Status = wsNotAdjusted;
    } else {
        r.AnnualTax = CutByHasuuSetting(tax);
        r.Status = wsCalculated;
        SetHousingLoanCreditUnused(r, calculatedTax);
    }
}

QString AmountOutOfRangeText(int slot) {
    return QStringLiteral("%1の源泉徴収データに計算できない金額があります。\r金額は99,999,999円以内で入力して下さい。")
        .arg(Employees[slot].Name.text().trimmed());
}

// Sets an auto item unless it was typed by hand. The amounts that go into a sum were checked against
// LargestAmount, so every sum of them fits the record's 32 bits.
template <typename Record>
void SetAutoItem(Record& r, int item, int32_t& amount, int64_t value) {
    if (!r.Manual[item]) amount = static_cast<int32_t>(value);
}

// 社会保険料等, 生命保険料 and 地震保険料 of either record format.
template <typename Record>
int64_t InsuranceDeductions(const Record& r) {
    return int64_t{r.SocialInsurance} + r.LifeInsuranceDeduction + r.EarthquakeInsuranceDeduction;
}

// The taxable income of either record format: item 2 less item 3, at least 0.
template <typename Record>
int TaxableIncomeOf(const Record& r) {
    return static_cast<int>(std::max<int64_t>(0, int64_t{r.PayAfterDeduction} - r.DeductionTotal));
}

// The largest amount that the entry forms take (eight characters); a damaged or taken-over file may hold more.
constexpr int64_t LargestAmount = 99'999'999;

// Raises YearEndAmountError, naming the slot's employee, when an amount of the record lies outside what the
// entry forms take; nothing has been computed then. 支払金額 and 徴収税額 are the year's totals of the pay data,
// which no form limits, and they go into no sum: a pay of 100,000,000 is simply not adjusted.
void RefuseAmounts(std::initializer_list<int32_t> amounts, int slot) {
    for (int64_t amount : amounts) {
        if (amount > LargestAmount || amount < -LargestAmount) throw YearEndAmountError(AmountOutOfRangeText(slot));
    }
}

// An amount that the calculation sets counts only when it was typed by hand: one it set itself (the tax withheld
// as 源泉徴収税額 of an employee not adjusted) is computed again, not read.
template <typename Record>
int32_t TypedAutoItem(const Record& r, int item, int32_t amount) {
    return r.Manual[item] ? amount : 0;
}

void RefuseAmountsOutOfRange(const TWithholdingRecord& r, int slot) {
    const int32_t spouse = IsSpouseDeductionAutoItem() ? TypedAutoItem(r, aiSpouseDeduction, r.SpouseDeduction)
                                                       : int32_t{r.SpouseDeduction};
    RefuseAmounts({TypedAutoItem(r, aiPayAfterDeduction, r.PayAfterDeduction),
                   TypedAutoItem(r, aiDeductionTotal, r.DeductionTotal), TypedAutoItem(r, aiAnnualTax, r.AnnualTax),
                   spouse, r.SocialInsurance, r.LifeInsuranceDeduction, r.EarthquakeInsuranceDeduction,
                   r.HousingLoanCredit, r.SpouseIncome, r.SmallBusinessMutualAid, r.OtherIncome,
                   r.SpecificRelativeDeduction, TypedAutoItem(r, aiIncomeAdjustment, r.IncomeAdjustmentDeduction),
                   TypedAutoItem(r, aiBasicDeduction, r.BasicDeduction)},
                  slot);
}

void RefuseAmountsOutOfRange(const TWithholdingRecordOld& r, int slot) {
    RefuseAmounts({TypedAutoItem(r, aiPayAfterDeduction, r.PayAfterDeduction),
                   TypedAutoItem(r, aiDeductionTotal, r.DeductionTotal), TypedAutoItem(r, aiAnnualTax, r.AnnualTax),
                   TypedAutoItem(r, aiSpouseDeduction, r.SpouseDeduction), r.SocialInsurance,
                   r.LifeInsuranceDeduction, r.EarthquakeInsuranceDeduction, r.HousingLoanCredit, r.SpouseIncome},
                  slot);
}

// The 乙欄 rule: no adjustment, whatever was typed by hand; the status stays as it was.
template <typename Record>
void ClearForOtsu(Record& r, int annualTax) {
    r.SpouseDeduction = 0;
    r.PayAfterDeduction = 0;
    r.DeductionTotal = 0;
    r.AnnualTax = annualTax;
}

// Family, disabled and person deductions of the year's table.
int64_t FamilyAndPersonDeductions(const TWithholdingRecord& r, const TYearEndLaw& law) {
    int64_t sum = r.Dependants.Specific * law.SpecificDependant;
    sum += r.Dependants.ElderlyLivingTogether * law.LivingTogetherAddition;
    sum += r.Dependants.Elderly * law.ElderlyDependant;
    sum += r.Dependants.Other * law.GeneralDependant;
    sum += r.Disabled.SpecialLivingTogether * law.LivingTogetherDisabledAddition;
    sum += r.Disabled.Special * law.SpecialDisabled;
    sum += r.Disabled.Other * law.Disabled;
    if (r.Person.DisabledSpecial) sum += law.SpecialDisabled;
    if (r.Person.DisabledOther) sum += law.Disabled;
    const TGrantedPersonDeductions granted = GrantedPersonDeductions(r, law);
    if (granted.SingleParent) sum += law.SingleParent;
    if (granted.Widow) sum += law.Widow;
    if (granted.WorkingStudent) sum += law.WorkingStudent;
    return sum;
}

// Sets item 5 where the calculation decides it: as an auto item, and in the years where it is none (平成30年分 and
// 令和元年分) for a 控除対象配偶者, whose 配偶者控除 the box then holds, marked as the calculation's. Without 有 the
// 配偶者特別控除 typed as declared in those years stays, and a 配偶者控除 put there while 有 was set goes.
void SetSpouseDeduction(TWithholdingRecord& r, int value) {
    if (IsSpouseDeductionAutoItem()) {
        SetAutoItem(r, aiSpouseDeduction, r.SpouseDeduction, value);
    } else if (r.SpouseYes) {
        r.SpouseDeduction = value;
        r.Manual[aiSpouseDeduction] = true;
    } else if (r.Manual[aiSpouseDeduction]) {
        r.SpouseDeduction = 0;
        r.Manual[aiSpouseDeduction] = false;
    }
}

// An employee paid above the limit: the slip shows the tax withheld during the year and no deductions.
void LeaveNotAdjusted(TWithholdingRecord& r) {
    SetAutoItem(r, aiPayAfterDeduction, r.PayAfterDeduction, 0);
    SetAutoItem(r, aiDeductionTotal, r.DeductionTotal, 0);
    SetSpouseDeduction(r, 0);
    SetAutoItem(r, aiIncomeAdjustment, r.IncomeAdjustmentDeduction, 0);
    SetAutoItem(r, aiBasicDeduction, r.BasicDeduction, 0);
    if (r.Manual[aiAnnualTax]) {
        r.Status = wsCalculated;
    } else {
        r.AnnualTax = r.TaxWithheld;
        r.Status = wsNotAdjusted;
    }
}

// The employees that no year's adjustment covers, left with the tax withheld as item 4: the 乙欄 rule (the
// status stays as it was) and pay above the limit (年調対象外). True when the record was left out.
bool LeaveOutOfAdjustment(TWithholdingRecord& r, const TEmployeeRecord& employee) {
    if (OtsuRuleApplies(r, employee)) {
        ClearForOtsu(r, r.TaxWithheld);
        r.IncomeAdjustmentDeduction = 0;
        r.BasicDeduction = 0;
        return true;
    }
    if (IsPayAboveAdjustmentLimit(r.PayTotal)) {
        LeaveNotAdjusted(r);
        return true;
    }
    return false;
}

void CalcByYearTable(TWithholdingRecord& r, const TYearEndLaw& law) {
    SetAutoItem(r, aiIncomeAdjustment, r.IncomeAdjustmentDeduction,
                IncomeAdjustmentOf(law, r.PayTotal, r.IncomeAdjustmentDeclared));
    SetAutoItem(r, aiPayAfterDeduction, r.PayAfterDeduction,
                std::max(0, EmploymentIncomeOf(law, r.PayTotal) - r.IncomeAdjustmentDeduction));
    const int64_t totalIncome = TotalIncomeOf(r);
    SetAutoItem(r, aiSpouseDeduction, r.SpouseDeduction,
                SpouseDeductionOf(law, totalIncome, r.SpouseYes, r.SpouseElderly, r.SpouseIncome));
    SetAutoItem(r, aiBasicDeduction, r.BasicDeduction, BasicDeductionOf(law, totalIncome));
    const int64_t specificRelative = law.SpecificRelativeDeduction ? r.SpecificRelativeDeduction : 0;
    SetAutoItem(r, aiDeductionTotal, r.DeductionTotal,
                InsuranceDeductions(r) + r.SmallBusinessMutualAid + r.SpouseDeduction + specificRelative +
                    FamilyAndPersonDeductions(r, law) + r.BasicDeduction);

    if (r.Manual[aiAnnualTax]) {
        r.Status = wsCalculated;
        return;
    }
    const int taxable = TaxableIncomeOf(r);
    const int tax = AnnualTaxOf(law, taxable, r.HousingLoanCredit);
    if (tax < 0) {
        r.AnnualTax = r.TaxWithheld;
        r.Status = wsNotAdjusted;
        return;
    }
    r.AnnualTax = CutByHasuuSetting(tax);
    r.Status = wsCalculated;
    SetHousingLoanCreditUnused(r, CalculatedIncomeTaxOf(law, taxable));
}

void CalcByFixedRules(TWithholdingRecord& r, int slot) {
    if (!NewSpouseRules) {
        SetAutoItem(r, aiSpouseDeduction, r.SpouseDeduction, r.SpouseYes ? 0 : CalcHaiTokGak(r.SpouseIncome));
    }
    SetAutoItem(r, aiPayAfterDeduction, r.PayAfterDeduction, CalcSyoKouGak(r.PayTotal));
    if (NewSpouseRules) SetSpouseDeduction(r, FixedRuleSpouseDeduction(r, true));
    SetAutoItem(r, aiDeductionTotal, r.DeductionTotal,
                InsuranceDeductions(r) + r.SmallBusinessMutualAid + FixedRuleDeductions(r, NewSpouseRules));
    const int taxable = TaxableIncomeOf(r);
    SetAnnualTaxOfFixedRules(r, CalcNenzeiGaku(taxable, slot), CalculatedTaxOfFixedRules(taxable));
}

// The fixed rules' 給与所得控除後の給与等の金額 up to 9,999,999 (both record formats); a' is the normalised pay.
int SyoKouGakBelowTenMillion(int64_t a) {
    if (a <= 650'999) return 0;
    if (a <= 1'618'999) return static_cast<int>(a - 650'000);
    const long double x = a;
    if (a <= 1'619'999) return RoundHalfAway(x * 0.6L - 2'400);
    if (a <= 1'621'999) return RoundHalfAway(x * 0.6L - 2'000);
    if (a <= 1'623'999) return RoundHalfAway(x * 0.6L - 1'200);
    if (a <= 1'627'999) return RoundHalfAway(x * 0.6L - 400);
    if (a <= 1'799'999) return RoundHalfAway(x * 0.6L);
    if (a <= 3'599'999) return RoundHalfAway(x * 0.7L - 180'000);
    if (a <= 6'599'999) return RoundHalfAway(x * 0.8L - 540'000);
    return TruncEps(static_cast<double>(x * 0.9L - 1'200'000));
}

// The pay cut down to the step of the statutory table.
int64_t NormalisedPay(int a) {
    if (a >= 1'619'000 && a <= 1'619'999) return 1'619'000;
    if (a >= 1'620'000 && a <= 1'623'999) return 1'620'000 + (a - 1'620'000) / 2'000 * 2'000;
    if (a >= 1'624'000 && a <= 6'599'999) return 1'624'000 + (a - 1'624'000) / 4'000 * 4'000;
    return a;
}

}  // namespace

int64_t TotalIncomeOf(const TWithholdingRecord& r) {
    return int64_t{r.PayAfterDeduction} + r.OtherIncome;
}

TGrantedPersonDeductions GrantedPersonDeductions(const TWithholdingRecord& r, const TYearEndLaw& law) {
    const int64_t totalIncome = TotalIncomeOf(r);
    const bool widowWithinLimit = totalIncome <= law.WidowIncomeLimit;
    // The flag bytes of 寡婦(特別) and 寡夫 both mean ひとり親 from 令和2年分 on.
    const bool singleParent = r.Person.WidowSpecial || r.Person.Widower;
    TGrantedPersonDeductions granted;
    granted.SingleParent = singleParent && widowWithinLimit;
    granted.Widow = !singleParent && r.Person.WidowGeneral && widowWithinLimit;
    granted.WorkingStudent = r.Person.WorkingStudent && totalIncome <= law.WorkingStudentIncomeLimit;
    return granted;
}

int RoundHalfAway(long double x) {
    return TruncEps(static_cast<double>(x >= 0 ? x + 0.5L : x - 0.5L));
}

int CalcSyoKouGak(int payment) {
    const int64_t a = NormalisedPay(payment);
    if (a <= 9'999'999) return SyoKouGakBelowTenMillion(a);
    if (a <= 19'999'999) return static_cast<int>(a - 2'200'000);
    return 17'800'000;
}

int CalcSyoKouGakOld(int payment) {
    const int64_t a = NormalisedPay(payment);
    if (a <= 9'999'999) return SyoKouGakBelowTenMillion(a);
    const long double x = a;
    if (a <= 14'999'999) return TruncEps(static_cast<double>(x * 0.95L - 1'700'000));
    return TruncEps(static_cast<double>(x - 2'450'000));
}

int CalcNenzeiGaku(int taxableIncome, int slot) {
    return NenzeiOfFixedRules(taxableIncome, WithholdingRecords[slot].HousingLoanCredit,
                              OpenYearHasSurtax(FirstYearWithoutSurtax));
}

int CalcNenzeiGakuOld(int taxableIncome, int slot) {
    return NenzeiOfFixedRules(taxableIncome, WithholdingRecordsOld[slot].HousingLoanCredit,
                              OpenYearHasSurtax(FirstYearWithoutSurtaxOld));
}

int CalcHaiTokGak(int spouseIncome) {
    for (const THaiTokRow& row : HaiTokTable) {
        if (row.Bound > spouseIncome) return row.Amount;
    }
    return 0;
}

bool IsSpouseDeductionAutoItemIn(int calendarYear) {
    return calendarYear < FirstNewSpouseRulesYear || YearEndLawOf(calendarYear) != nullptr;
}

bool IsSpouseDeductionAutoItem() {
    return !NewSpouseRules || YearEndLawOf(OpenDataCalendarYear()) != nullptr;
}

void NoteTypedSpouseDeduction(TWithholdingRecord& stored, const TWithholdingRecord& before) {
    if (IsSpouseDeductionAutoItem() || stored.SpouseDeduction == before.SpouseDeduction) return;
    stored.Manual[aiSpouseDeduction] = false;
}

void ClearCarriedSpouseDeduction(TWithholdingRecord& r, int yearOfRecord) {
    if (IsSpouseDeductionAutoItemIn(yearOfRecord)) return;
    if (r.SpouseYes || r.Manual[aiSpouseDeduction]) r.SpouseDeduction = 0;
}

QString AutoCalcWarningText(int year) {
    QString text = QStringLiteral("自動計算によってセットされた値は設定内容によっては\r間違っている可能性もあります。\r\r"
                                  "別途、金額の再確認を行って下さい。");
    const TYearEndLaw* law = YearEndLawOf(year);
    if (law == nullptr) return text;
    if (law->Year != year) {
        text += QStringLiteral("\r\r%1の税制は登録されていないため、%2の税制で計算します。")
                    .arg(YearLabelOf(year), YearLabelOf(law->Year));
    }
    if (law->FixedTaxReduction) {
        text += QStringLiteral("\r\r%1の定額減税は計算されません。別途、減税額を調整して下さい。").arg(YearLabelOf(year));
    }
    return text;
}

namespace {

// The credit less a recorded unused part; one that cannot be (none, or more than the credit) counts as none.
int CreditLessUnused(int credit, int unused) {
    return unused > 0 && unused <= credit ? credit - unused : credit;
}

}  // namespace

int HousingLoanCreditUsed(const TWithholdingRecord& r) {
    return CreditLessUnused(r.HousingLoanCredit, r.HousingLoanCreditUnused);
}

int HousingLoanCreditUsed(const TWithholdingRecordOld& r) {
    return CreditLessUnused(r.HousingLoanCredit, r.HousingLoanCreditUnused);
}

int HousingLoanCreditAvailable(const TWithholdingRecord& r) {
    if (r.HousingLoanCreditAvailable > 0) return r.HousingLoanCreditAvailable;
    return HousingLoanCreditUsed(r) < r.HousingLoanCredit ? r.HousingLoanCredit : 0;
}

void CalcYearEndAdjustment(int slot) {
    TWithholdingRecord& r = WithholdingRecords[slot];
    RefuseAmountsOutOfRange(r, slot);
    r.HousingLoanCreditUnused = 0;
    if (LeaveOutOfAdjustment(r, Employees[slot])) return;
    if (const TYearEndLaw* law = YearEndLawOf(OpenDataCalendarYear())) {
        CalcByYearTable(r, *law);
    } else {
        CalcByFixedRules(r, slot);
    }
}

void CalcYearEndAdjustmentOld(int slot) {
    TWithholdingRecordOld& r = WithholdingRecordsOld[slot];
    RefuseAmountsOutOfRange(r, slot);
    r.HousingLoanCreditUnused = 0;
    if (OtsuRuleApplies(r)) {
        ClearForOtsu(r, 0);
        return;
    }
    SetAutoItem(r, aiSpouseDeduction, r.SpouseDeduction, CalcHaiTokGak(r.SpouseIncome));
    SetAutoItem(r, aiPayAfterDeduction, r.PayAfterDeduction, CalcSyoKouGakOld(r.PayTotal));
    SetAutoItem(r, aiDeductionTotal, r.DeductionTotal, InsuranceDeductions(r) + FixedRuleDeductions(r, false));
    const int taxable = TaxableIncomeOf(r);
    SetAnnualTaxOfFixedRules(r, CalcNenzeiGakuOld(taxable, slot), CalculatedTaxOfFixedRules(taxable));
}
