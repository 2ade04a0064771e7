#pragma once
// The bonus calculation of the three bonus periods (13 夏期賞与, 14 冬期賞与, 15 the third bonus): 賞与 and
// 役員報酬 with the fixed and variable allowances, the standard bonus amounts with their caps, the premiums,
// employment insurance, the free deductions and the bonus income tax, for one employee slot of the open
// period. Besides the process-wide records (Employees, Payments, Deductions, PeriodHeader, YearHeader,
// CurrentSel, Settings), the live bonus payslip layout and the bonus tax table read at start-up, it reads
// other period blocks from disk: the previous month's pay for the tax and the earlier bonuses of the
// health-insurance year for the cap, from the open yearly file (as last saved) and the previous year's file.
//
// As in the salary calculation, routines that change records compute into copies and store them only when
// nothing failed: ERangeError (an amount outside the signed 32-bit range) and YearFileError (another yearly
// file cannot be read) leave the records as they were. The caller shows the error's text().

#include "payroll/core/calc/salary_calc.h"
#include "shared/core/period_data.h"

#include <QList>
#include <QString>

#include <functional>

// The health-insurance standard bonus allowed per insurance year (April to March), and the pension
// standard bonus allowed per payment.
constexpr int HealthBonusYearCap = 5730000;
constexpr int PensionBonusCap = 1500000;

// Per slot: True when the last bonus calculation of the slot determined the income tax by itself; False
// when there was no pay in the month before the bonus, or the bonus after social insurance was more than
// ten times that pay, so the tax was left at 0 for the user to enter. Held in memory only.
extern Array1<bool, SlotCount> BonusTaxAuto;

// The 社保控除後計 of the employee id in month (1..12) of the open yearly file as saved; a month below 1
// (a January bonus, or a bonus without a month) reads December of the previous year's file. 0 when the
// file does not exist or no slot of that month holds id (the first slot that does counts). Raises
// YearFileError when the file cannot be read.
int ReadOtherPeriodDeduction(int month, const QString& id);

// Adds to total the 課税支給合計 of the employee id in bonus period (13..15) of the yearly file path as
// saved, from the first slot that holds id; nothing when none does. Raises YearFileError when the file
// cannot be read, ERangeError when the total leaves the 32-bit range.
void AddPeriodBonusTotal(int& total, const QString& path, int period, const QString& id);

// The health-insurance standard bonus of the open bonus period for the employee id: standardBonus, less
// what the insurance year's cap leaves after the earlier bonuses of the year (their 課税支給合計 as saved).
// For a bonus paid in January to March the year began in April of the previous calendar year, so the
// previous year's file counts its bonuses paid from April on, and the open file its bonuses paid in
// January to March up to this one; otherwise the open file counts its other bonuses paid from April up to
// this one. A bonus paid the same day counts; a bonus without a month counts as one paid before.
int CapHealthBonusBase(int standardBonus, const QString& id);

// The bonus calculation of one employee into his payment and deduction records; returns whether the
// income tax was determined automatically (False: no pay in the month before, or more than ten times that
// pay; the tax is then 0). In the years no longer calculated nothing changes; an employee who is not
// active gets both records zeroed, manual flags included; both give True. Amounts whose manual flag is set
// are kept and counted; a manual 所得税 gives True.
bool CalcBonus(const TEmployeeRecord& employee, TPaymentRecord& payment, TDeductionRecord& deduction);

// The grid commit of one slot of a bonus period: a free slot has its attendance, payment and deduction
// records zeroed (BonusTaxAuto stays as it was), an inactive one its payment and deduction records
// (BonusTaxAuto True); otherwise 賞与, 役員報酬 and the variable amounts and その他 of the employee's
// layout are stored by group and label (賞与 and 役員報酬 from payment rows only), truncated to yen (the
// others of the kind set to 0), the bonus is calculated and BonusTaxAuto holds the result. Attendance is
// not read in a bonus period.
void CommitBonusColumn(int slot, const QList<TSalaryGridEntry>& entries);

// The grid commit of slots 1..100, columnEntries(slot) giving each slot's column. When any slot fails
// (an error raised by columnEntries or by a calculation), no record and no BonusTaxAuto flag has changed.
void CommitBonusColumns(const std::function<QList<TSalaryGridEntry>(int slot)>& columnEntries);

// The slots in use whose bonus income tax the last calculation did not determine: the user is asked
// whether to enter their tax by hand.
QList<int> SlotsWithoutAutoBonusTax();

// Why a bonus's income tax was not computed, the first lines of the question whether to enter it by hand.
QString BonusTaxNotComputedText();
