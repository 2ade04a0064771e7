/*
 * Small helpers that every report of the open period uses. ReportEraYear maps a month of the open
 * data to its shown era and year through ShownEraYearOfMonth, and the others build header texts
 * and the net pay.
 */
#include "payroll_print/core/report_common.h"

#include "payroll/core/main_window/main_window_logic.h"
#include "shared/core/period_word.h"
#include "shared/core/period_data.h"

TEraYear ReportEraYear(int month) {
    return ShownEraYearOfMonth({CurrentSel.Era, CurrentSel.Year}, month, EraNames[0], EraNames[1]);
}

QString ReportPeriodText() {
    const QString blank = QStringLiteral(" ");
    return QLatin1Char('[') + OpenPeriodText(blank, blank) + QLatin1Char(']');
}

QString ReportPageText(int page, int pageCount) {
    return QStringLiteral("Page %1 / %2").arg(page).arg(pageCount);
}

qint64 PaidNetPay(int slot) {
    const TPaymentRecord& payment = Payments[slot];
    // Summed in 64 bits, so the total minus deductions plus the three other amounts cannot
    // overflow an int.
    qint64 net = qint64{payment.Amount[psTotal]} - Deductions[slot].Amount[dsTotal];
    // psOther1 and the two indices after it hold the three その他 amounts.
    for (int i = 0; i < 3; ++i) net += payment.Amount[psOther1 + i];
    return net;
}
