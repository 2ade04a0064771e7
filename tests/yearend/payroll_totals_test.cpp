/*
 * Checks how one employee's yearly totals are summed from the pay file of the selected year. Every
 * row whose ID matches the employee's counts, in any period and any slot. A missing file raises
 * YearFileError.
 */
#include "yearend/core/payroll_totals.h"

#include "common/test_files.h"
#include "shared/period_data.h"
#include "shared/year_file.h"
#include "yearend/core/withholding_records.h"
#include "yearend_support.h"

#include <gtest/gtest.h>

namespace {

TEST(PayrollTotals, EveryMatchingSlotOfEveryPeriodCounts) {
    FreshHome home;
    OpenWithholdingYear(QStringLiteral("令和"), 8);
    // The totals are read from the file named by CurrentSel.Path, so the path is pointed at the
    // file written next.
    CurrentSel.Path = home.path() + QStringLiteral("/令和08年給与･賞与.dat");
    WriteYearFile(CurrentSel.Path, {
                                       {1, 3, "A1", 300'000, 45'000, 7'000},
                                       {6, 4, "A1", 310'000, 46'000, 7'100},    // moved to another slot
                                       {12, 3, "A1", 320'000, 47'000, 7'200},
                                       {12, 9, "A1", 1'000, 10, 1},             // a second slot with the same ID
                                       {13, 3, "A1", 500'000, 70'000, 20'000},  // summer bonus
                                       {12, 5, "B2", 999'999, 99'999, 9'999},
                                       {14, 5, "A12", 888'888, 88'888, 8'888},
                                   });
    AddEmployee(3, "A1", QStringLiteral("山田"));

    TotalPayrollResults(3);
    // 300,000 + 310,000 + 320,000 + 1,000 + 500,000 = 1,431,000. All five A1 rows count, and B2
    // and A12 do not, so the ID is matched whole and not by prefix.
    EXPECT_EQ(WithholdingRecords[3].PayTotal, 1'431'000);
    // 45,000 + 46,000 + 47,000 + 10 + 70,000 = 208,010.
    EXPECT_EQ(WithholdingRecords[3].SocialInsurance, 208'010);
    // 7,000 + 7,100 + 7,200 + 1 + 20,000 = 41,301.
    EXPECT_EQ(WithholdingRecords[3].TaxWithheld, 41'301);

    // Amounts typed by hand stay; the old record takes the same totals.
    WithholdingRecordsOld[3].Manual[aiSocialInsurance] = true;
    // With its manual flag set, this hand-typed 5 must survive the totalling, while the other
    // totals are filled in.
    WithholdingRecordsOld[3].SocialInsurance = 5;
    TotalPayrollResultsOld(3);
    EXPECT_EQ(WithholdingRecordsOld[3].PayTotal, 1'431'000);
    EXPECT_EQ(WithholdingRecordsOld[3].SocialInsurance, 5);
    EXPECT_EQ(WithholdingRecordsOld[3].TaxWithheld, 41'301);
}

TEST(PayrollTotals, AMissingFileRaisesItsError) {
    FreshHome home;
    // An empty ID is enough, since the file does not exist.
    ShortString<14> id{};
    EXPECT_THROW(SumPayrollResults(home.path() + QStringLiteral("/none.dat"), id), YearFileError);
}

}  // namespace
