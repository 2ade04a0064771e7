#pragma once
// The common settings of the payroll program, filled from [Option] of the settings file.

#include "shared/core/records.h"

#include <QString>

class TIniFile;

constexpr int ItemLabelCount = 41;
constexpr int FreeItemCount = 12;

struct TCommonSettings {
    TCommonSettings();  // the defaults of an empty settings file

    QString CorpName = QStringLiteral("Nil");
    Array1<QString, ItemLabelCount> ItemLabels{};  // display labels; [16] is always "基本給"
    QString TokuSyoyo = QStringLiteral("特別賞与");
    Array1<bool, FreeItemCount> Kazei{};           // 課税対象 of 固定手当１..変動控除３
    Array1<bool, FreeItemCount> Syaho{};           // 社保算定対象 of the same items
    int HasuuSik = 1;
    int HasuuGen = 0;
    int HasuuKou = 0;
    int FormType = 3;
    int TimeStyle = 1;
    double PrAdjustV = 0;
    double PrAdjustH = 0;
    bool AutoSelect = true;
    bool InputOverN = true;
    bool PrnRuikei = true;
    bool Use2kSatu = true;
    bool Jitudou = true;
};

extern TCommonSettings Settings;

// The fixed name of display label n (1..41), the label a missing key gives.
QString FixedItemName(int n);

// Fills the record from [Option]; a missing file or key gives the field's default.
void LoadCommonSettings(const TIniFile& ini, TCommonSettings& settings);
// Start-up load of the process-wide Settings from the settings file (IniFilePath).
void LoadCommonSettings();

// Writes the keys that the settings window confirms: the labels (quoted, so that leading and trailing blanks
// survive), the third bonus name, the free-item flags, the rounding modes, the time style, the three print and
// calculation options, the company name and the hours per day (DefJikanD, not part of the record).
// The keys go into the file in one step: false when the settings file cannot be written, and then none is.
bool StoreCommonSettings(TIniFile& ini, const TCommonSettings& settings, double defJikanD);
