#pragma once
// The employee register as the employee list shows it: one fixed-column text line per slot in use, the eight
// orders of the list, deleting an employee with the later slots moving up, and the year-end program's
// withholding data file that makes a deletion risky.

#include <QList>
#include <QString>

// Orders of the list (its eight header sections, left to right).
enum TMemberListOrder {
    moSlot = 1,
    moName,
    moCategory,
    moPayType,
    moStatus,
    moBirthDate,
    moDepartment,
    moDependants,
};

// Number of slots 1..100 in use.
int CountMembersInUse();

// The list line of a slot in fixed columns counted in CP932 bytes (a double-byte character takes two):
// slot "%3d  ", name "%-16s  ", category "%-10s  ", pay type "%-6s  ", status "%-4s  ",
// birth date "S40/04/10  " (era letter M/T/S/H, two blanks for a zero part), department "%-16s  ",
// dependants "%3d   ". A longer field pushes the later columns to the right.
QString FormatMemberLine(int slot);

// The slot of a list line: the number in its first three characters.
int SlotOfLine(const QString& line);

// The slots in use in the order of the list (1..8). Names, categories and departments are compared as the
// list box sorts its lines, with Japanese collation and without regard to case; equal keys keep slot order.
// Slots whose pay type, status, birth date or dependants lie outside the values that order runs through
// come last, in slot order.
QList<int> MemberSlotsInOrder(int order);

// Removes the employee of the slot from the open period: slots slot+1..100 of Employees, Attendance,
// Payments and Deductions move up by one and slot 100 becomes zero in all four.
void DeleteMemberSlot(int slot);

// The question before a deletion: "下記社員の登録情報を削除しますか？" with 【 部署  氏名 】 below.
QString DeleteMemberQuestion(int slot);

// The year-end program's withholding data file of the open year: DataFolder + "源泉徴収(令和03年).dat".
QString WithholdingDataFilePath();

// True when that file exists: the year-end program holds this year's data by slot.
bool WithholdingDataFileExists();
