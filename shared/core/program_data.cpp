/*
 * Fills the process-wide folders and era data at start-up; IniFilePath must be set beforehand, and
 * EraNames are derived before TodayEra, which reads them.
 */
#include "shared/core/program_data.h"

#include "platform/core/ini_file.h"
#include "shared/core/period_data.h"

#include <QFileInfo>

void SetUpProgramData(const TProgramData& data) {
    ProgramFolder = data.ProgramFolder;
    DataFolder = DataFolderOf(IniFilePath);
    DeriveEraNames(data.Today, data.SinGengou);
    TodayEra = TodayEraOf(data.Today);
}

QString DataFolderOf(const QString& iniFilePath) {
    return QFileInfo(iniFilePath).path() + QStringLiteral("/Data/");
}

QString ReadSinGengou(const TIniFile& ini) {
    return ini.ReadString(QStringLiteral("Option"), QStringLiteral("SinGengou"), QString());
}
