#include "shared/ui/fm_inp_pass.h"

#include "platform/core/ini_file.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/password.h"
#include "shared/core/period_data.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfmInpPass::TfmInpPass(const QString& storedPassword, QWidget* parent)
    : QDialog(parent), Password(storedPassword), PassOk(storedPassword.isEmpty()) {
    setWindowTitle(QStringLiteral("パスワード入力"));
    setObjectName(QStringLiteral("fmInpPass"));

    edPassword = new QLineEdit(this);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setEchoMode(QLineEdit::Password);
    edPassword->setAttribute(Qt::WA_InputMethodEnabled, false);
    cbShowText = new QCheckBox(QStringLiteral("入力内容を表示する"), this);
    cbShowText->setObjectName(QStringLiteral("cbShowText"));
    btOk = new QPushButton(QStringLiteral("Ｏ Ｋ"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("パスワード"), this));
    layout->addWidget(edPassword);
    layout->addWidget(cbShowText);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());

    connect(cbShowText, &QCheckBox::toggled, this, &TfmInpPass::cbShowTextClick);
    connect(btOk, &QPushButton::clicked, this, &TfmInpPass::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &TfmInpPass::btCancelClick);
}

void TfmInpPass::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormActivate();
}

void TfmInpPass::FormActivate() {
    edPassword->clear();
    // The field alone takes the focus: a button that had it, even for a moment, would stay the default one,
    // and Enter in the field would press it instead of ＯＫ.
    edPassword->setFocus();
}

void TfmInpPass::cbShowTextClick() {
    edPassword->setEchoMode(cbShowText->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
    // Changing the echo mode switches the input method back on.
    edPassword->setAttribute(Qt::WA_InputMethodEnabled, false);
}

bool TfmInpPass::TypedPasswordMatches() {
    // The check takes about a second (a second more when it replaces a password kept in the earlier form). The
    // wait cursor is shown meanwhile: the pending window messages run (the typing waits) so that it reaches the
    // screen before the check begins.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    TIniFile settings(IniFilePath);
    const bool matches = AcceptStartupPassword(settings, Password, edPassword->text());
    QApplication::restoreOverrideCursor();
    return matches;
}

void TfmInpPass::btOkClick() {
    PassOk = TypedPasswordMatches();
    if (PassOk) {
        done(mrOk);
        return;
    }
    MessageDlg(QStringLiteral("パスワードが違います"), mtError, mbOK);
    // A fresh try: the field is emptied, so that the next typing is never added unseen behind the ● to the
    // refused text, whether it follows at once or after a click into the field.
    edPassword->clear();
    edPassword->setFocus();
}

void TfmInpPass::btCancelClick() {
    reject();
}

void TfmInpPass::reject() {
    done(mrCancel);
}

bool AskStartupPassword(QWidget* base, const QString& storedPassword) {
    TfmInpPass prompt(storedPassword, base);
    if (!prompt.PassOk) prompt.exec();
    return prompt.PassOk;
}
