#include "yearend/core/withholding_settings.h"

#include "platform/core/ini_file.h"
#include "shared/core/common_settings.h"

TWithholdingSettings WithholdingSettings;

namespace {

const QString Section = QStringLiteral("Option");

}  // namespace

void LoadWithholdingSettings(const TIniFile& ini, TWithholdingSettings& settings) {
    const TWithholdingSettings defaults;
    LoadSharedOptions(ini, settings);
    settings.Syubetu = ini.ReadString(Section, QStringLiteral("Syubetu"), defaults.Syubetu);
    settings.PrintLine = ini.ReadBool(Section, QStringLiteral("PrintLine"), defaults.PrintLine);
    settings.HasuuCut = ini.ReadBool(Section, QStringLiteral("HasuuCut"), defaults.HasuuCut);
    settings.YubinDat = ini.ReadInteger(Section, QStringLiteral("YubinDat"), defaults.YubinDat);
}

bool StoreWithholdingSettings(TIniFile& ini, const TWithholdingSettings& settings) {
    return ini.WriteString(Section, QStringLiteral("Syubetu"), settings.Syubetu) &&
           ini.WriteInteger(Section, QStringLiteral("YubinDat"), settings.YubinDat) &&
           ini.WriteBool(Section, QStringLiteral("AutoSelect"), settings.AutoSelect) &&
           ini.WriteBool(Section, QStringLiteral("InputOverN"), settings.InputOverN) &&
           ini.WriteBool(Section, QStringLiteral("PrintLine"), settings.PrintLine) &&
           ini.WriteBool(Section, QStringLiteral("HasuuCut"), settings.HasuuCut);
}

int KnownYubinLookup(int value) {
    return (value == ylInputMethod || value == ylYubinFile) ? value : ylNone;
}
