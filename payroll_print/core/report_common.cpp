#include "payroll_print/core/report_common.h"

#include "shared/core/period_data.h"

TEraYear ReportEraYear(int month) {
    if (CurrentSel.Era == EraNames[0] && CurrentSel.Year == 31 && month > 4) return {EraNames[1], 1};
    return {CurrentSel.Era, CurrentSel.Year};
}

int OpenPeriodMonth() {
    const int period = CurrentSel.Period;
    if (period >= 1 && period <= 12) return period;
    if (period >= 13 && period <= 15) return YearHeader.BonusMonth[period - 12];
    return 0;
}

QString OpenPeriodWord() {
    switch (CurrentSel.Period) {
    case 13: return QStringLiteral("夏期賞与");
    case 14: return QStringLiteral("冬期賞与");
    case 15: return Settings.TokuSyoyo;
    default: return QStringLiteral("%1月分給与").arg(CurrentSel.Period);
    }
}

QString ReportPeriodText() {
    const TEraYear eraYear = ReportEraYear(OpenPeriodMonth());
    return QStringLiteral("[%1%2年 %3]").arg(eraYear.Era).arg(eraYear.Year).arg(OpenPeriodWord());
}

QString ReportPageText(int page, int pageCount) {
    return QStringLiteral("Page %1 / %2").arg(page).arg(pageCount);
}

qint64 PaidNetPay(int slot) {
    const TPaymentRecord& payment = Payments[slot];
    qint64 net = qint64{payment.Amount[psTotal]} - Deductions[slot].Amount[dsTotal];
    for (int i = 0; i < 3; ++i) net += payment.Amount[psOther1 + i];
    return net;
}
