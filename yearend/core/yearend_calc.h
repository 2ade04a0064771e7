#pragma once
// The year-end adjustment (年末調整) of one employee slot: 給与所得控除後の給与等の金額, 所得控除の額の合計額,
// the annual tax with the surtax, the spouse deduction and the record's status, on the process-wide
// withholding records of the open year. Amounts typed by hand (auto items with their manual flag set) are
// never overwritten, except by the 乙欄 rule.
//
// Years up to 令和元年分 are computed by the fixed rules below (380,000 基礎控除, from 平成30年分 the 配偶者控除
// by the employee's income); later years by the table of their year (yearend_law.h). Each calculation
// records the part of the housing-loan credit that the tax could not take, for the slips.

#include "yearend/core/yearend_law.h"

#include <QString>

#include <cstdint>
#include <stdexcept>

struct TWithholdingRecord;
struct TWithholdingRecordOld;

// An amount of a record outside what the entry forms take (from a damaged or taken-over file): the
// calculation refuses the record, changes nothing and names the employee in the text.
class YearEndAmountError : public std::runtime_error {
public:
    explicit YearEndAmountError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// TruncEps of x + 0.5 (x >= 0) or of x - 0.5.
int RoundHalfAway(long double x);

// 給与所得控除後の給与等の金額 of the fixed rules, and of the 500-byte years (which differ from 10,000,000 on).
int CalcSyoKouGak(int payment);
int CalcSyoKouGakOld(int payment);

// The annual tax of the fixed rules after the slot's housing-loan credit: -1 above 40,000,000, 0 when the
// credit exceeds the tax. The surtax applies except in the open years 平成20-24 (old records: 平成15-24).
int CalcNenzeiGaku(int taxableIncome, int slot);
int CalcNenzeiGakuOld(int taxableIncome, int slot);

// 配偶者特別控除 of the rules before 平成30.
int CalcHaiTokGak(int spouseIncome);

// True when 配偶者(特別)控除の額 is an auto item of the current record in the open year: before the new
// spouse rules, and from 令和2年分 on, when the year's table computes it.
bool IsSpouseDeductionAutoItem();
// The same for the records of a calendar year.
bool IsSpouseDeductionAutoItemIn(int calendarYear);

// In the years where 配偶者(特別)控除の額 is no auto item (平成30年分 and 令和元年分) the clerk types the 配偶者特別控除
// as declared, and 自動計算 puts there the 配偶者控除 of a 控除対象配偶者. The manual flag of item 5, of no other use
// in these years, marks a box that 自動計算 filled: such a box never counts as a typed 配偶者特別控除, and the
// calculation empties it once 有 is cleared.
//
// The entry form stored the record over before: a figure of the box other than the one it held is the clerk's.
void NoteTypedSpouseDeduction(TWithholdingRecord& stored, const TWithholdingRecord& before);
// A record carried over from a calendar year of these rules: the 配偶者控除 that year's calculation put in the box
// (marked, or beside 有, where the calculation overwrites whatever stands) is a result of that year, not an input
// of the next: the box starts empty. Records of other years are left as they are.
void ClearCarriedSpouseDeduction(TWithholdingRecord& r, int yearOfRecord);

// The text of the warning shown once per run before the first calculation of the year: the general
// caution, and for a year without a table of its own or a year whose 定額減税 is left out, which figures
// were used.
QString AutoCalcWarningText(int year);

// 合計所得金額 of a current record: item 2 and 給与所得以外の所得.
int64_t TotalIncomeOf(const TWithholdingRecord& r);

// The person deductions of the rules from 令和2年分 that a computed record gets, by its flags within the
// income limits of the year: 寡婦 (the general flag), ひとり親 (the flags of 特別の寡婦 and 寡夫, before 寡婦)
// and 勤労学生.
struct TGrantedPersonDeductions {
    bool Widow = false;
    bool SingleParent = false;
    bool WorkingStudent = false;
};
TGrantedPersonDeductions GrantedPersonDeductions(const TWithholdingRecord& r, const TYearEndLaw& law);

// 住宅借入金等特別控除の額 as the slips print it: the credit that the adjustment's tax took, which is the
// typed credit less the part 自動計算 recorded as unused (the typed credit whole when none is recorded).
int HousingLoanCreditUsed(const TWithholdingRecord& r);
int HousingLoanCreditUsed(const TWithholdingRecordOld& r);

// 住宅借入金等特別控除可能額 as the slips print it: the amount the clerk typed, else the whole credit when the tax
// could not take all of it; 0 for none.
int HousingLoanCreditAvailable(const TWithholdingRecord& r);

// Computes the slot's record after its inputs and year totals have been stored: items 2, 3, 4, 5 (and 8,
// 9 from 令和2年分 on) and the status. Employees[slot] gives the employment status of the 乙欄 rule. In every
// year a record that the adjustment does not cover (adjustment_scope.h) keeps the tax withheld as item 4:
// under the 乙欄 rule with its status unchanged, with pay above the limit or a taxable income above the rate
// table as 年調対象外. Raises YearEndAmountError for a record with an amount beyond 99,999,999 either way,
// apart from 支払金額 and 徴収税額, which come from the pay data.
void CalcYearEndAdjustment(int slot);
// The same on the 500-byte record.
void CalcYearEndAdjustmentOld(int slot);
