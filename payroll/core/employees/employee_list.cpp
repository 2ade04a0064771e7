#include "payroll/core/employees/employee_list.h"

#include "payroll/core/employees/employee_logic.h"
#include "platform/core/cp932.h"
#include "shared/core/period_data.h"
#include "yearend/core/withholding_file.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The bytes left-aligned in a field of width bytes ("%-*s"); longer bytes are kept whole.
QByteArray LeftAligned(const QByteArray& bytes, int width) {
    return bytes.size() >= width ? bytes : bytes + QByteArray(width - bytes.size(), ' ');
}

QByteArray LeftAligned(const QString& text, int width) {
    return LeftAligned(cp932::encode(text), width);
}

// "%3d" and the like.
QByteArray RightAligned(int value, int width) {
    return QByteArray::number(value).rightJustified(width, ' ');
}

// A part of the birth date: "%.2d", or two blanks when it is 0.
QByteArray DatePart(int value) {
    return value == 0 ? QByteArray("  ") : QByteArray::number(value).rightJustified(2, '0');
}

QByteArray EraLetter(int era) {
    static const char* const letters[] = {"M", "T", "S", "H"};
    return (era >= 1 && era <= 4) ? QByteArray(letters[era - 1]) : QByteArray(" ");
}

QByteArray MemberLineBytes(int slot) {
    const TEmployeeRecord& e = Employees[slot];
    QByteArray line;
    line += RightAligned(slot, 3) + "  ";
    line += LeftAligned(e.Name.raw(), 16) + "  ";
    line += LeftAligned(GetMemberKubunName(slot), 10) + "  ";
    line += LeftAligned(ItemOfCode(KeitaiNames(), e.PayType), 6) + "  ";
    line += LeftAligned(ItemOfCode(SyugyoNames(), e.Status), 4) + "  ";
    line += EraLetter(e.BirthEra) + DatePart(e.BirthYear) + '/' + DatePart(e.BirthMonth) + '/' +
            DatePart(e.BirthDay) + "  ";
    line += LeftAligned(e.Department.raw(), 16) + "  ";
    line += RightAligned(e.Dependants, 3) + "   ";
    return line;
}

// Byte columns from..to (1-based, inclusive) of a line; to 0 runs to the end.
QByteArray Columns(const QByteArray& line, int from, int to = 0) {
    return to == 0 ? line.mid(from - 1) : line.mid(from - 1, to - from + 1);
}

// The sort key of a line in the orders that the list box sorts: the column of the order first, then the
// slot number and the rest of the line, so that equal columns keep slot order.
QString SortKey(int order, const QByteArray& line) {
    QByteArray key;
    switch (order) {
    case moName:
        key = Columns(line, 6, 23) + Columns(line, 1, 5) + Columns(line, 24);
        break;
    case moCategory:
        key = Columns(line, 24, 35) + Columns(line, 2, 23) + Columns(line, 36);
        break;
    default:  // moDepartment
        key = Columns(line, 61, 78) + Columns(line, 2, 59) + Columns(line, 79, 83);
        break;
    }
    return cp932::decode(key);
}

QList<int> SlotsInUse() {
    QList<int> result;
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (IsSlotInUse(slot)) result << slot;
    }
    return result;
}

// The slots sorted by the list box's comparison of their keys: Japanese collation without regard to case.
QList<int> SortedByKey(int order) {
    struct Entry {
        QString key;
        int slot;
    };
    QList<Entry> entries;
    for (int slot : SlotsInUse()) entries.append({SortKey(order, MemberLineBytes(slot)), slot});
    QCollator collator{QLocale(QLocale::Japanese)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry& a, const Entry& b) { return collator.compare(a.key, b.key) < 0; });
    QList<int> result;
    for (const Entry& entry : entries) result << entry.slot;
    return result;
}

// The slots by a rank of their record, lowest first and slot order within a rank; a slot whose rank is
// outside 0..maxRank (a value the order does not run through) comes after all others, in slot order.
QList<int> SortedByRank(const std::function<long long(const TEmployeeRecord&)>& rank, long long maxRank) {
    auto placeOf = [&](int slot) {
        const long long r = rank(Employees[slot]);
        return (r < 0 || r > maxRank) ? maxRank + 1 : r;
    };
    QList<int> result = SlotsInUse();
    std::stable_sort(result.begin(), result.end(), [&](int a, int b) { return placeOf(a) < placeOf(b); });
    return result;
}

// A value in 0..count-1 of a part of a compound rank, or -1 when outside.
long long Within(int value, int first, int last) {
    return (value < first || value > last) ? -1 : value - first;
}

long long BirthDateRank(const TEmployeeRecord& e) {
    // era 0..5, year 0..64, month 0..12, day 0..31
    const long long parts[] = {Within(e.BirthEra, 0, 5), Within(e.BirthYear, 0, 64), Within(e.BirthMonth, 0, 12),
                               Within(e.BirthDay, 0, 31)};
    const long long sizes[] = {6, 65, 13, 32};
    long long rank = 0;
    for (int i = 0; i < 4; ++i) {
        if (parts[i] < 0) return -1;
        rank = rank * sizes[i] + parts[i];
    }
    return rank;
}

constexpr long long BirthDateRanks = 6LL * 65 * 13 * 32;

}  // namespace

int CountMembersInUse() {
    return static_cast<int>(SlotsInUse().size());
}

QString FormatMemberLine(int slot) {
    return cp932::decode(MemberLineBytes(slot));
}

int SlotOfLine(const QString& line) {
    return line.left(3).trimmed().toInt();
}

QList<int> MemberSlotsInOrder(int order) {
    switch (order) {
    case moName:
    case moCategory:
    case moDepartment:
        return SortedByKey(order);
    case moPayType:
        return SortedByRank([](const TEmployeeRecord& e) { return e.PayType - 1; }, 2);
    case moStatus:
        return SortedByRank([](const TEmployeeRecord& e) { return e.Status - 1; }, 2);
    case moBirthDate:
        return SortedByRank(BirthDateRank, BirthDateRanks - 1);
    case moDependants:
        return SortedByRank([](const TEmployeeRecord& e) { return static_cast<long long>(e.Dependants); }, 99);
    default:  // moSlot
        return SlotsInUse();
    }
}

void DeleteMemberSlot(int slot) {
    for (int i = slot; i < SlotCount; ++i) {
        Employees[i] = Employees[i + 1];
        Attendance[i] = Attendance[i + 1];
        Payments[i] = Payments[i + 1];
        Deductions[i] = Deductions[i + 1];
    }
    std::memset(&Employees[SlotCount], 0, sizeof(TEmployeeRecord));
    std::memset(&Attendance[SlotCount], 0, sizeof(TAttendanceRecord));
    std::memset(&Payments[SlotCount], 0, sizeof(TPaymentRecord));
    std::memset(&Deductions[SlotCount], 0, sizeof(TDeductionRecord));
}

QString DeleteMemberQuestion(int slot) {
    const QString department = Employees[slot].Department.text();
    const QString wrapped = department.trimmed().isEmpty() ? QString() : QLatin1Char(' ') + department + QLatin1Char(' ');
    return QStringLiteral("下記社員の登録情報を削除しますか？\r\r【%1 %2 】").arg(wrapped, Employees[slot].Name.text());
}

QString WithholdingDataFilePath() {
    return WithholdingFileIn(DataFolder, CurrentSel.Era, CurrentSel.Year);
}

bool WithholdingDataFileExists() {
    return QFileInfo::exists(WithholdingDataFilePath());
}
