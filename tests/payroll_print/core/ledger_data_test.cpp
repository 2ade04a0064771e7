// The pay ledger of one employee over the year: one column per period read from the yearly file, empty
// columns for periods without data, and a total column that adds up the stored blocks.

#include "payroll_print/core/ledger_data.h"

#include "shared/core/entry.h"
#include "shared/core/year_file.h"

#include "payroll_print/support/report_fixture_support.h"

#include <QFile>

namespace {

// Every test starts from the yearly file built by makeLedgerYear, after the base fixture's own
// setup.
class LedgerDataTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        makeLedgerYear();
    }
};

// The slot of a person in the open period (March: 1, 3, 2).
int slotOf(int person) {
    // Any person number other than 1 or 2 maps to slot 2.
    return person == 1 ? 1 : (person == 2 ? 3 : 2);
}

// Net pay as the ledger's last row computes it: total payments minus total deductions, with the
// three deductions from dsOther1 on added back; for example 300000 − 21000 + (−2000) gives 277000.
qint64 netOf(int person, int period) {
    return paymentOf(person, period, psTotal) - deductionOf(person, period, dsTotal) +
           deductionOf(person, period, dsOther1) + deductionOf(person, period, dsOther1 + 1) +
           deductionOf(person, period, dsOther1 + 2);
}

// The amount of a row in a period as stored, by where the row takes it from.
qint64 storedAmount(const TDaichoRow& row, int person, int period) {
    // A person absent from a period counts zero for every row, which is how a later joiner gets
    // zero columns.
    if (!personIn(person, period)) return 0;
    switch (row.Source) {
    case TDaichoSource::Payment: return paymentOf(person, period, row.Slot);
    case TDaichoSource::Deduction: return deductionOf(person, period, row.Slot);
    case TDaichoSource::NetPay: return netOf(person, period);
    case TDaichoSource::Attendance: break;
    }
    return 0;
}

}  // namespace

TEST_F(LedgerDataTest, ColumnsHoldTheStoredPeriodsAndTheTotalTheirSums) {
    // One row added and one removed keep the page at the 40 default rows, with the added one
    // first.
    DaichoAddFlags[2] = true;  // 出勤日数
    DaichoDelFlags[1] = true;  // 固定手当１
    for (int person = 1; person <= 3; ++person) {
        const TLedgerPage page = BuildLedgerPage(slotOf(person));
        ASSERT_EQ(page.Rows.size(), 40);
        EXPECT_EQ(page.Rows.first().Label, "出勤日数");
        for (const TDaichoRow& row : page.Rows) EXPECT_NE(row.Label, "固定手当１");

        for (int r = 0; r < page.Rows.size(); ++r) {
            const TDaichoRow& row = page.Rows.at(r);
            qint64 total = 0;
            for (int p = 1; p <= PeriodCount; ++p) {
                const QString cell = page.Periods[p - 1].at(r);
                // Periods 1 to 3 and 13 count as saved; every other cell must be the empty string.
                const bool saved = p <= 3 || p == 13;
                if (row.Source == TDaichoSource::Attendance) {
                    // Attendance shows only in saved months and never in a bonus column, six wide
                    // with two decimals, formatted from zero when the person is absent.
                    const QString expected = saved && p < 13 ? FormatFixed(6, 2, personIn(person, p) ? attendanceOf(person, p, atWorkDays) : 0)
                                                             : QString();
                    EXPECT_EQ(cell, expected) << person << " " << p;
                    continue;
                }
                EXPECT_EQ(cell, saved ? FormatAmount(9, storedAmount(row, person, p)) : QString())
                    << row.Label.toStdString() << " person " << person << " period " << p;
                // The expected total adds the stored amount of every period, empty cells included,
                // and is ten wide where cells are nine wide.
                total += storedAmount(row, person, p);
            }
            EXPECT_EQ(page.Total.at(r), row.Source == TDaichoSource::Attendance ? QString() : FormatAmount(10, total))
                << row.Label.toStdString() << " person " << person;
        }
    }
}

TEST_F(LedgerDataTest, AnEmployeeWhoJoinedLaterHasZerosInTheEarlierMonths) {
    // Slot 2 holds person 3, who has no January data, so January's first cell is a zero nine wide.
    const TLedgerPage page = BuildLedgerPage(slotOf(3));
    EXPECT_EQ(page.NameText, "氏名:鈴木一郎");
    EXPECT_EQ(page.YearText, "令和8年");
    EXPECT_EQ(page.CompanyName, "有限会社テスト");
    EXPECT_EQ(page.Periods[0].first(), "        0");  // 基本給 of January
    EXPECT_EQ(page.Periods[1].first(), "    1,023");  // February: 1000 + 20 + 3
    EXPECT_EQ(page.Total.first(), "     3,189");    // February, March and the summer bonus
    // The last row is net pay; January adds nothing since the person is absent then.
    EXPECT_EQ(page.Total.last(), FormatAmount(10, netOf(3, 2) + netOf(3, 3) + netOf(3, 13)));
}

TEST_F(LedgerDataTest, PeriodHeadsNameTheThirdBonusAtEveryPage) {
    // Heads for months 1 to 9 use full-width digits and 10 to 12 half-width; index 14, the third
    // bonus, takes its name from Settings.TokuSyoyo.
    Settings.TokuSyoyo = QStringLiteral("決算賞与");
    const TLedgerPage page = BuildLedgerPage(1);
    EXPECT_EQ(page.PeriodHeads[0], "１月給与");
    EXPECT_EQ(page.PeriodHeads[8], "９月給与");
    EXPECT_EQ(page.PeriodHeads[9], "10月給与");
    EXPECT_EQ(page.PeriodHeads[12], "夏期賞与");
    EXPECT_EQ(page.PeriodHeads[14], "決算賞与");
}

TEST_F(LedgerDataTest, HighestSlotWithTheSameIdIsTheEmployee) {
    auto block = std::make_unique<TPeriodBlock>();
    // Clearing the whole block leaves every employee ID empty, so no slot matches at first and the
    // result is 0.
    std::memset(block.get(), 0, sizeof(TPeriodBlock));
    ShortString<14> id{};
    id.setText(QStringLiteral("200101_090000"));
    EXPECT_EQ(LedgerSlotOfId(*block, id), 0);
    block->Employees[4].Id = id;
    block->Employees[9].Id = id;
    block->Employees[10].Id.setText(QStringLiteral("200101_09000"));  // a shorter ID is another one
    // Slots 4 and 9 both match and the higher one, 9, wins; slot 10's one-character-shorter ID
    // does not match.
    EXPECT_EQ(LedgerSlotOfId(*block, id), 9);
}

TEST_F(LedgerDataTest, AMissingOrShortYearFileIsAnError) {
    // A file one byte short of YearFileSize and no file at all both throw YearFileError.
    QFile::resize(CurrentSel.Path, YearFileSize - 1);
    EXPECT_THROW(BuildLedgerPage(1), YearFileError);
    QFile::remove(CurrentSel.Path);
    EXPECT_THROW(BuildLedgerPage(1), YearFileError);
}
