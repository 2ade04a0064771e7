#pragma once
// The landscape A4 reports of the print dialog besides the payslips, drawn one page at a time through the
// millimetre engine: the pay ledger, the monthly list, the roster, the transfer list and the notes-and-coins
// table. Coordinates are millimetres from the top-left corner of the paper; the page dispatcher has set the
// origin to (0, 0) before. printDate is the day of the print as the page's head shows it (PrintDateTextOf).

#include <QString>

class TPrintEngine;

// The ledger page of the employee in the slot. Raises YearFileError when the yearly file cannot be read;
// the vertical correction is back as it was also then.
void DrawLedgerPage(TPrintEngine& engine, int slot, const QString& printDate);
// Page `page` of `pageCount` of the monthly list of the open period; grouping 0 plain, 1 by class, 2 by
// department (the grouped pages as the dialog's page table lists them).
void DrawListPage(TPrintEngine& engine, int page, int pageCount, int grouping, const QString& printDate);
// Page `page` of the roster.
void DrawRosterPage(TPrintEngine& engine, int page, int pageCount, const QString& printDate);
// Page `page` of the transfer list.
void DrawFuriList(TPrintEngine& engine, int page, int pageCount, const QString& printDate);
// Page `page` of the notes-and-coins table; allPrint adds the employees paid by transfer.
void DrawKinsyuList(TPrintEngine& engine, int page, int pageCount, bool allPrint, const QString& printDate);
