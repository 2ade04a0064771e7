#include "yearend/core/payroll_totals.h"

#include "common/test_files.h"
#include "shared/period_data.h"
#include "shared/year_file.h"
#include "yearend/core/withholding_records.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Entry {
    int period;
    int slot;
    const char* id;
    int pay;
    int insurance;
    int tax;
};

// A yearly pay data file holding the entries; every other slot is empty.
QString WriteYear(const QString& folder, std::initializer_list<Entry> entries) {
    const QString path = folder + QStringLiteral("/令和08年給与･賞与.dat");
    CreateYearDataImage(path);
    QByteArray image = ReadYearFileImage(path);
    for (int period = 1; period <= PeriodCount; ++period) {
        ClearPeriodRecords();
        for (const Entry& e : entries) {
            if (e.period != period) continue;
            Employees[e.slot].Id.setText(QString::fromLatin1(e.id));
            Payments[e.slot].Amount[psTaxableTotal] = e.pay;
            Deductions[e.slot].Amount[dsSocialTotal] = e.insurance;
            Deductions[e.slot].Amount[dsIncomeTax] = e.tax;
        }
        StorePeriodBlock(image, period);
    }
    WriteYearFileImage(path, image);
    return path;
}

TEST(PayrollTotals, EveryMatchingSlotOfEveryPeriodCounts) {
    FreshHome home;
    CurrentSel.Path = WriteYear(home.path(), {
                                                 {1, 3, "A1", 300'000, 45'000, 7'000},
                                                 {6, 4, "A1", 310'000, 46'000, 7'100},  // moved to another slot
                                                 {12, 3, "A1", 320'000, 47'000, 7'200},
                                                 {12, 9, "A1", 1'000, 10, 1},            // a second slot with the same ID
                                                 {13, 3, "A1", 500'000, 70'000, 20'000}, // summer bonus
                                                 {12, 5, "B2", 999'999, 99'999, 9'999},
                                                 {14, 5, "A12", 888'888, 88'888, 8'888},
                                             });
    ClearPeriodRecords();
    Employees[3].Id.setText(QStringLiteral("A1"));
    std::memset(&WithholdingRecords[3], 0, sizeof(TWithholdingRecord));
    std::memset(&WithholdingRecordsOld[3], 0, sizeof(TWithholdingRecordOld));

    TotalPayrollResults(3);
    EXPECT_EQ(WithholdingRecords[3].PayTotal, 1'431'000);
    EXPECT_EQ(WithholdingRecords[3].SocialInsurance, 208'010);
    EXPECT_EQ(WithholdingRecords[3].TaxWithheld, 41'301);

    // Amounts typed by hand stay; the old record takes the same totals.
    WithholdingRecordsOld[3].Manual[aiSocialInsurance] = true;
    WithholdingRecordsOld[3].SocialInsurance = 5;
    TotalPayrollResultsOld(3);
    EXPECT_EQ(WithholdingRecordsOld[3].PayTotal, 1'431'000);
    EXPECT_EQ(WithholdingRecordsOld[3].SocialInsurance, 5);
    EXPECT_EQ(WithholdingRecordsOld[3].TaxWithheld, 41'301);
}

TEST(PayrollTotals, AMissingFileRaisesItsError) {
    FreshHome home;
    ShortString<14> id{};
    EXPECT_THROW(SumPayrollResults(home.path() + QStringLiteral("/none.dat"), id), YearFileError);
}

}  // namespace
