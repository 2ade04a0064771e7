#include "shared/core/year_file.h"

#include "shared/core/common_settings.h"
#include "shared/core/period_word.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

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
    if (file.size() != size) {
        const QString how = file.size() < size ? QStringLiteral("長さが足りません") : QStringLiteral("長さが合いません");
        throw DamagedFileError(QStringLiteral("ファイル[%1]が壊れています（%2）。").arg(path, how).toStdString());
    }
}

[[noreturn]] void failRead(const QFile& file) {
    fail(CannotReadFileText(file.fileName(), file.errorString()));
}

// Reads size bytes at offset of the file into target.
void readRange(const QString& path, qint64 offset, void* target, qint64 size) {
    QFile file(path);
    openWhole(file, YearFileSize);
    if (!file.seek(offset) || file.read(static_cast<char*>(target), size) != size) failRead(file);
}

// ---- the values that the program can have written ----

// Each field takes what its entry field or its selection lets the user enter: the selection window's days
// (two digits) and hours (three digits and two decimals, or hours and minutes), the settings window's payday,
// hours per day (two digits) and rates (two digits and three decimals), the employee editor's choices. A file
// of the earlier product, which the takeover copies, holds the same.
constexpr int MaxScheduledDays = 99;
constexpr double ScheduledHoursBelow = 1000;
constexpr double HoursPerDayBelow = 100;
constexpr double RateBelow = 100;
constexpr qint64 MaxCorporateNumber = 9999999999999;  // 13 digits
constexpr int MaxBirthEra = 4;                          // 平成
constexpr int MaxCategory = 5;                          // アルバイト; 0 is a category of its own text
constexpr int MaxAccountType = 2;                       // 貯蓄
// 支給形態 1..3 and 就業状態 1..3, or 0 where none was chosen, as the earlier product's files may hold.
constexpr int MaxPayType = 3;
constexpr int MaxStatus = 3;
// Attendance is entered in the main grid, the detail entry form and the attendance import, either sign: the
// day items (所定労働日数 to 特別休暇日数) in two digits and two decimals, the hours and counts in three digits
// and two decimals (or hours and minutes, up to 999:59); the selection window's days and hours come in the
// same widths.
constexpr double MaxAttendanceDays = 99.99;
constexpr double MaxAttendanceHours = 999.99;
// 有休残日数 is typed as the hours are, or worked out at each period as the previous period's figure less the
// days taken, which the grid takes negative too: period after period it can pass what its field takes. No run
// of such periods comes near this bound.
constexpr double MaxPaidLeaveLeft = 99999.99;

// The name of a period as the selection window lists it.
QString PeriodName(int period) {
    return PeriodWord(period, QStringLiteral("%1月分給与"));
}

// The value in as many digits as it takes to tell it from every other: 100.0000001 must not read as 100, which
// lies in the range.
QString ExactText(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The first value found outside what its field takes, in words; empty while every value is in range.
class TValueCheck {
public:
    const QString& Fault() const { return fault_; }
    // Where the values checked next lie: "5月分給与", "5月分給与の3番目の社員"; empty for the year's header.
    void At(const QString& where) { where_ = where; }

    void Whole(const QString& field, qint64 value, qint64 lowest, qint64 highest) {
        if (value < lowest || value > highest) {
            found(field, QStringLiteral("が%1で、%2から%3の範囲にありません。").arg(value).arg(lowest).arg(highest));
        }
    }
    void Flag(const QString& field, Bool8 flag) { Whole(field, flag.value, 0, 1); }
    // A number of days or hours of either sign: from -bound to bound (never a NaN nor an infinity).
    void Signed(const QString& field, double value, double bound) {
        if (!(value >= -bound && value <= bound)) {
            found(field, QStringLiteral("が%1で、%2から%3の範囲にありません。")
                             .arg(ExactText(value), ExactText(-bound), ExactText(bound)));
        }
    }
    // A number of hours or a rate: from 0 to below the bound (never a NaN nor an infinity).
    void Number(const QString& field, double value, double below) {
        if (!(value >= 0 && value < below)) {
            found(field, QStringLiteral("が%1で、0以上%2未満の範囲にありません。").arg(ExactText(value)).arg(below));
        }
    }
    template <int N>
    void Text(const QString& field, const ShortString<N>& text) {
        if (text.length > N) {
            found(field, QStringLiteral("の長さが%1バイトで、%2バイトを超えています。").arg(text.length).arg(N));
        }
    }

private:
    void found(const QString& field, const QString& what) {
        if (!fault_.isEmpty()) return;
        fault_ = (where_.isEmpty() ? QString() : where_ + QStringLiteral("の")) + field + what;
    }

    QString where_;
    QString fault_;
};

void CheckYearHeader(const TYearFileHeader& header, TValueCheck& check) {
    check.At(QString());
    for (int p = 1; p <= PeriodCount; ++p) check.Flag(PeriodName(p) + QStringLiteral("のデータの有無"), header.HasData[p]);
    check.Flag(QStringLiteral("予備のデータの有無"), header.HasData[PeriodCount + 1]);
    for (int k = 1; k <= 3; ++k) {
        const QString bonus = PeriodName(December + k);
        check.Whole(bonus + QStringLiteral("の支給月"), header.BonusMonth[k], 0, 12);
        check.Whole(bonus + QStringLiteral("の支給日"), header.BonusDay[k], 0, 31);
    }
}

void CheckPeriodHeader(const TPeriodHeader& header, TValueCheck& check) {
    check.Text(QStringLiteral("会社名"), header.CompanyName);
    check.Flag(QStringLiteral("雇用保険の事業区分"), header.GeneralBusiness);
    check.Whole(QStringLiteral("給与支給日"), header.Payday, 0, 31);
    check.Whole(QStringLiteral("所定労働日数"), header.ScheduledDays, 0, MaxScheduledDays);
    check.Number(QStringLiteral("所定労働時間"), header.ScheduledHours, ScheduledHoursBelow);
    check.Whole(QStringLiteral("翌月支給"), header.PaydayNextMonth, 0, 1);
    check.Number(QStringLiteral("日労働時間数"), header.HoursPerDay, HoursPerDayBelow);
    check.Number(QStringLiteral("雇用保険料率"), header.EmploymentRate, RateBelow);
    check.Number(QStringLiteral("健康保険料率"), header.HealthRate, RateBelow);
    check.Number(QStringLiteral("介護保険料率"), header.CareRate, RateBelow);
    check.Number(QStringLiteral("厚生年金保険料率"), header.PensionRate, RateBelow);
    check.Number(QStringLiteral("厚生年金基金の料率"), header.PensionFundRate, RateBelow);
    check.Whole(QStringLiteral("法人番号"), header.CorporateNumber, 0, MaxCorporateNumber);
}

// An employee in use (one with an ID); a free slot holds nothing that is read.
void CheckEmployee(const TEmployeeRecord& e, TValueCheck& check) {
    check.Text(QStringLiteral("ID"), e.Id);
    check.Text(QStringLiteral("社員コード"), e.Code);
    check.Text(QStringLiteral("氏名"), e.Name);
    check.Text(QStringLiteral("ﾌﾘｶﾞﾅ"), e.Kana);
    check.Text(QStringLiteral("部署"), e.Department);
    check.Text(QStringLiteral("金融機関名"), e.BankName);
    check.Text(QStringLiteral("金融機関名のﾌﾘｶﾞﾅ"), e.BankKana);
    check.Text(QStringLiteral("支店名"), e.BranchName);
    check.Text(QStringLiteral("支店名のﾌﾘｶﾞﾅ"), e.BranchKana);
    check.Text(QStringLiteral("口座番号"), e.AccountNumber);
    check.Text(QStringLiteral("備考"), e.Remarks);
    check.Text(QStringLiteral("社員区分の文字"), e.CategoryText);
    check.Whole(QStringLiteral("生年月日の元号"), e.BirthEra, 0, MaxBirthEra);
    check.Whole(QStringLiteral("社員区分"), e.Category, 0, MaxCategory);
    check.Whole(QStringLiteral("支給形態"), e.PayType, 0, MaxPayType);
    check.Whole(QStringLiteral("就業状態"), e.Status, 0, MaxStatus);
    check.Whole(QStringLiteral("税額表の欄"), e.TaxColumn, 0, 1);
    check.Whole(QStringLiteral("支給方法"), e.PayInCash, 0, 1);
    check.Whole(QStringLiteral("口座の種類"), e.AccountType, 0, MaxAccountType);
    check.Flag(QStringLiteral("雇用保険対象者"), e.EmploymentInsured);
    check.Flag(QStringLiteral("健康保険対象者"), e.HealthInsured);
    check.Flag(QStringLiteral("介護保険料の徴収"), e.CareInsured);
    check.Flag(QStringLiteral("厚生年金対象者"), e.PensionInsured);
    check.Flag(QStringLiteral("厚生年金基金加入"), e.PensionFundMember);
}

// The attendance of an employee in use, as the entry fields take it.
void CheckAttendance(const TAttendanceRecord& attendance, TValueCheck& check) {
    for (int slot = atScheduledDays; slot <= atPaidLeaveLeft; ++slot) {
        const double bound = slot <= atSpecialLeaveDays ? MaxAttendanceDays
                             : slot == atPaidLeaveLeft  ? MaxPaidLeaveLeft
                                                        : MaxAttendanceHours;
        check.Signed(FixedItemName(FirstAttendanceLabel + slot), attendance.Value[slot], bound);
    }
}

}  // namespace

QString YearFileFault(const QByteArray& image) {
    TValueCheck check;
    TYearFileHeader header;
    LoadYearHeader(image, header);
    CheckYearHeader(header, check);
    for (int p = 1; p <= PeriodCount && check.Fault().isEmpty(); ++p) {
        const std::unique_ptr<TPeriodBlock> block = PeriodBlockOfImage(image, p);
        const QString period = PeriodName(p);
        check.At(period);
        CheckPeriodHeader(block->Header, check);
        for (int slot = 1; slot <= SlotCount; ++slot) {
            const TEmployeeRecord& employee = block->Employees[slot];
            if (employee.Id.isEmpty()) continue;
            check.At(QStringLiteral("%1の%2番目の社員").arg(period).arg(slot));
            CheckEmployee(employee, check);
            CheckAttendance(block->Attendance[slot], check);
        }
    }
    return check.Fault();
}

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

void WriteWholeDataFile(const QString& path, const QByteArray& bytes) {
    QString reason;
    if (!WriteFileWhole(path, bytes, reason)) fail(CannotWriteFileText(path, reason));
}

void WriteYearFileImage(const QString& path, const QByteArray& image) {
    checkImage(image);
    WriteWholeDataFile(path, image);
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
    TYearFileHeader header = YearHeader;
    header.HasData[period] = true;
    QByteArray image = ReadYearFileImage(path);
    StoreYearHeader(image, header);
    StorePeriodBlock(image, period);
    WriteYearFileImage(path, image);
    YearHeader = header;
}
