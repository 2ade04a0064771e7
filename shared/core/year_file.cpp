#include "shared/core/year_file.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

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

// Opens the file for reading; a missing or unreadable file is an error, and so is one of another size than
// the layout's, which no save may write over.
void openWhole(QFile& file, qint64 size) {
    const QString path = file.fileName();
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("ファイル[%1]を開けません。\r%2").arg(path, file.errorString()));
    }
    if (file.size() < size) {
        fail(QStringLiteral("ファイル[%1]が壊れています（長さが足りません）。").arg(path));
    }
    if (file.size() > size) {
        fail(QStringLiteral("ファイル[%1]が壊れています（長さが合いません）。").arg(path));
    }
}

[[noreturn]] void failWrite(const QString& path, const QString& reason) {
    fail(QStringLiteral("ファイル[%1]に書き込めません。\r%2").arg(path, reason));
}

[[noreturn]] void failRead(const QFile& file) {
    fail(QStringLiteral("ファイル[%1]を読み込めません。\r%2").arg(file.fileName(), file.errorString()));
}

// Reads size bytes at offset of the file into target.
void readRange(const QString& path, qint64 offset, void* target, qint64 size) {
    QFile file(path);
    openWhole(file, YearFileSize);
    if (!file.seek(offset) || file.read(static_cast<char*>(target), size) != size) failRead(file);
}

}  // namespace

QByteArray ReadWholeDataFile(const QString& path, qint64 size) {
    QFile file(path);
    openWhole(file, size);
    QByteArray bytes = file.read(size);
    if (bytes.size() != size) failRead(file);
    return bytes;
}

QByteArray ReadYearFileImage(const QString& path) {
    return ReadWholeDataFile(path, YearFileSize);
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

TPeriodHeader ReadPeriodHeader(const QString& path, int period) {
    TPeriodHeader header;
    readRange(path, blockOffset(period), &header, sizeof header);
    return header;
}

std::unique_ptr<TPeriodBlock> PeriodBlockOfImage(const QByteArray& image, int period) {
    checkImage(image);
    auto block = std::make_unique<TPeriodBlock>();
    copyOut(image, blockOffset(period), block.get(), sizeof(TPeriodBlock));
    return block;
}

void SetPeriodBlockOfImage(QByteArray& image, int period, const TPeriodBlock& block) {
    checkImage(image);
    copyIn(image, blockOffset(period), &block, sizeof block);
}

void ZeroPeriodBlock(QByteArray& image, int period) {
    checkImage(image);
    std::memset(image.data() + blockOffset(period), 0, sizeof(TPeriodBlock));
}

void WriteYearFileImage(const QString& path, const QByteArray& image) {
    checkImage(image);
    QString reason;
    if (!WriteFileWhole(path, image, reason)) failWrite(path, reason);
}

void CreateYearDataImage(const QString& path) {
    for (const QString& suffix : {StagedSuffix, ReplacedSuffix}) {
        const QString copy = path + suffix;
        if (QFileInfo(copy).isFile()) {
            fail(QStringLiteral("中断された復元またはバックアップのファイル[%1]が残っているので、ファイル[%2]は作成しません。")
                     .arg(copy, path));
        }
    }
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
    LoadPeriodRecords(*PeriodBlockOfImage(image, period));
}

void LoadPeriodRecords(const TPeriodBlock& block) {
    PeriodHeader = block.Header;
    Employees = block.Employees;
    Attendance = block.Attendance;
    Payments = block.Payments;
    Deductions = block.Deductions;
}

void StorePeriodBlock(QByteArray& image, int period) {
    auto block = std::make_unique<TPeriodBlock>();
    block->Header = PeriodHeader;
    block->Employees = Employees;
    block->Attendance = Attendance;
    block->Payments = Payments;
    block->Deductions = Deductions;
    SetPeriodBlockOfImage(image, period, *block);
}

int SlotOfId(const TPeriodBlock& block, const QString& id) {
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (block.Employees[slot].Id.text() == id) return slot;
    }
    return 0;
}

TEmployeeInMonth ReadEmployeeInMonth(int month, const QString& id) {
    QString path = CurrentSel.Path;
    int period = month;
    if (month < 1) {
        path = PrevYearDataFileName();
        period = December;
    }
    TEmployeeInMonth found;
    if (!QFileInfo::exists(path)) return found;
    found.Block = ReadPeriodBlock(path, period);
    found.Slot = SlotOfId(*found.Block, id);
    return found;
}

void SavePeriod(const QString& path, int period) {
    QByteArray image = ReadYearFileImage(path);
    StoreYearHeader(image, YearHeader);
    StorePeriodBlock(image, period);
    WriteYearFileImage(path, image);
}
