/*
 * Supplies the year-end program's own variants of two shared routines: the text of its extra
 * printing event, and a test for whether a slot's employee has retired.
 */
#include "yearend/core/yearend_variants.h"

#include "shared/core/period_data.h"
#include "shared/core/system_log.h"

namespace {

constexpr int StatusRetired = 3;  // 退職

}  // namespace

QString YearEndLogEventText(int code) {
    if (code == slPaymentReports) return QStringLiteral("給与支払報告書の印刷");
    return SystemLogEventText(code);
}

bool IsEmployeeRetired(int slot) {
    // A slot that is not in use counts as not retired, whatever status it holds.
    return IsSlotInUse(slot) && Employees[slot].Status == StatusRetired;
}
