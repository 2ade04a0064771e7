#pragma once
// Reading and writing the yearly pay data file: a 128-byte header and fifteen period blocks, and the check of
// its values for the backup and the restore. The whole-file read and the errors serve the year-end program's
// withholding data file too.
// Each operation opens, reads or writes and closes the file; a save rewrites the file through a temporary
// copy, so a failure never leaves half a file.

#include "shared/core/saved_file.h"

#include "shared/core/period_data.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

constexpr int YearFileSize = 1782128;

static_assert(sizeof(TYearFileHeader) + PeriodCount * sizeof(TPeriodBlock) == YearFileSize);

// An input or output error on a yearly pay data file or a withholding data file; what() is the text shown to
// the user (UTF-8).
class YearFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString text() const { return QString::fromUtf8(what()); }
};

// A data file of another length than its layout's: damaged. A save writes over it only when the user says so.
class DamagedFileError : public YearFileError {
public:
    using YearFileError::YearFileError;
};

// The whole file; a missing or unreadable file, or one of another size than 1,782,128 bytes, raises
// YearFileError.
QByteArray ReadYearFileImage(const QString& path);
// Replaces the file by the image through a copy beside it (WriteFileWhole); a file that is a link is written
// through to the file it points to. Raises YearFileError when it cannot be written.
void WriteYearFileImage(const QString& path, const QByteArray& image);

// Writes a new file of zero bytes, 1,782,128 long. Raises YearFileError, writing nothing, while a copy of the
// file from a restore or a backup that was cut short lies beside it: that copy, not an empty year, is the
// file's data.
void CreateYearDataImage(const QString& path);

// The whole of a data file of a fixed size, the yearly pay data file or a withholding data file (of either
// record format), which must be exactly size bytes long: a missing or unreadable file raises YearFileError, one
// of another size DamagedFileError.
QByteArray ReadWholeDataFile(const QString& path, qint64 size);

// Replaces a data file by bytes as WriteYearFileImage does; raises YearFileError when it cannot be written.
void WriteWholeDataFile(const QString& path, const QByteArray& bytes);

// What in the image of a yearly pay data file the program cannot have written, in words for the user: the first
// value of the year's header, of a period header or of an employee in use that lies outside what its field
// takes ("5月分給与の所定労働日数が-1で、0から99の範囲にありません。"); empty when there is none. The backup and the
// restore leave out a file of which it finds something. An image of another size raises YearFileError.
QString YearFileFault(const QByteArray& image);

void LoadYearHeader(const QByteArray& image, TYearFileHeader& header);
void StoreYearHeader(QByteArray& image, const TYearFileHeader& header);

// Loads period p (1..15) into PeriodHeader, Employees, Attendance, Payments and Deductions.
void LoadPeriodBlock(const QByteArray& image, int period);
// Loads a block read on its own (ReadPeriodBlock) into the same records.
void LoadPeriodRecords(const TPeriodBlock& block);
// Stores the process-wide period records into the block of period p.
void StorePeriodBlock(QByteArray& image, int period);

// Zeroes the block of period p.
void ZeroPeriodBlock(QByteArray& image, int period);

// A copy of the block of period p (1..15) in the image, and its replacement.
std::unique_ptr<TPeriodBlock> PeriodBlockOfImage(const QByteArray& image, int period);
void SetPeriodBlockOfImage(QByteArray& image, int period, const TPeriodBlock& block);

// Only the header, only one period's block or only its header, of a file on disk; the same errors as
// ReadYearFileImage.
TYearFileHeader ReadYearFileHeader(const QString& path);
std::unique_ptr<TPeriodBlock> ReadPeriodBlock(const QString& path, int period);
TPeriodHeader ReadPeriodHeader(const QString& path, int period);

// The first slot of the block whose employee is id; 0 for none.
int SlotOfId(const TPeriodBlock& block, const QString& id);

// An employee's records in the block of another month.
struct TEmployeeInMonth {
    std::unique_ptr<TPeriodBlock> Block;  // null when the yearly file does not exist
    int Slot = 0;                         // the first slot of Block whose employee is the one looked for; 0 for none
};

// The employee id in month (1..12) of the open yearly file (CurrentSel.Path) as saved; a month below 1 is
// December of the previous year's file. Raises YearFileError when the file exists but cannot be read.
TEmployeeInMonth ReadEmployeeInMonth(int month, const QString& id);

// Writes YearHeader, with the period marked as holding data, and the open period's records into the file; the
// other periods stay as they are. YearHeader takes the mark once the file holds the period: a save that fails
// (YearFileError) leaves it as it was.
void SavePeriod(const QString& path, int period);
