#include "payroll/core/periods/attendance_import.h"

#include "payroll/core/periods/period_selection.h"
#include "platform/core/cp932.h"
#include "shared/core/entry.h"
#include "shared/core/period_data.h"
#include "shared/core/year_file.h"

#include <QFile>

#include <optional>

namespace {

// The attendance slot that each of the columns 2..14 fills.
constexpr std::array<AttendanceSlot, ImportedColumnCount> ColumnSlots = {
    atWorkDays,      atPaidLeaveDays,   atAbsenceDays,          atHolidayWorkDays, atSpecialLeaveDays,
    atWorkedHours,   atNormalOvertime,  atNightOvertime,        atHolidayOvertime, atHolidayNightOvertime,
    atLatenessCount, atLatenessHours,   atPaidLeaveLeft,
};
constexpr int PaidLeaveDaysColumn = 3;
constexpr int PaidLeaveLeftColumn = 14;
// A line holds the code and columns 2..13, and may hold column 14.
constexpr int MinColumns = 13;
constexpr int MaxColumns = 14;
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

// The fields of a line, or nothing when the line holds more fields than the splitter takes or ends inside
// quotes. The splitter leaves the fields beyond the end of a line empty, so a marker field appended to the
// line shows where the line ended.
std::optional<QStringList> SplitLine(const QString& line) {
    const QString marker = QStringLiteral("\x01");
    const TCsvFields split = SplitCsvLine(line + QLatin1Char(',') + marker);
    QStringList fields;
    for (int i = 1; i <= split.size(); ++i) {
        if (split[i] == marker) return fields;
        fields << split[i];
    }
    return std::nullopt;
}

// The slot of the first employee whose code is code, searching up to the first free slot; 0 when none.
int SlotOfCode(const QString& code) {
    for (int slot = 1; slot <= SlotCount && !Employees[slot].Id.isEmpty(); ++slot) {
        if (Employees[slot].Code.text() == code) return slot;
    }
    return 0;
}

double ParseColumn(const QStringList& fields, int column) {
    const QString& text = fields[column - 1];
    try {
        return ParseNumber(text);
    } catch (const EConvertError&) {
        fail(QStringLiteral("%1列目の[%2]は数値ではありません。").arg(column).arg(text));
    }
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
    if (!cp932::isValid(bytes)) fail(QStringLiteral("シフトJISの文字として読めない部分があります。"));
    const std::optional<QStringList> fields = SplitLine(cp932::decode(bytes));
    if (fields && fields->first().isEmpty()) return;  // no employee code: no employee's line
    if (!fields || fields->size() < MinColumns || fields->size() > MaxColumns) {
        fail(QStringLiteral("項目の数が正しくありません。"));
    }

    TAttendanceImportEntry entry;
    entry.Line = lineNumber;
    for (int column = 2; column < PaidLeaveLeftColumn; ++column) entry.Values[column - 2] = ParseColumn(*fields, column);
    const bool leftGiven = fields->size() == MaxColumns && !fields->last().isEmpty();
    if (leftGiven) entry.Values[PaidLeaveLeftColumn - 2] = ParseColumn(*fields, PaidLeaveLeftColumn);

    entry.Slot = SlotOfCode(fields->first());
    if (entry.Slot == 0) {
        import.UnknownCodes << fields->first();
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
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();  // the end of the last line
    for (int index = 1; index < lines.size(); ++index) {  // line 1 is the header
        QByteArray line = lines[index];
        if (line.endsWith('\r')) line.chop(1);
        const int lineNumber = index + 1;
        try {
            ReadLine(line, lineNumber, import);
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
