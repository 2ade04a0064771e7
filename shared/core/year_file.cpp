#include "shared/core/year_file.h"

#include <QFile>
#include <QSaveFile>

#include <cstring>

namespace {

constexpr int EmployeesOffset = offsetof(TPeriodBlock, Employees);
constexpr int AttendanceOffset = offsetof(TPeriodBlock, Attendance);
constexpr int PaymentsOffset = offsetof(TPeriodBlock, Payments);
constexpr int DeductionsOffset = offsetof(TPeriodBlock, Deductions);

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

// Opens the file for reading; a missing, unreadable or short file is an error.
void openWhole(QFile& file) {
    const QString path = file.fileName();
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("ファイル[%1]を開けません。\r%2").arg(path, file.errorString()));
    }
    if (file.size() < YearFileSize) {
        fail(QStringLiteral("ファイル[%1]が壊れています（長さが足りません）。").arg(path));
    }
}

[[noreturn]] void failRead(const QFile& file) {
    fail(QStringLiteral("ファイル[%1]を読み込めません。\r%2").arg(file.fileName(), file.errorString()));
}

// Reads size bytes at offset of the file into target.
void readRange(const QString& path, qint64 offset, void* target, qint64 size) {
    QFile file(path);
    openWhole(file);
    if (!file.seek(offset) || file.read(static_cast<char*>(target), size) != size) failRead(file);
}

}  // namespace

QByteArray ReadYearFileImage(const QString& path) {
    QFile file(path);
    openWhole(file);
    QByteArray image = file.read(YearFileSize);
    if (image.size() != YearFileSize) failRead(file);
    return image;
}

TYearFileHeader ReadYearFileHeader(const QString& path) {
    TYearFileHeader header;
    readRange(path, 0, &header, sizeof header);
    return header;
}

std::unique_ptr<TPeriodBlock> ReadPeriodBlock(const QString& path, int period) {
    auto block = std::make_unique<TPeriodBlock>();
    readRange(path, blockOffset(period), block.get(), sizeof(TPeriodBlock));
    return block;
}

void ZeroPeriodBlock(QByteArray& image, int period) {
    checkImage(image);
    std::memset(image.data() + blockOffset(period), 0, sizeof(TPeriodBlock));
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
