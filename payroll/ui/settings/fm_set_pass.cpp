/*
 * Builds the password window and writes the start-up password to the settings file. Each time the
 * program shows the window, both fields are cleared and the first takes focus. OK runs its checks
 * in order: both entries must match, CanKeepPassword must accept the text, and the user must
 * answer Yes. Only then is the text stored through StorePassword in the file at IniFilePath. The
 * same entry left empty in both fields clears the password instead of setting one. The window
 * closes with mrOk only after a successful write; a mismatch, a refused character, a No answer or
 * a failed write keeps it open.
 */
#include "payroll/ui/settings/fm_set_pass.h"

#include "payroll/core/settings/config_logic.h"
#include "platform/core/ini_file.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/password.h"
#include "shared/core/period_data.h"
#include "shared/core/settings_folder.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfmSetPass* fmSetPass = nullptr;

namespace {

QLineEdit* PasswordField(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    // Input methods are switched off, so keystrokes enter characters directly instead of through
    // composition.
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    return field;
}

}  // namespace

TfmSetPass::TfmSetPass(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fmSetPass"));
    setWindowTitle(QStringLiteral("パスワード設定"));

    edPass1 = PasswordField(this, "edPass1");
    edPass2 = PasswordField(this, "edPass2");
    btOk = new QPushButton(QStringLiteral("パスワード設定"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    // As the default button, OK is pressed by Enter in either field.
    btOk->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    // Cancel is not auto-default, so it never takes over the Enter key when it has focus.
    btCancel->setAutoDefault(false);
    connect(btOk, &QPushButton::clicked, this, &TfmSetPass::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &TfmSetPass::btCancelClick);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("パスワード設定入力"), edPass1);
    fields->addRow(QStringLiteral("パスワード確認入力"), edPass2);
    auto* note = new QLabel(QStringLiteral("パスワードを忘れてしまいますと、ソフトを起動する\n"
                                           "事が出来なくなってしまいますので御注意下さい。"),
                            this);
    note->setObjectName(QStringLiteral("lbNote"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(note);
    layout->addLayout(buttons);
    // The size is fixed from the layout's size hint, so the window cannot be resized.
    setFixedSize(sizeHint());
}

int TfmSetPass::ShowModal() {
    return exec();
}

void TfmSetPass::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();  // not when the window comes back from being minimised
}

void TfmSetPass::FormShow() {
    edPass1->clear();
    edPass2->clear();
    edPass1->setFocus();
}

void TfmSetPass::btOkClick() {
    const QString password = edPass1->text();
    // The mismatch test comes first, so nothing is checked or written until both entries agree.
    if (password != edPass2->text()) {
        MessageDlg(QStringLiteral("パスワードの設定入力と確認入力が異なっています。"), mtError, mbOK);
        return;
    }
    if (!CanKeepPassword(password)) {
        MessageDlg(PasswordHasUnusableCharacters, mtError, mbOK);
        return;
    }
    // Two empty entries mean clearing; the question and both messages follow from this flag.
    const bool setting = !password.isEmpty();
    const QString question =
        setting ? QStringLiteral("パスワードを設定しますか？") : QStringLiteral("パスワード設定を解除しますか？");
    if (MessageDlg(question, mtConfirmation, mbYesNo) != mrYes) return;
    // The settings file is opened afresh on each confirmed OK.
    TIniFile ini(IniFilePath);
    if (!StorePassword(ini, password)) {
        // The password in force stays as it was; the window stays open.
        MessageDlg(SettingsWriteFailureText(ini), mtError, mbOK);
        return;
    }
    MessageDlg(setting ? QStringLiteral("パスワードを設定しました。") : QStringLiteral("パスワード設定を解除しました。"),
               mtInformation, mbOK);
    // This is reached only after the write succeeded.
    done(mrOk);
}

void TfmSetPass::btCancelClick() {
    done(mrCancel);
}

// Escape and the close box close with mrCancel, like the Cancel button.
void TfmSetPass::reject() {
    btCancelClick();
}
