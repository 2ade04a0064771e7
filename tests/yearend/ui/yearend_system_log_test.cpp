// The year-end program's log writer: its own event besides the shared ones, and a line that cannot be
// written.

#include "yearend/ui/write_system_log.h"

#include "platform/core/cp932.h"
#include "shared/core/period_data.h"
#include "shared/core/system_log.h"

#include "common/scripted_messages.h"
#include "common/test_files.h"
#include "yearend/year_fixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Writes the program's own start event and then event 22 to the log file, and reads the log back
// as CP932 text.
TEST(YearEndSystemLogTest, WritesTheSharedEventsAndThePaymentReports) {
    FreshHome home;
    PrepareFixtureFolders();
    ScriptedMessages none;
    ASSERT_TRUE(yearend::WriteSystemLog(slStartYearEnd));
    ASSERT_TRUE(yearend::WriteSystemLog(22));
    const QStringList lines = cp932::decode(readFile(SystemLogFilePath())).split(QStringLiteral("\r\n"));
    // Each written line ends in CRLF, so two lines split into three parts, and the last part is
    // empty.
    ASSERT_EQ(lines.size(), 3);
    // The check compares each line only from its seventeenth character on.
    EXPECT_EQ(lines[0].mid(16), QStringLiteral("  Pelmora・源泉徴収印刷を起動"));
    EXPECT_EQ(lines[1].mid(16), QStringLiteral("  給与支払報告書の印刷"));
}

TEST(YearEndSystemLogTest, ALineThatCannotBeWrittenIsShown) {
    FreshHome home;
    PrepareFixtureFolders();
    // With the data folder gone, the write below has to fail.
    ASSERT_TRUE(QDir(DataFolder).removeRecursively());
    // Scripts exactly one message box, answered OK. The failed write must show that box as an
    // error whose text starts with the log file's path, and must return false.
    ScriptedMessages boxes{mrOk};
    EXPECT_FALSE(yearend::WriteSystemLog(22));
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].type, mtError);
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("ファイル[") + SystemLogFilePath()));
}

}  // namespace
