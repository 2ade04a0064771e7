/*
 * Fixes where the settings folder is, creates it when missing and proves the settings file and
 * folder can be written before the program goes on. PrepareSettingsFolder sets the shared
 * SettingsFolder and IniFilePath before any check, so they hold even when it refuses.
 */
#include "shared/core/settings_folder.h"

#include "platform/core/file_errors.h"
#include "platform/core/ini_file.h"
#include "shared/core/period_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The settings file is there but cannot be written as a file: it is read-only, a folder, or a link to a
// place that does not exist.
bool isUnwritable(const QString& path) {
    const QFileInfo info(path);
    // exists() follows the link and is false for a dangling one, so that case is caught before the
    // general test.
    if (info.isSymLink() && !info.exists()) return true;
    return info.exists() && (!info.isFile() || !(info.permissions() & QFileDevice::WriteOwner));
}

}  // namespace

QString SettingsWriteFailureText(const TIniFile& ini, const QString& message) {
    return WithReason(message, ini.WriteError());
}

bool IsWindowsNT6() {
    return false;
}

QString SettingsFolderPath() {
    return QDir::homePath() + QStringLiteral("/Korvane/TavenorHome/");
}

bool PrepareSettingsFolder(QStringList& messages) {
    bool ok = true;
    int code = 0;
    SettingsFolder = SettingsFolderPath();
    IniFilePath = SettingsFolder + QStringLiteral("Tavenor.ini");

    // The result of mkpath is not checked. A folder that could not be made shows up as a failed
    // probe below.
    if (!QFileInfo::exists(SettingsFolder)) QDir().mkpath(SettingsFolder);

    if (isUnwritable(IniFilePath)) {
        messages << CannotWriteSettingsFile;
        ok = false;
    }
    if (ok) {
        const QString probe = SettingsFolder + QStringLiteral("Write.chk");
        code = CreateProbeFile(probe);
        if (code != 0) {
            // Only codes 2 and 19 add the settings refusal. Every nonzero code adds the start
            // refusal, so code 5 gives one message and code 2 gives two.
            if (code == 2 || code == 19) messages << CannotWriteSettingsFile;
            ok = false;
        } else {
            QFile::remove(probe);
        }
    }
    // After an isUnwritable refusal the code is still 0.
    if (!ok) messages << QStringLiteral("プログラム起動不可[%1]").arg(code);
    return ok;
}
