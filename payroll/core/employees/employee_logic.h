#pragma once
// The employee register apart from its editor window: the texts of category, pay type and status, the ID of
// a new employee, the checks of the editor's OK, adding a record to the register, the monthly premiums from
// the health-insurance grade table and the new-employee template "社員情報.dat".

#include "payroll/core/calc/shipped_tables.h"
#include "shared/core/employee_texts.h"
#include "shared/core/entry_dates.h"
#include "shared/core/period_data.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>

// The internal ID of an employee created at `when`, e.g. "240305_140709".
QString NewEmployeeId(const QDateTime& when);

// The text an entry field stores: without blanks (half- and full-width) at either end.
QString TrimmedEntry(const QString& text);

// The first failing check of the editor's OK, in the order they are made.
enum class TMemberField { None, Name, MyNumber, Code };
struct TMemberCheck {
    TMemberField Field = TMemberField::None;
    QString Message;
};

// name must not be blank ("氏名を入力して下さい。"); myNumber is empty or 12 characters
// ("マイナンバーの入力に誤りがあります。"); a code that is not blank may be used by no other employee
// (a slot whose ID differs from ownId; "社員コードが重複しています。"). Name and code are compared as they
// are stored, trimmed.
TMemberCheck CheckMemberEntry(const QString& name, const QString& myNumber, const QString& code,
                              const ShortString<14>& ownId);

// The check of a birth date typed into the editor (era 1 明治 .. 4 平成 as cbBirthG lists them; 0 none chosen):
// a year of 0 is no date and is not checked; otherwise the date must be a day of that era (EraDateRefusal:
// "生年月日の年の入力に誤りがあります。" for no era or a year the era did not reach, such as 平成60, then the
// month's and the day's messages).
TDateRefusal BirthDateRefusal(int era, int year, int month, int day);

// The birth date as the record keeps it: a year of 0 is no date, so era, month and day are stored as 0 too.
void StoreBirthDate(TEmployeeRecord& record, int era, int year, int month, int day);

// The category as the record keeps it: the code of the cbKubun item that the text names, 0 for a text typed
// freely; the text itself in CategoryText (cut at its capacity).
void StoreCategory(TEmployeeRecord& record, const QString& text);

// The category as the editor shows it: a code with an item first puts that item's text into CategoryText.
// Returns the item's index in cbKubun, -1 for a category typed freely.
int ShownCategoryIndex(TEmployeeRecord& record);

// The individual number as the editor shows it: twelve digits, empty for 0.
QString MyNumberText(int64_t myNumber);

// Puts the record into the first free slot among 1..MaxEmployees; in a salary month a monthly-paid
// employee's attendance gets the period's scheduled days and hours. False when every slot is in use (the
// register is unchanged).
bool AddMemberRecord(const TEmployeeRecord& record);

// The four monthly premiums that a health-insurance grade gives with the open period's rates.
struct TMonthlyPremiums {
    int Health = 0;
    int Care = 0;
    int Pension = 0;
    int PensionFund = 0;
};

// Health and care from the standard amount of `grade` (1..GradeCount), pension and pension fund from that
// of the grade held within the table's pension grades; the employee's shares in percent of `rates`.
TMonthlyPremiums PremiumsOfGrade(const THealthGradeTable& table, int grade, const TPeriodHeader& rates);

// One line of the grade list: "   63,000円以上    73,000円未満     68,000円".
QString GradeLineText(const THealthGradeTable& table, int grade);

// The new-employee template: DataFolder + "社員情報.dat", one raw employee record.
QString NewBaseFilePath();

// A record of a new employee before the template: all zero with 一般社員, 月給 and 在職.
TEmployeeRecord NewMemberDefaults();

// Takes out of a record what belongs to one person only: ID, code, name, reading and grade, the individual
// number and the bank account (bank, branch, their readings, account type and number). The template never
// holds these, so that no one's number or account becomes every new employee's.
void ClearPersonalFields(TEmployeeRecord& record);

// Reads the template over the record when the file exists (without its personal fields). True when there
// is no template or it was read whole; false with the text of the error otherwise (record unchanged).
bool ReadNewBase(TEmployeeRecord& record, QString& error);

// Writes the record without its personal fields as the template, replacing it only once written whole.
bool WriteNewBase(const TEmployeeRecord& record, QString& error);

// Deletes the template; true when it is gone.
bool DeleteNewBase(QString& error);
