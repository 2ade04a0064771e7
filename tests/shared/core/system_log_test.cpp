/*
 * Checks the system log kept in the data folder. SystemLogEventText maps an event code to its
 * text. SystemLogLine builds one code page 932 line of date, time, two spaces and text, ending in
 * CRLF. AppendSystemLog and WriteSystemLog add lines, ReadSystemLog splits them back, and
 * SystemLogCsv turns the read lines into an export. ScriptedMessages records the message boxes a
 * call asks for, so a failed write can be checked as an error box.
 */
#include "shared/core/system_log.h"

#include "common/scripted_messages.h"
#include "platform/core/cp932.h"
#include "shared/core/period_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A fixed time for the written lines. Its seconds are left out of the written minute, 09:05.
const QDateTime April1st(QDate(2024, 4, 1), QTime(9, 5, 42));

// A file that cannot be opened reads as empty bytes.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class SystemLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(root).removeRecursively();
        QDir().mkpath(root + QStringLiteral("Data"));
        DataFolder = root + QStringLiteral("Data/");
    }
    void TearDown() override { QDir(root).removeRecursively(); }

    // root is set when the fixture is built, before SetUp uses it.
    const QString root = QDir::homePath() + QStringLiteral("/Korvane/TavenorHome/");
};

}  // namespace

TEST_F(SystemLogTest, LivesInTheDataFolder) {
    EXPECT_EQ(SystemLogFilePath(), QDir::homePath() + QStringLiteral("/Korvane/TavenorHome/Data/システムログ.dat"));
}

TEST_F(SystemLogTest, LinesAreCp932WithDateTimeTwoSpacesAndTheEventText) {
    ScriptedMessages boxes;
    struct Case { int code; QString text; };
    // Codes without a text, here 22, 0 and -1, give an empty text, and the line is still written
    // with nothing after the two spaces.
    const Case cases[] = {
        {10, QStringLiteral("Pelmoraを起動")},
        {11, QStringLiteral("従業員情報の登録")},
        {12, QStringLiteral("従業員情報の更新")},
        {13, QStringLiteral("従業員情報の削除")},
        {20, QStringLiteral("Pelmora・源泉徴収印刷を起動")},
        {21, QStringLiteral("源泉徴収票の印刷")},
        {22, QString()},  // the year-end program's own event; unknown here
        {0, QString()},
        {-1, QString()},
    };
    QByteArray expected;
    for (const Case& c : cases) {
        EXPECT_EQ(SystemLogEventText(c.code), c.text) << c.code;
        ASSERT_TRUE(AppendSystemLog(SystemLogEventText(c.code), April1st));
        // Each append adds one line at the end, so the file must hold the lines in call order.
        expected += cp932::encode(QStringLiteral("2024/04/01 09:05  ") + c.text) + "\r\n";
    }
    EXPECT_EQ(readBytes(SystemLogFilePath()), expected);
}

TEST_F(SystemLogTest, BytesOfOneLineAreExact) {
    // 従業員情報の登録 and Pelmora・源泉徴収印刷を起動 in code page 932.
    EXPECT_EQ(SystemLogLine(April1st, SystemLogEventText(11)),
              QByteArray("2024/04/01 09:05  \x8f\x5d\x8b\xc6\x88\xf5\x8f\xee\x95\xf1\x82\xcc\x93\x6f\x98\x5e\r\n"));
    EXPECT_EQ(SystemLogLine(QDateTime(QDate(2019, 12, 31), QTime(23, 59)), SystemLogEventText(20)),
              QByteArray("2019/12/31 23:59  Pelmora\x81\x45\x8c\xb9\x90\xf2\x92\xa5\x8e\xfb\x88\xf3\x8d\xfc\x82\xf0\x8b\x4e\x93\xae\r\n"));
    // An unknown code leaves only the date, the time and the two spaces.
    EXPECT_EQ(SystemLogLine(QDateTime(QDate(2024, 1, 2), QTime(3, 4)), SystemLogEventText(99)),
              QByteArray("2024/01/02 03:04  \r\n"));
}

TEST_F(SystemLogTest, WriteSystemLogAppendsAtThePresentTimeAndKeepsEarlierLines) {
    ScriptedMessages boxes;
    const QByteArray earlier = cp932::encode(QStringLiteral("2023/12/31 08:00  Pelmoraを起動\r\n"));
    writeBytes(SystemLogFilePath(), earlier);

    // The write takes its own time, so the minute may change between before and after, and either
    // line is accepted.
    const QDateTime before = QDateTime::currentDateTime();
    ASSERT_TRUE(WriteSystemLog(slMemberDeleted));
    const QDateTime after = QDateTime::currentDateTime();

    const QByteArray bytes = readBytes(SystemLogFilePath());
    // The earlier line must stay untouched at the start of the file.
    ASSERT_TRUE(bytes.startsWith(earlier));
    const QByteArray added = bytes.mid(earlier.size());
    EXPECT_TRUE(added == SystemLogLine(before, QStringLiteral("従業員情報の削除")) ||
                added == SystemLogLine(after, QStringLiteral("従業員情報の削除")))
        << added.toHex().toStdString();
}

TEST_F(SystemLogTest, FirstWriteCreatesTheFile) {
    ScriptedMessages boxes;
    // The file does not exist yet, so the first write must make it.
    ASSERT_FALSE(QFile::exists(SystemLogFilePath()));
    ASSERT_TRUE(WriteSystemLog(slStartPayroll));
    EXPECT_TRUE(readBytes(SystemLogFilePath()).endsWith(cp932::encode(QStringLiteral("  Pelmoraを起動\r\n"))));
}

TEST_F(SystemLogTest, UnwritableLogReportsTheErrorAndCreatesNothing) {
    struct Case { const char* name; bool removeDataFolder; };
    const Case cases[] = {
        {"missing data folder", true},     // the writer does not build the data folder
        {"log name taken by a folder", false},
    };
    for (const Case& c : cases) {
        // SetUp runs again for each case, so each starts with a fresh data folder.
        SetUp();
        // Without the data folder the write fails and the folder is not made again. With a folder
        // at the log's name, the write fails and that folder and its content stay.
        if (c.removeDataFolder) QDir(DataFolder).removeRecursively();
        else QDir().mkpath(SystemLogFilePath() + QStringLiteral("/kept"));
        // The box is answered with OK. Exactly one error box must be asked for, and its text must
        // start with the log's path.
        ScriptedMessages boxes{mrOk};
        EXPECT_FALSE(WriteSystemLog(slStartPayroll)) << c.name;
        ASSERT_EQ(boxes.requests().size(), 1u) << c.name;
        EXPECT_EQ(boxes.requests()[0].type, mtError) << c.name;
        EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("ファイル[") + SystemLogFilePath() + QStringLiteral("]に書き込めません。\r")))
            << c.name << ": " << boxes.texts()[0].toStdString();
        EXPECT_EQ(QDir(DataFolder).exists(), !c.removeDataFolder) << c.name;
        EXPECT_EQ(QDir(SystemLogFilePath() + QStringLiteral("/kept")).exists(), !c.removeDataFolder) << c.name;
    }
}

TEST_F(SystemLogTest, ReadingSplitsLinesWhateverTheLineEnd) {
    // CRLF, LF and CR each end a line, and a last line without an ending is still read.
    writeBytes(SystemLogFilePath(), cp932::encode(QStringLiteral("2024/04/01 09:05  従業員情報の登録\r\na\nb\rlast")));
    QStringList lines;
    QString error;
    ASSERT_TRUE(ReadSystemLog(lines, error));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("2024/04/01 09:05  従業員情報の登録"), "a", "b", "last"}));

    // An empty file gives no lines and replaces the earlier result.
    writeBytes(SystemLogFilePath(), QByteArray());
    ASSERT_TRUE(ReadSystemLog(lines, error));
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(SystemLogTest, ReadingAMissingLogGivesTheOpenError) {
    // The stale entry shows that the list is cleared even when the read fails.
    QStringList lines{"stale"};
    QString error;
    EXPECT_FALSE(ReadSystemLog(lines, error));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_TRUE(error.startsWith(QStringLiteral("ファイル[") + SystemLogFilePath() + QStringLiteral("]を開けません。\r")));
}

TEST_F(SystemLogTest, CsvHasTheHeaderAndTwoQuotedFieldsPerLine) {
    const QString longText = QString(120, QChar(0x3042));  // あ x 120: only 99 are exported
    const QStringList lines{
        QStringLiteral("2024/04/01 09:05  従業員情報の登録"),
        QStringLiteral("2024/04/02 10:00  "),
        QStringLiteral("2024/04/03 11:00  say \"hi\", twice"),
        QStringLiteral("2024/04/04 12:00  ") + longText,
    };
    // Each line splits at its two spaces into date-time and text. Each part is quoted and the two
    // are joined by a comma and a space. Quotes inside are doubled, and text past 99 characters is
    // cut.
    const QByteArray expected = cp932::encode(
        QStringLiteral("日時, 内容\r\n"
                       "\"2024/04/01 09:05\", \"従業員情報の登録\"\r\n"
                       "\"2024/04/02 10:00\", \"\"\r\n"
                       "\"2024/04/03 11:00\", \"say \"\"hi\"\", twice\"\r\n"
                       "\"2024/04/04 12:00\", \"") + QString(99, QChar(0x3042)) + QStringLiteral("\"\r\n"));
    EXPECT_EQ(SystemLogCsv(lines), expected);
    // With no lines, only the header is written.
    EXPECT_TRUE(SystemLogCsv({}) == QByteArray("\x93\xfa\x8e\x9e, \x93\xe0\x97\x65\r\n"));  // 日時, 内容
}
