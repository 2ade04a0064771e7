/*
 * Splits each listed employee's net pay into counts of notes and coins, largest first, and builds
 * one page of the denomination table from them. On every page, each employee of the table is split
 * and added to the totals, but only the rows of the requested page get texts.
 */
#include "payroll_print/core/notes_coins.h"

#include "payroll/core/employees/employee_list.h"
#include "payroll_print/core/print_kinds.h"
#include "payroll_print/core/report_common.h"
#include "shared/core/entry.h"
#include "shared/core/period_data.h"
#include "shared/core/rounding.h"

TCoinCounts SplitNotesAndCoins(double netPay, bool use2k) {
    int amount = TruncEps(netPay);
    if (amount < 0) amount = 0;
    TCoinCounts counts{};
    // Greedy split: 27,386 yen gives 2, 1, 1, 0, 0, 3, 1, 3, 1, 1 with 2,000-yen notes. Without
    // them, the 2,000 goes out as two 1,000-yen notes.
    for (int i = 0; i < DenominationCount; ++i) {
        if (i == TwoThousandYen && !use2k) continue;
        counts[i] = amount / Denominations[i];
        amount -= counts[i] * Denominations[i];
    }
    return counts;
}

QString CoinCountText(int index, qint64 count, bool use2k) {
    if (index == TwoThousandYen && !use2k) return QStringLiteral(" - ");
    return QStringLiteral("%1").arg(count, 3);
}

TKinsyuPage BuildKinsyuPage(int page, int pageCount, bool allPrint) {
    const bool use2k = Settings.Use2kSatu;
    TKinsyuPage result;
    result.PeriodText = ReportPeriodText();
    result.CompanyName = PeriodHeader.CompanyName.text();
    result.PageText = ReportPageText(page, pageCount);

    const QList<int> kinsyuSlots = PayMethodSlots(true, allPrint);
    for (qsizetype n = 1; n <= kinsyuSlots.size(); ++n) {
        const int slot = kinsyuSlots.at(n - 1);
        TKinsyuRow row;
        row.Slot = slot;
        row.NetPay = PaidNetPay(slot);
        row.Counts = SplitNotesAndCoins(static_cast<double>(row.NetPay), use2k);
        for (int i = 0; i < DenominationCount; ++i) result.CountTotals[i] += row.Counts[i];
        // Negative net pays add nothing here, and their counts are all zero because the split
        // treats them as 0.
        if (row.NetPay > 0) result.GrandTotal += row.NetPay;
        // Row n belongs to page ceil(n / 30), so page 2 shows rows 31 to 60.
        if (n <= qsizetype{KinsyuRowsPerPage} * (page - 1) || n > qsizetype{KinsyuRowsPerPage} * page) continue;

        const TEmployeeRecord& employee = Employees[slot];
        row.Code = employee.Code.text();
        row.Name = employee.Name.text();
        row.Kana = employee.Kana.text();
        for (int i = 0; i < DenominationCount; ++i) row.CountTexts[i] = CoinCountText(i, row.Counts[i], use2k);
        row.NetPayText = FormatAmount(10, static_cast<double>(row.NetPay));
        result.Rows << row;
    }
    // The total texts are made on every page but are drawn only when HasTotals is set.
    result.HasTotals = page == pageCount;
    for (int i = 0; i < DenominationCount; ++i) result.CountTotalTexts[i] = CoinCountText(i, result.CountTotals[i], use2k);
    result.GrandTotalText = FormatAmount(10, static_cast<double>(result.GrandTotal));
    return result;
}
