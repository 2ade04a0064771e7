/*
 * Writes the employee register to a CSV file and reads CSV files back into it. Export walks the
 * slots in use, quotes each field and encodes each line to CP932. Import is in two steps:
 * ParseEmployeeCsv (or ReadEmployeeCsv from a file) checks the whole file and yields either every
 * employee line or none. ImportEmployeeLines then merges those lines into the global Employees,
 * overwriting employees whose code matches once confirmed and adding the rest. Its result feeds
 * EmployeeImportMessage.
 */
#include "payroll/core/employees/employee_csv.h"

#include "payroll/core/employees/employee_list.h"
#include "payroll/core/employees/employee_logic.h"
#include "platform/core/cp932.h"
#include "shared/core/entry.h"
#include "shared/core/period_data.h"
#include "shared/core/saved_file.h"

#include <QFile>
#include <QSet>

#include <algorithm>

namespace {

const QByteArray LineEnd = QByteArrayLiteral("\r\n");

const QString HeaderId = QStringLiteral("ユーザーＩＤ");
const QString HeaderName = QStringLiteral("氏名");
const QString HeaderGroup = QStringLiteral("グループ");

bool IsHeaderLine(const QString& line) {
    const TCsvFields fields = SplitCsvLine(line);
    // Only the first three fields are compared, so a header with further fields, such as the
    // trailing comma of the export header, is still accepted.
    return fields[1] == HeaderId && fields[2] == HeaderName && fields[3] == HeaderGroup;
}

QString NotCp932TextRefusal(int lineNumber) {
    return QStringLiteral("社員情報データはShift_JIS(CP932)のテキストでなければなりません。\r"
                          "%1行目がShift_JIS(CP932)のテキストではないので処理を中断しました。")
        .arg(lineNumber);
}

// The letter of a date or time part: 'A' for 1, '@' for 0.
QChar PartLetter(int value) {
    // For example, 3 gives 'C' and 14 gives 'N'. Values above 26 would run past 'Z', but the date
    // and time parts passed here stay at 23 or below for hours.
    return QChar(64 + value);
}

// The slot of the first employee with the code, searching up to the first slot not in use; 0 when none.
int SlotOfCode(const QByteArray& code) {
    // The search stops at the first unused slot because slots in use run from 1 without a gap. The
    // comparison is on the stored CP932 bytes.
    for (int slot = 1; slot <= SlotCount && IsSlotInUse(slot); ++slot) {
        if (Employees[slot].Code.raw() == code) return slot;
    }
    return 0;
}

bool HasControlCharacter(const QString& text) {
    // Tab counts as a control character here as well.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// Why a line of an import file cannot be taken; empty when it can.
QString LineRefusal(const TEmployeeCsvLine& line, bool wellFormed) {
    if (!wellFormed || HasControlCharacter(line.Code) || HasControlCharacter(line.Name) ||
        HasControlCharacter(line.Group)) {
        return QStringLiteral("%1行目の書式が正しくないので処理を中断しました。").arg(line.LineNumber);
    }
    constexpr int CodeBytes = decltype(TEmployeeRecord::Code)::Capacity;
    // The length is counted in CP932 bytes, so a double-byte character counts as two.
    if (cp932::byteLength(line.Code) > CodeBytes) {
        return QStringLiteral("%1行目の社員コード[%2]が長すぎる(%3バイトまで)ので処理を中断しました。")
            .arg(line.LineNumber)
            .arg(line.Code)
            .arg(CodeBytes);
    }
    // An empty code is allowed and later makes a new employee. Only a code made of blanks alone is
    // refused.
    if (!line.Code.isEmpty() && TrimBlanks(line.Code).isEmpty()) {
        return QStringLiteral("%1行目の社員コードが空白だけなので処理を中断しました。").arg(line.LineNumber);
    }
    return QString();
}

// Code, name and department as stored are the same in both records.
bool SameTexts(const TEmployeeRecord& a, const TEmployeeRecord& b) {
    return a.Code.raw() == b.Code.raw() && a.Name.raw() == b.Name.raw() && a.Department.raw() == b.Department.raw();
}

template <int N>
bool IsCut(const QString& text, const ShortString<N>& stored) {
    // The stored field differs from the full encoding exactly when setText had to cut the text to
    // fit.
    return stored.raw() != cp932::encode(text);
}

}  // namespace

QString CsvQuoteField(const QString& text) {
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    // Quotes are doubled before the trim, so only the blanks at either end are removed and the
    // quotes inside stay doubled.
    return QLatin1Char('"') + TrimBlanks(doubled) + QLatin1Char('"');
}

QByteArray EmployeeCsvBytes() {
    // The trailing comma after the last header name is part of the header line.
    QByteArray csv = cp932::encode(HeaderId + ',' + HeaderName + ',' + HeaderGroup + ',') + LineEnd;
    for (int slot = 1; slot <= SlotCount && IsSlotInUse(slot); ++slot) {
        const TEmployeeRecord& e = Employees[slot];
        const QString line = CsvQuoteField(e.Code.text()) + ',' + CsvQuoteField(e.Name.text()) + ',' +
                             CsvQuoteField(e.Department.text());
        csv += cp932::encode(line) + LineEnd;
    }
    return csv;
}

bool ExportEmployeeCsv(const QString& fileName, QString& error) {
    QString reason;
    if (WriteFileWhole(fileName, EmployeeCsvBytes(), reason)) return true;
    error = CannotWriteFileText(fileName, reason);
    return false;
}

TEmployeeCsvRead ParseEmployeeCsv(const QByteArray& bytes, QList<TEmployeeCsvLine>& lines, QString& refusal) {
    lines.clear();
    refusal.clear();
    const QList<QByteArray> fileLines = SplitCsvFileLines(bytes);
    for (int index = 0; index < fileLines.size(); ++index) {
        // Every line is checked for CP932 before the header is, so an invalid line anywhere
        // reports NotCp932Text even when the header is also wrong.
        if (!cp932::isValid(fileLines[index])) {
            refusal = NotCp932TextRefusal(index + 1);
            return TEmployeeCsvRead::NotCp932Text;
        }
    }
    if (fileLines.isEmpty()) return TEmployeeCsvRead::NotEmployeeFile;
    if (!IsHeaderLine(cp932::decode(fileLines.first()))) {
        // The header written as UTF-8 decodes as other CP932 characters.
        if (!IsHeaderLine(QString::fromUtf8(fileLines.first()))) return TEmployeeCsvRead::NotEmployeeFile;
        refusal = NotCp932TextRefusal(1);
        return TEmployeeCsvRead::NotCp932Text;
    }

    for (int index = 1; index < fileLines.size(); ++index) {
        const TCsvLine split = SplitCsvLineChecked(cp932::decode(fileLines[index]));
        const TEmployeeCsvLine employee{split.Fields[1], split.Fields[2], split.Fields[3], index + 1};
        // A line whose three fields are all blank is skipped only when it is well formed. A broken
        // line of blanks still goes on to LineRefusal and is refused.
        if (split.WellFormed && TrimBlanks(employee.Code).isEmpty() && TrimBlanks(employee.Name).isEmpty() &&
            TrimBlanks(employee.Group).isEmpty()) {
            continue;  // an empty line is no employee
        }
        refusal = LineRefusal(employee, split.WellFormed);
        if (!refusal.isEmpty()) {
            // The lines already collected are dropped so that a refused file yields no employees
            // at all.
            lines.clear();
            return TEmployeeCsvRead::BadLine;
        }
        lines.append(employee);
    }
    return TEmployeeCsvRead::Ok;
}

TEmployeeCsvRead ReadEmployeeCsv(const QString& fileName, QList<TEmployeeCsvLine>& lines, QString& refusal) {
    lines.clear();
    refusal.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return TEmployeeCsvRead::CannotOpen;
    const QByteArray bytes = file.readAll();
    // A read error after a successful open is reported as CannotOpen too.
    if (file.error() != QFileDevice::NoError) return TEmployeeCsvRead::CannotOpen;
    return ParseEmployeeCsv(bytes, lines, refusal);
}

QString ImportedEmployeeId(const QDateTime& when, int n) {
    const QDate date = when.date();
    const QTime time = when.time();
    const QString stamp = QString::number(date.year() % 10) + PartLetter(date.month()) + PartLetter(date.day()) +
                          QLatin1Char('_') + PartLetter(time.hour()) +
                          QString::asprintf("%.2d%.2d", time.minute(), time.second());
    // n is zero-padded to three digits; from 1000 on it simply takes more digits.
    return stamp + QString::asprintf("_%.3d", n);
}

TEmployeeImportResult ImportEmployeeLines(const QList<TEmployeeCsvLine>& lines,
                                          const TConfirmOverwrite& confirmOverwrite,
                                          const std::function<QDateTime()>& now) {
    TEmployeeImportResult result;
    QSet<int> changedSlots;
    int taken = 0;  // lines taken so far; numbers the IDs of new employees
    for (const TEmployeeCsvLine& line : lines) {
        TEmployeeRecord record{};
        // The code is put into its stored form first, cut and encoded, so a CSV code that is too
        // long still matches the employee stored under its cut form.
        record.Code.setText(line.Code);  // the code as it is stored
        // Employees without a code are not told apart by it: such a line is a new employee, never an
        // overwrite of the first employee who has no code either.
        const int found = record.Code.isEmpty() ? 0 : SlotOfCode(record.Code.raw());
        if (found != 0) {
            // A declined overwrite skips the line before taken is counted, so the numbers in new
            // IDs run only over lines taken.
            if (!confirmOverwrite(Employees[found].Code.text())) continue;
            // The existing record is kept, so its ID and other fields survive and only the name
            // and department are replaced below.
            record = Employees[found];
        }
        record.Name.setText(line.Name);
        record.Department.setText(line.Group);
        ++taken;

        if (found != 0) {
            // An overwrite with identical texts is not counted, and because changedSlots is a set,
            // a slot overwritten twice counts once.
            if (!SameTexts(record, Employees[found])) changedSlots.insert(found);
            Employees[found] = record;
        } else {
            // now() is called for each new employee, so the stamp can change during an import. The
            // counter n keeps the IDs of one import apart.
            record.Id.setText(ImportedEmployeeId(now(), taken));
            record.Status = 1;
            record.Category = 2;
            record.PayType = 1;
            if (!AddMemberRecord(record)) {
                result.LimitReached = true;
                // The line that hit the limit was already counted in taken but adds no slot, and
                // the remaining lines are not processed.
                break;
            }
            // A successful add leaves the count of slots in use equal to the new employee's slot.
            changedSlots.insert(CountMembersInUse());  // slots in use run from 1 without a gap
        }
        if (IsCut(line.Name, record.Name) || IsCut(line.Group, record.Department)) {
            result.Cut << QStringLiteral("%1行目 %2").arg(line.LineNumber).arg(record.Name.text());
        }
    }
    result.Count = static_cast<int>(changedSlots.size());
    return result;
}

QString EmployeeImportMessage(const TEmployeeImportResult& result) {
    // The parts of the message are separated by CR alone, as in the other message texts of this
    // file.
    QString message = QStringLiteral("%1件のデータで社員情報を更新しました。").arg(result.Count);
    if (!result.Cut.isEmpty()) {
        message += QStringLiteral("\r\r次の社員は氏名またはグループが長すぎるため、入る所までを登録しました。\r") +
                   result.Cut.join(QLatin1Char('\r'));
    }
    return message;
}
