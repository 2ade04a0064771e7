/*
 * Put the globals into a known open period for the calculation tests: July of year 8 for salary,
 * or its first bonus period. Both openers clear the period records, reset Settings and the
 * selection, reset and apply the item layout, and read the shipped tax tables into the globals.
 * The bonus opener also builds a fresh year file and removes the previous year's file. Tests that
 * need earlier pay then write it with SavePreviousMonth. Hire gives a zeroed, active employee, and
 * UseRow switches a layout row for every pay form.
 */
#include "open_period_support.h"

#include "payroll/core/calc/bonus_calc.h"
#include "payroll/core/calc/income_tax.h"
#include "payroll/core/calc/shipped_tables.h"
#include "payroll/core/main_window/main_window_logic.h"
#include "shared/core/program_data.h"
#include "shared/core/year_file.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

QString ShippedTablePath(const char* fileName) {
    return QStringLiteral(TAVENOR_TEST_PROGRAM_DIR) + QString::fromUtf8(fileName);
}

void OpenSalaryMonth() {
    ClearPeriodRecords();
    Settings = TCommonSettings();
    SetUpProgramData();
    CurrentSel = TCurrentSelection{};
    CurrentSel.Era = EraNames[1];
    CurrentSel.Year = 8;
    CurrentSel.Period = 7;
    PeriodHeader.EmploymentRate = 0.3;
    ResetItemLayout(TLayoutKind::Salary);
    ApplyItemLayout(TLayoutKind::Salary);
    ASSERT_TRUE(ReadShippedTable(ShippedTablePath(SalaryTaxTableFileName), SalaryTaxTable));
    ASSERT_TRUE(ReadShippedTable(ShippedTablePath(SalaryTaxBandsFileName), SalaryTaxBands));
}

void OpenSummerBonus(const QString& dataFolder) {
    SetUpProgramData();
    // DataFolder must be set first, because CurrentSel.Path and PreviousYearPath are built from
    // it.
    DataFolder = dataFolder;
    ClearPeriodRecords();
    // YearHeader is zeroed before the bonus month and day are set, so nothing from an earlier test
    // remains.
    std::memset(&YearHeader, 0, sizeof YearHeader);
    Settings = TCommonSettings();
    CurrentSel = TCurrentSelection{};
    CurrentSel.Era = EraNames[1];
    CurrentSel.Year = 8;
    CurrentSel.Period = FirstBonusPeriod;
    CurrentSel.Path = DataFolder + YearDataFileName(EraNames[1], 8);
    CreateYearDataImage(CurrentSel.Path);
    QFile::remove(PreviousYearPath());
    YearHeader.BonusMonth[BonusOfPeriod(FirstBonusPeriod)] = 7;
    YearHeader.BonusDay[BonusOfPeriod(FirstBonusPeriod)] = 10;
    PeriodHeader.HealthRate = 10;
    PeriodHeader.CareRate = 1.6;
    PeriodHeader.PensionRate = 18.3;
    PeriodHeader.PensionFundRate = 2;
    PeriodHeader.EmploymentRate = 0.3;
    ResetItemLayout(TLayoutKind::Bonus);
    ApplyItemLayout(TLayoutKind::Bonus);
    // Every slot starts with bonus tax computed automatically.
    for (int slot = 1; slot <= SlotCount; ++slot) BonusTaxAuto[slot] = true;
    ASSERT_TRUE(ReadShippedTable(ShippedTablePath(BonusTaxTableFileName), BonusTaxTable));
}

QString PreviousYearPath() {
    return DataFolder + YearDataFileName(EraNames[1], 7);
}

TEmployeeRecord& Hire(int slot, int payType) {
    TEmployeeRecord& employee = Employees[slot];
    std::memset(&employee, 0, sizeof employee);
    // For slot 1 the Id is "260701_090001": the slot number is zero-padded to two digits.
    employee.Id.setText(QStringLiteral("260701_0900%1").arg(slot, 2, 10, QLatin1Char('0')));
    employee.Status = 1;
    employee.PayType = static_cast<uint8_t>(payType);
    return employee;
}

void UseRow(TItemGroup group, int row, bool used) {
    const TLayoutKind kind = IsBonusPeriod(CurrentSel.Period) ? TLayoutKind::Bonus : TLayoutKind::Salary;
    // The row is switched for each pay form from 1 to PayFormCount. The layout of the open
    // period's kind is then reapplied so the change takes effect.
    for (int f = 1; f <= PayFormCount; ++f) EditItems(group)[row].Use[f] = used;
    ApplyItemLayout(kind);
}

// Replaces one slot's employee, payment and deduction records in a period block of the year file.
// The file is read, changed in memory and written back whole.
void PutSavedAmounts(const QString& path, int period, int slot, const QString& id, int taxableTotal, int afterSocial) {
    QByteArray image = ReadYearFileImage(path);
    const auto block = PeriodBlockOfImage(image, period);
    block->Employees[slot] = TEmployeeRecord{};
    block->Employees[slot].Id.setText(id);
    block->Employees[slot].Status = 1;
    block->Payments[slot] = TPaymentRecord{};
    block->Payments[slot].Amount[psTaxableTotal] = taxableTotal;
    block->Deductions[slot] = TDeductionRecord{};
    block->Deductions[slot].Amount[dsAfterSocial] = afterSocial;
    SetPeriodBlockOfImage(image, period, *block);
    WriteYearFileImage(path, image);
}

void SavePreviousMonth(int month, int slot, int afterSocial) {
    // The slot itself gets a different Id with 999,999, and the hired employee's Id goes into slot
    // + 10 with the given amount. Only a lookup by Id, not by slot, finds the right previous pay.
    PutSavedAmounts(CurrentSel.Path, month, slot, QStringLiteral("someone else"), 0, 999999);
    PutSavedAmounts(CurrentSel.Path, month, slot + 10, Employees[slot].Id.text(), 0, afterSocial);
}
