#pragma once
// The lines of the year-end program's employee list: one line per listed employee slot with its year-end
// status, and the orders in which the list shows them.

#include <QList>
#include <QString>

// The list's sort modes, by the header section clicked.
enum TEmployeeListMode {
    lmSlot = 1,        // No
    lmName = 2,        // 氏名
    lmCategory = 3,    // 社員区分
    lmPayType = 4,     // 支給形態
    lmDepartment = 5,  // 部署名
};

// The status word of a slot's withholding record in the year's format: "不要" for 乙欄, else by the status
// "済み", "対象外" or "未処理".
QString WithholdingStatusWord(int slot);

// The line of a slot: " %.3d  %-16s  " of slot and name, "%-16s  " of the department, "%-10s  " of the
// category text, the pay-type name in 6 bytes and 8 blanks, then "%-10s  %.3d" of the status word and the slot
// (widths in CP932 bytes, so that the status word starts at byte 69).
QString FormatEmployeeLine(int slot);

// The slot number of a line (characters 2-4).
int SlotOfEmployeeLine(const QString& line);
// The status word of a line: its four CP932 bytes from byte 69.
QString StatusWordOfEmployeeLine(const QString& line);

// The listed slots (in use, and not retired unless showRetired) in the order of the mode: slot order; names,
// departments or category by the list's collation; pay types 月給, 日給, 時間給 in turn, each in slot order
// (a slot of another pay type is not listed in that mode).
QList<int> EmployeeSlotsInOrder(int mode, bool showRetired);
