#pragma once
// The start-up password prompt of both programs.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TfmInpPass : public QDialog {
    Q_OBJECT
public:
    // storedPassword: [Option] ListFile as the program's start read it (ReadStoredPassword).
    explicit TfmInpPass(const QString& storedPassword, QWidget* parent = nullptr);

    QString Password;     // stored value of [Option] ListFile
    bool PassOk = false;  // no password is set, or the right one was entered

    QLineEdit* edPassword;
    QCheckBox* cbShowText;  // 入力内容を表示する
    QPushButton* btOk;      // the default button: Enter in the field presses it
    QPushButton* btCancel;  // Esc presses it

    void FormActivate();
    void cbShowTextClick();
    void btOkClick();
    void btCancelClick();

    // Esc and キャンセル close with mrCancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Whether the typed text is the stored password, under the wait cursor; a stored password in the earlier
    // form is then replaced by its protected form (AcceptStartupPassword).
    bool TypedPasswordMatches();
};

// The password gate of the first activation: no prompt when no password is set (storedPassword, [Option]
// ListFile as the start read it, is empty); otherwise the prompt is shown modally over base. False when the user
// cancelled it, and the program is to end.
bool AskStartupPassword(QWidget* base, const QString& storedPassword);
