#include "payroll/core/migration/legacy_migration.h"

#include "shared/core/period_word.h"
#include "payroll/core/periods/backup_restore.h"
#include "shared/core/period_data.h"
#include "shared/core/saved_file.h"
#include "shared/core/year_file.h"
#include "yearend/core/withholding_records.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// One period of an earlier yearly pay data file; its records have this system's layouts.
using TLegacyPeriodBlock = TPeriodBlockOf<LegacySlotCount>;
static_assert(sizeof(TLegacyPeriodBlock) == LegacyPeriodBlockSize);
static_assert(offsetof(TLegacyPeriodBlock, Employees) == 400);
static_assert(offsetof(TLegacyPeriodBlock, Attendance) == 56400);
static_assert(offsetof(TLegacyPeriodBlock, Payments) == 72400);
static_assert(offsetof(TLegacyPeriodBlock, Deductions) == 84240);
static_assert(LegacyYearFileSize == 1426928);

const QString LegacyProductName = QStringLiteral("｢Quillet4｣");

// A file of the earlier product that could not be taken over; what() is the text shown (UTF-8).
class LegacyFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString text() const { return QString::fromUtf8(what()); }
};

[[noreturn]] void fail(const QString& text) {
    throw LegacyFileError(text.toStdString());
}

// The whole file, which must be exactly size bytes long, the size of the earlier product's layout: a file of
// another size (for example one of this system's 100-slot layout) is not converted. The file is opened for
// reading only.
QByteArray ReadLegacyFile(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) fail(QStringLiteral("ファイル[%1]を開けません。\r%2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        fail(QStringLiteral("ファイル[%1]を読み込めません。\r%2").arg(path, file.errorString()));
    }
    if (bytes.size() < size) fail(QStringLiteral("ファイル[%1]が壊れています（長さが足りません）。").arg(path));
    if (bytes.size() > size) {
        fail(QStringLiteral("ファイル[%1]は%2のデータの形式ではない（長さが合わない）ので移行しませんでした。")
                 .arg(path, LegacyProductName));
    }
    return bytes;
}

// Replaces path by bytes once they have been written whole.
void WriteWhole(const QString& path, const QByteArray& bytes) {
    QString error;
    if (!WriteFileWhole(path, bytes, error)) fail(CannotWriteFileText(path, error));
}

// The employees of a yearly file left out, one entry per employee ID in the order first met.
class DroppedEmployees {
public:
    explicit DroppedEmployees(const QString& fileName) : fileName_(fileName) {}

    void Note(const TEmployeeRecord& employee, int period) {
        const QByteArray id = employee.Id.raw();
        if (!index_.contains(id)) {
            index_.insert(id, static_cast<int>(list_.size()));
            list_.append({fileName_, employee.Code.text(), employee.Name.text(), {}});
        }
        QList<int>& periods = list_[index_.value(id)].Periods;
        if (!periods.contains(period)) periods.append(period);
    }
    const QList<TDroppedEmployee>& List() const { return list_; }

private:
    QString fileName_;
    QHash<QByteArray, int> index_;
    QList<TDroppedEmployee> list_;
};

// A yearly pay data file: the header as it is, then each period with its first 50 employees in slots 1..50
// and slots 51..100 empty.
void ConvertYearFile(const QString& source, const QString& destination, TMigrationResult& result) {
    const QByteArray legacy = ReadLegacyFile(source, LegacyYearFileSize);
    QByteArray image(YearFileSize, '\0');
    std::memcpy(image.data(), legacy.constData(), sizeof(TYearFileHeader));

    DroppedEmployees dropped(QFileInfo(source).fileName());
    auto from = std::make_unique<TLegacyPeriodBlock>();
    auto to = std::make_unique<TPeriodBlock>();
    for (int period = 1; period <= PeriodCount; ++period) {
        std::memcpy(from.get(), legacy.constData() + LegacyPeriodOffset(period - 1), sizeof(TLegacyPeriodBlock));
        std::memset(to.get(), 0, sizeof(TPeriodBlock));
        to->Header = from->Header;
        for (int slot = 1; slot <= MaxEmployees; ++slot) {
            to->Employees[slot] = from->Employees[slot];
            to->Attendance[slot] = from->Attendance[slot];
            to->Payments[slot] = from->Payments[slot];
            to->Deductions[slot] = from->Deductions[slot];
        }
        for (int slot = MaxEmployees + 1; slot <= LegacySlotCount; ++slot) {
            if (!from->Employees[slot].Id.isEmpty()) dropped.Note(from->Employees[slot], period);
        }
        std::memcpy(image.data() + YearFilePeriodOffset(period - 1), to.get(), sizeof(TPeriodBlock));
    }
    WriteWhole(destination, image);
    result.DroppedEmployees += dropped.List();
}

bool IsAllZero(const char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

// A withholding data file with records of the type Record: the header as it is, records 1..50, and records
// 51..100 empty.
template <typename Record>
void ConvertWithholdingRecords(const QString& source, const QString& destination, TMigrationResult& result) {
    constexpr int RecordSize = sizeof(Record);
    const QByteArray legacy = ReadLegacyFile(source, WithholdingHeaderSize + LegacySlotCount * RecordSize);
    QByteArray image(WithholdingHeaderSize + WithholdingSlotCount * RecordSize, '\0');
    std::memcpy(image.data(), legacy.constData(), WithholdingHeaderSize + MaxEmployees * RecordSize);

    QList<TDroppedWithholdingRecord> dropped;
    for (int slot = MaxEmployees + 1; slot <= LegacySlotCount; ++slot) {
        const char* bytes = legacy.constData() + WithholdingHeaderSize + (slot - 1) * RecordSize;
        if (IsAllZero(bytes, RecordSize)) continue;
        Record record;
        std::memcpy(&record, bytes, RecordSize);
        dropped.append({QFileInfo(source).fileName(), slot, record.Kana.text()});
    }
    WriteWhole(destination, image);
    result.DroppedWithholdingRecords += dropped;
}

void CopyUnchanged(const QString& source, const QString& destination) {
    if (!CopyFileWhole(source, destination)) fail(QStringLiteral("ファイル[%1]をコピーできません。").arg(source));
}

QString DroppedEmployeeLine(const TDroppedEmployee& employee) {
    QStringList periods;
    for (int period : employee.Periods) periods << PeriodWord(period, QStringLiteral("%1月"), TMonthDigits::HalfWidth, QStringLiteral("特別賞与"));
    const QString person = employee.Code.isEmpty() ? employee.Name : employee.Code + QLatin1Char(' ') + employee.Name;
    return QStringLiteral("　%1（%2）").arg(person, periods.join(QStringLiteral("･")));
}

QString DroppedRecordLine(const TDroppedWithholdingRecord& record) {
    const QString line = QStringLiteral("　%1人目").arg(record.Slot);
    return record.Kana.isEmpty() ? line : line + QLatin1Char(' ') + record.Kana;
}

// The employees left out, file by file.
QStringList DroppedLines(const TMigrationResult& result) {
    QStringList lines;
    QString file;
    auto heading = [&lines, &file](const QString& fileName) {
        if (fileName == file) return;
        file = fileName;
        lines << QStringLiteral("[%1]").arg(fileName);
    };
    for (const TDroppedEmployee& employee : result.DroppedEmployees) {
        heading(employee.FileName);
        lines << DroppedEmployeeLine(employee);
    }
    for (const TDroppedWithholdingRecord& record : result.DroppedWithholdingRecords) {
        heading(record.FileName);
        lines << DroppedRecordLine(record);
    }
    return lines;
}

}  // namespace

int LegacyPeriodOffset(int n) {
    return 128 + n * LegacyPeriodBlockSize;
}

QString LegacyDataFolder() {
    return QDir::homePath() + QStringLiteral("/Korvane/Quillet4/Data/");
}

QString LegacySettingsFilePath() {
    return QDir::homePath() + QStringLiteral("/Korvane/Quillet4/QuilletPrint.ini");
}

void ConvertLegacyDataFile(const QString& source, const QString& destination, TMigrationResult& result) {
    const QString name = QFileInfo(source).fileName();
    try {
        if (NameBeginsWith(name, QStringLiteral("システム")) || NameBeginsWith(name, QStringLiteral("社員情報"))) {
            CopyUnchanged(source, destination);
        } else if (IsWithholdingFileName(name)) {
            if (IsNewWithholdingFormat(name)) {
                ConvertWithholdingRecords<TWithholdingRecord>(source, destination, result);
            } else {
                ConvertWithholdingRecords<TWithholdingRecordOld>(source, destination, result);
            }
        } else {
            ConvertYearFile(source, destination, result);
        }
    } catch (const LegacyFileError& e) {
        result.Failures << e.text();
    }
}

QString TakeoverPendingPath() {
    return DataFolder + TakeoverPendingName;
}

bool TakeoverPending() {
    return QFileInfo::exists(TakeoverPendingPath());
}

bool TakeoverToOffer() {
    if (TakeoverPending() || !QFileInfo(DataFolder).isDir()) return true;
    if (QFileInfo::exists(IniFilePath)) return false;
    const QStringList names = QDir(DataFolder).entryList(QDir::Files | QDir::Hidden);
    return std::none_of(names.cbegin(), names.cend(), IsYearDataFileName);
}

bool MarkTakeoverPending() {
    QString error;
    return WriteFileWhole(TakeoverPendingPath(), QByteArray(), error);
}

void MarkTakeoverDone() {
    QFile::remove(TakeoverPendingPath());
}

TMigrationResult MigrateLegacyData() {
    TMigrationResult result;
    const bool resumed = TakeoverPending();
    if (!resumed && QFileInfo::exists(IniFilePath)) return result;
    result.Ran = true;

    const QString folder = LegacyDataFolder();
    if (QFileInfo(folder).isDir()) {
        const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& name : names) {
            // A takeover cut short goes on with the files it had not written yet; each written one is whole.
            if (!IsDatFileName(name) || QFileInfo::exists(DataFolder + name)) continue;
            ConvertLegacyDataFile(folder + name, DataFolder + name, result);
        }
    } else {
        result.Failures << QStringLiteral("%1のデータフォルダー[%2]が見つかりません。").arg(LegacyProductName, folder);
    }

    const QString settings = LegacySettingsFilePath();
    if (CopyFileWhole(settings, IniFilePath)) {
        MarkTakeoverDone();
    } else {
        result.Failures << QStringLiteral("設定ファイル[%1]をコピーできません。").arg(settings);
    }
    return result;
}

TMigrationReport MigrationReport(const TMigrationResult& result) {
    TMigrationReport report;
    QStringList lines;
    if (result.Failures.isEmpty()) {
        lines << LegacyProductName + QStringLiteral("のデータを移行しました。");
    } else {
        report.Outcome = TMigrationOutcome::Failed;
        lines << LegacyProductName + QStringLiteral("のデータの移行で、次のファイルを移行できませんでした。");
        lines << result.Failures;
    }
    const QStringList dropped = DroppedLines(result);
    if (!dropped.isEmpty()) {
        if (report.Outcome == TMigrationOutcome::Done) report.Outcome = TMigrationOutcome::DoneWithOmissions;
        lines << QString() << QStringLiteral("次の社員は50人を超えるため移行されていません。") << dropped;
    }
    report.Text = lines.join(QLatin1Char('\r'));
    return report;
}
