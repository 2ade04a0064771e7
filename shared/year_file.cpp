#include "shared/year_file.h"

#include <QFile>
#include <QSaveFile>

#include <cstring>

namespace {

constexpr int EmployeesOffset = sizeof(TPeriodHeader);
constexpr int AttendanceOffset = EmployeesOffset + SlotCount * sizeof(TEmployeeRecord);
constexpr int PaymentsOffset = AttendanceOffset + SlotCount * sizeof(TAttendanceRecord);
constexpr int DeductionsOffset = PaymentsOffset + SlotCount * sizeof(TPaymentRecord);
constexpr int PeriodBlockSize = DeductionsOffset + SlotCount * sizeof(TDeductionRecord);

static_assert(EmployeesOffset == 400);
static_assert(AttendanceOffset == 70400);
static_assert(PaymentsOffset == 90400);
static_assert(DeductionsOffset == 105200);
static_assert(PeriodBlockSize == 118800);
static_assert(sizeof(TYearFileHeader) + 15 * PeriodBlockSize == YearFileSize);

[[noreturn]] void fail(const QString& text) {
    throw YearFileError(text.toStdString());
}

void checkImage(const QByteArray& image) {
    if (image.size() != YearFileSize) fail(QStringLiteral("給与･賞与データファイルの大きさが正しくありません。"));
}

int blockOffset(int period) {
    return YearFilePeriodOffset(period - 1);
}

void copyOut(const QByteArray& image, int offset, void* target, size_t size) {
    std::memcpy(target, image.constData() + offset, size);
}

void copyIn(QByteArray& image, int offset, const void* source, size_t size) {
    std::memcpy(image.data() + offset, source, size);
}

}  // namespace

QByteArray ReadYearFileImage(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("ファイル[%1]を開けません。\r%2").arg(path, file.errorString()));
    }
    QByteArray image = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        fail(QStringLiteral("ファイル[%1]を読み込めません。\r%2").arg(path, file.errorString()));
    }
    if (image.size() < YearFileSize) {
        fail(QStringLiteral("ファイル[%1]が壊れています（長さが足りません）。").arg(path));
    }
    image.truncate(YearFileSize);
    return image;
}

void WriteYearFileImage(const QString& path, const QByteArray& image) {
    checkImage(image);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size() || !file.commit()) {
        fail(QStringLiteral("ファイル[%1]に書き込めません。\r%2").arg(path, file.errorString()));
    }
}

void CreateYearDataImage(const QString& path) {
    WriteYearFileImage(path, QByteArray(YearFileSize, '\0'));
}

void LoadYearHeader(const QByteArray& image, TYearFileHeader& header) {
    checkImage(image);
    copyOut(image, 0, &header, sizeof header);
}

void StoreYearHeader(QByteArray& image, const TYearFileHeader& header) {
    checkImage(image);
    copyIn(image, 0, &header, sizeof header);
}

void LoadPeriodBlock(const QByteArray& image, int period) {
    checkImage(image);
    int base = blockOffset(period);
    copyOut(image, base, &PeriodHeader, sizeof PeriodHeader);
    copyOut(image, base + EmployeesOffset, &Employees, sizeof Employees);
    copyOut(image, base + AttendanceOffset, &Attendance, sizeof Attendance);
    copyOut(image, base + PaymentsOffset, &Payments, sizeof Payments);
    copyOut(image, base + DeductionsOffset, &Deductions, sizeof Deductions);
}

void StorePeriodBlock(QByteArray& image, int period) {
    checkImage(image);
    int base = blockOffset(period);
    copyIn(image, base, &PeriodHeader, sizeof PeriodHeader);
    copyIn(image, base + EmployeesOffset, &Employees, sizeof Employees);
    copyIn(image, base + AttendanceOffset, &Attendance, sizeof Attendance);
    copyIn(image, base + PaymentsOffset, &Payments, sizeof Payments);
    copyIn(image, base + DeductionsOffset, &Deductions, sizeof Deductions);
}

void SavePeriod(const QString& path, int period) {
    QByteArray image = ReadYearFileImage(path);
    StoreYearHeader(image, YearHeader);
    StorePeriodBlock(image, period);
    WriteYearFileImage(path, image);
}
