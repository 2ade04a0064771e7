#pragma once
// The withholding data file of one year: a 300-byte header and 100 records, one per employee slot,
// in the current 1500-byte format or the 500-byte format of the years up to 平成27.
// The year-end program holds the whole file in the process-wide buffers below.

#include "shared/core/records.h"

#include <QString>

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// Header of the withholding data file: the company's address and telephone number.
struct TWithholdingFileHeader {
    ShortString<64> Address1;
    ShortString<64> Address2;
    ShortString<16> Phone;
    uint8_t Reserved147[153];
};

// A date held as era index (0 none, 1 明治, 2 大正, 3 昭和, 4 平成, 5 the new era), era year, month and day.
struct TEraDate {
    uint8_t Era;
    uint8_t Year;
    uint8_t Month;
    uint8_t Day;
};

// A date within the era of the year: era year, month and day.
struct TYearDate {
    uint8_t Year;
    uint8_t Month;
    uint8_t Day;
};

// One spouse, dependant or dependant under 16.
struct TFamilyEntry {
    ShortString<20> Kana;             // フリガナ, half-width katakana
    ShortString<16> Name;
    uint8_t Gap38[2];
    int64_t MyNumber;                 // 12 digits, 0 = none
    Bool8 NonResident;                // 非居住
    uint8_t Gap49[3];
};

// 控除対象扶養親族: the counts of dependants by kind (人 and 従人).
struct TDependantCounts {
    uint8_t Specific;                 // 特定 (人)
    uint8_t SpecificJuu;              // 特定 (従人)
    uint8_t ElderlyLivingTogether;    // 老人 (内: 同居老親等)
    uint8_t Elderly;                  // 老人 (人)
    uint8_t ElderlyJuu;               // 老人 (従人)
    uint8_t Other;                    // その他 (人)
    uint8_t OtherJuu;                 // その他 (従人)
};

// 障害者の数.
struct TDisabledCounts {
    uint8_t SpecialLivingTogether;    // 特別 (内: 同居)
    uint8_t Special;                  // 特別 (人)
    uint8_t Other;                    // その他 (人)
};

// The eleven flags on the person, in the same order in both record formats.
struct TPersonFlags {
    Bool8 Minor;                      // 未成年者
    Bool8 Otsu;                       // 乙欄, copied from the employee register
    Bool8 DisabledSpecial;            // 本人が障害者 特別
    Bool8 DisabledOther;              // 本人が障害者 その他
    Bool8 WidowGeneral;               // 寡婦 一般
    Bool8 WidowSpecial;               // 寡婦 特別
    Bool8 Widower;                    // 寡夫
    Bool8 WorkingStudent;             // 勤労学生
    Bool8 DeathRetirement;            // 死亡退職
    Bool8 DisasterVictim;             // 災害者
    Bool8 Foreigner;                  // 外国人
};

// The record of one employee slot for 平成28 and later and every year of a later era.
struct TWithholdingRecord {
    ShortString<8> PostalCode;        // 郵便番号
    ShortString<40> Address1;         // 住所
    ShortString<40> Address2;
    ShortString<8> RecipientNumber;   // 受給者番号
    ShortString<16> Title;            // 役職名
    ShortString<20> Kana;             // フリガナ
    uint8_t Gap138[2];
    int32_t PayTotal;                 // auto item 1 支払金額
    int32_t TaxWithheld;              // auto item 7 徴収税額
    int32_t PayAfterDeduction;        // auto item 2 給与所得控除後の給与等の金額
    int32_t DeductionTotal;           // auto item 3 所得控除の額の合計額
    int32_t AnnualTax;                // auto item 4 源泉徴収税額
    Bool8 SpouseYes;                  // 控除対象配偶者 有
    Bool8 SpouseJuuYes;               // 控除対象配偶者 従有
    Bool8 SpouseElderly;              // 控除対象配偶者 老人
    uint8_t Gap163;
    int32_t SpouseDeduction;          // auto item 5 配偶者(特別)控除の額
    TDependantCounts Dependants;
    uint8_t DependantsUnder16;        // 16歳未満扶養親族の数
    TDisabledCounts Disabled;
    uint8_t NonResidentRelatives;     // 非居住者である親族の数
    int32_t SocialInsurance;          // auto item 6 社会保険料等の金額
    int32_t LifeInsuranceDeduction;   // 生命保険料の控除額
    int32_t EarthquakeInsuranceDeduction;  // 地震保険料の控除額
    int32_t HousingLoanCredit;        // 住宅借入金等特別控除の額
    Array1<ShortString<85>, 5> Summary;    // 摘要
    uint8_t Gap626[2];
    int32_t NewLifeInsurance;         // 新生命保険料の金額
    int32_t OldLifeInsurance;         // 旧生命保険料の金額
    int32_t CareMedicalInsurance;     // 介護医療保険料の金額
    int32_t NewPensionInsurance;      // 新個人年金保険料の金額
    int32_t OldPensionInsurance;      // 旧個人年金保険料の金額
    int32_t HousingLoanCount;         // 住宅借入金等特別控除適用数
    int32_t HousingLoanCreditAvailable;    // 住宅借入金等特別控除可能額
    Array1<TEraDate, 2> MoveInDate;   // 居住開始年月日 (1回目, 2回目)
    Array1<uint8_t, 2> HousingLoanKind;    // 住宅借入金等特別控除区分: 0 none, 1 住, 2 認, 3 増, 4 震
    Array1<Bool8, 2> SpecificAcquisition;  // 特定取得
    Array1<int32_t, 2> HousingLoanBalance; // 住宅借入金等年末残高
    TFamilyEntry Spouse;              // 控除対象配偶者
    int32_t SpouseIncome;             // 配偶者の合計所得
    int32_t NationalPensionPremium;   // 国民年金保険料等の金額
    int32_t OldLongTermInsurance;     // 旧長期損害保険料の金額
    Array1<TFamilyEntry, 4> DependantEntries;   // 控除対象扶養親族 ①-④
    Array1<TFamilyEntry, 4> Under16Entries;     // 16歳未満の扶養親族 ①-④
    Array1<ShortString<16>, 5> DependantRemarks;  // 備考 of the 控除対象扶養親族
    Array1<ShortString<16>, 5> Under16Remarks;    // 備考 of the 16歳未満の扶養親族
    TPersonFlags Person;
    Bool8 MidYearHired;               // 中途就職
    Bool8 MidYearRetired;             // 中途退職
    TYearDate HireRetireDate;         // 就職・退職年月日
    TEraDate BirthDate;               // 生年月日 (era index 1..4)
    uint8_t Gap1346[2];
    int32_t SmallBusinessMutualAid;   // 小規模企業共済等掛金
    // Manual[k]: auto item k was typed; 10 is kept for a later item. In 平成30年分 and 令和元年分, where item 5 is
    // typed as declared, flag 5 marks instead a 配偶者控除 that 自動計算 put there (yearend_calc.h).
    Array1<Bool8, 10> Manual;
    uint8_t Status;                   // WithholdingStatus
    // Inputs and results of the year-end law from 令和2年分 on; zero in files written before them,
    // which reads as "none".
    int32_t OtherIncome;              // 給与所得以外の所得の見積額 (for 合計所得金額)
    Bool8 IncomeAdjustmentDeclared;   // 所得金額調整控除申告書 handed in
    int32_t SpecificRelativeDeduction;     // 特定親族特別控除の額, as declared
    int32_t IncomeAdjustmentDeduction;     // auto item 8 所得金額調整控除額
    int32_t BasicDeduction;           // auto item 9 基礎控除の額
    // Set by 自動計算 in every year: the part of 住宅借入金等特別控除の額 that the tax could not take; 0 when it
    // took all of it, and in files written before (the slips then print the credit whole).
    int32_t HousingLoanCreditUnused;
    uint8_t Reserved1384[116];        // zero
};

// The record of one employee slot for 平成27 and earlier.
struct TWithholdingRecordOld {
    ShortString<8> PostalCode;        // 郵便番号
    ShortString<32> Address1;         // 住所
    ShortString<32> Address2;
    ShortString<8> RecipientNumber;   // 受給者番号
    ShortString<16> Kana;             // フリガナ
    ShortString<16> Title;            // 役職名
    uint8_t Gap118[2];
    int32_t PayTotal;                 // auto item 1 支払金額
    int32_t TaxWithheld;              // auto item 7 徴収税額
    int32_t PayAfterDeduction;        // auto item 2 給与所得控除後の給与等の金額
    int32_t DeductionTotal;           // auto item 3 所得控除の額の合計額
    int32_t AnnualTax;                // auto item 4 源泉徴収税額
    Bool8 SpouseYes;                  // 控除対象配偶者: exactly one of these four is set
    Bool8 SpouseNo;
    Bool8 SpouseJuuYes;
    Bool8 SpouseJuuNo;
    Bool8 SpouseElderly;              // 老人
    uint8_t Gap145[3];
    int32_t SpouseDeduction;          // auto item 5 配偶者特別控除の額
    TDependantCounts Dependants;
    TDisabledCounts Disabled;
    uint8_t Gap162[2];
    int32_t SocialInsurance;          // auto item 6 社会保険料等の金額
    int32_t LifeInsuranceDeduction;   // 生命保険料の控除額
    int32_t EarthquakeInsuranceDeduction;  // 地震保険料の控除額
    int32_t HousingLoanCredit;        // 住宅借入金等特別控除の額
    Array1<ShortString<58>, 3> Summary;    // 摘要
    uint8_t Gap357[3];
    int32_t SpouseIncome;             // 配偶者の合計所得
    int32_t Reserved364;
    int32_t OldLongTermInsurance;     // 旧長期損害保険料の金額
    TPersonFlags Person;
    Bool8 MidYearHired;               // 中途就職
    Bool8 MidYearRetired;             // 中途退職
    TYearDate HireRetireDate;         // 就職・退職年月日
    TEraDate BirthDate;               // 生年月日
    Array1<Bool8, 10> Manual;         // Manual[k]: auto item k was typed
    uint8_t Status;                   // WithholdingStatus
    uint8_t DependantsUnder16;        // 16歳未満扶養親族の数
    int32_t NewLifeInsurance;         // 新生命保険料の金額
    int32_t OldLifeInsurance;         // 旧生命保険料の金額
    int32_t CareMedicalInsurance;     // 介護医療保険料の金額
    int32_t NewPensionInsurance;      // 新個人年金保険料の金額
    int32_t OldPensionInsurance;      // 旧個人年金保険料の金額
    int32_t HousingLoanCreditAvailable;    // 住宅借入金等特別控除可能額: only carried over
    int32_t NationalPensionPremium;   // 国民年金保険料等の金額: only carried over
    TEraDate MoveInDate;              // 居住開始年月日: only carried over
    uint8_t Reserved436[4];
    int32_t SmallBusinessMutualAid;   // 小規模企業共済等掛金: only carried over
    int32_t HousingLoanCreditUnused;  // as in the current record
    uint8_t Reserved448[52];
};

#pragma pack(pop)

static_assert(sizeof(TWithholdingFileHeader) == 300);
static_assert(offsetof(TWithholdingFileHeader, Address2) == 65);
static_assert(offsetof(TWithholdingFileHeader, Phone) == 130);
static_assert(offsetof(TWithholdingFileHeader, Reserved147) == 147);

static_assert(sizeof(TFamilyEntry) == 52);
static_assert(offsetof(TFamilyEntry, Name) == 21);
static_assert(offsetof(TFamilyEntry, MyNumber) == 40);
static_assert(offsetof(TFamilyEntry, NonResident) == 48);

static_assert(sizeof(TPersonFlags) == 11);
static_assert(sizeof(TDependantCounts) == 7);
static_assert(sizeof(TDisabledCounts) == 3);

static_assert(sizeof(TWithholdingRecord) == 1500);
static_assert(offsetof(TWithholdingRecord, Address1) == 9);
static_assert(offsetof(TWithholdingRecord, Address2) == 50);
static_assert(offsetof(TWithholdingRecord, RecipientNumber) == 91);
static_assert(offsetof(TWithholdingRecord, Title) == 100);
static_assert(offsetof(TWithholdingRecord, Kana) == 117);
static_assert(offsetof(TWithholdingRecord, PayTotal) == 140);
static_assert(offsetof(TWithholdingRecord, TaxWithheld) == 144);
static_assert(offsetof(TWithholdingRecord, PayAfterDeduction) == 148);
static_assert(offsetof(TWithholdingRecord, DeductionTotal) == 152);
static_assert(offsetof(TWithholdingRecord, AnnualTax) == 156);
static_assert(offsetof(TWithholdingRecord, SpouseYes) == 160);
static_assert(offsetof(TWithholdingRecord, SpouseJuuYes) == 161);
static_assert(offsetof(TWithholdingRecord, SpouseElderly) == 162);
static_assert(offsetof(TWithholdingRecord, SpouseDeduction) == 164);
static_assert(offsetof(TWithholdingRecord, Dependants) == 168);
static_assert(offsetof(TWithholdingRecord, Dependants) + offsetof(TDependantCounts, OtherJuu) == 174);
static_assert(offsetof(TWithholdingRecord, DependantsUnder16) == 175);
static_assert(offsetof(TWithholdingRecord, Disabled) == 176);
static_assert(offsetof(TWithholdingRecord, NonResidentRelatives) == 179);
static_assert(offsetof(TWithholdingRecord, SocialInsurance) == 180);
static_assert(offsetof(TWithholdingRecord, LifeInsuranceDeduction) == 184);
static_assert(offsetof(TWithholdingRecord, EarthquakeInsuranceDeduction) == 188);
static_assert(offsetof(TWithholdingRecord, HousingLoanCredit) == 192);
static_assert(offsetof(TWithholdingRecord, Summary) == 196);
static_assert(offsetof(TWithholdingRecord, Summary) + 4 * sizeof(ShortString<85>) == 540);
static_assert(offsetof(TWithholdingRecord, NewLifeInsurance) == 628);
static_assert(offsetof(TWithholdingRecord, OldLifeInsurance) == 632);
static_assert(offsetof(TWithholdingRecord, CareMedicalInsurance) == 636);
static_assert(offsetof(TWithholdingRecord, NewPensionInsurance) == 640);
static_assert(offsetof(TWithholdingRecord, OldPensionInsurance) == 644);
static_assert(offsetof(TWithholdingRecord, HousingLoanCount) == 648);
static_assert(offsetof(TWithholdingRecord, HousingLoanCreditAvailable) == 652);
static_assert(offsetof(TWithholdingRecord, MoveInDate) == 656);
static_assert(offsetof(TWithholdingRecord, MoveInDate) + sizeof(TEraDate) == 660);
static_assert(offsetof(TWithholdingRecord, HousingLoanKind) == 664);
static_assert(offsetof(TWithholdingRecord, SpecificAcquisition) == 666);
static_assert(offsetof(TWithholdingRecord, HousingLoanBalance) == 668);
static_assert(offsetof(TWithholdingRecord, Spouse) == 676);
static_assert(offsetof(TWithholdingRecord, SpouseIncome) == 728);
static_assert(offsetof(TWithholdingRecord, NationalPensionPremium) == 732);
static_assert(offsetof(TWithholdingRecord, OldLongTermInsurance) == 736);
static_assert(offsetof(TWithholdingRecord, DependantEntries) == 740);
static_assert(offsetof(TWithholdingRecord, Under16Entries) == 948);
static_assert(offsetof(TWithholdingRecord, DependantRemarks) == 1156);
static_assert(offsetof(TWithholdingRecord, Under16Remarks) == 1241);
static_assert(offsetof(TWithholdingRecord, Person) == 1326);
static_assert(offsetof(TWithholdingRecord, Person) + offsetof(TPersonFlags, Otsu) == 1327);
static_assert(offsetof(TWithholdingRecord, Person) + offsetof(TPersonFlags, Foreigner) == 1336);
static_assert(offsetof(TWithholdingRecord, MidYearHired) == 1337);
static_assert(offsetof(TWithholdingRecord, MidYearRetired) == 1338);
static_assert(offsetof(TWithholdingRecord, HireRetireDate) == 1339);
static_assert(offsetof(TWithholdingRecord, BirthDate) == 1342);
static_assert(offsetof(TWithholdingRecord, SmallBusinessMutualAid) == 1348);
static_assert(offsetof(TWithholdingRecord, Manual) == 1352);
static_assert(offsetof(TWithholdingRecord, Status) == 1362);
static_assert(offsetof(TWithholdingRecord, OtherIncome) == 1363);
static_assert(offsetof(TWithholdingRecord, IncomeAdjustmentDeclared) == 1367);
static_assert(offsetof(TWithholdingRecord, SpecificRelativeDeduction) == 1368);
static_assert(offsetof(TWithholdingRecord, IncomeAdjustmentDeduction) == 1372);
static_assert(offsetof(TWithholdingRecord, BasicDeduction) == 1376);
static_assert(offsetof(TWithholdingRecord, HousingLoanCreditUnused) == 1380);
static_assert(offsetof(TWithholdingRecord, Reserved1384) == 1384);

static_assert(sizeof(TWithholdingRecordOld) == 500);
static_assert(offsetof(TWithholdingRecordOld, Address1) == 9);
static_assert(offsetof(TWithholdingRecordOld, Address2) == 42);
static_assert(offsetof(TWithholdingRecordOld, RecipientNumber) == 75);
static_assert(offsetof(TWithholdingRecordOld, Kana) == 84);
static_assert(offsetof(TWithholdingRecordOld, Title) == 101);
static_assert(offsetof(TWithholdingRecordOld, PayTotal) == 120);
static_assert(offsetof(TWithholdingRecordOld, TaxWithheld) == 124);
static_assert(offsetof(TWithholdingRecordOld, PayAfterDeduction) == 128);
static_assert(offsetof(TWithholdingRecordOld, DeductionTotal) == 132);
static_assert(offsetof(TWithholdingRecordOld, AnnualTax) == 136);
static_assert(offsetof(TWithholdingRecordOld, SpouseYes) == 140);
static_assert(offsetof(TWithholdingRecordOld, SpouseNo) == 141);
static_assert(offsetof(TWithholdingRecordOld, SpouseJuuYes) == 142);
static_assert(offsetof(TWithholdingRecordOld, SpouseJuuNo) == 143);
static_assert(offsetof(TWithholdingRecordOld, SpouseElderly) == 144);
static_assert(offsetof(TWithholdingRecordOld, SpouseDeduction) == 148);
static_assert(offsetof(TWithholdingRecordOld, Dependants) == 152);
static_assert(offsetof(TWithholdingRecordOld, Disabled) == 159);
static_assert(offsetof(TWithholdingRecordOld, SocialInsurance) == 164);
static_assert(offsetof(TWithholdingRecordOld, LifeInsuranceDeduction) == 168);
static_assert(offsetof(TWithholdingRecordOld, EarthquakeInsuranceDeduction) == 172);
static_assert(offsetof(TWithholdingRecordOld, HousingLoanCredit) == 176);
static_assert(offsetof(TWithholdingRecordOld, Summary) == 180);
static_assert(offsetof(TWithholdingRecordOld, Summary) + 2 * sizeof(ShortString<58>) == 298);
static_assert(offsetof(TWithholdingRecordOld, SpouseIncome) == 360);
static_assert(offsetof(TWithholdingRecordOld, Reserved364) == 364);
static_assert(offsetof(TWithholdingRecordOld, OldLongTermInsurance) == 368);
static_assert(offsetof(TWithholdingRecordOld, Person) == 372);
static_assert(offsetof(TWithholdingRecordOld, Person) + offsetof(TPersonFlags, Otsu) == 373);
static_assert(offsetof(TWithholdingRecordOld, MidYearHired) == 383);
static_assert(offsetof(TWithholdingRecordOld, MidYearRetired) == 384);
static_assert(offsetof(TWithholdingRecordOld, HireRetireDate) == 385);
static_assert(offsetof(TWithholdingRecordOld, BirthDate) == 388);
static_assert(offsetof(TWithholdingRecordOld, Manual) == 392);
static_assert(offsetof(TWithholdingRecordOld, Status) == 402);
static_assert(offsetof(TWithholdingRecordOld, DependantsUnder16) == 403);
static_assert(offsetof(TWithholdingRecordOld, NewLifeInsurance) == 404);
static_assert(offsetof(TWithholdingRecordOld, OldLifeInsurance) == 408);
static_assert(offsetof(TWithholdingRecordOld, CareMedicalInsurance) == 412);
static_assert(offsetof(TWithholdingRecordOld, NewPensionInsurance) == 416);
static_assert(offsetof(TWithholdingRecordOld, OldPensionInsurance) == 420);
static_assert(offsetof(TWithholdingRecordOld, HousingLoanCreditAvailable) == 424);
static_assert(offsetof(TWithholdingRecordOld, NationalPensionPremium) == 428);
static_assert(offsetof(TWithholdingRecordOld, MoveInDate) == 432);
static_assert(offsetof(TWithholdingRecordOld, Reserved436) == 436);
static_assert(offsetof(TWithholdingRecordOld, SmallBusinessMutualAid) == 440);
static_assert(offsetof(TWithholdingRecordOld, HousingLoanCreditUnused) == 444);
static_assert(offsetof(TWithholdingRecordOld, Reserved448) == 448);

// Status byte of a record.
enum WithholdingStatus : uint8_t {
    wsUnprocessed = 0,  // 未処理
    wsCalculated = 1,   // 計算済
    wsNotAdjusted = 2,  // 年調対象外
};

// The auto items: amounts that the program sets unless their manual flag is set.
enum AutoItem {
    aiPayTotal = 1,           // 支払金額
    aiPayAfterDeduction = 2,  // 給与所得控除後の給与等の金額
    aiDeductionTotal = 3,     // 所得控除の額の合計額
    aiAnnualTax = 4,          // 源泉徴収税額
    aiSpouseDeduction = 5,    // 配偶者(特別)控除の額
    aiSocialInsurance = 6,    // 社会保険料等の金額
    aiTaxWithheld = 7,        // 徴収税額
    aiIncomeAdjustment = 8,   // 所得金額調整控除額 (current records, 令和2年分 on)
    aiBasicDeduction = 9,     // 基礎控除の額 (current records, 令和2年分 on)
};
constexpr int ManualFlagCount = 10;

constexpr int WithholdingSlotCount = 100;
constexpr int WithholdingHeaderSize = sizeof(TWithholdingFileHeader);
constexpr int WithholdingFileSize = WithholdingHeaderSize + WithholdingSlotCount * sizeof(TWithholdingRecord);
constexpr int WithholdingFileSizeOld = WithholdingHeaderSize + WithholdingSlotCount * sizeof(TWithholdingRecordOld);
static_assert(WithholdingFileSize == 150300);
static_assert(WithholdingFileSizeOld == 50300);

// The withholding data of the open year. Slot i is the employee in slot i of the December block;
// only the array of the year's format is in use, both are always present.
extern TWithholdingFileHeader WithholdingHeader;
extern Array1<TWithholdingRecord, WithholdingSlotCount> WithholdingRecords;
extern Array1<TWithholdingRecordOld, WithholdingSlotCount> WithholdingRecordsOld;

// A withholding data file's name: the year's entry of the yearly pay data (YearEntry, "平成30年") between these.
inline const QString WithholdingFileNameStart = QStringLiteral("源泉徴収(");
inline const QString WithholdingFileNameEnd = QStringLiteral(").dat");

// True when the year named by a withholding or yearly pay data file name (with or without its folder)
// uses the 1500-byte records: every era after 平成, and 平成28 on. A name that names no year (YearOfEntry)
// takes the current records too.
bool IsNewWithholdingFormat(const QString& fileName);
