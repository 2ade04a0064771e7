/*
 * Loads and stores the year-end options in the [Option] section, with one global record that the
 * program shares. Loading reads the shared keys first, then four keys of its own. Storing writes
 * six keys in a single WriteStrings call.
 */
#include "yearend/core/withholding_settings.h"

#include "platform/core/ini_file.h"
#include "shared/core/common_settings.h"

TWithholdingSettings WithholdingSettings;

namespace {

const QString Section = QStringLiteral("Option");

}  // namespace

void LoadWithholdingSettings(const TIniFile& ini, TWithholdingSettings& settings) {
    // Defaults come from a fresh record, so a missing key gives the member's initial value, not
    // whatever the settings held before.
    const TWithholdingSettings defaults;
    LoadSharedOptions(ini, settings);
    settings.Syubetu = ini.ReadString(Section, QStringLiteral("Syubetu"), defaults.Syubetu);
    settings.PrintLine = ini.ReadBool(Section, QStringLiteral("PrintLine"), defaults.PrintLine);
    settings.HasuuCut = ini.ReadBool(Section, QStringLiteral("HasuuCut"), defaults.HasuuCut);
    settings.YubinDat = ini.ReadInteger(Section, QStringLiteral("YubinDat"), defaults.YubinDat);
}

bool StoreWithholdingSettings(TIniFile& ini, const TWithholdingSettings& settings) {
    // Booleans are written as "1" or "0".
    auto flag = [](bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); };
    return ini.WriteStrings(Section, {{QStringLiteral("Syubetu"), settings.Syubetu},
                                      {QStringLiteral("YubinDat"), QString::number(settings.YubinDat)},
                                      {QStringLiteral("AutoSelect"), flag(settings.AutoSelect)},
                                      {QStringLiteral("InputOverN"), flag(settings.InputOverN)},
                                      {QStringLiteral("PrintLine"), flag(settings.PrintLine)},
                                      {QStringLiteral("HasuuCut"), flag(settings.HasuuCut)}});
}

int KnownYubinLookup(int value) {
    // For example, 2 stays 2, while 5 or -1 becomes ylNone (0).
    return (value == ylInputMethod || value == ylYubinFile) ? value : ylNone;
}
