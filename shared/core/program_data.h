#pragma once
// The process-wide data that a start of either program sets before it makes any window: the windows only read
// them. Tests and benchmarks set them up with the same call.

#include <QDate>
#include <QString>

class TIniFile;

// What the set-up derives the data from.
struct TProgramData {
    QDate Today = QDate::currentDate();
    QString SinGengou;      // [Option] SinGengou of the settings file: the name of the new era, when not empty
    QString ProgramFolder;  // the folder of the running program (the shipped files), ending in "/"
};

// Sets ProgramFolder, DataFolder (DataFolderOf the settings file IniFilePath), EraNames as seen on the day with
// the settings' new era name (DeriveEraNames) and TodayEra.
void SetUpProgramData(const TProgramData& data = {});

// The data folder of a settings file: the folder "Data/" beside it.
QString DataFolderOf(const QString& iniFilePath);

// [Option] SinGengou of the settings file.
QString ReadSinGengou(const TIniFile& ini);
