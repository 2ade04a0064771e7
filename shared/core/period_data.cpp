/*
 * Holds the process-wide records of the open pay period and the helpers around them: the 41
 * pay-item keys and their display labels, the era names, and the naming, placing and parsing of
 * yearly data files. DeriveEraNames must run before anything that reads EraNames, such as
 * TodayEraOf, CalendarYear, YearBeforeOpenYear or ResidenceEraNames.
 */
#include "shared/core/period_data.h"

#include "platform/core/cp932.h"
#include "platform/core/era.h"

#include <QDate>
#include <QStringList>

#include <cstring>
#include <limits>
#include <stdexcept>

TCurrentSelection CurrentSel;
TEraInfo TodayEra;
QString EraNames[2];
TCommonSettings Settings;
TYearFileHeader YearHeader;
TPeriodHeader PeriodHeader;
Array1<TEmployeeRecord, SlotCount> Employees;
Array1<TAttendanceRecord, SlotCount> Attendance;
Array1<TPaymentRecord, SlotCount> Payments;
Array1<TDeductionRecord, SlotCount> Deductions;
QString IniFilePath;
QString SettingsFolder;
QString DataFolder;
QString ProgramFolder;

namespace {

// The 41 labelled keys; the key of label n is ItemKeys[n - 1].
const char* const ItemKeys[ItemLabelCount] = {
    "F所定労働日数", "V出勤日数", "V有休日数", "V欠勤日数", "V休日出勤日数", "V特別休暇日数",
    "F所定労働時間", "V実働時間", "V普通残業時間", "V深夜残業時間", "V休日普通残業", "V休日深夜残業",
    "V遅刻早退回数", "V遅刻早退時間", "V有休残日数", "F基本給", "F役職手当", "F家族手当",
    "F普通残業手当", "F深夜残業手当", "F休日普通残業", "F休日深夜残業", "F非課税通勤費", "F課税通勤費",
    "F欠勤控除", "F遅刻早退控除", "F固定手当１", "F固定手当２", "F固定手当３", "V変動手当１",
    "V変動手当２", "V変動手当３", "F固定控除１", "F固定控除２", "F固定控除３", "V変動控除１",
    "V変動控除２", "V変動控除３", "Vその他１", "Vその他２", "Vその他３",
};

// What follows the year's entry (YearEntry) in a yearly file's name.
const QString YearDataFileNameEnd = QStringLiteral("給与･賞与.dat");

// True from the first calendar year of the new era on: from then the program knows the new era's name.
bool knowsNewEra(const QDate& today) {
    // Compares calendar years only, so every day of the new era's first calendar year counts, even
    // the days before its first day.
    return today.year() >= EraFirstDay(eiNewEra).year();
}

}  // namespace

const QString& LabelledItemKey(int n) {
    // Built once on first use from the UTF-8 literals; the reference returned stays valid for the
    // rest of the program.
    static const QStringList keys = [] {
        QStringList list;
        for (const char* key : ItemKeys) list << QString::fromUtf8(key);
        return list;
    }();
    return keys.at(n - 1);
}

bool IsHoursItemKey(const QString& key) {
    static constexpr AttendanceSlot HoursSlots[] = {atScheduledHours, atWorkedHours,          atNormalOvertime,
                                                    atNightOvertime,  atHolidayOvertime,      atHolidayNightOvertime,
                                                    atLatenessHours};
    // Drops the F or V prefix letter, so a key of either prefix matches by its item name.
    const QString name = key.mid(1);
    for (AttendanceSlot slot : HoursSlots) {
        if (name == FixedItemName(slot + 1)) return true;  // label n is attendance slot n - 1
    }
    return false;
}

bool IsHoursItemLabel(int n) {
    // The range check keeps the payment labels that share an item name with an hours item from
    // counting as hours.
    return n >= FirstAttendanceLabel && n <= LastAttendanceLabel && IsHoursItemKey(LabelledItemKey(n));
}

QString FixedItemName(int n) {
    return LabelledItemKey(n).mid(1);
}

void DeriveEraNames(const QDate& today, const QString& sinGengou) {
    EraNames[0] = EraName(EraFirstDay(eiHeisei));
    if (knowsNewEra(today)) {
        EraNames[1] = EraName(EraFirstDay(eiNewEra));
        if (!sinGengou.isEmpty() && !IsSinGengouRefused(today, sinGengou)) EraNames[1] = sinGengou;
    } else {
        // Before the new era is known both entries hold the first era's name, so comparing
        // EraNames[1] with EraNames[0] tells whether the new era is known; ResidenceEraNames
        // relies on this.
        EraNames[1] = EraNames[0];
    }
}

TEraInfo TodayEraOf(const QDate& today) {
    // Index 1 is chosen by the new era's first day itself, not by knowsNewEra; the era year is
    // zero-padded, so year 5 gives "05".
    return TEraInfo{EraNames[today >= EraFirstDay(eiNewEra) ? 1 : 0],
                    QStringLiteral("%1").arg(EraYear(today), 2, 10, QLatin1Char('0'))};
}

bool IsSinGengouRefused(const QDate& today, const QString& sinGengou) {
    return knowsNewEra(today) && !sinGengou.isEmpty() && !IsPlainEraName(sinGengou);
}

QString RefusedSinGengouLogText() {
    return QStringLiteral("設定ファイルの新元号名(SinGengou)が正しくないため、既定の元号名を使用");
}

int YearFilePeriodOffset(int n) {
    // Computed in 64 bits: the header takes 128 bytes and each block 118800, so n = 2 gives 128 +
    // 237600 = 237728; an n of about 18076 or more would pass the int32 range and throws instead.
    long long offset = sizeof(TYearFileHeader) + static_cast<long long>(n) * sizeof(TPeriodBlock);
    if (offset > std::numeric_limits<int32_t>::max() || offset < std::numeric_limits<int32_t>::min()) {
        throw std::overflow_error("period offset out of range");
    }
    return static_cast<int>(offset);
}

QString ItemKeyToLabel(const QString& key) {
    for (int n = 1; n <= ItemLabelCount; ++n) {
        // The prefix letter is kept and the current label from Settings, looked up by the same
        // 1-based n, replaces the item name.
        if (key == LabelledItemKey(n)) return key.left(1) + Settings.ItemLabels[n];
    }
    return key;
}

bool IsSlotInUse(int slot) {
    return !Employees[slot].Id.isEmpty();
}

bool IsEmployeeActive(const TEmployeeRecord& employee) {
    return employee.Status == 1;
}

bool IsEmployeeActive(int slot) {
    return IsEmployeeActive(Employees[slot]);
}

bool IsSlotInUseAndActive(int slot) {
    return IsSlotInUse(slot) && IsEmployeeActive(slot);
}

bool IsLegacyYearData() {
    // Only the first era's years 16..24 count; the same numbers in the new era do not.
    return CurrentSel.Era == EraNames[0] && CurrentSel.Year >= 16 && CurrentSel.Year <= 24;
}

namespace {

// A year's entry with the figures of its year: two digits, or the wildcards that stand for them.
QString entryOf(const QString& era, const QString& yearFigures) {
    return era + yearFigures + QStringLiteral("年");
}

}  // namespace

QString YearEntry(const QString& era, int year) {
    return entryOf(era, QStringLiteral("%1").arg(year, 2, 10, QLatin1Char('0')));
}

QString YearDataFileName(const QString& era, int year) {
    return YearEntry(era, year) + YearDataFileNameEnd;
}

QString YearDataFileNamePattern(const QString& era) {
    return entryOf(era, QStringLiteral("??")) + YearDataFileNameEnd;
}

QString YearDataFilePath(const QString& era, int year) {
    return DataFolder + YearDataFileName(era, year);
}

int CalendarYear(const QString& era, int eraYear) {
    return EraToYear(era == EraNames[0] ? eiHeisei : eiNewEra, eraYear);
}

int OpenDataCalendarYear() {
    return CalendarYear(CurrentSel.Era, CurrentSel.Year);
}

QStringList ResidenceEraNames() {
    // An empty name is passed while the new era is not known, since EraNames[1] then equals
    // EraNames[0].
    return EraNamesByIndex(EraNames[1] != EraNames[0] ? EraNames[1] : QString());
}

std::optional<TEraYear> YearOfEntry(const QString& text) {
    // Works on CP932 bytes, so an era name of two double-byte characters takes bytes 0..3, the
    // digits 4..5 and 年 6..7; "平成31年" gives era 平成 and year 31, and any text may follow.
    const QByteArray bytes = cp932::encode(text);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (bytes.size() < 8 || !isDigit(bytes.at(4)) || !isDigit(bytes.at(5)) ||
        bytes.mid(6, 2) != cp932::encode(QStringLiteral("年"))) {
        return std::nullopt;
    }
    return TEraYear{cp932::decode(bytes.left(4)), bytes.mid(4, 2).toInt()};
}

std::optional<TEraYear> YearOfDataFileName(const QString& name) {
    if (!name.endsWith(YearDataFileNameEnd, Qt::CaseInsensitive)) return std::nullopt;
    const QString entry = name.chopped(YearDataFileNameEnd.size());
    // The entry must be exactly 8 bytes, unlike YearOfEntry, which accepts trailing text.
    if (cp932::encode(entry).size() != 8) return std::nullopt;
    return YearOfEntry(entry);
}

bool IsYearDataFileName(const QString& name) {
    return YearOfDataFileName(name).has_value();
}

TEraYear YearBeforeOpenYear() {
    return PreviousHeldYear({CurrentSel.Era, CurrentSel.Year}, EraNames[0], EraNames[1]);
}

QString PrevYearDataFileName() {
    const TEraYear previous = YearBeforeOpenYear();
    return YearDataFilePath(previous.Era, previous.Year);
}

void ClearPeriodRecords() {
    // Cleared with memset since the records are plain byte images; every ShortString gets length
    // 0, so every slot then reads as free.
    std::memset(&PeriodHeader, 0, sizeof PeriodHeader);
    std::memset(static_cast<void*>(&Employees), 0, sizeof Employees);
    std::memset(static_cast<void*>(&Attendance), 0, sizeof Attendance);
    std::memset(static_cast<void*>(&Payments), 0, sizeof Payments);
    std::memset(static_cast<void*>(&Deductions), 0, sizeof Deductions);
}
