#include "payroll/core/periods/period_selection.h"

#include "payroll/core/main_window/main_window_logic.h"
#include "platform/core/cp932.h"
#include "platform/core/era.h"
#include "platform/core/ini_file.h"
#include "shared/core/year_file.h"

#include <QFileInfo>

#include <cstring>

namespace {

const QString Option = QStringLiteral("Option");

QString PrefixBytes(const QString& text, int from, int count) {
    return cp932::decode(cp932::encode(text).mid(from, count));
}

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
    for (int slot = 1; slot <= SlotCount; ++slot) Employees[slot].Remarks.length = 0;
}

// The month of a reference entry: bytes 9 and 10.
int MonthOfEntry(const QString& entry) {
    return PrefixBytes(entry, 8, 2).trimmed().toInt();
}

}  // namespace

QString YearPrefix(const QString& text) {
    return PrefixBytes(text, 0, 8);
}

QString EraOfYearPrefix(const QString& text) {
    return PrefixBytes(text, 0, 4);
}

int YearOfYearPrefix(const QString& text) {
    return PrefixBytes(text, 4, 2).toInt();
}

QStringList ExistingYearFileNames() {
    QStringList names;
    auto addExisting = [&names](const QString& era, int first, int last) {
        for (int year = first; year <= last; ++year) {
            const QString name = YearDataFileName(era, year);
            if (QFileInfo::exists(DataFolder + name)) names << name;
        }
    };
    addExisting(EraNames[0], 16, HeiseiLastYear);
    if (EraNames[1] != EraNames[0]) addExisting(EraNames[1], 2, 20);
    return names;
}

void ReadSelectionHeaders(const QString& path, TYearFileHeader& header, Array1<TPeriodHeader, 12>& monthHeaders) {
    header = ReadYearFileHeader(path);
    for (int month = 1; month <= 12; ++month) monthHeaders[month] = ReadPeriodHeader(path, month);
}

void ReadRoundingSettings(const TIniFile& ini, bool bonus) {
    Settings.HasuuSik = ini.ReadInteger(Option, QStringLiteral("HasuuSik"), 1);
    Settings.HasuuGen = ini.ReadInteger(Option, QStringLiteral("HasuuGen"), 0);
    Settings.HasuuKou = ini.ReadInteger(Option, QStringLiteral("HasuuKou"), 0);
    if (!bonus) return;
    Settings.HasuuSik = ini.ReadInteger(Option, QStringLiteral("HasuuSikS"), Settings.HasuuSik);
    Settings.HasuuGen = ini.ReadInteger(Option, QStringLiteral("HasuuGenS"), Settings.HasuuGen);
    Settings.HasuuKou = ini.ReadInteger(Option, QStringLiteral("HasuuKouS"), Settings.HasuuKou);
}

void LoadPeriodData(const QString& path, int period) {
    LoadPeriodRecords(*ReadPeriodBlock(path, period));
}

TDateRefusal BonusDateRefusal(int month, int day) {
    return DateRefusal(QStringLiteral("支給"), OpenDataCalendarYear(), month, day);
}

TCarryOverSource ChooseCarryOverSource(int period) {
    const QString previousYear = PrevYearDataFileName();
    if (period == 1) {
        if (QFileInfo::exists(previousYear)) return {previousYear, 12, ReadYearFileHeader(previousYear).HasData[12]};
        return {};
    }
    if (IsBonusPeriod(period)) {
        for (int month = 12; month >= 1; --month) {
            if (YearHeader.HasData[month]) return {CurrentSel.Path, month, true};
        }
        if (YearHeader.BonusMonth[period - 12] == 1 && QFileInfo::exists(previousYear) &&
            ReadYearFileHeader(previousYear).HasData[12]) {
            return {previousYear, 12, true};
        }
        return {};
    }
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
    bool carried = source.HoldsData || !PeriodHeader.CompanyName.isEmpty();
    if (carried && !IsBonusPeriod(period)) {
        for (int month = period; month <= 12; ++month) {
            if (YearHeader.HasData[month]) start.NewerDataExists = true;
        }
        if (start.NewerDataExists) {
            ZeroHeaderAndEmployees();
            carried = false;
        }
    }
    ZeroAttendanceAndAmounts();
    start.NeedsReference = !carried;
    return start;
}

void SetUpNewMonth(int period) {
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (Employees[slot].Id.isEmpty() || Employees[slot].PayType != 1) continue;
        Attendance[slot].Value[atWorkDays] = PeriodHeader.ScheduledDays;
        Attendance[slot].Value[atWorkedHours] = PeriodHeader.ScheduledHours;
    }
    for (int slot = 1; slot <= SlotCount; ++slot) {
        const double left = ReadPrevPaidLeaveLeft(period - 1, Employees[slot].Id.text());
        if (left != NoPaidLeaveLeft) {
            Attendance[slot].Value[atPaidLeaveLeft] = left - Attendance[slot].Value[atPaidLeaveDays];
        }
    }
}

double ReadPrevPaidLeaveLeft(int month, const QString& id) {
    if (id.isEmpty()) return NoPaidLeaveLeft;
    const TEmployeeInMonth found = ReadEmployeeInMonth(month, id);
    return found.Slot == 0 ? NoPaidLeaveLeft : found.Block->Attendance[found.Slot].Value[atPaidLeaveLeft];
}

QStringList ReferenceEntries() {
    QStringList entries;
    for (const QString& name : ExistingYearFileNames()) {
        const TYearFileHeader header = ReadYearFileHeader(DataFolder + name);
        for (int month = 1; month <= 12; ++month) {
            if (header.HasData[month]) entries << QStringLiteral("%1%2月分給与").arg(YearPrefix(name)).arg(month, 2);
        }
    }
    return entries;
}

int ReferencePreselection(const QStringList& entries, const QString& era, int year, int period) {
    int selected = static_cast<int>(entries.size()) - 1;
    const QString key = QStringLiteral("%1%2年").arg(era).arg(year, 2, 10, QLatin1Char('0'));
    for (int i = 0; i < entries.size(); ++i) {
        if (YearPrefix(entries[i]) != key) continue;
        if (MonthOfEntry(entries[i]) > period) break;
        selected = i;
    }
    return selected;
}

bool LoadReferenceEntry(const QString& entry) {
    const QString path = DataFolder + YearPrefix(entry) + QStringLiteral("給与･賞与.dat");
    TakeHeaderAndEmployees(path, MonthOfEntry(entry));
    ZeroAttendanceAndAmounts();
    return !PeriodHeader.CompanyName.isEmpty();
}

void ErasePeriod(const QString& path, int period) {
    // Memory changes only once the file holds the erase: a failed write leaves the period as it was.
    TYearFileHeader header = YearHeader;
    header.HasData[period] = false;
    if (IsBonusPeriod(period)) {
        header.BonusMonth[period - 12] = 0;
        header.BonusDay[period - 12] = 0;
    }
    QByteArray image = ReadYearFileImage(path);
    StoreYearHeader(image, header);
    ZeroPeriodBlock(image, period);
    WriteYearFileImage(path, image);
    YearHeader = header;
    ClearPeriodRecords();
}

QString NewYearFileRefusal(const QString& era, int year) {
    if (year <= 1) return QStringLiteral("年の入力エラー(0以下または元年は不可)");
    if (QFileInfo::exists(DataFolder + YearDataFileName(era, year))) {
        return QStringLiteral("入力された年のデータは存在します。");
    }
    return QString();
}
