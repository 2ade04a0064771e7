#include "payroll/core/periods/attendance_import.h"

#include "payroll/core/main_window/main_grid.h"
#include "payroll/core/periods/period_selection.h"
#include "platform/core/cp932.h"
#include "shared/core/entry.h"
#include "shared/core/period_data.h"
#include "shared/core/year_file.h"

#include <QFile>

#include <algorithm>

namespace {

// The attendance slot that each of the columns 2..14 fills.
constexpr std::array<AttendanceSlot, ImportedColumnCount> ColumnSlots = {
    atWorkDays,      atPaidLeaveDays,   atAbsenceDays,          atHolidayWorkDays, atSpecialLeaveDays,
    atWorkedHours,   atNormalOvertime,  atNightOvertime,        atHolidayOvertime, atHolidayNightOvertime,
    atLatenessCount, atLatenessHours,   atPaidLeaveLeft,
};
constexpr int PaidLeaveDaysColumn = 3;
constexpr int PaidLeaveLeftColumn = 14;
// A line holds at most 15 fields; the fields it leaves out are empty.
constexpr int MaxColumns = 15;
// Longer than any line of attendance figures.
constexpr qsizetype MaxLineBytes = 64 * 1024;
// Unreadable lines named in the message at most; the rest are counted.
constexpr int ListedErrors = 10;

// A line that cannot be read; what() is the reason shown after the line number (UTF-8).
class LineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString text() const { return QString::fromUtf8(what()); }
};

[[noreturn]] void fail(const QString& text) {
    throw LineError(text.toStdString());
}

bool HasControlCharacter(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// The slot of the first employee whose code is code, searching up to the first free slot; 0 when none.
int SlotOfCode(const QString& code) {
    for (int slot = 1; slot <= SlotCount && IsSlotInUse(slot); ++slot) {
        if (Employees[slot].Code.text() == code) return slot;
    }
    return 0;
}

// The figure of a column, within the range that the grid takes for its item; only 有休残日数 may be negative.
double ParseColumn(const TCsvFields& fields, int column) {
    const QString& text = fields[column];
    const int slot = ColumnSlots[column - 2];
    double value = 0;
    TCheckedText checked;
    try {
        ParseNumber(text);  // throws for what is no number at all
        checked = CheckNumericEntry(text, GridCellTag(true, Settings.ItemLabels[slot + 1]));
        // The figure the grid would keep: decimals beyond its places are cut, as when typed.
        if (checked.Message.isEmpty() && !checked.Text.isEmpty()) value = ParseHoursMinutes(checked.Text);
    } catch (const EConvertError&) {
        fail(QStringLiteral("%1列目の[%2]は数値ではありません。").arg(column).arg(text));
    }
    if (!checked.Message.isEmpty()) fail(QStringLiteral("%1列目の[%2]: %3").arg(column).arg(text, checked.Message));
    if (value < 0 && slot != atPaidLeaveLeft) fail(QStringLiteral("%1列目の[%2]はマイナスの値です。").arg(column).arg(text));
    return value;
}

// 有休残日数 of a line that leaves it empty: the previous period's figure less the days taken now, or 0
// when the previous period has no figure for the employee.
double PaidLeaveLeftFromPreviousPeriod(int slot, double daysTaken) {
    double previous = NoPaidLeaveLeft;
    try {
        previous = ReadPrevPaidLeaveLeft(CurrentSel.Period - 1, Employees[slot].Id.text());
    } catch (const YearFileError& e) {
        fail(e.text());
    }
    return previous == NoPaidLeaveLeft ? 0 : previous - daysTaken;
}

// Reads one line after the header into import.
void ReadLine(const QByteArray& bytes, int lineNumber, TAttendanceImport& import) {
    if (bytes.size() > MaxLineBytes) fail(QStringLiteral("行が長すぎます（%1バイトまで）。").arg(MaxLineBytes));
    if (!cp932::isValid(bytes)) fail(QStringLiteral("シフトJISの文字として読めない部分があります。"));
    const TCsvLine split = SplitCsvLineChecked(cp932::decode(bytes));
    if (!split.WellFormed) fail(QStringLiteral("引用符(\")の閉じ方が正しくありません。"));
    if (split.Count > MaxColumns) fail(QStringLiteral("項目の数が正しくありません。"));
    const TCsvFields& fields = split.Fields;
    const QString& code = fields[1];
    if (HasControlCharacter(code)) fail(QStringLiteral("社員コードに制御文字が含まれています。"));
    if (code.isEmpty()) return;  // no employee code: no employee's line

    TAttendanceImportEntry entry;
    entry.Line = lineNumber;
    for (int column = 2; column < PaidLeaveLeftColumn; ++column) entry.Values[column - 2] = ParseColumn(fields, column);
    const bool leftGiven = !fields[PaidLeaveLeftColumn].isEmpty();
    if (leftGiven) entry.Values[PaidLeaveLeftColumn - 2] = ParseColumn(fields, PaidLeaveLeftColumn);

    entry.Slot = SlotOfCode(code);
    if (entry.Slot == 0) {
        import.UnknownCodes << code;
        return;
    }
    if (!leftGiven) {
        entry.Values[PaidLeaveLeftColumn - 2] =
            PaidLeaveLeftFromPreviousPeriod(entry.Slot, entry.Values[PaidLeaveDaysColumn - 2]);
    }
    import.Entries << entry;
}

}  // namespace

TAttendanceImport ReadAttendanceCsv(const QByteArray& bytes) {
    TAttendanceImport import;
    const QList<QByteArray> lines = SplitCsvFileLines(bytes);
    for (int index = 1; index < lines.size(); ++index) {  // line 1 is the header
        const int lineNumber = index + 1;
        try {
            ReadLine(lines[index], lineNumber, import);
        } catch (const LineError& e) {
            import.Errors << QStringLiteral("%1行目: %2").arg(lineNumber).arg(e.text());
        }
    }
    return import;
}

TAttendanceImport ReadAttendanceFile(const QString& fileName) {
    QFile file(fileName);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        TAttendanceImport import;
        import.Errors << QStringLiteral("ファイル[%1]を読み込めません。\r%2").arg(fileName, file.errorString());
        return import;
    }
    return ReadAttendanceCsv(bytes);
}

int ApplyAttendanceImport(const TAttendanceImport& import) {
    if (!import.Errors.isEmpty()) return 0;
    for (const TAttendanceImportEntry& entry : import.Entries) {
        for (int i = 0; i < ImportedColumnCount; ++i) Attendance[entry.Slot].Value[ColumnSlots[i]] = entry.Values[i];
    }
    return static_cast<int>(import.Entries.size());
}

QString UnknownEmployeeCodeText(const QString& code) {
    return QStringLiteral("社員コードが[%1]の社員データは存在しません。").arg(code);
}

QString ImportedCountText(int count) {
    return QStringLiteral("%1名の勤怠データをインポートしました。").arg(count);
}

QString AttendanceReadErrorText(const TAttendanceImport& import) {
    QStringList lines{QStringLiteral("勤怠データファイルを読み込めませんでした。勤怠データはインポートしていません。")};
    lines << import.Errors.mid(0, ListedErrors);
    if (import.Errors.size() > ListedErrors) {
        lines << QStringLiteral("ほかに%1行読み込めません。").arg(import.Errors.size() - ListedErrors);
    }
    return lines.join(QLatin1Char('\r'));
}
