#pragma once
// The common settings of the payroll program, filled from [Option] of the settings file.

#include "shared/core/records.h"

#include <QString>

class TIniFile;

constexpr int ItemLabelCount = 41;

// Numbers of the display labels in Settings.ItemLabels: 1-15 name the attendance items in the order of their
// slots (label n is attendance slot n - 1), 16-41 the pay items.
constexpr int FirstAttendanceLabel = 1;    // 所定労働日数
constexpr int ScheduledHoursLabel = 7;     // 所定労働時間
constexpr int WorkDaysLabel = 2;           // 出勤日数
constexpr int PaidLeaveDaysLabel = 3;      // 有休日数
constexpr int SpecialLeaveDaysLabel = 6;   // 特別休暇日数, the last of the items counted in days
constexpr int PaidLeaveLeftLabel = 15;     // 有休残日数
constexpr int LastAttendanceLabel = 15;
constexpr int BasicPayLabel = 16;          // 基本給, never renamed
constexpr int PositionAllowanceLabel = 17;
constexpr int FamilyAllowanceLabel = 18;
constexpr int NormalOvertimePayLabel = 19;
constexpr int NightOvertimePayLabel = 20;
constexpr int HolidayOvertimePayLabel = 21;
constexpr int HolidayNightOvertimePayLabel = 22;
constexpr int TaxFreeCommuteLabel = 23;
constexpr int TaxableCommuteLabel = 24;
constexpr int AbsenceDeductionLabel = 25;
constexpr int LatenessDeductionLabel = 26;
constexpr int FixedAllowance1Label = 27;
constexpr int VariableAllowance1Label = 30;
constexpr int FixedDeduction1Label = 33;
constexpr int VariableDeduction1Label = 36;
constexpr int Other1Label = 39;
constexpr int FreeItemCount = 12;

// The payslip form types that FormType chooses, 0..7.
constexpr int PayslipFormTypeCount = 8;

// The print position corrections PrAdjustH and PrAdjustV, one pair for both programs: millimetres, kept in whole
// tenths of a millimetre in [Option]. A correction moves the print by at most the long side of an A4 sheet, the
// largest sheet the programs print on; a larger one, or a value that is no finite number, would put every page
// off its sheet.
constexpr double LargestPrintCorrection = 297.0;
bool IsPrintCorrection(double millimetres);

// The [Option] keys that both programs read, with their defaults: the options of the numeric entry fields and
// the print position corrections (millimetres).
struct TSharedOptions {
    double PrAdjustV = 0;
    double PrAdjustH = 0;
    bool AutoSelect = true;  // entering a numeric field selects its whole text
    bool InputOverN = true;  // digits typed into a numeric field overwrite
};

// Fills the options from [Option]; a missing key gives its default, and so does a correction that holds no whole
// number of tenths within the range.
void LoadSharedOptions(const TIniFile& ini, TSharedOptions& options);

// The three rounding modes of the calculation, with the defaults of an empty settings file.
struct TRoundingModes {
    int HasuuSik = 1;  // pay amounts computed from rates: 1 切り上げ, 2 四捨五入
    int HasuuGen = 0;  // absence and lateness reductions: 0 切り捨て, 2 四捨五入
    int HasuuKou = 0;  // income tax: 0 切り捨て, 2 四捨五入
};

struct TCommonSettings : TSharedOptions {
    TCommonSettings();  // the defaults of an empty settings file

    QString CorpName = QStringLiteral("Nil");
    Array1<QString, ItemLabelCount> ItemLabels{};  // display labels; [16] is always "基本給"
    QString TokuSyoyo = QStringLiteral("特別賞与");
    Array1<bool, FreeItemCount> Kazei{};           // 課税対象 of 固定手当１..変動控除３
    Array1<bool, FreeItemCount> Syaho{};           // 社保算定対象 of the same items
    // The rounding modes in force: those of the open period's kind (PutRoundingInForce).
    int HasuuSik = TRoundingModes().HasuuSik;
    int HasuuGen = TRoundingModes().HasuuGen;
    int HasuuKou = TRoundingModes().HasuuKou;
    int FormType = 3;
    int TimeStyle = 1;
    bool PrnRuikei = true;
    bool Use2kSatu = true;
    bool Jitudou = true;
    // The rounding modes as [Option] holds them: a month's (HasuuSik, HasuuGen, HasuuKou) and a bonus period's
    // (HasuuSikS, HasuuGenS, HasuuKouS, which the system never writes; a missing one is the month's mode).
    TRoundingModes MonthRounding;
    TRoundingModes BonusRounding;
};

extern TCommonSettings Settings;

// The display label of item label n (1..41).
inline const QString& ItemLabel(int n) {
    return Settings.ItemLabels[n];
}

// The fixed name of display label n (1..41), the label a missing key gives.
QString FixedItemName(int n);

// Fills the record from [Option]; a missing file or key gives the field's default, and so do a form type that is
// none of the list and a print correction beyond the range. A month's rounding modes are put in force.
void LoadCommonSettings(const TIniFile& ini, TCommonSettings& settings);

// Reads the rounding modes of a month and of a bonus period (MonthRounding, BonusRounding) from [Option].
void LoadRoundingModes(const TIniFile& ini, TCommonSettings& settings);

// Puts the rounding modes of a month or of a bonus period in force (HasuuSik, HasuuGen, HasuuKou).
void PutRoundingInForce(TCommonSettings& settings, bool bonus);

// Writes the keys that the settings window confirms: the labels (quoted, so that leading and trailing blanks
// survive), the third bonus name, the free-item flags, the rounding modes, the time style, the three print and
// calculation options, the company name and the hours per day (DefJikanD, not part of the record).
// The keys go into the file in one step: false when the settings file cannot be written, and then none is.
bool StoreCommonSettings(TIniFile& ini, const TCommonSettings& settings, double defJikanD);
