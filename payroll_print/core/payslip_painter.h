#pragma once
// The payslip (給与明細書 or 賞与明細書) of one employee for the open period, in the layouts of the pre-printed
// payslip forms GB1150 and GB1172: on the form itself only the data, on plain paper also the form's frame,
// shading and captions. Coordinates are millimetres from the payslip's top-left corner; the engine adds the
// payslip's origin, which the page dispatcher sets.

#include "shared/core/item_layout.h"
#include "shared/core/period_data.h"
#include "shared/core/records.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>

class TPrintEngine;
class TYearToDateFile;

// Form types (the setting FormType): 0-3 GB1150, 4-7 GB1172; 0 and 4 the pre-printed forms (two a sheet);
// 1 and 5 one a sheet on B5 landscape; 2 and 6 one a sheet on A4; 3 and 7 two a sheet on A4.
bool IsSlip1172(int formType);
bool IsPrePrintedForm(int formType);
bool IsOneSlipASheet(int formType);
bool IsB5Form(int formType);

// What the print dialog hands the painters besides the period's records.
struct TPayslipOptions {
    int FormType = 3;
    QString PayDateYear;     // e.g. "令和  8"
    QString PayDateMonth;    // "%2d"
    QString PayDateDay;
    bool PrintRemarks = false;  // each employee's remarks (備考) instead of the comment
    QString Comment;            // the comment field's text
    TYearToDateFile* YearToDate = nullptr;  // the job's yearly file, for the year-to-date sums
};

// The title: "令和8年 5月分給与" (GB1150) or "令和8年夏期 賞与" (GB1172, which adds "明細書" itself).
QString PayslipTitle1150();
QString PayslipTitle1172();
// "name  様" cut to 21 bytes.
QString PayslipNameLine(int slot);
// The department and "・" cut to 19 bytes, when there is a department, then the employee's category text.
QString PayslipDepartmentLine(int slot);
// The comment (or the employee's remarks) broken into the lines that the payslip prints.
QStringList PayslipCommentLines(int slot, const TPayslipOptions& options);
// A text broken at its line breaks and at 35 bytes, never inside a double-byte character.
QStringList WrapCommentText(const QString& text);

// The year-to-date sums of the GB1150 payslip.
struct TYearToDate {
    int Taxable = 0;          // 課税支給合計
    int SocialInsurance = 0;  // 社会保険料計
    int IncomeTax = 0;        // 所得税
};

// The 0-based period blocks of the yearly file whose pay lies before the open period's: for a month the
// months before it and the bonuses paid before it (in the same month when paid on or before payDay, the
// day of the pay date); for a bonus the months up to its payment month (that month only when the bonus is
// paid on or after the period header's payday) and the other bonuses paid before it.
QList<int> YearToDateBlocks(int payDay);
// Adds the three amounts of every slot of the block whose ID equals the employee's, byte for byte.
// Raises ERangeError when a sum leaves the 32-bit range.
void AddYearToDate(const TPeriodBlock& block, const ShortString<14>& id, TYearToDate& sums);
// The period blocks of the open yearly file that a print job's payslips sum: each block is read when it is
// first needed and kept for the rest of the job.
class TYearToDateFile {
public:
    // The 0-based block. Raises YearFileError when the file cannot be read.
    const TPeriodBlock& Block(int block);

private:
    std::map<int, std::unique_ptr<TPeriodBlock>> blocks_;
};

// The sums of the employee of slot: the earlier blocks of the open yearly file, then the open period from
// memory. Raises YearFileError when the file cannot be read.
TYearToDate YearToDateOf(int slot, int payDay, TYearToDateFile& file);

// The GB1150 payslip of slot at the current origin; the plain-paper form types draw the frame first.
void DrawSlip1150(TPrintEngine& engine, int slot, const TPayslipOptions& options);
// The plain-paper frame of GB1150; cash chooses the caption of the payment-method box.
void DrawSlipFrame1150(TPrintEngine& engine, bool cash);
// The GB1172 payslip of slot.
void DrawSlip1172(TPrintEngine& engine, int slot, const TPayslipOptions& options);
// The plain-paper frame of GB1172.
void DrawSlipFrame1172(TPrintEngine& engine);
