/*
 * Assembles one employee's page of the annual pay ledger. ReadLedgerYear goes through every period
 * of the year file. It takes each period's data flag from the file header and, where the
 * employee's id is found in that period's block, takes that slot's figures. BuildLedgerPage turns
 * every period into a column of texts for the printed rows. It adds the periods that have data
 * into a sum and shows that sum, without attendance values, as the total column.
 */
#include "payroll_print/core/ledger_data.h"

#include "payroll/core/main_window/main_window_logic.h"
#include "shared/core/period_word.h"
#include "shared/core/year_file.h"

namespace {

// The column of period p: empty when the period has no data, attendance empty for the bonuses.
QStringList PeriodColumn(const QList<TDaichoRow>& rows, const TLedgerYear& year, int period) {
    // A period without data yields one empty text per row.
    if (!year.HasData[period - 1]) return QStringList(rows.size(), QString());
    // Amounts are 9 wide, and attendance is blank in bonus periods.
    return PrintedColumnTexts(rows, year.Periods[period - 1], 9, !IsBonusPeriod(period));
}

}  // namespace

int LedgerSlotOfId(const TPeriodBlock& block, const ShortString<14>& id) {
    // The search runs from the last slot down, so when an id appears twice the higher slot is
    // used; 0 means the id was not found.
    for (int slot = SlotCount; slot >= 1; --slot) {
        if (block.Employees[slot].Id.raw() == id.raw()) return slot;
    }
    return 0;
}

TLedgerYear ReadLedgerYear(const QString& path, const ShortString<14>& id) {
    TLedgerYear year;
    const TYearFileHeader header = ReadYearFileHeader(path);
    for (int p = 1; p <= PeriodCount; ++p) {
        year.HasData[p - 1] = header.HasData[p];
        const std::unique_ptr<TPeriodBlock> block = ReadPeriodBlock(path, p);
        // When the id is missing, the period keeps zero figures even though HasData may be true.
        if (const int slot = LedgerSlotOfId(*block, id); slot > 0) {
            year.Periods[p - 1] = PayFiguresOf(block->Attendance[slot], block->Payments[slot], block->Deductions[slot]);
        }
    }
    return year;
}

std::array<QString, PeriodCount> LedgerPeriodHeads() {
    std::array<QString, PeriodCount> heads;
    for (int p = 1; p <= PeriodCount; ++p) {
        heads[p - 1] = PeriodWord(p, QStringLiteral("%1月給与"), TMonthDigits::FullWidthBelowTen);
    }
    return heads;
}

TLedgerPage BuildLedgerPage(int slot) {
    TLedgerPage page;
    page.YearText = QStringLiteral("%1%2年").arg(CurrentSel.Era).arg(CurrentSel.Year);
    page.CompanyName = PeriodHeader.CompanyName.text();
    page.NameText = QStringLiteral("氏名:") + Employees[slot].Name.text();
    page.PeriodHeads = LedgerPeriodHeads();
    page.Rows = PrintedDaichoRows();
    page.Year = ReadLedgerYear(CurrentSel.Path, Employees[slot].Id);
    for (int p = 1; p <= PeriodCount; ++p) {
        page.Periods[p - 1] = PeriodColumn(page.Rows, page.Year, p);
        if (page.Year.HasData[p - 1]) page.Sum.AddAmounts(page.Year.Periods[p - 1]);
    }
    // The total column is 10 wide, with attendance left blank because AddAmounts does not sum
    // attendance values.
    page.Total = PrintedColumnTexts(page.Rows, page.Sum, 10, false);
    return page;
}
