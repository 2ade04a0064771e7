/*
 * Reads the [Option] section of the settings file into the common settings record and the shared
 * options, and writes the keys of the settings window back. LoadCommonSettings starts from a
 * default-constructed record, so a missing key gives that field's initial value. It then reads
 * both rounding sets and puts the month's set in force. StoreCommonSettings queues its keys in one
 * list and hands the list to the ini file in a single write. The free-item flags travel as one
 * text of '1' and '0' characters, one per item.
 */
#include "shared/core/common_settings.h"

#include "platform/core/ini_file.h"
#include "shared/core/period_data.h"

#include <cmath>

namespace {

// The section of every key that this file reads or writes.
const QString Option = QStringLiteral("Option");

// The [Option] key of display label n is LabelKeys[n - 1].
const char* const LabelKeys[ItemLabelCount] = {
    "inSyoNisu", "inSyuNisu", "inYukNisu", "inKekNisu", "inKyuNisu", "inTokNisu", "inSyoJikn", "inJitJikn",
    "inFutZan", "inSinZan", "inKyuZanF", "inKyuZanS", "inCikoSuu", "inCikoJik", "inYukZan", "inKihon",
    "inYakuTea", "inFamiTea", "inFutuTea", "inSinTea", "inKyFuTea", "inKySnTea", "inTuukin0", "inTuukin1",
    "inKekKojo", "inChiKojo", "FixTeate1", "FixTeate2", "FixTeate3", "VarTeate1", "VarTeate2", "VarTeate3",
    "FixKoujo1", "FixKoujo2", "FixKoujo3", "VarKoujo1", "VarKoujo2", "VarKoujo3", "Sonota1", "Sonota2",
    "Sonota3",
};


// n runs 1..ItemLabelCount, the size of LabelKeys; LoadCommonSettings asks for every n except 16.
QString LabelKey(int n) {
    return QString::fromLatin1(LabelKeys[n - 1]);
}

// One character per free item; "1" sets the flag, anything else or a missing character clears it.
void SplitFlags(const QString& text, Array1<bool, FreeItemCount>& flags) {
    // Flags are 1-based: the text "101" sets items 1 and 3, and clears item 2 and items 4..12,
    // which the text does not reach.
    for (int i = 1; i <= FreeItemCount; ++i) flags[i] = i <= text.size() && text[i - 1] == QLatin1Char('1');
}

// A correction key in millimetres: the default when the key holds no whole number of tenths within the range.
double ReadPrintCorrection(const TIniFile& ini, const QString& key, double defaultValue) {
    // The key holds whole tenths, so 15 gives 1.5 mm, while 3000 gives 300 mm, which is out of
    // range and yields the default. A missing key gives qRound(default × 10) / 10.
    const double millimetres = ini.ReadInteger(Option, key, qRound(defaultValue * 10)) / 10.0;
    return IsPrintCorrection(millimetres) ? millimetres : defaultValue;
}

QString JoinFlags(const Array1<bool, FreeItemCount>& flags) {
    QString text;
    for (int i = 1; i <= FreeItemCount; ++i) text += flags[i] ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

}  // namespace

// NaN and the infinities fail isfinite; the bound is inclusive, so ±297 passes.
bool IsPrintCorrection(double millimetres) {
    return std::isfinite(millimetres) && std::fabs(millimetres) <= LargestPrintCorrection;
}

void LoadSharedOptions(const TIniFile& ini, TSharedOptions& options) {
    const TSharedOptions defaults;
    options.PrAdjustV = ReadPrintCorrection(ini, QStringLiteral("PrAdjustV"), defaults.PrAdjustV);
    options.PrAdjustH = ReadPrintCorrection(ini, QStringLiteral("PrAdjustH"), defaults.PrAdjustH);
    options.AutoSelect = ini.ReadBool(Option, QStringLiteral("AutoSelect"), defaults.AutoSelect);
    options.InputOverN = ini.ReadBool(Option, QStringLiteral("InputOverN"), defaults.InputOverN);
}

// Labels start as their fixed names, and free items 1..6 start with both flags set while items
// 7..12 start cleared.
TCommonSettings::TCommonSettings() {
    for (int n = 1; n <= ItemLabelCount; ++n) ItemLabels[n] = FixedItemName(n);
    for (int i = 1; i <= FreeItemCount; ++i) {
        Kazei[i] = i <= 6;
        Syaho[i] = i <= 6;
    }
}

void LoadCommonSettings(const TIniFile& ini, TCommonSettings& settings) {
    const TCommonSettings defaults;
    settings.CorpName = ini.ReadString(Option, QStringLiteral("CorpName"), defaults.CorpName);
    for (int n = 1; n <= ItemLabelCount; ++n) {
        // Label 16 keeps its fixed name whatever the file holds; any other label falls back to its
        // fixed name.
        settings.ItemLabels[n] = n == BasicPayLabel ? FixedItemName(n) : ini.ReadString(Option, LabelKey(n), FixedItemName(n));
    }
    settings.TokuSyoyo = ini.ReadString(Option, QStringLiteral("TokuSyoyo"), defaults.TokuSyoyo);
    SplitFlags(ini.ReadString(Option, QStringLiteral("Kazei"), JoinFlags(defaults.Kazei)), settings.Kazei);
    SplitFlags(ini.ReadString(Option, QStringLiteral("Syaho"), JoinFlags(defaults.Syaho)), settings.Syaho);
    // The order is required: PutRoundingInForce copies from MonthRounding, which LoadRoundingModes
    // must fill first. After a load, the month's modes are in force.
    LoadRoundingModes(ini, settings);
    PutRoundingInForce(settings, false);
    settings.FormType = ini.ReadInteger(Option, QStringLiteral("FormType"), defaults.FormType);
    // A form type outside 0..PayslipFormTypeCount - 1 falls back to the default 3.
    if (settings.FormType < 0 || settings.FormType >= PayslipFormTypeCount) settings.FormType = defaults.FormType;
    settings.TimeStyle = ini.ReadInteger(Option, QStringLiteral("TimeStyle"), defaults.TimeStyle);
    // Fills the TSharedOptions base of this same record.
    LoadSharedOptions(ini, settings);
    settings.PrnRuikei = ini.ReadBool(Option, QStringLiteral("PrnRuikei"), defaults.PrnRuikei);
    settings.Use2kSatu = ini.ReadBool(Option, QStringLiteral("Use2kSatu"), defaults.Use2kSatu);
    settings.Jitudou = ini.ReadBool(Option, QStringLiteral("Jitudou"), defaults.Jitudou);
}

void LoadRoundingModes(const TIniFile& ini, TCommonSettings& settings) {
    // suffix "" names a month's keys, "S" a bonus period's.
    auto read = [&ini](const QString& suffix, const TRoundingModes& missing) {
        return TRoundingModes{ini.ReadInteger(Option, QStringLiteral("HasuuSik") + suffix, missing.HasuuSik),
                              ini.ReadInteger(Option, QStringLiteral("HasuuGen") + suffix, missing.HasuuGen),
                              ini.ReadInteger(Option, QStringLiteral("HasuuKou") + suffix, missing.HasuuKou)};
    };
    settings.MonthRounding = read(QString(), TRoundingModes());
    // The bonus keys fall back to the month's values just read: a file holding only HasuuSik=2
    // gives 2 for both sets.
    settings.BonusRounding = read(QStringLiteral("S"), settings.MonthRounding);
}

// The modes stay in force until the next call.
void PutRoundingInForce(TCommonSettings& settings, bool bonus) {
    const TRoundingModes& modes = bonus ? settings.BonusRounding : settings.MonthRounding;
    settings.HasuuSik = modes.HasuuSik;
    settings.HasuuGen = modes.HasuuGen;
    settings.HasuuKou = modes.HasuuKou;
}

bool StoreCommonSettings(TIniFile& ini, const TCommonSettings& settings, double defJikanD) {
    QList<TIniFile::TValue> values;
    auto write = [&](const QString& key, const QString& value) { values.append({key, value}); };
    // Labels are kept inside double quotes, so that their blanks survive.
    auto writeLabel = [&](int n) { values.append({LabelKey(n), settings.ItemLabels[n], true}); };
    auto writeInteger = [&](const QString& key, int value) { write(key, QString::number(value)); };
    auto writeBool = [&](const QString& key, bool value) { writeInteger(key, value ? 1 : 0); };

    // Two decimals, so 7.5 hours per day is written as "7.50".
    write(QStringLiteral("DefJikanD"), QString::asprintf("%.2f", defJikanD));
    write(QStringLiteral("CorpName"), settings.CorpName);
    for (int n = FixedAllowance1Label; n <= ItemLabelCount; ++n) writeLabel(n);
    write(QStringLiteral("TokuSyoyo"), settings.TokuSyoyo);
    write(QStringLiteral("Kazei"), JoinFlags(settings.Kazei));
    write(QStringLiteral("Syaho"), JoinFlags(settings.Syaho));
    for (int n = FirstAttendanceLabel; n < FixedAllowance1Label; ++n) writeLabel(n);
    writeInteger(QStringLiteral("TimeStyle"), settings.TimeStyle);
    // These are the modes in force, written under the month's keys; the bonus keys (suffix "S"),
    // FormType and the shared options are never written here.
    writeInteger(QStringLiteral("HasuuSik"), settings.HasuuSik);
    writeInteger(QStringLiteral("HasuuGen"), settings.HasuuGen);
    writeInteger(QStringLiteral("HasuuKou"), settings.HasuuKou);
    writeBool(QStringLiteral("PrnRuikei"), settings.PrnRuikei);
    writeBool(QStringLiteral("Use2kSatu"), settings.Use2kSatu);
    writeBool(QStringLiteral("Jitudou"), settings.Jitudou);
    // Nothing reaches the file before this single call, whose result is returned as it stands.
    return ini.WriteStrings(Option, values);
}
