/*
 * Builds and runs the entry form for the older record layout, kept in WithholdingRecordsOld, with
 * the same base class and call order as the current form. This layout has three summary lines and
 * a four-choice spouse list, and stores the choice as four separate flags. It has a fixed set of
 * auto items, edHaiTokGak among them, with no dependence on the year. The joining and leaving date
 * is always a 平成 date. LoadRecord fills the fields from WithholdingRecordsOld[slot]; SaveRecord
 * converts them into a copy and writes it back whole.
 */
#include "yearend/ui/fm_data_edit_old.h"

#include "platform/core/era.h"
#include "shared/core/entry.h"
#include "shared/core/period_data.h"
#include "shared/ui/form_rows.h"
#include "yearend/core/adjustment_scope.h"
#include "shared/ui/windows_on_demand.h"
#include "yearend/core/withholding_file.h"
#include "yearend/core/withholding_records.h"
#include "yearend/core/yearend_calc.h"
#include "yearend/ui/small_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace yearend {

TfmDataEdit* fmDataEdit = nullptr;

TfmDataEdit::TfmDataEdit(QWidget* parent) : TWithholdingEntryForm(parent) {
    setObjectName(QStringLiteral("fmDataEdit"));

    CreateCommonControls();
    CreateAddressFields(16);
    const char* tekiyouNames[3] = {"edTekiyou1", "edTekiyou2", "edTekiyou3"};
    for (int i = 0; i < 3; ++i) edTekiyou[i] = NewEdit(tekiyouNames[i], 58);
    for (QLineEdit* text : edTekiyou) ClipWhileTyping(text);
    // The list order matches the flag order in LoadRecord and SaveRecord: 0 有 SpouseYes, 1 無
    // SpouseNo, 2 従有 SpouseJuuYes, 3 従無 SpouseJuuNo.
    cbKouHaiUmu = NewList("cbKouHaiUmu", {QStringLiteral("有"), QStringLiteral("無"), QStringLiteral("従有"),
                                          QStringLiteral("従無")});
    cbRoujin = NewCheck("cbRoujin", QStringLiteral("老人"));

    BuildLayout();
    WatchInputs();
}

void TfmDataEdit::BuildLayout() {
    for (const auto& [field, item] : AutoItemFields()) PaintBackground(field, AutoItemColour());
    PaintSecondaryPayerFields();

    auto* top = new QGridLayout;
    // All fields sit in one captioned column; rows with an empty caption continue the row above.
    AddCaptionRows(top, {
        {QStringLiteral("氏名"), Row({pnSimei, Caption(QStringLiteral("部署")), pnBusyo, lbStatus})},
        {QStringLiteral("郵便番号"), Row({edYubinNo, Caption(QStringLiteral("受給者番号")), edJukyuNo})},
        {QStringLiteral("住所"), edJusyo1},
        {QString(), edJusyo2},
        {QStringLiteral("役職名"), Row({edYakusyoku, Caption(QStringLiteral("フリガナ")), edFurigana})},
        {QStringLiteral("支払金額"), edSiharai},
        {QStringLiteral("給与所得控除後の金額"), edSyoKouGak},
        {QStringLiteral("所得控除の額の合計額"), edKouGakKei},
        {QStringLiteral("源泉徴収税額"), Row({edGensenGak, edChousyu, Caption(QStringLiteral("(所得税･徴収税額)"))})},
        {QStringLiteral("控除対象配偶者"), Row({cbKouHaiUmu, cbRoujin})},
        {QStringLiteral("配偶者特別控除の額"), Row({edHaiTokGak, Caption(QStringLiteral("配偶者の合計所得")), edHaiSyotok})},
        {QStringLiteral("控除対象扶養親族の数"),
         Row({Caption(QStringLiteral("特定")), edFuyoKazu[0], edFuyoKazu[1], Caption(QStringLiteral("老人 内")), edFuyoKazu[2],
              edFuyoKazu[3], edFuyoKazu[4], Caption(QStringLiteral("その他")), edFuyoKazu[5], edFuyoKazu[6]})},
        {QStringLiteral("16歳未満扶養親族の数"), edUnder16},
        {QStringLiteral("障害者の数"),
         Row({Caption(QStringLiteral("特別 内")), edSyouKazu[0], edSyouKazu[1], Caption(QStringLiteral("その他")), edSyouKazu[2]})},
        {QStringLiteral("社会保険料等の金額"), edSyahoGaku},
        {QStringLiteral("生命保険料の控除額"), edSeihoGaku},
        {QStringLiteral("地震保険料の控除額"), edJisinGaku},
        {QStringLiteral("住宅借入金等特別控除の額"), edJutakGaku},
        {QStringLiteral("生命保険料"), Row({Caption(QStringLiteral("新")), edSeimeiN, Caption(QStringLiteral("旧")), edSeimeiO,
                                            Caption(QStringLiteral("介護医療")), edKaigoiryo})},
        {QStringLiteral("個人年金保険料"), Row({Caption(QStringLiteral("新")), edNenkinN, Caption(QStringLiteral("旧")), edNenkinO})},
        {QStringLiteral("旧長期損害保険料の金額"), edChoSonGak},
        {QStringLiteral("本人"), Row({cbTaisyou[0], cbTaisyou[10], cbTaisyou[8], cbTaisyou[9], cbTaisyou[1]})},
        {QStringLiteral("本人が障害者"), Row({cbTaisyou[2], cbTaisyou[3], Caption(QStringLiteral("寡婦")), cbTaisyou[4],
                                              cbTaisyou[5], cbTaisyou[6], cbTaisyou[7]})},
        {QStringLiteral("中途就・退職"), Row({cbSyusyoku, cbTaisyoku, Caption(QStringLiteral("平成")), edSyuTaiY,
                                             Caption(QStringLiteral("年")), edSyuTaiM, Caption(QStringLiteral("月")), edSyuTaiD,
                                             Caption(QStringLiteral("日"))})},
        {QStringLiteral("生年月日"), Row({cbGengou, edSeinenY, Caption(QStringLiteral("年")), edSeinenM,
                                          Caption(QStringLiteral("月")), edSeinenD, Caption(QStringLiteral("日"))})},
        {QStringLiteral("摘要"), edTekiyou[0]},
        {QString(), edTekiyou[1]},
        {QString(), edTekiyou[2]},
    });
    LayOutFields(top);

    // The tab order follows the rows of the layout and ends with btAutoCalc and btCancel.
    const std::vector<QWidget*> order = {
        edYubinNo, edJukyuNo, edJusyo1, edJusyo2, edYakusyoku, edFurigana, edSiharai, edSyoKouGak, edKouGakKei,
        edGensenGak, edChousyu, cbKouHaiUmu, cbRoujin, edHaiTokGak, edHaiSyotok, edFuyoKazu[0], edFuyoKazu[1],
        edFuyoKazu[2], edFuyoKazu[3], edFuyoKazu[4], edFuyoKazu[5], edFuyoKazu[6], edUnder16, edSyouKazu[0],
        edSyouKazu[1], edSyouKazu[2], edSyahoGaku, edSeihoGaku, edJisinGaku, edJutakGaku, edSeimeiN, edSeimeiO,
        edKaigoiryo, edNenkinN, edNenkinO, edChoSonGak, cbTaisyou[0], cbTaisyou[10], cbTaisyou[8], cbTaisyou[9],
        cbTaisyou[2], cbTaisyou[3], cbTaisyou[4], cbTaisyou[5], cbTaisyou[6], cbTaisyou[7], cbSyusyoku, cbTaisyoku,
        edSyuTaiY, edSyuTaiM, edSyuTaiD, cbGengou, edSeinenY, edSeinenM, edSeinenD, edTekiyou[0], edTekiyou[1],
        edTekiyou[2], btAutoCalc, btCancel,
    };
    ChainTabOrder(order);
}

std::vector<std::pair<QLineEdit*, int>> TfmDataEdit::AutoItemFields() const {
    // Unlike the current form, edHaiTokGak is always an auto item here.
    return {{edSiharai, aiPayTotal},     {edSyoKouGak, aiPayAfterDeduction}, {edKouGakKei, aiDeductionTotal},
            {edGensenGak, aiAnnualTax},  {edHaiTokGak, aiSpouseDeduction},   {edSyahoGaku, aiSocialInsurance},
            {edChousyu, aiTaxWithheld}};
}

int TfmDataEdit::GetAutoItemNo(const QWidget* field) const {
    // The auto item set does not depend on the year; any field not listed gives 0.
    for (const auto& [edit, item] : AutoItemFields()) {
        if (edit == field) return item;
    }
    return 0;
}

Bool8& TfmDataEdit::ManualFlag(int item) {
    // Points into the stored record, so manual flags changed while editing reach SaveRecord's
    // copy.
    return WithholdingRecordsOld[EditSlot].Manual[item];
}

// Record to form and back.

void TfmDataEdit::LoadRecord(int slot) {
    const TWithholdingRecordOld& r = WithholdingRecordsOld[slot];
    ShowEmployee(slot, OtsuRuleApplies(r), r.Status);
    ShowSharedFields(r);
    for (int i = 0; i < 3; ++i) edTekiyou[i]->setText(r.Summary[i + 1].text());
    for (const auto& [field, item] : AutoItemFields()) ShowAutoItem(field, r.Manual[item]);

    const Bool8 spouse[4] = {r.SpouseYes, r.SpouseNo, r.SpouseJuuYes, r.SpouseJuuNo};
    // The first flag that is set picks the list entry. For example, SpouseNo and SpouseJuuYes both
    // set show 無, and saving then clears SpouseJuuYes.
    const Bool8* first = std::find_if(std::begin(spouse), std::end(spouse), [](Bool8 flag) { return bool(flag); });
    // With no flag set the list shows no choice (-1).
    cbKouHaiUmu->setCurrentIndex(first != std::end(spouse) ? static_cast<int>(first - spouse) : -1);
    cbRoujin->setChecked(r.SpouseElderly);
    ShowCount(edUnder16, r.DependantsUnder16);

    edYubinNo->setFocus();
}

void TfmDataEdit::SaveRecord(int slot) {
    // Convert every field before the record changes, so that a field that is not a number changes nothing.
    TWithholdingRecordOld r = WithholdingRecordsOld[slot];
    StoreSharedFields(r);
    for (int i = 0; i < 3; ++i) r.Summary[i + 1].setText(ClipEditText(edTekiyou[i]));
    Bool8* spouse[4] = {&r.SpouseYes, &r.SpouseNo, &r.SpouseJuuYes, &r.SpouseJuuNo};
    // Sets exactly the flag of the chosen entry and clears the rest; with no choice (-1) all four
    // end up false.
    for (int k = 0; k < 4; ++k) *spouse[k] = cbKouHaiUmu->currentIndex() == k;
    r.SpouseElderly = cbRoujin->isChecked();
    WithholdingRecordsOld[slot] = r;
}

// Check boxes.

void TfmDataEdit::cbKafuClick(QCheckBox* clicked) {
    // Unchecking changes nothing.
    if (!clicked->isChecked()) return;
    // Checking 寡夫 clears both 寡婦 boxes; checking either 寡婦 box clears only the other one and
    // leaves box 6 as it is.
    if (clicked == cbTaisyou[6]) {
        cbTaisyou[4]->setChecked(false);
        cbTaisyou[5]->setChecked(false);
    } else {
        (clicked == cbTaisyou[4] ? cbTaisyou[5] : cbTaisyou[4])->setChecked(false);
    }
}

// Dates: the year of joining or leaving is a 平成 year.

TWithholdingEntryForm::TDateGroup TfmDataEdit::SyuTaiDate() const {
    return {.Name = SyuTaiDateName(), .Year = edSyuTaiY, .Month = edSyuTaiM, .Day = edSyuTaiD,
            .EraOfYear = [](int) { return eiHeisei; }};
}

void TfmDataEdit::edNengappiExit(QLineEdit* part) {
    // Birth parts are checked against SeinenDate and every other part against the joining and
    // leaving date.
    const bool birth = part == edSeinenY || part == edSeinenM || part == edSeinenD;
    CheckDatePart(birth ? SeinenDate() : SyuTaiDate(), part);
}

void TfmDataEdit::DateItemExit(QLineEdit* part) {
    edNengappiExit(part);
}

std::vector<TWithholdingEntryForm::TDateGroup> TfmDataEdit::DateGroups() const {
    // Only two date groups exist in this layout.
    return {SyuTaiDate(), SeinenDate()};
}

// 自動計算.

void TfmDataEdit::TotalPayrollResults(int slot) {
    // Uses the Old calculations, which match the older record layout.
    TotalPayrollResultsOld(slot, PayFile);
}

void TfmDataEdit::CalcAdjustment(int slot) {
    CalcYearEndAdjustmentOld(slot);
}

int ExecuteDataEdit(int slot) {
    // EditSlot is set before exec, because ManualFlag reads it.
    Created(fmDataEdit)->EditSlot = slot;
    return fmDataEdit->exec();
}

}  // namespace yearend
