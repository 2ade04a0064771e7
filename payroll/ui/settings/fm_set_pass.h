#pragma once
// The password setting "パスワード設定": sets or clears the start-up password of both programs in
// [Option] ListFile of the settings file, in the protected form that the password prompt reads.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TfmSetPass : public QDialog {
    Q_OBJECT
public:
    explicit TfmSetPass(QWidget* parent = nullptr);

    // mrOk after the password was set or cleared.
    int ShowModal();

    QLineEdit* edPass1;      // パスワード設定入力
    QLineEdit* edPass2;      // パスワード確認入力
    QPushButton* btOk;       // パスワード設定
    QPushButton* btCancel;   // キャンセル

    void FormShow();
    void btOkClick();
    void btCancelClick();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};

// The password setting of the running program.
extern TfmSetPass* fmSetPass;
