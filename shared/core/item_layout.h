#pragma once
// The payslip item layouts: which items a payslip shows, and in which order, for each pay form, kept in the
// settings file per salary and bonus layout. The live layout built from them also lays out the rows of the
// main grid and of the detail entry form.

#include "shared/core/records.h"

#include <QString>

#include <array>
#include <cstddef>
#include <span>

class TIniFile;

constexpr int PayFormCount = 3;  // 1 月給, 2 日給, 3 時間給

constexpr int KintaiRowCount = 16;
constexpr int SikyuRowCount = 18;
constexpr int KoujoRowCount = 18;
constexpr int SonotaRowCount = 3;
// Every row that one layout can give: attendance, payments, deductions and other items.
constexpr int LayoutRowCount = KintaiRowCount + SikyuRowCount + KoujoRowCount + SonotaRowCount;

// The salary layout (months) or the bonus layout (bonus periods, without attendance).
enum class TLayoutKind { Salary, Bonus };

// The four item groups; the values are the Tags of the layout windows' grids.
enum TItemGroup { igKintai = 1, igSikyu = 2, igKoujo = 3, igSonota = 4 };

// One row of a layout being edited.
struct TEditItems {
    QString Key;                      // item key, e.g. "F固定手当１"; "F" alone is an empty row
    Array1<bool, PayFormCount> Use{}; // the row is used for pay form 1, 2, 3
};

// Editing buffers, shared by both layout windows (the bonus layout leaves KintaiItems alone).
extern std::array<TEditItems, KintaiRowCount> KintaiItems;
extern std::array<TEditItems, SikyuRowCount> SikyuItems;
extern std::array<TEditItems, KoujoRowCount> KoujoItems;
extern std::array<TEditItems, SonotaRowCount> SonotaItems;

// A copy of the four editing buffers.
struct TItemLayoutBuffers {
    std::array<TEditItems, KintaiRowCount> Kintai;
    std::array<TEditItems, SikyuRowCount> Sikyu;
    std::array<TEditItems, KoujoRowCount> Koujo;
    std::array<TEditItems, SonotaRowCount> Sonota;
};

// The live layout of one group: Layout[f][r] is the key of row r (0-based) for pay form f (1..3), the row's key
// when the row is used for that pay form, else "F".
template <std::size_t Rows>
struct TLayoutKeys {
    std::array<std::array<QString, Rows>, PayFormCount> Forms;
    std::array<QString, Rows>& operator[](int payForm) { return Forms[payForm - 1]; }
    const std::array<QString, Rows>& operator[](int payForm) const { return Forms[payForm - 1]; }
};
extern TLayoutKeys<KintaiRowCount> KintaiLayout;  // all "F" while a bonus layout is live
extern TLayoutKeys<SikyuRowCount> SikyuLayout;
extern TLayoutKeys<KoujoRowCount> KoujoLayout;
extern TLayoutKeys<SonotaRowCount> SonotaLayout;

int GroupRowCount(TItemGroup group);
// The editing buffer of a group.
std::span<TEditItems> EditItems(TItemGroup group);
// The groups that a layout holds: the bonus layout has no attendance.
std::span<const TItemGroup> LayoutGroups(TLayoutKind kind);

// The default key of a row, also the fixed row order of the ledger and the monthly list (salary layout).
QString DefaultItemKey(TLayoutKind kind, TItemGroup group, int row);
// The default use string of a group and pay form: one "1" (used) or "0" per row.
QString DefaultUseString(TLayoutKind kind, TItemGroup group, int payForm);
// The use flags of a group's buffer for one pay form as stored: one "1" or "0" per row.
QString UseString(TItemGroup group, int payForm);

// Reads a layout from its sections of the settings file into the editing buffers; missing keys give their
// defaults, a use string gives "used" only for a "1" at the row's position.
void ReadItemLayout(const TIniFile& ini, TLayoutKind kind);
// Sets the editing buffers of a layout to its defaults.
void ResetItemLayout(TLayoutKind kind);
// Builds the live layout from the editing buffers; the bonus layout empties the attendance rows.
void ApplyItemLayout(TLayoutKind kind);
// Writes the editing buffers into the layout's sections, every key under its item's fixed key (see
// NormalisedItemKey). False when the settings file cannot be written.
bool StoreItemLayout(TIniFile& ini, TLayoutKind kind);

// The key under which a row's key is saved: a key that names a renamed free item by its display name (for
// example "F住宅手当" with 固定手当１ shown as 住宅手当) becomes the item's fixed key ("F固定手当１"). A key that
// already names an item (a labelled key or a key of the default layouts) is kept as it is.
QString NormalisedItemKey(TItemGroup group, const QString& key);

// Loads the layout of a period from the settings file and makes it live: the salary layout for a month, the
// bonus layout for a bonus period. Called each time a period is opened.
void LoadItemLayout(bool bonusPeriod);

// Taking and putting back the editing buffers, so that a cancelled layout window leaves them as they were.
TItemLayoutBuffers TakeItemLayoutBuffers();
void RestoreItemLayoutBuffers(const TItemLayoutBuffers& buffers);
