#pragma once
// Employees of the slip tests in the process-wide records, and sheets printed to a PDF file.

#include "yearend_print/core/slip_pages.h"

#include <QList>
#include <QString>

// The open year as era name and era year (CurrentSel), the company of December and the payer's header.
void OpenSlipYear(const QString& era, int year);

// The worked example B of 令和8年分 in slot: pay 5,500,000, social insurance 800,000, a spouse, one 特定扶養親族,
// 源泉徴収税額 56,600 after 72,000 withheld; its individual number is 123456789012, the spouse's 210987654321.
void PutExampleB(int slot, const QString& name);

// An employee outside the adjustment (乙欄): pay 1,200,000, 45,900 withheld during the year.
void PutOtsuEmployee(int slot, const QString& name);

// A 500-byte record of 平成27 in slot.
void PutOldRecord(int slot, const QString& name, int pay, int withheld, int annualTax);

// Prints the sheets to path on the PDF target with the paper (Windows code and orientation) and returns path.
QString PrintSheets(const QString& path, int paper, int orientation, const TSlipPageOptions& options,
                    const QList<TSlipSheet>& sheets);
