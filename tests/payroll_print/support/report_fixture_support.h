#pragma once
// The open data of the report tests: a data folder of the test's own, a yearly file made with the payroll
// tests' helper, and a year of three employees with figures that tell period, employee and item apart.

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// Default settings, no rows added or removed, era names 平成 and 令和, empty records.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override;
    QString folder() const { return home_.path(); }

    QTemporaryDir home_;
};

// Makes the yearly file of era and year the open one (created when missing) and loads period p into memory.
void openPeriod(const char* era, int year, int period);

// An active employee paid by transfer in the slot of the open period.
void putEmployee(int slot, const char* id, const char* name);

// The year 令和8: January, February, March and the summer bonus are saved; March is open.
// Person 1 山田太郎 is in every period; person 2 佐藤花子 too; person 3 鈴木一郎 joins in February.
// January: 1, 2 in slots 1, 2; February and the bonus: 1, 2, 3; March: 1, 3, 2 in slots 1, 2, 3.
constexpr int LedgerYearPeriods[] = {1, 2, 3, 13};
void makeLedgerYear();
const char* personId(int person);
// Whether the person is in the period's block.
bool personIn(int person, int period);
// The stored figures of a person in a period: payment slot i, deduction slot i, attendance slot j.
qint64 paymentOf(int person, int period, int i);
qint64 deductionOf(int person, int period, int i);
double attendanceOf(int person, int period, int j);
