/*
 * Builds and runs the entry form for one employee's withholding record in the current-format
 * years, kept in WithholdingRecords. The constructor creates the fields only this format has: five
 * summary lines, the housing-loan and residence-date inputs, and the inputs of the newer
 * deductions. It then lays them out with the common controls of TWithholdingEntryForm, and the
 * same tab order serves Enter and Tab. LoadRecord first adapts captions, visibility and enabled
 * states to the open year through ApplyYearRules, then fills the fields. SaveRecord converts every
 * field into a copy of the record and writes it back whole. GetAutoItemNo and ManualFlag tell the
 * base which fields are auto items for the open year and where their manual flags live.
 * ExecuteDataEdit2 sets EditSlot and shows the form modally.
 */
#include "yearend/ui/fm_data_edit2.h"

#include "platform/core/era.h"
#include "shared/core/entry.h"
#include "shared/ui/named_controls.h"
#include "shared/core/period_data.h"
#include "shared/ui/form_rows.h"
#include "yearend/core/adjustment_scope.h"
#include "shared/ui/windows_on_demand.h"
#include "yearend/core/entry_texts.h"
#include "yearend/core/withholding_file.h"
#include "yearend/core/withholding_records.h"
#include "yearend/core/yearend_calc.h"
#include "yearend/core/yearend_law.h"
#include "yearend/ui/fm_family.h"
#include "yearend/ui/small_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

TfmDataEdit2* fmDataEdit2 = nullptr;

TfmDataEdit2::TfmDataEdit2(QWidget* parent) : TWithholdingEntryForm(parent) {
    setObjectName(QStringLiteral("fmDataEdit2"));

    // The base's common controls are created first because BuildLayout places them (pnSimei,
    // edSiharai, cbTaisyou and the rest) beside the fields made here; WatchInputs runs last, once
    // every field of the form exists.
    CreateCommonControls();
    CreateAddressFields(20);
    const char* tekiyouNames[5] = {"edTekiyou1", "edTekiyou2", "edTekiyou3", "edTekiyou4", "edTekiyou5"};
    for (int i = 0; i < 5; ++i) edTekiyou[i] = NewEdit(tekiyouNames[i], 84);
    for (QLineEdit* text : edTekiyou) ClipWhileTyping(text);

    edJuKariTek = NewDatePart("edJuKariTek");
    edJuKariGak = NewAmount("edJuKariGak");
    // Both era lists start from ResidenceEraNames; ApplyYearRules may later append the new era's
    // name to them through AddNewEraName.
    cbKyojuG1 = NewList("cbKyojuG1", ResidenceEraNames());
    edKyojuY1 = NewDatePart("edKyojuY1");
    edKyojuM1 = NewDatePart("edKyojuM1");
    edKyojuD1 = NewDatePart("edKyojuD1");
    cbKyojuG2 = NewList("cbKyojuG2", ResidenceEraNames());
    edKyojuY2 = NewDatePart("edKyojuY2");
    edKyojuM2 = NewDatePart("edKyojuM2");
    edKyojuD2 = NewDatePart("edKyojuD2");
    cbJuKariKbn1 = NewList("cbJuKariKbn1", HousingLoanKindNames());
    cbJuKariKbn2 = NewList("cbJuKariKbn2", HousingLoanKindNames());
    cbJuKariTok1 = NewCheck("cbJuKariTok1", QStringLiteral("特定取得"));
    cbJuKariTok2 = NewCheck("cbJuKariTok2", QStringLiteral("特定取得"));
    edJuKariZan1 = NewAmount("edJuKariZan1");
    edJuKariZan2 = NewAmount("edJuKariZan2");
    edKokuho = NewAmount("edKokuho");
    edKyosaGaku = NewAmount("edKyosaGaku");
    cbKouHaiAri = NewCheck("cbKouHaiAri", QStringLiteral("有"));
    cbKouHaiJyu = NewCheck("cbKouHaiJyu", QStringLiteral("従有"));
    cbKouHaiRou = NewCheck("cbKouHaiRou", QStringLiteral("老人"));
    edHikyoju = NewCount("edHikyoju");
    edSonotaSyotok = NewAmount("edSonotaSyotok");
    cbTyouseiSinkoku = NewCheck("cbTyouseiSinkoku", QStringLiteral("所得金額調整控除申告書の提出あり"));
    edTokuSinzoku = NewAmount("edTokuSinzoku");
    edTyouseiGak = NewAmount("edTyouseiGak");
    edKisoKoujo = NewAmount("edKisoKoujo");
    // Opens the spouse and dependants dialog for the record in EditSlot.
    btFamily = NamedButton(this, "btFamily", QStringLiteral("配偶者/扶養親族"));
    connect(btFamily, &QPushButton::clicked, this, &TfmDataEdit2::btFamilyClick);
    lbChousyu = new QLabel(QStringLiteral("(所得税･徴収税額)"));
    lbChousyu->setStyleSheet(QStringLiteral("color: gray"));
    lbKafu = new QLabel(QStringLiteral("寡婦"));

    BuildLayout();
    WatchInputs();
}

void TfmDataEdit2::BuildLayout() {
    // Every field in AutoItemFields gets the auto colour, including edTyouseiGak and edKisoKoujo
    // in years where GetAutoItemNo gives them 0. edHaiTokGak is painted here as well, and
    // ApplyYearRules clears the colour again in years where it is an ordinary input.
    for (const auto& [field, item] : AutoItemFields()) PaintBackground(field, AutoItemColour());
    PaintBackground(edHaiTokGak, AutoItemColour());
    PaintSecondaryPayerFields();

    auto* person = new QGroupBox(QStringLiteral("社員"));
    auto* personGrid = new QGridLayout(person);
    personGrid->addWidget(Caption(QStringLiteral("氏名")), 0, 0);
    personGrid->addWidget(pnSimei, 0, 1);
    personGrid->addWidget(Caption(QStringLiteral("部署")), 0, 2);
    personGrid->addWidget(pnBusyo, 0, 3);
    personGrid->addWidget(lbStatus, 0, 4);
    personGrid->addWidget(Caption(QStringLiteral("郵便番号")), 1, 0);
    personGrid->addWidget(edYubinNo, 1, 1);
    personGrid->addWidget(Caption(QStringLiteral("受給者番号")), 1, 2);
    personGrid->addWidget(edJukyuNo, 1, 3);
    personGrid->addWidget(Caption(QStringLiteral("住所")), 2, 0);
    personGrid->addWidget(edJusyo1, 2, 1, 1, 4);
    personGrid->addWidget(edJusyo2, 3, 1, 1, 4);
    personGrid->addWidget(Caption(QStringLiteral("役職名")), 4, 0);
    personGrid->addWidget(edYakusyoku, 4, 1);
    personGrid->addWidget(Caption(QStringLiteral("フリガナ")), 4, 2);
    personGrid->addWidget(edFurigana, 4, 3);

    // The 源泉徴収税額 row holds the annual tax, the tax withheld and the grey caption made in the
    // constructor.
    QGroupBox* amounts = Rows(QStringLiteral("金額"), {
                                                          {QStringLiteral("支払金額"), edSiharai},
                                                          {QStringLiteral("所得金額調整控除額"), edTyouseiGak},
                                                          {QStringLiteral("給与所得控除後の額"), edSyoKouGak},
                                                          {QStringLiteral("基礎控除の額"), edKisoKoujo},
                                                          {QStringLiteral("所得控除の額の合計"), edKouGakKei},
                                                          {QStringLiteral("源泉徴収税額"), Row({edGensenGak, edChousyu, lbChousyu})},
                                                          {QStringLiteral("社会保険料等の金額"), edSyahoGaku},
                                                          {QStringLiteral("生命保険料の控除額"), edSeihoGaku},
                                                          {QStringLiteral("地震保険料の控除額"), edJisinGaku},
                                                          {QStringLiteral("住宅借入金特別控除"), edJutakGaku},
                                                          {QStringLiteral("小規模企業共済掛金等"), edKyosaGaku},
                                                      });
    // ApplyYearRules enables these inputs only when YearEndLawOf finds a law for the open year.
    // The check box has no caption because it carries its own text.
    QGroupBox* law = Rows(QStringLiteral("令和2年分以降"), {
                                                               {QStringLiteral("給与所得以外の所得の見積額"), edSonotaSyotok},
                                                               {QString(), cbTyouseiSinkoku},
                                                               {QStringLiteral("特定親族特別控除の額"), edTokuSinzoku},
                                                           });

    auto* family = new QGroupBox(QStringLiteral("控除対象配偶者・扶養親族"));
    auto* familyGrid = new QGridLayout(family);
    familyGrid->addWidget(Caption(QStringLiteral("控除対象配偶者")), 0, 0);
    familyGrid->addWidget(Row({cbKouHaiAri, cbKouHaiJyu, cbKouHaiRou}), 0, 1, 1, 3);
    familyGrid->addWidget(Caption(QStringLiteral("配偶者特別控除の額")), 1, 0);
    familyGrid->addWidget(edHaiTokGak, 1, 1);
    familyGrid->addWidget(Caption(QStringLiteral("配偶者の合計所得")), 1, 2);
    familyGrid->addWidget(edHaiSyotok, 1, 3);
    familyGrid->addWidget(Caption(QStringLiteral("控除対象扶養親族の数")), 2, 0);
    // The seven dependant counts appear in index order, 0 to 6, with the captions between them.
    familyGrid->addWidget(Row({Caption(QStringLiteral("特定")), edFuyoKazu[0], Caption(QStringLiteral("人 従")), edFuyoKazu[1],
                               Caption(QStringLiteral("人  老人 内")), edFuyoKazu[2], edFuyoKazu[3],
                               Caption(QStringLiteral("人 従")), edFuyoKazu[4], Caption(QStringLiteral("人  その他")),
                               edFuyoKazu[5], Caption(QStringLiteral("人 従")), edFuyoKazu[6], Caption(QStringLiteral("人"))}),
                          2, 1, 1, 3);
    familyGrid->addWidget(Caption(QStringLiteral("16歳未満扶養親族の数")), 3, 0);
    familyGrid->addWidget(edUnder16, 3, 1);
    familyGrid->addWidget(Caption(QStringLiteral("非居住者である親族の数")), 3, 2);
    familyGrid->addWidget(edHikyoju, 3, 3);
    familyGrid->addWidget(Caption(QStringLiteral("障害者の数")), 4, 0);
    familyGrid->addWidget(Row({Caption(QStringLiteral("特別 内")), edSyouKazu[0], edSyouKazu[1],
                               Caption(QStringLiteral("人  その他")), edSyouKazu[2], Caption(QStringLiteral("人"))}),
                          4, 1, 1, 3);
    familyGrid->addWidget(btFamily, 5, 0);

    QGroupBox* insurance = Rows(QStringLiteral("保険料"), {
                                                              {QStringLiteral("新生命保険料額"), edSeimeiN},
                                                              {QStringLiteral("旧生命保険料額"), edSeimeiO},
                                                              {QStringLiteral("介護医療保険料額"), edKaigoiryo},
                                                              {QStringLiteral("新個人年金保険料額"), edNenkinN},
                                                              {QStringLiteral("旧個人年金保険料額"), edNenkinO},
                                                              {QStringLiteral("旧長期損害保険料額"), edChoSonGak},
                                                              {QStringLiteral("国民年金保険料額"), edKokuho},
                                                          });

    auto* housing = new QGroupBox(QStringLiteral("住宅借入金等特別控除"));
    auto* housingGrid = new QGridLayout(housing);
    housingGrid->addWidget(Caption(QStringLiteral("適用数")), 0, 0);
    housingGrid->addWidget(edJuKariTek, 0, 1);
    housingGrid->addWidget(Caption(QStringLiteral("可能額")), 0, 2);
    housingGrid->addWidget(edJuKariGak, 0, 3);
    // Holds one entry per residence so that one loop lays out both rows, as rows 1 and 2 under the
    // 適用数 row 0.
    const struct {
        QString caption;
        QComboBox* era;
        QLineEdit *y, *m, *d;
        QComboBox* kind;
        QCheckBox* specific;
        QLineEdit* balance;
    } residences[] = {
        {QStringLiteral("1回目"), cbKyojuG1, edKyojuY1, edKyojuM1, edKyojuD1, cbJuKariKbn1, cbJuKariTok1, edJuKariZan1},
        {QStringLiteral("2回目"), cbKyojuG2, edKyojuY2, edKyojuM2, edKyojuD2, cbJuKariKbn2, cbJuKariTok2, edJuKariZan2},
    };
    int row = 1;
    for (const auto& r : residences) {
        housingGrid->addWidget(Caption(QStringLiteral("居住開始年月日(%1)").arg(r.caption)), row, 0);
        housingGrid->addWidget(Row({r.era, r.y, Caption(QStringLiteral("年")), r.m, Caption(QStringLiteral("月")), r.d,
                                    Caption(QStringLiteral("日")), Caption(QStringLiteral("区分")), r.kind, r.specific,
                                    Caption(QStringLiteral("年末残高")), r.balance}),
                               row++, 1, 1, 3);
    }

    auto* self = new QGroupBox(QStringLiteral("本人"));
    auto* selfGrid = new QGridLayout(self);
    // The boxes appear in the order 0, 10, 8, 9, 1, not in index order; the tab order below
    // repeats the same sequence.
    selfGrid->addWidget(Row({cbTaisyou[0], cbTaisyou[10], cbTaisyou[8], cbTaisyou[9], cbTaisyou[1]}), 0, 0, 1, 2);
    // lbKafu captions boxes 4 and 5 only up to 令和元年分; ApplyYearRules hides it together with box 6
    // in law years.
    selfGrid->addWidget(Row({Caption(QStringLiteral("本人が障害者")), cbTaisyou[2], cbTaisyou[3],
                             lbKafu, cbTaisyou[4], cbTaisyou[5], cbTaisyou[6], cbTaisyou[7]}),
                        1, 0, 1, 2);
    selfGrid->addWidget(Row({cbSyusyoku, cbTaisyoku, edSyuTaiY, Caption(QStringLiteral("年")), edSyuTaiM,
                             Caption(QStringLiteral("月")), edSyuTaiD, Caption(QStringLiteral("日"))}),
                        2, 0, 1, 2);
    selfGrid->addWidget(Row({Caption(QStringLiteral("生年月日")), cbGengou, edSeinenY, Caption(QStringLiteral("年")), edSeinenM,
                             Caption(QStringLiteral("月")), edSeinenD, Caption(QStringLiteral("日"))}),
                        3, 0, 1, 2);

    auto* summary = new QGroupBox(QStringLiteral("摘要"));
    auto* summaryLayout = new QVBoxLayout(summary);
    for (QLineEdit* line : edTekiyou) summaryLayout->addWidget(line);


    // The person, amounts and law groups form the left column and the rest the right column; the
    // summary spans both columns underneath.
    auto* left = new QVBoxLayout;
    left->addWidget(person);
    left->addWidget(amounts);
    left->addWidget(law);
    auto* right = new QVBoxLayout;
    right->addWidget(family);
    right->addWidget(insurance);
    right->addWidget(housing);
    right->addWidget(self);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* fields = new QVBoxLayout;
    fields->addLayout(columns);
    fields->addWidget(summary);
    LayOutFields(fields);

    // Enter and Tab follow the layout.
    const std::vector<QWidget*> order = {
        edYubinNo, edJukyuNo, edJusyo1, edJusyo2, edYakusyoku, edFurigana, edSiharai, edTyouseiGak, edSyoKouGak,
        edKisoKoujo, edKouGakKei, edGensenGak, edChousyu, edSyahoGaku, edSeihoGaku, edJisinGaku, edJutakGaku,
        edKyosaGaku, edSonotaSyotok, cbTyouseiSinkoku, edTokuSinzoku, cbKouHaiAri, cbKouHaiJyu, cbKouHaiRou,
        edHaiTokGak, edHaiSyotok, edFuyoKazu[0], edFuyoKazu[1], edFuyoKazu[2], edFuyoKazu[3], edFuyoKazu[4],
        edFuyoKazu[5], edFuyoKazu[6], edUnder16, edHikyoju, edSyouKazu[0], edSyouKazu[1], edSyouKazu[2], btFamily,
        edSeimeiN, edSeimeiO, edKaigoiryo, edNenkinN, edNenkinO, edChoSonGak, edKokuho, edJuKariTek, edJuKariGak,
        cbKyojuG1, edKyojuY1, edKyojuM1, edKyojuD1, cbJuKariKbn1, cbJuKariTok1, edJuKariZan1, cbKyojuG2, edKyojuY2,
        edKyojuM2, edKyojuD2, cbJuKariKbn2, cbJuKariTok2, edJuKariZan2, cbTaisyou[0], cbTaisyou[10], cbTaisyou[8],
        cbTaisyou[9], cbTaisyou[2], cbTaisyou[3], cbTaisyou[4], cbTaisyou[5], cbTaisyou[6], cbTaisyou[7],
        cbSyusyoku, cbTaisyoku, edSyuTaiY, edSyuTaiM, edSyuTaiD, cbGengou, edSeinenY, edSeinenM, edSeinenD,
        edTekiyou[0], edTekiyou[1], edTekiyou[2], edTekiyou[3], edTekiyou[4], btAutoCalc, btCancel,
    };
    // The list mirrors the layout group by group and ends with btAutoCalc and btCancel.
    ChainTabOrder(order);
}

// edHaiTokGak is not listed, because whether it is an auto item depends on
// IsSpouseDeductionAutoItem; the callers handle it separately.
std::vector<std::pair<QLineEdit*, int>> TfmDataEdit2::AutoItemFields() const {
    return {{edSiharai, aiPayTotal},          {edSyoKouGak, aiPayAfterDeduction}, {edKouGakKei, aiDeductionTotal},
            {edGensenGak, aiAnnualTax},       {edSyahoGaku, aiSocialInsurance},   {edChousyu, aiTaxWithheld},
            {edTyouseiGak, aiIncomeAdjustment}, {edKisoKoujo, aiBasicDeduction}};
}

// A year counts as a law year exactly when YearEndLawOf has a law for the calendar year of the
// open data.
bool TfmDataEdit2::IsLawYear() const {
    return YearEndLawOf(OpenDataCalendarYear()) != nullptr;
}

// Returns 0 for any field that is not an auto item in the open year. For example, edSiharai always
// gives aiPayTotal, but edKisoKoujo gives aiBasicDeduction only in a law year and 0 otherwise.
int TfmDataEdit2::GetAutoItemNo(const QWidget* field) const {
    if (field == edHaiTokGak) return IsSpouseDeductionAutoItem() ? aiSpouseDeduction : 0;
    for (const auto& [edit, item] : AutoItemFields()) {
        if (edit != field) continue;
        const bool lawItem = item == aiIncomeAdjustment || item == aiBasicDeduction;
        return !lawItem || IsLawYear() ? item : 0;
    }
    return 0;
}

Bool8& TfmDataEdit2::ManualFlag(int item) {
    // Points into the stored record, not a copy, so a flag changed while editing is already in
    // WithholdingRecords[EditSlot] when SaveRecord copies that record.
    return WithholdingRecords[EditSlot].Manual[item];
}

void TfmDataEdit2::AddNewEraName(const QString& eraName) {
    for (QComboBox* list : {cbKyojuG1, cbKyojuG2}) {
        // Adds the name only while a list holds exactly the eras before eiNewEra, so repeated
        // calls add it once.
        if (list->count() == eiNewEra) list->addItem(eraName);
    }
}

// What the open year changes on the form: the new era in the residence-date lists once it has begun; 寡婦 and ひとり親 instead of 寡婦(一般), 寡婦(特別) and 寡夫, the
// inputs of the new deductions, the 区分 that can be chosen, and 配偶者特別控除の額 as an auto item or an ordinary input.
void TfmDataEdit2::ApplyYearRules() {
    const QStringList eras = ResidenceEraNames();
    // The name is offered only when ResidenceEraNames already contains the new era.
    if (eras.size() > eiNewEra) AddNewEraName(eras[eiNewEra]);
    const TYearEndLaw* law = YearEndLawOf(OpenDataCalendarYear());
    // In law years box 4 reads 寡婦 and box 5 ひとり親; otherwise they read 一般 and 特別 under the lbKafu
    // caption.
    cbTaisyou[4]->setText(law ? QStringLiteral("寡婦") : QStringLiteral("一般"));
    cbTaisyou[5]->setText(law ? QStringLiteral("ひとり親") : QStringLiteral("特別"));
    cbTaisyou[6]->setVisible(law == nullptr);
    lbKafu->setVisible(law == nullptr);
    for (QWidget* input : {static_cast<QWidget*>(edSonotaSyotok), static_cast<QWidget*>(cbTyouseiSinkoku),
                           static_cast<QWidget*>(edTyouseiGak), static_cast<QWidget*>(edKisoKoujo)}) {
        input->setEnabled(law != nullptr);
    }
    // Needs both a law year and a law whose SpecificRelativeDeduction is set, so it can stay
    // disabled while the other new inputs are enabled.
    edTokuSinzoku->setEnabled(law != nullptr && law->SpecificRelativeDeduction);
    // A 区分 the year's form no longer has cannot be chosen; one carried over from an earlier year still shows.
    const bool renovation = HousingLoanKindOnForm(hkRenovation, OpenDataCalendarYear());
    for (QComboBox* list : {cbJuKariKbn1, cbJuKariKbn2}) {
        // Skipped when the list's model is not a QStandardItemModel; disabling the item blocks
        // only choosing it.
        if (auto* items = qobject_cast<QStandardItemModel*>(list->model())) items->item(hkRenovation)->setEnabled(renovation);
    }
    if (!IsSpouseDeductionAutoItem()) {
        // An ordinary input in the years of the new spouse rules.
        edHaiTokGak->setPalette(QPalette());
        edHaiTokGak->setAutoFillBackground(false);
        edHaiTokGak->setReadOnly(false);
    } else {
        PaintBackground(edHaiTokGak, AutoItemColour());
    }
}

// Record to form and back.

void TfmDataEdit2::LoadRecord(int slot) {
    const TWithholdingRecord& r = WithholdingRecords[slot];
    // Read before anything else changes, for the 寡夫 mapping below.
    const bool law = IsLawYear();
    ShowEmployee(slot, OtsuRuleApplies(r, Employees[slot]), r.Status);
    // Runs before the values are shown, so captions and enabled states already match the open
    // year.
    ApplyYearRules();
    ShowSharedFields(r);
    for (int i = 0; i < 5; ++i) edTekiyou[i]->setText(r.Summary[i + 1].text());

    const TShownAmount amounts[] = {
        {edJuKariGak, r.HousingLoanCreditAvailable}, {edJuKariZan1, r.HousingLoanBalance[1]},
        {edJuKariZan2, r.HousingLoanBalance[2]},     {edKokuho, r.NationalPensionPremium},
        {edKyosaGaku, r.SmallBusinessMutualAid},     {edSonotaSyotok, r.OtherIncome},
        {edTokuSinzoku, r.SpecificRelativeDeduction}, {edTyouseiGak, r.IncomeAdjustmentDeduction},
        {edKisoKoujo, r.BasicDeduction},
    };
    for (const auto& [field, value] : amounts) ShowAmount(field, value);
    // A field that is not an auto item in this year gets no ShowAutoItem call; edTyouseiGak and
    // edKisoKoujo then keep only the amount shown above.
    for (const auto& [field, item] : AutoItemFields()) {
        if (GetAutoItemNo(field) != 0) ShowAutoItem(field, r.Manual[item]);
    }
    if (IsSpouseDeductionAutoItem()) ShowAutoItem(edHaiTokGak, r.Manual[aiSpouseDeduction]);

    cbKouHaiAri->setChecked(r.SpouseYes);
    cbKouHaiJyu->setChecked(r.SpouseJuuYes);
    cbKouHaiRou->setChecked(r.SpouseElderly);
    ShowText(edUnder16, QString::number(r.DependantsUnder16));
    ShowText(edHikyoju, QString::number(r.NonResidentRelatives));
    // "%2d" pads to two characters, so 1 shows as " 1", the two-digit form that DateItemExit's
    // check expects for 適用数.
    ShowText(edJuKariTek, QString::asprintf("%2d", r.HousingLoanCount));

    const TDateGroup residences[] = {KyojuDate1(), KyojuDate2()};
    for (int n = 1; n <= 2; ++n) {
        const TDateGroup& fields = residences[n - 1];
        const TEraDate& date = r.MoveInDate[n];
        ShowListIndex(fields.Era, date.Era);
        // The date parts are passed shown only for an era index from eiMeiji to eiNewEra.
        const bool shown = date.Era >= eiMeiji && date.Era <= eiNewEra;
        ShowDatePart(fields.Year, date.Year, shown);
        ShowDatePart(fields.Month, date.Month, shown);
        ShowDatePart(fields.Day, date.Day, shown);
    }
    ShowListIndex(cbJuKariKbn1, r.HousingLoanKind[1]);
    ShowListIndex(cbJuKariKbn2, r.HousingLoanKind[2]);
    cbJuKariTok1->setChecked(r.SpecificAcquisition[1]);
    cbJuKariTok2->setChecked(r.SpecificAcquisition[2]);

    // From 令和2年分 the 寡夫 byte, like 寡婦(特別), is ひとり親.
    if (law && r.Person.Widower) cbTaisyou[5]->setChecked(true);
    cbTyouseiSinkoku->setChecked(r.IncomeAdjustmentDeclared);

    // Editing starts at the first field of the tab order.
    edYubinNo->setFocus();
}

void TfmDataEdit2::SaveRecord(int slot) {
    // Convert every field before the record changes, so that a field that is not a number changes nothing.
    TWithholdingRecord r = WithholdingRecords[slot];
    const bool law = IsLawYear();
    StoreSharedFields(r);
    for (int i = 0; i < 5; ++i) r.Summary[i + 1].setText(ClipEditText(edTekiyou[i]));

    StoreAmounts({
        {edJuKariGak, &r.HousingLoanCreditAvailable}, {edJuKariZan1, &r.HousingLoanBalance[1]},
        {edJuKariZan2, &r.HousingLoanBalance[2]},     {edKokuho, &r.NationalPensionPremium},
        {edKyosaGaku, &r.SmallBusinessMutualAid},     {edSonotaSyotok, &r.OtherIncome},
        {edTokuSinzoku, &r.SpecificRelativeDeduction}, {edTyouseiGak, &r.IncomeAdjustmentDeduction},
        {edKisoKoujo, &r.BasicDeduction},
    });

    r.SpouseYes = cbKouHaiAri->isChecked();
    r.SpouseJuuYes = cbKouHaiJyu->isChecked();
    r.SpouseElderly = cbKouHaiRou->isChecked();
    r.NonResidentRelatives = static_cast<uint8_t>(ParseIntStripped(edHikyoju->text()));
    // The field shows the count padded to two characters; ParseIntStripped reads it back.
    r.HousingLoanCount = ParseIntStripped(edJuKariTek->text());

    const TDateGroup residences[] = {KyojuDate1(), KyojuDate2()};
    for (int n = 1; n <= 2; ++n) {
        const TDateGroup& fields = residences[n - 1];
        // The era comes from the list index, and each part is stored as a byte.
        r.MoveInDate[n] = {ListIndex(fields.Era), static_cast<uint8_t>(ParseIntStripped(fields.Year->text())),
                           static_cast<uint8_t>(ParseIntStripped(fields.Month->text())),
                           static_cast<uint8_t>(ParseIntStripped(fields.Day->text()))};
    }
    r.HousingLoanKind[1] = ListIndex(cbJuKariKbn1);
    r.HousingLoanKind[2] = ListIndex(cbJuKariKbn2);
    r.SpecificAcquisition[1] = cbJuKariTok1->isChecked();
    r.SpecificAcquisition[2] = cbJuKariTok2->isChecked();

    // ひとり親 stays in the byte it came from: the hidden 寡夫 box marks one stored as 寡夫.
    if (law) r.Person.WidowSpecial = cbTaisyou[5]->isChecked() && !cbTaisyou[6]->isChecked();
    r.IncomeAdjustmentDeclared = cbTyouseiSinkoku->isChecked();
    // Gets both the edited copy and the stored record, so it must run before the assignment below
    // replaces the stored one.
    NoteTypedSpouseDeduction(r, WithholdingRecords[slot]);
    WithholdingRecords[slot] = r;
}

// Check boxes.

void TfmDataEdit2::cbKafuClick(QCheckBox* clicked) {
    QCheckBox* widowGeneral = cbTaisyou[4];
    QCheckBox* widowSpecial = cbTaisyou[5];  // ひとり親 from 令和2年分
    QCheckBox* widower = cbTaisyou[6];       // hidden from 令和2年分
    // Checking any of the three clears the other two, including the hidden box 6 in law years.
    if (clicked->isChecked()) {
        for (QCheckBox* other : {widowGeneral, widowSpecial, widower}) {
            if (other != clicked) other->setChecked(false);
        }
    } else if (clicked == widowSpecial && IsLawYear()) {
        widower->setChecked(false);
    }
}

// Dates.

TWithholdingEntryForm::TDateGroup TfmDataEdit2::SyuTaiDate() const {
    // The year of joining or leaving has no era of its own: up to 20 it is the new era's, above it 平成's.
    return {.Name = SyuTaiDateName(), .Year = edSyuTaiY, .Month = edSyuTaiM, .Day = edSyuTaiD,
            .EraOfYear = [](int year) { return year <= 20 ? eiNewEra : eiHeisei; }};
}

// The residence dates.
TWithholdingEntryForm::TDateGroup TfmDataEdit2::KyojuDate1() const {
    // The residence groups have their own era lists, so they need no EraOfYear rule like
    // SyuTaiDate's; each call builds the group afresh from the member pointers.
    return {.Name = QStringLiteral("居住開始年月日(1回目)の"), .Era = cbKyojuG1, .Year = edKyojuY1, .Month = edKyojuM1, .Day = edKyojuD1};
}

TWithholdingEntryForm::TDateGroup TfmDataEdit2::KyojuDate2() const {
    return {.Name = QStringLiteral("居住開始年月日(2回目)の"), .Era = cbKyojuG2, .Year = edKyojuY2, .Month = edKyojuM2, .Day = edKyojuD2};
}

void TfmDataEdit2::edSyuTaiExit(QLineEdit* part) {
    CheckDatePart(SyuTaiDate(), part);
}

void TfmDataEdit2::edSeinenExit(QLineEdit* part) {
    CheckDatePart(SeinenDate(), part);
}

void TfmDataEdit2::edKyojuu1Exit(QLineEdit* part) {
    CheckDatePart(KyojuDate1(), part);
}

void TfmDataEdit2::edKyojuu2Exit(QLineEdit* part) {
    CheckDatePart(KyojuDate2(), part);
}

// Sends each date part to the check of its own group; any other part falls through to the joining
// and leaving date.
void TfmDataEdit2::DateItemExit(QLineEdit* part) {
    if (part == edSeinenY || part == edSeinenM || part == edSeinenD) {
        edSeinenExit(part);
    } else if (part == edKyojuY1 || part == edKyojuM1 || part == edKyojuD1) {
        edKyojuu1Exit(part);
    } else if (part == edKyojuY2 || part == edKyojuM2 || part == edKyojuD2) {
        edKyojuu2Exit(part);
    } else {
        edSyuTaiExit(part);  // also 適用数, which only takes the two-digit form
    }
}

// Lists all four date groups the form checks.
std::vector<TWithholdingEntryForm::TDateGroup> TfmDataEdit2::DateGroups() const {
    return {SyuTaiDate(), SeinenDate(), KyojuDate1(), KyojuDate2()};
}

void TfmDataEdit2::InnerCountEdited(QLineEdit* inner) {
    // PersonsOf returns null when the field has no matching total count; otherwise the total gets
    // the inner count's text.
    if (QLineEdit* persons = PersonsOf(inner)) persons->setText(inner->text());
}

// 自動計算 and the dialog.

void TfmDataEdit2::TotalPayrollResults(int slot) {
    ::TotalPayrollResults(slot, PayFile);
}

// Uses the current-format calculation; the old form calls the Old variants instead.
void TfmDataEdit2::CalcAdjustment(int slot) {
    CalcYearEndAdjustment(slot);
}

void TfmDataEdit2::btFamilyClick() {
    // The dialog works on the record in EditSlot.
    ExecuteFamily(EditSlot);
}

int ExecuteDataEdit2(int slot) {
    // EditSlot must be set before exec, because ManualFlag and btFamilyClick read it. The result
    // is the one exec returns.
    Created(fmDataEdit2)->EditSlot = slot;
    return fmDataEdit2->exec();
}
