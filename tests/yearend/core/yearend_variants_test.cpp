// The year-end program's forms of the shared routines: the active and retired tests.

#include "yearend/core/yearend_variants.h"

#include "shared/core/period_data.h"

#include <gtest/gtest.h>

namespace {

TEST(YearEndVariantsTest, ActiveAndRetiredNeedASlotInUse) {
    ClearPeriodRecords();
    const struct {
        const char* id;
        int status;
        bool active;
        bool retired;
    } cases[] = {
        {"A", 1, true, false},
        {"", 1, false, false},  // the shared test looks at the status only
        {"B", 2, false, false},
        {"C", 3, false, true},
        {"", 3, false, false},
    };
    int slot = 0;
    for (const auto& c : cases) {
        ++slot;
        Employees[slot].Id.setText(QString::fromUtf8(c.id));
        Employees[slot].Status = static_cast<uint8_t>(c.status);
        EXPECT_EQ(IsSlotInUseAndActive(slot), c.active) << slot;
        EXPECT_EQ(IsEmployeeRetired(slot), c.retired) << slot;
    }
    EXPECT_TRUE(IsEmployeeActive(2)) << "Tavenor's form";
}

}  // namespace
