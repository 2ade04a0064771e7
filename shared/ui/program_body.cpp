/*
 * Start-up helpers for both programs: font substitutions, the icon search path, the
 * single-instance lock and the settings folder. Each helper that can refuse the start shows its
 * own error boxes and returns false, so the caller only has to stop.
 */
#include "shared/ui/program_body.h"

#include "platform/core/lock_file.h"
#include "platform/ui/message_dlg.h"
#include "platform/ui/single_instance.h"
#include "shared/core/settings_folder.h"

#include <QFont>
#include <QIcon>

void SubstituteJapaneseFonts() {
    // Maps the ＭＳ font families that the windows ask for onto IPA fonts, so that those family
    // names resolve to an installed font.
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
}

void UseBuiltInStandardIcons() {
    // An empty list would bring back the host's folders: the one folder searched is the resource folder of
    // icon themes, which this program does not fill.
    QIcon::setThemeSearchPaths({QStringLiteral(":/icons")});
}

bool AcquireSingleInstance(SingleInstance& instance, const QString& title) {
    // Set before Acquire, so that the reporter is in place while the lock is being taken.
    SetUnusableLockFileReporter([](const QString& message) { MessageDlg(message, mtError, mbOK); });
    switch (instance.Acquire()) {
    case TLockOutcome::Taken:
        return true;
    case TLockOutcome::Unusable:
        MessageDlg(UnusableLockFileMessage(instance.LockFileName()), mtError, mbOK, title);
        return false;
    case TLockOutcome::Held:
        break;
    }
    // Held means another copy has the lock: after the notice, that copy is asked to come to the
    // front and this start ends.
    MessageDlg(title + QStringLiteral("は二重起動できません。"), mtInformation, mbOK, title);
    instance.AskRunningCopyToRaise();
    return false;
}

bool PrepareSettingsFolderOrRefuse() {
    QStringList refusal;
    if (PrepareSettingsFolder(refusal)) return true;
    for (const QString& message : refusal) MessageDlg(message, mtError, mbOK);
    return false;
}
