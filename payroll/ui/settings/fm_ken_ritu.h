#pragma once
// The rate picker "健康保険料率選択": the prefectures of the shipped rate list, from which the settings window
// takes half of a rate as the employee's share of the health insurance (with the 子ども・子育て支援金 from its
// first premium month on).

#include <QDialog>

class QListWidget;
class QPushButton;

class TfmKenRitu : public QDialog {
    Q_OBJECT
public:
    // Shows the rate list that the program read at its start (HealthRateList).
    explicit TfmKenRitu(QWidget* parent = nullptr);

    int ShowModal();

    double HalfRate = 0;     // half the chosen rate in percent; valid after mrOk
    double LevyRate = 0;     // the full levy rate that the lines of the open period include (0: none)

    QListWidget* ListBox;
    QPushButton* btOk;       // Ｏ Ｋ
    QPushButton* btCancel;   // キャンセル

    void FormShow();
    void ListBoxClick();
    void btOkClick();
    void btCancelClick();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// The rate picker of the running program.
extern TfmKenRitu* fmKenRitu;
