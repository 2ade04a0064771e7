#include "payroll/core/migration/legacy_migration.h"

#include "payroll/core/periods/backup_restore.h"
#include "platform/core/ini_file.h"
#include "shared/core/period_data.h"
#include "shared/core/period_word.h"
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

// A file of the earlier product that could not be read, or a file that could not be written; what() is the
// text shown (UTF-8). The takeover goes on with it later.
class LegacyFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString text() const { return QString::fromUtf8(what()); }
};

// A damaged file of the earlier product, which is left out; what() is what is wrong with it (UTF-8).
class DamagedLegacyFile : public LegacyFileError {
public:
    using LegacyFileError::LegacyFileError;
};

[[noreturn]] void fail(const QString& text) {
    throw LegacyFileError(text.toStdString());
}

[[noreturn]] void damaged(const QString& reason) {
    throw DamagedLegacyFile(reason.toStdString());
}

// The whole file, which must be exactly size bytes long, the size of the earlier product's layout: a file of
// another size (cut short, or for example one of this system's 100-slot layout) is damaged. The file is opened
// for reading only.
QByteArray ReadLegacyFile(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) fail(QStringLiteral("ファイル[%1]を開けません。\r%2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        fail(QStringLiteral("ファイル[%1]を読み込めません。\r%2").arg(path, file.errorString()));
    }
    if (bytes.size() != size) {
        damaged(QStringLiteral("長さが%1バイトで、%2のデータの長さの%3バイトと違います。").arg(bytes.size()).arg(LegacyProductName).arg(size));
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
    // What a restore would leave out is not taken over either.
    const QString fault = YearFileFault(image);
    if (!fault.isEmpty()) damaged(fault);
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

QString TakeoverPendingPath() {
    return DataFolder + TakeoverPendingName;
}

// The files that the mark of the takeover lists as taken over.
QStringList TakenOverFiles() {
    QFile mark(TakeoverPendingPath());
    if (!mark.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(mark.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Lists the files taken over in the mark. A list that cannot be written loses nothing: a file that it lacks is
// found in the data folder by the next takeover, which leaves it as it is.
void ListTakenOverFiles(const QStringList& names) {
    QString error;
    WriteFileWhole(TakeoverPendingPath(), names.join(QLatin1Char('\n')).toUtf8(), error);
}

// The data files of the earlier product, "*.dat" of its data folder, by name.
QStringList LegacyDataFileNames() {
    QStringList names = QDir(LegacyDataFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeIf([](const QString& name) { return !IsDatFileName(name); });
    return names;
}

// True when the data folder's file at path holds data, which the takeover does not replace: any file there but
// an empty one and an empty yearly file, as the start and the creation of a year make one.
bool HoldsData(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.size() == 0) return false;
    if (!IsYearDataFileName(info.fileName())) return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return true;
    const QByteArray bytes = file.readAll();
    return bytes.size() != YearFileSize || bytes.count('\0') != bytes.size();
}

// True when the settings file at path holds settings made in this program: a key of any section but [Window],
// where every close writes the window placement. A file that is there but cannot be read counts as one that
// holds them.
bool HoldsSettingsMadeHere(const QString& path) {
    const QFileInfo file(path);
    if (!file.exists()) return false;
    if (!file.isReadable()) return true;
    const QStringList sections = TIniFile(path).SectionsWithKeys();
    return std::any_of(sections.cbegin(), sections.cend(), [](const QString& section) {
        return section.compare(QStringLiteral("Window"), Qt::CaseInsensitive) != 0;
    });
}

// Copies the earlier product's settings file source over IniFilePath, as every settings write does under the
// lock of the settings file's writers; true when it was copied. A damaged one is left out, and a settings file
// that holds settings made in this program is kept.
bool TakeOverSettingsFile(const QString& source, TMigrationResult& result) {
    const QString fault = UnrestorableReason(source, true);
    if (!fault.isEmpty()) {
        result.Damaged << DamagedFileLine(source, fault);
        return false;
    }
    const TIniFileLock lock(IniFilePath);
    if (!lock.Held()) {
        result.Failures << QStringLiteral("設定ファイル[%1]をロックできません。").arg(IniFilePath);
        return false;
    }
    if (HoldsSettingsMadeHere(IniFilePath)) {
        result.SettingsKept = true;
        return false;
    }
    if (!CopyFileWhole(source, IniFilePath)) {
        result.Failures << QStringLiteral("設定ファイル[%1]をコピーできません。").arg(source);
        return false;
    }
    result.SettingsTakenOver = true;
    return true;
}

// What the takeover left out, each kind after a blank line: damaged files, files of this program that it did not
// replace, the settings made here, the employees beyond 50.
QStringList OmissionLines(const TMigrationResult& result) {
    QStringList lines;
    if (!result.Damaged.isEmpty()) {
        lines << QString() << QStringLiteral("次のファイルは壊れているので移行していません。") << result.Damaged;
    }
    if (!result.Kept.isEmpty()) {
        lines << QString()
              << QStringLiteral("次のファイルはデータフォルダーにあるので、%1の同じ名前のファイルは移行していません。").arg(LegacyProductName);
        for (const QString& path : result.Kept) lines << QStringLiteral("ファイル[%1]").arg(path);
    }
    if (result.SettingsKept) {
        lines << QString()
              << QStringLiteral("設定ファイルにはこのプログラムで設定した内容があるので、%1の設定は移行していません。").arg(LegacyProductName);
    }
    const QStringList dropped = DroppedLines(result);
    if (!dropped.isEmpty()) lines << QString() << QStringLiteral("次の社員は50人を超えるため移行されていません。") << dropped;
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

bool ConvertLegacyDataFile(const QString& source, const QString& destination, TMigrationResult& result) {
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
        return true;
    } catch (const DamagedLegacyFile& e) {
        result.Damaged << DamagedFileLine(source, e.text());
    } catch (const LegacyFileError& e) {
        result.Failures << e.text();
    }
    return false;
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
    if (TakeoverPending()) return true;
    QString error;
    return WriteFileWhole(TakeoverPendingPath(), QByteArray(), error);
}

void MarkTakeoverDone() {
    QFile::remove(TakeoverPendingPath());
}

TMigrationResult MigrateLegacyData() {
    TMigrationResult result;
    const QString settings = LegacySettingsFilePath();
    const QStringList names = LegacyDataFileNames();
    if (names.isEmpty() && !QFileInfo::exists(settings)) {
        result.FoundNothing = true;
        MarkTakeoverDone();
        return result;
    }

    QStringList takenOver = TakenOverFiles();
    auto note = [&takenOver](const QString& name) {
        takenOver << name;
        ListTakenOverFiles(takenOver);
    };
    for (const QString& name : names) {
        if (takenOver.contains(name)) continue;
        const QString destination = DataFolder + name;
        if (HoldsData(destination)) {
            result.Kept << destination;
        } else if (ConvertLegacyDataFile(LegacyDataFolder() + name, destination, result)) {
            note(name);
        }
    }
    const QString settingsName = QFileInfo(settings).fileName();
    if (QFileInfo::exists(settings) && !takenOver.contains(settingsName) && TakeOverSettingsFile(settings, result)) {
        note(settingsName);
    }
    if (result.Failures.isEmpty()) MarkTakeoverDone();
    return result;
}

TMigrationReport MigrationReport(const TMigrationResult& result) {
    TMigrationReport report;
    if (result.FoundNothing) {
        report.Outcome = TMigrationOutcome::NothingFound;
        const QString folder = QFileInfo(LegacySettingsFilePath()).path() + QLatin1Char('/');
        report.Text = QStringLiteral("%1のデータ[%2]が見つからないので、データ移行を終了しました。").arg(LegacyProductName, folder);
        return report;
    }
    QStringList lines;
    if (result.Failures.isEmpty()) {
        lines << LegacyProductName + QStringLiteral("のデータを移行しました。");
    } else {
        report.Outcome = TMigrationOutcome::Failed;
        lines << LegacyProductName + QStringLiteral("のデータの移行で、次のファイルを移行できませんでした。");
        lines << result.Failures;
        lines << QStringLiteral("移行できなかったファイルは、次の起動時にもう一度移行できます。");
    }
    const QStringList omissions = OmissionLines(result);
    if (!omissions.isEmpty()) {
        if (report.Outcome == TMigrationOutcome::Done) report.Outcome = TMigrationOutcome::DoneWithOmissions;
        lines << omissions;
    }
    report.Text = lines.join(QLatin1Char('\r'));
    return report;
}
