/*
 * Keeps the payslip item layouts in three stages: the settings file, the editing buffers of the
 * four groups, and the live key tables for each pay form. ReadItemLayout or ResetItemLayout fills
 * the buffers of the groups that a layout holds. ApplyItemLayout turns each buffer row into its
 * key, or into "F" for each pay form the row is not used by, and StoreItemLayout writes the
 * buffers back after normalising each key. LoadItemLayout reads and then applies the layout of the
 * period being opened, so it overwrites any edits in the buffers. TakeItemLayoutBuffers and
 * RestoreItemLayoutBuffers copy the buffers out and back in around an edit that may be cancelled.
 */
#include "shared/core/item_layout.h"

#include "platform/core/ini_file.h"
#include "shared/core/common_settings.h"
#include "shared/core/period_data.h"

// The editing buffers, one entry per row. Read, reset and store never touch KintaiItems for the
// bonus layout, because LayoutGroups(Bonus) leaves attendance out.
std::array<TEditItems, KintaiRowCount> KintaiItems;
std::array<TEditItems, SikyuRowCount> SikyuItems;
std::array<TEditItems, KoujoRowCount> KoujoItems;
std::array<TEditItems, SonotaRowCount> SonotaItems;

// The live layouts, indexed by pay form 1..3; only ApplyItemLayout writes them.
TLayoutKeys<KintaiRowCount> KintaiLayout;
TLayoutKeys<SikyuRowCount> SikyuLayout;
TLayoutKeys<KoujoRowCount> KoujoLayout;
TLayoutKeys<SonotaRowCount> SonotaLayout;

namespace {

// The default keys of the salary layout.
const char* const KyuyoKintaiKeys[KintaiRowCount] = {
    "F所定労働日数", "V出勤日数", "V有休日数", "V欠勤日数", "V休日出勤日数", "V特別休暇日数",
    "F所定労働時間", "V実働時間", "V普通残業時間", "V深夜残業時間", "V休日普通残業", "V休日深夜残業",
    "V遅刻早退回数", "V遅刻早退時間", "F", "V有休残日数",
};
const char* const KyuyoSikyuKeys[SikyuRowCount] = {
    "F基本給", "F役職手当", "F家族手当", "F固定手当１", "F固定手当２", "F固定手当３",
    "F普通残業手当", "F深夜残業手当", "F休日普通残業", "F休日深夜残業", "F非課税通勤費", "F課税通勤費",
    "F欠勤控除", "F遅刻早退控除", "V変動手当１", "V変動手当２", "V変動手当３", "F課税支給合計",
};
const char* const KyuyoKoujoKeys[KoujoRowCount] = {
    "F健康保険料", "F介護保険料", "F厚生年金保険", "F厚生年金基金", "F雇用保険料", "F社会保険料計",
    "F社保控除後計", "F", "F所得税", "F住民税", "F固定控除１", "F固定控除２",
    "F固定控除３", "F", "V変動控除１", "V変動控除２", "V変動控除３", "F",
};
// One list of other items serves both layouts: DefaultItemKey takes it whatever the kind.
const char* const SonotaKeys[SonotaRowCount] = {"Vその他１", "Vその他２", "Vその他３"};

// The default keys of the bonus layout.
const char* const SyoyoSikyuKeys[SikyuRowCount] = {
    "V賞与", "V役員報酬", "F", "F固定手当１", "F固定手当２", "F固定手当３",
    "F", "V変動手当１", "V変動手当２", "V変動手当３", "F", "F課税支給合計",
    "F", "F", "F", "F", "F", "F",
};
// This differs from the salary deductions only at row 9, which is an empty row here.
const char* const SyoyoKoujoKeys[KoujoRowCount] = {
    "F健康保険料", "F介護保険料", "F厚生年金保険", "F厚生年金基金", "F雇用保険料", "F社会保険料計",
    "F社保控除後計", "F", "F所得税", "F", "F固定控除１", "F固定控除２",
    "F固定控除３", "F", "V変動控除１", "V変動控除２", "V変動控除３", "F",
};

// The default use strings, [pay form - 1].
const char* const KyuyoKintaiUse[PayFormCount] = {"1111111111111111", "0111110111111111", "0111110111110011"};
// Each string has one character per row, 18 here, and position r stands for row r; the entries are
// indexed by pay form minus one.
const char* const KyuyoSikyuUse[PayFormCount] = {"111000111111110001", "111000111111110001",
                                                  "111000111111100001"};
// This one deductions string serves every pay form of both layouts, as SyoyoSikyuUse serves every
// pay form of the bonus layout.
const char* const KoujoUse = "111111111100010001";
const char* const SyoyoSikyuUse = "111000100011111111";
const char* const SonotaUse = "000";

// These are the orders in which reading, resetting and storing walk the groups.
const TItemGroup SalaryGroups[] = {igKintai, igSikyu, igKoujo, igSonota};
const TItemGroup BonusGroups[] = {igSikyu, igKoujo, igSonota};

// Display labels (1-based, as Settings.ItemLabels) of the free items a group's keys are saved under.
const int SikyuFreeLabels[] = {27, 28, 29, 30, 31, 32};  // 固定手当１..３, 変動手当１..３
const int KoujoFreeLabels[] = {33, 34, 35, 36, 37, 38};  // 固定控除１..３, 変動控除１..３
const int SonotaFreeLabels[] = {39, 40, 41};             // その他１..３

QString ItemNameSection(TLayoutKind kind) {
    return kind == TLayoutKind::Salary ? QStringLiteral("KyuyoItemName") : QStringLiteral("SyoyoItemName");
}

// For example, the salary layout with pay form 2 keeps its use strings in [KyuyoKeitai2], while
// the keys of both pay forms share one ItemName section per kind.
QString KeitaiSection(TLayoutKind kind, int payForm) {
    return (kind == TLayoutKind::Salary ? QStringLiteral("KyuyoKeitai%1") : QStringLiteral("SyoyoKeitai%1"))
        .arg(payForm);
}

// The name of a group in the settings file: the use key of [..Keitai f] and the stem of the row keys.
QString GroupName(TItemGroup group) {
    switch (group) {
    case igKintai: return QStringLiteral("Kintai");
    case igSikyu: return QStringLiteral("Sikyu");
    case igKoujo: return QStringLiteral("Koujo");
    case igSonota: return QStringLiteral("Sonota");
    }
    // A value outside the four enumerators gives an empty name.
    return {};
}

// "Sikyu03": the key of a row in the ItemName section.
QString RowIdent(TItemGroup group, int row) {
    // The row is 0-based and padded to two digits: igKoujo row 9 gives "Koujo09", and row 12 gives
    // "Koujo12".
    return GroupName(group) + QStringLiteral("%1").arg(row, 2, 10, QLatin1Char('0'));
}

// Attendance has no free items, so its empty span leaves its keys untouched by NormalisedItemKey.
std::span<const int> FreeLabels(TItemGroup group) {
    switch (group) {
    case igSikyu: return SikyuFreeLabels;
    case igKoujo: return KoujoFreeLabels;
    case igSonota: return SonotaFreeLabels;
    case igKintai: break;
    }
    return {};
}

template <std::size_t Rows>
void ApplyGroup(const std::array<TEditItems, Rows>& items, TLayoutKeys<Rows>& layout) {
    for (int f = 1; f <= PayFormCount; ++f) {
        // A row not used for a pay form becomes "F", an empty row, so the table of each pay form
        // keeps all Rows positions in buffer order.
        for (std::size_t r = 0; r < Rows; ++r) layout[f][r] = items[r].Use[f] ? items[r].Key : QStringLiteral("F");
    }
}

// True when the key names an item as it stands: one of the labelled keys or a key of the default layouts.
bool IsKnownItemKey(const QString& key) {
    // The default keys include the bare "F", so an empty row counts as known and is never renamed.
    for (int n = 1; n <= ItemLabelCount; ++n) {
        if (key == LabelledItemKey(n)) return true;
    }
    for (TLayoutKind kind : {TLayoutKind::Salary, TLayoutKind::Bonus}) {
        for (TItemGroup group : LayoutGroups(kind)) {
            for (int r = 0; r < GroupRowCount(group); ++r) {
                if (key == DefaultItemKey(kind, group, r)) return true;
            }
        }
    }
    return false;
}

}  // namespace

int GroupRowCount(TItemGroup group) {
    switch (group) {
    case igKintai: return KintaiRowCount;
    case igSikyu: return SikyuRowCount;
    case igKoujo: return KoujoRowCount;
    case igSonota: return SonotaRowCount;
    }
    return 0;
}

// This is a view over the global array: writes through the span change the buffer itself.
std::span<TEditItems> EditItems(TItemGroup group) {
    switch (group) {
    case igKintai: return KintaiItems;
    case igSikyu: return SikyuItems;
    case igKoujo: return KoujoItems;
    case igSonota: return SonotaItems;
    }
    return {};
}

std::span<const TItemGroup> LayoutGroups(TLayoutKind kind) {
    if (kind == TLayoutKind::Salary) return SalaryGroups;
    return BonusGroups;
}

QString DefaultItemKey(TLayoutKind kind, TItemGroup group, int row) {
    const bool salary = kind == TLayoutKind::Salary;
    switch (group) {
    // The bonus layout has no attendance, so every attendance row defaults to "F".
    case igKintai: return salary ? QString::fromUtf8(KyuyoKintaiKeys[row]) : QStringLiteral("F");
    case igSikyu: return QString::fromUtf8(salary ? KyuyoSikyuKeys[row] : SyoyoSikyuKeys[row]);
    case igKoujo: return QString::fromUtf8(salary ? KyuyoKoujoKeys[row] : SyoyoKoujoKeys[row]);
    case igSonota: return QString::fromUtf8(SonotaKeys[row]);
    }
    return {};
}

QString DefaultUseString(TLayoutKind kind, TItemGroup group, int payForm) {
    const bool salary = kind == TLayoutKind::Salary;
    switch (group) {
    // payForm must be 1..3. The empty bonus attendance string is never indexed, because read and
    // reset walk LayoutGroups(Bonus), which skips attendance.
    case igKintai: return salary ? QString::fromLatin1(KyuyoKintaiUse[payForm - 1]) : QString();
    case igSikyu: return QString::fromLatin1(salary ? KyuyoSikyuUse[payForm - 1] : SyoyoSikyuUse);
    case igKoujo: return QString::fromLatin1(KoujoUse);
    case igSonota: return QString::fromLatin1(SonotaUse);
    }
    return {};
}

QString UseString(TItemGroup group, int payForm) {
    QString text;
    // The rows are written in buffer order, so ReadItemLayout reads the string back position by
    // position.
    for (const TEditItems& item : EditItems(group)) text += item.Use[payForm] ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

void ReadItemLayout(const TIniFile& ini, TLayoutKind kind) {
    for (TItemGroup group : LayoutGroups(kind)) {
        std::span<TEditItems> items = EditItems(group);
        for (int r = 0; r < static_cast<int>(items.size()); ++r) {
            // A missing key falls back to the default for the kind being read.
            items[r].Key = ini.ReadString(ItemNameSection(kind), RowIdent(group, r), DefaultItemKey(kind, group, r));
        }
        for (int f = 1; f <= PayFormCount; ++f) {
            const QString use =
                ini.ReadString(KeitaiSection(kind, f), GroupName(group), DefaultUseString(kind, group, f));
            for (int r = 0; r < static_cast<int>(items.size()); ++r) {
                // A string shorter than the group counts its missing rows as unused, as it does
                // any character other than '1': with "101", only rows 0 and 2 are used.
                items[r].Use[f] = r < use.size() && use[r] == QLatin1Char('1');
            }
        }
    }
}

void ResetItemLayout(TLayoutKind kind) {
    for (TItemGroup group : LayoutGroups(kind)) {
        std::span<TEditItems> items = EditItems(group);
        for (int r = 0; r < static_cast<int>(items.size()); ++r) {
            items[r].Key = DefaultItemKey(kind, group, r);
            for (int f = 1; f <= PayFormCount; ++f) {
                // The default strings have exactly the group's row count, so [r] stays in range.
                items[r].Use[f] = DefaultUseString(kind, group, f)[r] == QLatin1Char('1');
            }
        }
    }
}

void ApplyItemLayout(TLayoutKind kind) {
    if (kind == TLayoutKind::Salary) {
        ApplyGroup(KintaiItems, KintaiLayout);
    } else {
        // Only the live table is emptied; the KintaiItems buffer keeps whatever it held.
        for (auto& keys : KintaiLayout.Forms) keys.fill(QStringLiteral("F"));
    }
    ApplyGroup(SikyuItems, SikyuLayout);
    ApplyGroup(KoujoItems, KoujoLayout);
    ApplyGroup(SonotaItems, SonotaLayout);
}

bool StoreItemLayout(TIniFile& ini, TLayoutKind kind) {
    for (TItemGroup group : LayoutGroups(kind)) {
        std::span<TEditItems> items = EditItems(group);
        for (int r = 0; r < static_cast<int>(items.size()); ++r) {
            // The keys of all groups are written first, then the use strings by pay form. The
            // first failed write returns false at once, and the writes after it are never made.
            if (!ini.WriteString(ItemNameSection(kind), RowIdent(group, r), NormalisedItemKey(group, items[r].Key))) {
                return false;
            }
        }
    }
    for (int f = 1; f <= PayFormCount; ++f) {
        for (TItemGroup group : LayoutGroups(kind)) {
            if (!ini.WriteString(KeitaiSection(kind, f), GroupName(group), UseString(group, f))) return false;
        }
    }
    return true;
}

QString NormalisedItemKey(TItemGroup group, const QString& key) {
    QString result = key;
    for (int n : FreeLabels(group)) {
        // The label is compared with the key after its first character, so "F住宅手当" matches a free
        // item shown as 住宅手当. The labels are tried in order, each against the key as the earlier
        // labels left it.
        if (!IsKnownItemKey(result) && result.mid(1) == Settings.ItemLabels[n]) result = LabelledItemKey(n);
    }
    return result;
}

void LoadItemLayout(bool bonusPeriod) {
    const TLayoutKind kind = bonusPeriod ? TLayoutKind::Bonus : TLayoutKind::Salary;
    // Reading must come before applying, because the live tables are built only from the buffers
    // just filled.
    ReadItemLayout(TIniFile(IniFilePath), kind);
    ApplyItemLayout(kind);
}

TItemLayoutBuffers TakeItemLayoutBuffers() {
    // The std::arrays are copied by value, so later edits to the buffers do not reach the copy.
    return {KintaiItems, SikyuItems, KoujoItems, SonotaItems};
}

void RestoreItemLayoutBuffers(const TItemLayoutBuffers& buffers) {
    KintaiItems = buffers.Kintai;
    SikyuItems = buffers.Sikyu;
    KoujoItems = buffers.Koujo;
    SonotaItems = buffers.Sonota;
}
