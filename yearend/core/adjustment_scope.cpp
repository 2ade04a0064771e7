/*
 * Decides whether an employee is left out of the year-end adjustment. It combines the 乙欄 flag with
 * the employee's status, the pay limit of the open year, and the record's status.
 */
#include "yearend/core/adjustment_scope.h"

#include "shared/core/period_data.h"
#include "yearend/core/withholding_records.h"
#include "yearend/core/yearend_law.h"

namespace {

// The limit of the years before the tables of yearend_law.h.
constexpr int64_t FixedRulesPayLimit = 20'000'000;

}  // namespace

bool OtsuRuleApplies(const TWithholdingRecord& record, const TEmployeeRecord& employee) {
    return record.Person.Otsu && employee.Status != OnLeave;
}

bool OtsuRuleApplies(const TWithholdingRecordOld& record) {
    return record.Person.Otsu;
}

bool IsPayAboveAdjustmentLimit(int64_t pay) {
    const TYearEndLaw* law = YearEndLawOf(OpenDataCalendarYear());
    // A year with no law table uses 20,000,000. The test is strictly greater, so pay exactly at
    // the limit is still adjusted.
    return pay > (law != nullptr ? law->NotAdjustedAbove : FixedRulesPayLimit);
}

bool IsLeftOutOfAdjustment(const TWithholdingRecord& record, const TEmployeeRecord& employee) {
    return OtsuRuleApplies(record, employee) || IsPayAboveAdjustmentLimit(record.PayTotal) ||
           record.Status != wsCalculated;
}
