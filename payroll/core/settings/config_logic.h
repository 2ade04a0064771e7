#pragma once
// The common settings window "共通設定画面" apart from its controls: the rate defaults of a period that has
// none, the company data of the period header as the window enters them, the checks of its OK, the rules of
// the renameable item names, and the store of the confirmed settings in [Option] and in Settings.

#include "payroll/core/settings/health_rate_list.h"
#include "shared/core/common_settings.h"
#include "shared/core/period_data.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TIniFile;

// The rates that a period without rates gets when the window shows it: the employee's shares in percent
// that apply in its premium month (OpenPeriodPremiumMonth). Employment insurance by office class (一般の事業;
// それ以外: 農林水産・清酒製造 and 建設) is 0.55 % and 0.65 % before the April 2026 premium month and 0.50 % and
// 0.60 % from it; nursing care 0.795 % before March 2026 and 0.81 % from it; welfare pension 9.15 %. Health
// insurance and pension fund stay 0: they depend on the company.
struct TRateDefaults {
    double GeneralEmployment = 0;
    double OtherEmployment = 0;
    double Care = 0;
    double Pension = 0;
};
TRateDefaults RateDefaultsOf(TPremiumMonth month);

// The employment-insurance rate of an office class in a premium month.
double EmploymentRateOfClass(bool generalBusiness, TPremiumMonth month);

// Gives the rates of 0 the figures of the premium month: employment insurance 0 makes the office 一般事業所
// with its rate.
void ApplyRateDefaults(TPeriodHeader& header, TPremiumMonth month);

// What the window shows below the health rate (the employee's share in percent) of a period of this premium
// month; nothing when the list has no levy. Before the levy's first premium month the rate does not include
// the 子ども・子育て支援金. Once it is due: "子ども・子育て支援金 0.23% を含む" only for half of a prefecture's
// rate with it that is no prefecture's rate without it; in red that it does not and that the rate picker
// 健康保険料率選択 sets it for half of a prefecture's rate without it; in red, for a rate that is half of one
// prefecture's rate with it and of another's without it (千葉県 9.73 % is 福島県 9.50 % with 0.23 %), the
// prefectures of both and that the office is to check which is its own; for any other rate (0, a health
// insurance society's) that the rate is to include it.
// An office deducts from a month's pay either that month's premium or the previous month's (翌月徴収). So the
// salary of the levy's first premium month includes it only where the office deducts the month's own: that
// period tells both ways, whatever the rate, and the red starts with the next month's salary. A bonus's
// premium is deducted from the bonus itself.
struct TLevyIndication {
    QString Text;
    bool Red = false;  // the rate lacks the levy or may lack it
};
TLevyIndication HealthRateLevyIndication(const THealthRateList& list, TPremiumMonth month, double healthRate);

// The corporate number as the window shows it: 13 digits, empty for 0.
QString CorporateNumberText(int64_t number);
// (characters 1-7) × 1,000,000 + (characters 8-13), each read with ParseIntStripped; an empty text gives 0.
// Raises EConvertError when a part is not a number.
int64_t ParseCorpNumber(const QString& text);

// The company page of the window, read from its fields.
struct TCompanyEntry {
    QString CompanyName;          // as typed; stored trimmed
    QString CorporateNumberText;  // as typed: empty or 13 digits
    int64_t CorporateNumber = 0;  // ParseCorpNumber of the text
    int Payday = 0;
    bool PaydayNextMonth = false;
    double HoursPerDay = 0;
    bool GeneralBusiness = true;
    double EmploymentRate = 0;
    double HealthRate = 0;
    double CareRate = 0;
    double PensionRate = 0;
    double PensionFundRate = 0;
};

// The field of the company page that a failed check focuses.
enum class TCompanyField { None, CompanyName, CorporateNumber, Payday, HoursPerDay, EmploymentRate };

struct TCompanyCheck {
    TCompanyField Field = TCompanyField::None;
    QString Message;
};

// Checks 1-5 of OK, in their order: company name, corporate number, payday, hours per day, rates (every
// rate failure focuses the employment-insurance rate; the pension-fund rate may be 0).
TCompanyCheck CheckCompanyEntry(const TCompanyEntry& entry);

// Stores the entry into the period header.
void StoreCompanyEntry(const TCompanyEntry& entry, TPeriodHeader& header);

// The rule of an attendance name, checked when its field is left: the names of hours items contain "時間"
// or "残業", the others neither. Empty when the name keeps the rule, else the message.
QString AttendanceNameError(bool hoursItem, const QString& name);

// A failed name check: the field to focus and the message; Index < 0 when every name passed.
struct TNameCheck {
    int Index = -1;
    QString Message;
    bool Failed() const { return Index >= 0; }
};

// Each name in order: empty (not trimmed) → "項目名は必須入力です。" on it; equal to another name of the group
// → "項目名が重複しています。" on that other name (the first one). Stops at the first failure.
TNameCheck CheckItemNames(const QStringList& names);

// An allowance or deduction group against the attendance and payment names entered, "日給計" and "時給計",
// the fixed deduction names of the default deduction layout, "賞与" and "役員報酬": the first name equal to one
// of them fails with the conflict message.
TNameCheck CheckItemNameConflicts(const QStringList& group, const QStringList& attendance, const QStringList& payments);

// Display labels 1..41 as entered in the window (label 16 is 基本給).
using TItemNames = Array1<QString, ItemLabelCount>;

// Which page a name of a failed check is on.
enum class TNamePage { ItemNames, FreeItems };

struct TItemNamesCheck {
    int Label = 0;  // 0: every name passed
    TNamePage Page = TNamePage::ItemNames;
    QString Message;
};

// Check 6 of OK: CheckItemNames on the attendance names, the payment names, the allowances (then their
// conflicts), the deductions (then theirs) and the その他 names, in this order.
TItemNamesCheck CheckAllItemNames(const TItemNames& names);

// The settings as the window shows them: Settings, with the rounding modes of the salary keys of [Option]
// (while a bonus period is open, Settings holds that period's own modes).
TCommonSettings ShownSettings(const TIniFile& ini);

// OK's store: writes the chosen settings and the hours per day (DefJikanD) into [Option] in one step. Only when
// that succeeds do they become Settings, and the rounding modes in memory are read again for the open period,
// so that a bonus period keeps its own. False when the file cannot be written: file and Settings stay as they
// were.
bool StoreChosenSettings(TIniFile& ini, const TCommonSettings& chosen, double hoursPerDay, bool bonusPeriod);
