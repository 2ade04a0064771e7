/*
 * Checks that each logged event adds one CRLF-ended CP932 line to the system log file, and that a
 * caller's own text is logged the same way. An unwritable log shows one error box and returns
 * false, so the caller carries on. The fixture makes the Data folder inside a fresh home before
 * each test.
 */
#include "shared/ui/write_system_log.h"

#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "platform/core/cp932.h"
#include "shared/core/period_data.h"
#include "shared/core/system_log.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class WriteSystemLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataFolder = home.path() + QStringLiteral("/Data/");
        ASSERT_TRUE(QDir().mkpath(DataFolder));
    }

    FreshHome home;
};

TEST_F(WriteSystemLogTest, AppendsTheTextOfTheEvent) {
    ScriptedMessages none;
    EXPECT_TRUE(WriteSystemLog(slMemberAdded));
    EXPECT_TRUE(WriteSystemLog(slStartPayroll));
    const QByteArray bytes = readFile(SystemLogFilePath());
    EXPECT_EQ(bytes.count("\r\n"), 2);
    EXPECT_TRUE(bytes.endsWith(cp932::encode(QStringLiteral("  Pelmoraを起動\r\n"))));
}

TEST_F(WriteSystemLogTest, AnEventTextOfTheCallersOwn) {
    ScriptedMessages none;
    EXPECT_TRUE(WriteSystemLogText(QStringLiteral("給与支払報告書の印刷")));
    // The first 16 bytes of the line are skipped, so only the event text with its two leading
    // spaces is compared.
    EXPECT_EQ(readFile(SystemLogFilePath()).mid(16), cp932::encode(QStringLiteral("  給与支払報告書の印刷\r\n")));
}

TEST_F(WriteSystemLogTest, ALineThatCannotBeWrittenIsShownAndTheCallerGoesOn) {
    // With the Data folder gone, the log file cannot be written.
    ASSERT_TRUE(QDir(DataFolder).removeRecursively());
    ScriptedMessages boxes{mrOk};
    EXPECT_FALSE(WriteSystemLog(slMemberDeleted));
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].type, mtError);
    EXPECT_EQ(boxes.requests()[0].buttons, mbOK);
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("ファイル[") + SystemLogFilePath() + QStringLiteral("]に書き込めません。\r")));
}

}  // namespace
