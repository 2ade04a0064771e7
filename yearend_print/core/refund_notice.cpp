/*
 * Builds one 還付金通知書 from the withholding records of either format. KanpukinSlots narrows the
 * chosen slots to those that get a notice. KanpukinFigures reads the four amounts of one slot from
 * WithholdingRecords or WithholdingRecordsOd-format records, picked by newFormat. PrintKanpukin
 * draws the captions, names and a four-column table relative to the engine's current origin, so a
 * caller places each notice by moving the origin first.
 */
#include "yearend_print/core/refund_notice.h"

#include "print/core/print_engine.h"
#include "shared/core/entry.h"
#include "shared/core/period_data.h"
#include "yearend/core/adjustment_scope.h"
#include "yearend/core/withholding_records.h"
#include "yearend/core/year_label.h"
#include "yearend_print/core/slip_drawing.h"

namespace {

// Slots count from 1. Slot 0 and anything above WithholdingSlotCount are rejected, so both
// KanpukinSlots and PrintKanpukin skip them before indexing the record arrays.
bool IsSlot(int slot) {
    return slot >= 1 && slot <= WithholdingSlotCount;
}

}  // namespace

TKanpukinFigures KanpukinFigures(int slot, bool newFormat) {
    TKanpukinFigures figures;
    if (newFormat) {
        const TWithholdingRecord& r = WithholdingRecords[slot];
        figures = {r.PayTotal, r.TaxWithheld, r.AnnualTax, 0};
    } else {
        const TWithholdingRecordOld& r = WithholdingRecordsOld[slot];
        figures = {r.PayTotal, r.TaxWithheld, r.AnnualTax, 0};
    }
    // The subtraction is done in int64_t so two int figures cannot overflow. Example: AnnualTax
    // 30000 and TaxWithheld 45000 give -15000, an amount to refund.
    figures.Difference = int64_t{figures.AnnualTax} - figures.TaxWithheld;
    return figures;
}

QList<int> KanpukinSlots(const QList<int>& chosen, bool newFormat, QStringList* leftOut) {
    QList<int> kept;
    for (int slot : chosen) {
        if (!IsSlot(slot)) continue;
        // Old-format years are never filtered. New-format records are checked with
        // WithholdingRecords and Employees indexed by the same slot. The kept slots stay in the
        // order they were chosen.
        if (!newFormat || !IsLeftOutOfAdjustment(WithholdingRecords[slot], Employees[slot])) {
            kept.append(slot);
        } else if (leftOut) {
            // With a null leftOut the dropped employees go unnamed.
            leftOut->append(Employees[slot].Name.text().trimmed());
        }
    }
    return kept;
}

void PrintKanpukin(TPrintEngine& e, int slot, bool newFormat) {
    if (!IsSlot(slot)) return;
    // Face and attributes are reset because the engine keeps font state between drawings on the
    // same sheet.
    ResetSlipFont(e);
    e.SetFontPt(20);
    e.TextOutMm(QStringLiteral("還付金通知書"), 50, 20);
    e.SetFontPt(16);
    e.TextOutMm(QStringLiteral("(%1)").arg(OpenYearLabel()), 95, 21);
    e.PrnFont.FaceName = GothicFace;
    e.SetFontPt(10);
    e.TextOutMm(QStringLiteral("会社名"), 40, 34);
    e.TextOutMm(QStringLiteral("氏  名"), 40, 42);
    e.TextOutMm(QStringLiteral("殿"), 100, 42);
    e.PrnFont.FaceName = MinchoFace;
    e.TextOutMm(PeriodHeader.CompanyName.raw(), 55, 34);
    e.TextOutMm(Employees[slot].Name.raw(), 55, 42);
    e.SetPenWidth(e.ThinPen);
    // The frame spans x 30–150 and y 55–69. The rule at y 62 splits it into a caption row and a
    // value row, and the verticals at 60, 90 and 120 make four columns.
    e.FrameRectMm(30, 55, 150, 69);
    e.LineMm(30, 62, 150, 62);
    for (float x : {60.f, 90.f, 120.f}) e.LineMm(x, 55, x, 69);
    const TKanpukinFigures figures = KanpukinFigures(slot, newFormat);
    // Per column: the caption x and the value x in millimetres. Captions go at y 57 and values at
    // y 64.
    const struct {
        const char* Caption;
        float CaptionX;
        float ValueX;
        int64_t Value;
    } cells[] = {{"総 支 給 額", 35, 38, figures.PayTotal}, {"徴 収 税 額", 65, 68, figures.TaxWithheld},
                 {"確 定 税 額", 95, 98, figures.AnnualTax}, {"過不足税額", 127, 128, figures.Difference}};
    for (const auto& cell : cells) {
        e.TextOutMm(QString::fromUtf8(cell.Caption), cell.CaptionX, 57);
        // Each value is formatted to width 11 after conversion to double.
        e.TextOutMm(FormatAmount(11, static_cast<double>(cell.Value)), cell.ValueX, 64);
    }
}
