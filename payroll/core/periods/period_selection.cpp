/*
 * Fills the process-wide period records (PeriodHeader, Employees, Attendance, Payments,
 * Deductions, CurrentSel, YearHeader) from the yearly files. ChoosePeriod turns the clerk's choice
 * into a TPeriodToOpen, and OpenPeriod either loads a saved block or, through StartNewPeriod and
 * ChooseCarryOverSource, takes the header and employees of an earlier block. OpenPeriod must set
 * CurrentSel and YearHeader before the carry-over runs, because the source is picked from them.
 * The reference list and LoadReferenceEntry offer another block to start from when nothing came
 * over.
 */
#include "payroll/core/periods/period_selection.h"

#include "payroll/core/main_window/main_window_logic.h"
#include "platform/core/cp932.h"
#include "platform/core/era.h"
#include "platform/core/ini_file.h"
#include "shared/core/entry.h"
#include "shared/core/year_file.h"

#include <QFileInfo>

#include <cstring>

namespace {

void ZeroHeaderAndEmployees() {
    std::memset(&PeriodHeader, 0, sizeof PeriodHeader);
    std::memset(static_cast<void*>(&Employees), 0, sizeof Employees);
}

void ZeroAttendanceAndAmounts() {
    std::memset(static_cast<void*>(&Attendance), 0, sizeof Attendance);
    std::memset(static_cast<void*>(&Payments), 0, sizeof Payments);
    std::memset(static_cast<void*>(&Deductions), 0, sizeof Deductions);
}

// The period header and the employees of a block, as a new period takes them over: remarks belong to the
// period they were written for.
void TakeHeaderAndEmployees(const QString& path, int period) {
    const auto block = ReadPeriodBlock(path, period);
    PeriodHeader = block->Header;
    Employees = block->Employees;
    // Only slots 1..SlotCount are cleared, so slot 0 keeps whatever the block held.
    for (int slot = 1; slot <= SlotCount; ++slot) Employees[slot].Remarks.length = 0;
}

// The month of a reference entry: bytes 9 and 10.
int MonthOfEntry(const QString& entry) {
    // Works on the cp932 bytes, not on characters. In "平成31年 5月分給与", 平成 and 年 take two bytes each,
    // so bytes 8 and 9 are " 5", which trims to 5. The month is padded to width 2 by
    // ReferenceEntries.
    return cp932::decode(cp932::encode(entry).mid(8, 2)).trimmed().toInt();
}

}  // namespace

QList<TEraYear> ExistingYears() {
    QList<TEraYear> years;
    auto addExisting = [&years](const QString& era, int first, int last) {
        for (int year = first; year <= last; ++year) {
            if (QFileInfo::exists(YearDataFilePath(era, year))) years.append({era, year});
        }
    };
    addExisting(EraNames[0], 16, HeiseiLastYear);
    // When both eras have the same name, the second range is skipped so no year is listed twice.
    if (EraNames[1] != EraNames[0]) addExisting(EraNames[1], 2, 20);
    return years;
}

QString NewestYearFilePath() {
    const QList<TEraYear> years = ExistingYears();
    return years.isEmpty() ? QString() : YearDataFilePath(years.last().Era, years.last().Year);
}

// An openPeriod of 0 means no period has been opened yet.
int PeriodOnShow(int openPeriod, const QDate& today) {
    return openPeriod != 0 ? openPeriod : today.month();
}

TYearOnShow ReadYearOnShow(const QString& path) {
    TYearOnShow year{path};
    year.Header = ReadYearFileHeader(path);
    for (int month = 1; month <= 12; ++month) year.MonthHeaders[month] = ReadPeriodHeader(path, month);
    return year;
}

double ReadHoursPerDay(const TIniFile& ini) {
    return ini.ReadFloat(QStringLiteral("Option"), QStringLiteral("DefJikanD"), 0.0);
}

void ReadRoundingSettings(const TIniFile& ini, bool bonus) {
    LoadRoundingModes(ini, Settings);
    PutRoundingInForce(Settings, bonus);
}

void LoadPeriodData(const QString& path, int period) {
    LoadPeriodRecords(*ReadPeriodBlock(path, period));
}

TDateRefusal BonusDateRefusal(const TEraYear& held, int month, int day) {
    return DateRefusal(QStringLiteral("支給"), CalendarYear(held.Era, held.Year), month, day);
}

TPeriodToOpen ChoosePeriod(const TYearOnShow& year, const TClerkChoice& choice) {
    TPeriodToOpen to;
    // A file name that gives no year leaves held as a default TEraYear.
    const TEraYear held = YearOfDataFileName(QFileInfo(year.Path).fileName()).value_or(TEraYear());
    const int period = choice.Period;
    // Only months are checked here. A zero in either the days or the hours refuses the choice.
    if (!IsBonusPeriod(period) && (ParseIntStripped(choice.Days) == 0 || ParseNumber(choice.Hours) == 0)) {
        to.Refusal = Settings.ItemLabels[FirstAttendanceLabel] + QStringLiteral("と時間を入力して下さい。");
        to.Field = TChoiceField::Days;
        return to;
    }
    to.Header = year.Header;
    if (IsBonusPeriod(period)) {
        const int month = ParseIntStripped(choice.BonusMonth);
        const int day = ParseIntStripped(choice.BonusDay);
        const TDateRefusal refusal = BonusDateRefusal(held, month, day);
        if (refusal.Part != TDatePart::None) {
            to.Refusal = refusal.Message;
            to.Field = refusal.Part == TDatePart::Month ? TChoiceField::BonusMonth : TChoiceField::BonusDay;
            return to;
        }
        // The payment date goes into the copied header only. year.Header stays as read until
        // OpenPeriod makes this copy YearHeader.
        to.Header.BonusMonth[BonusOfPeriod(period)] = month;
        to.Header.BonusDay[BonusOfPeriod(period)] = day;
    }
    to.Selection = {year.Path, held.Era, held.Year, period};
    to.ScheduledDays = ParseIntStripped(choice.Days);
    to.ScheduledHours = ParseNumber(choice.Hours);
    return to;
}

bool OpenPeriod(const TPeriodToOpen& to, const std::function<bool(bool newerDataExists)>& chooseReference) {
    const int period = to.Selection.Period;
    const bool bonus = IsBonusPeriod(period);
    const bool hasData = to.Header.HasData[period];
    CurrentSel = to.Selection;
    YearHeader = to.Header;
    // The rounding modes are put in force before any data is loaded.
    PutRoundingInForce(Settings, bonus);

    bool openSettings = false;
    if (hasData) {
        LoadPeriodData(CurrentSel.Path, period);
    } else {
        const TNewPeriodStart start = StartNewPeriod(period);
        // Employees that came over without the company data, or no period chosen to start from: the common
        // settings open for the company data.
        openSettings = start.NeedsReference ? !chooseReference(start.NewerDataExists) : PeriodHeader.CompanyName.isEmpty();
    }
    // This comes after the load or the carry-over, which would overwrite these header fields. It
    // also comes before SetUpNewMonth, which copies them into attendance.
    PeriodHeader.ScheduledDays = to.ScheduledDays;
    PeriodHeader.ScheduledHours = to.ScheduledHours;
    if (!hasData && !bonus) SetUpNewMonth(period);
    return openSettings;
}

TCarryOverSource ChooseCarryOverSource(int period) {
    const QString previousYear = PrevYearDataFileName();
    if (period == 1) {
        // Block 12 is returned even when December holds no data, and HoldsData records which case
        // it is.
        if (QFileInfo::exists(previousYear)) return {previousYear, 12, ReadYearFileHeader(previousYear).HasData[12]};
        return {};
    }
    if (IsBonusPeriod(period)) {
        // The search runs from December down, so the latest month with data wins.
        for (int month = 12; month >= 1; --month) {
            if (YearHeader.HasData[month]) return {CurrentSel.Path, month, true};
        }
        if (BonusMonth(YearHeader, period) == 1 && QFileInfo::exists(previousYear) &&
            ReadYearFileHeader(previousYear).HasData[12]) {
            return {previousYear, 12, true};
        }
        return {};
    }
    // For example, period 5 takes block 4, with or without data.
    return {CurrentSel.Path, period - 1, YearHeader.HasData[period - 1]};
}

TNewPeriodStart StartNewPeriod(int period) {
    const TCarryOverSource source = ChooseCarryOverSource(period);
    if (source.Block > 0) {
        TakeHeaderAndEmployees(source.Path, source.Block);
    } else {
        ZeroHeaderAndEmployees();
    }

    TNewPeriodStart start;
    // A saved source counts as carried even when its company name is empty.
    bool carried = source.HoldsData || !PeriodHeader.CompanyName.isEmpty();
    if (carried && !IsBonusPeriod(period)) {
        // The range starts at period itself, but the caller opens only a period without data, so
        // in effect only later months count.
        for (int month = period; month <= 12; ++month) {
            if (YearHeader.HasData[month]) start.NewerDataExists = true;
        }
        if (start.NewerDataExists) {
            ZeroHeaderAndEmployees();
            carried = false;
        }
    }
    // Attendance and amounts are cleared in every case, including after a carry-over.
    ZeroAttendanceAndAmounts();
    start.NeedsReference = !carried;
    return start;
}

void SetUpNewMonth(int period) {
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (!IsSlotInUse(slot) || Employees[slot].PayType != 1) continue;
        Attendance[slot].Value[atWorkDays] = PeriodHeader.ScheduledDays;
        Attendance[slot].Value[atWorkedHours] = PeriodHeader.ScheduledHours;
    }
    // Every slot is visited, used or not; an empty id yields NoPaidLeaveLeft and the slot is left
    // alone.
    for (int slot = 1; slot <= SlotCount; ++slot) {
        // For period 1 this asks for month 0, which ReadPrevPaidLeaveLeft takes from December of
        // the previous year.
        const double left = ReadPrevPaidLeaveLeft(period - 1, Employees[slot].Id.text());
        if (left != NoPaidLeaveLeft) {
            // For example, 10 days left and 0 paid-leave days (attendance was just cleared) gives
            // 10.
            Attendance[slot].Value[atPaidLeaveLeft] = left - Attendance[slot].Value[atPaidLeaveDays];
        }
    }
}

double ReadPrevPaidLeaveLeft(int month, const QString& id) {
    if (id.isEmpty()) return NoPaidLeaveLeft;
    const TEmployeeInMonth found = ReadEmployeeInMonth(month, id);
    // A Slot of 0 means no slot held the id.
    return found.Slot == 0 ? NoPaidLeaveLeft : found.Block->Attendance[found.Slot].Value[atPaidLeaveLeft];
}

QStringList ReferenceEntries() {
    QStringList entries;
    for (const TEraYear& year : ExistingYears()) {
        const TYearFileHeader header = ReadYearFileHeader(YearDataFilePath(year.Era, year.Year));
        for (int month = 1; month <= 12; ++month) {
            if (header.HasData[month]) entries << QStringLiteral("%1%2月分給与").arg(YearEntry(year.Era, year.Year)).arg(month, 2);
        }
    }
    return entries;
}

int ReferencePreselection(const QStringList& entries, const QString& era, int year, int period) {
    // Starts on the last entry, which is -1 for an empty list. It stays there when the open year
    // has no entry or its first entry is after period.
    int selected = static_cast<int>(entries.size()) - 1;
    for (int i = 0; i < entries.size(); ++i) {
        if (YearOfEntry(entries[i]) != TEraYear{era, year}) continue;
        // This relies on the year-then-month order of ReferenceEntries. With months 3, 4 and 6 and
        // period 5, the loop stops at 6 and 4 stays selected.
        if (MonthOfEntry(entries[i]) > period) break;
        selected = i;
    }
    return selected;
}

// An entry whose year cannot be read falls back to a default TEraYear path.
bool LoadReferenceEntry(const QString& entry) {
    const TEraYear year = YearOfEntry(entry).value_or(TEraYear());
    TakeHeaderAndEmployees(YearDataFilePath(year.Era, year.Year), MonthOfEntry(entry));
    ZeroAttendanceAndAmounts();
    return !PeriodHeader.CompanyName.isEmpty();
}

void ErasePeriod(TYearOnShow& year, int period) {
    // Memory changes only once the file holds the erase: a failed write leaves the period as it was.
    TYearFileHeader header = year.Header;
    header.HasData[period] = false;
    if (IsBonusPeriod(period)) {
        header.BonusMonth[BonusOfPeriod(period)] = 0;
        header.BonusDay[BonusOfPeriod(period)] = 0;
    }
    // If reading or writing raises, year.Header and the records are untouched, because every
    // change to memory comes after the write.
    QByteArray image = ReadYearFileImage(year.Path);
    StoreYearHeader(image, header);
    ZeroPeriodBlock(image, period);
    WriteYearFileImage(year.Path, image);
    year.Header = header;
    // Bonus periods have no month header to reset.
    if (!IsBonusPeriod(period)) year.MonthHeaders[period] = TPeriodHeader{};
    ClearPeriodRecords();
}

QString NewYearFileRefusal(const QString& era, int year) {
    // Era year 1 is refused along with zero and negative years.
    if (year <= 1) return QStringLiteral("年の入力エラー(0以下または元年は不可)");
    if (QFileInfo::exists(YearDataFilePath(era, year))) {
        return QStringLiteral("入力された年のデータは存在します。");
    }
    return QString();
}
