#pragma once
// The current-format 給与所得の源泉徴収票 and 給与支払報告書（個人別明細書）: one copy of one employee slot, drawn
// whole on plain paper (frame, captions and figures) at the engine's current origin, from the 1500-byte
// withholding records. From 令和2年分 the form carries 基礎控除の額 and 所得金額調整控除額 in a row under
// the insurance amounts and ひとり親 beside 寡婦; from 令和7年分 also 特定親族特別控除の額.

class TPrintEngine;

// copy: TSlipCopy. Slot 0 draws nothing.
void PrintGensenSlip(TPrintEngine& e, int slot, int copy);

// The boxes of the year's form: which of the boxes added since 令和元年分 it carries.
struct TSlipBoxes {
    bool Deductions2020 = false;       // 基礎控除の額, 所得金額調整控除額, ひとり親 in place of 寡夫 / 特別寡婦
    bool SpecificRelative = false;     // 特定親族特別控除の額
};
// The boxes of the open year (CurrentSel).
TSlipBoxes SlipBoxesOfOpenYear();
