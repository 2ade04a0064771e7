#include "yearend/core/adjustment_scope.h"

#include "shared/core/period_data.h"
#include "yearend/core/withholding_records.h"
#include "yearend/core/yearend_law.h"

bool OtsuRuleApplies(const TWithholdingRecord& record, const TEmployeeRecord& employee) {
    return record.Person.Otsu && employee.Status != OnLeave;
}

bool OtsuRuleApplies(const TWithholdingRecordOld& record) {
    return record.Person.Otsu;
}

bool IsLeftOutOfAdjustment(const TWithholdingRecord& record, const TEmployeeRecord& employee) {
    const TYearEndLaw* law = YearEndLawOf(OpenDataCalendarYear());
    if (law == nullptr) return false;
    return OtsuRuleApplies(record, employee) || record.PayTotal > law->NotAdjustedAbove ||
           record.Status != wsCalculated;
}
