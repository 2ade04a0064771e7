// The yearly pay data file chosen at start-up.

#include "yearend/core/year_choice.h"

#include "yearend/core/withholding_file.h"

#include "common/test_files.h"
#include "yearend/year_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(YearChoiceTest, FolderAndNameAreChecked) {
    FreshHome home;
    PrepareFixtureFolders();
    const struct {
        QString path;
        TYearFileChoice choice;
    } cases[] = {
        {DataFolder + QStringLiteral("平成30年給与･賞与.dat"), TYearFileChoice::Accepted},
        {DataFolder + QStringLiteral("令和08年給与･賞与.dat"), TYearFileChoice::Accepted},
        {DataFolder + QStringLiteral("sub/平成30年給与･賞与.dat"), TYearFileChoice::OtherFolder},
        {home.path() + QStringLiteral("/平成30年給与･賞与.dat"), TYearFileChoice::OtherFolder},
        {DataFolder + QStringLiteral("源泉徴収(平成30年).dat"), TYearFileChoice::NotYearDataFile},
        {DataFolder + QStringLiteral("平成3年給与･賞与.dat"), TYearFileChoice::NotYearDataFile},
        {DataFolder + QStringLiteral("平成3a年給与･賞与.dat"), TYearFileChoice::NotYearDataFile},
        {DataFolder + QStringLiteral("平成30X給与･賞与.dat"), TYearFileChoice::NotYearDataFile},
        {DataFolder + QStringLiteral("平成30年給与･賞与.bak"), TYearFileChoice::NotYearDataFile},
        {DataFolder + QStringLiteral("平成30年給与･賞与のコピー.dat"), TYearFileChoice::NotYearDataFile},
        {DataFolder + QStringLiteral("システムログ.dat"), TYearFileChoice::NotYearDataFile},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckChosenYearFile(c.path), c.choice) << c.path.toStdString();
}

TEST(YearChoiceTest, AnAcceptedFileOpensDecemberOfItsYear) {
    FreshHome home;
    PrepareFixtureFolders();
    SelectYearFile(DataFolder + QStringLiteral("平成30年給与･賞与.dat"));
    EXPECT_EQ(CurrentSel.Path, DataFolder + QStringLiteral("平成30年給与･賞与.dat"));
    EXPECT_EQ(CurrentSel.Era, QStringLiteral("平成"));
    EXPECT_EQ(CurrentSel.Year, 30);
    EXPECT_EQ(CurrentSel.Period, 12);
    EXPECT_EQ(WithholdingPath, DataFolder + QStringLiteral("源泉徴収(平成30年).dat"));
}

// The dialog starts on the current era's files: 平成's during 2019, the new era's from 2020.
TEST(YearChoiceTest, TheNewErasFilterFrom2020) {
    DeriveEraNames(QDate(2019, 6, 1), QString());
    const QString heisei = QStringLiteral("給与･賞与ﾃﾞｰﾀﾌｧｲﾙ(平成??年給与･賞与.dat)|平成*.dat");
    EXPECT_EQ(YearFileFilter(QDate(2019, 6, 1)), heisei);
    EXPECT_EQ(YearFileFilterIndex(QDate(2019, 6, 1)), 1);
    DeriveEraNames(QDate(2020, 1, 1), QString());
    EXPECT_EQ(YearFileFilter(QDate(2020, 1, 1)),
              heisei + QStringLiteral("|給与･賞与ﾃﾞｰﾀﾌｧｲﾙ(令和??年給与･賞与.dat)|令和*.dat"));
    EXPECT_EQ(YearFileFilterIndex(QDate(2020, 1, 1)), 2);
}

}  // namespace
