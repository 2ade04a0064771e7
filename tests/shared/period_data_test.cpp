#include "shared/period_data.h"

#include <gtest/gtest.h>

TEST(YearFileOffsets, PeriodBlocksFollowTheHeader) {
    EXPECT_EQ(YearFilePeriodOffset(0), 128);
    EXPECT_EQ(YearFilePeriodOffset(14), 1663328);
    EXPECT_EQ(YearFilePeriodOffset(15), 1782128);
}
