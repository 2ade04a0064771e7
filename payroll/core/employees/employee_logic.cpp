/*
 * Implements the employee editor's logic outside its window. It checks the editor's entries
 * against the process-wide Employees array, fills a TEmployeeRecord's birth date and category, and
 * puts a new record into the first free slot. For a monthly-paid employee in a month period, it
 * also seeds the slot's attendance from PeriodHeader. Premiums are computed from a grade table and
 * the period's rates. The new-employee template is kept as one raw TEmployeeRecord image, and both
 * ReadNewBase and WriteNewBase pass the record through ClearPersonalFields on the way in or out.
 */
#include "payroll/core/employees/employee_logic.h"

#include "payroll/core/main_window/main_window_logic.h"
#include "platform/core/era.h"
#include "shared/core/entry.h"
#include "shared/core/rounding.h"
#include "shared/core/saved_file.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The first free slot among 1..MaxEmployees, or 0.
int FirstFreeSlot() {
    // The scan starts at 1, so the return value 0 is left free to mean that no slot is free.
    for (int slot = 1; slot <= MaxEmployees; ++slot) {
        if (!IsSlotInUse(slot)) return slot;
    }
    return 0;
}

template <int N>
void EmptyString(ShortString<N>& field) {
    field.length = 0;
    // The template is written as the record's raw bytes, so clearing the characters matters as
    // well as setting the length.
    field.zeroTail();
}

QByteArray RecordBytes(const TEmployeeRecord& record) {
    // Copies the struct byte for byte, so the file layout is exactly the in-memory layout of
    // TEmployeeRecord.
    return QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
}

}  // namespace

QString NewEmployeeId(const QDateTime& when) {
    return when.toString(QStringLiteral("yyMMdd_HHmmss"));
}

QString TrimmedEntry(const QString& text) {
    return text.trimmed();
}

TMemberCheck CheckMemberEntry(const QString& name, const QString& myNumber, const QString& code,
                              const ShortString<14>& ownId) {
    if (TrimmedEntry(name).isEmpty()) return {TMemberField::Name, QStringLiteral("氏名を入力して下さい。")};
    // The size is counted in QChar units, not in digits, and an empty number passes this check.
    if (!myNumber.isEmpty() && myNumber.size() != 12) {
        return {TMemberField::MyNumber, QStringLiteral("マイナンバーの入力に誤りがあります。")};
    }
    // The code as the record stores it: trimmed and cut at its field's capacity.
    ShortString<11> stored{};
    // setText cuts the code at the field's capacity, so two entries that differ only beyond the
    // cut count as duplicates.
    stored.setText(TrimmedEntry(code));
    const QString storedCode = stored.text();
    if (!storedCode.isEmpty()) {
        // Unused slots cannot clash: their code trims to empty, and an empty string never equals
        // the non-empty storedCode.
        for (int slot = 1; slot <= SlotCount; ++slot) {
            const TEmployeeRecord& other = Employees[slot];
            // The employee being edited is skipped by comparing the raw bytes of the IDs.
            if (other.Id.raw() == ownId.raw()) continue;
            if (TrimmedEntry(other.Code.text()) == storedCode) {
                return {TMemberField::Code, QStringLiteral("社員コードが重複しています。")};
            }
        }
    }
    return {};
}

TDateRefusal BirthDateRefusal(int era, int year, int month, int day) {
    // A year of 0 means no date, so the default result (no refusal) is returned without checking
    // era, month or day.
    if (year == 0) return {};
    return EraDateRefusal(QStringLiteral("生年月日の"), era, year, month, day);
}

void StoreBirthDate(TEmployeeRecord& record, int era, int year, int month, int day) {
    const bool dated = year != 0;
    record.BirthYear = static_cast<uint8_t>(year);
    // Era, month and day are forced to 0 when undated, so a stale month or day from the editor is
    // not stored.
    record.BirthEra = static_cast<uint8_t>(dated ? era : 0);
    record.BirthMonth = static_cast<uint8_t>(dated ? month : 0);
    record.BirthDay = static_cast<uint8_t>(dated ? day : 0);
}

void StoreCategory(TEmployeeRecord& record, const QString& text) {
    // indexOf gives -1 for a text that is not among the items, so the code becomes 0; the first
    // item gets code 1.
    record.Category = static_cast<uint8_t>(KubunNames().indexOf(text) + 1);
    record.CategoryText.setText(text);
}

int ShownCategoryIndex(TEmployeeRecord& record) {
    const QString kubun = ItemOfCode(KubunNames(), record.Category);
    if (kubun.isEmpty()) return -1;
    // CategoryText is overwritten with the item's text, so the shown text always matches the code;
    // for example, code 1 gives index 0.
    record.CategoryText.setText(kubun);
    return record.Category - 1;
}

QString MyNumberText(int64_t myNumber) {
    // The value is padded to twelve digits with zeros, for example 1234 becomes "000000001234".
    return myNumber != 0 ? QStringLiteral("%1").arg(myNumber, 12, 10, QLatin1Char('0')) : QString();
}

bool AddMemberRecord(const TEmployeeRecord& record) {
    const int slot = FirstFreeSlot();
    // When the register is full, false is returned before any array is touched.
    if (slot == 0) return false;
    Employees[slot] = record;
    // Only a month period with PayType 1 seeds days and hours; other pay types and bonus periods
    // leave the slot's attendance as it is.
    if (IsMonthPeriod(CurrentSel.Period) && record.PayType == 1) {
        Attendance[slot].Value[atWorkDays] = PeriodHeader.ScheduledDays;
        Attendance[slot].Value[atWorkedHours] = PeriodHeader.ScheduledHours;
    }
    return true;
}

TMonthlyPremiums PremiumsOfGrade(const THealthGradeTable& table, int grade, const TPeriodHeader& rates) {
    const double standard = table.Grades[grade].StandardAmount;
    // The pension standard comes from PensionGrade's grade, which may differ from `grade`.
    const double pensionStandard = table.Grades[PensionGrade(table, grade)].StandardAmount;
    TMonthlyPremiums premiums;
    premiums.Health = RoundPremium049(rates.HealthRate / 100 * standard);
    // The care premium is what the combined rate adds to the rounded health premium.
    premiums.Care = RoundPremium049((rates.HealthRate + rates.CareRate) / 100 * standard) - premiums.Health;
    premiums.Pension = RoundPremium049(rates.PensionRate / 100 * pensionStandard);
    premiums.PensionFund = RoundPremium049(rates.PensionFundRate / 100 * pensionStandard);
    return premiums;
}

QString GradeLineText(const THealthGradeTable& table, int grade) {
    const THealthGrade& row = table.Grades[grade];
    // The last grade has no upper bound: its column stays blank.
    const QString upper = row.UpperBound == std::numeric_limits<int32_t>::max()
                              ? QString(9, QLatin1Char(' ')) + QStringLiteral("　　　")
                              : FormatAmount(9, row.UpperBound) + QStringLiteral("円未満");
    // The blank upper bound is nine spaces plus three full-width spaces, the same width as the
    // figure and "円未満", so the standard-amount column stays aligned.
    return FormatAmount(9, row.LowerBound) + QStringLiteral("円以上 ") + upper + QStringLiteral("  ") +
           FormatAmount(9, row.StandardAmount) + QStringLiteral("円");
}

QString NewBaseFilePath() {
    return DataFolder + QStringLiteral("社員情報.dat");
}

TEmployeeRecord NewMemberDefaults() {
    TEmployeeRecord record;
    // Zeroing the whole record also leaves every string with length 0 before the three codes are
    // set.
    std::memset(&record, 0, sizeof record);
    record.Category = 2;
    record.PayType = 1;
    record.Status = 1;
    return record;
}

void ClearPersonalFields(TEmployeeRecord& record) {
    EmptyString(record.Id);
    EmptyString(record.Code);
    EmptyString(record.Name);
    EmptyString(record.Kana);
    record.HealthGrade = 0;
    record.MyNumber = 0;
    EmptyString(record.BankName);
    EmptyString(record.BankKana);
    EmptyString(record.BranchName);
    EmptyString(record.BranchKana);
    record.AccountType = 0;
    EmptyString(record.AccountNumber);
}

bool ReadNewBase(TEmployeeRecord& record, QString& error) {
    const QString path = NewBaseFilePath();
    // A missing template is not an error; the record keeps its defaults.
    if (!QFile::exists(path)) return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("ファイル[%1]を開けません。\r%2").arg(path, file.errorString());
        return false;
    }
    // Only one record's worth of bytes is read, so any extra bytes in the file are ignored.
    const QByteArray bytes = file.read(sizeof(TEmployeeRecord));
    if (bytes.size() != sizeof(TEmployeeRecord)) {
        error = QStringLiteral("ファイル[%1]が壊れています（長さが足りません）。").arg(path);
        return false;
    }
    // The copy happens only after the length check, so a short file leaves the record untouched.
    std::memcpy(&record, bytes.constData(), sizeof record);
    // The personal fields are cleared on reading too, so even a template written by other means
    // cannot hand them on.
    ClearPersonalFields(record);
    return true;
}

bool WriteNewBase(const TEmployeeRecord& record, QString& error) {
    // Works on a copy so that the caller's record keeps its personal fields.
    TEmployeeRecord base = record;
    ClearPersonalFields(base);
    const QString path = NewBaseFilePath();
    QString reason;
    if (WriteFileWhole(path, RecordBytes(base), reason)) return true;
    error = CannotWriteFileText(path, reason);
    return false;
}

bool DeleteNewBase(QString& error) {
    const QString path = NewBaseFilePath();
    QFile file(path);
    // An absent file counts as success, and remove is only tried when the file exists.
    if (!file.exists() || file.remove()) return true;
    error = QStringLiteral("ファイル[%1]を削除できません。\r%2").arg(path, file.errorString());
    return false;
}
