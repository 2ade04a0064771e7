#include "payroll/core/main_window/main_window_logic.h"

#include "shared/core/year_file.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

QByteArray bytesOf(const void* data, size_t size) {
    return QByteArray(static_cast<const char*>(data), static_cast<int>(size));
}

// The open period's records, and a yearly file image whose block of that period holds them as saved.
class OpenPeriodChangeTest : public ::testing::Test {
protected:
    void openWithStoredCopy(int period) {
        ClearPeriodRecords();
        CurrentSel.Period = period;
        PeriodHeader.CompanyName.setText(QStringLiteral("株式会社テスト商会"));
        PeriodHeader.ScheduledDays = 20;
        PeriodHeader.ScheduledHours = 160;
        Employees[1].Id.setText(QStringLiteral("260501_090000"));
        Employees[1].Name.setText(QStringLiteral("山田太郎"));
        Payments[1].Amount[psBasicPay] = 250000;
        image = QByteArray(YearFileSize, '\0');
        StorePeriodBlock(image, period);
    }

    QByteArray image;
};

TEST_F(OpenPeriodChangeTest, SameRecordsAreNoChangeAndAnyAmountIsOne) {
    openWithStoredCopy(5);
    EXPECT_FALSE(OpenPeriodDiffersFrom(image));
    Payments[1].Amount[psBasicPay] = 250001;
    EXPECT_TRUE(OpenPeriodDiffersFrom(image));
}

TEST_F(OpenPeriodChangeTest, BytesAfterTheTextAndABonusPeriodsScheduleCountForNothingAndStayAsTheyAre) {
    for (int period : {5, 13}) {
        SCOPED_TRACE(period);
        openWithStoredCopy(period);
        // The stored copy holds the shortened texts without their old bytes, and its own schedule.
        Employees[1].Name.setText(QStringLiteral("山田"));
        PeriodHeader.CompanyName.setText(QStringLiteral("株式会社"));
        const TEmployeeRecord employee = Employees[1];
        const TPeriodHeader header = PeriodHeader;
        Employees[1].Name.zeroTail();
        PeriodHeader.CompanyName.zeroTail();
        PeriodHeader.ScheduledDays = 21;
        PeriodHeader.ScheduledHours = 168;
        StorePeriodBlock(image, period);
        // In memory the old bytes are still behind the texts, and the schedule is the one shown.
        Employees[1] = employee;
        PeriodHeader = header;
        const QByteArray headerBytes = bytesOf(&PeriodHeader, sizeof PeriodHeader);
        const QByteArray employeeBytes = bytesOf(&Employees, sizeof Employees);

        EXPECT_EQ(OpenPeriodDiffersFrom(image), period == 5);  // a month's schedule counts
        EXPECT_EQ(bytesOf(&PeriodHeader, sizeof PeriodHeader), headerBytes);
        EXPECT_EQ(bytesOf(&Employees, sizeof Employees), employeeBytes);
    }
}

// A restore or the takeover is refused while TavenorG holds its lock, and names the lock file when its path
// cannot be used, rather than saying TavenorG runs.
TEST(YearEndLock, RefusalByOutcome) {
    // A folder stands where the lock belongs, so the lock file cannot be used.
    const QTemporaryDir settings;
    const QString path = settings.filePath(QStringLiteral("TavenorG.running.lock"));
    ASSERT_TRUE(QDir().mkpath(path));
    const struct {
        TLockOutcome outcome;
        const char* what;
        const char* refusal;
    } cases[] = {
        {TLockOutcome::Taken, "復元", ""},
        {TLockOutcome::Held, "復元",
         "Pelmora･源泉徴収印刷が起動しています。\rPelmora･源泉徴収印刷を終了してから復元して下さい。"},
        {TLockOutcome::Held, "データ移行",
         "Pelmora･源泉徴収印刷が起動しています。\rPelmora･源泉徴収印刷を終了してからデータ移行して下さい。"},
        {TLockOutcome::Unusable, "データ移行",
         "ロックファイル[LOCK]を使用できません。\r"
         "この名前のフォルダーやリンクがあれば削除し、フォルダーに書き込みできるようにして下さい。"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(YearEndLockRefusal(c.outcome, path, QString::fromUtf8(c.what)), QString::fromUtf8(c.refusal).replace(QStringLiteral("LOCK"), path))
            << static_cast<int>(c.outcome) << " " << c.what;
    }
}

}  // namespace
