#pragma once
// The records of one open pay period and the yearly pay data file that holds fifteen of them.
// Every window reads and writes these process-wide records directly.

#include "platform/core/era.h"
#include "shared/core/common_settings.h"
#include "shared/core/records.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>

#pragma pack(push, 1)

// Header of the yearly pay data file (offset 0).
struct TYearFileHeader {
    double Spare;                     // no meaning; kept as read
    Array1<Bool8, 16> HasData;        // period p holds saved data; [16] is never set
    Array1<int32_t, 3> BonusMonth;    // payment month of bonus k, 0 = not set
    Array1<int32_t, 3> BonusDay;      // payment day of bonus k, 0 = not set
    uint8_t Reserved48[80];
};

// Company data of one period.
struct TPeriodHeader {
    ShortString<44> CompanyName;      // empty: the basic settings of the period were never made
    uint8_t Reserved45[15];
    Bool8 GeneralBusiness;            // 一般事業所
    uint8_t Gap61[3];
    int32_t Payday;                   // 31 = last day of the month
    int32_t ScheduledDays;
    double ScheduledHours;
    int32_t PaydayNextMonth;          // 1 = paid in the month after the pay month
    uint8_t Reserved84[12];
    double HoursPerDay;
    double EmploymentRate;            // percent
    double HealthRate;
    double CareRate;
    double PensionRate;
    double PensionFundRate;
    int64_t CorporateNumber;          // 0 = none
    uint8_t Reserved152[248];
};

// One employee of one period.
struct TEmployeeRecord {
    ShortString<14> Id;               // empty: the slot is free
    ShortString<11> Code;
    ShortString<17> Name;
    ShortString<13> Kana;             // half-width katakana
    ShortString<17> Department;
    uint8_t BirthEra;                 // 1 明治, 2 大正, 3 昭和, 4 平成
    uint8_t BirthYear;                // 0 = no birth date
    uint8_t BirthMonth;
    uint8_t BirthDay;
    uint8_t Category;                 // 1 役員 .. 5 アルバイト, 0 = CategoryText
    uint8_t PayType;                  // 1 月給, 2 日給, 3 時間給
    uint8_t Status;                   // 1 在職, 2 休職, 3 退職
    uint8_t TaxColumn;                // 0 甲欄, 1 乙欄
    uint8_t PayInCash;                // 1 現金, 0 振込
    uint8_t Gap86[2];
    int32_t Dependants;
    int32_t TaxDependants;
    int32_t BasicPay;
    int32_t NormalOvertimeRate;
    int32_t NightOvertimeRate;
    int32_t HolidayOvertimeRate;
    int32_t HolidayNightOvertimeRate;
    int32_t TaxFreeCommute;
    int32_t TaxableCommute;
    int32_t ResidentTaxJune;
    int32_t ResidentTax;
    int32_t PositionAllowance;
    int32_t FamilyAllowance;
    Array1<int32_t, 3> FixedAllowance;
    Array1<int32_t, 3> FixedDeduction;
    int32_t PaidLeavePay;
    int32_t AbsenceDeduction;
    int32_t LatenessDeduction;
    uint8_t Reserved176[20];
    Bool8 EmploymentInsured;
    uint8_t Reserved197;
    Bool8 HealthInsured;
    uint8_t Gap199;
    int32_t HealthPremium;
    Bool8 CareInsured;
    uint8_t Gap205[3];
    int32_t CarePremium;
    Bool8 PensionInsured;
    uint8_t Gap213[3];
    int32_t PensionPremium;
    Bool8 PensionFundMember;
    uint8_t Gap221[3];
    int32_t PensionFundContribution;
    ShortString<25> BankName;
    ShortString<17> BankKana;
    ShortString<25> BranchName;
    ShortString<17> BranchKana;
    uint8_t AccountType;              // 0 普通, 1 当座, 2 貯蓄
    ShortString<8> AccountNumber;
    uint8_t Gap326[2];
    int32_t TransferFee;
    uint8_t Reserved332;
    ShortString<175> Remarks;         // 備考 of this period
    ShortString<12> CategoryText;
    uint16_t HealthGrade;             // 1-based row of the grade table
    int64_t MyNumber;                 // 0 = none
    uint8_t Reserved532[168];
};

// Attendance of one employee: slots 0..14 are the attendance items, 15..24 reserved.
struct TAttendanceRecord {
    double Value[25];
};

// Payment amounts of one employee; Manual[k] marks slot k - 1 as entered by hand.
struct TPaymentRecord {
    int32_t Amount[22];
    uint8_t Reserved88[28];
    Array1<Bool8, 30> Manual;
    uint8_t Reserved146[2];
};

// Deduction amounts of one employee; Manual[k] marks slot k - 1 as entered by hand.
struct TDeductionRecord {
    int32_t Amount[20];
    uint8_t Reserved80[28];
    Array1<Bool8, 25> Manual;
    uint8_t Reserved133[3];
};

#pragma pack(pop)

static_assert(sizeof(TYearFileHeader) == 128);
static_assert(offsetof(TYearFileHeader, HasData) == 8);
static_assert(offsetof(TYearFileHeader, BonusMonth) == 24);
static_assert(offsetof(TYearFileHeader, BonusDay) == 36);

static_assert(sizeof(TPeriodHeader) == 400);
static_assert(offsetof(TPeriodHeader, GeneralBusiness) == 60);
static_assert(offsetof(TPeriodHeader, Payday) == 64);
static_assert(offsetof(TPeriodHeader, ScheduledDays) == 68);
static_assert(offsetof(TPeriodHeader, ScheduledHours) == 72);
static_assert(offsetof(TPeriodHeader, PaydayNextMonth) == 80);
static_assert(offsetof(TPeriodHeader, HoursPerDay) == 96);
static_assert(offsetof(TPeriodHeader, EmploymentRate) == 104);
static_assert(offsetof(TPeriodHeader, HealthRate) == 112);
static_assert(offsetof(TPeriodHeader, CareRate) == 120);
static_assert(offsetof(TPeriodHeader, PensionRate) == 128);
static_assert(offsetof(TPeriodHeader, PensionFundRate) == 136);
static_assert(offsetof(TPeriodHeader, CorporateNumber) == 144);

static_assert(sizeof(TEmployeeRecord) == 700);
static_assert(offsetof(TEmployeeRecord, Code) == 15);
static_assert(offsetof(TEmployeeRecord, Name) == 27);
static_assert(offsetof(TEmployeeRecord, Kana) == 45);
static_assert(offsetof(TEmployeeRecord, Department) == 59);
static_assert(offsetof(TEmployeeRecord, BirthEra) == 77);
static_assert(offsetof(TEmployeeRecord, BirthYear) == 78);
static_assert(offsetof(TEmployeeRecord, BirthMonth) == 79);
static_assert(offsetof(TEmployeeRecord, BirthDay) == 80);
static_assert(offsetof(TEmployeeRecord, Category) == 81);
static_assert(offsetof(TEmployeeRecord, PayType) == 82);
static_assert(offsetof(TEmployeeRecord, Status) == 83);
static_assert(offsetof(TEmployeeRecord, TaxColumn) == 84);
static_assert(offsetof(TEmployeeRecord, PayInCash) == 85);
static_assert(offsetof(TEmployeeRecord, Dependants) == 88);
static_assert(offsetof(TEmployeeRecord, TaxDependants) == 92);
static_assert(offsetof(TEmployeeRecord, BasicPay) == 96);
static_assert(offsetof(TEmployeeRecord, NormalOvertimeRate) == 100);
static_assert(offsetof(TEmployeeRecord, NightOvertimeRate) == 104);
static_assert(offsetof(TEmployeeRecord, HolidayOvertimeRate) == 108);
static_assert(offsetof(TEmployeeRecord, HolidayNightOvertimeRate) == 112);
static_assert(offsetof(TEmployeeRecord, TaxFreeCommute) == 116);
static_assert(offsetof(TEmployeeRecord, TaxableCommute) == 120);
static_assert(offsetof(TEmployeeRecord, ResidentTaxJune) == 124);
static_assert(offsetof(TEmployeeRecord, ResidentTax) == 128);
static_assert(offsetof(TEmployeeRecord, PositionAllowance) == 132);
static_assert(offsetof(TEmployeeRecord, FamilyAllowance) == 136);
static_assert(offsetof(TEmployeeRecord, FixedAllowance) == 140);
static_assert(offsetof(TEmployeeRecord, FixedDeduction) == 152);
static_assert(offsetof(TEmployeeRecord, PaidLeavePay) == 164);
static_assert(offsetof(TEmployeeRecord, AbsenceDeduction) == 168);
static_assert(offsetof(TEmployeeRecord, LatenessDeduction) == 172);
static_assert(offsetof(TEmployeeRecord, EmploymentInsured) == 196);
static_assert(offsetof(TEmployeeRecord, HealthInsured) == 198);
static_assert(offsetof(TEmployeeRecord, HealthPremium) == 200);
static_assert(offsetof(TEmployeeRecord, CareInsured) == 204);
static_assert(offsetof(TEmployeeRecord, CarePremium) == 208);
static_assert(offsetof(TEmployeeRecord, PensionInsured) == 212);
static_assert(offsetof(TEmployeeRecord, PensionPremium) == 216);
static_assert(offsetof(TEmployeeRecord, PensionFundMember) == 220);
static_assert(offsetof(TEmployeeRecord, PensionFundContribution) == 224);
static_assert(offsetof(TEmployeeRecord, BankName) == 228);
static_assert(offsetof(TEmployeeRecord, BankKana) == 254);
static_assert(offsetof(TEmployeeRecord, BranchName) == 272);
static_assert(offsetof(TEmployeeRecord, BranchKana) == 298);
static_assert(offsetof(TEmployeeRecord, AccountType) == 316);
static_assert(offsetof(TEmployeeRecord, AccountNumber) == 317);
static_assert(offsetof(TEmployeeRecord, TransferFee) == 328);
static_assert(offsetof(TEmployeeRecord, Remarks) == 333);
static_assert(offsetof(TEmployeeRecord, CategoryText) == 509);
static_assert(offsetof(TEmployeeRecord, HealthGrade) == 522);
static_assert(offsetof(TEmployeeRecord, MyNumber) == 524);

static_assert(sizeof(TAttendanceRecord) == 200);
static_assert(sizeof(TPaymentRecord) == 148);
static_assert(offsetof(TPaymentRecord, Manual) == 116);
static_assert(sizeof(TDeductionRecord) == 136);
static_assert(offsetof(TDeductionRecord, Manual) == 108);

// Slots of TAttendanceRecord::Value.
enum AttendanceSlot {
    atScheduledDays = 0,    // 所定労働日数
    atWorkDays,             // 出勤日数
    atPaidLeaveDays,        // 有休日数
    atAbsenceDays,          // 欠勤日数
    atHolidayWorkDays,      // 休日出勤日数
    atSpecialLeaveDays,     // 特別休暇日数
    atScheduledHours,       // 所定労働時間
    atWorkedHours,          // 実働時間
    atNormalOvertime,       // 普通残業時間
    atNightOvertime,        // 深夜残業時間
    atHolidayOvertime,      // 休日普通残業
    atHolidayNightOvertime, // 休日深夜残業
    atLatenessCount,        // 遅刻早退回数
    atLatenessHours,        // 遅刻早退時間
    atPaidLeaveLeft,        // 有休残日数
};

// Slots of TPaymentRecord::Amount.
enum PaymentSlot {
    psBasicPay = 0,         // 基本給 (賞与 in a bonus period)
    psPositionAllowance,    // 役職手当 (役員報酬 in a bonus period)
    psFamilyAllowance,      // 家族手当
    psFixedAllowance1,      // 固定手当１..３ (3..5)
    psNormalOvertimePay = 6,
    psNightOvertimePay,
    psHolidayOvertimePay,
    psHolidayNightOvertimePay,
    psTaxFreeCommute,       // 非課税通勤費
    psTaxableCommute,       // 課税通勤費
    psVariableAllowance1,   // 変動手当１..３ (12..14)
    psAbsenceDeduction = 15,  // stored negative
    psLatenessDeduction,      // stored negative
    psTaxableTotal,         // 課税支給合計
    psTotal,                // 支給合計
    psOther1,               // その他１..３ (19..21)
};

// Slots of TDeductionRecord::Amount.
enum DeductionSlot {
    dsHealth = 0,           // 健康保険料
    dsPension,              // 厚生年金保険
    dsPensionFund,          // 厚生年金基金
    dsEmployment,           // 雇用保険料
    dsCare,                 // 介護保険料
    dsSocialTotal,          // 社会保険料計
    dsAfterSocial,          // 社保控除後計
    dsIncomeTax,            // 所得税
    dsResidentTax,          // 住民税
    dsFixedDeduction1,      // 固定控除１..３ (9..11)
    dsVariableDeduction1 = 12,  // 変動控除１..３ (12..14)
    dsTotal = 15,           // 控除合計
    dsSocialBase,           // 社保算定合計
    dsOther1,               // その他１..３ (17..19)
};

constexpr int SlotCount = 100;
constexpr int PeriodCount = 15;  // months 1..12, then the three bonuses 13..15
constexpr int December = 12;
constexpr int MaxEmployees = 50;

// One period block of a yearly pay data file: the period's header and its four record arrays of Slots slots
// (the earlier product's files have fewer slots of the same records).
#pragma pack(push, 1)
template <int Slots>
struct TPeriodBlockOf {
    TPeriodHeader Header;
    Array1<TEmployeeRecord, Slots> Employees;
    Array1<TAttendanceRecord, Slots> Attendance;
    Array1<TPaymentRecord, Slots> Payments;
    Array1<TDeductionRecord, Slots> Deductions;
};
#pragma pack(pop)
using TPeriodBlock = TPeriodBlockOf<SlotCount>;
static_assert(sizeof(TPeriodBlock) == 118800);
static_assert(offsetof(TPeriodBlock, Employees) == 400);
static_assert(offsetof(TPeriodBlock, Attendance) == 70400);
static_assert(offsetof(TPeriodBlock, Payments) == 90400);
static_assert(offsetof(TPeriodBlock, Deductions) == 105200);

// The open data.
struct TCurrentSelection {
    QString Path;     // full path of the open yearly pay data file
    QString Era;      // era name of the open data
    int Year = 0;     // era year of the open data
    int Period = 0;   // 1..15; 0 until the first period is chosen
};

// Today's era.
struct TEraInfo {
    QString Era;
    QString YearText;  // "%.2d"
};

extern TCurrentSelection CurrentSel;
extern TEraInfo TodayEra;
extern QString EraNames[2];
extern TYearFileHeader YearHeader;
extern TPeriodHeader PeriodHeader;
extern Array1<TEmployeeRecord, SlotCount> Employees;
extern Array1<TAttendanceRecord, SlotCount> Attendance;
extern Array1<TPaymentRecord, SlotCount> Payments;
extern Array1<TDeductionRecord, SlotCount> Deductions;
extern QString IniFilePath;
extern QString SettingsFolder;
extern QString DataFolder;
extern QString ProgramFolder;

// Sets EraNames as seen on today: [0] the era of 1989-01-08, [1] the era of 2019-05-01 (the same as [0]
// before 2019); from 2019 a non-empty sinGengou replaces the name of [1] unless it is refused.
void DeriveEraNames(const QDate& today, const QString& sinGengou);

// Today's era and two-digit era year by EraNames: the new era from 2019-05-01 on.
TEraInfo TodayEraOf(const QDate& today);

// True when DeriveEraNames refuses sinGengou as seen on today: it would name the new era but is not a plain
// era name (IsPlainEraName), since it becomes part of the names of the yearly files; the built-in name stays.
bool IsSinGengouRefused(const QDate& today, const QString& sinGengou);

// The system log's line for a refused SinGengou.
QString RefusedSinGengouLogText();

// Byte offset of the block of the 0-based period index n; callers pass period - 1.
int YearFilePeriodOffset(int n);

// Turns a pay-item key into its prefix and current display label; other keys come back unchanged.
QString ItemKeyToLabel(const QString& key);

// The key of display label n (1..41), e.g. "F所定労働日数".
const QString& LabelledItemKey(int n);

// True when the key of an attendance row (prefix letter and fixed item name, e.g. "V普通残業時間") names an
// item that holds hours: 所定労働時間, 実働時間, the four overtime items and 遅刻早退時間. Their display labels
// do not matter. (The overtime payments share two of these names; the key says hours only in the attendance.)
bool IsHoursItemKey(const QString& key);

// True for the display labels (1..41) of the attendance items that hold hours (IsHoursItemKey of their key):
// labels 7-12 and 14.
bool IsHoursItemLabel(int n);

// True when the slot (1..100) holds an employee: its ID is not empty.
bool IsSlotInUse(int slot);

// True when the employment status is 1 (在職), of an employee's record or of the slot's; does not test whether
// the slot is in use.
bool IsEmployeeActive(const TEmployeeRecord& employee);
bool IsEmployeeActive(int slot);

// True when the slot (1..100) is in use and its employee is 在職: the employees the main grid and the detail entry
// show, and the year-end list shows as working.
bool IsSlotInUseAndActive(int slot);

// True for the years that the system shows but no longer calculates (平成16..24).
bool IsLegacyYearData();

// The calendar year of an era year: years of EraNames[0] count from 1989 (its year 1), any other era's from
// 2019.
int CalendarYear(const QString& era, int eraYear);

// The calendar year of the open yearly pay data (CurrentSel).
int OpenDataCalendarYear();

// The era names of the withholding records' dates by their index (TEraIndex; index 0, none, is empty): the
// year-end entry form's list and the slips. The new era (EraNames [1]) is the last, once its name differs
// from 平成's.
QStringList ResidenceEraNames();

// The held year before the open one (CurrentSel): 平成31 before the new era's year 2.
TEraYear YearBeforeOpenYear();

// Full name of the yearly pay data file of the year before the open one (YearBeforeOpenYear).
QString PrevYearDataFileName();

// Name of a yearly pay data file without its folder, e.g. "令和08年給与･賞与.dat".
QString YearDataFileName(const QString& era, int year);

// The names of the yearly pay data files of an era as a file dialog's wildcards take them: "令和??年給与･賞与.dat".
QString YearDataFileNamePattern(const QString& era);

// The full name of the yearly pay data file of era and year in DataFolder.
QString YearDataFilePath(const QString& era, int year);

// The year's entry in the lists, the first 8 bytes of its file's name: era name, two digits and "年" ("平成31年").
QString YearEntry(const QString& era, int year);

// The era and era year of a year's entry, or of a text that starts with one (a list's entry "平成31年 5月分給与"):
// an era name of 4 bytes in code page 932, two digits and "年". None for any other text.
std::optional<TEraYear> YearOfEntry(const QString& text);

// The era and era year of a yearly pay data file's name without its folder: a year's entry followed by
// "給与･賞与.dat" (".dat" in any case). None for any other name.
std::optional<TEraYear> YearOfDataFileName(const QString& name);

// True for a name of that form (YearOfDataFileName).
bool IsYearDataFileName(const QString& name);

// Zeroes the period records in memory (header and the four arrays).
void ClearPeriodRecords();
