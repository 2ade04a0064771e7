/*
 * Computes what the main window needs without widgets. It names and creates today's yearly file
 * and words the refusals for a held year-end lock. It reads bonus months and days from the yearly
 * header and words the open period and caption from CurrentSel. It compares the in-memory period
 * records with their stored block byte for byte, and reads and writes the window placement in
 * [Window].
 */
#include "payroll/core/main_window/main_window_logic.h"

#include "platform/core/era.h"
#include "platform/core/ini_file.h"
#include "shared/core/settings_folder.h"
#include "shared/core/year_file.h"

#include <QFileInfo>

#include <cstring>

namespace {

const QString WindowSection = QStringLiteral("Window");

template <typename T>
bool differs(const T& a, const T& b) {
    // Compares raw bytes, not fields: values equal field by field but with different unused bytes
    // count as different, which is why string tails are zeroed before comparing.
    return std::memcmp(&a, &b, sizeof(T)) != 0;
}

// A copy of an employee without the unused bytes of the string fields that the comparison ignores.
TEmployeeRecord withoutStringTails(TEmployeeRecord e) {
    // Only these string fields are cleared; any other field is compared with all its bytes.
    e.Name.zeroTail();
    e.Kana.zeroTail();
    e.Department.zeroTail();
    e.Code.zeroTail();
    e.BankName.zeroTail();
    e.BankKana.zeroTail();
    e.BranchName.zeroTail();
    e.BranchKana.zeroTail();
    e.AccountNumber.zeroTail();
    return e;
}

}  // namespace

QString CurrentYearDataFileName(const QDate& today, const TEraInfo& todayEra) {
    // Chosen by calendar year, not date, so every day of that year, before or after the era
    // change, gets the Heisei file, and todayEra is not read.
    if (today.year() == EraToYear(eiHeisei, HeiseiLastYear)) return YearDataFileName(EraNames[0], HeiseiLastYear);
    return YearDataFileName(todayEra.Era, todayEra.YearText.toInt());
}

void CreateYearDataFile(const QString& path) {
    // An existing file is left as it is, and the in-memory header and records are not cleared
    // either.
    if (QFileInfo::exists(path)) return;
    std::memset(&YearHeader, 0, sizeof YearHeader);
    ClearPeriodRecords();
    CreateYearDataImage(path);
}

QString YearEndRunningRefusal(const QString& what) {
    // %1, the year-end title, appears twice; %2 is the refused step.
    return QStringLiteral("%1が起動しています。\r%1を終了してから%2して下さい。").arg(YearEndTitle, what);
}

QString YearEndLockRefusal(TLockOutcome outcome, const QString& lockPath, const QString& what) {
    switch (outcome) {
    case TLockOutcome::Taken:
        return QString();
    case TLockOutcome::Held:
        return YearEndRunningRefusal(what);
    case TLockOutcome::Unusable:
        // Unusable leaves the switch, so it, and any value outside the three, gets the
        // unusable-lock message.
        break;
    }
    return UnusableLockFileMessage(lockPath);
}

int BonusMonth(const TYearFileHeader& header, int period) {
    // Example: period 13 gives bonus 1 and reads header.BonusMonth[1].
    return IsBonusPeriod(period) ? header.BonusMonth[BonusOfPeriod(period)] : 0;
}

int BonusDay(const TYearFileHeader& header, int period) {
    return IsBonusPeriod(period) ? header.BonusDay[BonusOfPeriod(period)] : 0;
}

int OpenPeriodMonth() {
    const int period = CurrentSel.Period;
    // Period 0 (nothing open) is neither a month nor a bonus, so BonusMonth returns 0.
    return IsMonthPeriod(period) ? period : BonusMonth(YearHeader, period);
}

QString OpenPeriodText(const QString& monthSeparator, const QString& bonusSeparator) {
    const int period = CurrentSel.Period;
    const bool bonus = IsBonusPeriod(period);
    const TEraYear shown =
        ShownEraYearOfMonth({CurrentSel.Era, CurrentSel.Year}, OpenPeriodMonth(), EraNames[0], EraNames[1]);
    // The bonus flag picks only the separator; the month pattern goes to PeriodWord for either
    // kind.
    return QStringLiteral("%1%2年").arg(shown.Era).arg(shown.Year) + (bonus ? bonusSeparator : monthSeparator) +
           PeriodWord(period, QStringLiteral("%1月分給与"));
}

QString MainWindowCaption(const QString& title) {
    return QStringLiteral("%1 【%2 %3】").arg(title, PeriodHeader.CompanyName.text(), OpenPeriodText());
}

bool OpenPeriodDiffersFrom(const QByteArray& yearFileImage) {
    const int period = CurrentSel.Period;
    const auto stored = PeriodBlockOfImage(yearFileImage, period);

    // Both sides lose the unused bytes of their strings, so text shortened before an earlier save is no change.
    TPeriodHeader header = PeriodHeader;
    TPeriodHeader storedHeader = stored->Header;
    header.CompanyName.zeroTail();
    storedHeader.CompanyName.zeroTail();
    // The stored scheduled days and hours are copied into the live copy, so they can never count
    // as a change.
    if (IsBonusPeriod(period)) {
        header.ScheduledDays = storedHeader.ScheduledDays;
        header.ScheduledHours = storedHeader.ScheduledHours;
    }
    if (differs(header, storedHeader)) return true;

    // Every slot is compared, empty ones included; the first difference ends the search.
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (differs(withoutStringTails(Employees[slot]), withoutStringTails(stored->Employees[slot])) ||
            differs(Attendance[slot], stored->Attendance[slot]) || differs(Payments[slot], stored->Payments[slot]) ||
            differs(Deductions[slot], stored->Deductions[slot])) {
            return true;
        }
    }
    return false;
}

TWindowPlacement ReadWindowPlacement(const TIniFile& ini) {
    TWindowPlacement placement;
    // A missing State key means maximized; any stored value other than wsMaximized means a normal
    // window.
    placement.Maximized = ini.ReadString(WindowSection, QStringLiteral("State"), QStringLiteral("wsMaximized")) ==
                          QLatin1String("wsMaximized");
    placement.X = ini.ReadInteger(WindowSection, QStringLiteral("Pos_X"), 0);
    placement.Y = ini.ReadInteger(WindowSection, QStringLiteral("Pos_Y"), 0);
    placement.Width = ini.ReadInteger(WindowSection, QStringLiteral("Width"), 640);
    placement.Height = ini.ReadInteger(WindowSection, QStringLiteral("Height"), 440);
    return placement;
}

bool WriteWindowPlacement(TIniFile& ini, const TWindowPlacement& placement) {
    // The && chain stops at the first failed write; keys written before it stay written.
    return ini.WriteString(WindowSection, QStringLiteral("State"),
                           placement.Maximized ? QStringLiteral("wsMaximized") : QStringLiteral("wsNormal")) &&
           ini.WriteInteger(WindowSection, QStringLiteral("Pos_X"), placement.X) &&
           ini.WriteInteger(WindowSection, QStringLiteral("Pos_Y"), placement.Y) &&
           ini.WriteInteger(WindowSection, QStringLiteral("Width"), placement.Width) &&
           ini.WriteInteger(WindowSection, QStringLiteral("Height"), placement.Height);
}
