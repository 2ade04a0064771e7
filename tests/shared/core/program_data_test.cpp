// The process-wide data that a start sets before any window: the folders, the era names and today's era.

#include "shared/core/program_data.h"

#include "platform/core/ini_file.h"
#include "shared/core/period_data.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// SetUpProgramData takes today's date, the new-era setting and the program folder. The data folder
// comes from the folder of IniFilePath with Data/ after it.
TEST(ProgramData, TheStartSetsTheFoldersTheErasAndToday) {
    IniFilePath = QStringLiteral("/home/user/Korvane/TavenorHome/Tavenor.ini");
    struct Case {
        QDate today;
        const char* sinGengou;
        const char* newEra;
        const char* todayEra;
        const char* yearText;
    };
    // Before 2019 both era names are 平成, whatever the setting. From then on an empty setting gives
    // 令和. 30 April 2019 is still 平成31, and 1 May 2019 is 令和01. A plain name replaces the new era's
    // name, and 2026 is its year 08 (2026 − 2018).
    const Case cases[] = {
        {QDate(2018, 12, 31), "新元", "平成", "平成", "30"},  // before 2019 the setting does not count
        {QDate(2019, 4, 30), "", "令和", "平成", "31"},
        {QDate(2019, 5, 1), "", "令和", "令和", "01"},
        {QDate(2026, 12, 15), "新元", "新元", "新元", "08"},
        {QDate(2026, 12, 15), "../x", "令和", "令和", "08"},  // not a plain era name: the built-in one stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString() + " " + c.sinGengou);
        SetUpProgramData({c.today, QString::fromUtf8(c.sinGengou), QStringLiteral("/opt/tavenor/")});
        EXPECT_EQ(ProgramFolder, QStringLiteral("/opt/tavenor/"));
        EXPECT_EQ(DataFolder, QStringLiteral("/home/user/Korvane/TavenorHome/Data/"));
        // EraNames[0] is 平成 in every case.
        EXPECT_EQ(EraNames[0], QStringLiteral("平成"));
        EXPECT_EQ(EraNames[1], QString::fromUtf8(c.newEra));
        EXPECT_EQ(TodayEra.Era, QString::fromUtf8(c.todayEra));
        EXPECT_EQ(TodayEra.YearText, QString::fromUtf8(c.yearText));
    }
}

// ReadSinGengou reads SinGengou under Option and gives an empty text when the key is absent. A
// second TIniFile opened on the same path must see the written value.
TEST(ProgramData, TheNewEraNameComesFromTheSettingsFile) {
    QTemporaryDir dir;
    TIniFile ini(dir.filePath(QStringLiteral("Tavenor.ini")));
    EXPECT_EQ(ReadSinGengou(ini), QString());
    ASSERT_TRUE(ini.WriteString(QStringLiteral("Option"), QStringLiteral("SinGengou"), QStringLiteral("新元")));
    EXPECT_EQ(ReadSinGengou(TIniFile(ini.FileName())), QStringLiteral("新元"));
}

}  // namespace
