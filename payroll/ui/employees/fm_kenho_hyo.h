#pragma once
// The grade dialog "健康保険等級表": the health-insurance grade table as a list, from which the employee
// editor takes the grade that sets the monthly premiums.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class TfmKenhoHyo : public QDialog {
    Q_OBJECT
public:
    explicit TfmKenhoHyo(QWidget* parent = nullptr);

    int SelGrade = 0;        // 1-based grade; 0 = none. In: the grade to preselect; out on OK: the chosen one.

    QListWidget* ListBox;    // one line per grade of HealthGradeTable
    QLabel* lbSelGrade;      // "選択等級：%d等級"
    QPushButton* btOk;
    QPushButton* btCancel;

    void FormShow();
    void ListBoxClick();
    void btOkClick();
    void btCancelClick();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool filled_ = false;    // placed and filled on the first show of the run
};

// The grade dialog of the running program.
extern TfmKenhoHyo* fmKenhoHyo;
