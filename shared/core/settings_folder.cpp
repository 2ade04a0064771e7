#include "shared/core/settings_folder.h"

#include "platform/core/file_errors.h"
#include "platform/ui/message_dlg.h"
#include "shared/core/period_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString CannotWriteSettings = QStringLiteral("設定ファイルに書き込み出来ません。");

bool isReadOnly(const QString& path) {
    QFileInfo info(path);
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

}  // namespace

bool IsWindowsNT6() {
    IsNT6 = false;
    return IsNT6;
}

QString SettingsFolderPath() {
    return QDir::homePath() + QStringLiteral("/Korvane/TavenorHome/");
}

bool PrepareSettingsFolder() {
    bool ok = true;
    int code = 0;
    SettingsFolder = SettingsFolderPath();
    IniFilePath = SettingsFolder + QStringLiteral("Tavenor.ini");

    if (!QFileInfo::exists(SettingsFolder)) QDir().mkpath(SettingsFolder);

    if (isReadOnly(IniFilePath)) {
        MessageDlg(CannotWriteSettings, mtError, mbOK);
        ok = false;
    }
    if (ok) {
        const QString probe = SettingsFolder + QStringLiteral("Write.chk");
        code = CreateProbeFile(probe);
        if (code != 0) {
            if (code == 2 || code == 19) MessageDlg(CannotWriteSettings, mtError, mbOK);
            ok = false;
        } else {
            QFile::remove(probe);
        }
    }
    if (!ok) MessageDlg(QStringLiteral("プログラム起動不可[%1]").arg(code), mtError, mbOK);
    return ok;
}
