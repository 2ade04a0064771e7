// The takeover of the earlier product's data offered when the start creates the data folder, and again on every
// start until it has finished, found nothing or was declined: Yes takes the data over and shows the outcome, No
// leaves everything as it is.

#include "payroll/core/migration/legacy_migration.h"
#include "payroll/ui/main_window/fm_main.h"
#include "platform/core/program_lock.h"
#include "shared/core/period_data.h"
#include "shared/core/settings_folder.h"
#include "shared/core/year_file.h"

#include "main_window_support.h"
#include "common/full_disk.h"
#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "payroll/support/legacy_file_support.h"
#include "shared/core/saved_file.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopedValueRollback>

#include <gtest/gtest.h>

namespace {

const char* const YearFileName = "平成27年給与･賞与.dat";

class LegacyMigrationWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(prepareFolders());
        CurrentSel = TCurrentSelection();
    }

    // The settings folder of the home and the earlier product's data folder.
    static bool prepareFolders() {
        QStringList refusal;
        return PrepareSettingsFolder(refusal) && QDir().mkpath(LegacyDataFolder());
    }

    static QString converted() { return DataFolder + QString::fromUtf8(YearFileName); }

    FreshHome home_;
};

TEST_F(LegacyMigrationWindowTest, YesTakesTheDataOverAndShowsTheOutcome) {
    struct Case {
        const char* what;
        QByteArray yearFile;
        TMsgDlgType shownAs;
    };
    const Case cases[] = {
        {"everything taken over", legacyYearFile(5), mtInformation},
        {"employees beyond 50 left out", legacyYearFile(52), mtWarning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshHome home;
        ASSERT_TRUE(prepareFolders());
        writeFile(legacyDataFile(YearFileName), c.yearFile);
        writeLegacySettings();

        ScriptedMessages messages({mrYes, mrOk});
        const std::unique_ptr<TfmMain> window = StartMainWindow();
        ASSERT_EQ(messages.texts().size(), 2);
        EXPECT_TRUE(messages.texts()[1].startsWith(QStringLiteral("｢Quillet4｣のデータを移行しました。")));
        EXPECT_EQ(messages.requests()[1].type, c.shownAs);
        EXPECT_EQ(ReadPeriodBlock(converted(), 1)->Employees[5].Name.text(), legacyEmployeeName(5));
        EXPECT_EQ(readFile(IniFilePath), LegacySettings);
        EXPECT_TRUE(QFile::exists(CurrentSel.Path));  // the current year's file is made after the takeover
    }
}

// A takeover that could not write its files (the disk full) says so and is offered again on the next start,
// which takes them over once there is room.
TEST_F(LegacyMigrationWindowTest, FailureIsShownAsAnErrorAndOfferedAgain) {
    writeFile(legacyDataFile(YearFileName), legacyYearFile(5));
    writeLegacySettings();
    {
        const QScopedValueRollback full(Disk, DiskWithRoomFor(0));
        ScriptedMessages messages({mrYes, mrOk, mrOk});  // the question, the outcome, the current year's file
        const std::unique_ptr<TfmMain> window = StartMainWindow();
        ASSERT_EQ(messages.texts().size(), 3);
        EXPECT_EQ(messages.requests()[1].type, mtError);
        EXPECT_TRUE(messages.texts()[1].startsWith(QStringLiteral("｢Quillet4｣のデータの移行で、次のファイルを移行できませんでした。\r"
                                                                  "ファイル[%1]に書き込めません。")
                                                       .arg(converted())));
        EXPECT_TRUE(messages.texts()[1].contains(QStringLiteral("QuilletPrint.ini")));
        EXPECT_TRUE(messages.texts()[1].endsWith(QStringLiteral("移行できなかったファイルは、次の起動時にもう一度移行できます。")));
    }
    EXPECT_TRUE(TakeoverPending());

    ScriptedMessages messages({mrYes, mrOk});
    const std::unique_ptr<TfmMain> next = StartMainWindow();
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts()[1], QStringLiteral("｢Quillet4｣のデータを移行しました。"));
    EXPECT_EQ(ReadPeriodBlock(converted(), 1)->Employees[5].Name.text(), legacyEmployeeName(5));
    EXPECT_EQ(readFile(IniFilePath), LegacySettings);
    EXPECT_FALSE(TakeoverPending());
}

// Nothing of the earlier product on this computer: the takeover says so and ends; it is not offered again.
TEST_F(LegacyMigrationWindowTest, NothingToTakeOverEndsTheTakeover) {
    {
        ScriptedMessages messages({mrYes, mrOk});
        const std::unique_ptr<TfmMain> window = StartMainWindow();
        ASSERT_EQ(messages.texts().size(), 2);
        EXPECT_EQ(messages.texts()[1], QStringLiteral("｢Quillet4｣のデータ[%1/Korvane/Quillet4/]が見つからないので、データ移行を終了しました。")
                                           .arg(QDir::homePath()));
        EXPECT_EQ(messages.requests()[1].type, mtWarning);
        EXPECT_TRUE(QFile::exists(CurrentSel.Path));
    }
    writeFile(legacyDataFile(YearFileName), legacyYearFile(5));
    writeLegacySettings();
    ScriptedMessages none;
    const std::unique_ptr<TfmMain> next = StartMainWindow();
    EXPECT_FALSE(QFile::exists(converted()));
    EXPECT_FALSE(QFile::exists(IniFilePath));
}

TEST_F(LegacyMigrationWindowTest, NoTakesNothingOver) {
    writeFile(legacyDataFile(YearFileName), legacyYearFile(5));
    writeLegacySettings();

    ScriptedMessages messages({mrNo});
    const std::unique_ptr<TfmMain> window = StartMainWindow();
    EXPECT_EQ(messages.texts().size(), 1);
    EXPECT_FALSE(QFile::exists(converted()));
    EXPECT_FALSE(QFile::exists(IniFilePath));
}

// Every state that a first start ended on the way (by a kill or a power cut) leaves in the data folder, before
// the takeover has taken the settings file over: the next start offers the takeover again and takes over what
// is missing.
TEST_F(LegacyMigrationWindowTest, FirstStartEndedAnywhereOffersTheTakeoverAgain) {
    const QString mark = QStringLiteral("Quillet4移行中.chk");
    const struct {
        const char* what;
        QStringList left;  // the files left in the data folder
    } cases[] = {
        {"ended before its mark was written, or after the offer was declined", {}},
        {"ended while its mark was written", {mark + QStringLiteral(".saving")}},
        {"ended at the question", {mark}},
        {"ended during the takeover", {mark, QStringLiteral("システムログ.dat")}},
        {"ended after the offer was declined, while the current year's file was written",
         {QStringLiteral("令和08年給与･賞与.dat.saving")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshHome home;
        ASSERT_TRUE(prepareFolders());
        writeFile(legacyDataFile(YearFileName), legacyYearFile(5));
        writeFile(legacyDataFile("システムログ.dat"), "2020/01/06 09:00  起動\r\n");
        writeLegacySettings();
        DataFolder = SettingsFolder + QStringLiteral("Data/");
        ASSERT_TRUE(QDir().mkpath(DataFolder));
        for (const QString& name : c.left) writeFile(DataFolder + name, QByteArray());

        ScriptedMessages messages({mrYes, mrOk});
        const std::unique_ptr<TfmMain> window = StartMainWindow();
        ASSERT_EQ(messages.texts().size(), 2);
        EXPECT_EQ(messages.texts()[0], QStringLiteral("｢Quillet4｣から移行されるデータは50人までです。\rデータ移行を実行しますか？"));
        EXPECT_EQ(ReadPeriodBlock(converted(), 1)->Employees[5].Name.text(), legacyEmployeeName(5));
        EXPECT_EQ(readFile(IniFilePath), LegacySettings);
        EXPECT_FALSE(QFile::exists(DataFolder + mark));
    }
}

// The year-end program runs on the same settings folder: the takeover is not offered while it runs (it would
// write what it keeps in memory over the files taken over), and is offered again on the next start.
TEST_F(LegacyMigrationWindowTest, NoTakeoverWhileTheYearEndProgramRuns) {
    writeFile(legacyDataFile(YearFileName), legacyYearFile(5));
    writeLegacySettings();
    TProgramLock yearEnd(SettingsFolder, YearEndProgramName);
    ASSERT_EQ(yearEnd.Take(), TLockOutcome::Taken);
    {
        ScriptedMessages messages({mrOk});
        const std::unique_ptr<TfmMain> window = StartMainWindow();
        EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("Pelmora･源泉徴収印刷が起動しています。\r"
                                                               "Pelmora･源泉徴収印刷を終了してからデータ移行して下さい。")));
        EXPECT_EQ(messages.requests()[0].type, mtError);
        EXPECT_FALSE(QFile::exists(converted()));
        EXPECT_FALSE(QFile::exists(IniFilePath));
        EXPECT_TRUE(TakeoverPending());
    }
    yearEnd.Unlock();
    ScriptedMessages messages({mrYes, mrOk});
    const std::unique_ptr<TfmMain> next = StartMainWindow();
    EXPECT_EQ(messages.texts()[0], QStringLiteral("｢Quillet4｣から移行されるデータは50人までです。\rデータ移行を実行しますか？"));
    EXPECT_EQ(readFile(IniFilePath), LegacySettings);
}

TEST_F(LegacyMigrationWindowTest, TakeoverFinishedOrDeclinedIsNotOfferedAgain) {
    const struct {
        const char* what;
        std::initializer_list<int> answers;
    } cases[] = {
        {"declined", {mrNo}},
        {"finished", {mrYes, mrOk}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshHome home;
        ASSERT_TRUE(prepareFolders());
        writeFile(legacyDataFile(YearFileName), legacyYearFile(5));
        writeLegacySettings();
        {
            ScriptedMessages messages(c.answers);
            const std::unique_ptr<TfmMain> first = StartMainWindow();
        }
        ScriptedMessages messages({});
        const std::unique_ptr<TfmMain> next = StartMainWindow();
        EXPECT_TRUE(messages.texts().isEmpty());
    }
}

}  // namespace
