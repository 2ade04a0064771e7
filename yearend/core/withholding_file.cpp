/*
 * Loads, compares and saves the open year's withholding data, held in WithholdingHeader,
 * WithholdingRecords and WithholdingRecordsOld. LoadYearRecords takes the December block of the
 * pay data image. It then reads the withholding file, or builds the data from the previous year's
 * file or from nothing, filling items 1, 6 and 7 with sums over all period blocks; only after that
 * does it replace the globals. storedAtLoad keeps the file image as loaded or last saved:
 * WithholdingDataChanged and WithholdingFileChangeOnDisk compare memory and disk with it, and
 * SaveWithholdingFile renews it. TPayFileImage keeps one pay file image and reads it again when
 * the file's stat stamp differs.
 */
#include "yearend/core/withholding_file.h"

#include "platform/core/cp932.h"
#include "platform/core/era.h"
#include "shared/core/entry.h"
#include "yearend/core/yearend_calc.h"
#include "yearend/core/yearend_law.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <limits>

QString WithholdingPath;
bool NewSpouseRules = false;

namespace {

constexpr int OtsuColumn = 1;  // TEmployeeRecord::TaxColumn of 乙欄

// [[noreturn]] lets RecordableSum end on this call without a return statement.
[[noreturn]] void fail(const QString& text) {
    throw YearFileError(text.toStdString());
}

// Copies sizeof(T) raw bytes starting at offset into target, with no bounds check: the caller must
// pass an image at least offset + sizeof(T) bytes long.
template <typename T>
void copyOut(const QByteArray& bytes, qsizetype offset, T& target) {
    std::memcpy(static_cast<void*>(&target), bytes.constData() + offset, sizeof(T));
}

template <typename T>
QByteArray bytesOf(const T& value) {
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof(T));
}

bool SameId(const ShortString<14>& a, const ShortString<14>& b) {
    return a.sameRaw(b);
}

// Only items 1, 6 and 7 come from the pay data, and a set manual flag keeps the typed amount: with
// Manual[aiTaxWithheld] set, TaxWithheld stays as typed while PayTotal and SocialInsurance take
// the sums.
template <typename Record>
void applyTotals(Record& record, const TPayrollTotals& totals) {
    if (!record.Manual[aiPayTotal]) record.PayTotal = totals.Pay;
    if (!record.Manual[aiSocialInsurance]) record.SocialInsurance = totals.SocialInsurance;
    if (!record.Manual[aiTaxWithheld]) record.TaxWithheld = totals.Tax;
}

// The previous year's withholding data over the slots of this year's December employees: an employee takes
// the record of the first previous slot with the same ID. Manual flags and status start afresh, and so does
// a spouse box that last year's calculation filled.
void carryOver(TWithholdingData& data, const QString& previousPath, const Array1<TEmployeeRecord, SlotCount>& employees) {
    // The previous year's file and its December employees; previous record j belongs to the
    // employee in slot j of that December block.
    std::unique_ptr<TWithholdingData> previous = ReadWithholdingFile(previousPath);
    const bool previousIsNew = IsNewWithholdingFormat(previousPath);
    const std::unique_ptr<TPeriodBlock> previousDecember = ReadPeriodBlock(PrevYearDataFileName(), December);

    data.Header = previous->Header;
    // The first year of the current records (平成28) converts the old ones of the year before.
    const bool converts = !previousIsNew && IsNewWithholdingFormat(WithholdingPath);
    // A slot with no ID match in last December stays all zero from NewWithholdingData; break keeps
    // the first match when an ID appears twice.
    for (int slot = 1; slot <= WithholdingSlotCount; ++slot) {
        for (int j = 1; j <= SlotCount; ++j) {
            if (!SameId(employees[slot].Id, previousDecember->Employees[j].Id)) continue;
            if (converts) {
                data.Records[slot] = ConvertOldWithholdingRecord(previous->RecordsOld[j]);
            } else if (previousIsNew) {
                data.Records[slot] = previous->Records[j];
                ClearCarriedSpouseDeduction(data.Records[slot], OpenDataCalendarYear() - 1);
            } else {
                data.RecordsOld[slot] = previous->RecordsOld[j];
            }
            break;
        }
    }
    // Runs over every slot of both arrays, matched or not, so no carried record keeps last year's
    // typed flags, status or unused housing-loan credit.
    for (int slot = 1; slot <= WithholdingSlotCount; ++slot) {
        for (int k = 1; k <= ManualFlagCount; ++k) {
            data.Records[slot].Manual[k] = false;
            data.RecordsOld[slot].Manual[k] = false;
        }
        data.Records[slot].Status = wsUnprocessed;
        data.RecordsOld[slot].Status = wsUnprocessed;
        data.Records[slot].HousingLoanCreditUnused = 0;
        data.RecordsOld[slot].HousingLoanCreditUnused = 0;
    }
}

// The reading and birth date of each December employee, for a year that starts without any earlier data.
void copyPersonData(TWithholdingData& data, const Array1<TEmployeeRecord, SlotCount>& employees) {
    for (int slot = 1; slot <= WithholdingSlotCount; ++slot) {
        const TEmployeeRecord& employee = employees[slot];
        const TEraDate birth{employee.BirthEra, employee.BirthYear, employee.BirthMonth, employee.BirthDay};
        data.RecordsOld[slot].Kana.setRaw(employee.Kana.raw());
        data.Records[slot].Kana.setRaw(employee.Kana.raw());
        data.RecordsOld[slot].BirthDate = birth;
        data.Records[slot].BirthDate = birth;
    }
}

// What the withholding data file held when the open year was loaded or last saved; empty when there was none.
struct TStoredWithholdingFile {
    bool Exists = false;
    QByteArray Image;
};
// Set by LoadYearRecords and SaveWithholdingFile, read by WithholdingDataChanged and
// WithholdingFileChangeOnDisk; Exists stays false for a year built in memory and not yet saved.
TStoredWithholdingFile storedAtLoad;

// The image of the file of the year's format as it is now; empty when there is none.
TStoredWithholdingFile storedNow() {
    if (!QFileInfo::exists(WithholdingPath)) return {};
    return {true, WithholdingFileImage(*ReadWithholdingFile(WithholdingPath), IsNewWithholdingFormat(WithholdingPath))};
}

// The image of what a file holds, a missing one all zero.
QByteArray imageOf(const TStoredWithholdingFile& file) {
    return file.Exists ? file.Image : QByteArray(WithholdingFileSizeOf(WithholdingPath), '\0');
}

// The process-wide withholding data as one value.
std::unique_ptr<TWithholdingData> withholdingDataInMemory() {
    auto data = std::make_unique<TWithholdingData>();
    data->Header = WithholdingHeader;
    data->Records = WithholdingRecords;
    data->RecordsOld = WithholdingRecordsOld;
    return data;
}

}  // namespace

QString WithholdingFileIn(const QString& folder, const QString& era, int eraYear) {
    return folder + WithholdingFileNameStart + YearEntry(era, eraYear) + WithholdingFileNameEnd;
}

QString WithholdingFilePath(const TEraYear& year) {
    return WithholdingFileIn(QFileInfo(CurrentSel.Path).path() + QLatin1Char('/'), year.Era, year.Year);
}

QString PrevWithholdingFilePath() {
    return WithholdingFilePath(YearBeforeOpenYear());
}

qint64 WithholdingFileSizeOf(const QString& fileName) {
    return IsNewWithholdingFormat(fileName) ? WithholdingFileSize : WithholdingFileSizeOld;
}

std::unique_ptr<TWithholdingData> NewWithholdingData() {
    auto data = std::make_unique<TWithholdingData>();
    // All zero: every flag false, every status wsUnprocessed, every count and amount 0.
    std::memset(static_cast<void*>(data.get()), 0, sizeof(TWithholdingData));
    return data;
}

std::unique_ptr<TWithholdingData> ReadWithholdingFile(const QString& path) {
    const bool newFormat = IsNewWithholdingFormat(path);
    // copyOut below relies on the image holding WithholdingFileSizeOf(path) bytes: the header at
    // 0, the records at WithholdingHeaderSize (300).
    const QByteArray bytes = ReadWholeDataFile(path, WithholdingFileSizeOf(path));
    std::unique_ptr<TWithholdingData> data = NewWithholdingData();
    copyOut(bytes, 0, data->Header);
    if (newFormat) {
        copyOut(bytes, WithholdingHeaderSize, data->Records);
    } else {
        copyOut(bytes, WithholdingHeaderSize, data->RecordsOld);
    }
    return data;
}

QByteArray WithholdingFileImage(const TWithholdingData& data, bool newFormat) {
    return bytesOf(data.Header) + (newFormat ? bytesOf(data.Records) : bytesOf(data.RecordsOld));
}

namespace {

// A year's sum as a record holds it (32 bits); a larger one is refused, naming the employee and the sum.
int32_t RecordableSum(int64_t sum, const TEmployeeRecord& employee, const QString& what) {
    // Example: a pay sum of 3,000,000,000 exceeds 2,147,483,647 and is refused with the employee's
    // trimmed name and the amount.
    if (sum >= std::numeric_limits<int32_t>::min() && sum <= std::numeric_limits<int32_t>::max()) {
        return static_cast<int32_t>(sum);
    }
    fail(QStringLiteral("%1の%2の年間合計（%3円）は源泉徴収データに記録できません。\r給与･賞与データの金額を確認して下さい。")
             .arg(employee.Name.text().trimmed(), what, FormatAmount(0, sum)));
}

}  // namespace

TPayrollTotals SumPayrollResults(const QByteArray& yearFileImage, const TEmployeeRecord& employee) {
    if (yearFileImage.size() != YearFileSize) fail(QStringLiteral("給与･賞与データファイルの大きさが正しくありません。"));
    const ShortString<14>& id = employee.Id;
    int64_t pay = 0;
    int64_t insurance = 0;
    int64_t tax = 0;
    // Sums run in 64 bits and are checked only at the end. Every slot with a matching ID adds,
    // whatever its data flags, so an ID in two slots of one period counts twice.
    for (int period = 1; period <= PeriodCount; ++period) {
        // A view into the image, not a copy; period p starts at YearFilePeriodOffset(p - 1).
        const auto* block = reinterpret_cast<const TPeriodBlock*>(yearFileImage.constData() +
                                                                  YearFilePeriodOffset(period - 1));
        for (int j = 1; j <= SlotCount; ++j) {
            if (!SameId(block->Employees[j].Id, id)) continue;
            pay += block->Payments[j].Amount[psTaxableTotal];
            insurance += block->Deductions[j].Amount[dsSocialTotal];
            tax += block->Deductions[j].Amount[dsIncomeTax];
        }
    }
    return TPayrollTotals{RecordableSum(pay, employee, QStringLiteral("支払金額")),
                          RecordableSum(insurance, employee, QStringLiteral("社会保険料等の金額")),
                          RecordableSum(tax, employee, QStringLiteral("徴収税額"))};
}

void ApplyPayrollTotals(TWithholdingRecord& record, const TPayrollTotals& totals) {
    applyTotals(record, totals);
}

void ApplyPayrollTotals(TWithholdingRecordOld& record, const TPayrollTotals& totals) {
    applyTotals(record, totals);
}

TPayFileImage::TFileStamp TPayFileImage::StampOf(const QString& path) {
    // One stat call: the file information of Qt would also turn the time into local time, on every 自動計算.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return {};
    // The time of last change in nanoseconds: 2 s and 5 ns give 2000000005. The inode tells a
    // replaced file from one changed in place.
    return {status.st_size, status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec,
            static_cast<quint64>(status.st_ino)};
}

const QByteArray& TPayFileImage::Of(const QString& path) {
    // The file is looked at before it is read: a save that comes between the two makes the next use read again.
    const TFileStamp stamp = StampOf(path);
    // An all-zero stamp, from a file that stat cannot reach, always reads again, so such a file is
    // never served from the cache.
    if (path != path_ || stamp != stamp_ || stamp == TFileStamp{}) {
        // Cleared before reading, so that when ReadYearFileImage throws, the object holds nothing
        // stale and the next call reads again.
        Clear();
        image_ = ReadYearFileImage(path);
        path_ = path;
        stamp_ = stamp;
    }
    return image_;
}

void TPayFileImage::Clear() {
    path_.clear();
    stamp_ = {};
    image_ = QByteArray();
}

void TotalPayrollResults(int slot, TPayFileImage& payFile) {
    ApplyPayrollTotals(WithholdingRecords[slot], SumPayrollResults(payFile.Of(CurrentSel.Path), Employees[slot]));
}

void TotalPayrollResultsOld(int slot, TPayFileImage& payFile) {
    ApplyPayrollTotals(WithholdingRecordsOld[slot], SumPayrollResults(payFile.Of(CurrentSel.Path), Employees[slot]));
}

TWithholdingRecord ConvertOldWithholdingRecord(const TWithholdingRecordOld& old) {
    TWithholdingRecord record;
    // Zeroed first, so every field not copied below starts empty: items 1-4 and 7, 摘要, manual
    // flags, status and the fields the old record lacks.
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    record.PostalCode.setRaw(old.PostalCode.raw());
    record.Address1.setRaw(old.Address1.raw());
    record.Address2.setRaw(old.Address2.raw());
    record.RecipientNumber.setRaw(old.RecipientNumber.raw());
    record.Title.setRaw(old.Title.raw());
    record.Kana.setRaw(old.Kana.raw());
    record.SpouseYes = old.SpouseYes;
    record.SpouseJuuYes = old.SpouseJuuYes;
    record.SpouseElderly = old.SpouseElderly;
    record.SpouseDeduction = old.SpouseDeduction;
    record.Dependants = old.Dependants;
    record.DependantsUnder16 = old.DependantsUnder16;
    record.Disabled = old.Disabled;
    record.SocialInsurance = old.SocialInsurance;
    record.LifeInsuranceDeduction = old.LifeInsuranceDeduction;
    record.EarthquakeInsuranceDeduction = old.EarthquakeInsuranceDeduction;
    record.HousingLoanCredit = old.HousingLoanCredit;
    record.NewLifeInsurance = old.NewLifeInsurance;
    record.OldLifeInsurance = old.OldLifeInsurance;
    record.CareMedicalInsurance = old.CareMedicalInsurance;
    record.NewPensionInsurance = old.NewPensionInsurance;
    record.OldPensionInsurance = old.OldPensionInsurance;
    record.HousingLoanCreditAvailable = old.HousingLoanCreditAvailable;
    // The old record's single move-in date becomes the first of two; the second stays zero.
    record.MoveInDate[1] = old.MoveInDate;
    record.SpouseIncome = old.SpouseIncome;
    record.NationalPensionPremium = old.NationalPensionPremium;
    record.OldLongTermInsurance = old.OldLongTermInsurance;
    record.Person = old.Person;
    record.MidYearHired = old.MidYearHired;
    record.MidYearRetired = old.MidYearRetired;
    record.HireRetireDate = old.HireRetireDate;
    record.BirthDate = old.BirthDate;
    record.SmallBusinessMutualAid = old.SmallBusinessMutualAid;
    return record;
}

bool LoadYearRecords() {
    // Everything is read and built aside first, so that a file that cannot be read changes nothing in memory.
    const QByteArray image = ReadYearFileImage(CurrentSel.Path);
    TYearFileHeader header;
    LoadYearHeader(image, header);
    if (!header.HasData[December]) return false;
    const auto december = std::make_unique<TPeriodBlock>();
    copyOut(image, YearFilePeriodOffset(December - 1), *december);
    const Array1<TEmployeeRecord, SlotCount>& employees = december->Employees;

    std::unique_ptr<TWithholdingData> data;
    const bool newFormat = IsNewWithholdingFormat(WithholdingPath);
    TStoredWithholdingFile stored;
    if (QFileInfo::exists(WithholdingPath)) {
        // An existing file is taken as it stands, without fresh pay totals.
        data = ReadWithholdingFile(WithholdingPath);
        stored = {true, WithholdingFileImage(*data, newFormat)};
    } else {
        data = NewWithholdingData();
        const QString previousPath = PrevWithholdingFilePath();
        const bool fresh = !QFileInfo::exists(previousPath);
        if (fresh) {
            // The old record's spouse boxes hold one of four marks, and a fresh year starts on
            // SpouseNo.
            for (int slot = 1; slot <= WithholdingSlotCount; ++slot) data->RecordsOld[slot].SpouseNo = true;
        } else {
            carryOver(*data, previousPath, employees);
        }
        // Totals come after carryOver, which cleared every manual flag, so each slot takes this
        // year's sums for items 1, 6 and 7.
        for (int slot = 1; slot <= WithholdingSlotCount; ++slot) {
            const TPayrollTotals totals = SumPayrollResults(image, employees[slot]);
            if (newFormat) {
                ApplyPayrollTotals(data->Records[slot], totals);
            } else {
                ApplyPayrollTotals(data->RecordsOld[slot], totals);
            }
            const bool otsu = employees[slot].TaxColumn == OtsuColumn;
            data->RecordsOld[slot].Person.Otsu = otsu;
            data->Records[slot].Person.Otsu = otsu;
        }
        // Only a fresh year takes kana and birth date from the register; carried records keep last
        // year's.
        if (fresh) copyPersonData(*data, employees);
    }

    // The globals change only here, after every read and sum above has succeeded.
    YearHeader = header;
    LoadPeriodBlock(image, December);
    WithholdingHeader = data->Header;
    WithholdingRecords = data->Records;
    WithholdingRecordsOld = data->RecordsOld;
    // stored stays not-existing for data built in memory, so an untouched new year compares with a
    // zero image.
    storedAtLoad = stored;
    NewSpouseRules = OpenDataCalendarYear() >= FirstNewSpouseRulesYear;
    return true;
}

bool WithholdingDataChanged() {
    // Example: something was typed, then the file was rewritten elsewhere with the same bytes. The
    // first test finds a difference from storedAtLoad, the second finds none against the file, and
    // the result is false.
    const QByteArray inMemory = WithholdingFileImage(*withholdingDataInMemory(), IsNewWithholdingFormat(WithholdingPath));
    // Nothing entered since: whatever the file holds now, there is nothing to save.
    if (inMemory == imageOf(storedAtLoad)) return false;
    try {
        return inMemory != imageOf(storedNow());
    } catch (const DamagedFileError&) {
        return true;
    }
}

void SaveWithholdingFile() {
    const bool newFormat = IsNewWithholdingFormat(WithholdingPath);
    const QByteArray image = WithholdingFileImage(*withholdingDataInMemory(), newFormat);
    WriteWholeDataFile(WithholdingPath, image);
    // Renewed only after the write returns, so a failed write leaves the comparison base as it
    // was.
    storedAtLoad = {true, image};
}

TWithholdingFileChange WithholdingFileChangeOnDisk() {
    TWithholdingFileChange change;
    TStoredWithholdingFile now;
    try {
        now = storedNow();
    } catch (const DamagedFileError& e) {
        change.Kind = TWithholdingFileChange::Damaged;
        change.Damage = e.text();
        return change;
    }
    // Same existence and same bytes: Kind stays Unchanged, with no header flag and no slots.
    if (now.Exists == storedAtLoad.Exists && now.Image == storedAtLoad.Image) return change;
    change.Kind = !storedAtLoad.Exists ? TWithholdingFileChange::Created
                  : !now.Exists        ? TWithholdingFileChange::Removed
                                       : TWithholdingFileChange::Changed;
    const qsizetype recordSize =
        IsNewWithholdingFormat(WithholdingPath) ? sizeof(TWithholdingRecord) : sizeof(TWithholdingRecordOld);
    const QByteArray before = imageOf(storedAtLoad);
    const QByteArray after = imageOf(now);
    change.Header = before.first(WithholdingHeaderSize) != after.first(WithholdingHeaderSize);
    for (int slot = 1; slot <= WithholdingSlotCount; ++slot) {
        // Slot s starts after the 300-byte header at (s - 1) records: slot 3 of the current format
        // starts at 300 + 2 × 1500 = 3300.
        const qsizetype offset = WithholdingHeaderSize + (slot - 1) * recordSize;
        if (before.sliced(offset, recordSize) != after.sliced(offset, recordSize)) change.Slots << slot;
    }
    return change;
}

QString WithholdingFileChangeText(const TWithholdingFileChange& change) {
    constexpr int NamedEmployees = 5;
    if (change.Kind == TWithholdingFileChange::Damaged) return change.Damage;
    const QString how = change.Kind == TWithholdingFileChange::Created   ? QStringLiteral("作成")
                        : change.Kind == TWithholdingFileChange::Removed ? QStringLiteral("削除")
                                                                         : QStringLiteral("変更");
    QString text = QStringLiteral("ファイル[%1]は読み込んだ後に%2されています。").arg(WithholdingPath, how);
    QStringList what;
    if (change.Header) what << QStringLiteral("会社情報");
    for (int slot : change.Slots.first(std::min<qsizetype>(change.Slots.size(), NamedEmployees))) {
        // The slot is padded to three digits and surrounding spaces are dropped: slot 7 gives
        // "007" plus a space and the name.
        what << QStringLiteral("%1 %2").arg(slot, 3, 10, QLatin1Char('0')).arg(Employees[slot].Name.text()).trimmed();
    }
    // Eight changed slots name the first five and end with "ほか3人".
    if (change.Slots.size() > NamedEmployees) what << QStringLiteral("ほか%1人").arg(change.Slots.size() - NamedEmployees);
    // With no header or slot change, as for a created file that holds only zeros, only the first
    // sentence remains.
    if (!what.isEmpty()) text += QStringLiteral("\r変更されているデータ: ") + what.join(QStringLiteral("、"));
    return text;
}
