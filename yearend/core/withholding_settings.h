#pragma once
// The year-end program's options, kept in [Option] of the settings file that both programs share.

#include "shared/core/common_settings.h"

#include <QString>

class TIniFile;

// How the postal code of an entry form finds its address.
enum TYubinLookup {
    ylNone = 0,
    ylInputMethod = 1,  // the input method's postal-code dictionary
    ylYubinFile = 2,    // the postal-code file "YubinNo.dat" in the data folder
};

// The entry options and the print position corrections are the keys that the payroll program reads too
// (TSharedOptions).
struct TWithholdingSettings : TSharedOptions {
    QString Syubetu = QStringLiteral("給与･賞与");  // 種別 printed on the withholding slips
    bool PrintLine = true;    // print the dashed cut guide lines between slip copies
    bool HasuuCut = true;     // round the year-end tax down to whole 100 yen
    int YubinDat = ylNone;    // TYubinLookup
};

extern TWithholdingSettings WithholdingSettings;

// Fills the record from [Option]; a missing file or key gives the field's default. The position corrections
// are stored in tenths of a millimetre.
void LoadWithholdingSettings(const TIniFile& ini, TWithholdingSettings& settings);

// Writes what the settings window confirms: Syubetu, YubinDat, AutoSelect, InputOverN, PrintLine and HasuuCut
// (the position corrections are the print dialog's), in one update of the file: false when the settings file
// cannot be written, and then none is.
bool StoreWithholdingSettings(TIniFile& ini, const TWithholdingSettings& settings);

// The look-up kind as the settings window keeps it: 1 and 2 stay, any other value becomes 0.
int KnownYubinLookup(int value);
