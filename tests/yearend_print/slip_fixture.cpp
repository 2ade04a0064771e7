/*
 * Sets up the process-wide year-end state that the slip tests print from, and prints sheets to a
 * PDF file. OpenSlipYear has to run first. It picks the open year and derives the era names. It
 * then zeroes the current and old withholding records, the withholding header, the employee table
 * and the period header, and fills in the company and payer fields. The Put functions each fill
 * one slot of that zeroed state. PrintSheets points a print engine at a PDF document's canvas and
 * draws each sheet pair on its own page.
 */
#include "yearend_print/slip_fixture.h"

#include "print/core/print_document.h"
#include "print/core/print_engine.h"
#include "print/core/printer.h"
#include "shared/core/period_data.h"
#include "yearend/core/withholding_file.h"
#include "yearend/core/withholding_records.h"
#include "yearend/core/yearend_law.h"

#include <QDate>
#include <QPrinter>

#include <cstring>

void OpenSlipYear(const QString& era, int year) {
    CurrentSel.Era = era;
    CurrentSel.Year = year;
    // The era names must exist before the spouse-rule check at the end, because
    // OpenDataCalendarYear compares CurrentSel.Era with EraNames[0].
    DeriveEraNames(QDate(2026, 1, 1), QString());
    // Zeroing every table here leaves each slot that no Put function fills empty, and keeps
    // nothing from an earlier call.
    std::memset(&WithholdingRecords, 0, sizeof WithholdingRecords);
    std::memset(&WithholdingRecordsOld, 0, sizeof WithholdingRecordsOld);
    std::memset(&WithholdingHeader, 0, sizeof WithholdingHeader);
    std::memset(&Employees, 0, sizeof Employees);
    std::memset(&PeriodHeader, 0, sizeof PeriodHeader);
    PeriodHeader.CompanyName.setText(QStringLiteral("株式会社テスト商会"));
    PeriodHeader.CorporateNumber = 1234567890123;
    WithholdingHeader.Address1.setText(QStringLiteral("東京都千代田区一番町1-1"));
    WithholdingHeader.Phone.setText(QStringLiteral("03-1234-5678"));
    NewSpouseRules = OpenDataCalendarYear() >= FirstNewSpouseRulesYear;  // as loading the year sets it
}

void PutExampleB(int slot, const QString& name) {
    Employees[slot].Name.setText(name);
    Employees[slot].MyNumber = 123456789012;
    TWithholdingRecord& r = WithholdingRecords[slot];
    r.PayTotal = 5'500'000;
    r.TaxWithheld = 72'000;
    // Pay after deduction of 3,960,000 less the 2,850,000 of deductions leaves 1,110,000.
    r.PayAfterDeduction = 3'960'000;
    r.DeductionTotal = 2'850'000;
    // An annual tax of 56,600 against 72,000 withheld leaves 15,400 too much withheld for the
    // refund notice.
    r.AnnualTax = 56'600;
    r.SpouseYes = true;
    r.SpouseDeduction = 380'000;
    r.Dependants.Specific = 1;
    r.SocialInsurance = 800'000;
    r.BasicDeduction = 1'040'000;
    r.Spouse.Name.setText(QStringLiteral("山田花子"));
    r.Spouse.MyNumber = 210987654321;
    // This entry carries the one 特定扶養親族 counted in Dependants.Specific.
    r.DependantEntries[1].Name.setText(QStringLiteral("山田一郎"));
    r.DependantEntries[1].MyNumber = 111122223333;
    // Being 計算済 keeps this record inside the adjustment, unlike the 乙欄 employee.
    r.Status = wsCalculated;
}

void PutOtsuEmployee(int slot, const QString& name) {
    Employees[slot].Name.setText(name);
    Employees[slot].MyNumber = 999988887777;
    TWithholdingRecord& r = WithholdingRecords[slot];
    r.PayTotal = 1'200'000;
    r.TaxWithheld = 45'900;
    r.AnnualTax = 45'900;
    // The employee table was zeroed, so this employee's Status is 0 rather than OnLeave (2), and
    // OtsuRuleApplies holds for the record.
    r.Person.Otsu = true;
    // What an earlier calculation left in the record is not shown for an employee outside the adjustment.
    r.PayAfterDeduction = 610'000;
    r.DeductionTotal = 480'000;
    r.BasicDeduction = 480'000;
    // The 乙欄 flag and this status each leave the record out of the adjustment on their own.
    r.Status = wsNotAdjusted;
}

// Fills only the 500-byte record and the name; the employee gets no individual number.
void PutOldRecord(int slot, const QString& name, int pay, int withheld, int annualTax) {
    Employees[slot].Name.setText(name);
    TWithholdingRecordOld& r = WithholdingRecordsOld[slot];
    r.PayTotal = pay;
    r.TaxWithheld = withheld;
    r.AnnualTax = annualTax;
    r.Status = wsCalculated;
}

QString PrintSheets(const QString& path, int paper, int orientation, const TSlipPageOptions& options,
                    const QList<TSlipSheet>& sheets) {
    TPrinter printer;
    printer.Select(PdfPrinterName);
    printer.SetPaper(paper, orientation);
    printer.Device().setOutputFileName(path);
    TPrintDocument document(printer);
    // An empty result tells the caller that nothing was printed.
    if (!document.Begin()) return QString();
    TPrintEngine engine;
    // The engine draws with the PDF device's metrics onto the canvas that the document owns.
    engine.SetupPrinterTarget(DeviceCapsOf(printer.Device()), &document.Canvas());
    for (int i = 0; i < sheets.size(); ++i) {
        // A new page before every sheet but the first gives exactly one page per sheet, so three
        // sheets make three pages.
        if (i > 0) document.NewPage();
        DrawSlipPage(engine, options, sheets[i].First, sheets[i].Second);
    }
    // Drops the engine's pointer to the document's canvas before End finishes the document.
    engine.PrnCanvas = nullptr;
    return document.End() ? path : QString();
}
