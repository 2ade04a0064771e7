#pragma once
// The refund notice 還付金通知書 of either record format: one notice at the engine's current origin, its four
// figures, and the employees it goes to.

#include <QList>
#include <QStringList>

#include <cstdint>

class TPrintEngine;

// One refund notice; newFormat: the year keeps the 1500-byte records.
void PrintKanpukin(TPrintEngine& e, int slot, bool newFormat);

// The four figures of a refund notice: 総支給額, 徴収税額, 確定税額 and 過不足税額 (確定 − 徴収: negative when
// tax is refunded).
struct TKanpukinFigures {
    int PayTotal = 0;
    int TaxWithheld = 0;
    int AnnualTax = 0;
    int64_t Difference = 0;
};
TKanpukinFigures KanpukinFigures(int slot, bool newFormat);

// The employees a refund notice goes to: the chosen slots in order without those the adjustment of the open
// year left out (IsLeftOutOfAdjustment), whose names go to leftOut.
QList<int> KanpukinSlots(const QList<int>& chosen, bool newFormat, QStringList* leftOut);
