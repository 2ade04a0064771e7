#pragma once
// The slips of the years up to 平成27 (500-byte records): one copy of the four-up sheet.

class TPrintEngine;

// copy 1 税務署提出用, 2 受給者交付用, 3 and 4 市区町村提出用 (給与支払報告書). Slot 0 draws nothing.
void PrintGensenSlipOld(TPrintEngine& e, int slot, int copy);
