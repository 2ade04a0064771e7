#include "yearend/ui/fm_data_edit_old.h"

#include "platform/ui/input_method.h"
#include "shared/core/entry.h"
#include "shared/core/period_data.h"
#include "yearend/core/era_dates.h"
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

namespace {

QLabel* Caption(const QString& text) {
    return new QLabel(text);
}

QWidget* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) layout->addWidget(widget);
    layout->addStretch();
    return row;
}

}  // namespace

TfmDataEdit::TfmDataEdit(QWidget* parent) : TWithholdingEntryForm(parent) {
    setObjectName(QStringLiteral("fmDataEdit"));

    CreateCommonControls();
    edJusyo1 = NewEdit("edJusyo1", 32);
    edJusyo2 = NewEdit("edJusyo2", 32);
    edYakusyoku = NewEdit("edYakusyoku", 16);
    edFurigana = NewEdit("edFurigana", 16);
    RequestHalfWidthKatakana(edFurigana);
    const char* tekiyouNames[3] = {"edTekiyou1", "edTekiyou2", "edTekiyou3"};
    for (int i = 0; i < 3; ++i) edTekiyou[i] = NewEdit(tekiyouNames[i], 58);
    for (QLineEdit* text : {edJusyo1, edJusyo2, edYakusyoku, edTekiyou[0], edTekiyou[1], edTekiyou[2]}) {
        ClipWhileTyping(text);
    }
    cbKouHaiUmu = NewList("cbKouHaiUmu", {QStringLiteral("有"), QStringLiteral("無"), QStringLiteral("従有"),
                                          QStringLiteral("従無")});
    cbRoujin = NewCheck("cbRoujin", QStringLiteral("老人"));

    for (QCheckBox* box : {cbTaisyou[4], cbTaisyou[5], cbTaisyou[6]}) {
        connect(box, &QCheckBox::clicked, this, [this, box] { cbKafuClick(box); });
    }
    BuildLayout();
    WatchInputs();
}

void TfmDataEdit::BuildLayout() {
    for (const auto& [field, item] : AutoItemFields()) PaintBackground(field, AutoItemColour());
    for (QLineEdit* secondary : {edFuyoKazu[1], edFuyoKazu[4], edFuyoKazu[6]}) {
        PaintBackground(secondary, SecondaryPayerColour());
    }

    auto* top = new QGridLayout;
    const std::pair<QString, QWidget*> rows[] = {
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
    };
    int row = 0;
    for (const auto& [caption, field] : rows) {
        top->addWidget(Caption(caption), row, 0);
        top->addWidget(field, row++, 1);
    }
    auto* legends = new QHBoxLayout;
    legends->addWidget(Legend(QStringLiteral("支給実績や自動計算により値がセットされる項目、｢修正ON/OFF｣により入力可能"),
                              AutoItemColour()));
    legends->addWidget(Legend(QStringLiteral("従たる給与の支払者の項目"), SecondaryPayerColour()));
    legends->addStretch();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {sbBackData, sbNextData, btAutoCalc, sbManual, sbCalculator}) buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(legends);
    layout->addLayout(buttons);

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
    for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

std::vector<std::pair<QLineEdit*, int>> TfmDataEdit::AutoItemFields() const {
    return {{edSiharai, aiPayTotal},     {edSyoKouGak, aiPayAfterDeduction}, {edKouGakKei, aiDeductionTotal},
            {edGensenGak, aiAnnualTax},  {edHaiTokGak, aiSpouseDeduction},   {edSyahoGaku, aiSocialInsurance},
            {edChousyu, aiTaxWithheld}};
}

int TfmDataEdit::GetAutoItemNo(const QWidget* field) const {
    for (const auto& [edit, item] : AutoItemFields()) {
        if (edit == field) return item;
    }
    return 0;
}

Bool8& TfmDataEdit::ManualFlag(int item) {
    return WithholdingRecordsOld[EditSlot].Manual[item];
}

// Record to form and back.

void TfmDataEdit::LoadRecord(int slot) {
    const TWithholdingRecordOld& r = WithholdingRecordsOld[slot];
    ShowEmployee(slot, r.Person.Otsu, r.Status);

    edYubinNo->setText(r.PostalCode.text());
    edJusyo1->setText(r.Address1.text());
    edJusyo2->setText(r.Address2.text());
    edJukyuNo->setText(r.RecipientNumber.text());
    edFurigana->setText(r.Kana.text());
    edYakusyoku->setText(r.Title.text());
    for (int i = 0; i < 3; ++i) edTekiyou[i]->setText(r.Summary[i + 1].text());

    const TShownAmount amounts[] = {
        {edSiharai, r.PayTotal},          {edSyoKouGak, r.PayAfterDeduction}, {edKouGakKei, r.DeductionTotal},
        {edGensenGak, r.AnnualTax},       {edChousyu, r.TaxWithheld},         {edHaiTokGak, r.SpouseDeduction},
        {edSyahoGaku, r.SocialInsurance}, {edSeihoGaku, r.LifeInsuranceDeduction},
        {edJisinGaku, r.EarthquakeInsuranceDeduction}, {edJutakGaku, r.HousingLoanCredit},
        {edHaiSyotok, r.SpouseIncome},    {edSeimeiN, r.NewLifeInsurance},    {edSeimeiO, r.OldLifeInsurance},
        {edKaigoiryo, r.CareMedicalInsurance}, {edNenkinN, r.NewPensionInsurance},
        {edNenkinO, r.OldPensionInsurance}, {edChoSonGak, r.OldLongTermInsurance},
    };
    for (const auto& [field, value] : amounts) ShowAmount(field, value);
    for (const auto& [field, item] : AutoItemFields()) ShowAutoItem(field, r.Manual[item]);

    const Bool8 spouse[4] = {r.SpouseYes, r.SpouseNo, r.SpouseJuuYes, r.SpouseJuuNo};
    const Bool8* first = std::find_if(std::begin(spouse), std::end(spouse), [](Bool8 flag) { return bool(flag); });
    cbKouHaiUmu->setCurrentIndex(first != std::end(spouse) ? static_cast<int>(first - spouse) : -1);
    cbRoujin->setChecked(r.SpouseElderly);
    const uint8_t counts[7] = {r.Dependants.Specific, r.Dependants.SpecificJuu, r.Dependants.ElderlyLivingTogether,
                               r.Dependants.Elderly,  r.Dependants.ElderlyJuu,  r.Dependants.Other,
                               r.Dependants.OtherJuu};
    for (int i = 0; i < 7; ++i) ShowCount(edFuyoKazu[i], counts[i]);
    ShowCount(edSyouKazu[0], r.Disabled.SpecialLivingTogether);
    ShowCount(edSyouKazu[1], r.Disabled.Special);
    ShowCount(edSyouKazu[2], r.Disabled.Other);
    ShowCount(edUnder16, r.DependantsUnder16);

    const Bool8 flags[11] = {r.Person.Minor,        r.Person.Otsu,         r.Person.DisabledSpecial,
                             r.Person.DisabledOther, r.Person.WidowGeneral, r.Person.WidowSpecial,
                             r.Person.Widower,       r.Person.WorkingStudent, r.Person.DeathRetirement,
                             r.Person.DisasterVictim, r.Person.Foreigner};
    for (int i = 0; i < 11; ++i) cbTaisyou[i]->setChecked(flags[i]);
    cbSyusyoku->setChecked(r.MidYearHired);
    cbTaisyoku->setChecked(r.MidYearRetired);
    const bool dated = r.MidYearHired || r.MidYearRetired;
    ShowDatePart(edSyuTaiY, r.HireRetireDate.Year, dated);
    ShowDatePart(edSyuTaiM, r.HireRetireDate.Month, dated);
    ShowDatePart(edSyuTaiD, r.HireRetireDate.Day, dated);
    for (QLineEdit* part : {edSyuTaiY, edSyuTaiM, edSyuTaiD}) part->setEnabled(dated);
    ShowListIndex(cbGengou, r.BirthDate.Era);
    const bool born = r.BirthDate.Era >= eiMeiji && r.BirthDate.Era <= eiHeisei;
    ShowDatePart(edSeinenY, r.BirthDate.Year, born);
    ShowDatePart(edSeinenM, r.BirthDate.Month, born);
    ShowDatePart(edSeinenD, r.BirthDate.Day, born);

    edYubinNo->setFocus();
}

void TfmDataEdit::SaveRecord(int slot) {
    // Convert every field before the record changes, so that a field that is not a number changes nothing.
    TWithholdingRecordOld r = WithholdingRecordsOld[slot];
    r.PostalCode.setText(ClipEditText(edYubinNo));
    r.Address1.setText(ClipEditText(edJusyo1));
    r.Address2.setText(ClipEditText(edJusyo2));
    r.RecipientNumber.setText(ClipEditText(edJukyuNo));
    r.Kana.setText(ClipEditText(edFurigana));
    r.Title.setText(ClipEditText(edYakusyoku));
    for (int i = 0; i < 3; ++i) r.Summary[i + 1].setText(ClipEditText(edTekiyou[i]));

    StoreAmounts({
        {edSiharai, &r.PayTotal},          {edSyoKouGak, &r.PayAfterDeduction}, {edKouGakKei, &r.DeductionTotal},
        {edGensenGak, &r.AnnualTax},       {edChousyu, &r.TaxWithheld},         {edHaiTokGak, &r.SpouseDeduction},
        {edSyahoGaku, &r.SocialInsurance}, {edSeihoGaku, &r.LifeInsuranceDeduction},
        {edJisinGaku, &r.EarthquakeInsuranceDeduction}, {edJutakGaku, &r.HousingLoanCredit},
        {edHaiSyotok, &r.SpouseIncome},    {edSeimeiN, &r.NewLifeInsurance},    {edSeimeiO, &r.OldLifeInsurance},
        {edKaigoiryo, &r.CareMedicalInsurance}, {edNenkinN, &r.NewPensionInsurance},
        {edNenkinO, &r.OldPensionInsurance}, {edChoSonGak, &r.OldLongTermInsurance},
    });

    Bool8* spouse[4] = {&r.SpouseYes, &r.SpouseNo, &r.SpouseJuuYes, &r.SpouseJuuNo};
    for (int k = 0; k < 4; ++k) *spouse[k] = cbKouHaiUmu->currentIndex() == k;
    r.SpouseElderly = cbRoujin->isChecked();
    uint8_t* counts[7] = {&r.Dependants.Specific, &r.Dependants.SpecificJuu, &r.Dependants.ElderlyLivingTogether,
                          &r.Dependants.Elderly,  &r.Dependants.ElderlyJuu,  &r.Dependants.Other,
                          &r.Dependants.OtherJuu};
    for (int i = 0; i < 7; ++i) *counts[i] = static_cast<uint8_t>(ParseIntStripped(edFuyoKazu[i]->text()));
    r.Disabled.SpecialLivingTogether = static_cast<uint8_t>(ParseIntStripped(edSyouKazu[0]->text()));
    r.Disabled.Special = static_cast<uint8_t>(ParseIntStripped(edSyouKazu[1]->text()));
    r.Disabled.Other = static_cast<uint8_t>(ParseIntStripped(edSyouKazu[2]->text()));
    r.DependantsUnder16 = static_cast<uint8_t>(ParseIntStripped(edUnder16->text()));

    Bool8* flags[11] = {&r.Person.Minor,        &r.Person.Otsu,         &r.Person.DisabledSpecial,
                        &r.Person.DisabledOther, &r.Person.WidowGeneral, &r.Person.WidowSpecial,
                        &r.Person.Widower,       &r.Person.WorkingStudent, &r.Person.DeathRetirement,
                        &r.Person.DisasterVictim, &r.Person.Foreigner};
    for (int i = 0; i < 11; ++i) *flags[i] = cbTaisyou[i]->isChecked();
    r.MidYearHired = cbSyusyoku->isChecked();
    r.MidYearRetired = cbTaisyoku->isChecked();
    r.HireRetireDate = {static_cast<uint8_t>(ParseIntStripped(edSyuTaiY->text())),
                        static_cast<uint8_t>(ParseIntStripped(edSyuTaiM->text())),
                        static_cast<uint8_t>(ParseIntStripped(edSyuTaiD->text()))};
    r.BirthDate = {ListIndex(cbGengou), static_cast<uint8_t>(ParseIntStripped(edSeinenY->text())),
                   static_cast<uint8_t>(ParseIntStripped(edSeinenM->text())),
                   static_cast<uint8_t>(ParseIntStripped(edSeinenD->text()))};
    WithholdingRecordsOld[slot] = r;
}

// Check boxes.

void TfmDataEdit::cbKafuClick(QCheckBox* clicked) {
    if (!clicked->isChecked()) return;
    if (clicked == cbTaisyou[6]) {
        cbTaisyou[4]->setChecked(false);
        cbTaisyou[5]->setChecked(false);
    } else {
        (clicked == cbTaisyou[4] ? cbTaisyou[5] : cbTaisyou[4])->setChecked(false);
    }
}

// Dates: the year of joining or leaving is a 平成 year.

TWithholdingEntryForm::TDateGroup TfmDataEdit::SyuTaiDate() const {
    TDateGroup date;
    date.Year = edSyuTaiY;
    date.Month = edSyuTaiM;
    date.Day = edSyuTaiD;
    date.EraOfYear = [](int) { return eiHeisei; };
    return date;
}

TWithholdingEntryForm::TDateGroup TfmDataEdit::SeinenDate() const {
    TDateGroup date;
    date.Era = cbGengou;
    date.Year = edSeinenY;
    date.Month = edSeinenM;
    date.Day = edSeinenD;
    return date;
}

void TfmDataEdit::edNengappiExit(QLineEdit* part) {
    const bool birth = part == edSeinenY || part == edSeinenM || part == edSeinenD;
    CheckDatePart(birth ? SeinenDate() : SyuTaiDate(), part);
}

void TfmDataEdit::DateItemExit(QLineEdit* part) {
    edNengappiExit(part);
}

void TfmDataEdit::CheckAllDates() {
    for (QLineEdit* part : {edSyuTaiY, edSyuTaiM, edSyuTaiD, edSeinenY, edSeinenM, edSeinenD}) edNengappiExit(part);
}

// 自動計算.

void TfmDataEdit::TotalPayrollResults(int slot) {
    TotalPayrollResultsOld(slot);
}

void TfmDataEdit::CalcAdjustment(int slot) {
    CalcYearEndAdjustmentOld(slot);
}

int ExecuteDataEdit(int slot) {
    fmDataEdit->EditSlot = slot;
    return fmDataEdit->exec();
}

}  // namespace yearend
