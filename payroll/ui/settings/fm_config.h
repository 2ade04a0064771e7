#pragma once
// The common settings window "共通設定画面": the company data and insurance rates of the open period (kept in
// its period header, saved with the period by the main window) and the common settings of [Option]: the
// names of the renameable items, the third bonus's name, the flags of the free items, the rounding modes, the
// time display style and the print and calculation options, written at once on OK.

#include "payroll/core/settings/config_logic.h"
#include "shared/ui/checked_entry.h"
#include "shared/ui/numeric_edit.h"

#include <QDialog>
#include <QLineEdit>  // complete for the select-all timer's target

#include <array>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TfmConfig : public QDialog {
    Q_OBJECT
public:
    // Centres the window on the screen; Settings are read at program start, not here.
    explicit TfmConfig(QWidget* parent = nullptr);

    // mrOk when the settings were written and the period header changed; any other result leaves Settings and
    // [Option] as they were (the header may have received the rate defaults of the showing).
    int ShowModal();

    // The rates of health insurance, nursing care, welfare pension and pension fund as shown.
    std::array<double, 4> ShownRates{};
    TSelectAllTimer SelectAllTimer;

    QTabWidget* pcConfig;
    QWidget* tsKihon;     // 基本情報設定
    QWidget* tsJiyuu;     // 自由項目設定
    QWidget* tsKoumoku;   // 項目名称変更
    QWidget* tsDousa;     // 共通動作設定

    // 基本情報設定
    QLineEdit* edSyamei;      // 会社名称
    QLineEdit* edHouNo;       // 法人番号
    QCheckBox* cbHide;        // 隠す: the corporate number shows "*"
    QLineEdit* edSikyubi;     // 給与支給日
    QCheckBox* cbSikyubi;     // 入力月の翌月を支給日とする
    QLineEdit* edJikanD;      // 日労働時間数
    QRadioButton* rbJigyo;    // 一般事業所
    QRadioButton* rbIgai;     // それ以外
    QLineEdit* edKoyRitu;     // 雇用保険
    QLineEdit* edKenRitu;     // 健康保険
    QLabel* lbKenRituSien;    // whether the health rate includes the 子ども・子育て支援金
    QLineEdit* edKaiRitu;     // 介護保険
    QLineEdit* edNenRitu;     // 厚生年金
    QLineEdit* edKknRitu;     // 厚生年金基金率
    QPushButton* btSetPass;   // パスワード設定
    QPushButton* btKenRitu;   // 健康保険料率選択

    // 自由項目設定: labels 27-41 in the order 固定手当１-３, 変動手当１-３, 固定控除１-３, 変動控除１-３, その他１-３
    std::array<QLineEdit*, 15> edFreeItems;
    QLineEdit* edTokuSyoyo;   // the third bonus's name
    std::array<QCheckBox*, FreeItemCount> cbKazei;  // cbKazei0..11
    std::array<QCheckBox*, FreeItemCount> cbHoken;  // cbHoken0..11
    QPushButton* btDefault1;  // 初期状態に戻す

    // 項目名称変更
    std::array<QLineEdit*, 15> edKintai;  // edKintai01..15: labels 1-15
    std::array<QLineEdit*, 11> edSikyu;   // edSikyu01..11: labels 16-26 (01, 基本給, is disabled)
    QPushButton* btDefault2;  // 初期状態に戻す

    // 共通動作設定
    QRadioButton* rbHasuuSik1;  // 切り上げ
    QRadioButton* rbHasuuSik2;  // 四捨五入
    QRadioButton* rbHasuuKoj0;  // 切り捨て
    QRadioButton* rbHasuuKoj2;  // 四捨五入
    QRadioButton* rbTime10;     // 10進法
    QRadioButton* rbTime60;     // 60進法
    QCheckBox* cbPrnRuikei;
    QCheckBox* cbUse2kSatu;
    QCheckBox* cbJitudou;

    QPushButton* btSysSave;     // ＯＫ
    QPushButton* btCancel;      // キャンセル

    void FormShow();
    // The tab control and the window take the height of the page shown.
    void pcConfigChange();
    // The indication below the health rate of what the rate holds of the 子ども・子育て支援金.
    void ShowLevyIndication(double healthRate);
    void rbJigyoClick();
    void btKenRituClick();
    void btSetPassClick();
    // Both 初期状態に戻す buttons: the name fields of the page of sender back to the fixed names.
    void btDefault1Click(QPushButton* sender);
    // Leaving an attendance name: the rule of hours items.
    void edKintaiItemExit(QLineEdit* field);
    void btSysSaveClick();
    void btCancelClick();
    // False when the user keeps the window open (the open period has no company name yet).
    bool FormCloseQuery();

    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildCompanyPage();
    void BuildFreeItemPage();
    void BuildItemNamePage();
    void BuildBehaviourPage();
    QLineEdit* NewEdit(const char* name, int maxBytes, int tag = 0);
    void FillCompanyPage();
    void FillSettingsPages(const TCommonSettings& shown);
    // The name field of a label 1..41 (none for 16's neighbours outside the pages).
    QLineEdit* NameField(int label) const;
    TItemNames EnteredNames() const;
    // The company page's fields as values; raises EConvertError for a text that is not a number.
    TCompanyEntry EnteredCompany() const;
    TCommonSettings ChosenSettings() const;
    void ShowFieldOnPage(QWidget* page, QWidget* field);
    bool IsCompanyNumericEdit(const QObject* control) const;
    void NumericEditExit(QLineEdit* field);
    bool InputKeyPress(QWidget* control, QKeyEvent* key);
    // The characters a numeric field of the company page takes: digits, a point unless it holds a whole number,
    // and in the hours per day a colon.
    TCharacterCheck CharacterCheck(const QLineEdit* edit) const;
};

// The settings window of the running program.
extern TfmConfig* fmConfig;
