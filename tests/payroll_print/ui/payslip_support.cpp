/*
 * Builds the month the payslip tests print. The constructor points the settings at a temporary
 * folder, saves slot 1's pay for January to April and a bonus period into the yearly file, and
 * sets the summer bonus date. It then clears the in-memory records and fills May through FillMay,
 * which uses Hire and Pay for five slots. The destructor resets the records, settings, selection
 * and salary layout so the next test starts from defaults. ExpectedSlips lists the amounts the
 * printed payslips must show.
 */
#include "payslip_support.h"

#include "payroll/support/year_file_support.h"
#include "shared/core/common_settings.h"
#include "shared/core/item_layout.h"
#include "shared/core/period_data.h"
#include "shared/core/year_file.h"
#include "shared/ui/program_body.h"
#include "shared/core/program_data.h"

#include <QDir>
#include <QLocale>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The whole record is zeroed first, so any field not set afterwards stays zero. The id and code
// follow from the slot: slot 3 gets "260501_00003" and code "103".
TEmployeeRecord& Hire(int slot, const char* name, int payType) {
    TEmployeeRecord& employee = Employees[slot];
    std::memset(&employee, 0, sizeof employee);
    employee.Id.setText(QStringLiteral("260501_0000%1").arg(slot));
    employee.Code.setText(QStringLiteral("%1").arg(100 + slot));
    employee.Name.setText(QString::fromUtf8(name));
    employee.PayType = static_cast<uint8_t>(payType);
    employee.Status = 1;
    employee.Category = 2;  // 一般社員
    return employee;
}

// Only the listed indexes are written; totals are not summed here and must be passed in alongside
// their parts.
void Pay(int slot, std::initializer_list<std::pair<int, int>> payments, std::initializer_list<std::pair<int, int>> deductions) {
    for (auto [i, amount] : payments) Payments[slot].Amount[i] = amount;
    for (auto [i, amount] : deductions) Deductions[slot].Amount[i] = amount;
}

// The five employees of May as the main window's test computed them.
void FillMay() {
    PeriodHeader.CompanyName.setText(QStringLiteral("株式会社テスト商会"));
    PeriodHeader.Payday = 25;
    PeriodHeader.ScheduledDays = 21;
    PeriodHeader.ScheduledHours = 168;

    TEmployeeRecord& a = Hire(1, "青木一郎", 1);
    a.Department.setText(QStringLiteral("営業部"));
    a.Dependants = 2;
    Attendance[1].Value[atScheduledDays] = 21;
    Attendance[1].Value[atWorkDays] = 20;
    Attendance[1].Value[atAbsenceDays] = 1;
    Attendance[1].Value[atNormalOvertime] = 12.5;
    Attendance[1].Value[atLatenessHours] = 1.5;
    // Total 353450 is the sum of every listed payment including the negative deductions. Taxable
    // 341450 leaves out the 12000 tax-free commute. Social 48609 plus tax 4380 plus resident tax
    // 15000 gives 67989, so net pay is 285461.
    Pay(1,
        {{psBasicPay, 300000}, {psPositionAllowance, 20000}, {psFamilyAllowance, 10000}, {psNormalOvertimePay, 27500},
         {psTaxFreeCommute, 12000}, {psAbsenceDeduction, -13500}, {psLatenessDeduction, -2550},
         {psTaxableTotal, 341450}, {psTotal, 353450}},
        {{dsHealth, 16470}, {dsPension, 30195}, {dsEmployment, 1944}, {dsSocialTotal, 48609}, {dsAfterSocial, 292841},
         {dsIncomeTax, 4380}, {dsResidentTax, 15000}, {dsTotal, 67989}, {dsSocialBase, 353450}});

    TEmployeeRecord& b = Hire(2, "井上二郎", 2);
    b.PayInCash = 1;
    Attendance[2].Value[atWorkDays] = 18;
    Attendance[2].Value[atPaidLeaveDays] = 2;
    Pay(2,
        {{psBasicPay, 196000}, {psNormalOvertimePay, 7815}, {psNightOvertimePay, 3750}, {psTaxableCommute, 8000},
         {psVariableAllowance1, 5000}, {psTaxableTotal, 220565}, {psTotal, 220565}},
        {{dsHealth, 9900}, {dsPension, 18300}, {dsEmployment, 1213}, {dsSocialTotal, 29413}, {dsAfterSocial, 191152},
         {dsIncomeTax, 4050}, {dsResidentTax, 6000}, {dsVariableDeduction1, 2000}, {dsTotal, 41463},
         {dsSocialBase, 220565}});

    TEmployeeRecord& c = Hire(3, "上田三郎", 3);
    c.Dependants = 1;
    Attendance[3].Value[atWorkedHours] = 150.5;
    // その他１ of 1500 is set on both sides but is outside psTotal and dsTotal. The expected net
    // 183322 is 184778 − 2956 + 1500.
    Pay(3,
        {{psBasicPay, 158400}, {psNormalOvertimePay, 14438}, {psHolidayOvertimePay, 5940}, {psTaxFreeCommute, 6000},
         {psTaxableTotal, 178778}, {psTotal, 184778}, {psOther1, 1500}},
        {{dsEmployment, 1016}, {dsSocialTotal, 1016}, {dsAfterSocial, 177762}, {dsIncomeTax, 1940}, {dsTotal, 2956},
         {dsSocialBase, 184778}, {dsOther1, 1500}});

    // TaxColumn 1 with no social insurance: the only deduction is 4300 of income tax, so net pay
    // is 115700.
    TEmployeeRecord& d = Hire(4, "江藤四郎", 1);
    d.TaxColumn = 1;
    Pay(4, {{psBasicPay, 120000}, {psTaxableTotal, 120000}, {psTotal, 120000}},
        {{dsAfterSocial, 120000}, {dsIncomeTax, 4300}, {dsTotal, 4300}, {dsSocialBase, 120000}});

    Hire(5, "大野五郎", 2);
    Pay(5, {{psBasicPay, 150000}, {psTaxableTotal, 150000}, {psTotal, 150000}},
        {{dsEmployment, 825}, {dsSocialTotal, 825}, {dsAfterSocial, 149175}, {dsIncomeTax, 2000}, {dsTotal, 2825},
         {dsSocialBase, 150000}});
}

// What slot 1 was paid in an earlier period of the yearly file.
void PayEarlier(int taxable, int social, int tax) {
    // Re-hiring clears slot 1, so each earlier period holds only these three totals.
    Hire(1, "青木一郎", 1);
    Pay(1, {{psTaxableTotal, taxable}}, {{dsSocialTotal, social}, {dsIncomeTax, tax}});
}

// Gives the summer bonus its payment date in the yearly file's header, and keeps the header in memory.
void PaySummerBonusOn10April(const QString& path) {
    // This is a read-modify-write of the stored header, and YearHeader keeps the loaded values for
    // the tests that read it.
    QByteArray image = ReadYearFileImage(path);
    LoadYearHeader(image, YearHeader);
    YearHeader.BonusMonth[1] = 4;
    YearHeader.BonusDay[1] = 10;
    StoreYearHeader(image, YearHeader);
    WriteYearFileImage(path, image);
}

// その他１, 変動手当１ and 変動控除１ in use for every pay form.
void UseVariableItems() {
    // Resetting first drops use flags changed by an earlier test; nothing prints differently until
    // ApplyItemLayout runs.
    ResetItemLayout(TLayoutKind::Salary);
    for (int form = 1; form <= PayFormCount; ++form) {
        SikyuItems[14].Use[form] = true;
        KoujoItems[14].Use[form] = true;
        SonotaItems[0].Use[form] = true;
    }
    ApplyItemLayout(TLayoutKind::Salary);
}

}  // namespace

const QList<TExpectedSlip>& ExpectedSlips() {
    static const QList<TExpectedSlip> slips{
        {1, "青木一郎", 300000, 353450, 4380, 67989, 285461, false},
        {2, "井上二郎", 196000, 220565, 4050, 41463, 179102, true},
        {3, "上田三郎", 158400, 184778, 1940, 2956, 183322, false},
        {4, "江藤四郎", 120000, 120000, 4300, 4300, 115700, false},
        {5, "大野五郎", 150000, 150000, 2000, 2825, 147175, false},
    };
    return slips;
}

TFiveEmployeeMonth::TFiveEmployeeMonth() {
    SubstituteJapaneseFonts();
    IniFilePath = dir_.filePath(QStringLiteral("Tavenor.ini"));
    SettingsFolder = dir_.path() + QLatin1Char('/');
    SetUpProgramData({QDate(2026, 5, 25), QString(), QString()});
    QDir().mkpath(DataFolder);
    Settings = TCommonSettings();
    Settings.AutoSelect = false;
    CurrentSel = {yearFile("令和", 8), QStringLiteral("令和"), 8, 5};

    // These periods feed the year-to-date constants. Taxable is 4 × 300000 + 500000 + May's 341450
    // = 2041450.
    for (int month = 1; month <= 4; ++month) savePeriod(CurrentSel.Path, month, [] { PayEarlier(300000, 48609, 4000); });
    savePeriod(CurrentSel.Path, 13, [] { PayEarlier(500000, 70000, 20000); });
    PaySummerBonusOn10April(CurrentSel.Path);

    // Saving the periods left slot 1 in memory as PayEarlier wrote it; clearing here keeps it out
    // of May.
    ClearPeriodRecords();
    FillMay();
    UseVariableItems();
}

TFiveEmployeeMonth::~TFiveEmployeeMonth() {
    ClearPeriodRecords();
    Settings = TCommonSettings();
    CurrentSel = TCurrentSelection();
    ResetItemLayout(TLayoutKind::Salary);
    ApplyItemLayout(TLayoutKind::Salary);
}

QString TFiveEmployeeMonth::PdfPath(const QString& name) const {
    return dir_.filePath(name);
}

// Uses the English locale's grouping with no padding, so 285461 becomes "285,461".
QString Yen(int amount) {
    return QLocale(QLocale::English).toString(amount);
}
