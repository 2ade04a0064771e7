/*
 * Draws one copy of the withholding slip (給与所得の源泉徴収票, or 給与支払報告書 on the municipality copy) for one
 * withholding slot onto a print engine, in millimetre coordinates. TGensenSlip binds the slot's
 * withholding record and employee, the copy, the boxes of the open year and whether the record was
 * left out of the adjustment. Draw then paints the title, the ruled frame, the captions, the
 * family boxes and the data fields, in that order. The copy decides what each part shows: the
 * recipient's copy strikes out the number cells and prints no 個人番号, and the municipality copy gets
 * its own title, header row and under-16 numbers. SlipBoxesOfOpenYear reads the open year's law to
 * choose between the older layout and the 令和2年分 layout with its added deduction row.
 */
#include "yearend_print/core/gensen_slip.h"

#include "print/core/print_engine.h"
#include "shared/core/entry.h"
#include "shared/core/period_data.h"
#include "yearend/core/adjustment_scope.h"
#include "yearend/core/entry_texts.h"
#include "yearend/core/withholding_file.h"
#include "yearend/core/withholding_records.h"
#include "yearend/core/withholding_settings.h"
#include "yearend/core/yearend_calc.h"
#include "yearend/core/year_label.h"
#include "yearend/core/yearend_law.h"
#include "yearend_print/core/slip_drawing.h"


namespace {

// The 住宅借入金等特別控除区分 by the record's code, when the open year's form has it.
QString HousingLoanKindText(int kind) {
    // QList/QStringList value() gives an empty text for a code outside the names' list, so an
    // unknown code prints nothing, like a kind that is not on the year's form.
    return HousingLoanKindOnForm(kind, OpenDataCalendarYear()) ? HousingLoanKindNames().value(kind) : QString();
}

// The spouse box is taller (11 mm against the 10.125 mm row pitch) and has no number beside it;
// kinds 2 and 3 are numbered 1 to 4.
enum TFamilyKind { fkSpouse = 1, fkDependant = 2, fkUnder16 = 3 };

// Holds references into the global record tables, so a painter must only live while it draws;
// PrintGensenSlip builds a temporary for each call.
class TGensenSlip : TSlipPainter {
public:
    // The slot indexes WithholdingRecords and Employees directly; PrintGensenSlip keeps it in
    // 1..WithholdingSlotCount. leftOut is computed once, and every later choice between stored and
    // computed figures reads it.
    TGensenSlip(TPrintEngine& engine, int slot, int copy)
        : TSlipPainter(engine), r(WithholdingRecords[slot]), employee(Employees[slot]), copy(copy),
          boxes(SlipBoxesOfOpenYear()), leftOut(IsLeftOutOfAdjustment(r, employee)) {}

    // The rules and captions go down before the data, and the colour is set to black just before
    // the data fields. The font is reset at the end so the next drawing on the engine starts from
    // the slip font.
    void Draw() {
        ResetSlipFont(e);
        TitleBlock();
        Frame();
        Captions();
        FamilyBoxes();
        e.SetFontColor(Qt::black);
        DataFields();
        ResetSlipFont(e);
    }

private:
    const TWithholdingRecord& r;
    const TEmployeeRecord& employee;
    const int copy;
    const TSlipBoxes boxes;
    const bool leftOut;  // the adjustment did not adjust the record: the tax withheld, no adjustment figures

    // Guards every 個人番号 and corporate number printed below, except the under-16 numbers, which
    // only the municipality copy shows.
    bool NumbersShown() const { return copy != scRecipient; }

    // The municipality copy prints the following year's number in a circle and a vertical title;
    // every other copy prints the year label and a horizontal title. Both paths leave the face at
    // Mincho for the captions.
    void TitleBlock() {
        e.SetFontPt(12);
        if (copy != scMunicipality) {
            Text(OpenYearLabel(true), 46, 17);
            e.PrnFont.FaceName = GothicFace;
            Text(QStringLiteral("給与所得の源泉徴収票"), 75, 17);
        } else {
            e.PrnFont.FaceName = GothicFace;
            e.CircleTextMm(QString::number(NextOpenYear()), 16, 22);
            e.VertTextMm(QStringLiteral("給与支払報告書（個人別明細書）"), 20, 75);
        }
        e.PrnFont.FaceName = MinchoFace;
    }

    // The municipality copy's frame starts 5 mm higher to take the ※種別/※整理番号 row. Its lower half,
    // from y 20 to 22.5, is cut into cells 3.3 mm wide from x 21 (the 17th line falls at 77.1).
    void Frame() {
        e.SetPenWidth(e.ThinPen);
        e.FrameRectMm(21, copy == scMunicipality ? 17.5f : 22.5f, 143.5f, 196);
        if (copy == scMunicipality) {
            DrawRules(e, {{21, 20, 143.5f, 20}, {21, 22.5f, 143.5f, 22.5f}, {80.4f, 17.5f, 80.4f, 22.5f},
                          {99.5f, 17.5f, 99.5f, 22.5f}, {121.5f, 17.5f, 121.5f, 22.5f}});
            for (int k = 1; k <= 17; ++k) e.LineMm(21 + 3.3f * k, 20, 21 + 3.3f * k, 22.5f);
        }
        // On the municipality copy the rule under the 受給者番号 row runs from x 32.5, across the 区分
        // column.
        e.LineMm(copy == scMunicipality ? 32.5f : 91.5f, 25, 143.5f, 25);
        for (float y : {42.5f, 46.5f, 53.f, 61.f, 69.f, 72.5f, 79.5f, 96.5f, 102.f, 112.f, 123.f, 163.5f, 174.f, 180.f}) {
            e.LineMm(21, y, 143.5f, y);
        }
        DrawRules(e, {
            {91.5f, 30, 143.5f, 30}, {91.5f, 35, 143.5f, 35}, {95.5f, 38, 143.5f, 38}, {34, 57, 41, 57},
            {61, 58, 105.5f, 58}, {113, 58, 136, 58}, {21, 63.5f, 34, 63.5f}, {29, 107, 143.5f, 107},
            {78.7f, 168.5f, 143.5f, 168.5f}, {26.5f, 185.5f, 143.5f, 185.5f}, {26.5f, 192, 143.5f, 192},
        });
        // These separate the four dependant rows at 123 + 10.125 × k, the same pitch FamilyBoxes
        // places each row on.
        for (float y : {133.125f, 143.25f, 153.375f}) {
            e.LineMm(25.5f, y, 74, y);
            e.LineMm(79, y, 127.5f, y);
        }
        // The widow boxes: from 令和2年分 寡婦 and ひとり親 each take one cell.
        e.LineMm(47.3f, 166.5f, boxes.Deductions2020 ? 57.7f : 68.1f, 166.5f);

        DrawRules(e, {
            {25.5f, 123, 25.5f, 163.5f}, {26.5f, 163.5f, 26.5f, 196}, {27.5f, 61, 27.5f, 69},
            {28, 112, 28, 163.5f}, {29, 22.5f, 29, 42.5f}, {29, 96.5f, 29, 112}, {32.5f, 22.5f, 32.5f, 42.5f},
            {34, 57, 34, 69},
            {37, 72.5f, 37, 79.5f, rkHalf}, {67, 72.5f, 67, 79.5f, rkHalf}, {98, 72.5f, 98, 79.5f, rkHalf},
            {39.5f, 96.5f, 39.5f, 112}, {62.5f, 96.5f, 62.5f, 112}, {41, 53, 41, 69}, {42.1f, 185.5f, 42.1f, 196},
            {45.5f, 42.5f, 45.5f, 53}, {70.5f, 42.5f, 70.5f, 53}, {51, 61, 51, 69, rkHalf},
            {52, 69, 52, 79.5f}, {52, 96.5f, 52, 112},
            {53, 46.5f, 53, 53, rkHalf}, {62, 46.5f, 62, 53, rkHalf}, {78, 46.5f, 78, 53, rkHalf},
            {87, 46.5f, 87, 53, rkHalf}, {102, 46.5f, 102, 53, rkHalf}, {111, 46.5f, 111, 53, rkHalf},
            {126, 46.5f, 126, 53, rkHalf}, {134.5f, 46.5f, 134.5f, 53, rkHalf},
            {61, 53, 61, 69}, {105.5f, 53, 105.5f, 69}, {68.5f, 61, 68.5f, 69}, {87, 61, 87, 69}, {100, 61, 100, 69},
            {72.5f, 102, 72.5f, 112, rkHalf}, {73.5f, 58, 73.5f, 69}, {92, 58, 92, 69},
            {74, 96.5f, 74, 102}, {74, 112, 74, 163.5f},
            {79, 61, 79, 69, rkDashed}, {79, 102, 79, 112, rkHalf}, {79, 123, 79, 163.5f},
            {81.5f, 123, 81.5f, 163.5f}, {127.5f, 123, 127.5f, 163.5f}, {82, 69, 82, 79.5f},
            {85, 96.5f, 85, 123}, {97.5f, 96.5f, 97.5f, 123}, {108, 96.5f, 108, 123},
            {91.5f, 22.5f, 91.5f, 42.5f}, {95.5f, 35, 95.5f, 53}, {113, 53, 113, 79.5f},
            {120, 42.5f, 120, 53}, {120, 96.5f, 120, 123}, {121, 61, 121, 69, rkDashed},
            {128, 58, 128, 69}, {128, 72.5f, 128, 79.5f, rkHalf}, {131, 96.5f, 131, 102}, {131, 112, 131, 123},
            {136, 53, 136, 69},
        });
        for (int k = 1; k <= 9; ++k) {
            const bool shortCell = k == 5 || (k == 7 && !boxes.Deductions2020);
            e.LineMm(26.5f + 5.2f * k, shortCell ? 166.5f : 163.5f, 26.5f + 5.2f * k, 180);
        }
        for (int k = 0; k <= 11; ++k) {
            const bool tall = k == 0 || k == 5;
            e.LineMm(78.7f + 5.4f * k, tall ? 163.5f : 168.5f, 78.7f + 5.4f * k, 180);
        }
        // The verticals at 52, 82 and 113 continue the columns of the insurance row above into the
        // added row, which ends at DeductionRowBottom (86).
        if (boxes.Deductions2020) {
            // The row of the deductions added since 令和元年分, under the insurance amounts.
            e.LineMm(21, DeductionRowBottom, 143.5f, DeductionRowBottom);
            for (float x : {52.f, 82.f, 113.f}) e.LineMm(x, 79.5f, x, DeductionRowBottom);
            // 寡夫 is no box of the form any more.
            e.LineMm(68.1f, 180, 73.3f, 163.5f);
        }
        CopyDependentRows();
    }

    // The recipient's copy only strikes three areas with diagonals: the 個人番号 row, the payer's
    // number row and the 備考 column. The other copies get digit cells instead: 3.3 mm wide from x
    // 103.9 for the recipient's number and 3.2 mm from x 42.1 for the payer's. The tax office copy
    // also strikes the lower half of the 備考 column and adds the 整理欄 box under the frame.
    void CopyDependentRows() {
        if (copy == scRecipient) {
            e.LineMm(91.5f, 30, 143.5f, 25);
            e.LineMm(26.5f, 185.5f, 143.5f, 180);
            e.LineMm(127.5f, 163.5f, 143.5f, 123);
            return;
        }
        for (int k = 0; k <= 11; ++k) e.LineMm(103.9f + 3.3f * k, 25, 103.9f + 3.3f * k, 30);
        for (int k = 0; k <= 13; ++k) e.LineMm(42.1f + 3.2f * k, 180, 42.1f + 3.2f * k, 185.5f);
        if (copy == scTaxOffice) {
            e.LineMm(127.5f, 144, 143.5f, 144);
            e.LineMm(127.5f, 163.5f, 143.5f, 144);
            e.FrameRectMm(21, 197, 100, 199.5f);
            e.LineMm(42.1f, 197, 42.1f, 199.5f);
            e.LineMm(72.5f, 197, 72.5f, 199.5f);
        } else {
            for (float y : {128.f, 144.2f, 149.2f}) e.LineMm(127.5f, y, 143.5f, y);
        }
    }

    // The box of the spouse (kind 1) or of one dependant (2) or dependant under 16 (3).
    void PrnFamilyBox(int kind, int number, bool strike, float x, float y) {
        // h reaches the bottom of the box's 個人番号 cells. A struck box gets a diagonal from its
        // bottom-left corner to the right end of the name row, and the return skips the 個人番号 label
        // and its cells.
        const float h = kind == fkSpouse ? 11 : 10.125f;
        e.SetFontPt(5);
        e.DashLineMm(x, y + 2.5, x + 36.7, y + 2.5);
        e.LineMm(x, y + 6, x + 46, y + 6);
        for (float dx : {7.5f, 36.7f, 40.f}) e.LineMm(x + dx, y, x + dx, y + 6);
        e.PrnFont.Narrow = nwNarrower;
        Text(QStringLiteral("(フリガナ)"), x + 1, y + 0.4f);
        e.PrnFont.Narrow = nwNormal;
        Text(QStringLiteral(" 氏 名"), x + 1, y + 3.5f);
        Text(QStringLiteral("区"), x + 37.5f, y + 1);
        Text(QStringLiteral("分"), x + 37.5f, y + 3);
        // The row number goes 1.5 mm left of the box, in the margin column.
        if (kind != fkSpouse) Text(QString::number(number), x - 1.5f, y + 4);
        if (strike) {
            e.LineMm(x, y + h, x + 46, y + 6);
            return;
        }
        e.PrnFont.Narrow = nwNarrow;
        Text(QStringLiteral("個人番号"), x + 1, y + 7);
        e.PrnFont.Narrow = nwNormal;
        for (int k = 0; k <= 11; ++k) e.LineMm(x + 7.5f + 3.25f * k, y + 6, x + 7.5f + 3.25f * k, y + h);
    }

    // The spouse and dependant boxes are struck on the recipient's copy. The under-16 boxes are
    // struck on every copy whose code is below scMunicipality, so this relies on the order of the
    // copy constants.
    void FamilyBoxes() {
        PrnFamilyBox(fkSpouse, 0, copy == scRecipient, 28, 112);
        for (int i = 1; i <= 4; ++i) {
            const float y = 123 + 10.125f * (i - 1);
            PrnFamilyBox(fkDependant, i, copy == scRecipient, 28, y);
            PrnFamilyBox(fkUnder16, i, copy < scMunicipality, 81.5f, y);
        }
    }

    // Each caption names the copies it appears on. By the copy captions at the end, OnCopy(1) is
    // the recipient's copy, 2 the tax office's and 3 the municipality's. DrawCaptions receives the
    // current copy to pick among them.
    void Captions() {
        const uint8_t all = OnAllCopies;
        const uint8_t c3 = OnCopy(3);
        const uint8_t c12 = OnCopies({1, 2});
        const uint8_t c23 = OnCopies({2, 3});
        DrawCaptions(e, {
            {5, c3, 21.5f, 18, "※"}, {5, c3, 80.9f, 18, "※種　　別"}, {5, c3, 100, 18, "※整 理 番 号"},
            {5, c3, 122, 18, "※"}, {5, c3, 33, 23, "※区分"}, {5, all, 92, 23, "(受給者番号)"},
            {5, c23, 92, 26, "(個人番号)"},
            {5, all, 22.5f, 28, "支  払"}, {5, all, 22.5f, 32, "を受け"}, {5, all, 22.5f, 36, "る  者"},
            {5, c3, 32, 31, "住 所", 0, true}, {5, c12, 32, 25, "住 所 又 は 居 所", 0, true},
            {5, all, 94.5f, 36, "氏  名", 0, true}, {5, all, 92, 30.5f, "(役職名)"},
            {5, all, 96, 35.7f, "(フリガナ)", nwNarrower},
            {5, all, 27, 44, "種　　　　　別"}, {5, all, 53, 44, "支　払　金　額"},
            {5, all, 99, 44, "所得控除の額の合計額"},
            {5, all, 124, 44, "源 泉 徴 収 税 額"},
            {5, all, 46, 47, "内"}, {5, all, 60, 47, "千"}, {5, all, 68.5f, 47, "円"}, {5, all, 85, 47, "千"},
            {5, all, 93.5f, 47, "円"}, {5, all, 109, 47, "千"}, {5, all, 118, 47, "円"}, {5, all, 120.5f, 47, "内"},
            {5, all, 132.5f, 47, "千"}, {5, all, 141.5f, 47, "円"},
            {5, all, 22.5f, 54.8f, "(源泉)控除対象配偶者"}, {5, all, 22.5f, 57.7f, "の 有 無 等"},
            {5, all, 45, 54.8f, "配 偶 者 (特別)"}, {5, all, 45, 57.7f, "控  除  の  額"},
            {5, all, 36, 58, "老人"},
            {5, all, 71, 53.8f, "控 除 対 象 扶 養 親 族 の 数"}, {5, all, 71, 55.7f, "   ( 配 偶 者 を 除 く。)"},
            {5, all, 118, 53.8f, "障 害 者 の 数"}, {5, all, 118, 55.7f, "(本人を除く。)"},
            {5, all, 105.8f, 54, "16歳未満"}, {5, all, 105.8f, 56, "扶養親族"}, {5, all, 105.8f, 58, "  の数"},
            {5, all, 136.2f, 54, "非居住者"}, {5, all, 136.2f, 56, " である"}, {5, all, 136.2f, 58, "親族の数"},
            {5, all, 65, 58.7f, "特　定"}, {5, all, 80, 58.7f, "老　人"}, {5, all, 96, 58.7f, "その他"},
            {5, all, 118, 58.7f, "特　別"}, {5, all, 129.5f, 58.7f, "その他"},
            {5, all, 24, 61.5f, "有"}, {5, all, 29, 61.5f, "従有"}, {5, all, 49, 61.5f, "千"}, {5, all, 59, 61.5f, "円"},
            {5, all, 66, 61.5f, "人"}, {5, all, 69.5f, 61.5f, "従人"}, {5, all, 77, 61.5f, "内"},
            {5, all, 84.5f, 61.5f, "人"}, {5, all, 88, 61.5f, "従人"}, {5, all, 98, 61.5f, "人"},
            {5, all, 101, 61.5f, "従人"}, {5, all, 111, 61.5f, "人"}, {5, all, 119, 61.5f, "内"},
            {5, all, 126, 61.5f, "人"}, {5, all, 134, 61.5f, "人"}, {5, all, 141, 61.5f, "人"},
            {5, all, 28, 70, "社会保険料等の金額"}, {5, all, 59, 70, "生命保険料の控除額"},
            {5, all, 90, 70, "地震保険料の控除額"}, {5, all, 118, 70, "住宅借入金等特別控除の額"},
            {5, all, 21.5f, 73, "内"}, {5, all, 35, 73, "千"}, {5, all, 50, 73, "円"}, {5, all, 65, 73, "千"},
            {5, all, 80, 73, "円"}, {5, all, 95, 73, "千"}, {5, all, 111, 73, "円"}, {5, all, 126, 73, "千"},
            {5, all, 141.5f, 73, "円"},
            {4, all, 21.5f, 96.9f, "生命保険料"}, {4, all, 21.5f, 98.7f, " の金額の"}, {4, all, 21.5f, 100.5f, "   内訳"},
            {4, all, 30.2f, 97.5f, "新生命保険料"}, {4, all, 30.2f, 99.5f, "   の金額"},
            {4, all, 53.2f, 97.5f, "旧生命保険料"}, {4, all, 53.2f, 99.5f, "   の金額"},
            {4, all, 76.2f, 97.5f, "介護医療保"}, {4, all, 76.2f, 99.5f, "険料の金額"},
            {4, all, 98.7f, 97.5f, " 新個人年金"}, {4, all, 98.7f, 99.5f, "保険料の金額"},
            {4, all, 121.5f, 97.5f, " 旧個人年金"}, {4, all, 121.5f, 99.5f, "保険料の金額"},
            {4, all, 50.5f, 96.9f, "円"}, {4, all, 72.5f, 96.9f, "円"}, {4, all, 96, 96.9f, "円"},
            {4, all, 118.5f, 96.9f, "円"}, {4, all, 141.5f, 96.9f, "円"},
            {4, all, 70.5f, 102.5f, "年"}, {4, all, 77, 102.5f, "月"}, {4, all, 83, 102.5f, "日"},
            {4, all, 141.5f, 102.5f, "円"},
            {4, all, 50.5f, 107.5f, "円"}, {4, all, 70.5f, 107.5f, "年"}, {4, all, 77, 107.5f, "月"},
            {4, all, 83, 107.5f, "日"}, {4, all, 141.5f, 107.5f, "円"},
            {4, all, 95.5f, 112.5f, "円"}, {4, all, 118, 112.5f, "円"}, {4, all, 141.5f, 112.5f, "円"},
            {4, all, 21.5f, 104.5f, "住宅借入金"}, {4, all, 21.5f, 106.5f, "等特別控除"}, {4, all, 21.5f, 108.5f, "の額の内訳"},
            {4, all, 21.3f, 115, "(源泉･特別)", nwNarrow}, {4, all, 22, 117, "控除対象"}, {4, all, 22, 119, " 配偶者"},
            {5, all, 76.5f, 115, "配偶者の"}, {5, all, 76.5f, 117.5f, "合計所得"},
            {5, all, 97.5f, 115, "国民年金保険"}, {5, all, 97.5f, 117.5f, " 料等の金額"},
            {5, all, 120.2f, 115, " 旧長期損害"}, {5, all, 120.2f, 117.5f, "保険料の金額"},
            {5, all, 24.5f, 136, "控除対象扶養親族", 0, true}, {5, all, 78, 134, "１６歳未満の扶養親族", 0, true},
            {5, OnCopy(2), 128.5f, 123.5f, "(備考)"},
            {5, c3, 128.5f, 123.5f, "5人目以降の控除対象扶養", nwNarrower}, {5, c3, 128.5f, 125.5f, "親族の個人番号", nwNarrower},
            {5, c3, 128.5f, 144.7f, "5人目以降の16歳未満の", nwNarrower}, {5, c3, 128.5f, 146.7f, "扶養親族等の個人番号", nwNarrower},
            {5, all, 25, 164, "未 成 年 者", 0, true}, {5, all, 35.5f, 164, "死 亡 退 職", 0, true},
            {5, all, 46, 164, " 乙　　欄", 0, true}, {5, all, 77, 164, "勤 労 学 生", 0, true},
            {5, all, 30, 164.5f, "外  国  人", 0, true}, {5, all, 40.5f, 164.5f, "災  害  者", 0, true},
            {5, all, 48, 164.3f, "本人が障害者", nwNarrow},
            {5, all, 51, 167.5f, "特　別", 0, true}, {5, all, 56, 167.5f, "その他", 0, true},
            {5, all, 86, 165.5f, "中 途 就・退 職"}, {5, all, 116, 165.5f, "受 給 者 生 年 月 日"},
            {5, all, 79.7f, 170.5f, "就職"}, {5, all, 85.1f, 170.5f, "退職"}, {5, all, 91.5f, 170.5f, "年"},
            {5, all, 96.9f, 170.5f, "月"}, {5, all, 102.3f, 170.5f, "日"}, {5, all, 107.7f, 170.5f, "明"},
            {5, all, 113.1f, 170.5f, "大"}, {5, all, 118.5f, 170.5f, "昭"}, {5, all, 123.9f, 170.5f, "平"},
            {5, all, 129.3f, 170.5f, "年"}, {5, all, 134.7f, 170.5f, "月"}, {5, all, 140.1f, 170.5f, "日"},
            {5, all, 25, 183, "支  払  者", 0, true},
            {5, c23, 29, 181, "個人番号又は"}, {5, c23, 29, 183, "  法人番号"}, {5, c23, 85, 182, "（右詰で記載してください。）"},
            {5, all, 30, 187, "住所(居所)"}, {5, all, 30, 189, "又は所在地"},
            {5, all, 29, 193.2f, "氏名又は名称"}, {5, all, 104, 193.2f, "(電話)"},
            {5, OnCopy(1), 20.5f, 180, "（受給者交付用）", 0, true}, {5, OnCopy(2), 20.5f, 180, "（税務署提出用）", 0, true},
            {5, c3, 20.5f, 180, "（市区町村提出用）", 0, true}, {5, OnCopy(2), 27, 197.3f, "整  理  欄"},
        }, copy);
        // Two caption rows 5 mm apart for the 1回目 and 2回目 housing loans. Their left cell reads
        // 特別控除適用数 in row 1 and 特別控除可能額 in row 2, where HousingLoanRows prints the count and the
        // available credit.
        e.SetFontPt(4);
        for (int row = 0; row <= 1; ++row) {
            const float upper = 103 + 5.f * row;
            const float lower = 105 + 5.f * row;
            Text(QStringLiteral(" 住宅借入金等"), 29.3f, upper);
            Text(QStringLiteral("居住開始年月"), 53, upper);
            Text(QStringLiteral("住宅借入金等特別"), 85.5f, upper);
            Text(QStringLiteral(" 住宅借入金等"), 109, upper);
            Text(row == 0 ? QStringLiteral("特別控除適用数") : QStringLiteral("特別控除可能額"), 29.3f, lower);
            Text(QString::asprintf("  日(%d回目)", row + 1), 53, lower);
            Text(QString::asprintf("控除区分(%d回目)", row + 1), 85.5f, lower);
            Text(QString::asprintf("年末残高(%d回目)", row + 1), 109, lower);
        }
        // The captions that depend on the year's layout come last; the added row's captions only
        // exist with the 令和2年分 boxes.
        PayAfterDeductionCaption();
        WidowCaptions();
        if (boxes.Deductions2020) DeductionRowCaptions();
    }

    // From 令和2年分 the box of item 2 holds the amount after 所得金額調整控除: the longer caption, narrower.
    void PayAfterDeductionCaption() {
        if (boxes.Deductions2020) {
            DrawCaptions(e, {{5, OnAllCopies, 72.9f, 44, "給与所得控除後の金額（調整控除後）", nwNarrower}}, copy);
        } else {
            DrawCaptions(e, {{5, OnAllCopies, 74, 44, "給与所得控除後の金額"}}, copy);
        }
    }

    // From 令和2年分 two single cells, 寡婦 and ひとり親. Earlier a 寡婦 header stands over 一般 and 特別, and a
    // separate 寡夫 cell follows, matching the line layout in Frame.
    void WidowCaptions() {
        if (boxes.Deductions2020) {
            DrawCaptions(e, {{5, OnAllCopies, 61.5f, 164, "寡　　婦", 0, true},
                             {5, OnAllCopies, 66.5f, 164, "ひとり親", 0, true}}, copy);
        } else {
            DrawCaptions(e, {{5, OnAllCopies, 72, 164, "寡　   　夫", 0, true}, {5, OnAllCopies, 60.5f, 164.3f, "寡　婦"},
                             {5, OnAllCopies, 61.5f, 167.5f, "一　般", 0, true},
                             {5, OnAllCopies, 66.5f, 167.5f, "特　別", 0, true}}, copy);
        }
    }

    // The row of 基礎控除の額, 所得金額調整控除額 and 特定親族特別控除の額 under the insurance amounts, in the
    // grid of that row: its captions and the 千 and 円 of its cells on one line at the top, the amounts below
    // them; the 摘要 below the row.
    static constexpr float DeductionRowBottom = 86;
    // The captions sit 0.3 mm under the insurance row's bottom rule (79.5), and the amounts 2.5 mm
    // lower. The 摘要 starts 0.3 mm under the added row, at 86.3.
    static constexpr float DeductionCaptionY = 79.8f;
    static constexpr float DeductionAmountY = 82.3f;
    static constexpr float SummaryTop = DeductionRowBottom + 0.3f;

    // Captions for the cells at x 21, 51.5 and 83, where InsuranceRow prints the amounts. The 特定親族
    // cell is captioned only when the open year's law has that deduction.
    void DeductionRowCaptions() {
        const float y = DeductionCaptionY;
        DrawCaptions(e, {{4.5f, OnAllCopies, 22, y, "基礎控除の額", nwNarrower}, {5, OnAllCopies, 35, y, "千"},
                         {5, OnAllCopies, 50, y, "円"}, {4.5f, OnAllCopies, 52.8f, y, "所得金額調整控除額", nwNarrower},
                         {5, OnAllCopies, 65, y, "千"}, {5, OnAllCopies, 80, y, "円"}}, copy);
        if (boxes.SpecificRelative) {
            DrawCaptions(e, {{4.5f, OnAllCopies, 82.8f, y, "特定親族特別控除の額", nwNarrower},
                             {5, OnAllCopies, 95, y, "千"}, {5, OnAllCopies, 111, y, "円"}}, copy);
        }
    }

    // Address and names at 8 pt, the 受給者番号 and 個人番号 at 6 pt. 種別 comes from the settings, not from
    // the record.
    void DataFields() {
        e.SetFontPt(8);
        Text(r.PostalCode.raw(), 33.5f, 27);
        Text(r.Address1.raw(), 33.5f, 31);
        Text(r.Address2.raw(), 33.5f, 35);
        Text(r.Title.raw(), 100, 31);
        Text(r.Kana.raw(), 103, 35);
        Text(employee.Name.raw(), 98, 39);
        e.SetFontPt(6);
        Text(r.RecipientNumber.raw(), 104, 22.8f);
        if (NumbersShown()) PrnDigits(e, 1, employee.MyNumber, 105, 26.5f);
        e.SetFontPt(8);
        Text(WithholdingSettings.Syubetu, 25, 48.5f);
        MainAmounts();
        Mark(r.SpouseYes, 23.5f, 65);
        Mark(r.SpouseJuuYes, 29.5f, 65);
        Mark(r.SpouseElderly, 36.5f, 65);
        // While NewSpouseRules is set, the spouse deduction is printed even when the spouse's
        // income is 0 or less.
        if (r.SpouseIncome > 0 || NewSpouseRules) PrnAmount(e, 2, r.SpouseDeduction, 41, 65);
        // Order of the count columns, matching countX and the captions: 特定 人/従人; 老人 内/人/従人; その他
        // 人/従人; 16歳未満; 障害者 特別 内/人; その他; 非居住者.
        const int counts[] = {r.Dependants.Specific, r.Dependants.SpecificJuu, r.Dependants.ElderlyLivingTogether,
                              r.Dependants.Elderly, r.Dependants.ElderlyJuu, r.Dependants.Other, r.Dependants.OtherJuu,
                              r.DependantsUnder16, r.Disabled.SpecialLivingTogether, r.Disabled.Special,
                              r.Disabled.Other, r.NonResidentRelatives};
        const float countX[] = {65, 70.5f, 76, 83, 89, 96, 102.5f, 108.5f, 117, 124, 131.5f, 139};
        for (int i = 0; i < 12; ++i) Text(CountText(counts[i]), countX[i], 65);
        InsuranceRow();
        Summary();
        InsuranceBreakdown();
        HousingLoanRows();
        SpouseAndDependants();
        PersonMarks();
        Payer();
    }

    // Pay and the amounts after it print only when positive, but AnnualTax always prints, so a tax
    // of 0 is shown. A record left out of the adjustment shows its withheld tax in the same box
    // and leaves 給与所得控除後 and 所得控除 empty.
    void MainAmounts() {
        if (r.PayTotal > 0) PrnAmount(e, 1, r.PayTotal, 44.5f, 49.5f);
        if (leftOut) {
            // Outside the adjustment: the tax withheld during the year, no deductions.
            PrnAmount(e, 1, r.TaxWithheld, 117, 49.5f);
            return;
        }
        if (r.PayAfterDeduction > 0) PrnAmount(e, 1, r.PayAfterDeduction, 69.5f, 49.5f);
        if (r.DeductionTotal > 0) PrnAmount(e, 1, r.DeductionTotal, 93.5f, 49.5f);
        PrnAmount(e, 1, r.AnnualTax, 117, 49.5f);
    }

    // The mutual-aid premium goes on the 内 line and is also added into the total below it; the sum
    // is taken in 64 bits so that two int32 amounts cannot overflow. For example, 300000 social
    // insurance and 50000 mutual aid print 内 50000 and 350000. The housing credit is the stored
    // figure when left out, otherwise HousingLoanCreditUsed(r).
    void InsuranceRow() {
        if (r.SmallBusinessMutualAid > 0) PrnAmount(e, 3, r.SmallBusinessMutualAid, 21, 73.5f);
        if (r.SocialInsurance > 0 || r.SmallBusinessMutualAid > 0) {
            PrnAmount(e, 3, int64_t{r.SocialInsurance} + r.SmallBusinessMutualAid, 21, 76);
        }
        if (r.LifeInsuranceDeduction > 0) PrnAmount(e, 3, r.LifeInsuranceDeduction, 51.5f, 76);
        if (r.EarthquakeInsuranceDeduction > 0) PrnAmount(e, 3, r.EarthquakeInsuranceDeduction, 83, 76);
        const int credit = leftOut ? r.HousingLoanCredit : HousingLoanCreditUsed(r);
        if (credit > 0) PrnAmount(e, 3, credit, 113, 76);
        // The added row stays empty on a record left out of the adjustment.
        if (!boxes.Deductions2020 || leftOut) return;
        if (r.BasicDeduction > 0) PrnAmount(e, 3, r.BasicDeduction, 21, DeductionAmountY);
        if (r.IncomeAdjustmentDeduction > 0) PrnAmount(e, 3, r.IncomeAdjustmentDeduction, 51.5f, DeductionAmountY);
        if (boxes.SpecificRelative && r.SpecificRelativeDeduction > 0) {
            PrnAmount(e, 3, r.SpecificRelativeDeduction, 83, DeductionAmountY);
        }
    }
    void Summary() {
        if (!boxes.Deductions2020) {
            e.SetFontPt(5);
            Text(QStringLiteral("(摘要)"), 21.5f, 80);
            e.SetFontPt(8);
            for (int i = 1; i <= 5; ++i) Text(r.Summary[i].raw(), 22, 82 + 2.7f * (i - 1));
            return;
        }
        // Below the added row the five lines keep 10.5 mm: 5 pt on a 2 mm pitch, beside the caption.
        e.SetFontPt(5);
        Text(QStringLiteral("(摘要)"), 21.5f, SummaryTop);
        // The five lines end at 86.3 + 8 = 94.3, above the rule at 96.5.
        for (int i = 1; i <= 5; ++i) Text(r.Summary[i].raw(), 27.5f, SummaryTop + 2.f * (i - 1));
    }

    // Each positive amount goes right-aligned in 11 characters under its 円 caption; zero and
    // negative amounts leave the cell empty.
    void InsuranceBreakdown() {
        e.SetFontPt(6);
        const int32_t amounts[] = {r.NewLifeInsurance, r.OldLifeInsurance, r.CareMedicalInsurance,
                                   r.NewPensionInsurance, r.OldPensionInsurance};
        const float x[] = {39.5f, 61.5f, 85, 107.5f, 131};
        for (int i = 0; i < 5; ++i) {
            if (amounts[i] > 0) Text(FormatAmount(11, amounts[i]), x[i], 99);
        }
    }

    // Rows 1 and 2 of the record's housing-loan arrays go at y 104 and 109. A move-in date prints
    // only when its year is positive. A kind text of one character is set 2 mm further right than
    // a longer one, such as one carrying (特).
    void HousingLoanRows() {
        if (r.HousingLoanCount > 0) Text(QString::asprintf("%2d", r.HousingLoanCount), 45, 104);
        const int available = leftOut ? r.HousingLoanCreditAvailable : HousingLoanCreditAvailable(r);
        if (available > 0) Text(FormatAmount(11, available), 39.5f, 109);
        for (int row = 1; row <= 2; ++row) {
            const float y = 104 + 5.f * (row - 1);
            const TEraDate& date = r.MoveInDate[row];
            if (date.Year > 0) {
                const QString era = ResidenceEraNames().value(date.Era);
                Text(era + QString::asprintf("%2d", date.Year), 64, y);
                Text(QString::asprintf("%2d", date.Month), 75, y);
                Text(QString::asprintf("%2d", date.Day), 81, y);
            }
            QString kind = HousingLoanKindText(r.HousingLoanKind[row]);
            if (r.SpecificAcquisition[row]) kind += QStringLiteral("(特)");
            Text(kind, kind.size() == 1 ? 102 : 100, y);
            if (r.HousingLoanBalance[row] > 0) Text(FormatAmount(11, r.HousingLoanBalance[row]), 131, y);
        }
    }

    // The kana prints above the name, and the 個人番号 goes into the box's number cells at y + 7. The
    // 非居住者 mark goes at nonResidentX.
    void FamilyEntry(const TFamilyEntry& entry, float x, float y, bool numbers, float nonResidentX) {
        Text(entry.Kana.raw(), x, y + 0.2f);
        Text(entry.Name.raw(), x, y + 3.2f);
        if (numbers) PrnDigits(e, 2, entry.MyNumber, x, y + 7);
        Mark(entry.NonResident, nonResidentX, y + 2);
    }

    // An entry whose name is empty or only spaces is skipped entirely, with its kana, number and
    // mark.
    static bool HasName(const TFamilyEntry& entry) { return !entry.Name.text().trimmed().isEmpty(); }

    // Spouse amounts print at y 116 only when positive. Dependants show numbers unless this is the
    // recipient's copy. Under-16 numbers show only on the municipality copy, matching the boxes
    // FamilyBoxes leaves unstruck.
    void SpouseAndDependants() {
        if (HasName(r.Spouse)) {
            Text(r.Spouse.Kana.raw(), 36.5f, 112.2f);
            Text(r.Spouse.Name.raw(), 36.5f, 115.2f);
            if (NumbersShown()) PrnDigits(e, 2, r.Spouse.MyNumber, 36.5f, 119);
            Mark(r.Spouse.NonResident, 70, 114);
        }
        const int32_t spouseAmounts[] = {r.SpouseIncome, r.NationalPensionPremium, r.OldLongTermInsurance};
        const float spouseX[] = {85, 107.5f, 131};
        for (int i = 0; i < 3; ++i) {
            if (spouseAmounts[i] > 0) Text(FormatAmount(11, spouseAmounts[i]), spouseX[i], 116);
        }
        for (int i = 1; i <= 4; ++i) {
            const float y = 123 + 10.125f * (i - 1);
            if (HasName(r.DependantEntries[i])) FamilyEntry(r.DependantEntries[i], 36.5f, y, NumbersShown(), 70);
            if (HasName(r.Under16Entries[i])) {
                FamilyEntry(r.Under16Entries[i], 90, y, copy == scMunicipality, 123.5f);
            }
        }
        if (copy == scRecipient) return;
        e.PrnFont.Narrow = nwNarrow;
        // The 備考 text starts lower on the municipality copy, under its rule at 128. The under-16
        // remarks go below the rule at 149.2, which only that copy draws.
        const float top = copy == scTaxOffice ? 126 : 129;
        for (int i = 1; i <= 5; ++i) Text(r.DependantRemarks[i].raw(), 128, top + 2.7f * (i - 1));
        if (copy == scMunicipality) {
            for (int i = 1; i <= 5; ++i) Text(r.Under16Remarks[i].raw(), 128, 150 + 2.7f * (i - 1));
        }
        e.PrnFont.Narrow = nwNormal;
    }

    // Marks go on a 5.2 mm pitch at y 175.5, in the cells Frame draws. From 令和2年分 the 寡夫 cell at
    // 69.6 stays empty, since Frame strikes it.
    void PersonMarks() {
        e.SetFontPt(8);
        const TPersonFlags& p = r.Person;
        Mark(p.Minor, 23, 175.5f);
        Mark(p.Foreigner, 28, 175.5f);
        Mark(p.DeathRetirement, 33.2f, 175.5f);
        Mark(p.DisasterVictim, 38.4f, 175.5f);
        Mark(p.Otsu, 43.6f, 175.5f);
        Mark(p.DisabledSpecial, 48.8f, 175.5f);
        Mark(p.DisabledOther, 54, 175.5f);
        if (boxes.Deductions2020) {
            const TGrantedPersonDeductions marks = PersonMarksFrom2020();
            Mark(marks.Widow, 59.2f, 175.5f);
            Mark(marks.SingleParent, 64.4f, 175.5f);
            Mark(marks.WorkingStudent, 74.8f, 175.5f);
        } else {
            Mark(p.WidowGeneral, 59.2f, 175.5f);
            Mark(p.WidowSpecial, 64.4f, 175.5f);
            Mark(p.Widower, 69.6f, 175.5f);
            Mark(p.WorkingStudent, 74.8f, 175.5f);
        }
        Mark(r.MidYearHired, 80.4f, 175.5f);
        Mark(r.MidYearRetired, 85.8f, 175.5f);
        // The hire or retire date prints only while one of the two flags is set.
        if (r.MidYearHired || r.MidYearRetired) {
            const TYearDate& date = r.HireRetireDate;
            DrawDateDigits(e, date.Year, date.Month, date.Day, {91.2f, 96.6f, 102}, 175.5f);
        }
        const int era = r.BirthDate.Era;
        // Eras 1 to 4 mark the 明/大/昭/平 cells 5.4 mm apart; era 3, for example, marks x 107.4 +
        // 10.8 = 118.2 under 昭. Any other era prints neither a mark nor the birth date.
        if (era >= 1 && era <= 4) {
            Mark(true, 107.4f + 5.4f * (era - 1), 175.5f);
            DrawDateDigits(e, r.BirthDate.Year, r.BirthDate.Month, r.BirthDate.Day, {129, 134.4f, 139.8f}, 175.5f);
        }
    }

    // The marks of 寡婦, ひとり親 and 勤労学生 from 令和2年分: what the adjustment granted; a record left out of
    // the adjustment shows them as declared (ひとり親 for the bytes of 特別の寡婦 and 寡夫).
    TGrantedPersonDeductions PersonMarksFrom2020() const {
        // The law pointer is dereferenced without a check. The call is only made while
        // boxes.Deductions2020 is set, and SlipBoxesOfOpenYear sets that only when YearEndLawOf
        // found a law for the same open year.
        const TPersonFlags& p = r.Person;
        if (leftOut) return {p.WidowGeneral != 0, p.WidowSpecial || p.Widower, p.WorkingStudent != 0};
        return GrantedPersonDeductions(r, *YearEndLawOf(OpenDataCalendarYear()));
    }

    // The payer's block is laid out by DrawPayer from these positions. The corporate number's
    // digits print in the row above it, except on the recipient's copy.
    void Payer() {
        e.SetFontPt(6);
        DrawPayer(e, {43, 187.5f, 186.7f, 188.7f, 193, 110});
        if (NumbersShown()) PrnDigits(e, 3, PeriodHeader.CorporateNumber, 43, 182);
    }
};

}  // namespace

// A law for the open year means the 令和2年分 layout, and the law itself says whether the 特定親族 box
// exists. Without a law the boxes keep TSlipBoxes' defaults.
TSlipBoxes SlipBoxesOfOpenYear() {
    TSlipBoxes boxes;
    if (const TYearEndLaw* law = YearEndLawOf(OpenDataCalendarYear())) {
        boxes.Deductions2020 = true;
        boxes.SpecificRelative = law->SpecificRelativeDeduction;
    }
    return boxes;
}

// A slot outside 1..WithholdingSlotCount prints nothing, which keeps the painter's table
// references in range.
void PrintGensenSlip(TPrintEngine& e, int slot, int copy) {
    if (slot < 1 || slot > WithholdingSlotCount) return;
    TGensenSlip(e, slot, copy).Draw();
}
