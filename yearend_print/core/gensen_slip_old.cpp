/*
 * Draws one copy of one employee's withholding slip in the older layout, which has no 基礎控除 row and
 * still has separate 寡婦 and 寡夫 boxes. It builds everything on plain paper: the title, the ruled
 * frame, the captions and the figures, all from the slot's old-format withholding record and its
 * employee entry. PrintGensenSlipOld checks the slot and hands it to TGensenSlipOld, whose Draw
 * runs the layers in a fixed order: fonts are reset, then title, rules, the extra furniture of the
 * payment-report copies, captions, and finally the data in black. Copies 1 and 2 are the
 * tax-office and recipient copies, and copies 3 and 4 are the 市区町村 payment report, whose layout
 * differs in several places.
 */
#include "yearend_print/core/gensen_slip_old.h"

#include "print/core/print_engine.h"
#include "shared/core/entry.h"
#include "shared/core/period_data.h"
#include "yearend/core/entry_texts.h"
#include "yearend/core/withholding_records.h"
#include "yearend/core/withholding_settings.h"
#include "yearend/core/year_label.h"
#include "yearend/core/yearend_calc.h"
#include "yearend_print/core/slip_drawing.h"

namespace {

// Copies 3 and 4 are the 給与支払報告書; every branch that tells the two layouts apart goes through this
// test.
bool IsPaymentReport(int copy) {
    return copy >= 3;
}

class TGensenSlipOld : TSlipPainter {
public:
    // Binds references into WithholdingRecordsOld and Employees by slot, so the slot must already
    // be range-checked (PrintGensenSlipOld does this) and both arrays must stay in place while
    // Draw runs.
    TGensenSlipOld(TPrintEngine& engine, int slot, int copy)
        : TSlipPainter(engine), r(WithholdingRecordsOld[slot]), employee(Employees[slot]), copy(copy) {}

    // Order matters: captions go on before the figures, and the font colour is set to black just
    // before DataFields so the figures never pick up whatever colour the caption drawing left
    // current. The final reset leaves the engine in the standard slip font for whatever is drawn
    // next.
    void Draw() {
        ResetSlipFont(e);
        TitleBlock();
        Frame();
        if (IsPaymentReport(copy)) PaymentReportFurniture();
        Captions();
        e.SetFontColor(Qt::black);
        DataFields();
        ResetSlipFont(e);
    }

private:
    const TWithholdingRecordOld& r;
    const TEmployeeRecord& employee;
    const int copy;

    // The tax copies print the year label and title across the top. The report copies instead
    // print NextOpenYear() in a circle, padded to two columns with %2d so 7 prints as " 7", and
    // stack the form name vertically down the left edge.
    void TitleBlock() {
        e.SetFontPt(12);
        if (!IsPaymentReport(copy)) {
            Text(OpenYearLabel(), 58, 10.5f);
            Text(QStringLiteral("給与所得の源泉徴収票"), 86, 10.5f);
            return;
        }
        e.CircleTextMm(QString::asprintf("%2d", NextOpenYear()), 29, 16);
        e.SetFontPt(10);
        e.VertTextMm(QStringLiteral("給与支払報告書"), 33, 33);
        e.SetFontPt(6.5f);
        e.VertTextMm(QStringLiteral("(個人別明細書)"), 32.4f, 58);
    }

    // Coordinates are millimetres from the engine's current origin. The outer frame runs from
    // (34,16) to (154,95) with the thick pen, and every rule after it uses the thin pen unless
    // DrawRules is given a kind.
    void Frame() {
        SetRulePen(e, rkThick);
        e.FrameRectMm(34, 16, 154, 95);
        e.SetPenWidth(e.ThinPen);
        // On report copies a strip from y 16 to 20 is split off above the address for the ※区分
        // caption, which is why the 45.5 rule starts at 20 there and a tick is added at x 50.
        if (IsPaymentReport(copy)) e.LineMm(41, 20, 99, 20);
        for (float y : {31.f, 35.f, 42.5f, 50.f, 57.5f, 71.5f, 79.f, 83.f}) e.LineMm(34, y, 154, y);
        DrawRules(e, {
            {104, 20, 154, 20, rkDashed}, {104, 24, 154, 24}, {43, 46.5f, 45.5f, 46.5f}, {58.5f, 47.5f, 99, 47.5f},
            {34, 54.5f, 43, 54.5f}, {86.25f, 61, 154, 61}, {86.25f, 64.5f, 154, 64.5f}, {86.25f, 68, 154, 68},
            {62.5f, 74, 81.5f, 74}, {91, 75.5f, 154, 75.5f}, {38.75f, 90, 154, 90},
            {38.75f, 71.5f, 38.75f, 95}, {41, 16, 41, 31}, {43, 46.5f, 43, 50},
            {45.5f, IsPaymentReport(copy) ? 20.f : 16.f, 45.5f, 31}, {45.5f, 42.5f, 45.5f, 57.5f},
            {53, 71.5f, 53, 95}, {86.25f, 61, 86.25f, 83}, {99, 16, 99, 31}, {104, 16, 104, 31},
            {101.75f, 61, 101.75f, 71.5f}, {117.25f, 57.5f, 117.25f, 71.5f}, {136.25f, 57.5f, 136.25f, 71.5f},
            {71.5f, 50, 71.5f, 57.5f, rkDashed}, {91.5f, 50, 91.5f, 57.5f, rkDashed},
        });
        if (IsPaymentReport(copy)) e.LineMm(50, 16, 50, 20);
        for (float x : {43.5f, 48.25f, 57.75f, 62.5f, 72.f, 81.5f, 91.f}) e.LineMm(x, 71.5f, x, 83);
        for (float x : {55.5f, 80.f, 104.5f, 129.5f}) e.LineMm(x, 31, x, 42.5f);
        for (float x : {58.5f, 88.f, 99.f, 114.5f, 128.f, 139.5f}) e.LineMm(x, 42.5f, x, 57.5f);
        for (float x : {63.5f, 75.f, 84.f}) e.LineMm(x, 50, x, 57.5f);
        for (float x : {67.25f, 76.75f}) e.LineMm(x, 74, x, 83);
        for (float x : {67.5f, 79.f, 94.5f}) e.LineMm(x, 47.5f, x, 57.5f);
        // Four dividers at 2.25 mm spacing (36.25 to 43) split the spouse area into the columns
        // where the 有/無 marks in DataFields land.
        for (int k = 1; k <= 4; ++k) e.LineMm(34 + 2.25f * k, 50, 34 + 2.25f * k, 57.5f);
        // Eleven date cells, 5.25 mm apart, start from x 91. Only k == 5 (x 117.25) reaches up to
        // 71.5, and it separates the 中途就・退職 heading from the 生年月日 heading; the others start at
        // 75.5, under the headings.
        for (int k = 1; k <= 11; ++k) e.LineMm(91 + 5.25f * k, k == 5 ? 71.5f : 75.5f, 91 + 5.25f * k, 83);
        // Only the tax-office copy gets the 署番号/整理番号 box below the frame. The dashed digit cells
        // are 4 mm wide: x 53 to 65 inside 49–69, and x 90 to 114 inside 86–118.
        if (copy == 1) {
            e.FrameRectMm(34, 95, 118, 99);
            for (float x : {49.f, 69.f, 86.f}) e.LineMm(x, 95, x, 99);
            for (int k = 1; k <= 4; ++k) e.DashLineMm(49 + 4 * k, 95, 49 + 4 * k, 99);
            for (int k = 1; k <= 7; ++k) e.DashLineMm(86 + 4 * k, 95, 86 + 4 * k, 99);
            e.SetFontPt(7);
            Text(QStringLiteral("署番号"), 37, 96);
            Text(QStringLiteral("整理番号"), 72, 96);
        }
    }

    void PaymentReportFurniture() {
        e.SetPenWidth(e.ThinPen);
        e.FrameRectMm(34, 10, 154, 16);
        e.LineMm(109, 10, 109, 16);
        e.LineMm(131, 10, 131, 16);
        // There are 17 arrow marks at 3.5 mm steps, from x 37.5 to 93.5. Kind 2 goes at k = 4, 9
        // and 15, kind 3 at k = 10, and kind 1 everywhere else.
        for (int k = 1; k <= 17; ++k) {
            const int mark = k == 4 || k == 9 || k == 15 ? 2 : k == 10 ? 3 : 1;
            e.ArrowLineMm(mark, 34 + 3.5f * k, 10, 16);
        }
        SetRulePen(e, rkThick);
        const float boxes[][4] = {{55.5f, 35, 104.5f, 42.5f}, {34, 50, 38.5f, 57.5f}, {43, 50, 63.5f, 57.5f},
                                  {67.5f, 50, 75, 57.5f}, {79, 50, 84, 57.5f}, {88, 50, 139.5f, 57.5f},
                                  {101.75f, 61, 117.25f, 71.5f}, {136.25f, 57.5f, 154, 71.5f},
                                  {38.75f, 71.5f, 43.5f, 83}, {62.5f, 71.5f, 91, 83}, {91, 71.5f, 117.25f, 83}};
        for (const auto& box : boxes) e.FrameRectMm(box[0], box[1], box[2], box[3]);
        e.LineMm(80, 35, 80, 42.5f);
        for (float x : {45.5f, 58.5f, 99.f, 114.5f, 128.f}) e.LineMm(x, 50, x, 57.5f);
        e.SetPenWidth(e.ThinPen);
        e.SetFontPt(4);
        Text(QStringLiteral("※種別"), 94, 10.3f);
        Text(QStringLiteral("※整理番号"), 109.5f, 10.3f);
        Text(QStringLiteral("※"), 131.5f, 10.3f);
        e.SetFontPt(6);
        Text(QStringLiteral("(摘要)に控除対象配偶者､扶養親族の氏名､続柄及び前職分の加算額､支払者等を記入してください。"), 40,
             95.5f);
    }

    // Each caption carries a mask of the copies it appears on, and DrawCaptions draws only the
    // entries whose mask includes the copy passed last. So c12 entries show only on the tax
    // copies, c34 entries only on the report copies, and the bottom-left copy label differs for
    // each copy.
    void Captions() {
        const uint8_t all = OnAllCopies;
        const uint8_t c12 = OnCopies({1, 2});
        const uint8_t c34 = OnCopies({3, 4});
        DrawCaptions(e, {
            {6, all, 34.5f, 19, "支　払"}, {6, all, 34.5f, 23, "を受け"}, {6, all, 34.5f, 27, "る　者"},
            {6.5f, c12, 44.5f, 16.5f, "住所又は居所", 0, true}, {6.5f, c34, 42, 17, "※区分"},
            {6.5f, c34, 44.5f, 23, "住 所", 0, true},
            {10, all, 99.5f, 18, "氏"}, {10, all, 99.5f, 26, "名"},
            {4, all, 105, 16.5f, "(受給者番号)"}, {4, all, 105, 20.5f, "(フリガナ)"}, {4, all, 105, 24.5f, "(役職名)"},
            {7, all, 40, 32.2f, "種　　別"}, {7, all, 61, 32.2f, "支 払 金 額"}, {7, all, 134, 32.2f, "源泉徴収税額"},
            {6, all, 81.5f, 32.5f, "給与所得控除後の金額"}, {6, all, 106.5f, 32.5f, "所得控除の額の合計額"},
            {5, all, 56.5f, 35.5f, "内"}, {5, all, 77, 35.5f, "円"}, {5, all, 102, 35.5f, "円"},
            {5, all, 126.5f, 35.5f, "円"}, {5, all, 130.5f, 35.5f, "内"}, {5, all, 151, 35.5f, "円"},
            {5, all, 34, 43.5f, "控除対象配偶"}, {5, all, 34, 46, "者の有無等"},
            {6, all, 46, 43.5f, "配偶者特別"}, {6, all, 46, 46.5f, "控除の額"},
            {4, all, 45, 46.8f, "老人", 0, true},
            {6, all, 62.5f, 43, "控除対象扶養親族の数"}, {6, all, 88.2f, 43, "障害者の数"},
            {6, all, 65, 45.2f, "(配偶者を除く｡)"}, {5, all, 88.2f, 45.5f, "(本人を除く)"},
            {6, all, 101.5f, 44, "社会保険料"}, {6, all, 101.5f, 47, "等の金額"},
            {6, all, 116, 44, "生命保険料"}, {6, all, 116, 47, "の控除額"},
            {6, all, 128.5f, 44, "地震保険料"}, {6, all, 128.5f, 47, "の控除額"},
            {6, all, 140, 44, "住宅借入金等"}, {6, all, 140, 47, "特別控除の額"},
            {5, all, 60, 48, "特   定"}, {5, all, 70, 48, "老    人"}, {5, all, 81, 48, "その他"}, {5, all, 89, 48, "特 別"},
            {4, all, 94.8f, 48.2f, "その他"},
            {5, all, 38.6f, 50.2f, "従"}, {5, all, 40.8f, 50.2f, "従"}, {5, all, 56, 50.2f, "円"},
            {5, all, 61, 50.2f, "人"}, {5, all, 63.7f, 50.2f, "従人"}, {5, all, 68, 50.2f, "内"},
            {5, all, 73, 50.2f, "人"}, {5, all, 75.5f, 50.2f, "従人"}, {5, all, 81.2f, 50.2f, "人"},
            {5, all, 84.1f, 50.2f, "従人"}, {5, all, 88.5f, 50.2f, "内"}, {5, all, 92.5f, 50.2f, "人"},
            {5, all, 97, 50.2f, "人"}, {5, all, 99.2f, 50.2f, "内"}, {5, all, 112, 50.2f, "円"},
            {5, all, 125.7f, 50.2f, "円"}, {5, all, 137.5f, 50.2f, "円"}, {5, all, 151.5f, 50.2f, "円"},
            {5, all, 34.2f, 52.5f, "有"}, {5, all, 36.6f, 52.5f, "無"}, {5, all, 38.6f, 52.5f, "有"},
            {5, all, 40.8f, 52.5f, "無"},
            {5, all, 34.5f, 58.5f, "(摘要)"}, {5, all, 151.5f, 58.5f, "円"},
            {5, all, 115.2f, 62, "円"}, {5, all, 151.5f, 62, "円"}, {5, all, 115.2f, 65.5f, "円"},
            {5, all, 151.5f, 65.5f, "円"}, {5, all, 115.2f, 69, "円"}, {5, all, 151.5f, 69, "円"},
            {4.4f, all, 87, 62, "配偶者の合計所得"}, {4.4f, all, 87, 65.5f, "新生命保険料の金額"},
            {4.4f, all, 87, 69, "旧生命保険料の金額"},
            {4.4f, all, 118, 58.5f, "介護医療保険料の金額"}, {4.4f, all, 118, 62, "新個人年金保険料の金額"},
            {4.4f, all, 118, 65.5f, "旧個人年金保険料の金額"}, {4.4f, all, 118, 69, "旧長期損害保険料の金額"},
            {5, all, 36.5f, 71.8f, "扶養親族", 0, true}, {5, all, 38.5f, 71.8f, "　歳未満", 0, true},
            {5, all, 42.25f, 71.8f, "未成年者", 0, true}, {5, all, 47, 71.8f, "外 国 人", 0, true},
            {5, all, 51.75f, 71.8f, "死亡退職", 0, true}, {5, all, 56.5f, 71.8f, "災 害 者", 0, true},
            {5, all, 61.25f, 71.8f, "乙　　欄", 0, true}, {5, all, 85, 71.8f, "寡　　夫", 0, true},
            {5, all, 89.75f, 71.8f, "勤労学生", 0, true},
            {5, all, 36.5f, 71.8f, "16"}, {4, all, 37, 79.5f, "人"},
            {4, all, 63.25f, 72.2f, "本人が障害者"}, {4, all, 74.55f, 72, "寡　婦"},
            {4, all, 66, 74.5f, "特　別", 0, true}, {4, all, 70.75f, 74.5f, "その他", 0, true},
            {4, all, 75.5f, 74.5f, "一　般", 0, true}, {4, all, 80.25f, 74.5f, "特　別", 0, true},
            {6.5f, all, 97, 72.5f, "中途就・退職"}, {6.5f, all, 124, 72.5f, "受 給 者 生 年 月 日"},
            {5.5f, all, 91.7f, 76.5f, "就職"}, {5.5f, all, 97, 76.5f, "退職"}, {5.5f, all, 103.5f, 76.5f, "年"},
            {5.5f, all, 108.7f, 76.5f, "月"}, {5.5f, all, 114, 76.5f, "日"}, {5.5f, all, 119.2f, 76.5f, "明"},
            {5.5f, all, 124.5f, 76.5f, "大"}, {5.5f, all, 129.7f, 76.5f, "昭"}, {5.5f, all, 135, 76.5f, "平"},
            {5.5f, all, 140.2f, 76.5f, "年"}, {5.5f, all, 145.5f, 76.5f, "月"}, {5.5f, all, 150.7f, 76.5f, "日"},
            {7, all, 38, 85, "支払者", 0, true}, {7, all, 120, 91, "(電話)"},
            {6, all, 40, 84, "住所(居所)"}, {6, all, 40, 87, "又は所在地"}, {6, all, 40, 90.5f, "氏 名 又 は"},
            {6, all, 40, 92.5f, "名 　 　 称"},
            {5, OnCopy(1), 33.5f, 81, "(税務署提出用)", 0, true}, {5, OnCopy(2), 33.5f, 81, "(受給者交付用)", 0, true},
            {5, c34, 33.5f, 80, "(市区町村提出用)", 0, true},
        }, copy);
    }

    // Report copies move the three address lines down by 3, 2.5 and 2 mm so they clear the ※区分
    // strip that Frame adds.
    void DataFields() {
        e.SetFontPt(8);
        const bool report = IsPaymentReport(copy);
        Text(r.PostalCode.raw(), 46.5f, report ? 21 : 18);
        Text(r.Address1.raw(), 46.5f, report ? 24.5f : 22);
        Text(r.Address2.raw(), 46.5f, report ? 28 : 26);
        Text(r.RecipientNumber.raw(), 115, 17);
        Text(r.Kana.raw(), 115, 21);
        e.SetFontPt(6);
        Text(r.Title.raw(), 115, 24.5f);
        e.SetFontPt(10);
        Text(employee.Name.raw(), 107, 27.2f);
        e.SetFontPt(8);
        Text(WithholdingSettings.Syubetu, 36, 38);
        e.SetFontPt(10);
        Text(FormatAmount(11, r.PayTotal), 58, 38.5f);
        Text(FormatAmount(11, r.PayAfterDeduction), 83, 38.5f);
        Text(FormatAmount(11, r.DeductionTotal), 107.5f, 38.5f);
        Text(FormatAmount(11, r.AnnualTax), 132, 38.5f);
        e.SetFontPt(6);
        // The five arrays below are paired with position arrays walked by literal counts (5, 10,
        // 4, 3, 4). Adding an entry means changing the array, its partner and the loop bound
        // together.
        const bool spouse[] = {r.SpouseYes, r.SpouseNo, r.SpouseJuuYes, r.SpouseJuuNo, r.SpouseElderly};
        const float spouseX[] = {34.2f, 36.6f, 38.6f, 40.8f, 43.3f};
        for (int i = 0; i < 5; ++i) Mark(spouse[i], spouseX[i], 55);
        e.SetFontPt(8);
        // This is gated on SpouseIncome, not on SpouseDeduction, so the deduction is left blank
        // whenever the spouse income is zero or negative.
        if (r.SpouseIncome > 0) Text(FormatAmount(7, r.SpouseDeduction), 47, 54);
        const int counts[] = {r.Dependants.Specific, r.Dependants.SpecificJuu, r.Dependants.ElderlyLivingTogether,
                              r.Dependants.Elderly, r.Dependants.ElderlyJuu, r.Dependants.Other, r.Dependants.OtherJuu,
                              r.Disabled.SpecialLivingTogether, r.Disabled.Special, r.Disabled.Other};
        const float countX[] = {61, 65, 69, 73, 77, 81, 85.2f, 89, 92.5f, 96.5f};
        for (int i = 0; i < 10; ++i) Text(CountText(counts[i]), countX[i], 54);
        // The housing-loan figure is computed by HousingLoanCreditUsed rather than read from a
        // record field. Any insurance amount that is zero or negative leaves its box blank.
        const int32_t insurance[] = {r.SocialInsurance, r.LifeInsuranceDeduction, r.EarthquakeInsuranceDeduction,
                                     HousingLoanCreditUsed(r)};
        const int widths[] = {9, 7, 7, 9};
        const float insuranceX[] = {101, 117, 128.5f, 140};
        for (int i = 0; i < 4; ++i) {
            if (insurance[i] > 0) Text(FormatAmount(widths[i], insurance[i]), insuranceX[i], 54);
        }
        e.SetFontPt(5);
        // Only Summary[1] to Summary[3] are printed, at y 62, 65 and 68 in the 摘要 area; Summary[0]
        // is not drawn here.
        for (int i = 1; i <= 3; ++i) Text(r.Summary[i].raw(), 34.5f, 62 + 3.f * (i - 1));
        e.SetFontPt(8);
        const int32_t middle[] = {r.SpouseIncome, r.NewLifeInsurance, r.OldLifeInsurance};
        for (int i = 0; i < 3; ++i) {
            if (middle[i] > 0) Text(FormatAmount(8, middle[i]), 103, 61.5f + 3.5f * i);
        }
        const int32_t right[] = {r.CareMedicalInsurance, r.NewPensionInsurance, r.OldPensionInsurance,
                                 r.OldLongTermInsurance};
        for (int i = 0; i < 4; ++i) {
            if (right[i] > 0) Text(FormatAmount(11, right[i]), 135, 58 + 3.5f * i);
        }
        Text(CountText(r.DependantsUnder16), 35.25f, 80);
        PersonMarks();
        Payer();
    }

    // The eleven flags follow the vertical captions from 未成年者 to 勤労学生, spaced 4.75 mm apart from x
    // 40.
    void PersonMarks() {
        const TPersonFlags& p = r.Person;
        const bool marks[] = {p.Minor, p.Foreigner, p.DeathRetirement, p.DisasterVictim, p.Otsu,
                              p.DisabledSpecial, p.DisabledOther, p.WidowGeneral, p.WidowSpecial, p.Widower,
                              p.WorkingStudent};
        const float x[] = {40, 44.75f, 49.5f, 54.25f, 59, 63.75f, 68.5f, 73.25f, 78, 82.75f, 87.5f};
        for (int i = 0; i < 11; ++i) Mark(marks[i], x[i], 80);
        Mark(r.MidYearHired, 92.2f, 80);
        Mark(r.MidYearRetired, 97.5f, 80);
        // The hire/retire date goes into the 年月日 cells whenever either mid-year mark is set, and
        // it is left empty otherwise.
        if (r.MidYearHired || r.MidYearRetired) {
            const TYearDate& date = r.HireRetireDate;
            DrawDateDigits(e, date.Year, date.Month, date.Day, {102.7f, 108, 113.2f}, 80);
        }
        // Era 1 to 4 selects the 明/大/昭/平 column; for example, era 3 gives eraX[2] = 129, under 昭.
        // An era outside 1–4 prints neither an era mark nor the birth date.
        const int era = r.BirthDate.Era;
        if (era >= 1 && era <= 4) {
            const float eraX[] = {118.5f, 123.7f, 129, 134.2f};
            Mark(true, eraX[era - 1], 80);
            DrawDateDigits(e, r.BirthDate.Year, r.BirthDate.Month, r.BirthDate.Day, {139.5f, 144.7f, 150}, 80);
        }
    }

    void Payer() {
        e.SetFontPt(7);
        DrawPayer(e, {55, 85.5f, 84, 87, 91, 129});
    }
};

}  // namespace

// Slots start at 1. Slot 0, or anything past WithholdingSlotCount, returns without drawing, so no
// record or employee entry is ever indexed out of range.
void PrintGensenSlipOld(TPrintEngine& e, int slot, int copy) {
    if (slot < 1 || slot > WithholdingSlotCount) return;
    TGensenSlipOld(e, slot, copy).Draw();
}
