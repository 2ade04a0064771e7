/*
 * Builds the fixed-width CP932 lines of the employee list and the order the slots appear in.
 * FormatEmployeeLine places each field at a byte offset, so SlotOfEmployeeLine and
 * StatusWordOfEmployeeLine can read the fields back by position. The status word comes from the
 * current or the old withholding records, depending on the format of the open file.
 * EmployeeSlotsInOrder keeps the slots in use, drops retired ones unless asked to keep them, and
 * orders them by the mode.
 */
#include "yearend/core/employee_lines.h"

#include "platform/core/cp932.h"
#include "shared/core/employee_texts.h"
#include "shared/core/period_data.h"
#include "yearend/core/adjustment_scope.h"
#include "yearend/core/withholding_file.h"
#include "yearend/core/yearend_variants.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

// Counted from 1: 1 + 3 + 2 + 16 + 2 + 16 + 2 + 10 + 2 + 6 + 8 = 68 bytes come before the status
// word, provided every field fits its width.
constexpr int StatusWordByte = 69;
constexpr int StatusWordBytes = 4;

// The bytes left-aligned in a field of width bytes ("%-*s"); longer bytes are kept whole.
QByteArray leftAligned(const QByteArray& bytes, int width) {
    // A field longer than the width is kept whole and pushes every later field right, which moves
    // the status word off byte 69.
    return bytes.size() >= width ? bytes : bytes + QByteArray(width - bytes.size(), ' ');
}

QByteArray leftAligned(const QString& text, int width) {
    return leftAligned(cp932::encode(text), width);
}

QByteArray threeDigits(int n) {
    return QByteArray::number(n).rightJustified(3, '0');
}

QString statusWord(bool otsuRule, uint8_t status) {
    if (otsuRule) return QStringLiteral("不要");
    switch (status) {
    case wsCalculated: return QStringLiteral("済み");
    case wsNotAdjusted: return QStringLiteral("対象外");
    default: return QStringLiteral("未処理");
    }
}

bool isListed(int slot, bool showRetired) {
    return IsSlotInUse(slot) && (showRetired || !IsEmployeeRetired(slot));
}

// The key of a slot in the collated orders: the column of the order, padded, then the slot.
QString sortKey(int mode, int slot) {
    const TEmployeeRecord& e = Employees[slot];
    // The slot, right-aligned in three places, settles ties so that equal names keep a fixed
    // order.
    const QByteArray number = QByteArray::number(slot).rightJustified(3, ' ');
    switch (mode) {
    // Padding the name to 19 bytes makes names compare column by column before the slot digits
    // come into play.
    case lmName: return cp932::decode(leftAligned(e.Name.raw(), 19) + number);
    case lmDepartment: return cp932::decode(leftAligned(e.Department.raw(), 19) + number);
    default:  // lmCategory
        // The category code comes first, so employees group by code and then by category text.
        return cp932::decode(QByteArray::number(e.Category) + leftAligned(GetMemberKubunName(slot), 18) + number);
    }
}

}  // namespace

QString WithholdingStatusWord(int slot) {
    if (IsNewWithholdingFormat(CurrentSel.Path)) {
        const TWithholdingRecord& record = WithholdingRecords[slot];
        return statusWord(OtsuRuleApplies(record, Employees[slot]), record.Status);
    }
    const TWithholdingRecordOld& record = WithholdingRecordsOld[slot];
    return statusWord(OtsuRuleApplies(record), record.Status);
}

QString FormatEmployeeLine(int slot) {
    const TEmployeeRecord& e = Employees[slot];
    QByteArray line = " " + threeDigits(slot) + "  " + leftAligned(e.Name.raw(), 16) + "  ";
    line += leftAligned(e.Department.raw(), 16) + "  ";
    line += leftAligned(GetMemberKubunName(slot), 10) + "  ";
    line += leftAligned(ItemOfCode(KeitaiNames(), e.PayType), 6) + QByteArray(8, ' ');
    line += leftAligned(WithholdingStatusWord(slot), 10) + "  " + threeDigits(slot);
    return cp932::decode(line);
}

int SlotOfEmployeeLine(const QString& line) {
    return line.mid(1, 3).toInt();
}

QString StatusWordOfEmployeeLine(const QString& line) {
    // Works in CP932 bytes because a double-byte character takes two bytes, so a character index
    // would not match the byte layout.
    return cp932::decode(cp932::encode(line).mid(StatusWordByte - 1, StatusWordBytes));
}

QList<int> EmployeeSlotsInOrder(int mode, bool showRetired) {
    QList<int> listed;
    // Slots are counted from 1 up to SlotCount.
    for (int slot = 1; slot <= SlotCount; ++slot) {
        if (isListed(slot, showRetired)) listed << slot;
    }
    switch (mode) {
    case lmName:
    case lmDepartment:
    case lmCategory: {
        // The list box's own order: Japanese collation without regard to case.
        QCollator collator{QLocale(QLocale::Japanese)};
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        // The stable sort keeps the slot order of equal keys; the slot in each key already
        // separates them.
        std::stable_sort(listed.begin(), listed.end(), [&](int a, int b) {
            return collator.compare(sortKey(mode, a), sortKey(mode, b)) < 0;
        });
        return listed;
    }
    case lmPayType: {
        QList<int> ordered;
        // Only pay types 1 to 3 are collected, so an employee with any other pay type is left out
        // in this mode.
        for (int payType = 1; payType <= 3; ++payType) {
            for (int slot : listed) {
                if (Employees[slot].PayType == payType) ordered << slot;
            }
        }
        return ordered;
    }
    default:  // lmSlot
        return listed;
    }
}
