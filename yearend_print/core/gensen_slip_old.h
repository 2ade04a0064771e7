#pragma once
// The slips of the years up to 平成27 (500-byte records): one copy of the four-up sheet, and the refund notice
// 還付金通知書 of either record format.

class TPrintEngine;

// copy 1 税務署提出用, 2 受給者交付用, 3 and 4 市区町村提出用 (給与支払報告書). Slot 0 draws nothing.
void PrintGensenSlipOld(TPrintEngine& e, int slot, int copy);

// One refund notice at the engine's current origin; newFormat: the year keeps the 1500-byte records.
void PrintKanpukin(TPrintEngine& e, int slot, bool newFormat);

// The four figures of a refund notice: 総支給額, 徴収税額, 確定税額 and 過不足税額 (確定 − 徴収: negative when
// tax is refunded).
struct TKanpukinFigures {
    int PayTotal = 0;
    int TaxWithheld = 0;
    int AnnualTax = 0;
    int Difference = 0;
};
TKanpukinFigures KanpukinFigures(int slot, bool newFormat);
