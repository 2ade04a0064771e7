#pragma once
// The open periods that the tests of the salary and the bonus calculation start from, and their employees.

#include "payroll/support/pay_forms.h"
#include "shared/core/item_layout.h"
#include "shared/core/period_data.h"

#include <QString>

// A shipped table built for the tests, by its file name.
QString ShippedTablePath(const char* fileName);

// July of 令和8 with the default settings, employment insurance at 0.3 %, the default salary layout and the shipped
// salary tax tables.
void OpenSalaryMonth();

// The summer bonus of 令和8, paid on 10 July, with the default settings, the premium rates (health 10 %, care
// 1.6 %, pension 18.3 %, pension fund 2 %, employment 0.3 %), the default bonus layout, the shipped bonus tax table
// and BonusTaxAuto True in every slot. DataFolder is dataFolder: the yearly file of 令和8 exists there and is
// empty, that of 令和7 does not exist.
void OpenSummerBonus(const QString& dataFolder);

// The yearly file of 令和7, the year before the open one, in DataFolder.
QString PreviousYearPath();

// An active employee of the pay type in the slot, with no amounts and no insurance.
TEmployeeRecord& Hire(int slot, int payType = MonthlyPay);

// Uses a row of the open period's layout (the salary's or the bonus's) for every pay form, or for none, and
// makes the layout live.
void UseRow(TItemGroup group, int row, bool used = true);

// Writes into slot of a period block of the yearly file path an employee id with the amounts that other
// periods read: 課税支給合計 and 社保控除後計.
void PutSavedAmounts(const QString& path, int period, int slot, const QString& id, int taxableTotal, int afterSocial);

// The 社保控除後計 of the employee of slot in a month as saved in the open yearly file: there he was in
// slot + 10, and someone else in his slot (slots move when an employee is deleted).
void SavePreviousMonth(int month, int slot, int afterSocial);
