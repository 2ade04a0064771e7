#pragma once
// Reading and writing the yearly pay data file: a 128-byte header and fifteen period blocks.
// Each operation opens, reads or writes and closes the file; a save rewrites the file through a temporary
// copy, so a failure never leaves half a file.

#include "shared/core/period_data.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>

constexpr int YearFileSize = 1782128;

// One period block as it lies in the file.
#pragma pack(push, 1)
struct TPeriodBlock {
    TPeriodHeader Header;
    Array1<TEmployeeRecord, SlotCount> Employees;
    Array1<TAttendanceRecord, SlotCount> Attendance;
    Array1<TPaymentRecord, SlotCount> Payments;
    Array1<TDeductionRecord, SlotCount> Deductions;
};
#pragma pack(pop)
static_assert(sizeof(TPeriodBlock) == 118800);
static_assert(offsetof(TPeriodBlock, Employees) == 400);
static_assert(offsetof(TPeriodBlock, Attendance) == 70400);
static_assert(offsetof(TPeriodBlock, Payments) == 90400);
static_assert(offsetof(TPeriodBlock, Deductions) == 105200);
static_assert(sizeof(TYearFileHeader) + 15 * sizeof(TPeriodBlock) == YearFileSize);

// An input or output error on a yearly pay data file; what() is the text shown to the user (UTF-8).
class YearFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString text() const { return QString::fromUtf8(what()); }
};

// The whole file; a missing, unreadable or short file raises YearFileError.
QByteArray ReadYearFileImage(const QString& path);
// Replaces the file by the image; raises YearFileError when it cannot be written.
void WriteYearFileImage(const QString& path, const QByteArray& image);
// Writes a new file of zero bytes, 1,782,128 long.
void CreateYearDataImage(const QString& path);

void LoadYearHeader(const QByteArray& image, TYearFileHeader& header);
void StoreYearHeader(QByteArray& image, const TYearFileHeader& header);

// Loads period p (1..15) into PeriodHeader, Employees, Attendance, Payments and Deductions.
void LoadPeriodBlock(const QByteArray& image, int period);
// Stores the process-wide period records into the block of period p.
void StorePeriodBlock(QByteArray& image, int period);

// Zeroes the block of period p.
void ZeroPeriodBlock(QByteArray& image, int period);

// Only the header, or only one period's block, of a file on disk; the same errors as ReadYearFileImage.
TYearFileHeader ReadYearFileHeader(const QString& path);
std::unique_ptr<TPeriodBlock> ReadPeriodBlock(const QString& path, int period);

// Writes YearHeader and the open period's records into the file; the other periods stay as they are.
void SavePeriod(const QString& path, int period);
