/*
 * A tabbed dialog for the company data, the free items' names and flags, the item names and the
 * common behaviour options. Each showing that is not a restore from minimised refills the company
 * page from PeriodHeader and the other pages from the settings file. An event filter on every line
 * edit, check box and radio button handles several things: select-on-entry, checking and
 * reformatting numeric fields when they are left, Enter as next-field, and character filtering. OK
 * checks the company entry, then the names. It then writes the settings file, and only after that
 * writes PeriodHeader. OK, Cancel, Escape and the close button all end in done, which asks before
 * closing while no company name is stored.
 */
#include "payroll/ui/settings/fm_config.h"

#include "payroll/core/employees/employee_logic.h"
#include "payroll/core/main_window/main_window_logic.h"
#include "payroll/core/settings/health_rate_list.h"
#include "payroll/ui/settings/fm_ken_ritu.h"
#include "payroll/ui/settings/fm_set_pass.h"
#include "platform/core/ini_file.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/entry.h"
#include "shared/core/settings_folder.h"
#include "shared/ui/form_rows.h"
#include "shared/ui/named_controls.h"
#include "shared/ui/windows_on_demand.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

// The one settings window; null until it is made.
TfmConfig* fmConfig = nullptr;

namespace {

// Byte limits of an item name, the special-bonus name and the company name, used as each field's
// maximum length.
constexpr int NameBytes = 12;
constexpr int TokuSyoyoBytes = 8;
constexpr int CompanyNameBytes = 44;
// An edit tag packs width and decimals as tens and units: 63 is reformatted on leaving by
// FormatFixed(6, 3, value), the same format FillCompanyPage uses for the rates.
constexpr int RateTag = 63;

// Heights of the tab control and of the window while a page is shown.
struct TPageHeights {
    int tab;
    int window;
};

// A pair of radio buttons of which one, the other or (for a value that is neither) none is selected.
void SelectOne(QRadioButton* first, bool selectFirst, QRadioButton* second, bool selectSecond) {
    // Auto-exclusive radio buttons cannot be unchecked by setChecked(false), so exclusivity is off
    // while both states are set; that is what lets neither be selected.
    for (QRadioButton* button : {first, second}) button->setAutoExclusive(false);
    first->setChecked(selectFirst);
    second->setChecked(selectSecond);
    for (QRadioButton* button : {first, second}) button->setAutoExclusive(true);
}

// Auto-exclusivity works per parent widget, so each pair gets its own box and the three pairs on
// the behaviour page do not affect each other; the stretch keeps the buttons at the left.
QGroupBox* Pair(const QString& caption, QRadioButton* first, QRadioButton* second) {
    auto* box = new QGroupBox(caption);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addStretch();
    return box;
}

}  // namespace

TfmConfig::TfmConfig(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmConfig"));
    setWindowTitle(QStringLiteral("共通設定画面"));

    pcConfig = new QTabWidget(this);
    pcConfig->setObjectName(QStringLiteral("pcConfig"));
    BuildCompanyPage();
    BuildFreeItemPage();
    BuildItemNamePage();
    BuildBehaviourPage();
    connect(pcConfig, &QTabWidget::currentChanged, this, &TfmConfig::pcConfigChange);

    btSysSave = NamedButton(this, "btSysSave", QStringLiteral("ＯＫ"));
    btCancel = NamedButton(this, "btCancel", QStringLiteral("キャンセル"));
    connect(btSysSave, &QPushButton::clicked, this, &TfmConfig::btSysSaveClick);
    connect(btCancel, &QPushButton::clicked, this, &TfmConfig::btCancelClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btSysSave);
    buttons->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcConfig);
    layout->addLayout(buttons);

    // The filter goes on only after all four pages are built, because only then are all their
    // fields children of the dialog; buttons are not filtered.
    for (QWidget* control : findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(control) || qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
            control->installEventFilter(this);
        }
    }
    // This runs after the toggled connection, so the corporate number starts masked.
    cbHide->setChecked(true);

    pcConfigChange();
    // The width is fixed from the full layout, while pcConfigChange fixes the height for each
    // page.
    setFixedWidth(sizeHint().width());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The window is centred on the whole primary screen, e.g. a 1920-wide screen and a
        // 700-wide window give x = 610.
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
}

int TfmConfig::ShowModal() {
    // The result is the one passed to done: mrOk after a saved OK, mrCancel otherwise.
    return exec();
}

QLineEdit* TfmConfig::NewEdit(const char* name, int maxBytes, int tag) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxBytes);
    // Tag 0 stores no tag.
    if (tag != 0) SetEditTag(edit, tag);
    return edit;
}

// ---- the pages ----

void TfmConfig::BuildCompanyPage() {
    tsKihon = new QWidget;
    tsKihon->setObjectName(QStringLiteral("tsKihon"));
    pcConfig->addTab(tsKihon, QStringLiteral("基本情報設定"));

    edSyamei = NewEdit("edSyamei", CompanyNameBytes);
    edSyamei->setMinimumWidth(330);
    // Tag 20 lets CharacterCheck accept digits only, with no decimal point.
    edHouNo = NewEdit("edHouNo", 13, 20);
    edHouNo->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    cbHide = Check(QStringLiteral("cbHide"), QStringLiteral("隠す"));
    edSikyubi = NewEdit("edSikyubi", 2, 20);
    edSikyubi->setToolTip(QStringLiteral("月末の場合は31を入力"));
    cbSikyubi = Check(QStringLiteral("cbSikyubi"), QStringLiteral("入力月の翌月を支給日とする"));
    // Tag 52 only allows the point here; on leaving, this field is reformatted by FormatHours
    // rather than by its tag.
    edJikanD = NewEdit("edJikanD", 5, 52);
    rbJigyo = Radio("rbJigyo", QStringLiteral("一般事業所"));
    rbIgai = Radio("rbIgai", QStringLiteral("それ以外"));
    edKoyRitu = NewEdit("edKoyRitu", 6, RateTag);
    edKenRitu = NewEdit("edKenRitu", 6, RateTag);
    // Its texts are sentences: it takes the width of the fields' column and as many lines as they need.
    lbKenRituSien = new QLabel;
    lbKenRituSien->setObjectName(QStringLiteral("lbKenRituSien"));
    lbKenRituSien->setWordWrap(true);
    edKaiRitu = NewEdit("edKaiRitu", 6, RateTag);
    edNenRitu = NewEdit("edNenRitu", 6, RateTag);
    edKknRitu = NewEdit("edKknRitu", 6, RateTag);
    for (QLineEdit* field : {edHouNo, edSikyubi, edJikanD, edKoyRitu, edKenRitu, edKaiRitu, edNenRitu, edKknRitu}) {
        field->setAlignment(Qt::AlignRight);
        // The corporate number needs the wider field.
        field->setFixedWidth(field == edHouNo ? 120 : 60);
    }
    btSetPass = NamedButton(nullptr, "btSetPass", QStringLiteral("パスワード設定"));
    btKenRitu = NamedButton(nullptr, "btKenRitu", QStringLiteral("健康保険料率選択"));

    // setMaxLength counts characters, so each change is also passed to ClipEditToMaxBytes with the
    // same limit.
    connect(edSyamei, &QLineEdit::textChanged, this, [this] { ClipEditToMaxBytes(edSyamei); });
    connect(cbHide, &QCheckBox::toggled, this,
            [this](bool hide) { edHouNo->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal); });
    connect(rbJigyo, &QRadioButton::clicked, this, &TfmConfig::rbJigyoClick);
    connect(rbIgai, &QRadioButton::clicked, this, &TfmConfig::rbJigyoClick);
    connect(btKenRitu, &QPushButton::clicked, this, &TfmConfig::btKenRituClick);
    connect(btSetPass, &QPushButton::clicked, this, &TfmConfig::btSetPassClick);

    // A new label each time, since one widget can sit in only one place of the layout.
    auto percent = [] { return new QLabel(QStringLiteral("%")); };
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("会社名称")), row, 0);
    grid->addWidget(edSyamei, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("法人番号")), row, 0);
    grid->addWidget(Row({edHouNo, cbHide}), row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("給与支給日")), row, 0);
    grid->addWidget(Row({edSikyubi, new QLabel(QStringLiteral("日 (月末の場合は31を入力)")), cbSikyubi}), row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("日労働時間数")), row, 0);
    grid->addWidget(Row({edJikanD}), row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("雇用保険")), row, 0);
    grid->addWidget(Row({rbJigyo, rbIgai, edKoyRitu, percent()}), row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("健康保険")), row, 0);
    grid->addWidget(Row({edKenRitu, percent()}), row++, 1);
    grid->addWidget(lbKenRituSien, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("介護保険")), row, 0);
    grid->addWidget(Row({edKaiRitu, percent()}), row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("厚生年金")), row, 0);
    grid->addWidget(Row({edNenRitu, percent()}), row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("厚生年金基金率")), row, 0);
    grid->addWidget(Row({edKknRitu, percent()}), row++, 1);

    auto* page = new QVBoxLayout(tsKihon);
    page->addLayout(grid);
    page->addWidget(new QLabel(QStringLiteral("保険料負担率変更後は｢社員情報の編集｣にて、社員１人ずつ等級表の\n"
                                              "再設定をお願いいたします。")));
    page->addWidget(Row({btSetPass, btKenRitu}));
    page->addStretch();
}

void TfmConfig::BuildFreeItemPage() {
    tsJiyuu = new QWidget;
    tsJiyuu->setObjectName(QStringLiteral("tsJiyuu"));
    pcConfig->addTab(tsJiyuu, QStringLiteral("自由項目設定"));

    // The order fixes edFreeItems' indices: 0–5 allowances, 6–11 deductions, 12–14 the other
    // items, matching NameField's label − FixedAllowance1Label.
    static const char* const names[15] = {
        "edFixTeate1", "edFixTeate2", "edFixTeate3", "edVarTeate1", "edVarTeate2", "edVarTeate3",
        "edFixKoujo1", "edFixKoujo2", "edFixKoujo3", "edVarKoujo1", "edVarKoujo2", "edVarKoujo3",
        "edSonota1",   "edSonota2",   "edSonota3",
    };
    for (int i = 0; i < 15; ++i) {
        QLineEdit* field = NewEdit(names[i], NameBytes);
        connect(field, &QLineEdit::textChanged, this, [field] { ClipEditToMaxBytes(field); });
        edFreeItems[i] = field;
    }
    for (int i = 0; i < FreeItemCount; ++i) {
        cbKazei[i] = Check(QStringLiteral("cbKazei%1").arg(i), QString());
        cbHoken[i] = Check(QStringLiteral("cbHoken%1").arg(i), QString());
    }
    edTokuSyoyo = NewEdit("edTokuSyoyo", TokuSyoyoBytes);
    connect(edTokuSyoyo, &QLineEdit::textChanged, this, [this] { ClipEditToMaxBytes(edTokuSyoyo); });
    btDefault1 = NamedButton(nullptr, "btDefault1", QStringLiteral("初期状態に戻す"));
    // Both reset buttons share btDefault1Click, which tells the page by the button passed.
    connect(btDefault1, &QPushButton::clicked, this, [this] { btDefault1Click(btDefault1); });

    // Allowances on the left, deductions on the right, each with its 課税対象 and 社保算定対象 flags.
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    // Side 0 uses columns 0–3 and side 1 columns 4–7, e.g. free item 8 (side 1, row 2) goes to row
    // 3, column 5.
    for (int side = 0; side < 2; ++side) {
        const int column = side * 4;
        grid->addWidget(new QLabel(QStringLiteral("課税")), 0, column + 2);
        grid->addWidget(new QLabel(QStringLiteral("社保")), 0, column + 3);
        for (int r = 0; r < 6; ++r) {
            const int i = side * 6 + r;
            grid->addWidget(new QLabel(FixedItemName(FixedAllowance1Label + i)), r + 1, column);
            grid->addWidget(edFreeItems[i], r + 1, column + 1);
            grid->addWidget(cbKazei[i], r + 1, column + 2);
            grid->addWidget(cbHoken[i], r + 1, column + 3);
        }
    }
    for (int r = 0; r < 3; ++r) {
        // The three other items sit below both sides, in rows 8–10 of the left columns.
        grid->addWidget(new QLabel(FixedItemName(Other1Label + r)), 8 + r, 0);
        grid->addWidget(edFreeItems[12 + r], 8 + r, 1);
    }
    grid->addWidget(new QLabel(QStringLiteral("特別賞与")), 8, 4);
    grid->addWidget(edTokuSyoyo, 8, 5);

    auto* page = new QVBoxLayout(tsJiyuu);
    page->addLayout(grid);
    page->addStretch();
    page->addWidget(Row({btDefault1}));
}

void TfmConfig::BuildItemNamePage() {
    tsKoumoku = new QWidget;
    tsKoumoku->setObjectName(QStringLiteral("tsKoumoku"));
    pcConfig->addTab(tsKoumoku, QStringLiteral("項目名称変更"));

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    for (int i = 0; i <= LastAttendanceLabel - FirstAttendanceLabel; ++i) {
        const int label = FirstAttendanceLabel + i;
        // Attendance fields are named by their label number and pay fields by their position, e.g.
        // label 7 gives "edKintai07" and the first pay field "edSikyu01"; tag 1 marks hours items
        // for edKintaiItemExit.
        QLineEdit* field = NewEdit(QStringLiteral("edKintai%1").arg(label, 2, 10, QLatin1Char('0')).toLatin1().constData(),
                                   NameBytes, IsHoursItemLabel(label) ? 1 : 0);
        connect(field, &QLineEdit::textChanged, this, [field] { ClipEditToMaxBytes(field); });
        edKintai[i] = field;
        grid->addWidget(new QLabel(FixedItemName(label)), i, 0);
        grid->addWidget(field, i, 1);
    }
    for (int i = 0; i <= LatenessDeductionLabel - BasicPayLabel; ++i) {
        const int label = BasicPayLabel + i;
        QLineEdit* field = NewEdit(QStringLiteral("edSikyu%1").arg(i + 1, 2, 10, QLatin1Char('0')).toLatin1().constData(),
                                   NameBytes);
        connect(field, &QLineEdit::textChanged, this, [field] { ClipEditToMaxBytes(field); });
        edSikyu[i] = field;
        grid->addWidget(new QLabel(FixedItemName(label)), i, 2);
        grid->addWidget(field, i, 3);
    }
    // It is still read by EnteredNames and reset by the default button through NameField.
    edSikyu[0]->setEnabled(false);  // 基本給 keeps its name
    btDefault2 = NamedButton(nullptr, "btDefault2", QStringLiteral("初期状態に戻す"));
    connect(btDefault2, &QPushButton::clicked, this, [this] { btDefault1Click(btDefault2); });

    auto* page = new QVBoxLayout(tsKoumoku);
    page->addLayout(grid);
    page->addStretch();
    page->addWidget(Row({btDefault2}));
}

void TfmConfig::BuildBehaviourPage() {
    tsDousa = new QWidget;
    tsDousa->setObjectName(QStringLiteral("tsDousa"));
    pcConfig->addTab(tsDousa, QStringLiteral("共通動作設定"));

    rbHasuuSik1 = Radio("rbHasuuSik1", QStringLiteral("切り上げ"));
    rbHasuuSik2 = Radio("rbHasuuSik2", QStringLiteral("四捨五入"));
    rbHasuuKoj0 = Radio("rbHasuuKoj0", QStringLiteral("切り捨て"));
    rbHasuuKoj2 = Radio("rbHasuuKoj2", QStringLiteral("四捨五入"));
    rbTime10 = Radio("rbTime10", QStringLiteral("10進法"));
    rbTime60 = Radio("rbTime60", QStringLiteral("60進法"));
    cbPrnRuikei = Check(QStringLiteral("cbPrnRuikei"), QStringLiteral("給与明細書(GB1150)に累計を印刷する"));
    cbUse2kSatu = Check(QStringLiteral("cbUse2kSatu"), QStringLiteral("金種表で2千円札を使用する"));
    cbJitudou = Check(QStringLiteral("cbJitudou"), QStringLiteral("実働時間に残業時間を含む"));

    auto* page = new QVBoxLayout(tsDousa);
    page->addWidget(Pair(QStringLiteral("支給額の端数処理"), rbHasuuSik1, rbHasuuSik2));
    page->addWidget(Pair(QStringLiteral("控除額・所得税の端数処理"), rbHasuuKoj0, rbHasuuKoj2));
    page->addWidget(Pair(QStringLiteral("時間の表示"), rbTime10, rbTime60));
    for (QCheckBox* option : {cbPrnRuikei, cbUse2kSatu, cbJitudou}) page->addWidget(option);
    page->addStretch();
}

void TfmConfig::pcConfigChange() {
    QWidget* page = pcConfig->currentWidget();
    // The company page gets 400/460, the behaviour page 350/410 and both name pages 435/510.
    const TPageHeights heights = page == tsKihon ? TPageHeights{400, 460}
                                 : page == tsDousa ? TPageHeights{350, 410}
                                                   : TPageHeights{435, 510};
    pcConfig->setFixedHeight(heights.tab);
    setFixedHeight(heights.window);
}

// ---- showing ----

void TfmConfig::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();  // not when the window comes back from being minimised
}

void TfmConfig::FormShow() {
    // A select-all pending from the previous showing must not fire on the refilled fields.
    SelectAllTimer.stop();
    // This runs before FillCompanyPage, so the fields show PeriodHeader as it stands after
    // ApplyRateDefaults.
    ApplyRateDefaults(PeriodHeader, OpenPeriodPremiumMonth());
    FillCompanyPage();
    // The rates are taken from the texts as displayed, so btSysSaveClick compares the entered
    // rates with the three-decimal shown values.
    ShownRates = {ParseNumber(edKenRitu->text()), ParseNumber(edKaiRitu->text()), ParseNumber(edNenRitu->text()),
                  ParseNumber(edKknRitu->text())};
    // The name, flag and behaviour pages are refilled at every showing from what ShownSettings
    // makes of the settings file.
    FillSettingsPages(ShownSettings(TIniFile(IniFilePath)));
    pcConfig->setCurrentWidget(tsKihon);
    pcConfigChange();
    edSyamei->setFocus();
}

void TfmConfig::FillCompanyPage() {
    const TPeriodHeader& header = PeriodHeader;
    edSyamei->setText(header.CompanyName.text());
    edHouNo->setText(CorporateNumberText(header.CorporateNumber));
    // "%2d" pads to two places, e.g. payday 5 shows as " 5".
    edSikyubi->setText(QString::asprintf("%2d", header.Payday));
    cbSikyubi->setChecked(header.PaydayNextMonth == 1);
    // The first character of FormatHours' text is dropped, both here and in NumericEditExit.
    edJikanD->setText(FormatHours(header.HoursPerDay).mid(1));
    SelectOne(rbJigyo, header.GeneralBusiness, rbIgai, !header.GeneralBusiness);
    edKoyRitu->setText(FormatFixed(6, 3, header.EmploymentRate));
    edKenRitu->setText(FormatFixed(6, 3, header.HealthRate));
    edKaiRitu->setText(FormatFixed(6, 3, header.CareRate));
    edNenRitu->setText(FormatFixed(6, 3, header.PensionRate));
    edKknRitu->setText(FormatFixed(6, 3, header.PensionFundRate));
    ShowLevyIndication(header.HealthRate);
}

void TfmConfig::FillSettingsPages(const TCommonSettings& shown) {
    // Item labels are numbered from 1; a label that NameField does not map is skipped.
    for (int n = 1; n <= ItemLabelCount; ++n) {
        if (QLineEdit* field = NameField(n)) field->setText(shown.ItemLabels[n]);
    }
    edTokuSyoyo->setText(shown.TokuSyoyo);
    for (int i = 0; i < FreeItemCount; ++i) {
        // The settings' flag arrays are 1-based and the check boxes 0-based.
        cbKazei[i]->setChecked(shown.Kazei[i + 1]);
        cbHoken[i]->setChecked(shown.Syaho[i + 1]);
    }
    // A stored value outside the pair's two values leaves both buttons unselected.
    SelectOne(rbHasuuSik1, shown.HasuuSik == 1, rbHasuuSik2, shown.HasuuSik == 2);
    SelectOne(rbHasuuKoj0, shown.HasuuGen == 0, rbHasuuKoj2, shown.HasuuGen == 2);
    SelectOne(rbTime10, shown.TimeStyle == 0, rbTime60, shown.TimeStyle == 1);
    cbPrnRuikei->setChecked(shown.PrnRuikei);
    cbUse2kSatu->setChecked(shown.Use2kSatu);
    cbJitudou->setChecked(shown.Jitudou);
}

QLineEdit* TfmConfig::NameField(int label) const {
    // Each range maps to its array from index 0, e.g. FixedAllowance1Label + 2 gives
    // edFreeItems[2]; any other label gives null.
    if (label >= FirstAttendanceLabel && label <= LastAttendanceLabel) return edKintai[label - FirstAttendanceLabel];
    if (label >= BasicPayLabel && label <= LatenessDeductionLabel) return edSikyu[label - BasicPayLabel];
    if (label >= FixedAllowance1Label && label <= ItemLabelCount) return edFreeItems[label - FixedAllowance1Label];
    return nullptr;
}

// ---- the company page's buttons ----

void TfmConfig::ShowLevyIndication(double healthRate) {
    const TLevyIndication indication = HealthRateLevyIndication(HealthRateList, OpenPeriodPremiumMonth(), healthRate);
    lbKenRituSien->setText(indication.Text);
    // An empty style sheet takes back the red of an earlier indication.
    lbKenRituSien->setStyleSheet(indication.Red ? QStringLiteral("color: red") : QString());
}

void TfmConfig::rbJigyoClick() {
    // Both radio buttons land here, and each click replaces the typed employment rate with the
    // selected class's rate for the open period's premium month.
    edKoyRitu->setText(FormatFixed(6, 3, EmploymentRateOfClass(rbJigyo->isChecked(), OpenPeriodPremiumMonth())));
}

void TfmConfig::btKenRituClick() {
    // Only an OK from the rate list changes the field; its HalfRate becomes the health rate shown
    // and judged.
    if (Created(fmKenRitu)->ShowModal() != mrOk) return;
    edKenRitu->setText(FormatFixed(6, 3, fmKenRitu->HalfRate));
    ShowLevyIndication(fmKenRitu->HalfRate);
}

void TfmConfig::btSetPassClick() {
    Created(fmSetPass)->ShowModal();
}

void TfmConfig::btDefault1Click(QPushButton* sender) {
    if (MessageDlg(QStringLiteral("この画面の項目名称を初期状態に戻します。"), mtConfirmation, mbYesNo) != mrYes) return;
    // The free-item page also restores the special-bonus name and both flag sets from a
    // default-constructed TCommonSettings.
    if (sender == btDefault1) {
        const TCommonSettings defaults;
        for (int n = FixedAllowance1Label; n <= ItemLabelCount; ++n) NameField(n)->setText(FixedItemName(n));
        edTokuSyoyo->setText(defaults.TokuSyoyo);
        for (int i = 0; i < FreeItemCount; ++i) {
            cbKazei[i]->setChecked(defaults.Kazei[i + 1]);
            cbHoken[i]->setChecked(defaults.Syaho[i + 1]);
        }
    } else {
        // One loop covers both columns of the item-name page, attendance through lateness
        // deduction.
        for (int n = FirstAttendanceLabel; n <= LatenessDeductionLabel; ++n) NameField(n)->setText(FixedItemName(n));
    }
}

void TfmConfig::edKintaiItemExit(QLineEdit* field) {
    // Tag 1 tells AttendanceNameError that the name is an hours item.
    const QString error = AttendanceNameError(EditTag(field) == 1, field->text());
    if (error.isEmpty()) return;
    MessageDlg(error, mtError, mbOK);
    // The focus goes back, so the field cannot be left with a rejected name.
    field->setFocus();
}

// ---- OK and closing ----

TItemNames TfmConfig::EnteredNames() const {
    TItemNames names;
    for (int n = 1; n <= ItemLabelCount; ++n) names[n] = NameField(n)->text();
    return names;
}

TCompanyEntry TfmConfig::EnteredCompany() const {
    TCompanyEntry entry;
    entry.CompanyName = edSyamei->text();
    entry.CorporateNumberText = edHouNo->text();
    // The corporate number is kept both as typed and parsed, so CheckCompanyEntry can see both.
    entry.CorporateNumber = ParseCorpNumber(edHouNo->text());
    entry.Payday = ParseIntStripped(edSikyubi->text());
    entry.PaydayNextMonth = cbSikyubi->isChecked();
    entry.HoursPerDay = ParseNumber(edJikanD->text());
    entry.GeneralBusiness = rbJigyo->isChecked();
    entry.EmploymentRate = ParseNumber(edKoyRitu->text());
    entry.HealthRate = ParseNumber(edKenRitu->text());
    entry.CareRate = ParseNumber(edKaiRitu->text());
    entry.PensionRate = ParseNumber(edNenRitu->text());
    entry.PensionFundRate = ParseNumber(edKknRitu->text());
    return entry;
}

TCommonSettings TfmConfig::ChosenSettings() const {
    // A copy of Settings is the base, so settings this window does not show pass through
    // unchanged.
    TCommonSettings chosen = Settings;
    chosen.CorpName = TrimmedEntry(edSyamei->text());
    const TItemNames names = EnteredNames();
    for (int n = 1; n <= ItemLabelCount; ++n) chosen.ItemLabels[n] = names[n];
    chosen.TokuSyoyo = edTokuSyoyo->text();
    for (int i = 0; i < FreeItemCount; ++i) {
        chosen.Kazei[i + 1] = cbKazei[i]->isChecked();
        chosen.Syaho[i + 1] = cbHoken[i]->isChecked();
    }
    // With no button of a pair selected, the second of the time pair, the first of the pay pair
    // and 0 for deductions are saved; e.g. a stored HasuuSik of 3 shows unselected and is saved as
    // 1.
    chosen.TimeStyle = rbTime10->isChecked() ? 0 : 1;
    chosen.HasuuSik = rbHasuuSik2->isChecked() ? 2 : 1;
    chosen.HasuuGen = rbHasuuKoj2->isChecked() ? 2 : 0;
    // One choice sets rounding for both deductions and income tax.
    chosen.HasuuKou = chosen.HasuuGen;
    chosen.PrnRuikei = cbPrnRuikei->isChecked();
    chosen.Use2kSatu = cbUse2kSatu->isChecked();
    chosen.Jitudou = cbJitudou->isChecked();
    return chosen;
}

void TfmConfig::ShowFieldOnPage(QWidget* page, QWidget* field) {
    pcConfig->setCurrentWidget(page);
    field->setFocus();
}

void TfmConfig::btSysSaveClick() {
    TCompanyEntry company;
    try {
        // An unparsable field ends OK with the conversion's message; the window stays open.
        company = EnteredCompany();
    } catch (const EConvertError& error) {
        MessageDlg(error.text(), mtError, mbOK);
        return;
    }
    const TCompanyCheck companyCheck = CheckCompanyEntry(company);
    if (companyCheck.Field != TCompanyField::None) {
        MessageDlg(companyCheck.Message, mtError, mbOK);
        // A field not named here, such as a rate, is shown at the employment rate field.
        QWidget* field = companyCheck.Field == TCompanyField::CompanyName       ? edSyamei
                         : companyCheck.Field == TCompanyField::CorporateNumber ? edHouNo
                         : companyCheck.Field == TCompanyField::Payday          ? edSikyubi
                         : companyCheck.Field == TCompanyField::HoursPerDay     ? edJikanD
                                                                                : edKoyRitu;
        ShowFieldOnPage(tsKihon, field);
        return;
    }
    const TItemNamesCheck namesCheck = CheckAllItemNames(EnteredNames());
    if (namesCheck.Label != 0) {
        MessageDlg(namesCheck.Message, mtError, mbOK);
        // Each bad name is shown on its own page with its field focused.
        ShowFieldOnPage(namesCheck.Page == TNamePage::FreeItems ? tsJiyuu : tsKoumoku, NameField(namesCheck.Label));
        return;
    }

    // The settings file first: when it cannot be written, nothing changes and the window stays open.
    TIniFile ini(IniFilePath);
    // The hours per day and whether the current selection is a bonus period go to the file with
    // the chosen settings.
    if (!StoreChosenSettings(ini, ChosenSettings(), company.HoursPerDay, IsBonusPeriod(CurrentSel.Period))) {
        MessageDlg(SettingsWriteFailureText(ini), mtError, mbOK);
        return;
    }
    // PeriodHeader changes only after the settings file was written.
    StoreCompanyEntry(company, PeriodHeader);
    const std::array<double, 4> rates{company.HealthRate, company.CareRate, company.PensionRate, company.PensionFundRate};
    // The employment rate is not part of the comparison, and the values are compared exactly
    // against those parsed when the window was shown.
    if (rates != ShownRates) {
        // The monthly premiums of the employees were set from the former rates.
        MessageDlg(QStringLiteral("社員情報の編集画面で､保険料などの再設定が必要です。"), mtInformation, mbOK);
    }
    done(mrOk);
}

void TfmConfig::btCancelClick() {
    done(mrCancel);
}

void TfmConfig::reject() {
    // Escape and the title-bar close end in done with mrCancel, like the Cancel button.
    btCancelClick();
}

bool TfmConfig::FormCloseQuery() {
    // The stored PeriodHeader is asked, not the field, so Cancel with a typed but unsaved name
    // still asks.
    if (!PeriodHeader.CompanyName.isEmpty()) return true;
    return MessageDlg(QStringLiteral("基本情報が未設定の状態では、処理は正常に行われません。\r設定を行わず、この画面を閉じますか？"),
                      mtConfirmation, mbYesNo) == mrYes;
}

void TfmConfig::done(int result) {
    // Answering No keeps the window open whichever button closed it.
    if (!FormCloseQuery()) return;
    // A select-all pending for a field must not fire after the window has closed.
    SelectAllTimer.stop();
    QDialog::done(result);
}

// ---- input handling ----

bool TfmConfig::IsCompanyNumericEdit(const QObject* control) const {
    // The same eight company-page fields that line up to the right.
    for (const QLineEdit* field : {edHouNo, edSikyubi, edJikanD, edKoyRitu, edKenRitu, edKaiRitu, edNenRitu, edKknRitu}) {
        if (control == field) return true;
    }
    return false;
}

bool TfmConfig::eventFilter(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<QWidget*>(watched);
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // The numeric fields are selected when entered; the hours, the rates and the payday are checked and
    // reformatted when left.
    const bool formatted = edit != nullptr && edit != edHouNo && IsCompanyNumericEdit(edit);
    switch (event->type()) {
    case QEvent::FocusIn:
        // The select-all is delayed through SelectAllTimer and happens only while
        // Settings.AutoSelect is set.
        if (edit != nullptr && IsCompanyNumericEdit(edit) && Settings.AutoSelect) SelectAllTimer.start(edit);
        break;
    case QEvent::FocusOut: {
        // Only leaving the field counts, not another window or a pop-up taking the focus for a while.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
        if (formatted) NumericEditExit(edit);
        // Only item-name page attendance fields have their names checked on leaving.
        if (edit != nullptr && std::find(edKintai.begin(), edKintai.end(), edit) != edKintai.end()) edKintaiItemExit(edit);
        break;
    }
    case QEvent::KeyPress:
        // A key that InputKeyPress handles is consumed and never reaches the control.
        if (control != nullptr && InputKeyPress(control, static_cast<QKeyEvent*>(event))) return true;
        break;
    default:
        // Pastes by the menu or the mouse, dropped text and the input method's text.
        if (edit != nullptr && IsCompanyNumericEdit(edit) && FilterCheckedEntry(edit, event, CharacterCheck(edit), Settings.InputOverN)) {
            return true;
        }
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TfmConfig::NumericEditExit(QLineEdit* field) {
    double value = 0;
    try {
        // On a failed conversion the message is shown and value stays 0, so the field is rewritten
        // as zero.
        value = ParseNumber(ValidateNumericEdit(field));
    } catch (const EConvertError& error) {
        MessageDlg(error.text(), mtError, mbOK);
    }
    const int tag = EditTag(field);
    // The tag gives the format, e.g. payday tag 20 gives FormatFixed(2, 0) and a rate's 63 gives
    // FormatFixed(6, 3).
    field->setText(field == edJikanD ? FormatHours(value).mid(1) : FormatFixed(tag / 10, tag % 10, value));
    // A new health rate also refreshes the indication below it.
    if (field == edKenRitu) ShowLevyIndication(value);
}

bool TfmConfig::InputKeyPress(QWidget* control, QKeyEvent* key) {
    // Enter moves to the next field like Tab on every filtered control, check boxes and radio
    // buttons included.
    if (IsEnterKey(key)) {
        focusNextChild();
        return true;
    }
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (edit == nullptr) return false;
    // Ctrl+Delete clearing applies only on the company page.
    if (tsKihon->isAncestorOf(edit) && ClearOnCtrlDelete(edit, key)) return true;
    if (!IsCompanyNumericEdit(edit)) return false;
    return FilterCheckedEntry(edit, key, CharacterCheck(edit), Settings.InputOverN);
}

TCharacterCheck TfmConfig::CharacterCheck(const QLineEdit* edit) const {
    // Digits always pass; the point is refused only for tag 20 (corporate number, payday) and the
    // colon allowed only in hours per day, e.g. edKoyRitu takes digits and '.', edJikanD also ':'.
    const bool point = EditTag(edit) != 20;
    const bool colon = edit == edJikanD;
    return [point, colon](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (point && c == QLatin1Char('.')) ||
               (colon && c == QLatin1Char(':'));
    };
}
