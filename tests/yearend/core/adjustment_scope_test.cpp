// Which employees the year-end adjustment covers: the 乙欄 rule with its 休職 exception, and the records that
// the slips of 令和2年分 on treat as not adjusted.

#include "yearend/core/adjustment_scope.h"

#include "yearend/core/withholding_records.h"

#include "yearend/year_fixture.h"

#include <gtest/gtest.h>

namespace {

constexpr int Slot = 3;

TEST(AdjustmentScope, OtsuRuleSparesAnEmployeeOnLeaveInTheCurrentRecordsOnly) {
    const struct {
        bool otsu;
        int employment;
        bool current;
        bool old;
    } cases[] = {
        {true, 1, true, true},          // 在職
        {true, OnLeave, false, true},   // 休職: adjusted in the current records
        {true, 3, true, true},          // 退職
        {false, 1, false, false},
    };
    for (const auto& c : cases) {
        TEmployeeRecord employee{};
        employee.Status = static_cast<uint8_t>(c.employment);
        TWithholdingRecord record{};
        record.Person.Otsu = c.otsu;
        TWithholdingRecordOld old{};
        old.Person.Otsu = c.otsu;
        EXPECT_EQ(OtsuRuleApplies(record, employee), c.current) << c.employment;
        EXPECT_EQ(OtsuRuleApplies(old), c.old) << c.employment;
    }
}

TEST(AdjustmentScope, LeftOutOfTheAdjustmentByEitherPayLimit) {
    const struct {
        const char* what;
        bool otsu;
        int employment;
        int pay;
        int status;
        bool leftOut;
    } cases[] = {
        {"computed", false, 1, 5'000'000, wsCalculated, false},
        {"乙欄 at work", true, 1, 1'200'000, wsCalculated, true},
        {"乙欄 on leave, computed", true, OnLeave, 1'200'000, wsCalculated, false},
        {"pay over 20,000,000", false, 1, 20'000'001, wsCalculated, true},
        {"pay of 20,000,000", false, 1, 20'000'000, wsCalculated, false},
        {"still 未処理, a leaver", false, 3, 2'400'000, wsUnprocessed, true},
        {"年調対象外", false, 1, 5'000'000, wsNotAdjusted, true},
    };
    // The pay limit is the fixed rules' before 令和2年分 and the year's table's from then on: one year of each.
    const struct {
        const char* era;
        int eraYear;
    } years[] = {{"平成", 31}, {"令和", 8}};
    for (const auto& year : years) {
        OpenWithholdingYear(QString::fromUtf8(year.era), year.eraYear);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(year.era) + std::to_string(year.eraYear) + " " + c.what);
            TEmployeeRecord& employee = PutEmployee(Slot, QStringLiteral("A1"), QStringLiteral("山田"));
            employee.Status = static_cast<uint8_t>(c.employment);
            TWithholdingRecord& record = WithholdingRecords[Slot];
            record.Person.Otsu = c.otsu;
            record.PayTotal = c.pay;
            record.Status = static_cast<uint8_t>(c.status);
            EXPECT_EQ(IsLeftOutOfAdjustment(record, employee), c.leftOut);
        }
    }
}

}  // namespace
