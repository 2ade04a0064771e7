/*
 * Adds up one employee's pay results over every period block of the year file and writes them into
 * that slot's withholding record. It leaves alone each item flagged as entered by hand.
 */
#include "yearend/core/payroll_totals.h"

#include "shared/year_file.h"
#include "yearend/core/withholding_records.h"

#include <cstring>

namespace {

bool SameId(const ShortString<14>& a, const ShortString<14>& b) {
    // IDs of different lengths never match, and the comparison reads at most the 14 stored bytes,
    // even when the length is larger.
    return a.length == b.length && std::memcmp(a.bytes, b.bytes, a.length <= 14 ? a.length : 14) == 0;
}

template <typename Record>
void SetTotals(Record& r, const TPayrollTotals& totals) {
    // A Manual flag set for an item keeps the typed value when the totals are worked out again.
    if (!r.Manual[aiPayTotal]) r.PayTotal = totals.Pay;
    if (!r.Manual[aiSocialInsurance]) r.SocialInsurance = totals.SocialInsurance;
    if (!r.Manual[aiTaxWithheld]) r.TaxWithheld = totals.IncomeTax;
}

}  // namespace

TPayrollTotals SumPayrollResults(const QString& path, const ShortString<14>& id) {
    TPayrollTotals totals;
    for (int period = 1; period <= PeriodCount; ++period) {
        // Each period's block is read from the file separately and freed at the end of its loop
        // pass.
        const std::unique_ptr<TPeriodBlock> block = ReadPeriodBlock(path, period);
        for (int j = 1; j <= SlotCount; ++j) {
            // Every slot of a block whose ID matches is added in, so an ID found in two slots
            // counts twice.
            if (!SameId(block->Employees[j].Id, id)) continue;
            totals.Pay += block->Payments[j].Amount[psTaxableTotal];
            totals.SocialInsurance += block->Deductions[j].Amount[dsSocialTotal];
            totals.IncomeTax += block->Deductions[j].Amount[dsIncomeTax];
        }
    }
    return totals;
}

void TotalPayrollResults(int slot) {
    SetTotals(WithholdingRecords[slot], SumPayrollResults(CurrentSel.Path, Employees[slot].Id));
}

void TotalPayrollResultsOld(int slot) {
    SetTotals(WithholdingRecordsOld[slot], SumPayrollResults(CurrentSel.Path, Employees[slot].Id));
}
