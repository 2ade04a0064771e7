#pragma once
// The pages of the year-end print kinds: how many sheets the checked employees fill, which employees each
// sheet holds, and the sheet itself (DrawPage): the copies of the slip at their origins, the refund
// notices two to a B5 sheet, and the dashed cut lines.

#include <QList>
#include <QString>

class TPrintEngine;

// The print kinds of the slip print dialog (its Tag div 100).
enum TSlipPrintKind {
    spkGensenSlip = 1,      // 源泉徴収票
    spkKanpukin = 2,        // 還付金通知書
    spkPaymentReport = 5,   // 給与支払報告書
};

// At most this many employees go into one job.
constexpr int MaxSlipEmployees = 100;

// The sheets of a kind for a number of employees: one per employee, two refund notices per sheet.
int SlipPageCount(int kind, int employeeCount);

// The two slots of a sheet (pages from 1) from the chosen slots in list order; 0 where there is none.
struct TSlipSheet {
    int First = 0;
    int Second = 0;
};
TSlipSheet SlipSheet(int kind, int page, const QList<int>& chosen);

// The settings-file section of the kind's printer: "PrintInfo%d".
QString SlipPrinterSection(int kind);

struct TSlipPageOptions {
    int Kind = spkGensenSlip;
    bool NewFormat = true;    // the year keeps the 1500-byte records
    bool PrintLine = true;    // the dashed cut lines
};

// Draws one sheet onto the engine's current target.
void DrawSlipPage(TPrintEngine& e, const TSlipPageOptions& options, int first, int second);
