#pragma once
// The attendance import: a CSV file (code page 932, a header line, then one employee a line) of attendance
// figures per employee code, taken into the attendance records of the open period.
//
// Columns: 1 employee code, 2 出勤日数, 3 有休日数, 4 欠勤日数, 5 休日出勤日数, 6 特別休暇日数, 7 実働時間,
// 8 普通残業時間, 9 深夜残業時間, 10 休日普通残業, 11 休日深夜残業, 12 遅刻早退回数, 13 遅刻早退時間,
// 14 有休残日数 (may be empty or left out). Hours may be decimal hours or h:mm. A line holds at most 15 fields
// (a comma may end it); the columns it leaves out are empty, and an empty figure is 0. Each figure must lie in
// the range the main grid takes for its item, and only 有休残日数 may be negative.
//
// The file is read whole first; only a file without an unreadable line is applied, so an import is taken
// whole or not at all.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// The attendance items of columns 2..14, in column order.
constexpr int ImportedColumnCount = 13;

// One line that reached an employee.
struct TAttendanceImportEntry {
    int Line = 0;  // 1-based line of the file
    int Slot = 0;
    std::array<double, ImportedColumnCount> Values{};  // columns 2..14, 有休残日数 already worked out
};

struct TAttendanceImport {
    QStringList Errors;        // the lines that cannot be read, "3行目: ..."; any error: nothing is applied
    QStringList UnknownCodes;  // codes of lines that match no employee, in file order; these lines are skipped
    QList<TAttendanceImportEntry> Entries;
};

// Reads the lines of an attendance file against the employees of the open period; changes nothing.
// A line without an employee code is skipped. A line is refused, by its line number, when it is longer than
// 64 KB, is not CP932 text, has a quoted field not closed properly, holds more than 15 fields, has a control
// character in its employee code, or has a figure that is no number or out of range. 有休残日数 left empty is the previous period's figure less
// this line's 有休日数, or 0 when there is no previous figure.
TAttendanceImport ReadAttendanceCsv(const QByteArray& bytes);
// The same for a file; a file that cannot be read gives one error.
TAttendanceImport ReadAttendanceFile(const QString& fileName);

// Stores the entries into the attendance records of the open period and returns how many lines it stored;
// an import with an error stores nothing.
// 所定労働日数 and 所定労働時間 are left as they are; nothing is recalculated.
int ApplyAttendanceImport(const TAttendanceImport& import);

// The message texts of the import.
QString UnknownEmployeeCodeText(const QString& code);
QString ImportedCountText(int count);
QString AttendanceReadErrorText(const TAttendanceImport& import);
