#include "payroll/support/attendance_csv_support.h"

#include "payroll/support/year_file_support.h"
#include "platform/core/cp932.h"
#include "shared/core/period_data.h"

#include <cstring>

namespace {

void hire(int slot, const QString& code) {
    TEmployeeRecord& employee = Employees[slot];
    std::memset(&employee, 0, sizeof employee);
    employee.Id.setText(QStringLiteral("ID%1").arg(slot));
    employee.Code.setText(code);
    employee.Name.setText(QStringLiteral("社員%1").arg(slot));
    employee.PayType = 1;
    employee.Status = 1;
}

}  // namespace

const QString AttendanceCsvHeader =
    QStringLiteral("社員コード,出勤日数,有休日数,欠勤日数,休日出勤日数,特別休暇日数,実働時間,普通残業時間,"
                   "深夜残業時間,休日普通残業,休日深夜残業,遅刻早退回数,遅刻早退時間,有休残日数");

QByteArray attendanceCsv(const QStringList& lines) {
    QByteArray bytes = cp932::encode(AttendanceCsvHeader) + "\r\n";
    for (const QString& line : lines) bytes += cp932::encode(line) + "\r\n";
    return bytes;
}

void openImportMonth() {
    CurrentSel = TCurrentSelection{yearFile("令和", 8), QStringLiteral("令和"), 8, 5};
    savePeriod(CurrentSel.Path, 4, [] {
        hire(1, QStringLiteral("001"));
        Attendance[1].Value[atPaidLeaveLeft] = 10;
    });
    ClearPeriodRecords();
    hire(1, QStringLiteral("001"));
    hire(2, QStringLiteral("002"));
    hire(3, QStringLiteral("001"));
    hire(4, QString());
    for (int slot = 1; slot <= 4; ++slot) {
        Attendance[slot].Value[atScheduledDays] = 21;
        Attendance[slot].Value[atScheduledHours] = 168;
        Attendance[slot].Value[atWorkDays] = -1;
    }
}
