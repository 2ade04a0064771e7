#include "payroll/core/employees/employee_csv.h"

#include "payroll/core/employees/employee_list.h"
#include "payroll/core/employees/employee_logic.h"
#include "platform/core/cp932.h"
#include "shared/core/entry.h"
#include "shared/core/period_data.h"

#include <QFile>
#include <QSaveFile>

namespace {

const QByteArray LineEnd = QByteArrayLiteral("\r\n");

const QString HeaderId = QStringLiteral("ユーザーＩＤ");
const QString HeaderName = QStringLiteral("氏名");
const QString HeaderGroup = QStringLiteral("グループ");

// The text without control characters and half-width blanks at either end.
QString TrimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= ' ') ++first;
    while (last > first && text.at(last - 1).unicode() <= ' ') --last;
    return text.mid(first, last - first);
}

bool IsHeaderLine(const QByteArray& line) {
    SplitCsvLine(cp932::decode(line));
    return CsvFields[1] == HeaderId && CsvFields[2] == HeaderName && CsvFields[3] == HeaderGroup;
}

// The letter of a date or time part: 'A' for 1, '@' for 0.
QChar PartLetter(int value) {
    return QChar(64 + value);
}

// The slot of the first employee with the code, searching up to the first slot not in use; 0 when none.
int SlotOfCode(const QByteArray& code) {
    for (int slot = 1; slot <= SlotCount && IsSlotInUse(slot); ++slot) {
        if (Employees[slot].Code.raw() == code) return slot;
    }
    return 0;
}

}  // namespace

QString CsvQuoteField(const QString& text) {
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + TrimBlanks(doubled) + QLatin1Char('"');
}

QByteArray EmployeeCsvBytes() {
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
    const QByteArray csv = EmployeeCsvBytes();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        error = QStringLiteral("ファイル[%1]に書き込めません。\r%2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

bool ParseEmployeeCsv(const QByteArray& bytes, QList<TEmployeeCsvLine>& lines) {
    lines.clear();
    if (!cp932::isValid(bytes)) return false;
    // Lines end at CR LF only: a lone CR or LF stays inside its line.
    const qsizetype headerEnd = bytes.indexOf(LineEnd);
    if (!IsHeaderLine(headerEnd < 0 ? bytes : bytes.left(headerEnd))) return false;
    // Every line ends with CR LF; anything after the last one is a line cut short.
    if (!bytes.endsWith(LineEnd)) return false;

    for (qsizetype start = headerEnd + 2; start < bytes.size();) {
        const qsizetype end = bytes.indexOf(LineEnd, start);
        const QByteArray line = bytes.mid(start, end - start);
        start = end + 2;
        SplitCsvLine(cp932::decode(line));
        TEmployeeCsvLine employee{CsvFields[1], CsvFields[2], CsvFields[3]};
        if (TrimBlanks(employee.Code).isEmpty() && TrimBlanks(employee.Name).isEmpty() &&
            TrimBlanks(employee.Group).isEmpty()) {
            continue;  // an empty line is no employee
        }
        lines.append(employee);
    }
    return true;
}

TEmployeeCsvRead ReadEmployeeCsv(const QString& fileName, QList<TEmployeeCsvLine>& lines) {
    lines.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return TEmployeeCsvRead::CannotOpen;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return TEmployeeCsvRead::CannotOpen;
    return ParseEmployeeCsv(bytes, lines) ? TEmployeeCsvRead::Ok : TEmployeeCsvRead::NotEmployeeFile;
}

QString ImportedEmployeeId(const QDateTime& when, int n) {
    const QDate date = when.date();
    const QTime time = when.time();
    const QString stamp = QString::number(date.year() % 10) + PartLetter(date.month()) + PartLetter(date.day()) +
                          QLatin1Char('_') + PartLetter(time.hour()) +
                          QString::asprintf("%.2d%.2d", time.minute(), time.second());
    return stamp + QString::asprintf("_%.3d", n);
}

TEmployeeImportResult ImportEmployeeLines(const QList<TEmployeeCsvLine>& lines,
                                          const TConfirmOverwrite& confirmOverwrite,
                                          const std::function<QDateTime()>& now) {
    TEmployeeImportResult result;
    for (const TEmployeeCsvLine& line : lines) {
        TEmployeeRecord record{};
        record.Code.setText(line.Code);  // the code as it would be stored, cut to its field
        // Employees without a code are not told apart by it: such a line is a new employee, never an
        // overwrite of the first employee who has no code either.
        const int found = record.Code.isEmpty() ? 0 : SlotOfCode(record.Code.raw());
        if (found != 0) {
            if (!confirmOverwrite(Employees[found].Code.text())) continue;
            record = Employees[found];
        }
        record.Name.setText(line.Name);
        record.Department.setText(line.Group);
        ++result.Count;

        if (found != 0) {
            Employees[found] = record;
            continue;
        }
        record.Id.setText(ImportedEmployeeId(now(), result.Count));
        record.Status = 1;
        record.Category = 2;
        record.PayType = 1;
        if (!AddMemberRecord(record)) {
            --result.Count;
            result.LimitReached = true;
            break;
        }
    }
    return result;
}
