#pragma once
// What the reports of the open period share: the era and year that a month of the open data is printed in,
// the name of the open period, the page counter text and the net pay paid out in a period.

#include "platform/core/era.h"

#include <QString>

#include <QtGlobal>

// The era and year of the open data for a month of it: months May to December of 平成31 (and a bonus paid
// in one of them) belong to year 1 of the new era.
TEraYear ReportEraYear(int month);

// The open period in brackets, as the transfer list and the notes-and-coins table head it: "[令和8年 4月分給与]".
QString ReportPeriodText();

// "Page 2 / 5".
QString ReportPageText(int page, int pageCount);

// Net pay of a slot of the open period as it is paid out: 支給合計 − 控除合計 + その他１..３ (their copy in the
// payment record).
qint64 PaidNetPay(int slot);
