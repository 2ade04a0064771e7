#pragma once
// "源泉徴収データの入力" for the years of the 1500-byte records: one employee's year-end data, the auto
// items with 修正ON/OFF, 自動計算, the spouse and dependants dialog and the calculator.

#include "yearend/ui/withholding_entry_form.h"

class TfmDataEdit2 : public TWithholdingEntryForm {
    Q_OBJECT
public:
    explicit TfmDataEdit2(QWidget* parent = nullptr);

    static inline bool AutoCalcWarned = false;  // the warning before the first 自動計算 of the run

    QLineEdit* edTekiyou[5];        // edTekiyou1-5
    QLineEdit* edJuKariTek;         // 住宅借入金等特別控除 適用数
    QLineEdit* edJuKariGak;         // 可能額
    QComboBox* cbKyojuG1;
    QLineEdit* edKyojuY1;
    QLineEdit* edKyojuM1;
    QLineEdit* edKyojuD1;
    QComboBox* cbKyojuG2;
    QLineEdit* edKyojuY2;
    QLineEdit* edKyojuM2;
    QLineEdit* edKyojuD2;
    QComboBox* cbJuKariKbn1;
    QComboBox* cbJuKariKbn2;
    QCheckBox* cbJuKariTok1;
    QCheckBox* cbJuKariTok2;
    QLineEdit* edJuKariZan1;
    QLineEdit* edJuKariZan2;
    QLineEdit* edKokuho;            // 国民年金保険料額
    QLineEdit* edKyosaGaku;         // 小規模企業共済掛金等
    QCheckBox* cbKouHaiAri;         // 控除対象配偶者 有
    QCheckBox* cbKouHaiJyu;         // 従有
    QCheckBox* cbKouHaiRou;         // 老人
    QLineEdit* edHikyoju;           // 非居住者である親族の数
    // The law from 令和2年分 on.
    QLineEdit* edSonotaSyotok;      // 給与所得以外の所得の見積額
    QCheckBox* cbTyouseiSinkoku;    // 所得金額調整控除申告書 handed in
    QLineEdit* edTokuSinzoku;       // 特定親族特別控除の額
    QLineEdit* edTyouseiGak;        // auto item 8 所得金額調整控除額
    QLineEdit* edKisoKoujo;         // auto item 9 基礎控除の額
    QLabel* lbChousyu;              // (所得税･徴収税額)
    QLabel* lbKafu;                 // 寡婦, the caption of 一般 and 特別 up to 令和元年分
    QPushButton* btFamily;

    void LoadRecord(int slot) override;
    void SaveRecord(int slot) override;
    int GetAutoItemNo(const QWidget* field) const override;
    void btFamilyClick();
    // Adds the new era to the residence-date era lists (the main window, once the era has begun).
    void AddNewEraName(const QString& eraName);

    void cbKafuClick(QCheckBox* clicked) override;
    void edSyuTaiExit(QLineEdit* part);
    void edSeinenExit(QLineEdit* part);
    void edKyojuu1Exit(QLineEdit* part);
    void edKyojuu2Exit(QLineEdit* part);

protected:
    void TotalPayrollResults(int slot) override;
    void CalcAdjustment(int slot) override;
    bool& AutoCalcWarningShown() override { return AutoCalcWarned; }
    Bool8& ManualFlag(int item) override;
    std::vector<TDateGroup> DateGroups() const override;
    void DateItemExit(QLineEdit* part) override;
    void InnerCountEdited(QLineEdit* inner) override;

private:
    void BuildLayout();
    void ApplyYearRules();
    bool IsLawYear() const;
    TDateGroup SyuTaiDate() const;
    TDateGroup KyojuDate1() const;
    TDateGroup KyojuDate2() const;
    // The auto item fields with their items.
    std::vector<std::pair<QLineEdit*, int>> AutoItemFields() const;
};

// The form of the running program.
extern TfmDataEdit2* fmDataEdit2;

// Shows the form modally for a slot of the current-format year; the records stay in memory.
int ExecuteDataEdit2(int slot);
