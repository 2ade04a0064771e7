// The yearly pay data file chosen at start-up.

#include "yearend/core/year_choice.h"

#include "yearend/core/withholding_file.h"

#include "common/test_files.h"
#include "yearend/year_fixture.h"

#include <gtest/gtest.h>

namespace {

// A chosen file is accepted when it lies directly in DataFolder and its name is an era, two
// digits, 年給与･賞与 and .dat; 令和08 shows a leading zero is accepted. A subfolder or the home folder
// gives OtherFolder whatever the name. Any of these gives NotYearDataFile: one digit, a letter
// among the digits, no 年, another extension, extra text before .dat, or an unrelated name.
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
    // The path goes into the failure message so a failing case names its file.
    for (const auto& c : cases) EXPECT_EQ(CheckChosenYearFile(c.path), c.choice) << c.path.toStdString();
}

TEST(YearChoiceTest, AnAcceptedFileOpensDecemberOfItsYear) {
    FreshHome home;
    PrepareFixtureFolders();
    // Selecting an accepted file fills CurrentSel from its name, with period 12. It also sets
    // WithholdingPath to the 源泉徴収 file of the same era year in the same folder.
    SelectYearFile(DataFolder + QStringLiteral("平成30年給与･賞与.dat"));
    EXPECT_EQ(CurrentSel.Path, DataFolder + QStringLiteral("平成30年給与･賞与.dat"));
    EXPECT_EQ(CurrentSel.Era, QStringLiteral("平成"));
    EXPECT_EQ(CurrentSel.Year, 30);
    EXPECT_EQ(CurrentSel.Period, 12);
    EXPECT_EQ(WithholdingPath, DataFolder + QStringLiteral("源泉徴収(平成30年).dat"));
}

// During 2019 the dialog offers the files of 平成; from 2020 it opens on the files of both eras, and offers each
// era's files as further choices.
TEST(YearChoiceTest, TheFilterOpensOnTheFilesOfBothErasFrom2020) {
    // The era names are derived for the date before each YearFileFilter call, since the filter is
    // built from them. The filter is description|pattern pairs joined by |. In 2019 there is one
    // pair for 平成. In 2020 a first pair joins both eras' patterns with ;, followed by the 平成 pair
    // and a 令和 pair.
    DeriveEraNames(QDate(2019, 6, 1), QString());
    const QString heisei = QStringLiteral("給与･賞与ﾃﾞｰﾀﾌｧｲﾙ(平成??年給与･賞与.dat)|平成*.dat");
    EXPECT_EQ(YearFileFilter(QDate(2019, 6, 1)), heisei);
    DeriveEraNames(QDate(2020, 1, 1), QString());
    EXPECT_EQ(YearFileFilter(QDate(2020, 1, 1)),
              QStringLiteral("給与･賞与ﾃﾞｰﾀﾌｧｲﾙ(平成??年給与･賞与.dat;令和??年給与･賞与.dat)|平成*.dat;令和*.dat|") + heisei +
                  QStringLiteral("|給与･賞与ﾃﾞｰﾀﾌｧｲﾙ(令和??年給与･賞与.dat)|令和*.dat"));
}

}  // namespace
