#pragma once
// The options of the year-end program that its entry forms and calculation read ([Option] of the settings
// file), and the spouse rule of the open year.

struct TWithholdingSettings {
    bool AutoSelect = true;     // select the whole text of a numeric field on entry
    bool InputOverN = true;     // overwrite typing in numeric fields
    bool HasuuCut = true;       // round the year-end tax down to whole 100 yen
    int YubinDat = 0;           // postal-code look-up: 0 none, 1 the input method, 2 the file "YubinNo.dat"
};

extern TWithholdingSettings WithholdingSettings;

// Set when a year is loaded: the spouse special deduction of the year is typed from the employee's
// declaration (era year 30 or above, or below 20).
extern bool NewSpouseRules;
