/*
 * Composes one printed sheet. SlipSheet turns a page number into the slots it holds. DrawSlipPage
 * moves the engine origin to each copy's or notice's place, draws it, then optionally adds dashed
 * cut lines. The origin is shared engine state, so DrawSlipPage always restores (0, 0) at the end
 * and the next page starts unshifted.
 */
#include "yearend_print/core/slip_pages.h"

#include "print/core/print_engine.h"
#include "yearend_print/core/gensen_slip.h"
#include "yearend_print/core/gensen_slip_old.h"
#include "yearend_print/core/refund_notice.h"
#include "yearend_print/core/slip_drawing.h"

namespace {

void SetOrigin(TPrintEngine& e, float x, float y) {
    e.OriginX = x;
    e.OriginY = y;
}

// Cut lines are drawn with the origin at zero. The B5 notice sheet gets a line at y 128.5, between
// the notices placed at y 0 and y 130. A4 landscape gets a vertical at 148.5, and the old four-up
// sheet also gets a horizontal at 105.
void DrawCutLines(TPrintEngine& e, const TSlipPageOptions& options) {
    SetOrigin(e, 0, 0);
    e.SetPenWidth(e.ThinPen);
    if (options.Kind == spkKanpukin) {
        e.DashLineMm(10, 128.5, 172, 128.5);
        return;
    }
    e.DashLineMm(148.5, 10, 148.5, 200);
    if (options.Kind == spkGensenSlip && !options.NewFormat) e.DashLineMm(10, 105, 287, 105);
}

}  // namespace

// Example: 5 refund notices need (5-1)/2+1 = 3 sheets. Other kinds use one sheet per employee, and
// zero or fewer employees give 0.
int SlipPageCount(int kind, int employeeCount) {
    if (employeeCount <= 0) return 0;
    return kind == spkKanpukin ? (employeeCount - 1) / 2 + 1 : employeeCount;
}

// slotAt is 1-based and returns 0 out of range. Example: refund page 3 of 5 chosen reads indexes 5
// and 6, giving {chosen[4], 0}. Other kinds always leave Second at 0.
TSlipSheet SlipSheet(int kind, int page, const QList<int>& chosen) {
    auto slotAt = [&chosen](int index) { return index >= 1 && index <= chosen.size() ? chosen[index - 1] : 0; };
    if (kind == spkKanpukin) return {slotAt(2 * page - 1), slotAt(2 * page)};
    return {slotAt(page), 0};
}

QString SlipPrinterSection(int kind) {
    return QStringLiteral("PrintInfo%1").arg(kind);
}

void DrawSlipPage(TPrintEngine& e, const TSlipPageOptions& options, int first, int second) {
    // Colour and pen are reset on every page, because drawing the previous page may have changed
    // them.
    e.SetFontColor(Qt::black);
    e.SetPenWidth(e.ThinPen);
    // New-format sheets put the 受給者交付用 copy at x -5 and the 税務署提出用 copy at x 138. The payment
    // report draws the 市区町村提出用 copy in both halves. Old format draws copies 1–4 at four quadrant
    // origins.
    switch (options.Kind) {
    case spkGensenSlip:
        if (options.NewFormat) {
            SetOrigin(e, -5, 0);
            PrintGensenSlip(e, first, scRecipient);
            SetOrigin(e, 138, 0);
            PrintGensenSlip(e, first, scTaxOffice);
        } else {
            const float origins[4][2] = {{-18, 0}, {-18, 105}, {130.5f, 0}, {130.5f, 105}};
            for (int copy = 1; copy <= 4; ++copy) {
                SetOrigin(e, origins[copy - 1][0], origins[copy - 1][1]);
                PrintGensenSlipOld(e, first, copy);
            }
        }
        break;
    case spkPaymentReport:
        SetOrigin(e, -5, 0);
        PrintGensenSlip(e, first, scMunicipality);
        SetOrigin(e, 138, 0);
        PrintGensenSlip(e, first, scMunicipality);
        break;
    case spkKanpukin:
        SetOrigin(e, 0, 0);
        PrintKanpukin(e, first, options.NewFormat);
        // The second notice is drawn only when the sheet has a second slot.
        if (second != 0) {
            SetOrigin(e, 0, 130);
            PrintKanpukin(e, second, options.NewFormat);
        }
        break;
    default: break;
    }
    if (options.PrintLine) DrawCutLines(e, options);
    SetOrigin(e, 0, 0);
}
