#pragma once
// "源泉徴収データの入力" for the years of the 500-byte records (平成27 and earlier).

#include "yearend/ui/withholding_entry_form.h"

namespace yearend {

class TfmDataEdit : public TWithholdingEntryForm {
    Q_OBJECT
public:
    explicit TfmDataEdit(QWidget* parent = nullptr);

    static inline bool AutoCalcWarned = false;  // the warning before the first 自動計算 of the run

    QComboBox* cbKouHaiUmu;     // 控除対象配偶者: 有, 無, 従有, 従無
    QCheckBox* cbRoujin;        // 老人
    QLineEdit* edTekiyou[3];    // edTekiyou1-3

    void LoadRecord(int slot) override;
    void SaveRecord(int slot) override;
    int GetAutoItemNo(const QWidget* field) const override;

    void cbKafuClick(QCheckBox* clicked) override;
    void edNengappiExit(QLineEdit* part);

protected:
    void TotalPayrollResults(int slot) override;
    void CalcAdjustment(int slot) override;
    bool& AutoCalcWarningShown() override { return AutoCalcWarned; }
    Bool8& ManualFlag(int item) override;
    std::vector<TDateGroup> DateGroups() const override;
    void DateItemExit(QLineEdit* part) override;

private:
    void BuildLayout();
    TDateGroup SyuTaiDate() const;
    std::vector<std::pair<QLineEdit*, int>> AutoItemFields() const;
};

// The form of the running program.
extern TfmDataEdit* fmDataEdit;

// Shows the form modally for a slot of an old-format year; the records stay in memory.
int ExecuteDataEdit(int slot);

}  // namespace yearend
