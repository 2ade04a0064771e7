/*
 * Sets up the shared state that every report test starts from, and builds a yearly file whose
 * figures can be traced back to where they came from. SetUp points the settings folder and the ini
 * path into the fixture's temporary folder, runs SetUpProgramData and creates the data folder,
 * then resets the settings, the row flags, the year header, the period records and the selection.
 * openPeriod makes a yearly file the current one and loads its header and one period block into
 * memory. makeLedgerYear saves the periods in LedgerYearPeriods through savePeriod and then opens
 * period 3. The figure functions build each value from its item, period and person.
 */
#include "payroll_print/support/report_fixture_support.h"

#include "payroll/support/year_file_support.h"
#include "payroll_print/core/daicho_rows.h"
#include "shared/core/period_data.h"
#include "shared/core/year_file.h"
#include "shared/core/program_data.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>

// An invalid temporary folder stops the test at once. The data folder is created only after
// SetUpProgramData has run with the settings folder and ini path moved into the temporary folder.
void ReportTest::SetUp() {
    ASSERT_TRUE(home_.isValid());
    SettingsFolder = home_.path() + QStringLiteral("/");
    IniFilePath = home_.path() + QStringLiteral("/Tavenor.ini");
    SetUpProgramData();
    ASSERT_TRUE(QDir().mkpath(DataFolder));
    Settings = TCommonSettings();
    DaichoAddFlags = {};
    DaichoDelFlags = {};
    // Zeroing the header leaves every bonus month and bonus day at 0 until a test sets them.
    std::memset(&YearHeader, 0, sizeof YearHeader);
    ClearPeriodRecords();
    CurrentSel = TCurrentSelection{};
}

// CurrentSel is filled in before the file is read, and a missing file is created first. The image
// is then read once, for both the header and the period's block.
void openPeriod(const char* era, int year, int period) {
    CurrentSel.Path = yearFile(era, year);
    CurrentSel.Era = QString::fromUtf8(era);
    CurrentSel.Year = year;
    CurrentSel.Period = period;
    if (!QFile::exists(CurrentSel.Path)) CreateYearDataImage(CurrentSel.Path);
    const QByteArray image = ReadYearFileImage(CurrentSel.Path);
    LoadYearHeader(image, YearHeader);
    LoadPeriodBlock(image, period);
}

// Sets only id, name, category 2, pay type 1, status 1 and transfer payment. Every other field
// keeps what the slot held before, amounts included.
void putEmployee(int slot, const char* id, const char* name) {
    TEmployeeRecord& employee = Employees[slot];
    employee.Id.setText(QString::fromUtf8(id));
    employee.Name.setText(QString::fromUtf8(name));
    employee.Category = 2;
    employee.PayType = 1;
    employee.Status = 1;
    employee.PayInCash = 0;
}

namespace {

// Person n is at index n − 1 in both arrays.
const char* const PersonIds[] = {"200101_090000", "200101_090500", "260201_100000"};
const char* const PersonNames[] = {"山田太郎", "佐藤花子", "鈴木一郎"};

// The person in each slot of a period's block.
QList<int> PersonsBySlot(int period) {
    // Period 1 has persons 1 and 2, and period 3 puts person 3 in slot 2. Every other period, 2
    // and 13 included, has persons 1, 2 and 3 in that order.
    switch (period) {
    case 1: return {1, 2};
    case 3: return {1, 3, 2};
    default: return {1, 2, 3};
    }
}

}  // namespace

// Expects person 1..3; the index is not checked against the array.
const char* personId(int person) {
    return PersonIds[person - 1];
}

// True only for a saved period whose block holds the person. personIn(3, 1) is false and
// personIn(3, 13) is true. personIn(1, 4) is false because period 4 is not saved.
bool personIn(int person, int period) {
    return std::ranges::find(LedgerYearPeriods, period) != std::end(LedgerYearPeriods) &&
           PersonsBySlot(period).contains(person);
}

// The item steps by 1000, the period by 10 and the person by 1: paymentOf(2, 3, 0) = 1000 + 30 + 2
// = 1032.
qint64 paymentOf(int person, int period, int i) {
    return 1000 * (i + 1) + 10 * period + person;
}

// The item steps by 100, and the period and the person are each added once: deductionOf(1, 13, 4)
// = 500 + 13 + 1 = 514.
qint64 deductionOf(int person, int period, int i) {
    return 100 * (i + 1) + period + person;
}

// attendanceOf(3, 2, 5) = 5 + 0.5 + 3 = 8.5, so quarter steps mark the period.
double attendanceOf(int person, int period, int j) {
    return j + 0.25 * period + person;
}

// Each saved period is written through savePeriod. Its callback fills the company name and the
// slots of that period's persons in slot order.
void makeLedgerYear() {
    const QString path = yearFile("令和", 8);
    for (int period : LedgerYearPeriods) {
        savePeriod(path, period, [period] {
            PeriodHeader.CompanyName.setText(QStringLiteral("有限会社テスト"));
            const QList<int> persons = PersonsBySlot(period);
            for (int slot = 1; slot <= persons.size(); ++slot) {
                const int person = persons.at(slot - 1);
                putEmployee(slot, PersonIds[person - 1], PersonNames[person - 1]);
                // 22 payment items, 20 deduction items and 15 attendance values a slot. The
                // largest payment, 22000 + 130 + 3, fits the int32_t the records store.
                for (int i = 0; i < 22; ++i) Payments[slot].Amount[i] = static_cast<int32_t>(paymentOf(person, period, i));
                for (int i = 0; i < 20; ++i) Deductions[slot].Amount[i] = static_cast<int32_t>(deductionOf(person, period, i));
                for (int j = 0; j < 15; ++j) Attendance[slot].Value[j] = attendanceOf(person, period, j);
            }
        });
    }
    // March is opened last, so period 3 is the one in memory when makeLedgerYear returns.
    openPeriod("令和", 8, 3);
}
